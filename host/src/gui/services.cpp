// Modal choosers and popup menus answered from queues, the clipboard, the screen, the mouse
// pointer and the interface colour controls.
#include "gui_state.h"

#include "c4d_gui_services.h"

#include <algorithm>

namespace host {
namespace {

// Whether `id` is an enabled entry of `menu` or of one of its submenus.
bool HasEnabledEntry(const BaseContainer& menu, Int32 id)
{
  for (Int32 i = 0; menu.GetIndexId(i) != NOTOK; ++i) {
    const GeData* d = menu.GetIndexData(i);
    if (!d) continue;
    if (d->GetType() == DA_CONTAINER) {
      const BaseContainer* sub = d->GetContainer();
      if (sub && HasEnabledEntry(*sub, id)) return true;
    } else if (d->GetType() == DA_STRING && menu.GetIndexId(i) == id && id != 0) {
      String label = d->GetString();
      Int32 pos = 0;
      return !label.FindFirst(String("&d&"), &pos, 0);
    }
  }
  return false;
}

template <typename T>
bool Next(std::deque<std::pair<bool, T>>& queue, T* value)
{
  if (queue.empty()) return false;
  bool accepted = queue.front().first;
  if (accepted) *value = queue.front().second;
  queue.pop_front();
  return accepted;
}

// Records a modal chooser offered `*value` (kept in `offered` of the record) and hands
// back the next queued answer, if any; a cancelled chooser leaves `*value` alone.
template <typename T>
Bool AnswerChooser(ModalKind kind, T* value, std::deque<std::pair<bool, T>>& answers,
                   T ModalRecord::*offered)
{
  if (!value) return false;
  ModalRecord record;
  record.kind = kind;
  record.*offered = *value;
  T answer;
  record.accepted = Next(answers, &answer);
  if (record.accepted) *value = answer;
  World().records.push_back(record);
  return record.accepted;
}

}  // namespace

void QueuePopupAnswer(Int32 id) { World().popupAnswers.emplace_back(true, id); }
void QueueRenameAnswer(const String& text) { World().renameAnswers.emplace_back(true, text); }
void QueueColorAnswer(const Vector& color) { World().colorAnswers.emplace_back(true, color); }
void QueueFontAnswer(const BaseContainer& font) { World().fontAnswers.emplace_back(true, font); }

void QueueCancel(ModalKind kind)
{
  GuiWorld& w = World();
  switch (kind) {
    case ModalKind::PopupMenu: w.popupAnswers.emplace_back(false, 0); break;
    case ModalKind::Rename: w.renameAnswers.emplace_back(false, String()); break;
    case ModalKind::ChooseColor: w.colorAnswers.emplace_back(false, Vector()); break;
    case ModalKind::ChooseFont: w.fontAnswers.emplace_back(false, BaseContainer()); break;
  }
}

const std::vector<ModalRecord>& ModalRecords() { return World().records; }

void SetClipboardString(const String& text)
{
  World().clipboard = text;
  World().clipboardHasString = true;
}

void ClearClipboard()
{
  World().clipboard = String();
  World().clipboardHasString = false;
}

void SetScreenSize(Int32 w, Int32 h)
{
  World().screenW = std::max<Int32>(1, w);
  World().screenH = std::max<Int32>(1, h);
}

Int32 LastMouseShape() { return World().mouseShape; }
Int32 LastCursorAnswer() { return World().cursorAnswer; }

void SetInterfaceColor(Int32 id, Int32 r, Int32 g, Int32 b)
{
  auto byte = [](Int32 v) { return static_cast<std::uint8_t>(std::clamp<Int32>(v, 0, 255)); };
  GuiWorld& w = World();
  w.colorOverrides[id] = Rgba{byte(r), byte(g), byte(b), 255};
  w.failingColors.erase(std::remove(w.failingColors.begin(), w.failingColors.end(), id), w.failingColors.end());
}

void FailInterfaceColor(Int32 id) { World().failingColors.push_back(id); }

const std::vector<BaseContainer>& UnparentedMessages() { return World().unparented; }

}  // namespace host

Int32 ShowPopupMenu(CDialog*, Int32 screenx, Int32 screeny, const BaseContainer& bc, Int32, Int32* res_mainid)
{
  host::GuiWorld& w = host::World();
  host::ModalRecord record;
  record.kind = host::ModalKind::PopupMenu;
  record.x = screenx;
  record.y = screeny;
  record.menu = bc;
  Int32 chosen = 0;
  // The host offers only what the menu holds: an answer that is not an enabled entry cancels.
  if (host::Next(w.popupAnswers, &chosen) && host::HasEnabledEntry(bc, chosen)) {
    record.accepted = true;
    record.answerId = chosen;
  } else {
    chosen = 0;
  }
  w.records.push_back(record);
  if (res_mainid) *res_mainid = chosen;
  return chosen;
}

Bool RenameDialog(String* str)
{
  host::GuiWorld& w = host::World();
  return host::AnswerChooser(host::ModalKind::Rename, str, w.renameAnswers, &host::ModalRecord::text);
}

Bool GeChooseColor(Vector* col, Int32)
{
  host::GuiWorld& w = host::World();
  return host::AnswerChooser(host::ModalKind::ChooseColor, col, w.colorAnswers, &host::ModalRecord::color);
}

Bool GeChooseFont(BaseContainer* bc)
{
  host::GuiWorld& w = host::World();
  return host::AnswerChooser(host::ModalKind::ChooseFont, bc, w.fontAnswers, &host::ModalRecord::font);
}

Int32 GetClipboardType() { return host::World().clipboardHasString ? CLIPBOARDTYPE_STRING : CLIPBOARDTYPE_EMPTY; }

Bool GetStringFromClipboard(String* txt)
{
  if (!txt || !host::World().clipboardHasString) return false;
  *txt = host::World().clipboard;
  return true;
}

Bool CopyStringToClipboard(const String& text)
{
  host::SetClipboardString(text);
  return true;
}

Bool GetScreenDimensions(Int32, Int32, Bool whole_screen, Int32* sx1, Int32* sy1, Int32* sx2, Int32* sy2)
{
  const host::GuiWorld& w = host::World();
  // The work area leaves room for a 40 pixel task bar at the bottom.
  Int32 bottom = whole_screen ? w.screenH : std::max<Int32>(1, w.screenH - 40);
  if (sx1) *sx1 = 0;
  if (sy1) *sy1 = 0;
  if (sx2) *sx2 = w.screenW - 1;
  if (sy2) *sy2 = bottom - 1;
  return true;
}

void GeShowMouse(Int32 v) { host::World().mouseShape = v; }
