// The stand-in's font engine: installed fonts found through fontconfig, rendered by FreeType
// at 72 dpi, so a size in points equals a size in pixels.
//
// Metrics are whole pixels and stable for a face and size:
// - Ascent() = ceil(ascender); Descent() = ceil(-descender), or more when a printable ASCII
//   glyph reaches lower; Height() = their sum: the text box holds every such glyph's ink.
// - Advance(c) is the glyph's advance rounded to a whole pixel; Width(text) is the sum of the
//   advances of its code points, without kerning, so per-character and whole-string widths
//   agree. All ASCII advances are equal in a monospaced family.
// Faces and glyph images are cached: opening the same face and size twice gives the same
// object, and each glyph is rendered once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// An installed font as fontconfig lists it.
struct FontInfo {
  std::string family;          // display name, e.g. "DejaVu Sans"
  std::string style;           // e.g. "Book", "Bold"
  std::string postScriptName;  // e.g. "DejaVuSans"
  std::string file;            // path of the font file
  int index = 0;               // face index inside the file
  bool monospaced = false;
};

enum class DefaultFontKind { Sans = 0, Mono = 1 };

// Every installed font, ordered by family, then style, then file.
const std::vector<FontInfo>& InstalledFonts();
// "DejaVu Sans" or "DejaVu Sans Mono" (their regular styles).
const FontInfo& DefaultFont(DefaultFontKind kind);
// An installed font by PostScript name (exact), else by family (case-insensitive; the regular
// style is preferred). Answers false when nothing matches.
bool FindFont(std::string_view name, FontInfo* out);

// A rendered glyph: 8-bit coverage, `left`/`top` from the pen position on the baseline
// (top is upwards, as FreeType gives it).
struct Glyph {
  int advance = 0;
  int left = 0, top = 0;
  int width = 0, rows = 0;
  std::vector<std::uint8_t> coverage;  // rows * width
};

class FontFace {
 public:
  // The face of `file` (face `index`) at `pixelSize` (1 to 1000), shared and cached;
  // null when the file cannot be loaded or the size is out of range.
  static std::shared_ptr<const FontFace> Open(const std::string& file, int index, int pixelSize);
  static std::shared_ptr<const FontFace> Open(const FontInfo& info, int pixelSize) {
    return Open(info.file, info.index, pixelSize);
  }

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int PixelSize() const { return m_pixelSize; }
  const std::string& File() const { return m_file; }
  int Index() const { return m_index; }
  int Ascent() const { return m_ascent; }
  int Descent() const { return m_height - m_ascent; }
  int Height() const { return m_height; }

  int Advance(char32_t c) const;
  int Width(std::u32string_view text) const;
  int Width(std::string_view utf8) const;  // invalid UTF-8 measures as U+FFFD
  const Glyph& GetGlyph(char32_t c) const;

  struct Impl;

 private:
  explicit FontFace(std::unique_ptr<Impl> impl);
  static std::shared_ptr<const FontFace> OpenCached(const std::string& file, int index, int pixelSize);
  std::unique_ptr<Impl> m_impl;
  std::string m_file;
  int m_index = 0;
  int m_pixelSize = 0;
  int m_ascent = 0;
  int m_height = 0;
};

}  // namespace host
