/*
 * GeClipMap draws into a BaseBitmap through that bitmap's host canvas, and it finds fonts by
 * matching font-description containers against the installed fonts. Init creates the bitmap, and
 * the default font when none is open yet. Each drawing call logs itself, gets the canvas from
 * Target (which applies the stored offset as the canvas origin) and draws with the current colour.
 * Allocation failures are swallowed by Guarded or GuardedValue, so nothing throws into the caller.
 * Describe writes a font's names plus its file and face index into a container, and Resolve uses
 * them, in that order, to find the face again.
 */
#include "c4d_clipmap.h"

#include "c4d_basecontainer.h"
#include "c4d_string.h"
#include "host/draw_log.h"
#include "host/font.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Where a font description keeps the face it was made from, so it resolves without a search.
constexpr Int32 kFontFileId = FourCC("hFfl");
// A face matches only when both file and index agree; a description without an index reads as
// index 0.
constexpr Int32 kFontIndexId = FourCC("hFix");

// Pixel size of the default font opened by Init, and the size SetFont uses when it is given no
// positive size and no font is open yet.
constexpr int kInitialFontSize = 12;

String FromUtf8(const std::string& s) { return String(s.data(), static_cast<Int32>(s.size()), STRINGENCODING_UTF8); }

// Encodes each code point by its range; for example U+00E9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
std::string ToUtf8(const String& s) {
  std::string out;
  for (char32_t c : s.CodePoints()) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Accepts any kind from DISPLAY through POSTSCRIPT; a value in that range that NameOf has no case
// for yields an empty name.
bool KnownNameKind(Int32 kind) { return kind >= GE_FONT_NAME_DISPLAY && kind <= GE_FONT_NAME_POSTSCRIPT; }

// An empty style counts as regular, so a face with family "Arial" and style "" or "Regular"
// displays as "Arial", and one with style "Bold" as "Arial Bold".
bool IsRegularStyle(const std::string& style) {
  return style.empty() || style == "Regular" || style == "Book" || style == "Roman" || style == "Normal";
}

// The name a user sees: the family, with the style unless it is the regular one.
std::string DisplayName(const host::FontInfo& info) {
  return IsRegularStyle(info.style) ? info.family : info.family + " " + info.style;
}

// FlushAll runs first so that no entry from an earlier description survives in a reused container.
void Describe(const host::FontInfo& info, BaseContainer* description) {
  description->FlushAll();
  description->SetString(FONT_DESCRIPTION_DISPLAY_NAME, FromUtf8(DisplayName(info)));
  description->SetString(FONT_DESCRIPTION_FAMILY_NAME, FromUtf8(info.family));
  description->SetString(FONT_DESCRIPTION_STYLE_NAME, FromUtf8(info.style));
  description->SetString(FONT_DESCRIPTION_POSTSCRIPT_NAME, FromUtf8(info.postScriptName));
  description->SetString(kFontFileId, FromUtf8(info.file));
  description->SetInt32(kFontIndexId, info.index);
}

// An unknown kind gives an empty string, which never equals the non-empty name that
// GetFontDescription looks for.
std::string NameOf(const host::FontInfo& info, Int32 kind) {
  switch (kind) {
    case GE_FONT_NAME_DISPLAY: return DisplayName(info);
    case GE_FONT_NAME_FAMILY: return info.family;
    case GE_FONT_NAME_STYLE: return info.style;
    case GE_FONT_NAME_POSTSCRIPT: return info.postScriptName;
  }
  return {};
}

// The installed font a description stands for: its recorded face when that is still
// installed, else by PostScript name, display name or family.
bool Resolve(const BaseContainer& description, host::FontInfo* out) {
  // Each step takes the first match in InstalledFonts order, and a later step is tried only when
  // the earlier one found nothing or its key is empty.
  const std::string file = ToUtf8(description.GetString(kFontFileId));
  const Int32 index = description.GetInt32(kFontIndexId, 0);
  const auto& fonts = host::InstalledFonts();
  if (!file.empty()) {
    for (const host::FontInfo& f : fonts)
      if (f.file == file && f.index == index) {
        *out = f;
        return true;
      }
  }
  const std::string postScript = ToUtf8(description.GetString(FONT_DESCRIPTION_POSTSCRIPT_NAME));
  if (!postScript.empty())
    for (const host::FontInfo& f : fonts)
      if (f.postScriptName == postScript) {
        *out = f;
        return true;
      }
  const std::string display = ToUtf8(description.GetString(FONT_DESCRIPTION_DISPLAY_NAME));
  if (!display.empty()) {
    for (const host::FontInfo& f : fonts)
      if (DisplayName(f) == display) {
        *out = f;
        return true;
      }
    // When no installed face has exactly that display name, FindFont is asked with it instead.
    if (host::FindFont(display, out)) return true;
  }
  const std::string family = ToUtf8(description.GetString(FONT_DESCRIPTION_FAMILY_NAME));
  // False when every key is empty or nothing matched; `out` is then left as the earlier steps left
  // it.
  return !family.empty() && host::FindFont(family, out);
}

// Host calls never throw into the plugin: when memory runs out mid-operation, the operation
// is dropped (and a measurement answers `fallback`).
template <typename Op>
void Guarded(Op op) {
  try {
    op();
  } catch (const std::bad_alloc&) {
  }
}

// Callers return 1 or 0 and compare the result with 0, so an allocation failure reads as false.
template <typename Op>
Int32 GuardedValue(Op op, Int32 fallback = 0) {
  try {
    return op();
  } catch (const std::bad_alloc&) {
    return fallback;
  }
}

// A null array or a non-positive count gives an empty vector; reserve and push_back may throw
// bad_alloc, which the callers catch by calling this inside Guarded.
std::vector<host::IntPoint> Points(Int32 count, const GE_POINT2D* points) {
  std::vector<host::IntPoint> out;
  if (!points || count <= 0) return out;
  out.reserve(static_cast<size_t>(count));
  for (Int32 i = 0; i < count; ++i) out.push_back({points[i].x, points[i].y});
  return out;
}

// Returns before building any text when logging is off; the logged count is the caller's, so count
// 3 with a null array logs 3 with empty text.
void LogPoints(const char* name, Int32 count, const std::vector<host::IntPoint>& points) {
  if (!host::DrawLogOn()) return;
  std::string text;
  for (const host::IntPoint& q : points)
    text += (text.empty() ? "" : " ") + std::to_string(q.x) + "," + std::to_string(q.y);
  host::LogDrawCall(name, {count}, text);
}

}  // namespace

GeClipMap::GeClipMap() = default;

GeClipMap::~GeClipMap() { BaseBitmap::Free(m_bitmap); }

// Gives null instead of throwing when the allocation fails.
GeClipMap* GeClipMap::Alloc() { return new (std::nothrow) GeClipMap(); }

// Deletes the map and nulls the caller's pointer; a null map is allowed.
void GeClipMap::Free(GeClipMap*& map) {
  delete map;
  map = nullptr;
}

bool GeClipMap::Ready() const { return m_bitmap != nullptr; }

// SetOffset only stores the offset, so every draw call sets it as the canvas origin here; with no
// bitmap it gives null and the draw does nothing.
host::Canvas* GeClipMap::Target() {
  if (!m_bitmap) return nullptr;
  host::Canvas& canvas = m_bitmap->HostCanvas();
  canvas.SetOrigin(m_offsetX, m_offsetY);
  return &canvas;
}

// Destroy runs first, so after any failure the map has no bitmap and a zero offset. A font set
// earlier with SetFont is kept, because the default is opened only when none is open.
IMAGERESULT GeClipMap::Init(Int32 width, Int32 height, Int32 bits) {
  host::LogDrawCall("GeClipMap::Init", {width, height, bits});
  Destroy();
  if (bits != 24 && bits != 32) return IMAGERESULT_PARAM_ERROR;
  BaseBitmap* bitmap = BaseBitmap::Alloc();
  if (!bitmap) return IMAGERESULT_OUTOFMEMORY;
  const IMAGERESULT result = bitmap->Init(width, height, bits);
  // The alpha channel is added only after a successful Init; when adding it fails, the result is
  // reported as out of memory.
  if (result != IMAGERESULT_OK || (bits == 32 && !bitmap->AddChannel(true, false))) {
    BaseBitmap::Free(bitmap);
    return result != IMAGERESULT_OK ? result : IMAGERESULT_OUTOFMEMORY;
  }
  m_bitmap = bitmap;
  if (!m_font) m_font = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), kInitialFontSize);
  return IMAGERESULT_OK;
}

// `alphaChannel` must be null or the source's own alpha channel. Pixels are copied with their
// alpha only when it is given, otherwise they become opaque (255).
IMAGERESULT GeClipMap::Init(BaseBitmap* source, BaseBitmap* alphaChannel) {
  host::LogDrawCall("GeClipMap::Init bitmap");
  Destroy();
  if (!source || source->GetBw() < 1 || source->GetBh() < 1) return IMAGERESULT_PARAM_ERROR;
  if (alphaChannel && alphaChannel != source->GetAlphaChannel()) return IMAGERESULT_PARAM_ERROR;
  BaseBitmap* bitmap = BaseBitmap::Alloc();
  if (!bitmap) return IMAGERESULT_OUTOFMEMORY;
  const IMAGERESULT result = bitmap->Init(source->GetBw(), source->GetBh(), alphaChannel ? 32 : 24);
  if (result != IMAGERESULT_OK || (alphaChannel && !bitmap->AddChannel(true, false))) {
    BaseBitmap::Free(bitmap);
    return result != IMAGERESULT_OK ? result : IMAGERESULT_OUTOFMEMORY;
  }
  const std::vector<host::Rgba>& from = source->HostCanvas().Pixels();
  std::vector<host::Rgba>& to = bitmap->HostCanvas().Pixels();
  // Both bitmaps have the source's width and height, so one index addresses the same pixel in
  // each.
  for (size_t i = 0; i < to.size(); ++i) to[i] = host::Rgba{from[i].r, from[i].g, from[i].b, alphaChannel ? from[i].a : std::uint8_t{255}};
  m_bitmap = bitmap;
  if (!m_font) m_font = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), kInitialFontSize);
  return IMAGERESULT_OK;
}

// Only the bitmap and offset are reset; the colour, font and draw depth stay.
void GeClipMap::Destroy() {
  BaseBitmap::Free(m_bitmap);
  m_offsetX = m_offsetY = 0;
}

void GeClipMap::BeginDraw() {
  host::LogDrawCall("GeClipMap::BeginDraw");
  ++m_drawDepth;
}

// An EndDraw without a matching BeginDraw is ignored, so the depth never drops below zero.
void GeClipMap::EndDraw() {
  host::LogDrawCall("GeClipMap::EndDraw");
  if (m_drawDepth > 0) --m_drawDepth;
}

void GeClipMap::GetDim(Int32* width, Int32* height) const {
  if (width) *width = GetBw();
  if (height) *height = GetBh();
}

// Both dimensions are 0 while no bitmap exists.
Int32 GeClipMap::GetBw() const { return m_bitmap ? m_bitmap->GetBw() : 0; }
Int32 GeClipMap::GetBh() const { return m_bitmap ? m_bitmap->GetBh() : 0; }
BaseBitmap* GeClipMap::GetBitmap() { return m_bitmap; }

void GeClipMap::SetOffset(Int32 offsetX, Int32 offsetY) {
  host::LogDrawCall("GeClipMap::SetOffset", {offsetX, offsetY});
  m_offsetX = offsetX;
  m_offsetY = offsetY;
}

void GeClipMap::SetColor(Int32 r, Int32 g, Int32 b, Int32 a) {
  host::LogDrawCall("GeClipMap::SetColor", {r, g, b, a});
  // Each channel is clamped to 0..255, so SetColor(300, -5, 128, 255) stores (255, 0, 128, 255).
  auto clamp = [](Int32 v) { return static_cast<std::uint8_t>(std::clamp<Int32>(v, 0, 255)); };
  m_color = host::Rgba{clamp(r), clamp(g), clamp(b), clamp(a)};
}

void GeClipMap::SetPixel(Int32 x, Int32 y) {
  host::LogDrawCall("GeClipMap::SetPixel", {x, y});
  if (host::Canvas* c = Target()) Guarded([&] { c->SetPixel(x, y, m_color); });
}

void GeClipMap::GetPixelRGBA(Int32 x, Int32 y, Int32* r, Int32* g, Int32* b, Int32* a) const {
  // Without a bitmap, or outside it, the outputs get the fields of a default-constructed Rgba.
  host::Rgba p;
  // Widened to long long so that adding the offset cannot overflow; x 10 with offset 5 reads
  // column 15.
  const long long ax = static_cast<long long>(x) + m_offsetX, ay = static_cast<long long>(y) + m_offsetY;
  if (m_bitmap && ax >= 0 && ay >= 0 && ax < GetBw() && ay < GetBh())
    p = m_bitmap->HostCanvas().PixelAt(static_cast<int>(ax), static_cast<int>(ay));
  if (r) *r = p.r;
  if (g) *g = p.g;
  if (b) *b = p.b;
  if (a) *a = p.a;
}

void GeClipMap::Line(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
  host::LogDrawCall("GeClipMap::Line", {x1, y1, x2, y2});
  if (host::Canvas* c = Target()) Guarded([&] { c->Line(x1, y1, x2, y2, m_color); });
}

void GeClipMap::Rect(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
  host::LogDrawCall("GeClipMap::Rect", {x1, y1, x2, y2});
  if (host::Canvas* c = Target()) Guarded([&] { c->Rectangle(x1, y1, x2, y2, m_color); });
}

void GeClipMap::FillRect(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
  host::LogDrawCall("GeClipMap::FillRect", {x1, y1, x2, y2});
  if (host::Canvas* c = Target()) Guarded([&] { c->FillRect(x1, y1, x2, y2, m_color); });
}

void GeClipMap::Ellipse(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
  host::LogDrawCall("GeClipMap::Ellipse", {x1, y1, x2, y2});
  if (host::Canvas* c = Target()) Guarded([&] { c->Ellipse(x1, y1, x2, y2, m_color); });
}

void GeClipMap::FillEllipse(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
  host::LogDrawCall("GeClipMap::FillEllipse", {x1, y1, x2, y2});
  if (host::Canvas* c = Target()) Guarded([&] { c->FillEllipse(x1, y1, x2, y2, m_color); });
}

void GeClipMap::PolyLine(Int32 count, const GE_POINT2D* points) {
  // Building and logging the point list also allocate, so they run inside Guarded too; the call is
  // logged even when there is no bitmap to draw on.
  Guarded([&] {
    const std::vector<host::IntPoint> p = Points(count, points);
    LogPoints("GeClipMap::PolyLine", count, p);
    if (host::Canvas* c = Target()) c->PolyLine(p, false, m_color);
  });
}

void GeClipMap::FillPolygon(Int32 count, const GE_POINT2D* points) {
  Guarded([&] {
    const std::vector<host::IntPoint> p = Points(count, points);
    LogPoints("GeClipMap::FillPolygon", count, p);
    if (host::Canvas* c = Target()) c->FillPolygon(p, m_color);
  });
}

// The source rectangle is half-open: x1 0 and x2 10 copy columns 0 to 9 as the inclusive Rect {0,
// .., 9, ..}. An empty rectangle, a missing bitmap on either side or any mode other than
// GE_CM_BLIT_COPY does nothing.
void GeClipMap::Blit(Int32 x, Int32 y, const GeClipMap& source, Int32 x1, Int32 y1, Int32 x2, Int32 y2, Int32 mode) {
  host::LogDrawCall("GeClipMap::Blit", {x, y, x1, y1, x2, y2, static_cast<long long>(mode)});
  host::Canvas* c = Target();
  if (!c || !source.m_bitmap || x2 <= x1 || y2 <= y1 || mode != GE_CM_BLIT_COPY) return;
  // A target without an alpha channel stays opaque: only colours are copied into it.
  const host::BlitMode how = m_bitmap->GetAlphaChannel() ? host::BlitMode::Copy : host::BlitMode::CopyColour;
  Guarded([&] { c->Blit(source.m_bitmap->HostCanvas(), host::Rect{x1, y1, x2 - 1, y2 - 1}, x, y, how); });
}

void GeClipMap::TextAt(Int32 x, Int32 y, const String& text) {
  // The log call is inside Guarded because ToUtf8 allocates.
  Guarded([&] {
    host::LogDrawCall("GeClipMap::TextAt", {x, y}, ToUtf8(text));
    host::Canvas* c = Target();
    if (c && m_font) c->Text(*m_font, x, y, std::u32string_view(text.CodePoints()), m_color);
  });
}

// Gives 0 without a bitmap or font, and when measuring runs out of memory.
Int32 GeClipMap::GetTextWidth(const String& text) {
  if (!m_bitmap || !m_font) return 0;
  return GuardedValue([&] { return m_font->Width(std::u32string_view(text.CodePoints())); });
}

Int32 GeClipMap::GetTextHeight() { return (m_bitmap && m_font) ? m_font->Height() : 0; }
Int32 GeClipMap::GetTextAscent() { return (m_bitmap && m_font) ? m_font->Ascent() : 0; }

// NaN is rejected. A size of 0 or less keeps the current pixel size, or 12 with no font. A
// positive size is truncated and clamped to 1..1000: 12.7 gives 12, 0.5 gives 1 and 5000 gives
// 1000. On any failure the current font stays.
Bool GeClipMap::SetFont(const BaseContainer* description, Float size) {
  if (!description || std::isnan(size)) return false;
  return GuardedValue([&] {
    host::FontInfo info;
    if (!Resolve(*description, &info)) return 0;
    int pixels = m_font ? m_font->PixelSize() : kInitialFontSize;
    if (size > 0.0) pixels = static_cast<int>(std::clamp<Float>(std::trunc(size), 1.0, 1000.0));
    host::LogDrawCall("GeClipMap::SetFont", {pixels}, info.postScriptName);
    std::shared_ptr<const host::FontFace> face = host::FontFace::Open(info, pixels);
    if (!face) return 0;
    m_font = std::move(face);
    return 1;
  }) != 0;
}

// Only the system and monospaced kinds are served. If building a static throws bad_alloc, the
// language retries its initialisation on the next call.
Bool GeClipMap::GetDefaultFont(Int32 kind, BaseContainer* description) {
  if (!description || (kind != GE_FONT_DEFAULT_SYSTEM && kind != GE_FONT_DEFAULT_MONOSPACED)) return false;
  return GuardedValue([&] {
    // The default fonts never change while the process runs: each is described once.
    auto described = [](host::DefaultFontKind fontKind) {
      BaseContainer made;
      const host::FontInfo& info = host::DefaultFont(fontKind);
      if (!info.file.empty()) Describe(info, &made);
      return made;
    };
    static const BaseContainer sans = described(host::DefaultFontKind::Sans);
    static const BaseContainer mono = described(host::DefaultFontKind::Mono);
    const BaseContainer& wanted = kind == GE_FONT_DEFAULT_MONOSPACED ? mono : sans;
    // A default font with an empty file was never described, so its container is empty and the
    // call fails.
    if (wanted.GetIndexId(0) == NOTOK) return 0;
    // Assigning replaces the whole container, including its id, so the caller's id is saved and
    // put back.
    const Int32 id = description->GetId();
    *description = wanted;
    description->SetId(id);
    return 1;
  }) != 0;
}

// Takes the first installed face whose name of the given kind equals `name` byte for byte; an
// empty name fails.
Bool GeClipMap::GetFontDescription(const String& name, Int32 kind, BaseContainer* description) {
  if (!description || !KnownNameKind(kind)) return false;
  return GuardedValue([&] {
    const std::string wanted = ToUtf8(name);
    if (wanted.empty()) return 0;
    for (const host::FontInfo& f : host::InstalledFonts()) {
      if (NameOf(f, kind) != wanted) continue;
      Describe(f, description);
      return 1;
    }
    return 0;
  }) != 0;
}

Bool GeClipMap::GetFontName(const BaseContainer* description, Int32 kind, String* name) {
  if (!description || !name || !KnownNameKind(kind)) return false;
  return GuardedValue([&] {
    host::FontInfo info;
    if (!Resolve(*description, &info)) return 0;
    *name = FromUtf8(NameOf(info, kind));
    return 1;
  }) != 0;
}

// The flat form stores each face under ids 1, 2, 3 and so on. The hierarchical form groups
// consecutive faces of one family in a container holding FAMILY_NAME and the faces from id 1, and
// stores those containers from id 1. The list is flushed outside Guarded, so running out of memory
// leaves whatever was added before the failure.
void GeClipMap::EnumerateFonts(BaseContainer* fonts, Int32 sort) {
  if (!fonts) return;
  fonts->FlushAll();
  Guarded([&] {
    BaseContainer family;
    std::string familyName;
    Int32 familyId = 0;
    Int32 id = 0;
    auto closeFamily = [&] {
      // Stores the family being built under the next family id; nothing is stored while no family
      // has begun.
      if (!familyName.empty()) fonts->SetContainer(++familyId, family);
    };
    for (const host::FontInfo& f : host::InstalledFonts()) {
      BaseContainer description;
      Describe(f, &description);
      if (sort != GE_FONT_SORT_HIERARCHICAL) {
        fonts->SetContainer(++id, description);
        continue;
      }
      // Grouping follows InstalledFonts order: a family whose faces are not adjacent becomes two
      // entries.
      if (f.family != familyName) {
        closeFamily();
        family.FlushAll();
        family.SetString(FONT_DESCRIPTION_FAMILY_NAME, FromUtf8(f.family));
        familyName = f.family;
        id = 0;
      }
      family.SetContainer(++id, description);
    }
    // The last family is still open after the loop and is stored here.
    if (sort == GE_FONT_SORT_HIERARCHICAL) closeFamily();
  });
}
