/*
 * Finds installed outline fonts through fontconfig and renders their glyphs with FreeType for the
 * canvas. The font list is read once per process and sorted. FindFont matches an exact PostScript
 * name first; failing that, it takes the face of a matching family (case ignored) that lies
 * closest to regular weight, upright slant and normal width. FontFace::Open hands out shared faces
 * cached by file, face index and pixel size. Each face loads glyphs lazily into its own map and
 * keeps ASCII advances in a flat array for fast width measuring, and every face shares ownership
 * of the single FreeType library.
 */
#include "host/font.h"

#include "host/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <new>
#include <tuple>
#include <unordered_map>

namespace host {

namespace {

// One FreeType library for the process; every face keeps it alive.
struct FreeTypeLibrary {
  FT_Library handle = nullptr;
  FreeTypeLibrary() {
    // A failed init leaves the handle null, and OpenCached then opens no faces.
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
  ~FreeTypeLibrary() {
    if (handle) FT_Done_FreeType(handle);
  }
};

std::shared_ptr<FreeTypeLibrary> Library() {
  // Each face holds a copy of this pointer, so the library is released only after the last face
  // using it.
  static const std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
  return library;
}

// An installed font plus what ranks it as a family's regular face.
struct ListedFont {
  FontInfo info;
  // These default to the regular values, so a font that lacks a property is not penalised for it
  // in RegularDistance.
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  int width = FC_WIDTH_NORMAL;
};

std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  // The bytes are copied into a std::string; the pattern keeps ownership of its own.
  return reinterpret_cast<const char*>(value);
}

int PatternInt(FcPattern* pattern, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

std::vector<ListedFont> ListFonts() {
  std::vector<ListedFont> fonts;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return fonts;
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX,
                                          FC_SPACING, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_OUTLINE,
                                          static_cast<char*>(nullptr));
  // An empty pattern matches every font, and only the listed properties are fetched.
  FcFontSet* set = (all && objects) ? FcFontList(config, all, objects) : nullptr;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcBool outline = FcFalse;
    // Bitmap-only fonts are skipped, while a font that does not report FC_OUTLINE at all is kept.
    if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
    ListedFont f;
    f.info.family = PatternString(p, FC_FAMILY);
    f.info.style = PatternString(p, FC_STYLE);
    f.info.postScriptName = PatternString(p, FC_POSTSCRIPT_NAME);
    f.info.file = PatternString(p, FC_FILE);
    f.info.index = PatternInt(p, FC_INDEX, 0);
    // FC_MONO and FC_CHARCELL spacing count as monospaced; FC_DUAL does not.
    f.info.monospaced = PatternInt(p, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
    f.weight = PatternInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    f.slant = PatternInt(p, FC_SLANT, FC_SLANT_ROMAN);
    f.width = PatternInt(p, FC_WIDTH, FC_WIDTH_NORMAL);
    if (f.info.family.empty() || f.info.file.empty()) continue;
    fonts.push_back(std::move(f));
  }
  // The set, object set, pattern and config are all released even when listing failed partway.
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (all) FcPatternDestroy(all);
  FcConfigDestroy(config);
  // Sorting by family, style, file and index makes the order, and so which of equally distant
  // faces wins, independent of fontconfig's order.
  std::sort(fonts.begin(), fonts.end(), [](const ListedFont& a, const ListedFont& b) {
    return std::tie(a.info.family, a.info.style, a.info.file, a.info.index) <
           std::tie(b.info.family, b.info.style, b.info.file, b.info.index);
  });
  return fonts;
}

const std::vector<ListedFont>& Listed() {
  // Listed once per process, so fonts installed later are not seen.
  static const std::vector<ListedFont> fonts = ListFonts();
  return fonts;
}

// How far a face is from its family's plain upright regular style; 0 is best.
int RegularDistance(const ListedFont& f) {
  // Differences in slant and width weigh four times as much as weight. Bold (200) upright at
  // normal width scores 200 - 80 = 120, while an italic regular scores (100 - 0) * 4 = 400, so
  // bold is preferred over italic.
  return std::abs(f.weight - FC_WEIGHT_REGULAR) + std::abs(f.slant - FC_SLANT_ROMAN) * 4 +
         std::abs(f.width - FC_WIDTH_NORMAL) * 4;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<FontInfo>& InstalledFonts() {
  static const std::vector<FontInfo> infos = [] {
    std::vector<FontInfo> out;
    for (const ListedFont& f : Listed()) out.push_back(f.info);
    return out;
  }();
  return infos;
}

bool FindFont(std::string_view name, FontInfo* out) {
  if (name.empty()) return false;
  const std::vector<ListedFont>& fonts = Listed();
  // An exact, case-sensitive PostScript name wins over any family match.
  for (const ListedFont& f : fonts) {
    if (f.info.postScriptName == name) {
      if (out) *out = f.info;
      return true;
    }
  }
  const ListedFont* best = nullptr;
  for (const ListedFont& f : fonts) {
    if (!SameIgnoringCase(f.info.family, name)) continue;
    // Strict less-than keeps the earliest of equally distant faces in the sorted list.
    if (!best || RegularDistance(f) < RegularDistance(*best)) best = &f;
  }
  if (!best) return false;
  if (out) *out = best->info;
  return true;
}

namespace {

FontInfo LookUpDefaultFont(DefaultFontKind kind) {
  FontInfo info;
  const bool mono = kind == DefaultFontKind::Mono;
  // The DejaVu families are tried first, by name.
  if (FindFont(mono ? "DejaVu Sans Mono" : "DejaVu Sans", &info)) return info;
  // Without the DejaVu fonts: the first regular face of the right spacing.
  const ListedFont* best = nullptr;
  for (const ListedFont& f : Listed()) {
    if (f.info.monospaced != mono) continue;
    if (!best || RegularDistance(f) < RegularDistance(*best)) best = &f;
  }
  // If no font has the wanted spacing, an empty FontInfo is returned.
  return best ? best->info : FontInfo{};
}

}  // namespace

// The installed fonts are listed once per process, so each kind's answer is looked up once.
const FontInfo& DefaultFont(DefaultFontKind kind) {
  static const FontInfo sans = LookUpDefaultFont(DefaultFontKind::Sans);
  static const FontInfo mono = LookUpDefaultFont(DefaultFontKind::Mono);
  return kind == DefaultFontKind::Mono ? mono : sans;
}

struct FontFace::Impl {
  std::shared_ptr<FreeTypeLibrary> library;
  FT_Face face = nullptr;
  std::array<int, 128> asciiAdvance{};  // 0 until measured
  // Glyphs stay cached by code point for the face's lifetime. References returned by Load stay
  // valid because unordered_map does not move its elements on rehash.
  std::unordered_map<char32_t, Glyph> glyphs;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  const Glyph& Load(char32_t c) {
    auto found = glyphs.find(c);
    if (found != glyphs.end()) return found->second;
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // A failed load is cached like any other glyph, with a zero advance and no bitmap, so it is
    // not retried.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // The unhinted advance, rounded: independent of hinting and the same in every string.
      g.advance = static_cast<int>((slot->linearHoriAdvance + 0x8000) >> 16);
      // Only 8-bit gray bitmaps are copied; other pixel modes keep the advance but have no
      // coverage.
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
          slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
        for (int row = 0; row < g.rows; ++row) {
          // The pitch may be wider than a row, so rows are copied one at a time, packing the
          // coverage to exactly width bytes per row.
          const unsigned char* line = bm.buffer + static_cast<long>(row) * bm.pitch;
          std::copy(line, line + g.width, g.coverage.begin() + static_cast<long>(row) * g.width);
        }
        // Coverage is rescaled to 0..255; with 256 gray levels the values stay as they are.
        const int max = bm.num_grays > 1 ? static_cast<int>(bm.num_grays) - 1 : 255;
        if (max != 255)
          for (std::uint8_t& v : g.coverage) v = static_cast<std::uint8_t>(v * 255 / max);
      }
    }
    return glyphs.emplace(c, std::move(g)).first->second;
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Open(const std::string& file, int index, int pixelSize) {
  // Arguments out of range, including pixel sizes outside 1 to 1000, give null, and an allocation
  // failure inside also gives null instead of throwing.
  if (file.empty() || index < 0 || pixelSize < 1 || pixelSize > 1000) return nullptr;
  try {
    return OpenCached(file, index, pixelSize);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<const FontFace> FontFace::OpenCached(const std::string& file, int index, int pixelSize) {
  using Key = std::tuple<std::string, int, int>;
  // The cache never evicts, so each distinct file, index and size stays open for the life of the
  // process. A failed open is not stored and is tried again on the next call.
  static std::map<Key, std::shared_ptr<const FontFace>> cache;
  const Key key{file, index, pixelSize};
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;

  auto impl = std::make_unique<Impl>();
  impl->library = Library();
  if (!impl->library->handle) return nullptr;
  if (FT_New_Face(impl->library->handle, file.c_str(), index, &impl->face) != 0) {
    // Set to null so that ~Impl calls FT_Done_Face only on a face that actually opened.
    impl->face = nullptr;
    return nullptr;
  }
  // Bitmap-only faces are refused; the early return lets impl's destructor release the face.
  if (!FT_IS_SCALABLE(impl->face) || FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    return nullptr;
  FT_Face face = impl->face;
  const FT_Fixed yScale = face->size->metrics.y_scale;
  const FT_Long ascender = FT_MulFix(face->ascender, yScale);                      // 26.6
  const FT_Long descender = FT_MulFix(-face->descender, yScale);                   // 26.6
  std::shared_ptr<FontFace> result(new FontFace(std::move(impl)));
  result->m_file = file;
  result->m_index = index;
  result->m_pixelSize = pixelSize;
  // The 26.6 ascender is rounded up to whole pixels: 717 (about 11.2 pixels) gives (717 + 63) >> 6
  // = 12.
  result->m_ascent = static_cast<int>((ascender + 63) >> 6);
  // Hinting may push a glyph (the underscore, the bar) a row below the descender.
  int descent = std::max(0, static_cast<int>((descender + 63) >> 6));
  // Every printable ASCII glyph is loaded here. They are cached before the face is shared, and the
  // height then covers any glyph whose bitmap reaches further below the baseline (rows - top) than
  // the font's descender.
  for (char32_t c = U'!'; c <= U'~'; ++c) {
    const Glyph& glyph = result->GetGlyph(c);
    descent = std::max(descent, glyph.rows - glyph.top);
  }
  result->m_height = result->m_ascent + descent;
  // Only a fully set-up face enters the cache.
  cache.emplace(key, result);
  return result;
}

const Glyph& FontFace::GetGlyph(char32_t c) const { return m_impl->Load(c); }

int FontFace::Advance(char32_t c) const {
  // ASCII advances go through the flat array, skipping the hash lookup for each character.
  if (c < 128) {
    int& known = m_impl->asciiAdvance[c];
    if (known == 0) known = m_impl->Load(c).advance + 1;  // stored plus one: 0 means unknown
    return known - 1;
  }
  return m_impl->Load(c).advance;
}

int FontFace::Width(std::u32string_view text) const {
  int width = 0;
  // The width is the plain sum of advances, with no kerning.
  for (char32_t c : text) width += Advance(c);
  return width;
}

// The UTF-8 text is decoded first and then measured as code points.
int FontFace::Width(std::string_view utf8) const { return Width(std::u32string_view(DecodeUtf8(utf8))); }

}  // namespace host
