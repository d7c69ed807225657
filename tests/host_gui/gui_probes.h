// Dialogs and user areas that record what the host does to them.
#pragma once

#include "c4d.h"
#include "host/gui.h"

#include <functional>
#include <string>
#include <vector>

namespace gui_test {

// A user area with a fixed minimum size that records sizes, paints, input and messages.
class ProbeArea : public GeUserArea
{
public:
  // GetMinSize reports these values to the layout, so a test controls the area's box through them.
  ProbeArea(Int32 w = 0, Int32 h = 0) : minW(w), minH(h) {}

  Bool Init() override
  {
    calls.push_back("Init");
    return true;
  }
  Bool InitValues() override
  {
    calls.push_back("InitValues");
    return true;
  }
  Bool GetMinSize(Int32& w, Int32& h) override
  {
    // Counts how often the layout asked, so a test can see whether a relayout queried the area.
    ++minSizeQueries;
    w = minW;
    h = minH;
    return true;
  }
  void Sized(Int32 w, Int32 h) override { sizes.push_back({w, h}); }
  void DrawMsg(Int32, Int32, Int32, Int32, const BaseContainer& msg) override
  {
    reasons.push_back(msg.GetInt32(BFM_DRAW_REASON));
    // onDraw runs after the draw reason is logged, so a test can paint or inspect during the draw.
    if (onDraw) onDraw(*this);
  }
  Bool InputEvent(const BaseContainer& msg) override
  {
    inputs.push_back(msg);
    // When onInput is set it decides the answer; otherwise takesInput does, and false leaves the
    // event to others, as when the wheel scrolls the group beneath.
    return onInput ? onInput(*this, msg) : takesInput;
  }
  Int32 Message(const BaseContainer& msg, BaseContainer& result) override
  {
    messages.push_back(msg.GetId());
    // onMessage replaces the default handling instead of adding to it.
    if (onMessage) return onMessage(msg, result);
    return GeUserArea::Message(msg, result);
  }

  Int32 minW, minH;
  bool takesInput = true;
  int minSizeQueries = 0;
  std::vector<std::string> calls;
  std::vector<std::pair<Int32, Int32>> sizes;
  std::vector<Int32> reasons;
  std::vector<BaseContainer> inputs;
  std::vector<Int32> messages;
  std::function<void(ProbeArea&)> onDraw;
  std::function<Bool(ProbeArea&, const BaseContainer&)> onInput;
  std::function<Int32(const BaseContainer&, BaseContainer&)> onMessage;
};

// A dialog whose layout a test supplies, recording the host's calls.
class ProbeDialog : public GeDialog
{
public:
  Bool CreateLayout() override
  {
    calls.push_back("CreateLayout");
    // build fills the layout, and buildResult decides whether CreateLayout reports success, so a
    // test can make Open fail.
    if (build) build(*this);
    return buildResult;
  }
  Bool InitValues() override
  {
    calls.push_back("InitValues");
    return true;
  }
  Bool Command(Int32 id, const BaseContainer& msg) override
  {
    commands.push_back(id);
    commandMessages.push_back(msg);
    if (onCommand) onCommand(id, msg);
    return true;
  }
  // AskClose returns true to refuse, so refuseClose is passed through as it is.
  Bool AskClose() override { return refuseClose; }
  void DestroyWindow() override
  {
    calls.push_back("DestroyWindow");
    if (onDestroy) onDestroy();
  }
  Int32 Message(const BaseContainer& msg, BaseContainer& result) override
  {
    // Every message is logged, including those the dialog then takes.
    messages.push_back(msg);
    if (onMessage) onMessage(msg);
    // Answering 1 before the base handling runs stops the key here, so it never reaches the
    // focused area.
    if (takeKeys && msg.GetId() == BFM_INPUT && msg.GetInt32(BFM_INPUT_DEVICE) == BFM_INPUT_KEYBOARD) return 1;
    return GeDialog::Message(msg, result);
  }

  std::function<void(ProbeDialog&)> build;
  bool buildResult = true;
  bool refuseClose = false;
  // Answers keys with 1: the dialog takes them.
  bool takeKeys = false;
  std::vector<std::string> calls;
  std::vector<Int32> commands;
  std::vector<BaseContainer> commandMessages;
  std::vector<BaseContainer> messages;
  std::function<void(Int32, const BaseContainer&)> onCommand;
  std::function<void(const BaseContainer&)> onMessage;
  std::function<void()> onDestroy;

  // Message ids received, in order.
  std::vector<Int32> MessageIds() const
  {
    std::vector<Int32> ids;
    for (auto& m : messages) ids.push_back(m.GetId());
    return ids;
  }
};

// The layout box of gadget `id`.
inline host::Box BoxOf(const GeDialog& dlg, Int32 id)
{
  host::Gadget* g = host::FindGadget(dlg, id);
  // An unknown id gives a box of -1s instead of a null pointer.
  return g ? g->box : host::Box{-1, -1, -1, -1};
}

}  // namespace gui_test
