// Fonts found through fontconfig, their metrics, and text landing where it is measured.
#include "host/canvas.h"
#include "host/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using host::Canvas;
using host::FontFace;
using host::Rgba;

// May return null; every caller asserts before use.
std::shared_ptr<const FontFace> Face(host::DefaultFontKind kind, int size) {
  return FontFace::Open(host::DefaultFont(kind), size);
}

TEST(Fonts, DefaultsAreTheDejaVuFamilies) {
  const host::FontInfo sans = host::DefaultFont(host::DefaultFontKind::Sans);
  const host::FontInfo mono = host::DefaultFont(host::DefaultFontKind::Mono);
  EXPECT_EQ(sans.family, "DejaVu Sans");
  EXPECT_EQ(sans.postScriptName, "DejaVuSans");
  EXPECT_FALSE(sans.monospaced);
  EXPECT_EQ(mono.family, "DejaVu Sans Mono");
  EXPECT_EQ(mono.postScriptName, "DejaVuSansMono");
  EXPECT_TRUE(mono.monospaced);
}

TEST(Fonts, FoundByPostScriptNameOrFamilyAndListed) {
  host::FontInfo info;
  // A PostScript name is found and resolves to its family and style.
  ASSERT_TRUE(host::FindFont("DejaVuSans-Bold", &info));
  EXPECT_EQ(info.family, "DejaVu Sans");
  EXPECT_EQ(info.style, "Bold");
  // A lowercase family name still matches, so family lookup ignores case.
  ASSERT_TRUE(host::FindFont("dejavu sans mono", &info));
  EXPECT_EQ(info.postScriptName, "DejaVuSansMono");
  EXPECT_FALSE(host::FindFont("No Such Font Family", &info));
  EXPECT_FALSE(host::FindFont("", &info));

  const auto& all = host::InstalledFonts();
  ASSERT_FALSE(all.empty());
  bool listsMono = false;
  for (size_t i = 0; i < all.size(); ++i) {
    listsMono |= all[i].postScriptName == "DejaVuSansMono";
    if (i > 0) {
      // The installed list is ordered by family name, never decreasing.
      EXPECT_LE(all[i - 1].family, all[i].family);
    }
  }
  EXPECT_TRUE(listsMono);
}

TEST(Fonts, OpeningIsCachedAndRejectsBadInput) {
  const host::FontInfo sans = host::DefaultFont(host::DefaultFontKind::Sans);
  // Opening is cached per font and size: the same pair yields the same shared pointer, and another
  // size yields another face.
  EXPECT_EQ(FontFace::Open(sans, 12), FontFace::Open(sans, 12));
  EXPECT_NE(FontFace::Open(sans, 12), FontFace::Open(sans, 13));
  EXPECT_EQ(FontFace::Open(sans, 0), nullptr);
  EXPECT_EQ(FontFace::Open(sans, -4), nullptr);
  // The path form takes a file, a face index and a size. A missing file and a file that is not a
  // font are both refused.
  EXPECT_EQ(FontFace::Open("/nonexistent/font.ttf", 0, 12), nullptr);
  EXPECT_EQ(FontFace::Open(std::string(QUENZIL_SOURCE_DIR) + "/CMakeLists.txt", 0, 12), nullptr);
}

TEST(FontMetrics, AllAsciiAdvancesAreEqualInTheMonospacedFont) {
  for (int size : {2, 7, 11, 12, 13, 24, 48}) {
    auto mono = Face(host::DefaultFontKind::Mono, size);
    ASSERT_NE(mono, nullptr);
    const int n = mono->Advance(U'n');
    EXPECT_GT(n, 0) << size;
    // Every code from space up to and including the tilde has the same advance as n.
    for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(mono->Advance(c), n) << "size " << size << " char " << char(c);
  }
}

TEST(FontMetrics, ProportionalWidthsDiffer) {
  auto sans = Face(host::DefaultFontKind::Sans, 12);
  ASSERT_NE(sans, nullptr);
  EXPECT_GT(sans->Width("W"), sans->Width("i"));
  EXPECT_GT(sans->Width("m"), sans->Width("l"));
}

TEST(FontMetrics, StringWidthIsTheSumOfItsCharacters) {
  // The texts hold kerning pairs ("AV", "To"), ligature candidates ("fi", "ffl"), multi-byte UTF-8
  // sequences, a tab and the empty string.
  const char* texts[] = {"AV To", "Hello, world!", "WAVE fi ffl", "a\xC3\xA9\xE2\x82\xAC", "\t x", ""};
  for (auto kind : {host::DefaultFontKind::Sans, host::DefaultFontKind::Mono}) {
    for (int size : {5, 11, 17, 40}) {
      auto face = Face(kind, size);
      ASSERT_NE(face, nullptr);
      for (const char* text : texts) {
        int sum = 0;
        // DecodeUtf8 yields code points, and each is measured as a one-character string.
        for (char32_t c : host::DecodeUtf8(text)) sum += face->Width(std::u32string(1, c));
        EXPECT_EQ(face->Width(text), sum) << text << " at " << size;
      }
    }
  }
}

TEST(FontMetrics, HeightAndAscentAreStableAndGrowWithSize) {
  for (auto kind : {host::DefaultFontKind::Sans, host::DefaultFontKind::Mono}) {
    int previousHeight = 0, previousAscent = 0;
    for (int size = 2; size <= 48; ++size) {
      auto face = Face(kind, size);
      ASSERT_NE(face, nullptr);
      // Reopening (cached or not) and re-reading gives the same figures.
      auto again = Face(kind, size);
      EXPECT_EQ(again->Height(), face->Height());
      EXPECT_EQ(again->Ascent(), face->Ascent());
      EXPECT_GE(face->Ascent(), 1);
      EXPECT_GE(face->Descent(), 0);
      // The line height is exactly ascent plus descent.
      EXPECT_EQ(face->Height(), face->Ascent() + face->Descent());
      // DejaVu: the line is a little taller than the size, the ascent a little smaller.
      EXPECT_GE(face->Height(), size) << size;
      // An upper bound, e.g. at size 20 the height may be at most 20*3/2 + 2 = 32.
      EXPECT_LE(face->Height(), size * 3 / 2 + 2) << size;
      EXPECT_LE(face->Ascent(), face->Height());
      // Height and ascent never shrink as the size grows by one.
      EXPECT_GE(face->Height(), previousHeight);
      EXPECT_GE(face->Ascent(), previousAscent);
      previousHeight = face->Height();
      previousAscent = face->Ascent();
    }
  }
}

// Ink of text drawn at a known place stays inside the measured box and fills the expected cell.
TEST(TextDrawing, GlyphsLandInsideTheirCells) {
  constexpr Rgba kBack{0, 0, 0, 255};
  constexpr Rgba kInk{255, 255, 255, 255};
  auto mono = Face(host::DefaultFontKind::Mono, 16);
  ASSERT_NE(mono, nullptr);
  // In the monospaced face every cell is the advance of M.
  const int cell = mono->Advance(U'M');
  Canvas canvas(120, 40, kBack);
  const int x0 = 10, y0 = 8;
  // Text returns the advance of what it drew: three cells for "M.M".
  const int width = canvas.Text(*mono, x0, y0, "M.M", kInk);
  EXPECT_EQ(width, 3 * cell);
  const host::Rect box = host::Rect::FromSize(x0, y0, width, mono->Height());
  int inkPerCell[3] = {0, 0, 0};
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.PixelAt(x, y) == kBack) continue;
      ASSERT_TRUE(box.Contains(x, y)) << "ink outside the text's box at " << x << "," << y;
      // The cell index (x - x0) / cell is 0..2, since the box check above keeps x within three
      // cells of x0.
      ++inkPerCell[(x - x0) / cell];
    }
  EXPECT_GT(inkPerCell[0], 20);
  EXPECT_GT(inkPerCell[2], 20);
  EXPECT_EQ(inkPerCell[0], inkPerCell[2]);  // the same glyph, the same ink
  EXPECT_LT(inkPerCell[1], inkPerCell[0]);  // a dot is small
  // The dot sits on the baseline, in the lower part of the box.
  bool dotLow = false;
  // Scans the three rows just above the baseline, y0 + Ascent, within the middle cell.
  for (int y = y0 + mono->Ascent() - 3; y < y0 + mono->Ascent(); ++y)
    for (int x = x0 + cell; x < x0 + 2 * cell; ++x) dotLow |= canvas.PixelAt(x, y) != kBack;
  EXPECT_TRUE(dotLow);
}

// The text box holds the ink of every printable ASCII glyph, descenders and the underscore
// included, at every size: text drawn line under line never loses a part to the next line.
TEST(TextDrawing, EveryGlyphInksInsideTheTextBox) {
  for (auto kind : {host::DefaultFontKind::Sans, host::DefaultFontKind::Mono}) {
    for (int size = 6; size <= 32; ++size) {
      auto face = Face(kind, size);
      ASSERT_NE(face, nullptr);
      for (char32_t c = U'!'; c <= U'~'; ++c) {
        // glyph.top is the rise of the glyph's bitmap above the baseline, so Ascent - top is its
        // first row inside the box.
        const host::Glyph& glyph = face->GetGlyph(c);
        // Glyphs with no rows have no ink to place.
        if (glyph.rows == 0) continue;
        const int firstRow = face->Ascent() - glyph.top;
        EXPECT_GE(firstRow, 0) << "size " << size << " '" << static_cast<char>(c) << "'";
        EXPECT_LE(firstRow + glyph.rows, face->Height()) << "size " << size << " '" << static_cast<char>(c) << "'";
      }
    }
  }
}

TEST(TextDrawing, KeepsTheBackgroundClipsAndFollowsTheOrigin) {
  constexpr Rgba kBack{10, 20, 30, 255};
  auto sans = Face(host::DefaultFontKind::Sans, 20);
  ASSERT_NE(sans, nullptr);
  Canvas canvas(100, 40, kBack);
  canvas.SetOrigin(30, 5);
  // The clip is in origin-relative coordinates: columns 0..9 become 30..39 on the canvas.
  canvas.PushClip(host::Rect{0, 0, 9, 100});
  const int width = canvas.Text(*sans, 0, 0, "HHHHHH", Rgba{255, 0, 0, 255});
  // The returned width covers the whole string even though most of it is clipped away.
  EXPECT_EQ(width, sans->Width("HHHHHH"));
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      const Rgba p = canvas.PixelAt(x, y);
      if (p == kBack) continue;
      ++inked;
      ASSERT_TRUE(x >= 30 && x <= 39) << x;
      // Every pixel is a mix of the red ink and the background, never anything else.
      EXPECT_GE(p.r, 10);
      EXPECT_LE(p.g, 20);
      EXPECT_LE(p.b, 30);
      EXPECT_EQ(p.a, 255);
    }
  EXPECT_GT(inked, 10);
}

TEST(TextDrawing, TranslucentInkBlends) {
  auto mono = Face(host::DefaultFontKind::Mono, 30);
  ASSERT_NE(mono, nullptr);
  Canvas opaque(40, 40, Rgba{0, 0, 0, 255});
  Canvas faint(40, 40, Rgba{0, 0, 0, 255});
  opaque.Text(*mono, 2, 2, "#", Rgba{255, 255, 255, 255});
  // Same glyph and position, with the ink's alpha at 100 instead of 255.
  faint.Text(*mono, 2, 2, "#", Rgba{255, 255, 255, 100});
  int fullyCovered = 0;
  for (size_t i = 0; i < opaque.Pixels().size(); ++i) {
    const int o = opaque.Pixels()[i].r, f = faint.Pixels()[i].r;
    if (o == 255) {
      ++fullyCovered;
      EXPECT_EQ(f, 100);  // full coverage at alpha 100 over black
    }
    // Translucent ink is never brighter than opaque ink at the same pixel.
    EXPECT_LE(f, o);
  }
  EXPECT_GT(fullyCovered, 0);
}

}  // namespace
