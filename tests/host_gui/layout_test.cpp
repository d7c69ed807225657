// Layout: grid sizes, alignment in cells, scaling, nesting, hidden gadgets, scroll groups,
// duplicate ids, flushing and rebuilding a group.
#include "gui_harness.h"
#include "gui_probes.h"
#include "host/font.h"

#include <algorithm>
#include <memory>

using gui_test::BoxOf;
using gui_test::ProbeArea;
using gui_test::ProbeDialog;
using host::Box;

namespace {

constexpr Int32 kLeftTop = BFH_LEFT | BFV_TOP;
constexpr Int32 kRootSpace = 4;  // the window's own border space

class LayoutTest : public host::testing::HostTest
{
protected:
  // Adds a user area with gadget `id` and attaches a new probe of the given minimum size.
  ProbeArea& Area(ProbeDialog& d, Int32 id, Int32 flags, Int32 w, Int32 h)
  {
    areas.push_back(std::make_unique<ProbeArea>(w, h));
    d.AttachUserArea(*areas.back(), d.AddUserArea(id, flags));
    return *areas.back();
  }
  std::vector<std::unique_ptr<ProbeArea>> areas;
  ProbeDialog dlg;
};

TEST_F(LayoutTest, ColumnsTakeTheWidestCellAndRowsTheTallest)
{
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(100, kLeftTop, 2, 0, "", 0);
    d.GroupBorderSpace(0, 0, 0, 0);
    d.GroupSpace(5, 3);
    Area(d, 1, kLeftTop, 50, 20);
    Area(d, 2, kLeftTop, 30, 40);
    Area(d, 3, kLeftTop, 70, 10);
    Area(d, 4, kLeftTop, 20, 20);
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  EXPECT_EQ(BoxOf(dlg, 1), (Box{4, 4, 50, 20}));
  EXPECT_EQ(BoxOf(dlg, 2), (Box{79, 4, 30, 40}));
  EXPECT_EQ(BoxOf(dlg, 3), (Box{4, 47, 70, 10}));
  EXPECT_EQ(BoxOf(dlg, 4), (Box{79, 47, 20, 20}));
  // A window opened without a size is as large as its layout needs.
  Box window = host::WindowBox(dlg);
  EXPECT_EQ(window.w, 70 + 5 + 30 + 2 * kRootSpace);
  EXPECT_EQ(window.h, 40 + 3 + 20 + 2 * kRootSpace);
  // Every area was told its size once.
  for (auto& a : areas) EXPECT_EQ(a->sizes.size(), 1u);
  EXPECT_EQ(areas[1]->sizes[0], (std::pair<Int32, Int32>{30, 40}));
}

TEST_F(LayoutTest, FlagsPlaceAGadgetInsideItsCell)
{
  struct Case {
    Int32 flags;
    Int32 offset, size;  // along the axis the flags choose, relative to the 100 pixel cell
  };
  const Case horizontal[] = {
      {BFH_LEFT, 0, 40}, {BFH_RIGHT, 60, 40}, {BFH_CENTER, 30, 40}, {BFH_FIT, 0, 100}, {BFH_SCALEFIT, 0, 100},
  };
  for (const Case& c : horizontal) {
    SCOPED_TRACE(c.flags);
    ProbeDialog d;
    d.build = [&](ProbeDialog& b) {
      b.GroupBegin(100, kLeftTop, 1, 0, "", 0);
      b.GroupBorderSpace(0, 0, 0, 0);
      Area(b, 1, kLeftTop, 100, 10);
      Area(b, 2, c.flags | BFV_TOP, 40, 10);
      b.GroupEnd();
    };
    ASSERT_TRUE(OpenSized(d, 0, 0));
    Box box = BoxOf(d, 2);
    EXPECT_EQ(box.x - kRootSpace, c.offset);
    EXPECT_EQ(box.w, c.size);
    d.Close();
  }
  const Case vertical[] = {
      {BFV_TOP, 0, 40}, {BFV_BOTTOM, 60, 40}, {BFV_CENTER, 30, 40}, {BFV_FIT, 0, 100}, {BFV_SCALEFIT, 0, 100},
  };
  for (const Case& c : vertical) {
    SCOPED_TRACE(c.flags);
    ProbeDialog d;
    d.build = [&](ProbeDialog& b) {
      b.GroupBegin(100, kLeftTop, 2, 0, "", 0);
      b.GroupBorderSpace(0, 0, 0, 0);
      Area(b, 1, kLeftTop, 10, 100);
      Area(b, 2, c.flags | BFH_LEFT, 10, 40);
      b.GroupEnd();
    };
    ASSERT_TRUE(OpenSized(d, 0, 0));
    Box box = BoxOf(d, 2);
    EXPECT_EQ(box.y - kRootSpace, c.offset);
    EXPECT_EQ(box.h, c.size);
    d.Close();
  }
}

TEST_F(LayoutTest, ExtraSpaceGoesToScalingColumnsAndRows)
{
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(100, BFH_SCALEFIT | BFV_SCALEFIT, 2, 0, "", 0);
    d.GroupBorderSpace(0, 0, 0, 0);
    d.GroupSpace(0, 0);
    Area(d, 1, kLeftTop, 50, 20);
    Area(d, 2, BFH_SCALEFIT | BFV_TOP, 30, 20);
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 300, 100));
  EXPECT_EQ(BoxOf(dlg, 100), (Box{4, 4, 292, 92}));
  EXPECT_EQ(BoxOf(dlg, 1), (Box{4, 4, 50, 20}));
  EXPECT_EQ(BoxOf(dlg, 2), (Box{54, 4, 242, 20}));
  // A larger window: the scaling column grows, the other keeps its size.
  host::ResizeWindow(dlg, 400, 100);
  Pump();
  EXPECT_EQ(BoxOf(dlg, 1).w, 50);
  EXPECT_EQ(BoxOf(dlg, 2).w, 342);
  EXPECT_EQ(areas[1]->sizes.back(), (std::pair<Int32, Int32>{342, 20}));
}

TEST_F(LayoutTest, NestedGroupsAddTheirBorderSpaceBorderAndTitle)
{
  const Int32 fontHeight = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), 12)->Height();
  for (bool titled : {false, true}) {
    SCOPED_TRACE(titled);
    ProbeDialog d;
    d.build = [&](ProbeDialog& b) {
      b.GroupBegin(10, kLeftTop, 1, 0, titled ? "Title" : "", 0);
      b.GroupBorder(BORDER_GROUP_IN);
      b.GroupBorderSpace(3, 3, 3, 3);
      b.GroupBegin(11, kLeftTop, 1, 0, "", 0);
      b.GroupBorderSpace(1, 2, 0, 0);
      Area(b, 1, kLeftTop, 20, 20);
      b.GroupEnd();
      b.GroupEnd();
    };
    ASSERT_TRUE(OpenSized(d, 0, 0));
    const Int32 border = 2;
    Int32 titleRow = titled ? fontHeight + 4 : 0;
    EXPECT_EQ(BoxOf(d, 1).x, kRootSpace + 3 + border + 1);
    EXPECT_EQ(BoxOf(d, 1).y, kRootSpace + 3 + border + titleRow + 2);
    EXPECT_EQ(BoxOf(d, 10).h, 3 + border + titleRow + 2 + 20 + border + 3);
    d.Close();
  }
}

TEST_F(LayoutTest, HiddenGadgetsTakeNoSpace)
{
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(100, kLeftTop, 1, 0, "", 0);
    d.GroupBorderSpace(0, 0, 0, 0);
    d.GroupSpace(0, 0);
    Area(d, 1, kLeftTop, 20, 20);
    Area(d, 2, kLeftTop, 20, 30);
    Area(d, 3, kLeftTop, 20, 10);
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  EXPECT_EQ(BoxOf(dlg, 3).y, 4 + 20 + 30);
  EXPECT_TRUE(dlg.HideElement(2, true));
  Pump();
  EXPECT_EQ(BoxOf(dlg, 3).y, 4 + 20);
  int paintsWhileHidden = host::PaintCount(*areas[1]);
  areas[1]->Redraw();
  Pump();
  EXPECT_EQ(host::PaintCount(*areas[1]), paintsWhileHidden);
  dlg.HideElement(2, false);
  Pump();
  EXPECT_EQ(BoxOf(dlg, 3).y, 4 + 20 + 30);
  EXPECT_GT(host::PaintCount(*areas[1]), paintsWhileHidden);
  EXPECT_FALSE(dlg.HideElement(999, true));
}

TEST_F(LayoutTest, ScrollGroupShowsItsContentThroughOffsets)
{
  dlg.build = [&](ProbeDialog& d) {
    d.ScrollGroupBegin(500, BFH_SCALEFIT | BFV_SCALEFIT, SCROLLGROUP_VERT, 100, 50);
    d.GroupBorderSpace(0, 0, 0, 0);
    Area(d, 7, BFH_SCALEFIT | BFV_TOP, 80, 200);
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  // The scroll bar takes the right edge; the content fills the rest of the width.
  const Int32 view = 100 - 12;
  EXPECT_EQ(BoxOf(dlg, 500), (Box{4, 4, 100, 50}));
  EXPECT_EQ(BoxOf(dlg, 7), (Box{4, 4, view, 200}));
  EXPECT_EQ(host::FindGadget(dlg, 7)->clip, (Box{4, 4, view, 50}));

  Int32 x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  ASSERT_TRUE(dlg.GetVisibleArea(500, &x1, &y1, &x2, &y2));
  EXPECT_EQ((std::vector<Int32>{x1, y1, x2, y2}), (std::vector<Int32>{0, 0, view, 50}));

  // The program moves the view: no 'scrs' comes back for it.
  ASSERT_TRUE(dlg.SetVisibleArea(500, 0, 120, 1, 170));
  Pump();
  dlg.GetVisibleArea(500, &x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<Int32>{x1, y1, x2, y2}), (std::vector<Int32>{0, 120, view, 170}));
  EXPECT_EQ(BoxOf(dlg, 7).y, 4 - 120);
  EXPECT_EQ(host::FindGadget(dlg, 7)->clip, (Box{4, 4, view, 50}));
  for (Int32 id : dlg.MessageIds()) EXPECT_NE(id, BFM_SCROLLGROUP_SCROLLED);

  // Past the end of the content the offset stops at the last full view.
  dlg.SetVisibleArea(500, 0, 400, 1, 450);
  Pump();
  dlg.GetVisibleArea(500, &x1, &y1, &x2, &y2);
  EXPECT_EQ(y1, 150);
  // The scroll bar's thumb sits at the bottom of its track: a quarter of the content shows.
  auto colour = [](Int32 id) {
    Int32 r = 0, g = 0, b = 0;
    GetInterfaceColor(id, r, g, b);
    return host::Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
  };
  const Int32 barX = 4 + view + 6;
  EXPECT_EQ(PixelAt(barX, 4 + 50 - 2), colour(COLOR_EDGELT));
  EXPECT_EQ(PixelAt(barX, 4 + 50 - 12), colour(COLOR_EDGELT));
  EXPECT_EQ(PixelAt(barX, 4 + 50 - 14), colour(COLOR_BG_DARK2));

  // The user scrolls: the dialog hears of it with the negated offsets.
  ASSERT_TRUE(host::ScrollGroupTo(dlg, 500, 0, 30));
  ASSERT_FALSE(dlg.messages.empty());
  const BaseContainer& scrolled = dlg.messages.back();
  EXPECT_EQ(scrolled.GetId(), BFM_SCROLLGROUP_SCROLLED);
  EXPECT_EQ(scrolled.GetInt32(BFM_SCROLLGROUP_ID), 500);
  EXPECT_EQ(scrolled.GetInt32(BFM_SCROLLGROUP_OFFSETY), -30);
  Pump();
  EXPECT_EQ(BoxOf(dlg, 7).y, 4 - 30);
  EXPECT_FALSE(dlg.GetVisibleArea(7, &x1, &y1, &x2, &y2));
}

TEST_F(LayoutTest, DuplicateIdsFindTheOutermostGadget)
{
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(5000, BFH_SCALEFIT | BFV_SCALEFIT, 2, 0, "", 0);
    d.GroupBegin(5000, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, "", 0);
    d.AddStaticText(7, BFH_LEFT, 0, 0, "inner", 0);
    d.GroupEnd();
    d.AddStaticText(7, BFH_LEFT, 0, 0, "outer", 0);
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  EXPECT_EQ(host::FindGadget(dlg, 5000)->columns, 2);
  String text;
  ASSERT_TRUE(dlg.GetString(7, text));
  EXPECT_EQ(text, String("outer"));
  dlg.SetString(7, "changed");
  host::Gadget* inner = host::FindGadget(dlg, 5000)->children[0]->children[0].get();
  EXPECT_EQ(inner->text, String("inner"));
  EXPECT_EQ(host::FindGadget(dlg, 7)->text, String("changed"));
}

TEST_F(LayoutTest, FlushEmptiesTheOutermostGroupAndDetachesItsAreas)
{
  ProbeArea editor(60, 30);
  ProbeArea beside(10, 10);
  auto buildGroup = [&](ProbeDialog& d) {
    d.GroupBegin(5000, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, "", 0);
    d.AttachUserArea(editor, d.AddUserArea(9, BFH_SCALEFIT | BFV_SCALEFIT));
    d.GroupEnd();
  };
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(5000, BFH_SCALEFIT | BFV_SCALEFIT, 2, 0, "", 0);
    buildGroup(d);
    d.AttachUserArea(beside, d.AddUserArea(8, kLeftTop));
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  ASSERT_EQ(editor.sizes.size(), 1u);
  ASSERT_EQ(editor.GetDialog(), &dlg);

  ASSERT_TRUE(dlg.LayoutFlushGroup(5000));
  EXPECT_EQ(editor.GetDialog(), nullptr);
  EXPECT_EQ(beside.GetDialog(), nullptr);
  EXPECT_TRUE(host::FindGadget(dlg, 5000)->children.empty());
  EXPECT_EQ(host::FindGadget(dlg, 9), nullptr);

  // Rebuilding: the Add calls go into the flushed group, nesting a new 5000 inside it.
  buildGroup(dlg);
  ASSERT_TRUE(dlg.LayoutChanged(5000));
  int paintsBefore = host::PaintCount(beside);
  Pump();
  host::Gadget* outer = host::FindGadget(dlg, 5000);
  EXPECT_EQ(outer->columns, 2);
  ASSERT_EQ(outer->children.size(), 1u);
  EXPECT_EQ(outer->children[0]->id, 5000);
  EXPECT_EQ(editor.GetDialog(), &dlg);
  EXPECT_EQ(editor.sizes.size(), 2u);  // attached again: told its size again
  EXPECT_EQ(host::PaintCount(beside), paintsBefore);  // detached areas are not painted
  EXPECT_EQ(dlg.MessageIds().back(), BFM_LAYOUT_CHANGED);
  EXPECT_FALSE(dlg.LayoutFlushGroup(9999));
}

TEST_F(LayoutTest, AWindowTheUserHasNotSizedFitsItsContentBothWays)
{
  ProbeArea small(40, 20);
  ProbeArea tall(40, 200);
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(5000, kLeftTop, 1, 0, "", 0);
    d.AttachUserArea(small, d.AddUserArea(9, kLeftTop));
    d.GroupEnd();
  };
  ASSERT_TRUE(dlg.Open(DLG_TYPE_ASYNC, 0, -1, -1, 100, 50));
  Pump();
  EXPECT_EQ(host::WindowBox(dlg).h, 50);
  auto rebuild = [&](ProbeArea& area) {
    dlg.LayoutFlushGroup(5000);
    dlg.AttachUserArea(area, dlg.AddUserArea(9, kLeftTop));
    dlg.LayoutChanged(5000);
    Pump();
  };
  rebuild(tall);
  EXPECT_EQ(host::WindowBox(dlg).h, kRootSpace + 200 + kRootSpace);
  // Back to the small content: back to the size it was opened with.
  rebuild(small);
  EXPECT_EQ(host::WindowBox(dlg).h, 50);
  EXPECT_EQ(host::WindowBox(dlg).w, 100);
  // A window the user sized keeps that size.
  host::ResizeWindow(dlg, 300, 250);
  rebuild(small);
  EXPECT_EQ(host::WindowBox(dlg).h, 250);
}

TEST_F(LayoutTest, AreasAreAskedForTheirSizeAgainAfterLayoutChanged)
{
  ProbeDialog d;
  ProbeArea area(40, 20);
  d.build = [&](ProbeDialog& b) { b.AttachUserArea(area, b.AddUserArea(1, kLeftTop)); };
  ASSERT_TRUE(OpenSized(d, 0, 0));
  int queries = area.minSizeQueries;
  area.minH = 70;
  Pump();
  EXPECT_EQ(area.minSizeQueries, queries);  // nothing asked without a reason
  area.LayoutChanged();
  EXPECT_EQ(area.sizes.back(), (std::pair<Int32, Int32>{40, 20}));  // only marked
  Pump();
  EXPECT_GT(area.minSizeQueries, queries);
  EXPECT_EQ(area.sizes.back(), (std::pair<Int32, Int32>{40, 70}));
  EXPECT_EQ(d.MessageIds().back(), BFM_LAYOUT_CHANGED);
}

}  // namespace

namespace {

// A scroll group without an initial width is the scroll bar of what stands beside it: the
// scaling column beside it takes the extra width and the bar spans the row, whatever its
// own flags; given an initial width, a scroll group scales like any other gadget.
TEST_F(LayoutTest, AScrollGroupWithoutWidthIsABarBesideItsRow)
{
  const Int32 scaleAll = BFH_SCALEFIT | BFV_SCALEFIT;
  for (Int32 initialWidth : {0, 50}) {
    ProbeDialog d;
    d.build = [&](ProbeDialog& b) {
      b.GroupBegin(100, scaleAll, 2, 0, "", 0);
      b.GroupBorderSpace(0, 0, 0, 0);
      b.GroupSpace(0, 0);
      Area(b, 1, scaleAll, 40, 30);
      b.ScrollGroupBegin(200, BFH_SCALEFIT | BFV_BOTTOM, SCROLLGROUP_VERT, initialWidth, 64);
      Area(b, 2, BFV_BOTTOM, 0, 500);
      b.GroupEnd();
      b.GroupEnd();
    };
    ASSERT_TRUE(OpenSized(d, 400, 300));
    const Box editor = BoxOf(d, 1), bar = BoxOf(d, 200);
    EXPECT_EQ(editor.x + editor.w, bar.x);
    if (initialWidth == 0) {
      EXPECT_LT(bar.w, 20);
      EXPECT_EQ(bar.x + bar.w, 400 - kRootSpace);
      EXPECT_EQ(bar.y, editor.y);
      EXPECT_EQ(bar.h, editor.h);
    } else {
      EXPECT_EQ(bar.w - initialWidth, editor.w - 40);  // both scale: each gets half of the extra
      EXPECT_EQ(bar.h, 64);
      EXPECT_EQ(bar.y + bar.h, editor.y + editor.h);
    }
    d.Close();
    Pump();
  }
}

}  // namespace

namespace {

TEST_F(LayoutTest, AFocusedAreaKeepsTheFocusWhenItsGroupIsRebuilt)
{
  ProbeArea field(60, 20);
  auto buildRow = [&](ProbeDialog& d) {
    d.GroupBegin(5000, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, "", 0);
    d.AttachUserArea(field, d.AddUserArea(9, BFH_SCALEFIT | BFV_SCALEFIT));
    d.GroupEnd();
  };
  dlg.build = [&](ProbeDialog& d) {
    buildRow(d);
    d.AddButton(11, BFH_LEFT, 0, 0, "Go");
  };
  // A command that rebuilds the row while a key is being delivered to the focused area.
  dlg.onMessage = [&](const BaseContainer& msg) {
    if (msg.GetId() != BFM_INPUT) return;
    dlg.LayoutFlushGroup(5000);
    buildRow(dlg);
    dlg.LayoutChanged(5000);
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  ASSERT_TRUE(dlg.Activate(9));
  field.messages.clear();
  Key('A', 0, "a");
  Key('B', 0, "b");
  // Both keys reached the area through its new gadget, with no focus change in between.
  ASSERT_EQ(field.inputs.size(), 2u);
  EXPECT_EQ(field.inputs[1].GetString(BFM_INPUT_ASC), String("b"));
  EXPECT_TRUE(field.HasFocus());
  EXPECT_TRUE(std::find(field.messages.begin(), field.messages.end(), BFM_LOSTFOCUS) == field.messages.end());

  // An area that is not attached again keeps no focus.
  dlg.onMessage = nullptr;
  ASSERT_TRUE(dlg.LayoutFlushGroup(5000));
  EXPECT_FALSE(field.HasFocus());
  dlg.LayoutChanged(5000);
  Pump();
  Key('C', 0, "c");
  EXPECT_EQ(field.inputs.size(), 2u);
}

TEST_F(LayoutTest, AWindowWithMenusShowsTheirTitlesAboveItsLayout)
{
  dlg.build = [](ProbeDialog& d) {
    d.MenuFlushAll();
    d.MenuSubBegin("Search In");
    d.MenuAddString(1030, "Whole Text");
    d.MenuSubEnd();
    d.MenuFinished();
    d.AddStaticText(7, kLeftTop, 0, 0, "below", 0);
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  const Int32 bar = host::MenuBarHeight(dlg);
  EXPECT_GT(bar, 8);
  EXPECT_EQ(BoxOf(dlg, 7).y, bar + kRootSpace);
  EXPECT_GE(host::WindowBox(dlg).h, bar + BoxOf(dlg, 7).h);
  // The title is drawn in the bar: some pixels there are neither the bar's colour nor the line.
  const host::Canvas& pixels = Pixels();
  Int32 r = 0, g = 0, b = 0;
  ASSERT_TRUE(GetInterfaceColor(COLOR_BG_DARK1, r, g, b));
  int inked = 0;
  for (Int32 y = 0; y < bar - 1; ++y)
    for (Int32 x = 0; x < 60; ++x)
      if (pixels.PixelAt(x, y).r != r) ++inked;
  EXPECT_GT(inked, 10);

  ProbeDialog plain;
  ASSERT_TRUE(OpenSized(plain, 0, 0));
  EXPECT_EQ(host::MenuBarHeight(plain), 0);
}

}  // namespace
