// BaseBitmap and GeClipMap as the plugin sees them: images, alpha, drawing, text and fonts.
#include "c4d.h"
#include "host/draw_log.h"
#include "host/font.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ClipMapTest : public ::testing::Test {
 protected:
  // Resetting the host world before each test keeps failure injection, the draw log and any other
  // host state from one test out of the next.
  void SetUp() override { host::ResetWorld(); }
  void TearDown() override {
    // Tests may reassign `map` themselves, as the 24-bit and Init-from-bitmap cases do; whatever
    // it points to at the end is released here before the world is reset again.
    GeClipMap::Free(map);
    host::ResetWorld();
  }

  // A fresh 32-bit clip map of the given size.
  GeClipMap* Make(Int32 w, Int32 h) {
    // Freeing first lets a test call Make several times to start over on a fresh, transparent
    // image. The new pointer is also stored in `map`, which At and Picture read.
    GeClipMap::Free(map);
    map = GeClipMap::Alloc();
    // EXPECT rather than ASSERT because googletest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_NE(map, nullptr);
    EXPECT_EQ(map->Init(w, h, 32), IMAGERESULT_OK);
    return map;
  }

  // Int32 components match the pointers GetPixelRGBA writes through. Equality compares all four
  // channels, so a pixel that differs only in alpha counts as different.
  struct Rgba {
    Int32 r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  };
  Rgba At(Int32 x, Int32 y) const {
    Rgba p{};
    map->GetPixelRGBA(x, y, &p.r, &p.g, &p.b, &p.a);
    return p;
  }
  // Pixels differing from `background`, as '#' rows.
  std::vector<std::string> Picture(Rgba background) const {
    std::vector<std::string> rows;
    for (Int32 y = 0; y < map->GetBh(); ++y) {
      std::string row;
      // A pixel becomes '.' only when all four channels equal `background`; a blended or partly
      // transparent pixel shows as '#'. Rows run top to bottom, columns left to right.
      for (Int32 x = 0; x < map->GetBw(); ++x) row += At(x, y) == background ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }

  // Null until Make or a test's own Alloc sets it.
  GeClipMap* map = nullptr;
};

TEST_F(ClipMapTest, BitmapPixelsAndAlphaChannel) {
  BaseBitmap* bm = BaseBitmap::Alloc();
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(bm->AddChannel(true, false), nullptr);  // no image yet
  ASSERT_EQ(bm->Init(4, 3, 32, INITBITMAPFLAGS_0), IMAGERESULT_OK);
  EXPECT_EQ(bm->GetBw(), 4);
  EXPECT_EQ(bm->GetBh(), 3);
  EXPECT_EQ(bm->GetBt(), 32);
  EXPECT_EQ(bm->GetAlphaChannel(), nullptr);

  // The channels are preset to 9 so the check below proves GetPixel really wrote zeros.
  UInt16 r = 9, g = 9, b = 9, a = 0;
  bm->GetPixel(1, 1, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);  // starts black
  // Components are clamped: 300 becomes 255 and -5 becomes 0, while 128 passes through. The call
  // still reports success because (3,2) is inside the 4x3 image.
  EXPECT_TRUE(bm->SetPixel(3, 2, 300, 128, -5));
  bm->GetPixel(3, 2, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 0);
  // x = 4 is one past the last column of a width-4 image, so coordinates are zero-based and the
  // width is exclusive.
  EXPECT_FALSE(bm->SetPixel(4, 0, 1, 1, 1));
  EXPECT_FALSE(bm->SetPixel(-1, 0, 1, 1, 1));
  // r, g, b still hold 255, 128, 0 here, so a zero sum shows that an out-of-range read overwrites
  // them with zeros.
  bm->GetPixel(99, 99, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);

  BaseBitmap* alpha = bm->AddChannel(true, false);
  ASSERT_NE(alpha, nullptr);
  // AddChannel is idempotent: a second call returns the channel already attached instead of adding
  // another.
  EXPECT_EQ(bm->AddChannel(true, false), alpha);
  EXPECT_EQ(bm->GetAlphaChannel(), alpha);
  EXPECT_EQ(alpha->GetBw(), 4);
  bm->GetAlphaPixel(alpha, 0, 0, &a);
  EXPECT_EQ(a, 0);  // a new channel is transparent
  EXPECT_TRUE(bm->SetAlphaPixel(alpha, 2, 1, 77));
  bm->GetAlphaPixel(alpha, 2, 1, &a);
  EXPECT_EQ(a, 77);
  // Writing is refused with a null channel, and also at x = 4, one past the width the channel
  // shares with its bitmap.
  EXPECT_FALSE(bm->SetAlphaPixel(nullptr, 2, 1, 5));
  EXPECT_FALSE(bm->SetAlphaPixel(alpha, 4, 1, 5));
  // Reading without a channel yields 255, so a bitmap with no alpha reads as opaque.
  bm->GetAlphaPixel(nullptr, 2, 1, &a);
  EXPECT_EQ(a, 255);

  BaseBitmap* channelCopy = alpha;
  // Free nulls the pointer it is given, as the check on `bm` below shows. A copy is passed so
  // `alpha` still holds the address for the comparison that follows.
  BaseBitmap::Free(channelCopy);  // a channel is freed with its bitmap only
  EXPECT_EQ(bm->GetAlphaChannel(), alpha);
  BaseBitmap::Free(bm);
  EXPECT_EQ(bm, nullptr);
}

TEST_F(ClipMapTest, BadSizesAndDepthsFailCleanly) {
  struct Case {
    Int32 w, h, depth;
  };
  // Cases: zero width, zero height, negative width, depths 8 and 16, and 65536 x 65536, which at 4
  // bytes a pixel would need 17,179,869,184 bytes. Every case must be refused.
  const Case cases[] = {{0, 5, 32}, {5, 0, 32}, {-3, 4, 24}, {4, 4, 8}, {4, 4, 16}, {1 << 16, 1 << 16, 32}};
  for (const Case& c : cases) {
    BaseBitmap* bm = BaseBitmap::Alloc();
    EXPECT_NE(bm->Init(c.w, c.h, c.depth), IMAGERESULT_OK) << c.w << "x" << c.h << "@" << c.depth;
    // A failed Init leaves no image behind: the width reads 0 and no channel can be added.
    EXPECT_EQ(bm->GetBw(), 0);
    EXPECT_EQ(bm->AddChannel(true, false), nullptr);
    BaseBitmap::Free(bm);

    GeClipMap* cm = GeClipMap::Alloc();
    EXPECT_NE(cm->Init(c.w, c.h, c.depth), IMAGERESULT_OK);
    // Every operation on a failed clip map is harmless.
    cm->BeginDraw();
    cm->SetColor(255, 0, 0, 255);
    cm->FillRect(0, 0, 10, 10);
    cm->TextAt(0, 0, String("abc"));
    // With no image, text measures as zero and there is no bitmap to hand out.
    EXPECT_EQ(cm->GetTextWidth(String("abc")), 0);
    EXPECT_EQ(cm->GetTextHeight(), 0);
    EXPECT_EQ(cm->GetBitmap(), nullptr);
    cm->EndDraw();
    GeClipMap::Free(cm);
  }
}

TEST_F(ClipMapTest, OutOfMemoryIsAnErrorResult) {
  // With an argument of 1 the very next allocation fails, so Alloc itself must report failure by
  // returning null.
  host::FailAllocationAfter(1);
  EXPECT_EQ(BaseBitmap::Alloc(), nullptr);
  host::FailAllocationAfter(1);
  EXPECT_EQ(GeClipMap::Alloc(), nullptr);

  map = GeClipMap::Alloc();
  ASSERT_NE(map, nullptr);
  // Makes the first, second and third allocation inside Init fail in turn. Each must give an error
  // result, and the null bitmap afterwards shows no half-built image is kept.
  for (Int64 n = 1; n <= 3; ++n) {
    host::FailAllocationAfter(n);
    EXPECT_NE(map->Init(50, 40, 32), IMAGERESULT_OK) << "failing allocation " << n;
    // Zero switches injection off, so the check below and the final Init run without injected
    // failures.
    host::FailAllocationAfter(0);
    EXPECT_EQ(map->GetBitmap(), nullptr);
  }
  // After three failed attempts the same clip map still initialises, so a failed Init leaves it
  // reusable.
  EXPECT_EQ(map->Init(50, 40, 32), IMAGERESULT_OK);
}

TEST_F(ClipMapTest, ShapesHaveInclusiveCornersAndFollowTheOffset) {
  Make(6, 5);
  const Rgba clear{0, 0, 0, 0};
  map->BeginDraw();
  map->SetColor(255, 255, 255, 255);
  // Both corners are inclusive: columns 1..3 and rows 1..2 give the 3x2 block in the picture.
  map->FillRect(1, 1, 3, 2);
  // (5,4) is the last pixel of a 6x5 image, so it is drawn.
  map->SetPixel(5, 4);
  map->EndDraw();
  EXPECT_EQ(Picture(clear), (std::vector<std::string>{"......", ".###..", ".###..", "......", ".....#"}));

  Make(6, 5);
  // No BeginDraw here: drawing outside a Begin/End pair still paints.
  map->SetOffset(2, 1);
  map->SetColor(255, 255, 255, 255);
  // With offset (2,1), the outline from (0,0) to (3,2) lands on columns 2..5 and rows 1..3.
  map->Rect(0, 0, 3, 2);
  // Shifted by the offset, this line runs from (0,4) to (5,4), the whole bottom row.
  map->Line(-2, 3, 3, 3);
  map->SetOffset(0, 0);
  EXPECT_EQ(Picture(clear), (std::vector<std::string>{"......", "..####", "..#..#", "..####", "######"}));
}

TEST_F(ClipMapTest, PolyLineStaysOpenAndPolygonsFill) {
  // Four corners of a rectangle five pixels wide and four tall.
  const GE_POINT2D corners[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  Make(6, 5);
  map->SetColor(255, 255, 255);
  // PolyLine joins the points in order but does not close the path. Column 0 therefore has ink
  // only at rows 0 and 3, the two ends of the path.
  map->PolyLine(4, corners);
  EXPECT_EQ(Picture({0, 0, 0, 0}), (std::vector<std::string>{"#####.", "....#.", "....#.", "#####.", "......"}));
  Make(6, 5);
  map->SetColor(255, 255, 255);
  // FillPolygon closes the path and fills its boundary too: a solid 5x4 block.
  map->FillPolygon(4, corners);
  EXPECT_EQ(Picture({0, 0, 0, 0}), (std::vector<std::string>{"#####.", "#####.", "#####.", "#####.", "......"}));
  // A zero count, or a null point array, must be survived; nothing is checked after these calls.
  map->PolyLine(0, nullptr);
  map->FillPolygon(3, nullptr);
}

TEST_F(ClipMapTest, ColoursClampAndAlphaBlends) {
  Make(3, 1);
  map->SetColor(0, 0, 255, 255);
  map->FillRect(0, 0, 2, 0);
  // Alpha 51 is 0.2 of 255. Red over the opaque blue gives 255*0.2 = 51 red and 255*0.8 = 204
  // blue, and the alpha stays 255.
  map->SetColor(255, 0, 0, 51);
  map->SetPixel(0, 0);
  map->SetColor(400, -20, 0, 999);  // clamped to 255, 0, 0, 255
  map->SetPixel(1, 0);
  EXPECT_EQ(At(0, 0), (Rgba{51, 0, 204, 255}));
  EXPECT_EQ(At(1, 0), (Rgba{255, 0, 0, 255}));
  // Pixel 2 keeps the blue from FillRect, whose inclusive corners (0,0) to (2,0) covered all three
  // pixels.
  EXPECT_EQ(At(2, 0), (Rgba{0, 0, 255, 255}));

  // Translucent paint on the transparent image raises its alpha; the bitmap shows both.
  Make(2, 1);
  map->SetColor(200, 100, 50, 100);
  map->SetPixel(0, 0);
  // Over a fully transparent pixel the alpha becomes the paint's own 100.
  EXPECT_EQ(At(0, 0).a, 100);
  BaseBitmap* bm = map->GetBitmap();
  ASSERT_NE(bm, nullptr);
  ASSERT_NE(bm->GetAlphaChannel(), nullptr);
  UInt16 r = 0, g = 0, b = 0, a = 0;
  bm->GetPixel(0, 0, &r, &g, &b);
  bm->GetAlphaPixel(bm->GetAlphaChannel(), 0, 0, &a);
  EXPECT_EQ(a, 100);
  // The bitmap stores colour premultiplied by alpha, rounded: (200*100 + 127) / 255 = 78.
  EXPECT_EQ(r, (200 * 100 + 127) / 255);
  bm->GetAlphaPixel(bm->GetAlphaChannel(), 1, 0, &a);
  // The unpainted pixel keeps alpha 0 in the exported channel.
  EXPECT_EQ(a, 0);

  // A 24-bit clip map is opaque and stays so.
  GeClipMap::Free(map);
  // `map` is reassigned by hand because Make always asks for 32 bits; TearDown frees this one.
  map = GeClipMap::Alloc();
  ASSERT_EQ(map->Init(2, 1, 24), IMAGERESULT_OK);
  map->SetColor(255, 255, 255, 128);
  map->SetPixel(0, 0);
  // White at alpha 128 over black gives 255*128/255 = 128 per channel, and the alpha stays 255.
  EXPECT_EQ(At(0, 0), (Rgba{128, 128, 128, 255}));
  // An unpainted 24-bit pixel reads as opaque black.
  EXPECT_EQ(At(1, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(ClipMapTest, DrawingPastTheEdgesIsClipped) {
  Make(8, 6);
  map->SetColor(255, 255, 255);
  // Clipped to columns 0..2 over every row.
  map->FillRect(-50, -50, 2, 1000);
  // Only the top edge at row 2 (columns 6..7) and the left edge at column 6 (rows 2..5) fall
  // inside. The right and bottom edges lie beyond the 8x6 image.
  map->Rect(6, 2, 40, 40);
  // Clipped to the full width of row 5, overdrawing the rectangle's edge there.
  map->Line(-100, 5, 100, 5);
  map->SetPixel(8, 0);   // just outside: must not wrap to the next row
  map->SetPixel(-1, 1);  // nor to the previous one
  EXPECT_EQ(Picture({0, 0, 0, 0}), (std::vector<std::string>{
                                        "###.....", "###.....", "###...##", "###...#.", "###...#.", "########"}));
  // An ellipse far larger than the image covers it all, cheaply.
  Make(8, 6);
  map->SetColor(255, 255, 255);
  // The image sits almost at the centre of an ellipse with radius 100000, so every pixel is
  // inside.
  map->FillEllipse(-100000, -100000, 100000, 100000);
  EXPECT_EQ(Picture({0, 0, 0, 0}), std::vector<std::string>(6, "########"));
}

TEST_F(ClipMapTest, InitFromABitmapCopiesItAndItsAlpha) {
  BaseBitmap* bm = BaseBitmap::Alloc();
  ASSERT_EQ(bm->Init(3, 2, 32), IMAGERESULT_OK);
  BaseBitmap* alpha = bm->AddChannel(true, false);
  bm->SetPixel(1, 1, 10, 20, 30);
  bm->SetAlphaPixel(alpha, 1, 1, 200);
  map = GeClipMap::Alloc();
  // Copies both the colour and the given alpha channel into the clip map's own image.
  ASSERT_EQ(map->Init(bm, alpha), IMAGERESULT_OK);
  BaseBitmap::Free(bm);  // the caller frees its bitmap; the clip map keeps its copy
  EXPECT_EQ(map->GetBw(), 3);
  EXPECT_EQ(map->GetBh(), 2);
  // The colour comes back as it was set, 10, 20, 30, not scaled by its alpha of 200.
  EXPECT_EQ(At(1, 1), (Rgba{10, 20, 30, 200}));
  // Pixels never set in the channel stay at alpha 0.
  EXPECT_EQ(At(0, 0), (Rgba{0, 0, 0, 0}));

  // Without the channel the copy is opaque; a foreign channel is refused.
  BaseBitmap* plain = BaseBitmap::Alloc();
  ASSERT_EQ(plain->Init(2, 2, 24), IMAGERESULT_OK);
  BaseBitmap* other = BaseBitmap::Alloc();
  ASSERT_EQ(other->Init(2, 2, 32), IMAGERESULT_OK);
  // Initialising an already initialised clip map replaces its image, here with the 2x2 opaque
  // copy.
  EXPECT_EQ(map->Init(plain, nullptr), IMAGERESULT_OK);
  EXPECT_EQ(At(0, 0), (Rgba{0, 0, 0, 255}));
  // The channel belongs to `other`, not to `plain`, so it is refused.
  EXPECT_NE(map->Init(plain, other->AddChannel(true, false)), IMAGERESULT_OK);
  EXPECT_NE(map->Init(nullptr, nullptr), IMAGERESULT_OK);
  BaseBitmap::Free(plain);
  BaseBitmap::Free(other);
}

TEST_F(ClipMapTest, BlitCopiesAHalfOpenSourceRectangle) {
  GeClipMap* source = GeClipMap::Alloc();
  ASSERT_EQ(source->Init(4, 4, 32), IMAGERESULT_OK);
  source->SetColor(255, 0, 0, 255);
  source->FillRect(0, 0, 3, 3);
  source->SetColor(0, 255, 0, 255);
  source->SetPixel(1, 1);
  Make(6, 6);
  // The source rectangle is half-open: x 1..3 and y 1..2 cover columns 1 and 2 of row 1 only.
  // These are placed at (2,3) and (3,3).
  map->Blit(2, 3, *source, 1, 1, 3, 2);  // two pixels: (1,1) green and (2,1) red
  EXPECT_EQ(At(2, 3), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(3, 3), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Picture({0, 0, 0, 0}), (std::vector<std::string>{"......", "......", "......", "..##..", "......", "......"}));

  // The whole source at a corner, partly outside the target; an empty rectangle copies nothing.
  Make(6, 6);
  // Only the top-left 2x2 of the 4x4 source fits between (4,4) and the 6x6 edge; the rest is
  // clipped.
  map->Blit(4, 4, *source, 0, 0, source->GetBw(), source->GetBh());
  // Equal x bounds (2 and 2) give zero width, so nothing is copied.
  map->Blit(0, 0, *source, 2, 2, 2, 4);
  EXPECT_EQ(Picture({0, 0, 0, 0}), (std::vector<std::string>{"......", "......", "......", "......", "....##", "....##"}));

  // Unsupported modes copy nothing.
  map->Blit(0, 0, *source, 0, 0, 4, 4, 2);
  EXPECT_EQ(At(0, 0), (Rgba{0, 0, 0, 0}));
  // A source without an image draws nothing.
  GeClipMap* empty = GeClipMap::Alloc();
  // `empty` was allocated but never initialised, so it has no image.
  map->Blit(0, 0, *empty, 0, 0, 4, 4);
  EXPECT_EQ(At(0, 0), (Rgba{0, 0, 0, 0}));
  GeClipMap::Free(empty);
  // A clip map may blit onto itself, overlapping: the source is read as it was.
  const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  // The three-argument SetColor paints opaque, as the comparisons with alpha-255 colours below
  // show.
  for (Int32 x = 0; x < 3; ++x) {
    map->SetColor(colours[x].r, colours[x].g, colours[x].b);
    map->SetPixel(x, 0);
  }
  // A right shift by one onto itself. Copying left to right in place would smear red over columns
  // 1..3. The result (red, red, green, blue) shows the source was read before being overwritten.
  map->Blit(1, 0, *map, 0, 0, 3, 1);
  EXPECT_EQ(At(0, 0), colours[0]);
  EXPECT_EQ(At(1, 0), colours[0]);
  EXPECT_EQ(At(2, 0), colours[1]);
  EXPECT_EQ(At(3, 0), colours[2]);
  GeClipMap::Free(source);
}

TEST_F(ClipMapTest, DefaultFontDescriptions) {
  struct Case {
    GE_FONT_DEFAULT kind;
    const char* display;
    const char* postScript;
  };
  const Case cases[] = {{GE_FONT_DEFAULT_SYSTEM, "DejaVu Sans", "DejaVuSans"},
                        {GE_FONT_DEFAULT_MONOSPACED, "DejaVu Sans Mono", "DejaVuSansMono"}};
  for (const Case& c : cases) {
    BaseContainer description;
    description.SetInt32(7, 7);  // replaced, not added to
    ASSERT_TRUE(GeClipMap::GetDefaultFont(c.kind, &description));
    EXPECT_EQ(description.GetString(FONT_DESCRIPTION_DISPLAY_NAME), String(c.display));
    EXPECT_EQ(description.GetString(FONT_DESCRIPTION_POSTSCRIPT_NAME), String(c.postScript));
    // Key 7 is gone, so GetDefaultFont clears the container before filling it.
    EXPECT_EQ(description.GetInt32(7, -1), -1);
    String name;
    // Reading the PostScript name back through GetFontName gives the same string as the
    // description holds.
    ASSERT_TRUE(GeClipMap::GetFontName(&description, GE_FONT_NAME_POSTSCRIPT, &name));
    EXPECT_EQ(name, String(c.postScript));
  }
  BaseContainer unused;
  EXPECT_FALSE(GeClipMap::GetDefaultFont(GE_FONT_DEFAULT_SYSTEM, nullptr));
  // Default-font kinds 2 and -1 are refused, while 0 below is accepted.
  EXPECT_FALSE(GeClipMap::GetDefaultFont(2, &unused));
  EXPECT_FALSE(GeClipMap::GetDefaultFont(-1, &unused));
  String name;
  ASSERT_TRUE(GeClipMap::GetDefaultFont(0, &unused));
  // Name kind 4 is refused even for a valid description.
  EXPECT_FALSE(GeClipMap::GetFontName(&unused, 4, &name));
}

TEST_F(ClipMapTest, FontDescriptionsByNameAndEnumeration) {
  BaseContainer bold;
  ASSERT_TRUE(GeClipMap::GetFontDescription(String("DejaVuSans-Bold"), GE_FONT_NAME_POSTSCRIPT, &bold));
  EXPECT_EQ(bold.GetString(FONT_DESCRIPTION_DISPLAY_NAME), String("DejaVu Sans Bold"));
  BaseContainer none;
  EXPECT_FALSE(GeClipMap::GetFontDescription(String("NoSuchFont-Regular"), GE_FONT_NAME_POSTSCRIPT, &none));
  // An empty name matches nothing, and an unknown name kind (9) is refused.
  EXPECT_FALSE(GeClipMap::GetFontDescription(String(""), GE_FONT_NAME_POSTSCRIPT, &none));
  EXPECT_FALSE(GeClipMap::GetFontDescription(String("DejaVuSans"), 9, &none));
  BaseContainer byDisplay;
  // Lookup also works by display name and fills in the matching PostScript name.
  ASSERT_TRUE(GeClipMap::GetFontDescription(String("DejaVu Sans Mono"), GE_FONT_NAME_DISPLAY, &byDisplay));
  EXPECT_EQ(byDisplay.GetString(FONT_DESCRIPTION_POSTSCRIPT_NAME), String("DejaVuSansMono"));

  // The flat list: sub-containers in index order, each a full description, the fonts of one
  // family together.
  BaseContainer fonts;
  GeClipMap::EnumerateFonts(&fonts, GE_FONT_SORT_DEFAULT);
  Int32 monoIndex = -1, count = 0;
  // Walks the index ids in order until GetIndexId returns NOTOK.
  for (Int32 i = 0; fonts.GetIndexId(i) != NOTOK; ++i, ++count) {
    const BaseContainer entry = fonts.GetContainer(fonts.GetIndexId(i));
    EXPECT_GT(entry.GetString(FONT_DESCRIPTION_DISPLAY_NAME).GetLength(), 0);
    if (entry.GetString(FONT_DESCRIPTION_POSTSCRIPT_NAME) == String("DejaVuSansMono") && monoIndex < 0) monoIndex = i;
  }
  // The flat list has exactly one entry per installed font.
  EXPECT_EQ(count, static_cast<Int32>(host::InstalledFonts().size()));
  ASSERT_GE(monoIndex, 0);

  BaseContainer families;
  // Hierarchical sorting gives one sub-container per family. Each holds the family name under
  // FONT_DESCRIPTION_FAMILY_NAME plus one description per font of that family.
  GeClipMap::EnumerateFonts(&families, GE_FONT_SORT_HIERARCHICAL);
  Int32 listed = 0;
  for (Int32 i = 0; families.GetIndexId(i) != NOTOK; ++i) {
    const BaseContainer family = families.GetContainer(families.GetIndexId(i));
    const String familyName = family.GetString(FONT_DESCRIPTION_FAMILY_NAME);
    for (Int32 j = 0; family.GetIndexId(j) != NOTOK; ++j) {
      // The family's own name entry is not a font and is skipped.
      if (family.GetIndexId(j) == FONT_DESCRIPTION_FAMILY_NAME) continue;
      EXPECT_EQ(family.GetContainer(family.GetIndexId(j)).GetString(FONT_DESCRIPTION_FAMILY_NAME), familyName);
      ++listed;
    }
  }
  // The hierarchy lists as many fonts as the flat list.
  EXPECT_EQ(listed, count);
}

TEST_F(ClipMapTest, SetFontChangesMetricsAndKeepsTheFontOnFailure) {
  Make(200, 60);
  BaseContainer mono, sans;
  ASSERT_TRUE(GeClipMap::GetDefaultFont(GE_FONT_DEFAULT_MONOSPACED, &mono));
  ASSERT_TRUE(GeClipMap::GetDefaultFont(GE_FONT_DEFAULT_SYSTEM, &sans));
  ASSERT_TRUE(map->SetFont(&mono, 11.0));
  const Int32 n = map->GetTextWidth(String("n"));
  EXPECT_GT(n, 0);
  // The font is monospaced: W and the underscore advance exactly as far as n.
  EXPECT_EQ(map->GetTextWidth(String("W")), n);
  EXPECT_EQ(map->GetTextWidth(String("_")), n);
  // Widths add up, so "hello" is five cells.
  EXPECT_EQ(map->GetTextWidth(String("hello")), 5 * n);
  EXPECT_EQ(map->GetTextWidth(String("")), 0);
  const Int32 height = map->GetTextHeight();
  const Int32 ascent = map->GetTextAscent();
  // The line height is at least the requested size of 11.
  EXPECT_GE(height, 11);
  EXPECT_GT(ascent, 0);
  EXPECT_LT(ascent, height);

  // Fractional sizes are truncated: 11.9 measures as 11.
  ASSERT_TRUE(map->SetFont(&mono, 11.9));
  EXPECT_EQ(map->GetTextHeight(), height);
  // A description naming nothing installed, or none at all, keeps the font.
  BaseContainer bogus;
  bogus.SetString(FONT_DESCRIPTION_DISPLAY_NAME, String("No Such Font"));
  bogus.SetString(FONT_DESCRIPTION_POSTSCRIPT_NAME, String("NoSuchFont"));
  EXPECT_FALSE(map->SetFont(&bogus, 30.0));
  EXPECT_FALSE(map->SetFont(nullptr, 30.0));
  // After both failures "n" still measures as before, so the 11-point monospaced font is still
  // set.
  EXPECT_EQ(map->GetTextWidth(String("n")), n);
  // Size 0 keeps the size; only names from the user (500 or 508) are enough.
  BaseContainer byName;
  byName.SetString(FONT_DESCRIPTION_POSTSCRIPT_NAME, String("DejaVuSans"));
  // Only the PostScript name is given. Size 0 keeps the current size of 11, so the result must
  // match a sans face opened at 11.
  ASSERT_TRUE(map->SetFont(&byName, 0.0));
  const auto sans11 = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), 11);
  ASSERT_NE(sans11, nullptr);
  EXPECT_EQ(map->GetTextHeight(), sans11->Height());
  EXPECT_EQ(map->GetTextWidth(String("W")), sans11->Advance(U'W'));
  // In the proportional font W is now wider than i.
  EXPECT_GT(map->GetTextWidth(String("W")), map->GetTextWidth(String("i")));

  // Width of a string = the sum of the widths of its characters, in the proportional font.
  const String text("Vorlen AV Wij");
  Int32 sum = 0;
  for (Int32 i = 0; i < text.GetLength(); ++i) sum += map->GetTextWidth(text.SubStr(i, 1));
  // The text holds pairs such as "AV" and "Wi". Equality with the per-character sum shows no
  // kerning or other pair adjustment is applied to widths.
  EXPECT_EQ(map->GetTextWidth(text), sum);
}

TEST_F(ClipMapTest, TextLandsInItsBoxInTheCurrentColour) {
  Make(120, 40);
  BaseContainer mono;
  ASSERT_TRUE(GeClipMap::GetDefaultFont(GE_FONT_DEFAULT_MONOSPACED, &mono));
  ASSERT_TRUE(map->SetFont(&mono, 16));
  map->BeginDraw();
  map->SetColor(0, 0, 0, 255);
  // An opaque black background, so any non-black pixel is ink.
  map->FillRect(0, 0, 119, 39);
  map->SetColor(255, 255, 0, 255);
  map->TextAt(20, 10, String("X"));
  map->EndDraw();
  const Int32 w = map->GetTextWidth(String("X"));
  const Int32 h = map->GetTextHeight();
  Int32 ink = 0;
  for (Int32 y = 0; y < 40; ++y)
    for (Int32 x = 0; x < 120; ++x) {
      const Rgba p = At(x, y);
      if (p == (Rgba{0, 0, 0, 255})) continue;
      ++ink;
      // TextAt places the top-left corner of the text box at (20,10). Ink must stay within the
      // measured width and line height from there.
      EXPECT_TRUE(x >= 20 && x < 20 + w && y >= 10 && y < 10 + h) << x << "," << y;
      EXPECT_EQ(p.b, 0);     // a mix of yellow and black only
      // Mixing yellow (255,255,0) with black keeps red equal to green and blue at zero.
      EXPECT_EQ(p.r, p.g);
    }
  // More than 20 inked pixels shows the glyph was actually drawn.
  EXPECT_GT(ink, 20);
}

TEST_F(ClipMapTest, DrawPairsNestAndCallsAreLogged) {
  Make(10, 10);
  host::SetDrawLog(true);
  map->BeginDraw();
  map->BeginDraw();
  // HostDrawDepth counts nested BeginDraw calls.
  EXPECT_EQ(map->HostDrawDepth(), 2);
  map->SetColor(1, 2, 3, 4);
  map->FillRect(0, 1, 8, 9);
  const GE_POINT2D pts[] = {{0, 0}, {2, 3}};
  map->PolyLine(2, pts);
  map->TextAt(1, 2, String("hi"));
  map->EndDraw();
  map->EndDraw();
  map->EndDraw();  // one too many does not go below zero
  EXPECT_EQ(map->HostDrawDepth(), 0);
  // Each call is logged with its arguments, points as x,y. The surplus EndDraw is logged too, even
  // though the depth stays at zero.
  EXPECT_EQ(host::DrawLog(), (std::vector<std::string>{
                                 "GeClipMap::BeginDraw", "GeClipMap::BeginDraw", "GeClipMap::SetColor 1 2 3 4",
                                 "GeClipMap::FillRect 0 1 8 9", "GeClipMap::PolyLine 2 0,0 2,3", "GeClipMap::TextAt 1 2 hi",
                                 "GeClipMap::EndDraw", "GeClipMap::EndDraw", "GeClipMap::EndDraw"}));
  // The reset turns logging off and empties the log.
  host::ResetWorld();
  EXPECT_FALSE(host::DrawLogOn());
  EXPECT_TRUE(host::DrawLog().empty());
}

}  // namespace
