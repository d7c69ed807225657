// Input as the host delivers it: keys, mouse buttons, double clicks, the wheel, cursor
// requests, user scrolling, menu picks and close requests.
#include "gui_state.h"

#include "c4d_general.h"
#include "c4d_gui_services.h"
#include "host/world.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

bool IsOpenWindow(GeDialog* dlg)
{
  auto& w = World().windows;
  return dlg && std::find(w.begin(), w.end(), dlg) != w.end();
}

// Every visible gadget of the window in painting order; the last one under a point is the
// one the pointer hits.
void Collect(Gadget& g, std::vector<Gadget*>& out)
{
  // A hidden gadget drops its whole subtree, including any dialog embedded in it, so nothing under
  // it can be hit.
  if (g.hidden) return;
  out.push_back(&g);
  for (auto& c : g.children) Collect(*c, out);
  // An embedded dialog's gadgets come after the host gadget's own children, so they are later in
  // painting order and win the hit test over them.
  if (g.subDialog) Collect(*g.subDialog->State().root, out);
}

// Tests the clip rather than the box, so parts scrolled out of a scroll group's view cannot be
// hit. The root is skipped, so a point over bare window background hits nothing. For example, with
// a button inside a group, the group is collected first and the button later, so the button is
// returned.
Gadget* HitTest(GeDialog* window, Int32 x, Int32 y)
{
  std::vector<Gadget*> all;
  Collect(*window->State().root, all);
  Gadget* hit = nullptr;
  for (Gadget* g : all)
    if (g->kind != GadgetKind::Root && g->clip.Contains(x, y)) hit = g;
  return hit;
}

// Walks up the parent chain. At the root of an embedded dialog it continues from the gadget that
// hosts that dialog. The walk ends with null at a top-level root, whose dialog has no host gadget.
Gadget* EnclosingScrollGroup(Gadget* g)
{
  for (Gadget* p = g; p;) {
    if (p->kind == GadgetKind::ScrollGroup) return p;
    if (p->parent)
      p = p->parent;
    else
      p = p->owner->State().hostGadget;
  }
  return nullptr;
}

// Holds the qualifier keys (and the key being delivered) down for the length of one event.
class HeldKeys
{
public:
  // Presses shift, control and alt according to the qualifier bits. The destructor releases all
  // three, and the delivered key, whatever was pressed. Copying is deleted so the release happens
  // once.
  HeldKeys(Int32 qualifiers, Int32 key) : m_key(key)
  {
    World().qualifiers = qualifiers;
    SetKeyDown(KEY_SHIFT, (qualifiers & QUALIFIER_SHIFT) != 0);
    SetKeyDown(KEY_CONTROL, (qualifiers & QUALIFIER_CTRL) != 0);
    SetKeyDown(KEY_ALT, (qualifiers & QUALIFIER_ALT) != 0);
    if (m_key) SetKeyDown(m_key, true);
  }
  ~HeldKeys()
  {
    SetKeyDown(KEY_SHIFT, false);
    SetKeyDown(KEY_CONTROL, false);
    SetKeyDown(KEY_ALT, false);
    if (m_key) SetKeyDown(m_key, false);
    World().qualifiers = 0;
  }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

private:
  Int32 m_key;
};

Int32 HostQualifiers(Int32 qualifiers)
{
  // Translates QUALIFIER_* bits into the Q* flags of input messages and drops any other bit. For
  // example, SHIFT|ALT becomes QSHIFT|QALT.
  return ((qualifiers & QUALIFIER_SHIFT) ? QSHIFT : 0) | ((qualifiers & QUALIFIER_CTRL) ? QCTRL : 0) |
         ((qualifiers & QUALIFIER_ALT) ? QALT : 0);
}

BaseContainer Action(Int32 id)
{
  BaseContainer msg(BFM_ACTION);
  msg.SetInt32(BFM_ACTION_ID, id);
  return msg;
}

Int32 Send(GeDialog* dlg, const BaseContainer& msg)
{
  // The result container is thrown away; callers only see the return value of Message.
  BaseContainer result;
  return dlg->Message(msg, result);
}

// A combo box or popup button opens its entries as a popup menu, answered from the popup
// queue like any other; unlike a menu, its entries may have the id 0.
void ChooseEntry(Gadget& g)
{
  GuiWorld& world = World();
  ModalRecord record;
  record.kind = ModalKind::PopupMenu;
  Box w = WindowState(g.owner).window;
  record.x = w.x + g.box.x;
  record.y = w.y + g.box.y + g.box.h;
  for (auto& e : g.entries) record.menu.InsData(e.first, GeData(e.second));
  if (!world.popupAnswers.empty()) {
    const auto [accepted, choice] = world.popupAnswers.front();
    world.popupAnswers.pop_front();
    const std::string wanted = choice.label.ToUtf8();
    // An answer with an empty label picks an entry by id; otherwise it matches the parsed label
    // text and ignores the id.
    const auto offered = std::find_if(g.entries.begin(), g.entries.end(), [&, id = choice.id](const auto& e) {
      return wanted.empty() ? e.first == id : ParseMenuLabel(e.second).text == wanted;
    });
    record.askedLabel = choice.label;
    // A queued answer counts as accepted only if it names an offered entry; otherwise answerId is
    // 0. With an empty queue the record keeps its defaults but is still logged.
    record.accepted = accepted && offered != g.entries.end();
    record.answerId = record.accepted ? offered->first : 0;
  }
  world.records.push_back(record);
  if (!record.accepted) return;
  // Owner and id are copied before anything is sent, since the dialog's handler may rebuild the
  // layout that holds g.
  const Int32 chosen = record.answerId;
  GeDialog* owner = g.owner;
  Int32 id = g.id;
  // Only a combo box keeps the choice as its value; a popup button reports it only through
  // BFM_ACTION_VALUE.
  if (g.kind == GadgetKind::ComboBox) g.value = GeData(chosen);
  MarkFrame(owner);
  BaseContainer msg = Action(id);
  msg.SetInt32(BFM_ACTION_VALUE, chosen);
  Send(owner, msg);
}

void ClickListView(Gadget& g, Int32 y, bool doubleClick)
{
  auto* list = dynamic_cast<SimpleListView*>(g.listView);
  if (!list) return;
  // Rows are the font height plus 2, below a one-pixel top border. With font height 14, a click at
  // box.y + 35 gives (35 - 1) / 16 = 2, so it lands on the third visible line.
  Int32 rowH = GuiFont(FONT_DEFAULT).Height() + 2;
  Int32 line = list->FirstVisibleLine() + (y - g.box.y - 1) / rowH;
  Int32 id = 0;
  if (y < g.box.y + 1 || !list->GetItemLine(line, &id, nullptr)) return;
  BaseSelect selection;
  // A click replaces the whole selection with the one clicked item.
  selection.Select(id);
  list->SetSelection(&selection);
  BaseContainer msg = Action(g.id);
  msg.SetInt32(BFM_ACTION_VALUE, doubleClick ? LV_SIMPLE_DOUBLECLICK : LV_SIMPLE_SELECTIONCHANGED);
  msg.SetInt32(LV_SIMPLE_ITEM_ID, id);
  Send(g.owner, msg);
}

BaseContainer MouseMessage(Int32 channel, Int32 x, Int32 y, Int32 qualifiers, bool doubleClick, Float wheel)
{
  BaseContainer msg(BFM_INPUT);
  msg.SetInt32(BFM_INPUT_DEVICE, BFM_INPUT_MOUSE);
  msg.SetInt32(BFM_INPUT_CHANNEL, channel);
  msg.SetInt32(BFM_INPUT_X, x);
  msg.SetInt32(BFM_INPUT_Y, y);
  msg.SetInt32(BFM_INPUT_QUALIFIER, HostQualifiers(qualifiers));
  msg.SetBool(BFM_INPUT_DOUBLECLICK, doubleClick);
  if (channel == BFM_INPUT_MOUSEWHEEL) msg.SetFloat(BFM_INPUT_VALUE_REAL, wheel);
  return msg;
}

bool ScrollBy(Gadget& group, Float wheel)
{
  Int32 maxY = std::max<Int32>(0, group.contentH - group.viewport.h);
  // The wheel value is clamped before the cast, so the conversion to Int32 cannot overflow. A
  // positive value scrolls up. For example, with contentH 500 and viewport 200, maxY is 300; at
  // offset 100 a wheel of 120 gives -20, which is clamped to 0.
  Int32 step = static_cast<Int32>(std::clamp(wheel, -1.0e6, 1.0e6));
  Int32 y = std::clamp<Int32>(group.offsetY - step, 0, maxY);
  // When the offset is already at its limit, false tells the caller that the wheel was not used.
  if (y == group.offsetY) return false;
  return ScrollGroupTo(*group.owner, group.id, group.offsetX, y);
}

}  // namespace

bool SendKey(Int32 channel, const String& text, Int32 qualifiers)
{
  GeDialog* window = World().active;
  if (!IsOpenWindow(window)) return false;
  HeldKeys held(qualifiers, channel);
  BaseContainer msg(BFM_INPUT);
  msg.SetInt32(BFM_INPUT_DEVICE, BFM_INPUT_KEYBOARD);
  msg.SetInt32(BFM_INPUT_CHANNEL, channel);
  msg.SetInt32(BFM_INPUT_QUALIFIER, HostQualifiers(qualifiers));
  msg.SetInt32(BFM_INPUT_VALUE, 1);
  msg.SetString(BFM_INPUT_ASC, text);
  // The dialog that holds the focus sees every key first; then the focused area gets it,
  // unless the dialog took the key (a non-zero answer) or closed its window meanwhile.
  Gadget* focus = window->State().focus;
  GeDialog* target = focus ? focus->owner : window;
  // The focused gadget's own dialog, which may be an embedded one, receives the key first.
  if (Send(target, msg) != 0) return true;
  if (!IsOpenWindow(window)) return true;
  // The focus is read again because the dialog's handler may have moved it.
  focus = window->State().focus;
  if (focus && focus->area && EffectivelyEnabled(*focus)) focus->area->InputEvent(msg);
  return true;
}

bool SendMouse(Int32 channel, Int32 x, Int32 y, Int32 qualifiers, bool doubleClick, Float wheel)
{
  GeDialog* window = World().active;
  if (!IsOpenWindow(window)) return false;
  Gadget* g = HitTest(window, x, y);
  // Nothing is pressed or moved for a miss or a disabled gadget.
  if (!g || !EffectivelyEnabled(*g)) return false;
  HeldKeys held(qualifiers, 0);
  Box w = window->State().window;
  // The pointer is placed in screen coordinates: the window origin plus the window-relative point.
  SetMousePosition(w.x + x, w.y + y);
  BaseContainer msg = MouseMessage(channel, x, y, qualifiers, doubleClick, wheel);
  if (channel == BFM_INPUT_MOUSEWHEEL) {
    // The wheel goes to a user area first. If the area does not take it, the nearest scroll group
    // scrolls, searching outward across embedding dialogs.
    if (g->area && g->area->InputEvent(msg)) return true;
    Gadget* group = EnclosingScrollGroup(g);
    return group && ScrollBy(*group, wheel);
  }
  if (g->area) {
    GeUserArea* area = g->area;
    if (channel == BFM_INPUT_MOUSELEFT || channel == BFM_INPUT_MOUSERIGHT) SetFocus(window, g);
    // Setting the focus can send messages that close the window or rebuild the layout, replacing
    // the gadget's area; the event is then dropped.
    if (!IsOpenWindow(window) || g->area != area) return true;
    // The button is held only during InputEvent, so drag loops inside the area see it pressed.
    SetMouseButtonDown(channel, true);
    bool taken = area->InputEvent(msg);
    SetMouseButtonDown(channel, false);
    // An event the area does not take goes on to the dialog that owns the gadget.
    if (!taken && IsOpenWindow(window)) Send(g->owner, msg);
    return true;
  }
  // Other buttons on ordinary gadgets go raw to the dialog; a non-zero answer means it was
  // handled.
  if (channel != BFM_INPUT_MOUSELEFT) return Send(g->owner, msg) != 0;
  switch (g->kind) {
    case GadgetKind::Button:
      Send(g->owner, Action(g->id));
      return true;
    case GadgetKind::Checkbox: {
      // Any non-zero value toggles to 0, and 0 toggles to 1.
      Int32 v = g->value.GetInt32() ? 0 : 1;
      g->value = GeData(v);
      MarkFrame(g->owner);
      BaseContainer action = Action(g->id);
      action.SetInt32(BFM_ACTION_VALUE, v);
      Send(g->owner, action);
      return true;
    }
    case GadgetKind::ComboBox:
    case GadgetKind::PopupButton:
      ChooseEntry(*g);
      return true;
    case GadgetKind::ListView:
      SetFocus(window, g);
      ClickListView(*g, y, doubleClick);
      return true;
    case GadgetKind::EditText:
      SetFocus(window, g);
      return true;
    default:
      return Send(g->owner, msg) != 0;
  }
}

void ScriptDrag(const std::vector<std::pair<Int32, Int32>>& path, Int32 endResult)
{
  // Converts the integer path to floats and hands it to the precise variant.
  ScriptPreciseDrag(std::vector<std::pair<Float, Float>>(path.begin(), path.end()), endResult);
}

void ScriptPreciseDrag(const std::vector<std::pair<Float, Float>>& path, Int32 endResult)
{
  // Only stores the path and end result for the next drag loop; nothing is delivered now.
  World().dragPath = path;
  World().dragEnd = endResult;
}

bool Hover(Int32 x, Int32 y)
{
  GeDialog* window = World().active;
  if (!IsOpenWindow(window)) return false;
  Gadget* g = HitTest(window, x, y);
  if (!g || !g->area) return false;
  Box w = window->State().window;
  BaseContainer msg(BFM_GETCURSORINFO);
  msg.SetInt32(BFM_CURSORINFO_SCREENX, w.x + x);
  msg.SetInt32(BFM_CURSORINFO_SCREENY, w.y + y);
  BaseContainer result;
  g->area->Message(msg, result);
  // cursorAnswer changes only when the area set RESULT_CURSOR; otherwise the previous answer
  // stays.
  if (result.GetDataPointer(RESULT_CURSOR)) World().cursorAnswer = result.GetInt32(RESULT_CURSOR);
  return true;
}

bool ScrollGroupTo(GeDialog& dlg, Int32 id, Int32 x, Int32 y)
{
  Gadget* g = FindGadget(dlg, id);
  if (!g || g->kind != GadgetKind::ScrollGroup) return false;
  // Offsets are clamped to the range 0 to content minus viewport. For example, contentW 300 with
  // viewport 200 keeps x within 0 to 100.
  g->offsetX = std::clamp<Int32>(x, 0, std::max<Int32>(0, g->contentW - g->viewport.w));
  g->offsetY = std::clamp<Int32>(y, 0, std::max<Int32>(0, g->contentH - g->viewport.h));
  // Marks the layout dirty because gadget positions inside the group come from these offsets
  // during layout.
  MarkLayout(&dlg);
  BaseContainer msg(BFM_SCROLLGROUP_SCROLLED);
  msg.SetInt32(BFM_SCROLLGROUP_ID, id);
  // The scrolled message reports the offsets negated.
  msg.SetInt32(BFM_SCROLLGROUP_OFFSETX, -g->offsetX);
  msg.SetInt32(BFM_SCROLLGROUP_OFFSETY, -g->offsetY);
  Send(g->owner ? g->owner : &dlg, msg);  // the dialog whose layout holds the group
  return true;
}

bool ChooseMenuEntry(GeDialog& dlg, Int32 id)
{
  const MenuEntry* e = FindMenuEntry(dlg, id);
  // A missing or disabled entry, or a closed dialog, yields false without sending anything.
  if (!e || !e->enabled || !dlg.IsOpen()) return false;
  Send(&dlg, Action(id));
  return true;
}

bool RequestClose(GeDialog& dlg)
{
  if (!dlg.IsOpen()) return false;
  // A non-zero answer to BFM_CHECKCLOSE vetoes the close.
  if (Send(&dlg, BaseContainer(BFM_CHECKCLOSE)) != 0) return false;
  return dlg.Close();
}

}  // namespace host
