// Painting: only the pump paints; what a user area draws lands in its rectangle of the
// window, clipped; pens, text colours, fonts and bitmaps behave as the host's.
#include "gui_harness.h"
#include "gui_probes.h"

#include "host/font.h"

using gui_test::BoxOf;
using gui_test::ProbeArea;
using gui_test::ProbeDialog;
using host::Rgba;

namespace {

// Alignment flags passed for every gadget and user area in these tests.
constexpr Int32 kLeftTop = BFH_LEFT | BFV_TOP;
// Opaque colours that pens Vector(1,0,0) and Vector(0,0,1) must produce, used to tell drawn pixels
// from their surroundings.
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

class PaintTest : public host::testing::HostTest
{
protected:
  // Opens a window with two 60x40 areas side by side (ids 1 and 2) and pumps.
  void OpenTwoAreas()
  {
    dlg.build = [&](ProbeDialog& d) {
      d.GroupBegin(100, kLeftTop, 2, 0, "", 0);
      // Zero border and spacing put the right area straight after the left area's column 59, so
      // the clipping checks can look for spill in the very next pixels.
      d.GroupBorderSpace(0, 0, 0, 0);
      d.GroupSpace(0, 0);
      d.AttachUserArea(left, d.AddUserArea(1, kLeftTop));
      d.AttachUserArea(right, d.AddUserArea(2, kLeftTop));
      d.GroupEnd();
    };
    ASSERT_TRUE(OpenSized(dlg, 0, 0));
  }
  // A window pixel by the area's own coordinates.
  Rgba At(const ProbeArea& area, Int32 x, Int32 y)
  {
    // Adds the area's window origin to area coordinates; for example, if the right area starts at
    // window x 60, At(right, 0, 0) reads window pixel (60, y).
    host::Box b = host::AreaBox(area);
    return PixelAt(b.x + x, b.y + y);
  }
  ProbeDialog dlg;
  ProbeArea left{60, 40}, right{60, 40};
};

// Opening pumps once, so each area starts with one paint; marks made by Redraw are merged and
// served only by the next Pump.
TEST_F(PaintTest, RedrawOnlyMarksWorkForThePump)
{
  OpenTwoAreas();
  EXPECT_EQ(host::PaintCount(left), 1);
  EXPECT_EQ(host::PaintCount(right), 1);
  left.Redraw();
  left.Redraw();
  EXPECT_EQ(host::PaintCount(left), 1);
  Pump();
  EXPECT_EQ(host::PaintCount(left), 2);  // once, however often it was marked
  EXPECT_EQ(host::PaintCount(right), 1);  // the other area was not marked
  Pump();
  EXPECT_EQ(host::PaintCount(left), 2);
  // A changed gadget repaints the whole window, areas included.
  dlg.SetTitle("changed");
  Pump();
  EXPECT_EQ(host::PaintCount(left), 3);
  EXPECT_EQ(host::PaintCount(right), 2);
}

TEST_F(PaintTest, FocusChangesRepaintWithTheirReason)
{
  OpenTwoAreas();
  // Focus messages arrive at once on Activate, while the repaint that carries the focus reason
  // waits for the pump.
  dlg.Activate(1);
  EXPECT_EQ(left.messages.back(), BFM_GOTFOCUS);
  Pump();
  EXPECT_EQ(left.reasons.back(), BFM_GOTFOCUS);
  dlg.Activate(2);
  EXPECT_EQ(left.messages.back(), BFM_LOSTFOCUS);
  EXPECT_EQ(right.messages.back(), BFM_GOTFOCUS);
  // The dialog hears of the lost focus too, after the area.
  auto ids = dlg.MessageIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), BFM_LOSTFOCUS), ids.end());
  Pump();
  EXPECT_EQ(left.reasons.back(), BFM_LOSTFOCUS);
  EXPECT_EQ(right.reasons.back(), BFM_GOTFOCUS);
  EXPECT_TRUE(right.HasFocus());
  EXPECT_FALSE(left.HasFocus());
  // An ordinary redraw has no reason.
  right.Redraw();
  Pump();
  EXPECT_EQ(right.reasons.back(), 0);
}

TEST_F(PaintTest, RectanglesAndLinesIncludeBothCornersAndStayInsideTheArea)
{
  // A blue frame fills the whole area first, so any pixel the red drawing misses reads blue.
  left.onDraw = [](ProbeArea& a) {
    a.DrawSetPen(Vector(0.0, 0.0, 1.0));
    a.DrawRectangle(0, 0, a.GetWidth() - 1, a.GetHeight() - 1);
    a.DrawSetPen(Vector(1.0, 0.0, 0.0));
    // Both corners are inclusive: (10,10) to (12,12) paints 12 but not 13, and the line from 20 to
    // 24 paints x 24 but not 25.
    a.DrawRectangle(10, 10, 12, 12);
    a.DrawLine(20, 5, 24, 5);
    a.DrawRectangle(50, -5, 200, 5);  // runs out of the area to the right and above
  };
  OpenTwoAreas();
  EXPECT_EQ(At(left, 10, 10), kRed);
  EXPECT_EQ(At(left, 12, 12), kRed);
  EXPECT_EQ(At(left, 13, 12), kBlue);
  EXPECT_EQ(At(left, 9, 10), kBlue);
  EXPECT_EQ(At(left, 20, 5), kRed);
  EXPECT_EQ(At(left, 24, 5), kRed);
  EXPECT_EQ(At(left, 25, 5), kBlue);
  // The out-of-range rectangle is cut to the area: column 59 of row 0 is red, and nothing reaches
  // the right area's pixels.
  EXPECT_EQ(At(left, 59, 0), kRed);
  EXPECT_NE(At(right, 0, 0), kRed);  // clipped to the area
  EXPECT_NE(At(right, 5, 5), kRed);
}

TEST_F(PaintTest, PenChannelsAndInterfaceColours)
{
  struct Case {
    Vector pen;
    Rgba expected;
  };
  // The expected values pin the pen mapping: 0.5 gives 128, 0.25 gives 64, and 255/255.99, just
  // under 1, must still reach 255.
  const Case cases[] = {
      {Vector(1.0, 1.0, 1.0), {255, 255, 255, 255}},
      {Vector(255 / 255.99, 128 / 255.99, 0.0), {255, 128, 0, 255}},
      {Vector(0.5, 0.25, 0.0), {128, 64, 0, 255}},
  };
  for (const Case& c : cases) {
    left.onDraw = [&](ProbeArea& a) {
      a.DrawSetPen(c.pen);
      a.DrawRectangle(0, 0, 3, 3);
    };
    left.Redraw();
    // The first pass sets onDraw before the window opens; later passes reuse the open window and
    // rely on Redraw plus Pump to repaint with the next case's pen.
    if (!dlg.IsOpen()) OpenTwoAreas();
    Pump();
    EXPECT_EQ(At(left, 1, 1), c.expected);
  }
  left.onDraw = [](ProbeArea& a) {
    // An interface colour id used as a pen must paint the same RGB that GetColorRGB reports for
    // it.
    a.DrawSetPen(COLOR_BG);
    a.DrawRectangle(0, 0, 3, 3);
  };
  left.Redraw();
  Pump();
  Int32 r, g, b;
  ASSERT_TRUE(left.GetColorRGB(COLOR_BG, r, g, b));
  EXPECT_EQ(At(left, 1, 1), (Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), 255}));
}

TEST_F(PaintTest, TextBackgroundIsFilledUnlessTransparent)
{
  // The 12-point default sans face's height is what DrawGetFontHeight must report for
  // FONT_DEFAULT.
  const Int32 height = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), 12)->Height();
  Int32 width = 0;
  left.onDraw = [&](ProbeArea& a) {
    a.DrawSetPen(Vector(0.0, 0.0, 1.0));
    a.DrawRectangle(0, 0, a.GetWidth() - 1, a.GetHeight() - 1);
    a.DrawSetFont(FONT_DEFAULT);
    width = a.DrawGetTextWidth("..");
    a.DrawSetTextCol(Vector(1.0, 1.0, 1.0), COLOR_TRANS);
    a.DrawText("..", 2, 2);
    a.DrawSetTextCol(Vector(1.0, 1.0, 1.0), Vector(1.0, 0.0, 0.0));
    a.DrawText("..", 2, 20);
  };
  OpenTwoAreas();
  ASSERT_GT(width, 0);
  EXPECT_EQ(left.DrawGetFontHeight(), height);
  // Top-left corner of each text box: no ink there, only the background the call chose.
  EXPECT_EQ(At(left, 2, 2), kBlue);
  // The red background fills exactly height rows from y 20 and ends at x 2 + width; the
  // transparent call at y 2 leaves the blue frame.
  EXPECT_EQ(At(left, 2, 20), kRed);
  EXPECT_EQ(At(left, 2, 20 + height - 1), kRed);
  EXPECT_EQ(At(left, 2, 20 + height), kBlue);
  EXPECT_EQ(At(left, 2 + width, 20), kBlue);
}

TEST_F(PaintTest, MonospacedAdvancesAreEqualAndWidthsAdd)
{
  OpenTwoAreas();
  // Measuring text works outside a draw message, unlike drawing, as the last drawing test shows.
  left.DrawSetFont(FONT_MONOSPACED);
  Int32 i = left.DrawGetTextWidth("i"), w = left.DrawGetTextWidth("W");
  EXPECT_EQ(i, w);
  // Three monospaced cells: the width is additive and three times one advance.
  EXPECT_EQ(left.DrawGetTextWidth("iWx"), 3 * i);
  left.DrawSetFont(FONT_DEFAULT);
  EXPECT_GT(left.DrawGetTextWidth("W"), left.DrawGetTextWidth("i"));
  EXPECT_EQ(left.DrawGetTextWidth("Wi"), left.DrawGetTextWidth("W") + left.DrawGetTextWidth("i"));
  // The empty string measures zero.
  EXPECT_EQ(left.DrawGetTextWidth(""), 0);
}

TEST_F(PaintTest, ClippingRegionLimitsDrawing)
{
  left.onDraw = [](ProbeArea& a) {
    a.DrawSetPen(Vector(0.0, 0.0, 1.0));
    a.DrawRectangle(0, 0, 59, 39);
    // The region is x, y, width, height: 10,10 with size 5 lets pixels 10 to 14 through, so 15
    // stays blue.
    a.SetClippingRegion(10, 10, 5, 5);
    a.DrawSetPen(Vector(1.0, 0.0, 0.0));
    a.DrawRectangle(0, 0, 59, 39);
    a.ClearClippingRegion();
    a.DrawLine(0, 30, 59, 30);
  };
  OpenTwoAreas();
  EXPECT_EQ(At(left, 10, 10), kRed);
  EXPECT_EQ(At(left, 14, 14), kRed);
  EXPECT_EQ(At(left, 15, 14), kBlue);
  EXPECT_EQ(At(left, 9, 10), kBlue);
  EXPECT_EQ(At(left, 0, 30), kRed);  // clipping cleared
}

TEST_F(PaintTest, DrawingOutsideDrawMsgChangesNothing)
{
  OpenTwoAreas();
  // Drawing calls made outside the pump's draw message must leave the window pixels unchanged.
  Rgba before = At(left, 5, 5);
  left.DrawSetPen(Vector(1.0, 0.0, 0.0));
  left.DrawRectangle(0, 0, 59, 39);
  left.DrawText("x", 0, 0);
  EXPECT_EQ(At(left, 5, 5), before);
}

TEST_F(PaintTest, BitmapsAreCopiedOrBlendedByTheirAlpha)
{
  BaseBitmap* bitmap = BaseBitmap::Alloc();
  ASSERT_NE(bitmap, nullptr);
  // A 4x4 32-bit image with an added alpha channel; every pixel is white at alpha 128.
  ASSERT_EQ(bitmap->Init(4, 4, 32), IMAGERESULT_OK);
  BaseBitmap* alpha = bitmap->AddChannel(true, false);
  ASSERT_NE(alpha, nullptr);
  for (Int32 y = 0; y < 4; ++y)
    for (Int32 x = 0; x < 4; ++x) {
      bitmap->SetPixel(x, y, 255, 255, 255);
      bitmap->SetAlphaPixel(alpha, x, y, 128);
    }
  left.onDraw = [&](ProbeArea& a) {
    a.DrawSetPen(Vector(0.0, 0.0, 0.0));
    a.DrawRectangle(0, 0, 59, 39);
    // Over a black fill, the alpha-blended copy gives r 128 and BMP_NORMAL copies white (255); the
    // 8x8 scaled copy covers x 20 to 27, so (27,7) is blended and (28,8) stays black; the null
    // bitmap must be survived.
    a.DrawBitmap(bitmap, 0, 0, 4, 4, 0, 0, 4, 4, BMP_ALLOWALPHA);
    a.DrawBitmap(bitmap, 10, 0, 4, 4, 0, 0, 4, 4, BMP_NORMAL);
    a.DrawBitmap(bitmap, 20, 0, 8, 8, 0, 0, 4, 4, BMP_ALLOWALPHA);  // scaled up
    a.DrawBitmap(nullptr, 30, 0, 4, 4, 0, 0, 4, 4, BMP_ALLOWALPHA);
  };
  OpenTwoAreas();
  EXPECT_EQ(At(left, 1, 1).r, 128);
  EXPECT_EQ(At(left, 11, 1).r, 255);
  EXPECT_EQ(At(left, 27, 7).r, 128);
  EXPECT_EQ(At(left, 28, 8).r, 0);
  BaseBitmap::Free(bitmap);
}

TEST_F(PaintTest, ACheckedBoxShowsATick)
{
  dlg.build = [&](ProbeDialog& d) {
    d.AddCheckbox(1, kLeftTop, 0, 0, "off");
    d.AddCheckbox(2, kLeftTop, 0, 0, "on");
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  dlg.SetBool(2, true);
  Pump();
  const host::Box off = BoxOf(dlg, 1), on = BoxOf(dlg, 2);
  // Centres the 12-pixel check square vertically in the gadget box; for example, a height of 20
  // offsets y by 4.
  auto inBox = [&](const host::Box& b, Int32 x, Int32 y) { return PixelAt(b.x + x, b.y + (b.h - 12) / 2 + y); };
  // A pixel inside the unchecked square, used as the unmarked reference colour.
  const Rgba empty = inBox(off, 6, 6);
  // The tick's stroke: its bottom corner and both arms; not the square's other corners.
  for (auto [x, y] : {std::pair{5, 7}, {3, 5}, {10, 2}, {8, 4}})
    EXPECT_NE(inBox(on, x, y), empty) << x << "," << y;
  for (auto [x, y] : {std::pair{4, 3}, {9, 8}, {8, 7}})
    EXPECT_EQ(inBox(on, x, y), empty) << x << "," << y;
  // The unchecked box shows no mark anywhere in its interior from 3,2 to 10,9.
  for (Int32 y = 2; y <= 9; ++y)
    for (Int32 x = 3; x <= 10; ++x) EXPECT_EQ(inBox(off, x, y), empty) << x << "," << y;
}

TEST_F(PaintTest, TheWindowCanBeWrittenAsPng)
{
  OpenTwoAreas();
  std::string path = std::string(QUENZIL_BINARY_DIR) + "/host_gui_window.png";
  EXPECT_TRUE(Png(path));
  EXPECT_TRUE(GeFExist(Filename(String(path.c_str()))));
  dlg.Close();
  // A closed window can no longer be written as a picture.
  EXPECT_FALSE(host::WriteWindowPng(dlg, path + ".closed"));
}

}  // namespace
