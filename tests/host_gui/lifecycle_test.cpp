// Window lifetime: Close hides at once, DestroyWindow runs from the next pump after the
// closing command has returned, and the host never touches a dialog after DestroyWindow.
#include "gui_harness.h"
#include "gui_probes.h"
#include "host/world.h"

using gui_test::ProbeArea;
using gui_test::ProbeDialog;

namespace {

class LifecycleTest : public host::testing::HostTest
{
};

TEST_F(LifecycleTest, ADialogClosingItselfInCommandIsDestroyedAfterCommandReturns)
{
  ProbeDialog dlg;
  std::vector<std::string> trace;
  dlg.onCommand = [&](Int32 id, const BaseContainer&) {
    if (id != 1027) return;
    trace.push_back("close");
    dlg.Close();
    trace.push_back(dlg.IsOpen() ? "still open" : "hidden");
  };
  dlg.onDestroy = [&] { trace.push_back("destroy"); };
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  BaseContainer action(BFM_ACTION);
  action.SetInt32(BFM_ACTION_ID, 1027);
  BaseContainer result;
  // The command handler runs inside this call, so by the time it returns the window is already
  // hidden but DestroyWindow has not run yet.
  dlg.Message(action, result);
  trace.push_back("command returned");
  // Close has already taken the window out of the open list even though no pump has run, so
  // "hidden" is recorded before "command returned".
  EXPECT_TRUE(host::OpenWindows().empty());
  Pump();
  EXPECT_EQ(trace, (std::vector<std::string>{"close", "hidden", "command returned", "destroy"}));
  // A second pump must not destroy the window again: the pending destruction is used up by the
  // first pump.
  Pump();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "destroy"), 1);
}

// A dialog that frees itself when its window is destroyed, as the shared find dialog does.
class SelfFreeingDialog : public ProbeDialog
{
public:
  // The destructor sets the flag the test passes in, so the test can see the delete without
  // touching the freed object.
  explicit SelfFreeingDialog(bool* freed) : m_freed(freed) {}
  ~SelfFreeingDialog() override { *m_freed = true; }
  // Deletes the dialog from inside the host's own call, so such an object must be allocated with
  // new and have no other owner.
  void DestroyWindow() override { delete this; }

  ProbeArea area{30, 20};

private:
  bool* m_freed;
};

TEST_F(LifecycleTest, ADialogMayFreeItselfInDestroyWindow)
{
  bool freed = false;
  // A raw new, not a smart pointer, because DestroyWindow deletes the dialog and a second owner
  // would free it again.
  auto* dlg = new SelfFreeingDialog(&freed);
  dlg->build = [](ProbeDialog& d) {
    auto& self = static_cast<SelfFreeingDialog&>(d);
    d.AttachUserArea(self.area, d.AddUserArea(1008, BFH_LEFT | BFV_TOP));
    // The area gets the focus, so the host still refers to an area of this dialog at the moment
    // the dialog frees itself.
    d.Activate(1008);
  };
  dlg->onCommand = [dlg](Int32, const BaseContainer&) { dlg->Close(); };
  ASSERT_TRUE(OpenSized(*dlg, 100, 50));
  BaseContainer action(BFM_ACTION);
  action.SetInt32(BFM_ACTION_ID, 1);
  BaseContainer result;
  dlg->Message(action, result);
  EXPECT_FALSE(freed);
  // Pumps and a core message after the free check that the host holds no reference to the deleted
  // dialog or its area.
  Pump();  // frees the dialog; under the address sanitizer any later touch would be reported
  EXPECT_TRUE(freed);
  Pump();
  host::SendCoreMessage(1, BaseContainer());
}

TEST_F(LifecycleTest, ReopeningBeforeThePumpKeepsTheDialog)
{
  ProbeDialog dlg;
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  dlg.Close();
  // Opening again before any pump cancels the pending destruction, which is why DestroyWindow is
  // never called and CreateLayout runs twice.
  ASSERT_TRUE(dlg.Open(DLG_TYPE_ASYNC, 0));
  Pump();
  EXPECT_TRUE(dlg.IsOpen());
  EXPECT_EQ(std::count(dlg.calls.begin(), dlg.calls.end(), "DestroyWindow"), 0);
  EXPECT_EQ(std::count(dlg.calls.begin(), dlg.calls.end(), "CreateLayout"), 2);
}

TEST_F(LifecycleTest, DestroyingAnOpenDialogOrAnAttachedAreaLeavesTheHostSound)
{
  auto area = std::make_unique<ProbeArea>(30, 20);
  auto dlg = std::make_unique<ProbeDialog>();
  ProbeArea* raw = area.get();
  dlg->build = [raw](ProbeDialog& d) {
    d.AttachUserArea(*raw, d.AddUserArea(1, BFH_LEFT | BFV_TOP));
    d.Activate(1);
  };
  ASSERT_TRUE(OpenSized(*dlg, 100, 50));
  area->Redraw();
  // The area is destroyed while still attached; the pump and the click that follow reach its
  // gadget with no area behind it.
  area.reset();  // the gadget lets go of it
  Pump();
  Click(10, 10);
  dlg->Close();
  dlg.reset();  // closed but not yet destroyed: the pending destruction is dropped
  Pump();
  EXPECT_TRUE(host::OpenWindows().empty());

  ProbeDialog open;
  ASSERT_TRUE(OpenSized(open, 100, 50));
  {
    ProbeDialog other;
    ASSERT_TRUE(OpenSized(other, 100, 50));
    EXPECT_EQ(host::ActiveWindow(), &other);
  }
  EXPECT_EQ(host::ActiveWindow(), &open);
  Pump();
}

TEST_F(LifecycleTest, AnAreaDestroyedWhileItsWindowPaintsIsNotTouched)
{
  ProbeDialog dlg;
  auto first = std::make_unique<ProbeArea>(30, 20);
  auto second = std::make_unique<ProbeArea>(30, 20);
  dlg.build = [&](ProbeDialog& d) {
    d.AttachUserArea(*first, d.AddUserArea(1, BFH_LEFT | BFV_TOP));
    d.AttachUserArea(*second, d.AddUserArea(2, BFH_LEFT | BFV_TOP));
  };
  ASSERT_TRUE(OpenSized(dlg, 100, 80));
  // Drawing the first area destroys the second while the second's own redraw is still queued for
  // the same pump.
  first->onDraw = [&](ProbeArea&) { second.reset(); };
  first->Redraw();
  second->Redraw();
  Pump();
  EXPECT_EQ(second, nullptr);
  // The gadget's area pointer is cleared when the area dies, so the queued redraw is dropped
  // instead of reaching freed memory.
  EXPECT_EQ(host::FindGadget(dlg, 2)->area, nullptr);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, TimersRunFromThePumpOnceTheirTimeHasCome)
{
  struct TimedArea : ProbeArea {
    using ProbeArea::ProbeArea;
    void Timer(const BaseContainer&) override { ++ticks; }
    int ticks = 0;
  } area(20, 20);
  struct TimedDialog : ProbeDialog {
    void Timer(const BaseContainer& msg) override
    {
      ++ticks;
      lastId = msg.GetId();
    }
    int ticks = 0;
    Int32 lastId = 0;
  } dlg;
  dlg.build = [&](ProbeDialog& d) { d.AttachUserArea(area, d.AddUserArea(1, BFH_LEFT | BFV_TOP)); };
  ASSERT_TRUE(OpenSized(dlg, 100, 50));
  // Trace: the dialog's first tick comes at clock 110, not 50. At 310 it has ticked only twice,
  // although 200 more units have passed. The area's 250 period is reached by 310, so it ticks
  // once.
  dlg.SetTimer(100);
  area.SetTimer(250);
  host::AdvanceClock(50);
  Pump();
  EXPECT_EQ(dlg.ticks, 0);
  host::AdvanceClock(60);
  EXPECT_EQ(dlg.ticks, 0);  // only the pump runs timers
  Pump();
  EXPECT_EQ(dlg.ticks, 1);
  EXPECT_EQ(dlg.lastId, BFM_TIMER_MESSAGE);
  EXPECT_EQ(area.ticks, 0);
  host::AdvanceClock(200);
  Pump();
  EXPECT_EQ(dlg.ticks, 2);
  EXPECT_EQ(area.ticks, 1);
  // Stopping the dialog timer and closing the window stop both counters, even after 1000 more
  // units.
  dlg.SetTimer(0);
  dlg.Close();
  host::AdvanceClock(1000);
  Pump();
  EXPECT_EQ(dlg.ticks, 2);
  EXPECT_EQ(area.ticks, 1);  // a closed window's areas get no ticks
}

}  // namespace
