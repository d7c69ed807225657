// The event loop, the window list, focus, timers and deferred window destruction.
#include "gui_state.h"

#include "c4d_gui_services.h"

#include "c4d_general.h"
#include "host/world.h"

#include <algorithm>

namespace host {

GuiWorld& World()
{
  static GuiWorld* world = new GuiWorld;  // lives to process end: dialogs may outlive main
  return *world;
}

std::string Utf8(const String& s)
{
  Int32 len = s.GetCStringLen(STRINGENCODING_UTF8);
  std::string out(static_cast<size_t>(len) + 1, '\0');
  s.GetCString(out.data(), len + 1, STRINGENCODING_UTF8);
  out.resize(static_cast<size_t>(len));
  return out;
}

String FromUtf8(const std::string& s)
{
  return String(s.data(), static_cast<Int32>(s.size()), STRINGENCODING_UTF8);
}

namespace {

bool IsOpenWindow(GeDialog* dlg)
{
  auto& w = World().windows;
  return std::find(w.begin(), w.end(), dlg) != w.end();
}

bool IsLiveArea(GeUserArea* area)
{
  auto& a = World().areas;
  return std::find(a.begin(), a.end(), area) != a.end();
}

void MarkFocusRedraw(Gadget* g, Int32 reason)
{
  if (!g || !g->area) return;
  AreaState& a = g->area->State();
  if (!a.dirty) {
    a.dirty = true;
    a.drawReason = reason;
  }
}

// Focus messages: to the area first, then to the dialog that holds it.
void SendFocus(Gadget* g, Int32 id)
{
  if (!g) return;
  GeDialog* owner = g->owner;
  BaseContainer msg(id);
  if (g->area) {
    GeUserArea* area = g->area;
    MarkFocusRedraw(g, id);
    BaseContainer result;
    area->Message(msg, result);
  }
  BaseContainer result;
  owner->Message(msg, result);
}

// Dialogs shown in a window: the window's dialog and its sub-dialogs.
void DialogsOf(GeDialog* dlg, std::vector<GeDialog*>& out)
{
  out.push_back(dlg);
  std::vector<GeDialog*> subs;
  dlg->State().root->ForEach([&](Gadget& g) {
    if (g.subDialog) subs.push_back(g.subDialog);
  });
  for (GeDialog* s : subs) DialogsOf(s, out);
}

void RunTimers()
{
  Int64 now = GeGetTimer();
  BaseContainer msg(BFM_TIMER_MESSAGE);
  std::vector<GeDialog*> dialogs;
  for (GeDialog* w : std::vector<GeDialog*>(World().windows)) DialogsOf(w, dialogs);
  for (GeDialog* d : dialogs) {
    DialogState& s = d->State();
    if (s.timerMs > 0 && now >= s.nextTimer && IsOpenWindow(WindowOf(d))) {
      s.nextTimer = now + s.timerMs;
      d->Timer(msg);
    }
  }
  for (GeUserArea* area : std::vector<GeUserArea*>(World().areas)) {
    if (!IsLiveArea(area)) continue;
    AreaState& a = area->State();
    if (a.gadget && a.timerMs > 0 && now >= a.nextTimer && IsOpenWindow(WindowOf(a.gadget->owner))) {
      a.nextTimer = now + a.timerMs;
      area->Timer(msg);
    }
  }
}

}  // namespace

void SetFocus(GeDialog* window, Gadget* g)
{
  DialogState& w = window->State();
  Gadget* old = w.focus;
  if (old == g) return;
  w.focus = g;
  // Focus messages flow only while the window is the active one.
  if (World().active != window) return;
  SendFocus(old, BFM_LOSTFOCUS);
  if (w.focus == g) SendFocus(g, BFM_GOTFOCUS);
}

void RunDestroyQueue()
{
  auto& queue = World().destroyQueue;
  while (!queue.empty()) {
    GeDialog* dlg = queue.front();
    queue.pop_front();
    dlg->State().destroyPending = false;
    dlg->DestroyWindow();  // may free the dialog: nothing touches it afterwards
  }
}

void Pump()
{
  RunTimers();
  PaintOpenWindows();
  RunDestroyQueue();
}

void PaintOpenWindows()
{
  GuiWorld& world = World();
  // Painting may ask for a new layout (an editor's scroll range changes); settle it here.
  for (int round = 0; round < 4; ++round) {
    bool pending = false;
    for (GeDialog* dlg : std::vector<GeDialog*>(world.windows)) {
      if (!IsOpenWindow(dlg)) continue;
      DialogState& s = dlg->State();
      if (s.layoutDirty) LayoutWindow(dlg);
      if (!IsOpenWindow(dlg)) continue;
      bool frame = s.frameDirty;
      s.frameDirty = false;
      PaintWindow(dlg, frame);
      if (IsOpenWindow(dlg) && dlg->State().layoutDirty) pending = true;
    }
    if (!pending) break;
  }
}

std::vector<GeDialog*> OpenWindows() { return World().windows; }

GeDialog* ActiveWindow() { return World().active; }

void ActivateWindow(GeDialog* dlg)
{
  GuiWorld& world = World();
  if (dlg && !IsOpenWindow(dlg)) return;
  GeDialog* old = world.active;
  if (old == dlg) return;
  // The old window hears of its loss with the new one active already, as a window system
  // tells it: a window that closes itself on the loss hands the keyboard to no other.
  world.active = dlg;
  if (dlg) {
    auto& w = world.windows;
    w.erase(std::remove(w.begin(), w.end(), dlg), w.end());
    w.push_back(dlg);
  }
  if (old && IsOpenWindow(old)) SendFocus(old->State().focus, BFM_LOSTFOCUS);
  if (dlg && world.active == dlg) SendFocus(dlg->State().focus, BFM_GOTFOCUS);
}

ModalFocus::ModalFocus()
{
  if (GeDialog* active = World().active) SendFocus(active->State().focus, BFM_LOSTFOCUS);
}

ModalFocus::~ModalFocus()
{
  if (GeDialog* active = World().active) SendFocus(active->State().focus, BFM_GOTFOCUS);
  // The modal's own event loop repaints the windows it uncovers before it hands back its answer.
  PaintOpenWindows();
}

Box WindowBox(const GeDialog& dlg) { return WindowState(&dlg).window; }

bool ResizeWindow(GeDialog& dlg, Int32 w, Int32 h)
{
  DialogState& s = WindowState(&dlg);
  if (!s.open) return false;
  s.window.w = std::max<Int32>(0, w);
  s.window.h = std::max<Int32>(0, h);
  s.userSized = true;
  MarkLayout(&dlg);
  return true;
}

const Canvas* WindowCanvas(const GeDialog& dlg)
{
  const DialogState& s = WindowState(&dlg);
  return s.open ? &s.canvas : nullptr;
}

bool WriteWindowPng(const GeDialog& dlg, const std::string& path)
{
  Canvas seen;
  return WindowAsSeen(dlg, seen) && WritePng(seen, path);
}

bool WindowAsSeen(const GeDialog& dlg, Canvas& out)
{
  const Canvas* canvas = WindowCanvas(dlg);
  if (!canvas) return false;
  out = *canvas;
  // Pop-ups opened after the window lie over it (a completion list below the caret); other
  // windows are windows of their own, pictured on their own.
  const std::vector<GeDialog*>& windows = World().windows;
  auto above = std::find(windows.begin(), windows.end(), &dlg);
  if (above == windows.end()) return true;
  const Box place = WindowState(&dlg).window;
  for (++above; above != windows.end(); ++above) {
    const DialogState& popup = WindowState(*above);
    const bool isPopup = popup.dlgType == DLG_TYPE_ASYNC_POPUP_RESIZEABLE || popup.dlgType == DLG_TYPE_ASYNC_POPUPEDIT;
    if (!popup.open || !isPopup) continue;
    out.Blit(popup.canvas, Rect::FromSize(0, 0, popup.canvas.Width(), popup.canvas.Height()), popup.window.x - place.x,
             popup.window.y - place.y, BlitMode::Copy);
  }
  return true;
}

Int32 PaintCount(const GeUserArea& area) { return area.State().paintCount; }

void SendCoreMessage(Int32 id, const BaseContainer& msg)
{
  std::vector<GeDialog*> dialogs;
  for (GeDialog* w : std::vector<GeDialog*>(World().windows)) DialogsOf(w, dialogs);
  for (GeDialog* d : dialogs) d->CoreMessage(id, msg);
  for (GeUserArea* area : std::vector<GeUserArea*>(World().areas)) {
    if (!IsLiveArea(area)) continue;
    Gadget* g = area->State().gadget;
    if (g && IsOpenWindow(WindowOf(g->owner))) area->CoreMessage(id, msg);
  }
}

void ResetGui()
{
  GuiWorld& world = World();
  for (GeDialog* dlg : world.windows) {
    DialogState& s = dlg->State();
    s.open = false;
    s.focus = nullptr;
    s.refocusArea = nullptr;
  }
  for (GeDialog* dlg : world.destroyQueue) dlg->State().destroyPending = false;
  world.windows.clear();
  world.destroyQueue.clear();
  world.active = nullptr;
  world.popupAnswers.clear();
  world.renameAnswers.clear();
  world.colorAnswers.clear();
  world.fontAnswers.clear();
  world.records.clear();
  world.clipboardHasString = false;
  world.clipboard = String();
  world.screenW = 1920;
  world.screenH = 1080;
  world.mouseShape = MOUSE_SHOW;
  world.cursorAnswer = 0;
  world.colorOverrides.clear();
  world.failingColors.clear();
  world.unparented.clear();
  world.dragPath.clear();
  world.dragEnd = MOUSEDRAGRESULT_FINISHED;
  world.qualifiers = 0;
}

}  // namespace host
