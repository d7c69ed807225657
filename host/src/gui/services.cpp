// Modal choosers and popup menus answered from queues, the clipboard, the screen, the mouse
// pointer and the interface colour controls.
#include "gui_state.h"

#include "c4d_gui_services.h"

#include <algorithm>
#include <string>
#include <vector>

namespace host {
namespace {

// Id under which a menu or submenu container keeps its title string; DescribeInto and DescribeMenu
// use the literal 1 for the same slot.
constexpr Int32 MENU_TITLE_ID = 1;

// The id of the first enabled entry of `menu` (submenus searched in order) that `accepts`
// takes, 0 when there is none. Id 1 is the menu's or a submenu's title, never an entry.
template <typename Accepts>
Int32 FindEnabledEntry(const BaseContainer& menu, const Accepts& accepts)
{
  // Walks the entries in container order until GetIndexId answers NOTOK.
  for (Int32 i = 0; menu.GetIndexId(i) != NOTOK; ++i) {
    const GeData* d = menu.GetIndexData(i);
    if (!d) continue;
    const Int32 id = menu.GetIndexId(i);
    if (d->GetType() == DA_CONTAINER) {
      const BaseContainer* sub = d->GetContainer();
      // A submenu is searched depth first, in place, so a match inside it wins over any later
      // entry of the outer menu.
      if (const Int32 found = sub ? FindEnabledEntry(*sub, accepts) : 0) return found;
    } else if (d->GetType() == DA_STRING && id != 0 && id != MENU_TITLE_ID) {
      // The accepted label has its markers stripped, so `accepts` compares plain text and a
      // disabled entry is never offered to it.
      const MenuLabel label = ParseMenuLabel(d->GetString());
      if (!label.disabled && accepts(id, label)) return id;
    }
  }
  // 0 can stand for "none" because id 0 is a separator and is never returned.
  return 0;
}

// Digits of a decimal number at `text[pos]`, up to the closing '&'; npos when there is none.
size_t IconMarkerEnd(const std::string& text, size_t pos)
{
  // For "&i12&" with `pos` just past "&i", the scan stops on the '&' and that index is returned.
  // "&i&" (no digits) and "&i12" (no closing '&') both give npos.
  size_t end = pos;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end > pos && end < text.size() && text[end] == '&' ? end : std::string::npos;
}

// One description line, for example id 5, "Open", icon 3, checked with indent "  " gives "  5
// Open  (icon 3, checked)".
std::string DescribeEntry(const std::string& indent, Int32 id, const MenuLabel& label, bool submenu)
{
  std::string line = indent + std::to_string(id) + "  " + label.text;
  std::vector<std::string> marks;
  if (label.icon) marks.push_back("icon " + std::to_string(label.icon));
  if (label.checked) marks.push_back("checked");
  if (label.disabled) marks.push_back("disabled");
  if (submenu) marks.push_back("submenu");
  // The first mark opens the parenthesis and each later one is joined with a comma.
  for (size_t i = 0; i < marks.size(); ++i) line += (i == 0 ? "  (" : ", ") + marks[i];
  if (!marks.empty()) line += ")";
  return line;
}

// Appends one line per entry and recurses into submenus, indenting each level by two more spaces.
void DescribeInto(const BaseContainer& menu, const std::string& indent, std::vector<std::string>& lines)
{
  for (Int32 i = 0; menu.GetIndexId(i) != NOTOK; ++i) {
    const GeData* d = menu.GetIndexData(i);
    const Int32 id = menu.GetIndexId(i);
    // Skips the title slot, which DescribeMenu or the parent submenu line has already shown.
    if (!d || id == 1) continue;
    if (d->GetType() == DA_CONTAINER) {
      if (const BaseContainer* sub = d->GetContainer()) {
        // A submenu line takes its text from the submenu's own title string, and its entries
        // follow it one level deeper.
        lines.push_back(DescribeEntry(indent, id, ParseMenuLabel(sub->GetString(1)), true));
        DescribeInto(*sub, indent + "  ", lines);
      }
    } else if (d->GetType() == DA_STRING) {
      // A string under id 0 is a separator and is shown as "----".
      lines.push_back(id == 0 ? indent + "----" : DescribeEntry(indent, id, ParseMenuLabel(d->GetString()), false));
    }
  }
}

// Pops the front answer, cancels included, and returns whether it was accepted. `*value` is
// written only for an accepted answer, and an empty queue returns false without touching it.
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
  // A null target returns false before anything is recorded or any answer is consumed.
  if (!value) return false;
  ModalRecord record;
  record.kind = kind;
  // The member pointer picks which field of the record keeps the offered value.
  record.*offered = *value;
  T answer;
  // The answer goes to a temporary first, so a cancel leaves `*value` as offered.
  record.accepted = Next(answers, &answer);
  if (record.accepted) *value = answer;
  // Every chooser call is recorded, whether accepted or cancelled.
  World().records.push_back(record);
  return record.accepted;
}

}  // namespace

// Strips the markers "&c&" (checked), "&d&" (disabled) and "&iN&" (icon N). For example
// "&c&Save&i7&" gives text "Save", checked, icon 7.
MenuLabel ParseMenuLabel(const String& label)
{
  MenuLabel parsed;
  const std::string text = label.ToUtf8();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (text.compare(i, 3, "&c&") == 0) {
        parsed.checked = true;
        // Skips two characters here, and the loop's increment skips the third.
        i += 2;
        continue;
      }
      if (text.compare(i, 3, "&d&") == 0) {
        parsed.disabled = true;
        i += 2;
        continue;
      }
      if (text.compare(i, 2, "&i") == 0) {
        const size_t end = IconMarkerEnd(text, i + 2);
        if (end != std::string::npos) {
          // Icon numbers above the Int32 range are capped at 2147483647.
          parsed.icon = static_cast<Int32>(std::min(std::stoll(text.substr(i + 2, end - i - 2)), 2147483647LL));
          // Moves onto the closing '&', which the loop's increment then steps past.
          i = end;
          continue;
        }
      }
    }
    // Any character outside a complete marker is kept, including a lone '&' or "&i" with no valid
    // number.
    parsed.text += text[i];
  }
  return parsed;
}

// The first line is the title, with its icon if it has one, and the entries follow indented by two
// spaces.
std::vector<std::string> DescribeMenu(const BaseContainer& menu)
{
  const MenuLabel title = ParseMenuLabel(menu.GetString(1));
  std::vector<std::string> lines{title.icon ? title.text + "  (icon " + std::to_string(title.icon) + ")" : title.text};
  DescribeInto(menu, "  ", lines);
  return lines;
}

// An empty label makes ShowPopupMenu match this answer by id.
void QueuePopupAnswer(Int32 id) { World().popupAnswers.emplace_back(true, PopupChoice{id, String()}); }
void QueuePopupAnswerByLabel(const String& label)
{
  // A non-empty label makes ShowPopupMenu match by marker-free entry text, so the id 0 here is not
  // used.
  World().popupAnswers.emplace_back(true, PopupChoice{0, label});
}
void QueueRenameAnswer(const String& text) { World().renameAnswers.emplace_back(true, text); }
void QueueColorAnswer(const Vector& color) { World().colorAnswers.emplace_back(true, color); }
void QueueFontAnswer(const BaseContainer& font) { World().fontAnswers.emplace_back(true, font); }

// Queues a not-accepted answer, so the next chooser of `kind` is cancelled. The default value
// stored with it is never handed out.
void QueueCancel(ModalKind kind)
{
  GuiWorld& w = World();
  switch (kind) {
    case ModalKind::PopupMenu: w.popupAnswers.emplace_back(false, PopupChoice()); break;
    case ModalKind::Rename: w.renameAnswers.emplace_back(false, String()); break;
    case ModalKind::ChooseColor: w.colorAnswers.emplace_back(false, Vector()); break;
    case ModalKind::ChooseFont: w.fontAnswers.emplace_back(false, BaseContainer()); break;
  }
}

// Records are in call order, one per chooser or popup shown.
const std::vector<ModalRecord>& ModalRecords() { return World().records; }

// The flag, not the text, decides whether the clipboard holds a string, so an empty string still
// counts.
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

// Both sizes are kept at 1 or more, so GetScreenDimensions never reports a right or bottom edge
// below 0.
void SetScreenSize(Int32 w, Int32 h)
{
  World().screenW = std::max<Int32>(1, w);
  World().screenH = std::max<Int32>(1, h);
}

// The shape last passed to GeShowMouse.
Int32 LastMouseShape() { return World().mouseShape; }
Int32 LastCursorAnswer() { return World().cursorAnswer; }

// Each component is clamped to 0..255 and alpha is opaque; for example (300, -5, 128) is stored as
// (255, 0, 128).
void SetInterfaceColor(Int32 id, Int32 r, Int32 g, Int32 b)
{
  auto byte = [](Int32 v) { return static_cast<std::uint8_t>(std::clamp<Int32>(v, 0, 255)); };
  GuiWorld& w = World();
  w.colorOverrides[id] = Rgba{byte(r), byte(g), byte(b), 255};
  // Removes every occurrence of `id` from the failing list, undoing any number of
  // FailInterfaceColor calls for it.
  w.failingColors.erase(std::remove(w.failingColors.begin(), w.failingColors.end(), id), w.failingColors.end());
}

// Repeated calls add duplicates, all of which SetInterfaceColor removes.
void FailInterfaceColor(Int32 id) { World().failingColors.push_back(id); }

const std::vector<BaseContainer>& UnparentedMessages() { return World().unparented; }

}  // namespace host

// Records the position and a copy of the menu. With no queued answer it returns 0, and a queued
// cancel also returns 0.
Int32 ShowPopupMenu(CDialog*, Int32 screenx, Int32 screeny, const BaseContainer& bc, Int32, Int32* res_mainid)
{
  const host::ModalFocus modal;
  host::GuiWorld& w = host::World();
  host::ModalRecord record;
  record.kind = host::ModalKind::PopupMenu;
  record.x = screenx;
  record.y = screeny;
  record.menu = bc;
  Int32 chosen = 0;
  host::PopupChoice choice;
  if (host::Next(w.popupAnswers, &choice)) {
    record.askedLabel = choice.label;
    // The host offers only what the menu holds: an answer that is not an enabled entry cancels.
    const std::string wanted = choice.label.ToUtf8();
    chosen = host::FindEnabledEntry(bc, [&](Int32 id, const host::MenuLabel& label) {
      // An empty queued label matches by id, otherwise by label text. So a queued id of a disabled
      // or absent entry yields 0.
      return wanted.empty() ? id == choice.id : label.text == wanted;
    });
    record.accepted = chosen != 0;
    record.answerId = chosen;
  }
  w.records.push_back(record);
  // The chosen id goes to both the out-parameter and the return value.
  if (res_mainid) *res_mainid = chosen;
  return chosen;
}

Bool RenameDialog(String* str)
{
  const host::ModalFocus modal;
  host::GuiWorld& w = host::World();
  return host::AnswerChooser(host::ModalKind::Rename, str, w.renameAnswers, &host::ModalRecord::text);
}

Bool GeChooseColor(Vector* col, Int32)
{
  const host::ModalFocus modal;
  host::GuiWorld& w = host::World();
  return host::AnswerChooser(host::ModalKind::ChooseColor, col, w.colorAnswers, &host::ModalRecord::color);
}

Bool GeChooseFont(BaseContainer* bc)
{
  const host::ModalFocus modal;
  host::GuiWorld& w = host::World();
  return host::AnswerChooser(host::ModalKind::ChooseFont, bc, w.fontAnswers, &host::ModalRecord::font);
}

Int32 GetClipboardType() { return host::World().clipboardHasString ? CLIPBOARDTYPE_STRING : CLIPBOARDTYPE_EMPTY; }

// A null target or a clipboard without a string returns false and leaves `*txt` unchanged.
Bool GetStringFromClipboard(String* txt)
{
  if (!txt || !host::World().clipboardHasString) return false;
  *txt = host::World().clipboard;
  return true;
}

// Always succeeds, and sets the string flag.
Bool CopyStringToClipboard(const String& text)
{
  host::SetClipboardString(text);
  return true;
}

// The corners are inclusive. For a 1920x1080 screen the work area is (0,0)-(1919,1039) and the
// whole screen ends at 1079. A screen 40 pixels high or less gives a work area one row high.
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

// Kept for LastMouseShape.
void GeShowMouse(Int32 v) { host::World().mouseShape = v; }
