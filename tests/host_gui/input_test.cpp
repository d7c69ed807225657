// Input as the host sends it: keys to the focused area (the dialog sees them first), mouse
// buttons with window coordinates, double clicks, the wheel, drags, cursor requests.
#include "gui_harness.h"
#include "gui_probes.h"

using gui_test::BoxOf;
using gui_test::ProbeArea;
using gui_test::ProbeDialog;

namespace {

constexpr Int32 kLeftTop = BFH_LEFT | BFV_TOP;

bool KeyHeld(Int32 key)
{
  BaseContainer state;
  // True only when the host answers the query and reports the key down; once an event is over, the
  // key reads as released.
  return GetInputState(BFM_INPUT_KEYBOARD, key, state) && state.GetInt32(BFM_INPUT_VALUE) != 0;
}

class InputTest : public host::testing::HostTest
{
protected:
  void SetUp() override
  {
    HostTest::SetUp();
    dlg.build = [&](ProbeDialog& d) {
      // Two columns with no border and no spacing put editor and other side by side.
      d.GroupBegin(100, kLeftTop, 2, 0, "", 0);
      d.GroupBorderSpace(0, 0, 0, 0);
      d.GroupSpace(0, 0);
      d.AttachUserArea(editor, d.AddUserArea(1008, kLeftTop));
      d.AttachUserArea(other, d.AddUserArea(1015, kLeftTop));
      d.GroupEnd();
      // The editor starts with the keyboard focus.
      d.Activate(1008);
    };
    // Opening in SetUp means every test starts with the editor focused and both areas laid out.
    ASSERT_TRUE(OpenSized(dlg, 200, 100));
  }
  ProbeDialog dlg;
  ProbeArea editor{80, 40}, other{80, 40};
};

TEST_F(InputTest, KeysReachTheFocusedAreaAfterTheDialog)
{
  std::vector<std::string> order;
  // For each key the dialog's Message runs before the area's InputEvent, so the order alternates.
  dlg.onMessage = [&](const BaseContainer& m) {
    if (m.GetId() == BFM_INPUT) order.push_back("dialog");
  };
  editor.onInput = [&](ProbeArea&, const BaseContainer&) {
    order.push_back("area");
    return true;
  };
  Type("aZ");
  ASSERT_EQ(editor.inputs.size(), 2u);
  EXPECT_TRUE(other.inputs.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"dialog", "area", "dialog", "area"}));
  const BaseContainer& a = editor.inputs[0];
  EXPECT_EQ(a.GetId(), BFM_INPUT);
  EXPECT_EQ(a.GetInt32(BFM_INPUT_DEVICE), BFM_INPUT_KEYBOARD);
  // A letter's channel is its upper-case code, while BFM_INPUT_ASC keeps the case that was typed.
  EXPECT_EQ(a.GetInt32(BFM_INPUT_CHANNEL), 'A');
  EXPECT_EQ(a.GetString(BFM_INPUT_ASC), String("a"));
  EXPECT_EQ(editor.inputs[1].GetInt32(BFM_INPUT_CHANNEL), 'Z');
  EXPECT_EQ(editor.inputs[1].GetString(BFM_INPUT_ASC), String("Z"));
}

TEST_F(InputTest, AKeyTheDialogTakesNeverReachesTheFocusedArea)
{
  // With takeKeys the dialog answers 1, and the key stops there.
  dlg.takeKeys = true;
  Type("a");
  EXPECT_TRUE(editor.inputs.empty());
  EXPECT_EQ(dlg.MessageIds().back(), BFM_INPUT);
  dlg.takeKeys = false;
  Type("b");
  ASSERT_EQ(editor.inputs.size(), 1u);
  EXPECT_EQ(editor.inputs[0].GetInt32(BFM_INPUT_CHANNEL), 'B');
}

TEST_F(InputTest, TypeSendsTheHostsKeyCodes)
{
  struct Case {
    std::string text;
    Int32 channel;
    String asc;
  };
  // Space, enter and tab become the host's key constants, with enter's text a carriage return; a
  // two-byte UTF-8 character arrives as one event with channel 0xE9 and its bytes kept as text.
  const Case cases[] = {
      {" ", KEY_SPACE, String(" ")},
      {"\n", KEY_ENTER, String("\r")},
      {"\t", KEY_TAB, String("\t")},
      {"(", '(', String("(")},
      {"7", '7', String("7")},
      {"\xc3\xa9", 0xE9, String("\xc3\xa9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    editor.inputs.clear();
    Type(c.text);
    ASSERT_EQ(editor.inputs.size(), 1u);
    EXPECT_EQ(editor.inputs[0].GetInt32(BFM_INPUT_CHANNEL), c.channel);
    EXPECT_EQ(editor.inputs[0].GetString(BFM_INPUT_ASC), c.asc);
  }
}

TEST_F(InputTest, QualifiersAndTheKeyItselfReadAsHeldDuringTheEvent)
{
  std::vector<bool> seen;
  editor.onInput = [&](ProbeArea& a, const BaseContainer&) {
    BaseContainer state;
    // Both the area's own GetInputState and the global one see the key as held during the event.
    a.GetInputState(BFM_INPUT_KEYBOARD, KEY_ENTER, state);
    seen = {KeyHeld(KEY_CONTROL), KeyHeld(KEY_SHIFT), KeyHeld(KEY_ALT), state.GetInt32(BFM_INPUT_VALUE) != 0};
    return true;
  };
  // Control and Alt are held for this one key, so the flags read control, shift, alt, enter as
  // true, false, true, true.
  Key(KEY_ENTER, host::QUALIFIER_CTRL | host::QUALIFIER_ALT);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true}));
  // The host's qualifier flags arrive in the message as QCTRL | QALT.
  EXPECT_EQ(editor.inputs.back().GetInt32(BFM_INPUT_QUALIFIER), QCTRL | QALT);
  // Once Key returns, the qualifiers and the key itself read as released again.
  EXPECT_FALSE(KeyHeld(KEY_CONTROL));
  EXPECT_FALSE(KeyHeld(KEY_ENTER));
}

TEST_F(InputTest, ADialogThatClosesOnAKeyKeepsItFromTheArea)
{
  dlg.onMessage = [&](const BaseContainer& m) {
    // Closing from inside the dialog's message handler must keep the key from reaching the area.
    if (m.GetId() == BFM_INPUT && m.GetInt32(BFM_INPUT_CHANNEL) == KEY_ESC) dlg.Close();
  };
  Key(KEY_ESC);
  EXPECT_TRUE(editor.inputs.empty());
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_EQ(dlg.calls.back(), "DestroyWindow");
}

TEST_F(InputTest, ClicksFocusTheAreaAndCarryWindowCoordinates)
{
  host::Box box = BoxOf(dlg, 1015);
  Click(box.x + 7, box.y + 9);
  ASSERT_EQ(other.inputs.size(), 1u);
  const BaseContainer& m = other.inputs[0];
  EXPECT_EQ(m.GetInt32(BFM_INPUT_DEVICE), BFM_INPUT_MOUSE);
  EXPECT_EQ(m.GetInt32(BFM_INPUT_CHANNEL), BFM_INPUT_MOUSELEFT);
  // X and Y arrive in window coordinates; Global2Local subtracts the area's box origin and gives
  // back 7, 9.
  Int32 x = m.GetInt32(BFM_INPUT_X), y = m.GetInt32(BFM_INPUT_Y);
  EXPECT_EQ(x, box.x + 7);
  other.Global2Local(&x, &y);
  EXPECT_EQ((std::pair<Int32, Int32>{x, y}), (std::pair<Int32, Int32>{7, 9}));
  EXPECT_FALSE(m.GetBool(BFM_INPUT_DOUBLECLICK));
  EXPECT_TRUE(other.HasFocus());
  // The editor lost the focus to the clicked area and got BFM_LOSTFOCUS.
  EXPECT_EQ(editor.messages.back(), BFM_LOSTFOCUS);
  // Keys now go to the clicked area.
  Type("x");
  EXPECT_EQ(other.inputs.size(), 2u);

  // A double click sends two events and only the second carries the flag; they are inputs 2 and 3,
  // after the first click and the typed x.
  DoubleClick(box.x + 7, box.y + 9);
  ASSERT_EQ(other.inputs.size(), 4u);
  EXPECT_FALSE(other.inputs[2].GetBool(BFM_INPUT_DOUBLECLICK));
  EXPECT_TRUE(other.inputs[3].GetBool(BFM_INPUT_DOUBLECLICK));

  // Outside every gadget nothing happens.
  EXPECT_FALSE(host::SendMouse(BFM_INPUT_MOUSELEFT, 199, 99));
}

TEST_F(InputTest, CoordinatesConvertBetweenAreaWindowAndScreen)
{
  host::Box window = host::WindowBox(dlg);
  host::Box box = BoxOf(dlg, 1015);
  Int32 x = 3, y = 4;
  // Local2Screen adds the area's box origin in the window and the window's own origin;
  // Screen2Local takes both off again.
  other.Local2Screen(&x, &y);
  EXPECT_EQ(x, window.x + box.x + 3);
  EXPECT_EQ(y, window.y + box.y + 4);
  other.Screen2Local(&x, &y);
  EXPECT_EQ((std::pair<Int32, Int32>{x, y}), (std::pair<Int32, Int32>{3, 4}));
  x = 3;
  y = 4;
  // Local2Global adds only the box origin, which gives window coordinates.
  other.Local2Global(&x, &y);
  EXPECT_EQ(x, box.x + 3);
}

TEST_F(InputTest, WheelGoesToTheAreaOrScrollsTheGroupUnderIt)
{
  host::Box box = BoxOf(dlg, 1008);
  // The wheel event carries its delta as a Float in BFM_INPUT_VALUE_REAL, together with the
  // qualifiers held.
  Wheel(box.x + 5, box.y + 5, 120.0, host::QUALIFIER_CTRL);
  ASSERT_EQ(editor.inputs.size(), 1u);
  EXPECT_EQ(editor.inputs[0].GetInt32(BFM_INPUT_CHANNEL), BFM_INPUT_MOUSEWHEEL);
  EXPECT_DOUBLE_EQ(editor.inputs[0].GetFloat(BFM_INPUT_VALUE_REAL), 120.0);
  EXPECT_EQ(editor.inputs[0].GetInt32(BFM_INPUT_QUALIFIER), QCTRL);

  ProbeDialog scrolled;
  ProbeArea content(80, 400);
  // The area declines input, so the wheel falls through to the scroll group it sits in.
  content.takesInput = false;
  scrolled.build = [&](ProbeDialog& d) {
    // A 100 by 100 vertical scroll view over an area 400 tall leaves room to scroll.
    d.ScrollGroupBegin(5005, BFH_SCALEFIT | BFV_SCALEFIT, SCROLLGROUP_VERT, 100, 100);
    d.AttachUserArea(content, d.AddUserArea(5006, BFH_SCALEFIT | BFV_TOP));
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(scrolled, 0, 0));
  host::Box view = BoxOf(scrolled, 5005);
  Wheel(view.x + 10, view.y + 10, -120.0);
  EXPECT_EQ(content.inputs.size(), 1u);  // offered to the area first
  ASSERT_FALSE(scrolled.messages.empty());
  EXPECT_EQ(scrolled.messages.back().GetId(), BFM_SCROLLGROUP_SCROLLED);
  // A delta of -120 is reported as offset -120, and the visible area then starts at y 120.
  EXPECT_EQ(scrolled.messages.back().GetInt32(BFM_SCROLLGROUP_OFFSETY), -120);
  Int32 y1 = 0;
  scrolled.GetVisibleArea(5005, nullptr, &y1, nullptr, nullptr);
  EXPECT_EQ(y1, 120);
}

TEST_F(InputTest, DragsReportMovesUntilTheButtonIsReleased)
{
  struct Step {
    Float dx, dy;
    Int32 result;
  };
  std::vector<Step> steps;
  Int32 endResult = 0;
  other.onInput = [&](ProbeArea& a, const BaseContainer& m) {
    Int32 x = m.GetInt32(BFM_INPUT_X), y = m.GetInt32(BFM_INPUT_Y);
    a.Global2Local(&x, &y);
    // The drag starts from the click point, converted to local coordinates.
    a.MouseDragStart(KEY_MLEFT, x, y, MOUSEDRAGFLAGS_DONTHIDEMOUSE | MOUSEDRAGFLAGS_NOMOVE);
    Float dx = 0, dy = 0;
    Int32 r;
    while ((r = a.MouseDrag(&dx, &dy, nullptr)) == MOUSEDRAGRESULT_CONTINUE) steps.push_back({dx, dy, r});
    endResult = a.MouseDragEnd();
    return true;
  };
  host::Box box = BoxOf(dlg, 1015);
  // From (10,10) the pointer goes to (15,10), stays there, then moves to (12,20); previous minus
  // current gives (-5,0), then (0,0), then (15-12, 10-20) = (3,-10).
  Drag({box.x + 10, box.y + 10}, {{box.x + 15, box.y + 10}, {box.x + 15, box.y + 10}, {box.x + 12, box.y + 20}});
  ASSERT_EQ(steps.size(), 3u);
  // The host answers previous minus current, so x -= dx follows the pointer.
  EXPECT_EQ((std::pair<Float, Float>{steps[0].dx, steps[0].dy}), (std::pair<Float, Float>{-5, 0}));
  EXPECT_EQ((std::pair<Float, Float>{steps[1].dx, steps[1].dy}), (std::pair<Float, Float>{0, 0}));
  EXPECT_EQ((std::pair<Float, Float>{steps[2].dx, steps[2].dy}), (std::pair<Float, Float>{3, -10}));
  EXPECT_EQ(endResult, MOUSEDRAGRESULT_FINISHED);

  steps.clear();
  // The last argument ends the drag with MOUSEDRAGRESULT_ESCAPE after one move, and MouseDragEnd
  // reports it.
  Drag({box.x + 10, box.y + 10}, {{box.x + 11, box.y + 10}}, MOUSEDRAGRESULT_ESCAPE);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(endResult, MOUSEDRAGRESULT_ESCAPE);

  // A plain click: the drag ends at once.
  steps.clear();
  // A click with no moves ends the drag at the first MouseDrag call, so no step is logged.
  Click(box.x + 10, box.y + 10);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(endResult, MOUSEDRAGRESULT_FINISHED);
}

TEST_F(InputTest, CursorRequestsCarryTheScreenPointAndRecordTheAnswer)
{
  Int32 localX = -1, localY = -1;
  other.onMessage = [&](const BaseContainer& m, BaseContainer& result) -> Int32 {
    // Only the cursor request is answered; every other message returns 0.
    if (m.GetId() != BFM_GETCURSORINFO) return 0;
    localX = m.GetInt32(BFM_CURSORINFO_SCREENX);
    localY = m.GetInt32(BFM_CURSORINFO_SCREENY);
    // The host sends screen coordinates, so Screen2Local gives back the hover offset 6, 8.
    other.Screen2Local(&localX, &localY);
    // The area answers through the result container's id and RESULT_CURSOR, and the host records
    // that shape.
    result.SetId(1);
    result.SetInt32(RESULT_CURSOR, MOUSE_IBEAM);
    return 1;
  };
  host::Box box = BoxOf(dlg, 1015);
  ASSERT_TRUE(host::Hover(box.x + 6, box.y + 8));
  EXPECT_EQ((std::pair<Int32, Int32>{localX, localY}), (std::pair<Int32, Int32>{6, 8}));
  EXPECT_EQ(host::LastCursorAnswer(), MOUSE_IBEAM);
  // GeShowMouse sets the shape apart from any cursor answer.
  GeShowMouse(MOUSE_BUSY);
  EXPECT_EQ(host::LastMouseShape(), MOUSE_BUSY);
}

TEST_F(InputTest, OpeningAnotherWindowTakesTheFocusAway)
{
  ProbeDialog popup;
  // Opening the popup makes it the active window and sends the editor BFM_LOSTFOCUS.
  ASSERT_TRUE(popup.Open(DLG_TYPE_ASYNC_POPUPEDIT, 1015694, 10, 10, 0, 0));
  EXPECT_EQ(editor.messages.back(), BFM_LOSTFOCUS);
  EXPECT_EQ(host::ActiveWindow(), &popup);
  Type("k");
  EXPECT_TRUE(editor.inputs.empty());  // keys go to the new window's dialog
  EXPECT_EQ(popup.MessageIds().back(), BFM_INPUT);
  // Once the popup is closed dlg is active again, and after a pump the editor takes keys once
  // more.
  popup.Close();
  EXPECT_EQ(host::ActiveWindow(), &dlg);
  Pump();
  Type("k");
  EXPECT_EQ(editor.inputs.size(), 1u);
}

// A modal input box, chooser or menu takes the keyboard from the focused area while it is
// open, and the area has it back, painted again, before the modal answers.
TEST_F(InputTest, AModalTakesTheFocusWhileItIsOpen)
{
  // Each entry opens one kind of modal: a popup menu, a rename box, a colour chooser and a font
  // chooser.
  const std::vector<std::function<void()>> modals = {
      [] { ShowPopupMenu(nullptr, 0, 0, BaseContainer(), 0, nullptr); },
      [] {
        String text("1");
        RenameDialog(&text);
      },
      [] {
        Vector colour;
        GeChooseColor(&colour, 0);
      },
      [] {
        BaseContainer font;
        GeChooseFont(&font);
      },
  };
  for (size_t i = 0; i < modals.size(); ++i) {
    SCOPED_TRACE(i);
    // The pump first clears pending paints, so reasons collects only what the modal causes.
    Pump();
    editor.messages.clear();
    editor.reasons.clear();
    std::vector<Int32> duringModal;
    // The dialog hears of the focus loss and its return too, in the same order as the area.
    dlg.onMessage = [&](const BaseContainer& m) {
      if (m.GetId() == BFM_LOSTFOCUS || m.GetId() == BFM_GOTFOCUS) duringModal.push_back(m.GetId());
    };
    modals[i]();
    dlg.onMessage = nullptr;
    EXPECT_EQ(editor.messages, (std::vector<Int32>{BFM_LOSTFOCUS, BFM_GOTFOCUS}));
    EXPECT_EQ(duringModal, (std::vector<Int32>{BFM_LOSTFOCUS, BFM_GOTFOCUS}));
    EXPECT_FALSE(editor.reasons.empty());  // painted before the answer, not at the next pump
    EXPECT_TRUE(editor.HasFocus());
  }
}

// The window that loses the keyboard hears of it with the new one active already: a window
// that closes itself on the loss does not hand the keyboard back to an older one.
TEST_F(InputTest, AWindowLosingTheFocusSeesTheNewOneActive)
{
  ProbeDialog popup;
  ProbeArea listArea;
  popup.build = [&](ProbeDialog& d) {
    d.AttachUserArea(listArea, d.AddUserArea(1, kLeftTop));
    d.Activate(1);
  };
  ASSERT_TRUE(popup.Open(DLG_TYPE_ASYNC_POPUPEDIT, 1015694, 10, 10, 0, 0));
  GeDialog* activeOnLoss = nullptr;
  listArea.onMessage = [&](const BaseContainer& m, BaseContainer&) -> Int32 {
    if (m.GetId() == BFM_LOSTFOCUS) {
      activeOnLoss = host::ActiveWindow();
      // Closing the popup from inside its loss handler must not hand the keyboard back to dlg.
      popup.Close();
    }
    return 0;
  };
  ProbeDialog third;
  // Opening third takes the focus from the popup, whose area then already sees third as active.
  ASSERT_TRUE(OpenSized(third, 50, 50));
  EXPECT_EQ(activeOnLoss, &third);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(host::ActiveWindow(), &third);
  EXPECT_EQ(editor.messages.back(), BFM_LOSTFOCUS);  // from the popup's opening; nothing since
}

}  // namespace
