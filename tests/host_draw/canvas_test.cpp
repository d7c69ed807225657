// The framebuffer's shapes, colours, blending, clipping and blits.
#include "host/canvas.h"
#include "host/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using host::Canvas;
using host::Rgba;

// These are opaque colours; kBlack is the default background for Picture and CountChanged.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// The canvas as rows of '#' (changed from the background) and '.', for readable shape checks.
std::vector<std::string> Picture(const Canvas& c, Rgba background = kBlack) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.Height(); ++y) {
    std::string row;
    // Whole pixels are compared, alpha included, so a change only in alpha still shows as '#'.
    for (int x = 0; x < c.Width(); ++x) row += c.PixelAt(x, y) == background ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

// A pixel counts if it differs from the background in any channel.
int CountChanged(const Canvas& c, Rgba background = kBlack) {
  int n = 0;
  for (const Rgba& p : c.Pixels()) n += p != background;
  return n;
}

TEST(ChannelFromUnit, FloorsTimes256AndKeepsFullScale) {
  struct Case {
    double v;
    int expected;
  };
  // The result is floor(v * 256) clamped to 0..255. For example, 0.5 gives 128, 0.25 gives 64,
  // 1/256 gives 1, 0.99613 gives about 255.01 and so 255, 1.0 gives 256 clamped to 255, and -0.5
  // clamps to 0.
  const Case cases[] = {
      {0.0, 0},     {1.0, 255},          {255.0 / 255.99, 255}, {0.5, 128},
      {0.99613, 255}, {1.0 / 256, 1},    {0.999, 255},          {-0.5, 0},
      {7.0, 255},   {0.25, 64},          {128.0 / 255.99, 128}, {0x40 / 255.99, 0x40},
  };
  for (const Case& c : cases) EXPECT_EQ(host::ChannelFromUnit(c.v), c.expected) << "v=" << c.v;
  // NaN maps to 0 rather than to an arbitrary channel value.
  EXPECT_EQ(host::ChannelFromUnit(std::nan("")), 0);
}

TEST(BlendOver, OpaqueReplacesTranslucentMixes) {
  EXPECT_EQ(host::BlendOver(kBlack, kRed), kRed);
  EXPECT_EQ(host::BlendOver(kBlack, (Rgba{255, 255, 255, 0})), kBlack);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each channel, with opaque alpha.
  const Rgba half = host::BlendOver(kBlack, Rgba{255, 255, 255, 128});
  EXPECT_EQ(half, (Rgba{128, 128, 128, 255}));
  // Over a transparent pixel the alpha grows by the source's.
  const Rgba onClear = host::BlendOver(Rgba{0, 0, 0, 0}, Rgba{200, 100, 50, 100});
  EXPECT_EQ(onClear.a, 100);
  const Rgba twice = host::BlendOver(onClear, Rgba{200, 100, 50, 100});
  // The new alpha is src + dst * (255 - src) / 255, rounded: 100 + (15500 + 127) / 255 = 100 + 61
  // = 161.
  EXPECT_EQ(twice.a, 100 + (100 * 155 + 127) / 255);
}

TEST(CanvasShapes, CornersAreInclusive) {
  struct Case {
    const char* name;
    void (*draw)(Canvas&);
    std::vector<std::string> expected;
  };
  // Every corner is included, so FillRect(1, 1, 3, 2) covers columns 1 to 3 and rows 1 to 2.
  // Swapped corners give the same result, and equal corners give a single pixel.
  const Case cases[] = {
      {"fill", [](Canvas& c) { c.FillRect(1, 1, 3, 2, kWhite); },
       {"......", ".###..", ".###..", "......", "......"}},
      {"fill with swapped corners", [](Canvas& c) { c.FillRect(3, 2, 1, 1, kWhite); },
       {"......", ".###..", ".###..", "......", "......"}},
      {"one-pixel fill", [](Canvas& c) { c.FillRect(2, 2, 2, 2, kWhite); },
       {"......", "......", "..#...", "......", "......"}},
      {"outline", [](Canvas& c) { c.Rectangle(0, 0, 4, 3, kWhite); },
       {"#####.", "#...#.", "#...#.", "#####.", "......"}},
      {"horizontal line", [](Canvas& c) { c.Line(1, 1, 4, 1, kWhite); },
       {"......", ".####.", "......", "......", "......"}},
      {"vertical line upwards", [](Canvas& c) { c.Line(5, 4, 5, 1, kWhite); },
       {"......", ".....#", ".....#", ".....#", ".....#"}},
      {"diagonal", [](Canvas& c) { c.Line(0, 0, 4, 4, kWhite); },
       {"#.....", ".#....", "..#...", "...#..", "....#."}},
      {"point line", [](Canvas& c) { c.Line(3, 3, 3, 3, kWhite); },
       {"......", "......", "......", "...#..", "......"}},
      {"open polyline", [](Canvas& c) { c.PolyLine({{0, 0}, {3, 0}, {3, 2}}, false, kWhite); },
       {"####..", "...#..", "...#..", "......", "......"}},
      {"closed polyline", [](Canvas& c) { c.PolyLine({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, true, kWhite); },
       {"####..", "#..#..", "####..", "......", "......"}},
      {"filled polygon", [](Canvas& c) { c.FillPolygon({{1, 0}, {4, 0}, {4, 3}, {1, 3}}, kWhite); },
       {".####.", ".####.", ".####.", ".####.", "......"}},
      {"filled ellipse", [](Canvas& c) { c.FillEllipse(0, 0, 4, 4, kWhite); },
       {".###..", "#####.", "#####.", "#####.", ".###..", }},
      {"ellipse outline", [](Canvas& c) { c.Ellipse(0, 0, 4, 4, kWhite); },
       {".###..", "#...#.", "#...#.", "#...#.", ".###..", }},
  };
  for (const Case& c : cases) {
    Canvas canvas(6, 5, kBlack);
    c.draw(canvas);
    EXPECT_EQ(Picture(canvas), c.expected) << c.name;
  }
}

TEST(CanvasShapes, EllipseTouchesEverySideOfItsBoxAndNothingOutside) {
  // The third box is the whole 32 by 24 canvas, so the ellipse must reach the canvas edges exactly
  // without spilling past them.
  for (const host::Rect box : {host::Rect{2, 3, 30, 12}, host::Rect{5, 1, 6, 20}, host::Rect{0, 0, 31, 23}}) {
    for (bool filled : {false, true}) {
      Canvas canvas(32, 24, kBlack);
      if (filled) canvas.FillEllipse(box.left, box.top, box.right, box.bottom, kWhite);
      else canvas.Ellipse(box.left, box.top, box.right, box.bottom, kWhite);
      bool left = false, right = false, top = false, bottom = false;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
          if (canvas.PixelAt(x, y) == kBlack) continue;
          // ASSERT stops the test at the first pixel drawn outside the box.
          ASSERT_TRUE(box.Contains(x, y)) << x << "," << y;
          left |= x == box.left;
          right |= x == box.right;
          top |= y == box.top;
          bottom |= y == box.bottom;
        }
      EXPECT_TRUE(left && right && top && bottom) << "filled=" << filled;
    }
  }
}

TEST(CanvasShapes, PolygonFillIsEvenOdd) {
  // A pentagram's centre is crossed twice and stays empty; its points are filled.
  Canvas canvas(41, 41, kBlack);
  // The vertices are listed in star order, so the edges cross. The inner pentagon around (20, 22)
  // is enclosed twice and stays empty under even-odd, while the top point (20, 6) and the left
  // point (4, 15) are filled.
  canvas.FillPolygon({{20, 0}, {32, 40}, {0, 14}, {40, 14}, {8, 40}}, kWhite);
  EXPECT_EQ(canvas.PixelAt(20, 22), kBlack);
  EXPECT_EQ(canvas.PixelAt(20, 6), kWhite);
  EXPECT_EQ(canvas.PixelAt(4, 15), kWhite);
}

TEST(CanvasBlending, TranslucentShapesBlendEachPixelOnce) {
  // Shapes whose pieces meet (rectangle corners, polyline joints, a closed polygon's outline)
  // must still blend every pixel exactly once.
  const Rgba ink{255, 255, 255, 128};
  // A pixel blended twice would come out brighter than once, so this single value catches double
  // drawing.
  const Rgba once = host::BlendOver(kBlack, ink);
  struct Case {
    const char* name;
    void (*draw)(Canvas&, Rgba);
  };
  const Case cases[] = {
      {"outline", [](Canvas& c, Rgba k) { c.Rectangle(1, 1, 6, 5, k); }},
      {"polyline", [](Canvas& c, Rgba k) { c.PolyLine({{0, 0}, {7, 0}, {7, 6}, {0, 0}}, true, k); }},
      {"polygon", [](Canvas& c, Rgba k) { c.FillPolygon({{0, 0}, {7, 0}, {7, 6}, {0, 6}}, k); }},
      {"ellipse", [](Canvas& c, Rgba k) { c.Ellipse(0, 0, 7, 6, k); }},
      {"fill", [](Canvas& c, Rgba k) { c.FillRect(0, 0, 7, 6, k); }},
  };
  for (const Case& c : cases) {
    Canvas canvas(8, 7, kBlack);
    c.draw(canvas, ink);
    int touched = 0;
    for (const Rgba& p : canvas.Pixels()) {
      if (p == kBlack) continue;
      ++touched;
      EXPECT_EQ(p, once) << c.name;
    }
    EXPECT_GT(touched, 0) << c.name;
  }
}

TEST(CanvasBlending, AlphaBelowFullBlendsOverTheExistingColour) {
  Canvas canvas(2, 1, Rgba{0, 0, 255, 255});
  canvas.SetPixel(0, 0, Rgba{255, 0, 0, 51});
  canvas.SetPixel(1, 0, Rgba{255, 0, 0, 255});
  // Alpha 51 is a fifth of 255: red becomes 255 * 0.2 = 51 and blue 255 * 0.8 = 204.
  EXPECT_EQ(canvas.PixelAt(0, 0), (Rgba{51, 0, 204, 255}));
  EXPECT_EQ(canvas.PixelAt(1, 0), kRed);
}

TEST(CanvasClipping, NothingLandsOutsideTheClipOrTheCanvas) {
  struct Case {
    const char* name;
    void (*draw)(Canvas&);
  };
  // Each case must change something inside the clip (checked after the loop) and nothing outside
  // it. The INT_MIN and INT_MAX cases check that huge coordinates are clipped rather than wrapping
  // into view.
  const Case cases[] = {
      {"fill", [](Canvas& c) { c.FillRect(-100, -100, 100, 100, kWhite); }},
      {"line", [](Canvas& c) { c.Line(-50, -40, 60, 50, kWhite); }},
      {"rectangle", [](Canvas& c) { c.Rectangle(-3, -3, 8, 8, kWhite); }},
      {"ellipse", [](Canvas& c) { c.FillEllipse(-10, -10, 40, 40, kWhite); }},
      {"polygon", [](Canvas& c) { c.FillPolygon({{-20, -20}, {40, -5}, {5, 40}}, kWhite); }},
      {"polyline", [](Canvas& c) { c.PolyLine({{-20, 5}, {40, 5}, {5, 40}}, true, kWhite); }},
      {"huge coordinates", [](Canvas& c) { c.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite); }},
      {"huge fill", [](Canvas& c) { c.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite); }},
      {"polygon with a span past the last integer",
       [](Canvas& c) {
         // With the origin at (5, 3), x values near INT_MAX move past the largest int once the
         // origin is added, yet the polygon's visible spans must still fill inside the clip.
         c.SetOrigin(5, 3);
         c.FillPolygon({{-5, 0}, {2, 0}, {2, 3}, {INT_MAX - 2, 3}, {INT_MAX - 2, 0}, {INT_MAX, 0}, {INT_MAX, 6}, {-5, 6}},
                       kWhite);
       }},
  };
  for (const Case& c : cases) {
    Canvas canvas(20, 16, kBlack);
    // The clip rectangle is inclusive: columns 4 to 11 and rows 3 to 9.
    canvas.PushClip(host::Rect{4, 3, 11, 9});
    c.draw(canvas);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        if (!(x >= 4 && x <= 11 && y >= 3 && y <= 9)) {
          ASSERT_EQ(canvas.PixelAt(x, y), kBlack) << c.name << " at " << x << "," << y;
        }
    EXPECT_GT(CountChanged(canvas), 0) << c.name;
  }
}

TEST(CanvasRect, FromSizeIsInclusiveAndSafeAtTheLimits) {
  struct Case {
    int x, y, w, h;
    host::Rect expected;
    bool empty;
  };
  // FromSize gives right = x + w - 1, so (2, 3, 4, 1) gives columns 2 to 5 and row 3. A zero or
  // negative size is empty. INT_MAX - 1 plus a width of INT_MAX clamps right to INT_MAX instead of
  // overflowing.
  const Case cases[] = {
      {2, 3, 4, 1, {2, 3, 5, 3}, false},
      {2, 3, 0, 5, {}, true},
      {2, 3, 5, -1, {}, true},
      {INT_MAX - 1, 0, INT_MAX, 1, {INT_MAX - 1, 0, INT_MAX, 0}, false},
      {INT_MIN, INT_MIN, 1, 1, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, false},
  };
  for (const Case& c : cases) {
    const host::Rect r = host::Rect::FromSize(c.x, c.y, c.w, c.h);
    EXPECT_EQ(r.Empty(), c.empty) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    if (!c.empty) {
      EXPECT_EQ(r.left, c.expected.left);
      EXPECT_EQ(r.top, c.expected.top);
      EXPECT_EQ(r.right, c.expected.right);
      EXPECT_EQ(r.bottom, c.expected.bottom);
    }
  }
}

TEST(CanvasClipping, ShapesAtTheCoordinateLimitsDrawNothingAndStayDefined) {
  // Run under the undefined-behaviour sanitizer these also show that no arithmetic overflows.
  struct Case {
    const char* name;
    void (*draw)(Canvas&);
  };
  // Every shape here lies wholly off the canvas, so nothing may change.
  const Case cases[] = {
      {"polygon right of everything",
       [](Canvas& c) { c.FillPolygon({{INT_MAX - 10, 0}, {INT_MAX, 0}, {INT_MAX, 20}, {INT_MAX - 10, 20}}, kWhite); }},
      {"polygon left of everything",
       [](Canvas& c) { c.FillPolygon({{INT_MIN, 0}, {INT_MIN + 10, 0}, {INT_MIN + 10, 20}}, kWhite); }},
      {"ellipse far away", [](Canvas& c) { c.FillEllipse(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX, kWhite); }},
      {"outline far away", [](Canvas& c) { c.Ellipse(INT_MIN, INT_MIN, INT_MIN + 3, INT_MIN + 3, kWhite); }},
      {"polyline far away", [](Canvas& c) { c.PolyLine({{INT_MAX, INT_MAX}, {INT_MAX - 3, INT_MIN}}, true, kWhite); }},
      {"text far away",
       [](Canvas& c) {
         auto font = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), 12);
         ASSERT_NE(font, nullptr);
         // Text returns the advance width even when nothing is drawn, equal to the font's width
         // for the same string.
         EXPECT_EQ(c.Text(*font, INT_MAX - 1, INT_MAX - 1, "far", kWhite), font->Width("far"));
       }},
  };
  for (const Case& c : cases) {
    Canvas canvas(20, 16, kBlack);
    canvas.SetOrigin(5, 3);
    c.draw(canvas);
    EXPECT_EQ(CountChanged(canvas), 0) << c.name;
  }
}

TEST(CanvasClipping, ClipsNestFollowTheOriginAndPop) {
  Canvas canvas(20, 20, kBlack);
  canvas.SetOrigin(5, 5);
  // Clips are given relative to the origin and stored in absolute terms.
  canvas.PushClip(host::Rect::FromSize(0, 0, 10, 10));  // absolute 5..14
  EXPECT_EQ(canvas.Clip().left, 5);
  EXPECT_EQ(canvas.Clip().right, 14);
  // The second clip in absolute terms is x 0 to 8 and y 7 to 35. Intersecting it with 5 to 14
  // leaves x 5 to 8 and y 7 to 14, which is 4 * 8 = 32 pixels.
  canvas.PushClip(host::Rect{-5, 2, 3, 30});  // intersected: absolute x 5..8, y 7..14
  canvas.FillRect(-100, -100, 100, 100, kWhite);
  EXPECT_EQ(CountChanged(canvas), 4 * 8);
  EXPECT_EQ(canvas.PixelAt(5, 7), kWhite);
  EXPECT_EQ(canvas.PixelAt(8, 14), kWhite);
  canvas.PopClip();
  canvas.FillRect(0, 0, 0, 0, kRed);  // drawn at the origin
  EXPECT_EQ(canvas.PixelAt(5, 5), kRed);
  canvas.PopClip();
  // Popping past the first clip leaves the whole canvas as the clip, so after resetting the origin
  // the far corner can be drawn.
  canvas.PopClip();  // one too many keeps the whole canvas
  canvas.SetOrigin(0, 0);
  canvas.SetPixel(19, 19, kRed);
  EXPECT_EQ(canvas.PixelAt(19, 19), kRed);
}

TEST(CanvasBlit, CopiesTheSourceRectangleClippedOnBothSides) {
  Canvas src(4, 3, kBlack);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.SetPixel(x, y, Rgba{static_cast<std::uint8_t>(x * 10 + y), 0, 0, 255});
  Canvas dst(6, 6, kWhite);
  // The source rectangle is 3 by 2 (6 pixels) placed at (2, 3): source (1, 1) = 11 lands at (2,
  // 3), and source (3, 2) = 32 lands at (4, 4).
  dst.Blit(src, host::Rect{1, 1, 3, 2}, 2, 3, host::BlitMode::Copy);
  EXPECT_EQ(dst.PixelAt(2, 3), (Rgba{11, 0, 0, 255}));
  EXPECT_EQ(dst.PixelAt(4, 4), (Rgba{32, 0, 0, 255}));
  EXPECT_EQ(dst.PixelAt(1, 3), kWhite);
  EXPECT_EQ(dst.PixelAt(5, 3), kWhite);
  EXPECT_EQ(dst.PixelAt(2, 5), kWhite);
  EXPECT_EQ(CountChanged(dst, kWhite), 6);

  // A source rectangle running past the source keeps only what exists, at the same place.
  Canvas clipped(6, 6, kWhite);
  // The rectangle is cut to the 4 by 3 source but keeps its placement, so source (0, 0) lands at
  // (1, 1), giving 12 pixels.
  clipped.Blit(src, host::Rect{-1, -1, 10, 10}, 0, 0, host::BlitMode::Copy);
  EXPECT_EQ(clipped.PixelAt(1, 1), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(clipped.PixelAt(0, 0), kWhite);
  EXPECT_EQ(CountChanged(clipped, kWhite), 12);

  // The destination clip holds too.
  Canvas limited(6, 6, kWhite);
  // The destination clip allows only (0, 0) and (1, 0), so just 2 of the 12 copied pixels land.
  limited.PushClip(host::Rect{0, 0, 1, 0});
  limited.Blit(src, host::Rect{0, 0, 3, 2}, 0, 0, host::BlitMode::Copy);
  EXPECT_EQ(CountChanged(limited, kWhite), 2);
}

TEST(CanvasBlit, BlendModeUsesTheSourceAlphaAndCopyKeepsIt) {
  Canvas src(2, 1, Rgba{255, 0, 0, 0});
  src.Pixels()[1] = Rgba{255, 0, 0, 128};
  Canvas blended(2, 1, kBlack);
  // In blend mode, alpha 0 leaves the black untouched, and alpha 128 red gives 128 red over opaque
  // black.
  blended.Blit(src, host::Rect{0, 0, 1, 0}, 0, 0, host::BlitMode::Blend);
  EXPECT_EQ(blended.PixelAt(0, 0), kBlack);
  EXPECT_EQ(blended.PixelAt(1, 0), (Rgba{128, 0, 0, 255}));
  Canvas copied(2, 1, kBlack);
  copied.Blit(src, host::Rect{0, 0, 1, 0}, 0, 0, host::BlitMode::Copy);
  // Copy mode writes the source alpha as it is, even 0.
  EXPECT_EQ(copied.PixelAt(0, 0), (Rgba{255, 0, 0, 0}));
}

TEST(CanvasBlit, BlendModeMixesOpaqueRunsWithTranslucentPixels) {
  const Rgba translucent{255, 0, 0, 128};
  Canvas src(6, 1, kWhite);
  src.Pixels()[2] = translucent;
  src.Pixels()[3] = Rgba{0, 0, 0, 0};
  src.Pixels()[5] = translucent;
  Canvas dst(8, 1, kBlack);
  // Source columns 0 to 5 land at x 1 to 6: two opaque whites, a blended pixel, untouched black
  // where the source is transparent, white, and a blended pixel. x 0 and x 7 stay black.
  dst.Blit(src, host::Rect{0, 0, 5, 0}, 1, 0, host::BlitMode::Blend);
  const Rgba mixed = host::BlendOver(kBlack, translucent);
  const std::vector<Rgba> expected{kBlack, kWhite, kWhite, mixed, kBlack, kWhite, mixed, kBlack};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.PixelAt(x, 0), expected[static_cast<size_t>(x)]) << "x " << x;
}

TEST(CanvasBlit, ScaledBlitMapsNearestPixels) {
  Canvas src(2, 1, kBlack);
  src.Pixels()[1] = kWhite;
  Canvas dst(4, 2, kRed);
  // Each of the 2 source pixels covers 2 destination columns in both rows: the black one gives
  // '.', and the white one gives '#'.
  dst.BlitScaled(src, host::Rect{0, 0, 1, 0}, host::Rect{0, 0, 3, 1}, host::BlitMode::Copy);
  EXPECT_EQ(Picture(dst), (std::vector<std::string>{"..##", "..##"}));
}

TEST(DecodeUtf8, InvalidAndTruncatedSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // A cut-off sequence gives one replacement, and a following ASCII byte survives. "\xC0\xAF"
  // gives two replacements while "\xED\xA0\x80" gives one, so the count depends on the bytes and
  // not just the length. An embedded NUL passes through.
  const Case cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC", U"a\u00E9\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U"\uFFFD"},
      {"\xE2\x82", U"\uFFFD"},
      {"\xE2\x82x", U"\uFFFDx"},
      {"\xFF" "a", U"\uFFFDa"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(host::DecodeUtf8(c.in), c.out);
}

}  // namespace
