// The stand-in's viewport: the lines drawn into it, read back in order, and painted into a bitmap.
#include "c4d.h"
#include "host/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr host::Rgba kInk{10, 20, 30, 255};

// The bitmap as rows of '#' (ink) and '.', for readable checks.
std::vector<std::string> Picture(const BaseBitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.GetBh(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.GetBw(); ++x) row += bitmap.HostCanvas().PixelAt(x, y) == kInk ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(Viewport, KeepsEveryLineInOrderWithItsFlags) {
  host::Viewport viewport;
  BaseDraw* bd = &viewport;
  bd->DrawLine(Vector(1, 2, 3), Vector(4, 5, 6), 0);
  bd->DrawLine(Vector(-1, -2, -3), Vector(0, 0, 0), 4);
  ASSERT_EQ(viewport.Lines().size(), 2u);
  EXPECT_EQ(viewport.Lines()[0].p1, Vector(1, 2, 3));
  EXPECT_EQ(viewport.Lines()[0].p2, Vector(4, 5, 6));
  EXPECT_EQ(viewport.Lines()[0].flags, 0);
  EXPECT_EQ(viewport.Lines()[1].p1, Vector(-1, -2, -3));
  EXPECT_EQ(viewport.Lines()[1].flags, 4);
  viewport.ClearLines();
  EXPECT_TRUE(viewport.Lines().empty());
}

TEST(Viewport, PaintsLinesWithRoundedEndsClippedToTheBitmap) {
  AutoAlloc<BaseBitmap> bitmap;
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->Init(6, 4), IMAGERESULT_OK);
  host::Viewport viewport;
  viewport.DrawLine(Vector(0.4, 0.0, 99.0), Vector(2.6, 0.0, -99.0), 0);  // ends round to 0 and 3; z has no say
  viewport.DrawLine(Vector(5.0, -10.0, 0.0), Vector(5.0, 2.2, 0.0), 0);   // from above the bitmap
  viewport.DrawLine(Vector(-3.0, 3.0, 0.0), Vector(1.0, 3.0, 0.0), 0);    // from its left
  viewport.PaintLines(*bitmap, kInk);
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{
                                  "####.#",
                                  ".....#",
                                  ".....#",
                                  "##....",
                              }));
}

TEST(Viewport, FarAndNonFiniteEndsDrawOnlyWhatShows) {
  AutoAlloc<BaseBitmap> bitmap;
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->Init(5, 3), IMAGERESULT_OK);
  host::Viewport viewport;
  const double huge = 1e300, inf = std::numeric_limits<double>::infinity();
  viewport.DrawLine(Vector(-huge, 1.0, 0.0), Vector(huge, 1.0, 0.0), 0);
  viewport.DrawLine(Vector(-inf, 2.0, 0.0), Vector(std::nan(""), 2.0, 0.0), 0);
  viewport.PaintLines(*bitmap, kInk);
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{".....", "#####", "#...."}));

  // A bitmap without pixels is left alone.
  AutoAlloc<BaseBitmap> empty;
  ASSERT_TRUE(empty);
  viewport.PaintLines(*empty, kInk);
  EXPECT_EQ(empty->GetBw(), 0);
}

}  // namespace
