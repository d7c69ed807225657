// Dispatch: opening order, actions reaching Command, gadget values, parent messages,
// sub-dialogs, dialog menus and close requests.
#include "gui_harness.h"
#include "gui_probes.h"

using gui_test::BoxOf;
using gui_test::ProbeArea;
using gui_test::ProbeDialog;

namespace {

// Aligns gadgets to the left and top of their cell rather than scaling them to fill it.
constexpr Int32 kLeftTop = BFH_LEFT | BFV_TOP;

class DispatchTest : public host::testing::HostTest
{
protected:
  // Centre of gadget `id`.
  std::pair<Int32, Int32> Centre(const GeDialog& d, Int32 id)
  {
    // For an unknown id BoxOf gives -1 fields, so the centre is (-1 + -1/2, ...) = (-1, -1), a
    // point outside the window.
    host::Box b = BoxOf(d, id);
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  ProbeDialog dlg;
};

TEST_F(DispatchTest, OpenRunsCreateLayoutThenInitValuesBeforeItReturns)
{
  ProbeArea area(20, 20);
  std::vector<std::string> order;
  // The area is attached inside CreateLayout, so its Init and InitValues can be seen to run within
  // Open.
  dlg.build = [&](ProbeDialog& d) { d.AttachUserArea(area, d.AddUserArea(1, kLeftTop)); };
  ASSERT_TRUE(dlg.Open(DLG_TYPE_ASYNC, 0, -1, -1, 200, 100));
  EXPECT_EQ(dlg.calls, (std::vector<std::string>{"CreateLayout", "InitValues"}));
  EXPECT_EQ(area.calls, (std::vector<std::string>{"Init", "InitValues"}));
  EXPECT_TRUE(dlg.IsOpen());
  EXPECT_EQ(host::ActiveWindow(), &dlg);
  EXPECT_TRUE(area.sizes.empty());  // sizes come with the first pump
  // The first pump lays the window out, which gives the area its one Sized call.
  Pump();
  EXPECT_EQ(area.sizes.size(), 1u);
  // A second Open of an open window only brings it to the front.
  EXPECT_TRUE(dlg.Open(DLG_TYPE_ASYNC, 0));
  // Still two calls: the second Open ran neither CreateLayout nor InitValues again.
  EXPECT_EQ(dlg.calls.size(), 2u);
}

TEST_F(DispatchTest, AFailedLayoutOpensNoWindow)
{
  // CreateLayout will return false, and Open must turn that into a failure with no window
  // registered.
  dlg.buildResult = false;
  EXPECT_FALSE(dlg.Open(DLG_TYPE_ASYNC, 0));
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_TRUE(host::OpenWindows().empty());
}

TEST_F(DispatchTest, ActionsReachCommandWithTheirMessage)
{
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  BaseContainer action(BFM_ACTION);
  action.SetInt32(BFM_ACTION_ID, 1011);
  action.SetString(BFM_ACTION_VALUE, "text");
  BaseContainer result;
  // Message answers 1 for a handled action after passing it to Command together with the whole
  // container.
  EXPECT_EQ(dlg.Message(action, result), 1);
  ASSERT_EQ(dlg.commands, (std::vector<Int32>{1011}));
  EXPECT_EQ(dlg.commandMessages[0].GetString(BFM_ACTION_VALUE), String("text"));
  // Other messages do not reach Command.
  dlg.Message(BaseContainer(FourCC("xxxx")), result);
  EXPECT_EQ(dlg.commands.size(), 1u);
}

TEST_F(DispatchTest, ClickingGadgetsSendsTheirActions)
{
  dlg.build = [](ProbeDialog& d) {
    // A one-column group stacks the four gadgets vertically, so their centres do not overlap.
    d.GroupBegin(100, kLeftTop, 1, 0, "", 0);
    d.AddButton(1, BFH_LEFT, 0, 0, "Find Next");
    d.AddCheckbox(2, BFH_LEFT, 0, 0, "Match Case");
    C4DGadget* combo = d.AddComboBox(3, BFH_LEFT);
    d.AddChild(combo, 0, "Mark All");
    d.AddChild(combo, 1, "Select All");
    d.AddButton(4, BFH_LEFT, 0, 0, "Disabled");
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  // Disabled after Open, so the click on gadget 4 below must produce no command.
  dlg.Enable(4, false);

  auto [bx, by] = Centre(dlg, 1);
  Click(bx, by);
  auto [cx, cy] = Centre(dlg, 2);
  Click(cx, cy);
  // The answer is queued before the click because the combo box shows its popup menu during the
  // click and takes the next queued answer.
  host::QueuePopupAnswer(1);
  auto [ox, oy] = Centre(dlg, 3);
  Click(ox, oy);
  auto [dx, dy] = Centre(dlg, 4);
  Click(dx, dy);

  // Only three commands: the disabled button's click was dropped.
  ASSERT_EQ(dlg.commands, (std::vector<Int32>{1, 2, 3}));
  // The checkbox reports 1 for checked, and the combo box reports the chosen child id 1.
  EXPECT_EQ(dlg.commandMessages[1].GetInt32(BFM_ACTION_VALUE), 1);
  EXPECT_EQ(dlg.commandMessages[2].GetInt32(BFM_ACTION_VALUE), 1);
  Bool checked = false;
  ASSERT_TRUE(dlg.GetBool(2, checked));
  EXPECT_TRUE(checked);
  Int32 choice = -1;
  ASSERT_TRUE(dlg.GetInt32(3, choice));
  EXPECT_EQ(choice, 1);
  // The combo box offered its entries as a popup menu.
  ASSERT_EQ(host::ModalRecords().size(), 1u);
  // The popup's container maps each child id to its text, so id 1 holds "Select All".
  EXPECT_EQ(host::ModalRecords()[0].menu.GetString(1), String("Select All"));

  // The child with the id 0 can be chosen too; an answer that is no child cancels.
  host::QueuePopupAnswer(0);
  Click(ox, oy);
  // 7 matches no child, so the popup is recorded as not accepted, no command is sent and the value
  // stays 0.
  host::QueuePopupAnswer(7);
  Click(ox, oy);
  ASSERT_EQ(dlg.commands, (std::vector<Int32>{1, 2, 3, 3}));
  EXPECT_EQ(dlg.commandMessages[3].GetInt32(BFM_ACTION_VALUE), 0);
  ASSERT_TRUE(dlg.GetInt32(3, choice));
  EXPECT_EQ(choice, 0);
  EXPECT_FALSE(host::ModalRecords().back().accepted);
}

TEST_F(DispatchTest, GadgetValuesReadBackInEitherType)
{
  dlg.build = [](ProbeDialog& d) {
    d.AddCheckbox(1, BFH_LEFT, 0, 0, "a");
    d.AddStaticText(2, BFH_LEFT, 0, 0, "status", 0);
    d.AddEditText(3, BFH_LEFT);
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  Bool b = false;
  Int32 i = -1;
  Float f = -1;
  String s;
  // A checkbox value can be written as Int32 and read as Bool, and the other way round; 1 reads as
  // true.
  ASSERT_TRUE(dlg.SetInt32(1, 1));
  ASSERT_TRUE(dlg.GetBool(1, b));
  EXPECT_TRUE(b);
  ASSERT_TRUE(dlg.SetBool(1, false));
  ASSERT_TRUE(dlg.GetInt32(1, i));
  EXPECT_EQ(i, 0);
  // With the range 0 to 10, 50 is stored as 10.
  ASSERT_TRUE(dlg.SetInt32(3, 50, 0, 10));
  dlg.GetInt32(3, i);
  EXPECT_EQ(i, 10);  // clamped to the range given
  ASSERT_TRUE(dlg.SetFloat(3, 2.5));
  ASSERT_TRUE(dlg.GetFloat(3, f));
  EXPECT_DOUBLE_EQ(f, 2.5);
  // The same edit field answers an Int32 read after a Float write; 2.5 reads back as 2.
  dlg.GetInt32(3, i);
  EXPECT_EQ(i, 2);
  // Static text takes a string value like an edit field does.
  ASSERT_TRUE(dlg.SetString(2, "Found... "));
  ASSERT_TRUE(dlg.GetString(2, s));
  EXPECT_EQ(s, String("Found... "));
  // Unknown ids fail without touching the outputs.
  EXPECT_FALSE(dlg.GetString(99, s));
  EXPECT_FALSE(dlg.SetBool(99, true));
  EXPECT_FALSE(dlg.Enable(99, true));
  // s still holds the earlier text, so a failed GetString leaves its output untouched.
  EXPECT_EQ(s, String("Found... "));
}

TEST_F(DispatchTest, EnablingFollowsTheGroupsAbove)
{
  dlg.build = [](ProbeDialog& d) {
    d.GroupBegin(1000, kLeftTop, 1, 0, "", 0);
    d.AddButton(1011, BFH_LEFT, 0, 0, "Find Next");
    d.GroupEnd();
  };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  EXPECT_TRUE(dlg.IsEnabled(1011));
  // Disabling the group makes its children report disabled and ignore clicks, even though the
  // button's own state was never changed.
  dlg.Enable(1000, false);
  EXPECT_FALSE(dlg.IsEnabled(1011));
  auto [x, y] = Centre(dlg, 1011);
  Click(x, y);
  EXPECT_TRUE(dlg.commands.empty());
  dlg.Enable(1000, true);
  Click(x, y);
  EXPECT_EQ(dlg.commands, (std::vector<Int32>{1011}));
}

TEST_F(DispatchTest, AnAreasParentMessageArrivesBeforeSendParentMessageReturns)
{
  ProbeArea area(40, 20);
  dlg.build = [&](ProbeDialog& d) {
    d.GroupBegin(10, kLeftTop, 1, 0, "", 0);
    // The area sits inside group 10, which LayoutFlushGroup empties later in the test.
    d.AttachUserArea(area, d.AddUserArea(1015694, kLeftTop));
    d.GroupEnd();
  };
  bool seen = false;
  dlg.onCommand = [&](Int32 id, const BaseContainer&) { seen = id == 1015694; };
  ASSERT_TRUE(OpenSized(dlg, 0, 0));
  BaseContainer action(BFM_ACTION);
  action.SetInt32(BFM_ACTION_ID, 1015694);
  // The message reaches the dialog's Command synchronously, so seen is already set when
  // SendParentMessage returns.
  ASSERT_TRUE(area.SendParentMessage(action));
  EXPECT_TRUE(seen);
  // A detached area has nobody to tell.
  dlg.LayoutFlushGroup(10);
  seen = false;
  // Once the group is flushed the area is no longer attached, and SendParentMessage returns false.
  EXPECT_FALSE(area.SendParentMessage(action));
  EXPECT_FALSE(seen);
}

TEST_F(DispatchTest, SubDialogsTalkToTheDialogThatHoldsThem)
{
  // A sub-dialog whose layout holds one user area and which logs the id of every message it
  // receives.
  class Inner : public SubDialog
  {
  public:
    Bool CreateLayout() override
    {
      AttachUserArea(area, AddUserArea(1015694, BFH_SCALEFIT | BFV_SCALEFIT));
      return true;
    }
    Int32 Message(const BaseContainer& msg, BaseContainer& result) override
    {
      ids.push_back(msg.GetId());
      return SubDialog::Message(msg, result);
    }
    ProbeArea area{50, 30};
    std::vector<Int32> ids;
  } inner;

  // Only a placeholder with id 77 is created here; the real sub-dialog is attached to it after
  // Open.
  dlg.build = [](ProbeDialog& d) { d.AddSubDialog(77, BFH_SCALEFIT | BFV_SCALEFIT, 60, 40); };
  ASSERT_TRUE(OpenSized(dlg, 200, 100));
  // The sub-dialog takes over the placeholder's id 77, as GetId confirms below.
  ASSERT_TRUE(dlg.AttachSubDialog(&inner, 77));
  // The pump lays out the sub-dialog's area, which gives it its one Sized call.
  Pump();
  EXPECT_EQ(inner.GetId(), 77);
  EXPECT_TRUE(inner.IsOpen());
  EXPECT_EQ(inner.area.GetDialog(), &inner);
  EXPECT_EQ(inner.area.sizes.size(), 1u);
  // Gadgets of a shown sub-dialog are found through the dialog that shows it.
  const host::Gadget* innerArea = host::FindGadget(dlg, 1015694);
  ASSERT_NE(innerArea, nullptr);
  EXPECT_EQ(innerArea->owner, &inner);
  EXPECT_EQ(host::FindGadget(dlg, 77)->owner, &dlg);

  BaseContainer fromArea(FourCC("test"));
  // A message from the inner area goes to the sub-dialog's Message, not to the outer dialog's.
  inner.area.SendParentMessage(fromArea);
  EXPECT_EQ(inner.ids.back(), FourCC("test"));

  BaseContainer report(BFM_ACTION);
  report.SetInt32(BFM_ACTION_ID, inner.GetId());
  // The sub-dialog's own action reaches the outer dialog's Command under the sub-dialog's id 77.
  ASSERT_TRUE(inner.SendParentMessage(report));
  ASSERT_EQ(dlg.commands, (std::vector<Int32>{77}));

  // A top-level dialog has no parent: the host keeps what it sends.
  dlg.SendParentMessage(BaseContainer(FourCC("orph")));
  ASSERT_EQ(host::UnparentedMessages().size(), 1u);
  EXPECT_EQ(host::UnparentedMessages()[0].GetId(), FourCC("orph"));
}

TEST_F(DispatchTest, MenuPicksReachCommandUnlessDisabled)
{
  dlg.build = [](ProbeDialog& d) {
    // Clears any earlier menu before the two submenus are built.
    d.MenuFlushAll();
    d.MenuSubBegin("Search In");
    d.MenuAddString(1030, "Whole Text");
    d.MenuAddString(1031, "Exclude Comments");
    d.MenuSubEnd();
    d.MenuSubBegin("RegExp");
    d.MenuAddString(2000, " .     Any single character");
    d.MenuAddSeparator();
    d.MenuAddString(2008, " {1}     Exactly n times");
    d.MenuSubEnd();
    EXPECT_TRUE(d.MenuFinished());
    // Whole Text starts enabled and checked.
    d.MenuInitString(1030, true, true);
  };
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  const auto& menu = host::DialogMenu(dlg);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[1].text, String("RegExp"));
  ASSERT_EQ(menu[1].children.size(), 3u);
  // The separator counts as a child, so RegExp has three entries with the separator in the middle.
  EXPECT_TRUE(menu[1].children[1].separator);
  EXPECT_TRUE(host::FindMenuEntry(dlg, 1030)->checked);

  // Menu entries answer SetBool by setting their check mark.
  dlg.SetBool(1031, true);
  dlg.SetBool(1030, false);
  EXPECT_TRUE(host::FindMenuEntry(dlg, 1031)->checked);
  EXPECT_FALSE(host::FindMenuEntry(dlg, 1030)->checked);

  EXPECT_TRUE(host::ChooseMenuEntry(dlg, 2008));
  dlg.Enable(1031, false);
  // A disabled entry and an unknown id are both refused, so only 2008 reached Command.
  EXPECT_FALSE(host::ChooseMenuEntry(dlg, 1031));
  EXPECT_FALSE(host::ChooseMenuEntry(dlg, 4242));
  EXPECT_EQ(dlg.commands, (std::vector<Int32>{2008}));
}

TEST_F(DispatchTest, CloseRequestsAskTheDialog)
{
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  // AskClose answering true refuses the close.
  dlg.refuseClose = true;
  EXPECT_FALSE(host::RequestClose(dlg));
  EXPECT_TRUE(dlg.IsOpen());
  // The host sent BFM_CHECKCLOSE to ask before it gave up.
  EXPECT_EQ(dlg.MessageIds().back(), BFM_CHECKCLOSE);
  dlg.refuseClose = false;
  EXPECT_TRUE(host::RequestClose(dlg));
  EXPECT_FALSE(dlg.IsOpen());
  // Close itself does not ask.
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  dlg.refuseClose = true;
  // Close does not consult AskClose, so it closes even with refuseClose set; a second Close on the
  // closed dialog returns false.
  EXPECT_TRUE(dlg.Close());
  EXPECT_FALSE(dlg.Close());
}

TEST_F(DispatchTest, TitleAndColoursAreAnsweredByTheHost)
{
  dlg.build = [](ProbeDialog& d) { d.SetTitle("Find | Replace"); };
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  EXPECT_EQ(host::DialogTitle(dlg), String("Find | Replace"));
  dlg.SetTitle("Find");
  EXPECT_EQ(host::DialogTitle(dlg), String("Find"));

  Int32 r = -1, g = -1, b = -1;
  ASSERT_TRUE(dlg.GetColorRGB(COLOR_BG, r, g, b));
  EXPECT_LT(r, 128);  // a dark theme
  EXPECT_FALSE(dlg.GetColorRGB(123456, r, g, b));
  // The host's colour query fails for this id from now on.
  host::FailInterfaceColor(COLOR_TEXT);
  EXPECT_FALSE(dlg.GetColorRGB(COLOR_TEXT, r, g, b));
  // 300 is out of range for a channel, and the host answers 255 in its place.
  host::SetInterfaceColor(COLOR_TEXT, 1, 2, 300);
  ASSERT_TRUE(dlg.GetColorRGB(COLOR_TEXT, r, g, b));
  EXPECT_EQ((std::vector<Int32>{r, g, b}), (std::vector<Int32>{1, 2, 255}));
}

}  // namespace

namespace {

// A custom GUI whose support for layout switching is fixed at construction and which counts change
// notifications.
class SwitchingGui : public iCustomGui
{
public:
  SwitchingGui(const BaseContainer& settings, bool supports) : iCustomGui(settings, nullptr), m_supports(supports) {}
  Bool SupportLayoutSwitch() override { return m_supports; }
  void LayoutModeChanged() override { ++changes; }
  int changes = 0;

private:
  bool m_supports;
};

TEST_F(DispatchTest, LayoutModeChangesReachACustomGuiOnlyWhenItSwitches)
{
  BaseContainer settings;
  settings.SetInt32(FourCC("zoom"), 5);
  SwitchingGui gui(settings, true);
  EXPECT_EQ(gui.GetSettings().GetInt32(FourCC("zoom")), 5);
  // DialogFromHandle maps the handle from Get back to the GUI, and maps null to null.
  EXPECT_EQ(DialogFromHandle(gui.Get()), &gui);
  EXPECT_EQ(DialogFromHandle(nullptr), nullptr);
  // Setting the same mode twice notifies only once; switching to another mode notifies again,
  // which gives 2.
  gui.SetLayoutMode(LAYOUTMODE_MAXIMIZED);
  gui.SetLayoutMode(LAYOUTMODE_MAXIMIZED);
  gui.SetLayoutMode(LAYOUTMODE_MINIMIZED);
  EXPECT_EQ(gui.changes, 2);
  EXPECT_EQ(gui.GetLayoutMode(), LAYOUTMODE_MINIMIZED);

  SwitchingGui fixed(settings, false);
  // A GUI without layout-switch support never gets LayoutModeChanged.
  fixed.SetLayoutMode(LAYOUTMODE_MAXIMIZED);
  EXPECT_EQ(fixed.changes, 0);
  // The default message handling forwards nothing to a parent.
  BaseContainer action(BFM_ACTION);
  action.SetInt32(BFM_ACTION_ID, 1015694);
  BaseContainer result;
  // The GUI's default Message neither forwards the action nor keeps it as an unparented message.
  gui.Message(action, result);
  EXPECT_TRUE(host::UnparentedMessages().empty());
}

TEST_F(DispatchTest, CoreMessagesReachOpenDialogsAndTheirAreas)
{
  // The same type serves two dialogs: open is opened below, while closed never is.
  struct CoreDialog : gui_test::ProbeDialog {
    Bool CoreMessage(Int32 id, const BaseContainer&) override
    {
      ids.push_back(id);
      return true;
    }
    std::vector<Int32> ids;
  } open, closed;
  struct CoreArea : ProbeArea {
    Bool CoreMessage(Int32 id, const BaseContainer&) override
    {
      ids.push_back(id);
      return true;
    }
    std::vector<Int32> ids;
  } area;
  open.build = [&](gui_test::ProbeDialog& d) { d.AttachUserArea(area, d.AddUserArea(1, BFH_LEFT | BFV_TOP)); };
  ASSERT_TRUE(open.Open(DLG_TYPE_ASYNC, 0));
  // Core messages reach only open dialogs and the user areas inside them.
  host::SendCoreMessage(7, BaseContainer());
  EXPECT_EQ(open.ids, (std::vector<Int32>{7}));
  EXPECT_EQ(area.ids, (std::vector<Int32>{7}));
  EXPECT_TRUE(closed.ids.empty());
}

}  // namespace
