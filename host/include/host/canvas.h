// The stand-in's drawing core: an RGBA framebuffer with clipping, an origin, shapes, text and
// blits, and a PNG writer. Dialogs, user areas, clip maps and bitmaps all draw through it.
//
// Conventions shared by every operation:
// - Coordinates are integers. Shapes take inclusive corners: FillRect(0, 0, 2, 2) covers 3x3.
// - Drawing coordinates are relative to the origin (SetOrigin); clip rectangles given to
//   PushClip are too, and are stored in absolute canvas coordinates.
// - Nothing is ever written outside the current clip rectangle nor outside the canvas.
// - A colour with alpha 255 replaces the pixel (its alpha becomes 255); alpha below 255 blends
//   over the pixel: rgb = (src*a + dst*(255-a)) / 255, alpha = a + dst.a*(255-a)/255.
//   Every pixel of one shape is touched at most once, so translucent shapes blend evenly.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba& x, const Rgba& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend bool operator!=(const Rgba& x, const Rgba& y) { return !(x == y); }
};

// A colour channel in 0..1 as a byte: min(255, floor(v*256)); below 0 or NaN gives 0.
// So 1.0 stays 255 and 0xFF/255.99 stays 0xFF.
std::uint8_t ChannelFromUnit(double v);

// Blends `src` over `dst` as described at the top of this file.
Rgba BlendOver(Rgba dst, Rgba src);

// A rectangle by its inclusive corners; empty when right < left or bottom < top.
struct Rect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  Rect Intersect(const Rect& o) const;
  // The rectangle of w x h pixels at (x, y); empty when w or h is below 1. Never overflows.
  static Rect FromSize(int x, int y, int w, int h) {
    if (w < 1 || h < 1) return {};
    return {x, y, LastOf(x, w), LastOf(y, h)};
  }

 private:
  static int LastOf(int start, int size) {
    const long long last = static_cast<long long>(start) + size - 1;
    return last > INT_MAX ? INT_MAX : static_cast<int>(last);
  }
};

struct IntPoint {
  int x = 0, y = 0;
};

class FontFace;

enum class BlitMode {
  Copy,        // source pixels replace the destination, alpha included
  CopyColour,  // source colours replace the destination's; the destination keeps its alpha
  Blend,       // source pixels blend over the destination by their own alpha
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgba fill = {});

  // New size; the content becomes `fill`, the origin (0,0) and the clip the whole canvas.
  // Negative sizes count as 0.
  void Resize(int width, int height, Rgba fill = {});
  void Clear(Rgba fill);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Row-major pixels, Width()*Height() of them.
  const std::vector<Rgba>& Pixels() const { return m_pixels; }
  std::vector<Rgba>& Pixels() { return m_pixels; }
  // Absolute coordinates, ignoring origin and clip; outside the canvas gives {0,0,0,0}.
  Rgba PixelAt(int x, int y) const;

  // Origin: added to every drawing coordinate and every clip rectangle pushed afterwards.
  void SetOrigin(int x, int y) { m_originX = x; m_originY = y; }
  IntPoint Origin() const { return {m_originX, m_originY}; }

  // Clipping: PushClip intersects the current clip with `r` (relative to the origin);
  // PopClip restores the previous one (extra pops keep the whole canvas); ResetClip empties
  // the stack. Clip() answers the current clip in absolute coordinates.
  void PushClip(const Rect& r);
  void PopClip();
  void ResetClip();
  Rect Clip() const;

  // Shapes (corners inclusive).
  void SetPixel(int x, int y, Rgba c);
  void Line(int x1, int y1, int x2, int y2, Rgba c);       // both ends drawn
  void Rectangle(int x1, int y1, int x2, int y2, Rgba c);  // outline, one pixel wide
  void FillRect(int x1, int y1, int x2, int y2, Rgba c);
  void Ellipse(int x1, int y1, int x2, int y2, Rgba c);  // outline inside the box
  void FillEllipse(int x1, int y1, int x2, int y2, Rgba c);
  // Lines from point to point; closed adds the line from the last point back to the first.
  void PolyLine(const std::vector<IntPoint>& points, bool closed, Rgba c);
  // Even-odd interior by pixel centres, plus the outline, so edges are inclusive too.
  void FillPolygon(const std::vector<IntPoint>& points, Rgba c);

  // Text in `font` with the box's top-left corner at (x, y): the baseline is at
  // y + font.Ascent(). Glyphs are anti-aliased coverage in `c`; the background stays.
  // Answers the text's width (font.Width of the same text). Invalid UTF-8 draws U+FFFD.
  int Text(const FontFace& font, int x, int y, std::u32string_view text, Rgba c);
  int Text(const FontFace& font, int x, int y, std::string_view utf8, Rgba c);

  // Copies `from` (inclusive, in `src`'s absolute coordinates, clipped to `src`) so that its
  // top-left lands at (dx, dy). The scaled form maps `from` onto `to` (nearest pixel).
  // The source may be this canvas itself.
  void Blit(const Canvas& src, const Rect& from, int dx, int dy, BlitMode mode);
  void BlitScaled(const Canvas& src, const Rect& from, const Rect& to, BlitMode mode);

 private:
  Rect Absolute(int x1, int y1, int x2, int y2) const;  // adds the origin, clamped
  void Plot(int absX, int absY, Rgba c);  // absolute coordinates, clipped
  void FillSpan(int absY, int absX1, int absX2, Rgba c);

  int m_width = 0, m_height = 0;
  std::vector<Rgba> m_pixels;
  int m_originX = 0, m_originY = 0;
  std::vector<Rect> m_clips;  // absolute, each already intersected with the one below
};

// Writes the canvas as an 8-bit RGBA PNG. Answers false (and leaves no partial file behind)
// when the file cannot be written or the canvas is empty.
bool WritePng(const Canvas& canvas, const std::string& path);

// Decodes UTF-8 into code points; invalid or truncated sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace host
