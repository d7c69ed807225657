// The host's modal answers, clipboard, screen and list views.
#include "gui_harness.h"
#include "gui_probes.h"
#include "host/font.h"

using gui_test::BoxOf;
using gui_test::ProbeDialog;

namespace {

class ServicesTest : public host::testing::HostTest
{
protected:
  // Builds a popup: id 1 is the title, InsData(0, empty string) adds a separator, 900006 holds a
  // submenu with entry 900010, and 901014 is the entry the cases expect to be refused as disabled.
  static BaseContainer Menu()
  {
    BaseContainer menu;
    menu.SetString(1, "Menu");
    menu.SetString(901010, "Undo&i12105&");
    menu.SetString(901014, "Paste&i12108&&d&");
    menu.InsData(0, GeData(String()));
    BaseContainer sub;
    sub.SetString(1, "Language");
    sub.SetString(900010, "C++");
    menu.SetContainer(900006, sub);
    return menu;
  }
};

TEST_F(ServicesTest, PopupMenusAnswerOnlyEnabledEntriesFromTheQueue)
{
  struct Case {
    bool queue;
    Int32 answer;
    Int32 expected;
  };
  const Case cases[] = {
      {false, 0, 0},            // nothing queued: cancelled
      {true, 901010, 901010},   // an entry
      {true, 900010, 900010},   // an entry of a submenu
      {true, 901014, 0},        // disabled
      {true, 555, 0},           // not in the menu
      {true, 0, 0},             // a separator is no answer
      {true, 1, 0},             // nor is the title
  };
  // Each case queues at most one answer; the same answer must come back as the return value and
  // through main, and any refusal gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    if (c.queue) host::QueuePopupAnswer(c.answer);
    Int32 main = -1;
    EXPECT_EQ(ShowPopupMenu(nullptr, 40, 50, Menu(), 0, &main), c.expected);
    EXPECT_EQ(main, c.expected);
  }
  const auto& records = host::ModalRecords();
  // One record per call, queued or not; the first call, with nothing queued, is recorded as not
  // accepted.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[1].kind, host::ModalKind::PopupMenu);
  EXPECT_TRUE(records[1].accepted);
  EXPECT_EQ(records[1].x, 40);
  EXPECT_EQ(records[1].menu.GetString(1), String("Menu"));
  EXPECT_FALSE(records[0].accepted);
}

TEST_F(ServicesTest, ChoosersAnswerFromTheirQueuesAndRecordWhatWasOffered)
{
  String line("6");
  // Without a queued answer the rename fails and leaves the line as it was; a queued answer is
  // taken verbatim, spaces included.
  EXPECT_FALSE(RenameDialog(&line));  // nothing queued
  EXPECT_EQ(line, String("6"));
  host::QueueRenameAnswer(" 12 ");
  EXPECT_TRUE(RenameDialog(&line));
  EXPECT_EQ(line, String(" 12 "));
  host::QueueCancel(host::ModalKind::Rename);
  EXPECT_FALSE(RenameDialog(&line));
  EXPECT_EQ(line, String(" 12 "));
  EXPECT_FALSE(RenameDialog(nullptr));

  Vector color(0.5, 0.5, 0.5);
  host::QueueColorAnswer(Vector(1.0, 0.0, 0.25));
  EXPECT_TRUE(GeChooseColor(&color, DR_COLORFIELD_ICC_BASEDOC));
  EXPECT_EQ(color, Vector(1.0, 0.0, 0.25));
  // The colour queue is empty again, so this choice fails.
  EXPECT_FALSE(GeChooseColor(&color, 0));

  BaseContainer font;
  font.SetString(500, "DejaVu Sans");
  BaseContainer chosen;
  chosen.SetString(500, "DejaVu Sans Mono");
  chosen.SetString(508, "DejaVuSansMono");
  host::QueueFontAnswer(chosen);
  EXPECT_TRUE(GeChooseFont(&font));
  EXPECT_EQ(font.GetString(508), String("DejaVuSansMono"));

  const auto& r = host::ModalRecords();
  // Six records, not seven: the rename with a null line leaves none, so the first colour call is
  // r[3] and the font call r[5]; each record holds the value offered, not the answer.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].text, String("6"));
  EXPECT_EQ(r[3].kind, host::ModalKind::ChooseColor);
  EXPECT_EQ(r[3].color, Vector(0.5, 0.5, 0.5));
  EXPECT_EQ(r[5].font.GetString(500), String("DejaVu Sans"));
}

TEST_F(ServicesTest, ClipboardHoldsOneString)
{
  String text;
  EXPECT_EQ(GetClipboardType(), CLIPBOARDTYPE_EMPTY);
  EXPECT_FALSE(GetStringFromClipboard(&text));
  // The two-byte UTF-8 sequence counts as one character, so six bytes read back as length 5.
  ASSERT_TRUE(CopyStringToClipboard(String("h\xc3\xa9llo")));
  EXPECT_EQ(GetClipboardType(), CLIPBOARDTYPE_STRING);
  ASSERT_TRUE(GetStringFromClipboard(&text));
  EXPECT_EQ(text.GetLength(), 5);
  host::ClearClipboard();
  EXPECT_EQ(GetClipboardType(), CLIPBOARDTYPE_EMPTY);
}

TEST_F(ServicesTest, ScreenDimensionsFollowTheStandInScreen)
{
  Int32 x1, y1, x2, y2;
  // The right and bottom edges are inclusive: 1280 by 800 gives 1279 and 799.
  host::SetScreenSize(1280, 800);
  ASSERT_TRUE(GetScreenDimensions(0, 0, true, &x1, &y1, &x2, &y2));
  EXPECT_EQ((std::vector<Int32>{x1, y1, x2, y2}), (std::vector<Int32>{0, 0, 1279, 799}));
  ASSERT_TRUE(GetScreenDimensions(0, 0, false, &x1, &y1, &x2, &y2));
  EXPECT_LT(y2, 799);  // the work area leaves out the task bar
}

TEST_F(ServicesTest, SelectionsHoldDistinctNumbers)
{
  BaseSelect* sel = BaseSelect::Alloc();
  ASSERT_NE(sel, nullptr);
  // A repeated number is held once and a negative one is refused, so the count is 2.
  sel->Select(3);
  sel->Select(3);
  sel->Select(1);
  EXPECT_FALSE(sel->Select(-1));
  EXPECT_EQ(sel->GetCount(), 2);
  EXPECT_TRUE(sel->IsSelected(1));
  sel->Toggle(1);
  EXPECT_FALSE(sel->IsSelected(1));
  sel->DeselectAll();
  EXPECT_EQ(sel->GetCount(), 0);
  BaseSelect::Free(sel);
  // Free also clears the caller's pointer.
  EXPECT_EQ(sel, nullptr);
}

TEST_F(ServicesTest, SimpleListViewRowsSelectionAndClicks)
{
  SimpleListView list;
  ProbeDialog dlg;
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(5000, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, "", 0);
    d.AddListView(5003, BFH_SCALEFIT | BFV_SCALEFIT, 120, 100);
    EXPECT_TRUE(list.AttachListView(&d, 5003));
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  BaseContainer layout;
  layout.SetInt32(FourCC("name"), LV_COLUMN_TEXT);
  ASSERT_TRUE(list.SetLayout(2, layout));
  auto row = [](const char* text) {
    BaseContainer c;
    c.SetString(FourCC("name"), text);
    return c;
  };
  list.SetItem(0, row("alpha"));
  list.SetItem(2, row("gamma"));
  list.SetItem(1, row("beta"));
  list.SetItem(2, row("GAMMA"));  // replaces in place
  // Rows keep the order of first insertion, not id order, and setting an existing id replaces that
  // row in place.
  EXPECT_EQ(list.RowIds(), (std::vector<Int32>{0, 2, 1}));
  BaseContainer data;
  ASSERT_TRUE(list.GetItem(2, &data));
  EXPECT_EQ(data.GetString(FourCC("name")), String("GAMMA"));
  EXPECT_FALSE(list.RemoveItem(7));
  ASSERT_TRUE(list.RemoveItem(0));
  EXPECT_EQ(list.GetItemCount(), 2);

  BaseSelect sel;
  sel.Select(1);
  EXPECT_EQ(list.SetSelection(&sel), 1);
  EXPECT_TRUE(list.Selection().IsSelected(1));
  // Rows outside the list are ignored, so the first visible line stays 0.
  list.ShowCell(-5, 0);
  list.ShowCell(50, 0);
  EXPECT_EQ(list.FirstVisibleLine(), 0);  // rows outside the list are ignored
  list.DataChanged();
  EXPECT_EQ(list.DataChangedCount(), 1);
  Pump();

  // A click on the second row selects it; a double click reports as such.
  host::Box box = BoxOf(dlg, 5003);
  Int32 rowHeight = host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), 12)->Height() + 2;
  // After removing id 0 the rows are ids 2 then 1; taking rows to start one pixel below the box
  // top, this click lands 2 pixels into the second row (id 1), while the double click at y + 3
  // hits the first row (id 2).
  Click(box.x + 10, box.y + 1 + rowHeight + 2);
  ASSERT_EQ(dlg.commands, (std::vector<Int32>{5003}));
  EXPECT_EQ(dlg.commandMessages[0].GetInt32(BFM_ACTION_VALUE), LV_SIMPLE_SELECTIONCHANGED);
  EXPECT_EQ(dlg.commandMessages[0].GetInt32(LV_SIMPLE_ITEM_ID), 1);
  DoubleClick(box.x + 10, box.y + 3);
  EXPECT_EQ(dlg.commandMessages.back().GetInt32(BFM_ACTION_VALUE), LV_SIMPLE_DOUBLECLICK);
  EXPECT_EQ(dlg.commandMessages.back().GetInt32(LV_SIMPLE_ITEM_ID), 2);
  EXPECT_TRUE(list.Selection().IsSelected(2));
  EXPECT_FALSE(list.Selection().IsSelected(1));
  // Below the last row nothing is chosen.
  size_t before = dlg.commands.size();
  // Only two rows exist, so a click near the bottom of the box sends no command.
  Click(box.x + 10, box.y + box.h - 3);
  EXPECT_EQ(dlg.commands.size(), before);
}

}  // namespace
