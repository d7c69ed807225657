// GeClipMap: off-screen drawing into an RGBA image it owns, and host font descriptions.
//
// - Init answers IMAGERESULT_OK (1) on success. Until an Init succeeds, and after one fails,
//   every drawing operation does nothing and every measurement answers 0.
// - Coordinates are pixels; rectangles and ellipses take inclusive corners; nothing is drawn
//   outside the image. SetOffset moves the origin of all later drawing.
// - SetColor takes channels 0..255 and an alpha: 255 writes opaque pixels, below 255 blends
//   over what is there.
// - Text is drawn in the current font with its box's top-left corner at (x, y); the
//   background is left as it is. Widths are sums of whole-pixel advances without kerning, so
//   the width of a string is the sum of the widths of its characters.
// - Fonts: a font description is a BaseContainer with the display name (String 500), family
//   (501), style (502) and PostScript name (508) of an installed font. A clip map starts with
//   the default system font at 12 points; sizes are in points at 72 dpi, so one point is one
//   pixel.
// - BeginDraw/EndDraw bracket drawing and measuring as the host requires; they nest.
#pragma once

#include "c4d_basetypes.h"
#include "c4d_bitmap.h"

#include <memory>

class BaseContainer;
class String;

namespace host
{
class FontFace;
}

struct GE_POINT2D
{
  Int32 x;
  Int32 y;
};

enum GE_CM_BLIT
{
  GE_CM_BLIT_COPY = 0,  // source pixels (alpha included) replace the destination
};

enum GE_FONT_DEFAULT
{
  GE_FONT_DEFAULT_SYSTEM = 0,      // DejaVu Sans
  GE_FONT_DEFAULT_MONOSPACED = 1,  // DejaVu Sans Mono
};

enum GE_FONT_NAME
{
  GE_FONT_NAME_DISPLAY = 0,
  GE_FONT_NAME_FAMILY = 1,
  GE_FONT_NAME_STYLE = 2,
  GE_FONT_NAME_POSTSCRIPT = 3,
};

enum GE_FONT_SORT
{
  GE_FONT_SORT_DEFAULT = 0,       // flat: one sub-container per font, ids 1, 2, ...
  GE_FONT_SORT_HIERARCHICAL = 1,  // one sub-container per family holding its fonts
};

// Entries of a font description.
constexpr Int32 FONT_DESCRIPTION_DISPLAY_NAME = 500;
constexpr Int32 FONT_DESCRIPTION_FAMILY_NAME = 501;
constexpr Int32 FONT_DESCRIPTION_STYLE_NAME = 502;
constexpr Int32 FONT_DESCRIPTION_POSTSCRIPT_NAME = 508;

class GeClipMap
{
public:
  static GeClipMap* Alloc();  // null when memory is exhausted
  static void Free(GeClipMap*& map);

  // A new image of width x height; bits 32 gives it an alpha channel (starting transparent),
  // 24 makes it opaque black. A second Init replaces the image.
  IMAGERESULT Init(Int32 width, Int32 height, Int32 bits = 32);
  // A copy of `bitmap`, with the values of `alphaChannel` (one of bitmap's alpha channels)
  // as its alpha; without one the copy is opaque. The caller keeps and may free `bitmap`.
  IMAGERESULT Init(BaseBitmap* bitmap, BaseBitmap* alphaChannel = nullptr);
  void Destroy();  // back to no image

  void BeginDraw();
  void EndDraw();

  void GetDim(Int32* width, Int32* height) const;
  Int32 GetBw() const;
  Int32 GetBh() const;
  // The image, alpha channel included; owned by the clip map, valid until the next Init or
  // Destroy. Null without an image.
  BaseBitmap* GetBitmap();

  void SetOffset(Int32 offsetX, Int32 offsetY);
  void SetColor(Int32 r, Int32 g, Int32 b, Int32 a = 255);
  void SetPixel(Int32 x, Int32 y);
  void GetPixelRGBA(Int32 x, Int32 y, Int32* r, Int32* g, Int32* b, Int32* a) const;
  void Line(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void Rect(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void FillRect(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void Ellipse(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void FillEllipse(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  // Lines through the points in order; not closed (repeat the first point to close).
  void PolyLine(Int32 count, const GE_POINT2D* points);
  // Even-odd interior together with its outline.
  void FillPolygon(Int32 count, const GE_POINT2D* points);
  // Copies the source pixels [x1, x2) x [y1, y2) of `source` (clipped to its image) so that
  // (x1, y1) lands at (x, y). Only GE_CM_BLIT_COPY is supported; other modes copy nothing.
  void Blit(Int32 x, Int32 y, const GeClipMap& source, Int32 x1, Int32 y1, Int32 x2, Int32 y2,
            Int32 mode = GE_CM_BLIT_COPY);

  void TextAt(Int32 x, Int32 y, const String& text);
  Int32 GetTextWidth(const String& text);
  Int32 GetTextHeight();  // ceil(ascender - descender) of the current font
  Int32 GetTextAscent();  // ceil(ascender)

  // Selects the font of `description` at `size` points (truncated; 0 or less keeps the
  // current size; at most 1000). False, keeping the current font, when the description
  // names no installed font.
  Bool SetFont(const BaseContainer* description, Float size = 0.0);

  // Kinds and modes below take the GE_FONT_* values (plain numbers are accepted too); an
  // unknown kind answers false.
  static Bool GetDefaultFont(Int32 kind, BaseContainer* description);
  // The description of the installed font with that name of the given kind (display, family,
  // style: the first such font; PostScript: exact). False when there is none.
  static Bool GetFontDescription(const String& name, Int32 kind, BaseContainer* description);
  static Bool GetFontName(const BaseContainer* description, Int32 kind, String* name);
  // Every installed font, in the order of host::InstalledFonts (family, then style).
  static void EnumerateFonts(BaseContainer* fonts, Int32 sort);

  ~GeClipMap();
  GeClipMap(const GeClipMap&) = delete;
  GeClipMap& operator=(const GeClipMap&) = delete;

  // Stand-in only: how deep BeginDraw calls are nested right now.
  Int32 HostDrawDepth() const { return m_drawDepth; }

private:
  GeClipMap();
  bool Ready() const;
  host::Canvas* Target();

  BaseBitmap* m_bitmap = nullptr;
  host::Rgba m_color{0, 0, 0, 255};
  std::shared_ptr<const host::FontFace> m_font;
  Int32 m_offsetX = 0, m_offsetY = 0;
  Int32 m_drawDepth = 0;
};
