// GeDialog: layout building, gadget values, menus, open and close, message dispatch.
#include "gui_state.h"

#include "c4d_customgui.h"
#include "c4d_general.h"

#include <algorithm>
#include <deque>

namespace host {

// The root fills its space with 4-pixel spacing and borders. Both build stacks start at the root
// level, so adds land in the root and menu entries in the top menu until a group or submenu
// begins.
DialogState::DialogState(GeDialog* owner) : self(owner), root(std::make_unique<Gadget>())
{
  handle.dialog = owner;
  root->kind = GadgetKind::Root;
  root->owner = owner;
  root->flags = BFH_SCALEFIT | BFV_SCALEFIT;
  root->spaceX = 4;
  root->spaceY = 4;
  root->borderSpace[0] = root->borderSpace[1] = root->borderSpace[2] = root->borderSpace[3] = 4;
  buildStack.push_back(root.get());
  menuStack.push_back(&menu);
}

// Parent links are followed to the outermost dialog, which owns window-wide data such as focus,
// position and dirty flags.
GeDialog* WindowOf(const GeDialog* dlg)
{
  const GeDialog* d = dlg;
  while (d && d->State().parent) d = d->State().parent;
  return const_cast<GeDialog*>(d);
}

DialogState& WindowState(const GeDialog* dlg) { return WindowOf(dlg)->State(); }

// The root is never matched, and sub-dialogs are not entered, unlike FindGadget. If id 5 sits on a
// root-level button and on a button inside a group, the root-level one is found.
Gadget* FindIn(Gadget* root, Int32 id)
{
  // Breadth first: the outermost gadget with the id wins, then the earliest.
  std::deque<Gadget*> queue{root};
  while (!queue.empty()) {
    Gadget* g = queue.front();
    queue.pop_front();
    if (g != root && g->id == id) return g;
    for (auto& c : g->children) queue.push_back(c.get());
  }
  return nullptr;
}

// A layout change always implies a redraw, so both flags are set on the outermost window.
void MarkLayout(GeDialog* dlg)
{
  DialogState& w = WindowState(dlg);
  w.layoutDirty = true;
  w.frameDirty = true;
}

void MarkFrame(GeDialog* dlg) { WindowState(dlg).frameDirty = true; }

// Links are cut in both directions for the area, list view and sub-dialog on one gadget, and those
// objects stay alive. The area's sized flag is reset so it is measured again when reattached.
void DetachArea(Gadget& g)
{
  if (g.area) {
    AreaState& a = g.area->State();
    a.gadget = nullptr;
    a.sized = false;
    g.area = nullptr;
  }
  if (g.listView) {
    g.listView->Detach();
    g.listView = nullptr;
  }
  if (g.subDialog) {
    DialogState& s = g.subDialog->State();
    s.parent = nullptr;
    s.hostGadget = nullptr;
    g.subDialog = nullptr;
  }
}

void DetachSubtree(Gadget& g)
{
  g.ForEach([](Gadget& each) { DetachArea(each); });
}

// The search also enters sub-dialogs shown by a gadget.
static bool Holds(const Gadget& g, const Gadget* target)
{
  if (&g == target) return true;
  for (auto& c : g.children)
    if (Holds(*c, target)) return true;
  return g.subDialog && Holds(*g.subDialog->State().root, target);
}

// Only gadgets strictly below g count, not g itself.
void ReleaseFocusBelow(GeDialog* dlg, Gadget& g)
{
  DialogState& w = WindowState(dlg);
  if (!w.focus) return;
  bool below = false;
  for (auto& c : g.children) below = below || Holds(*c, w.focus);
  if (!below) return;
  // No focus messages: the area itself keeps the focus through the rebuild.
  w.refocusArea = w.focus->area;
  w.focus = nullptr;
}

Gadget* FindGadget(const GeDialog& dlg, Int32 id)
{
  // Breadth first through the dialog and the sub-dialogs it shows: the outermost wins.
  Gadget* root = dlg.State().root.get();
  std::deque<Gadget*> queue{root};
  while (!queue.empty()) {
    Gadget* g = queue.front();
    queue.pop_front();
    if (g != root && g->id == id) return g;
    for (auto& c : g->children) queue.push_back(c.get());
    if (g->subDialog)
      for (auto& c : g->subDialog->State().root->children) queue.push_back(c.get());
  }
  return nullptr;
}
Gadget* LayoutRoot(const GeDialog& dlg) { return dlg.State().root.get(); }

// The next gadget up: the parent, or for a sub-dialog's root the gadget that holds it.
static const Gadget* Up(const Gadget* g)
{
  if (g->parent) return g->parent;
  if (g->owner && g->owner->State().hostGadget) return g->owner->State().hostGadget;
  return nullptr;
}

// Up crosses from a sub-dialog's root to its host gadget, so disabling a group also disables a
// sub-dialog shown inside it. HideElement works the same way through EffectivelyHidden.
bool EffectivelyEnabled(const Gadget& g)
{
  for (const Gadget* p = &g; p; p = Up(p))
    if (!p->enabled) return false;
  return true;
}

bool EffectivelyHidden(const Gadget& g)
{
  for (const Gadget* p = &g; p; p = Up(p))
    if (p->hidden) return true;
  return false;
}

// Only leaf entries that are not separators can match; a submenu header is skipped even when its
// id matches.
static const MenuEntry* FindMenuIn(const std::vector<MenuEntry>& entries, Int32 id)
{
  for (const MenuEntry& e : entries) {
    if (!e.separator && e.children.empty() && e.id == id) return &e;
    if (const MenuEntry* found = FindMenuIn(e.children, id)) return found;
  }
  return nullptr;
}

const std::vector<MenuEntry>& DialogMenu(const GeDialog& dlg) { return dlg.State().menu; }

const MenuEntry* FindMenuEntry(const GeDialog& dlg, Int32 id) { return FindMenuIn(dlg.State().menu, id); }

String DialogTitle(const GeDialog& dlg) { return dlg.State().title; }

}  // namespace host

using host::Gadget;
using host::GadgetKind;

GeDialog::GeDialog() : m_state(std::make_unique<host::DialogState>(this)) {}

// If the closed dialog was active, the most recently added remaining window becomes active.
GeDialog::~GeDialog()
{
  host::GuiWorld& world = host::World();
  auto& windows = world.windows;
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  auto& queue = world.destroyQueue;
  queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
  if (world.active == this) {
    world.active = nullptr;
    if (!windows.empty()) host::ActivateWindow(windows.back());
  }
  // Leave the parent's layout, and let go of everything attached to this one.
  if (m_state->hostGadget) {
    m_state->hostGadget->subDialog = nullptr;
    host::MarkLayout(m_state->parent);
  }
  // Areas and sub-dialogs attached anywhere below are unhooked, so they never point into this
  // dialog's freed gadgets.
  host::DetachSubtree(*m_state->root);
}

Bool GeDialog::CreateLayout() { return true; }
Bool GeDialog::InitValues() { return true; }
Bool GeDialog::CoreMessage(Int32, const BaseContainer&) { return true; }
Bool GeDialog::Command(Int32, const BaseContainer&) { return true; }
Bool GeDialog::AskClose() { return false; }
void GeDialog::Timer(const BaseContainer&) {}
void GeDialog::DestroyWindow() {}

// Command and AskClose map to 1 for true and 0 for false; every other message answers 0.
Int32 GeDialog::Message(const BaseContainer& msg, BaseContainer&)
{
  switch (msg.GetId()) {
    case BFM_ACTION:
      return Command(msg.GetInt32(BFM_ACTION_ID), msg) ? 1 : 0;
    case BFM_CHECKCLOSE:
      return AskClose() ? 1 : 0;
    default:
      return 0;
  }
}

// ---- Window ----------------------------------------------------------------------------------

Bool GeDialog::Open(Int32 dlgtype, Int32 pluginid, Int32 xpos, Int32 ypos, Int32 defaultw, Int32 defaulth, Int32)
{
  host::DialogState& s = *m_state;
  host::GuiWorld& world = host::World();
  if (s.parent) return false;  // a sub-dialog is shown by its parent
  // Opening a window that is already open only activates it.
  if (s.open) {
    host::ActivateWindow(this);
    return true;
  }
  // Reopened before the pump destroyed the previous window: that window is replaced.
  auto& queue = world.destroyQueue;
  queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
  s.destroyPending = false;

  s.dlgType = dlgtype;
  // The plugin id becomes the dialog id only when no id is set yet; a sub-dialog gets its id from
  // AttachSubDialog. Negative default sizes become 0.
  if (s.id == 0) s.id = pluginid;
  s.window.w = s.openW = std::max<Int32>(0, defaultw);
  s.window.h = s.openH = std::max<Int32>(0, defaulth);
  s.window.x = xpos;
  s.window.y = ypos;
  s.userSized = false;

  // A fresh layout for the new window.
  host::DetachSubtree(*s.root);
  s.root->children.clear();
  s.buildStack.assign(1, s.root.get());
  s.focus = nullptr;
  s.refocusArea = nullptr;
  s.created = false;
  // If CreateLayout fails, the root is left empty and the dialog stays closed, outside the window
  // list.
  if (!CreateLayout()) {
    host::DetachSubtree(*s.root);
    s.root->children.clear();
    return false;
  }
  s.created = true;
  s.buildStack.assign(1, s.root.get());
  s.open = true;
  world.windows.push_back(this);
  host::MarkLayout(this);
  // Place the window: the given position, or centred on the screen once its size is known.
  if (xpos < 0 || ypos < 0) {
    // For centring, the size is at least 200 by 100. On a 1920 by 1080 screen, a window of size 0
    // lands at (860,490).
    s.window.x = std::max<Int32>(0, (world.screenW - std::max<Int32>(s.window.w, 200)) / 2);
    s.window.y = std::max<Int32>(0, (world.screenH - std::max<Int32>(s.window.h, 100)) / 2);
  }
  host::ActivateWindow(this);
  if (!InitValues()) return true;  // the window stays; its values are the host's defaults
  // Each attached area gets InitValues after the dialog's own InitValues.
  s.root->ForEach([](Gadget& g) {
    if (g.area) g.area->InitValues();
  });
  return true;
}

// Closing drops the focus, leaves the window list and passes activation to the last remaining
// window. The dialog is queued for destruction; destroyPending keeps it from being queued twice.
Bool GeDialog::Close()
{
  host::DialogState& s = *m_state;
  if (!s.open) return false;
  host::GuiWorld& world = host::World();
  host::SetFocus(this, nullptr);
  s.open = false;
  world.windows.erase(std::remove(world.windows.begin(), world.windows.end(), this), world.windows.end());
  if (world.active == this) {
    world.active = nullptr;
    if (!world.windows.empty()) host::ActivateWindow(world.windows.back());
  }
  if (!s.destroyPending) {
    s.destroyPending = true;
    world.destroyQueue.push_back(this);
  }
  return true;
}

// A sub-dialog counts as open when its outermost window is.
Bool GeDialog::IsOpen() const { return host::WindowOf(this)->State().open; }

void GeDialog::SetTitle(const String& title)
{
  m_state->title = title;
  host::MarkFrame(this);
}

Int32 GeDialog::GetId() const { return m_state->id; }

CDialog* GeDialog::Get() const { return &m_state->handle; }

void GeDialog::SetTimer(Int32 milliseconds)
{
  m_state->timerMs = std::max<Int32>(0, milliseconds);
  m_state->nextTimer = GeGetTimer() + m_state->timerMs;
}

// Without a parent, the message is kept in the world's unparented list, and the call still reports
// true.
Bool GeDialog::SendParentMessage(const BaseContainer& msg)
{
  if (!m_state->parent) {
    host::World().unparented.push_back(msg);
    return true;
  }
  BaseContainer result;
  m_state->parent->Message(msg, result);
  return true;
}

Bool GeDialog::GetColorRGB(Int32 colorid, Int32& r, Int32& g, Int32& b) { return GetInterfaceColor(colorid, r, g, b); }

Bool GeDialog::GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res)
{
  return ::GetInputState(askdevice, askchannel, res);
}

// ---- Layout building -----------------------------------------------------------------------

namespace {

// A new gadget goes under the top of the build stack, or under the root when the stack is empty.
// The parent's child list owns it, and the returned pointer stays valid until that list is
// cleared. Every add marks the layout dirty.
Gadget* Add(host::DialogState& s, GadgetKind kind, Int32 id, Int32 flags, Int32 w, Int32 h)
{
  auto g = std::make_unique<Gadget>();
  g->kind = kind;
  g->id = id;
  g->flags = flags;
  g->initW = w;
  g->initH = h;
  g->owner = s.self;
  Gadget* parent = s.buildStack.empty() ? s.root.get() : s.buildStack.back();
  g->parent = parent;
  Gadget* raw = g.get();
  parent->children.push_back(std::move(g));
  host::MarkLayout(s.self);
  return raw;
}

Gadget* Current(host::DialogState& s) { return s.buildStack.empty() ? s.root.get() : s.buildStack.back(); }

bool IsGroup(const Gadget& g)
{
  return g.kind == GadgetKind::Group || g.kind == GadgetKind::ScrollGroup || g.kind == GadgetKind::Root;
}

}  // namespace

// The group stays on the build stack, so later adds nest in it until GroupEnd.
Bool GeDialog::GroupBegin(Int32 id, Int32 flags, Int32 cols, Int32 rows, const String& title, Int32 groupflags,
                          Int32 initw, Int32 inith)
{
  Gadget* g = Add(*m_state, GadgetKind::Group, id, flags, initw, inith);
  g->columns = cols;
  g->rows = rows;
  g->title = title;
  g->groupFlags = groupflags;
  m_state->buildStack.push_back(g);
  return true;
}

Bool GeDialog::ScrollGroupBegin(Int32 id, Int32 flags, Int32 scrollflags, Int32 initw, Int32 inith)
{
  Gadget* g = Add(*m_state, GadgetKind::ScrollGroup, id, flags, initw, inith);
  g->columns = 1;
  g->scrollFlags = scrollflags;
  m_state->buildStack.push_back(g);
  return true;
}

// The root at the bottom of the stack is never popped; an unbalanced GroupEnd prints a warning and
// fails.
Bool GeDialog::GroupEnd()
{
  if (m_state->buildStack.size() <= 1) {
    GePrint(String("GeDialog::GroupEnd without an open group"));
    return false;
  }
  m_state->buildStack.pop_back();
  return true;
}

// Border and spacing calls change the group currently being built, or the root when no group is
// open.
Bool GeDialog::GroupBorder(UInt32 borderstyle)
{
  Gadget* g = Current(*m_state);
  g->borderStyle = static_cast<Int32>(borderstyle);
  host::MarkLayout(this);
  return true;
}

Bool GeDialog::GroupBorderNoTitle(UInt32 borderstyle)
{
  Gadget* g = Current(*m_state);
  g->borderStyle = static_cast<Int32>(borderstyle);
  g->title = String();
  host::MarkLayout(this);
  return true;
}

// Order is left, top, right, bottom; negative values become 0.
Bool GeDialog::GroupBorderSpace(Int32 left, Int32 top, Int32 right, Int32 bottom)
{
  Gadget* g = Current(*m_state);
  g->borderSpace[0] = std::max<Int32>(0, left);
  g->borderSpace[1] = std::max<Int32>(0, top);
  g->borderSpace[2] = std::max<Int32>(0, right);
  g->borderSpace[3] = std::max<Int32>(0, bottom);
  host::MarkLayout(this);
  return true;
}

Bool GeDialog::GroupSpace(Int32 spacex, Int32 spacey)
{
  Gadget* g = Current(*m_state);
  g->spaceX = std::max<Int32>(0, spacex);
  g->spaceY = std::max<Int32>(0, spacey);
  host::MarkLayout(this);
  return true;
}

C4DGadget* GeDialog::AddStaticText(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name,
                                   Int32 borderstyle)
{
  Gadget* g = Add(*m_state, GadgetKind::StaticText, id, flags, initw, inith);
  g->text = name;
  g->borderStyle = borderstyle;
  return g;
}

C4DGadget* GeDialog::AddButton(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name)
{
  Gadget* g = Add(*m_state, GadgetKind::Button, id, flags, initw, inith);
  g->text = name;
  return g;
}

C4DGadget* GeDialog::AddCheckbox(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name)
{
  Gadget* g = Add(*m_state, GadgetKind::Checkbox, id, flags, initw, inith);
  g->text = name;
  g->value = GeData(Int32(0));
  return g;
}

C4DGadget* GeDialog::AddComboBox(Int32 id, Int32 flags, Int32 initw, Int32 inith, Bool)
{
  Gadget* g = Add(*m_state, GadgetKind::ComboBox, id, flags, initw, inith);
  g->value = GeData(Int32(0));
  return g;
}

C4DGadget* GeDialog::AddPopupButton(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
  Gadget* g = Add(*m_state, GadgetKind::PopupButton, id, flags, initw, inith);
  g->value = GeData(Int32(0));
  return g;
}

C4DGadget* GeDialog::AddEditText(Int32 id, Int32 flags, Int32 initw, Int32 inith, Int32)
{
  return Add(*m_state, GadgetKind::EditText, id, flags, initw, inith);
}

C4DGadget* GeDialog::AddSeparatorH(Int32 initw, Int32 flags)
{
  return Add(*m_state, GadgetKind::Separator, 0, flags, initw, 0);
}

C4DGadget* GeDialog::AddSeparatorV(Int32 inith, Int32 flags)
{
  Gadget* g = Add(*m_state, GadgetKind::Separator, 0, flags, 0, inith);
  g->columns = 0;  // marks the vertical kind
  return g;
}

C4DGadget* GeDialog::AddUserArea(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
  return Add(*m_state, GadgetKind::UserArea, id, flags, initw, inith);
}

C4DGadget* GeDialog::AddListView(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
  return Add(*m_state, GadgetKind::ListView, id, flags, initw, inith);
}

C4DGadget* GeDialog::AddSubDialog(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
  return Add(*m_state, GadgetKind::SubDialog, id, flags, initw, inith);
}

// Only combo boxes and popup buttons take children. Entries keep call order, and duplicate sub-ids
// are not filtered.
Bool GeDialog::AddChild(C4DGadget* gadget, Int32 subid, const String& child)
{
  if (!gadget || (gadget->kind != GadgetKind::ComboBox && gadget->kind != GadgetKind::PopupButton)) return false;
  gadget->entries.emplace_back(subid, child);
  host::MarkLayout(this);
  return true;
}

Bool GeDialog::AddChild(Int32 id, Int32 subid, const String& child)
{
  return AddChild(host::FindIn(m_state->root.get(), id), subid, child);
}

// A group loses its children, and focus below it moves to the refocus slot first. The group's own
// attachments are detached too. For every found gadget, combo or popup entries are cleared.
Bool GeDialog::FreeChildren(Int32 id)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  if (IsGroup(*g)) {
    host::ReleaseFocusBelow(this, *g);
    host::DetachSubtree(*g);
    for (auto& c : g->children) host::DetachSubtree(*c);
    g->children.clear();
  }
  g->entries.clear();
  host::MarkLayout(this);
  return true;
}

// Attaching moves the area: its previous gadget loses it, and any other area on the target is
// detached. The area is flagged for re-measuring and redrawing.
Bool GeDialog::AttachUserArea(GeUserArea& ua, C4DGadget* gadget, Int32 userareaflags)
{
  if (!gadget || gadget->kind != GadgetKind::UserArea) return false;
  host::AreaState& a = ua.State();
  if (a.gadget == gadget) return true;
  if (a.gadget) a.gadget->area = nullptr;  // an area lives in one gadget at a time
  if (gadget->area) host::DetachArea(*gadget);
  gadget->area = &ua;
  a.gadget = gadget;
  a.attachFlags = userareaflags;
  a.sized = false;
  a.dirty = true;
  host::MarkLayout(this);
  host::DialogState& window = host::WindowState(this);
  // An area that lost focus in a rebuild gets it back on its new gadget, without focus messages.
  if (window.refocusArea == &ua) {
    window.refocusArea = nullptr;
    window.focus = gadget;
  }
  // Init runs on every attach. InitValues runs only once the window is open and its layout is
  // complete; otherwise Open calls it later.
  ua.Init();
  if (IsOpen() && m_state->created) ua.InitValues();
  return true;
}

Bool GeDialog::AttachUserArea(GeUserArea& ua, Int32 id, Int32 userareaflags)
{
  return AttachUserArea(ua, host::FindIn(m_state->root.get(), id), userareaflags);
}

// The sub-dialog is closed if it was open as a window and taken from any former host gadget; a
// sub-dialog already on the target gadget is displaced. The sub-dialog takes the gadget id as its
// own and is rebuilt with zero border space. It then runs CreateLayout, its InitValues and each
// area's InitValues.
Bool GeDialog::AttachSubDialog(SubDialog* dlg, Int32 id)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!dlg || !g || g->kind != GadgetKind::SubDialog || dlg == this) return false;
  host::DialogState& s = dlg->State();
  if (s.open) dlg->Close();
  if (s.hostGadget) s.hostGadget->subDialog = nullptr;
  if (g->subDialog) host::DetachArea(*g);
  g->subDialog = dlg;
  s.parent = this;
  s.hostGadget = g;
  s.id = id;
  host::DetachSubtree(*s.root);
  s.root->children.clear();
  s.buildStack.assign(1, s.root.get());
  s.root->borderSpace[0] = s.root->borderSpace[1] = s.root->borderSpace[2] = s.root->borderSpace[3] = 0;
  host::MarkLayout(this);
  s.created = false;
  if (!dlg->CreateLayout()) return false;
  s.created = true;
  s.buildStack.assign(1, s.root.get());
  dlg->InitValues();
  s.root->ForEach([](Gadget& each) {
    if (each.area) each.area->InitValues();
  });
  return true;
}

// Unlike FreeChildren, the group keeps its own attachments and entries. The build stack is pointed
// at the group, so following adds refill it in place.
Bool GeDialog::LayoutFlushGroup(Int32 id)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g || !IsGroup(*g)) return false;
  host::ReleaseFocusBelow(this, *g);
  for (auto& c : g->children) host::DetachSubtree(*c);
  g->children.clear();
  m_state->buildStack.assign(1, g);
  host::MarkLayout(this);
  return true;
}

// This only marks the layout dirty and asks for an announcement; the id merely has to exist.
Bool GeDialog::LayoutChanged(Int32 id)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  host::MarkLayout(this);
  m_state->announceLayout = true;
  return true;
}

// The result is in content coordinates. An offset of (0,30) with a 200 by 100 viewport gives
// (0,30) to (200,130).
Bool GeDialog::GetVisibleArea(Int32 scrollgroupid, Int32* x1, Int32* y1, Int32* x2, Int32* y2)
{
  Gadget* g = host::FindIn(m_state->root.get(), scrollgroupid);
  if (!g || g->kind != GadgetKind::ScrollGroup) return false;
  if (x1) *x1 = g->offsetX;
  if (y1) *y1 = g->offsetY;
  if (x2) *x2 = g->offsetX + g->viewport.w;
  if (y2) *y2 = g->offsetY + g->viewport.h;
  return true;
}

Bool GeDialog::SetVisibleArea(Int32 scrollgroupid, Int32 x1, Int32 y1, Int32, Int32)
{
  Gadget* g = host::FindIn(m_state->root.get(), scrollgroupid);
  if (!g || g->kind != GadgetKind::ScrollGroup) return false;
  // Before the first layout the content size is unknown: keep the request, the layout clamps.
  Int32 maxX = std::max<Int32>(0, g->contentW - g->viewport.w);
  Int32 maxY = std::max<Int32>(0, g->contentH - g->viewport.h);
  bool laidOut = g->viewport.w > 0 || g->viewport.h > 0;
  // With content 500 high and a viewport 100 high, maxY is 400, so y1=450 becomes 400. Before
  // layout, any non-negative request is kept. The requested corner x2, y2 is ignored.
  g->offsetX = laidOut ? std::clamp<Int32>(x1, 0, maxX) : std::max<Int32>(0, x1);
  g->offsetY = laidOut ? std::clamp<Int32>(y1, 0, maxY) : std::max<Int32>(0, y1);
  host::MarkLayout(this);
  return true;
}

// ---- Gadget state ---------------------------------------------------------------------------

namespace {

host::MenuEntry* FindMenuMutable(std::vector<host::MenuEntry>& entries, Int32 id)
{
  for (host::MenuEntry& e : entries) {
    if (!e.separator && e.children.empty() && e.id == id) return &e;
    if (host::MenuEntry* found = FindMenuMutable(e.children, id)) return found;
  }
  return nullptr;
}

}  // namespace

// Gadgets are searched before menu entries, so a gadget wins when both share the id.
Bool GeDialog::Enable(Int32 id, Bool enabled)
{
  if (Gadget* g = host::FindIn(m_state->root.get(), id)) {
    g->enabled = enabled;
    host::MarkFrame(this);
    return true;
  }
  if (host::MenuEntry* e = FindMenuMutable(m_state->menu, id)) {
    e->enabled = enabled;
    return true;
  }
  return false;
}

Bool GeDialog::IsEnabled(Int32 id)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  return g && host::EffectivelyEnabled(*g);
}

// Only a real change of state marks the layout dirty.
Bool GeDialog::HideElement(Int32 id, Bool hide)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  if (g->hidden != hide) {
    g->hidden = hide;
    host::MarkLayout(this);
  }
  return true;
}

Bool GeDialog::Activate(Int32 id)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  // Focus is set on the outermost window, so a sub-dialog's gadgets can take focus.
  host::SetFocus(host::WindowOf(this), g);
  return true;
}

Bool GeDialog::SetString(Int32 id, const String& text)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  g->text = text;
  // Static text is sized from its text, so a change re-lays out; other gadgets only redraw.
  if (g->kind == GadgetKind::StaticText) host::MarkLayout(this);
  host::MarkFrame(this);
  return true;
}

Bool GeDialog::GetString(Int32 id, String& text)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  text = g->text;
  return true;
}

// Gadgets are searched before menu entries; a gadget stores the value as Int32 0 or 1.
Bool GeDialog::SetBool(Int32 id, Bool value)
{
  if (Gadget* g = host::FindIn(m_state->root.get(), id)) {
    g->value = GeData(Int32(value ? 1 : 0));
    host::MarkFrame(this);
    return true;
  }
  if (host::MenuEntry* e = FindMenuMutable(m_state->menu, id)) {
    e->checked = value;
    return true;
  }
  return false;
}

Bool GeDialog::GetBool(Int32 id, Bool& value)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  // A float value is true when nonzero; any other type is read through GetInt32.
  if (g->value.GetType() == DA_REAL)
    value = g->value.GetFloat() != 0.0;
  else
    value = g->value.GetInt32() != 0;
  return true;
}

Bool GeDialog::SetInt32(Int32 id, Int32 value, Int32 min, Int32 max, Int32)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  // Clamping applies only when min <= max. With min 0 and max 10, 15 becomes 10; with min 10 and
  // max 0, 15 is kept.
  if (min <= max) value = std::clamp(value, min, max);
  g->value = GeData(value);
  host::MarkFrame(this);
  return true;
}

Bool GeDialog::GetInt32(Int32 id, Int32& value)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  // Float values are truncated toward zero, so 2.7 reads as 2.
  value = g->value.GetType() == DA_REAL ? static_cast<Int32>(g->value.GetFloat()) : g->value.GetInt32();
  return true;
}

Bool GeDialog::SetFloat(Int32 id, Float value, Float min, Float max, Float)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  if (min <= max) value = std::clamp(value, min, max);
  g->value = GeData(value);
  host::MarkFrame(this);
  return true;
}

Bool GeDialog::GetFloat(Int32 id, Float& value)
{
  Gadget* g = host::FindIn(m_state->root.get(), id);
  if (!g) return false;
  value = g->value.GetType() == DA_REAL ? g->value.GetFloat() : static_cast<Float>(g->value.GetInt32());
  return true;
}

// ---- Menus ----------------------------------------------------------------------------------

Bool GeDialog::MenuFlushAll()
{
  // The menu is emptied and the build stack reset to the top level, even if a submenu was left
  // open.
  m_state->menu.clear();
  m_state->menuStack.assign(1, &m_state->menu);
  return true;
}

Bool GeDialog::MenuSubBegin(const String& title)
{
  host::MenuEntry sub;
  sub.text = title;
  auto* level = m_state->menuStack.back();
  level->push_back(sub);
  // Following entries go into the children of the submenu just added, until MenuSubEnd.
  m_state->menuStack.push_back(&level->back().children);
  return true;
}

Bool GeDialog::MenuSubEnd()
{
  if (m_state->menuStack.size() <= 1) return false;
  m_state->menuStack.pop_back();
  return true;
}

Bool GeDialog::MenuAddCommand(Int32 cmdid)
{
  host::MenuEntry e;
  e.id = cmdid;
  // The entry's label is the command id written as text.
  e.text = String::IntToString(cmdid);
  m_state->menuStack.back()->push_back(e);
  return true;
}

Bool GeDialog::MenuAddString(Int32 id, const String& text)
{
  host::MenuEntry e;
  e.id = id;
  e.text = text;
  m_state->menuStack.back()->push_back(e);
  return true;
}

Bool GeDialog::MenuAddSeparator()
{
  host::MenuEntry e;
  e.separator = true;
  m_state->menuStack.back()->push_back(e);
  return true;
}

Bool GeDialog::MenuFinished()
{
  // The result tells whether every MenuSubBegin was closed; the stack is reset to the top level
  // either way.
  bool balanced = m_state->menuStack.size() == 1;
  m_state->menuStack.assign(1, &m_state->menu);
  host::MarkLayout(this);
  return balanced;
}

Bool GeDialog::MenuInitString(Int32 id, Bool enabled, Bool checked)
{
  // Only leaf entries are found, and both flags are overwritten together.
  host::MenuEntry* e = FindMenuMutable(m_state->menu, id);
  if (!e) return false;
  e->enabled = enabled;
  e->checked = checked;
  return true;
}

// ---- Custom GUIs ---------------------------------------------------------------------------

iCustomGui::iCustomGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin)
  : m_settings(settings), m_plugin(plugin)
{
}

// Base behaviour: no data is accepted, data reads back empty and layout switching is unsupported.
Bool iCustomGui::SetDefaultForResEdit() { return false; }
GeData iCustomGui::GetDefaultForResEdit() { return GeData(); }
void iCustomGui::CustomGuiRedraw() {}
Bool iCustomGui::SetData(const TriState<GeData>&) { return false; }
TriState<GeData> iCustomGui::GetData() { return TriState<GeData>(); }
Bool iCustomGui::SupportLayoutSwitch() { return false; }
void iCustomGui::LayoutModeChanged() {}

// Any mode is stored and reported as success. LayoutModeChanged runs only on an actual change, and
// only when switching is supported.
Bool iCustomGui::SetLayoutMode(Int32 mode)
{
  if (mode == m_layoutMode) return true;
  m_layoutMode = mode;
  if (SupportLayoutSwitch()) LayoutModeChanged();
  return true;
}

Int32 iCustomGui::GetLayoutMode() { return m_layoutMode; }

// All nine pointers are set to the base methods, so a library filled this way passes
// FindCustomGuiLibrary's completeness check.
void FillBaseCustomGui(CustomGuiLibrary& library)
{
  library.SetDefaultForResEdit = &iCustomGui::SetDefaultForResEdit;
  library.GetDefaultForResEdit = &iCustomGui::GetDefaultForResEdit;
  library.CustomGuiRedraw = &iCustomGui::CustomGuiRedraw;
  library.SetData = &iCustomGui::SetData;
  library.GetData = &iCustomGui::GetData;
  library.SupportLayoutSwitch = &iCustomGui::SupportLayoutSwitch;
  library.LayoutModeChanged = &iCustomGui::LayoutModeChanged;
  library.SetLayoutMode = &iCustomGui::SetLayoutMode;
  library.GetLayoutMode = &iCustomGui::GetLayoutMode;
}

// A null handle yields no dialog.
GeDialog* DialogFromHandle(CDialog* handle) { return handle ? handle->dialog : nullptr; }
