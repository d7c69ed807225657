#include "demo_run.h"

#include "host/gui.h"

#include "ScintillaGUI.h"
#include "SearchOptions.h"
#include "SearchReplaceDialog.h"

#include "c4d_clipmap.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <limits>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace demo
{
namespace
{

// One key per character, as a keyboard sends it: letters with their upper case code. The
// text is decoded whole, so that a byte that is not UTF-8 is one U+FFFD and the bytes after it
// are typed; a CR LF pair is one Enter.
void TypeText(const std::string& utf8)
{
  const std::u32string characters = TextOf(utf8).CodePoints();
  for (size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (c == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n') ++i;
    Int32 code = static_cast<Int32>(c);
    String text(std::u32string(1, c));
    if (c == U'\n' || c == U'\r') {
      code = KEY_ENTER;
      text = String("\r");
    } else if (c == U'\t') {
      code = KEY_TAB;
    } else if (c == U' ') {
      code = KEY_SPACE;
    } else if (c >= U'a' && c <= U'z') {
      code = static_cast<Int32>(c - U'a' + U'A');
    }
    host::SendKey(code, text, 0);
    host::Pump();
  }
}

// A byte position inside a UTF-8 character moved back to the character's start: an edit there
// would split the character.
int CharacterStart(CScintillaImpl& editor, int position)
{
  while (position > 0 && position < editor.GetLength() && (editor.GetCharAt(position) & 0xC0) == 0x80) --position;
  return position;
}

// Selects from `anchor` to `caret` through the custom GUI's editor message, and repaints.
void SelectInEditor(host::DescriptionDialog& dialog, int anchor, int caret)
{
  iCustomGui* gui = dialog.Gui();
  if (!gui) return;
  if (auto* editorGui = dynamic_cast<iScintillaGui*>(gui)) {
    CScintillaImpl& editor = editorGui->m_edit.m_scintilla;
    for (int* position : {&anchor, &caret}) {
      const int start = CharacterStart(editor, *position);
      if (start != *position)
        std::cerr << "quenzil-demo: --select position " << *position << " lies inside a character; it moves to "
                  << start << ", the character's start\n";
      *position = start;
    }
  }
  BaseContainer select(MSG_SCINTILLAGUI);
  select.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_SEND_EDITOR_MESSAGE);
  select.SetInt32(SCINTILLAGUI_SEDE_MESSAGE, SCI_SETSEL);
  select.SetVoid(SCINTILLAGUI_SEDE_WPARAM, reinterpret_cast<void*>(static_cast<uptr_t>(anchor)));
  select.SetInt64(SCINTILLAGUI_SEDE_LPARAM, caret);
  BaseContainer answer;
  gui->Message(select, answer);
  BaseContainer redraw(MSG_SCINTILLAGUI);
  redraw.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_REDRAW);
  gui->Message(redraw, answer);
  host::Pump();
}

void ClickAt(const host::Gadget& gadget)
{
  host::SendMouse(BFM_INPUT_MOUSELEFT, gadget.box.x + gadget.box.w / 2, gadget.box.y + gadget.box.h / 2);
  host::Pump();
}

// Replaces a field's text as a user does: click into it, select everything, delete it, type.
// The old text is deleted first: a bracket or quote typed over a selection would wrap it.
bool TypeIntoField(GeDialog& dialog, Int32 field, const std::string& text)
{
  const host::Gadget* gadget = host::FindGadget(dialog, field);
  if (!gadget || host::EffectivelyHidden(*gadget)) return false;
  ClickAt(*gadget);
  host::SendKey('A', String(), host::QUALIFIER_CTRL);
  host::Pump();
  host::SendKey(KEY_BACKSPACE, String(), 0);
  host::Pump();
  TypeText(text);
  return true;
}

// Clicks the button or check box with the label, or chooses the combo box entry with it.
bool PressLabel(GeDialog& dialog, const std::string& label)
{
  const String wanted(label.c_str());
  host::Gadget* found = nullptr;
  Int32 entry = -1;
  host::LayoutRoot(dialog)->ForEach([&](host::Gadget& gadget) {
    if (found || host::EffectivelyHidden(gadget)) return;
    if ((gadget.kind == host::GadgetKind::Button || gadget.kind == host::GadgetKind::Checkbox) && gadget.text == wanted)
      found = &gadget;
    if (gadget.kind == host::GadgetKind::ComboBox)
      for (const auto& child : gadget.entries)
        if (child.second == wanted) {
          found = &gadget;
          entry = child.first;
        }
  });
  if (!found) return false;
  if (entry >= 0) host::QueuePopupAnswer(entry);
  ClickAt(*found);
  return true;
}

// The entry of the dialog's menu TITLE whose label (without its leading blank) is ITEM, or whose
// pattern is, for the help menus' " PATTERN     DESCRIPTION" labels; 0 when there is none.
Int32 DialogMenuEntry(GeDialog& dialog, const std::string& titleAndItem)
{
  const size_t slash = titleAndItem.find('/');
  const std::string title = titleAndItem.substr(0, slash);
  const std::string item = titleAndItem.substr(slash + 1);
  for (const host::MenuEntry& menu : host::DialogMenu(dialog)) {
    if (menu.text.ToUtf8() != title) continue;
    for (const host::MenuEntry& entry : menu.children) {
      if (entry.separator || !entry.enabled) continue;
      std::string label = entry.text.ToUtf8();
      if (!label.empty() && label[0] == ' ') label.erase(0, 1);
      const size_t gap = label.find("     ");
      if (label == item || (gap != std::string::npos && label.substr(0, gap) == item)) return entry.id;
    }
  }
  return 0;
}

// Picks entry N of a field's history pop-up.
bool PickHistory(GeDialog& dialog, const DialogStep& step)
{
  const host::Gadget* gadget = host::FindGadget(dialog, step.text == "find" ? SRD_FIND_HISTORY : SRD_REPLACE_HISTORY);
  if (!gadget || host::EffectivelyHidden(*gadget)) return false;
  host::QueuePopupAnswer(step.entry);
  ClickAt(*gadget);
  return true;
}

// The dialog's keys as a user presses them: Enter, Escape, Ctrl+F, Ctrl+R, Ctrl+H.
void PressKey(const std::string& name)
{
  if (name == "enter")
    host::SendKey(KEY_ENTER, String(), 0);
  else if (name == "escape")
    host::SendKey(KEY_ESC, String(), 0);
  else
    host::SendKey(std::toupper(static_cast<unsigned char>(name.back())), String(), host::QUALIFIER_CTRL);
  host::Pump();
}

void RedrawEditor(host::DescriptionDialog& dialog)
{
  iCustomGui* gui = dialog.Gui();
  if (!gui) return;
  BaseContainer redraw(MSG_SCINTILLAGUI);
  redraw.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_REDRAW);
  BaseContainer answer;
  gui->Message(redraw, answer);
  host::Pump();
}

// The spell check of the context menu, then each word it marked with its line.
void SpellCheck(CScintillaImpl& editor, std::ostream& out)
{
  SearchOptions options = SpellCheckOptions();
  const Int32 checked = editor.SpellCheck(options);
  if (checked < 0) {
    out << "spell check: " << checked << " (no dictionary)\n";
    return;
  }
  out << "spell check: " << checked << " words checked\n";
  const Int32 length = editor.GetLength();
  for (Int32 position = 0; position < length;) {
    const Int32 end = static_cast<Int32>(editor.SendEditorMessage(SCI_INDICATOREND, INDICATOR_SPELLING, position));
    if (end <= position) break;
    if (editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_SPELLING, position) != 0)
      out << "misspelt: line " << editor.LineFromPosition(position) + 1 << ": "
          << editor.GetTextRangeString(position, end) << "\n";
    position = end;
  }
}

const char* FindResultName(FindResult result)
{
  switch (result) {
    case FindNotFound: return "not found";
    case FindFound: return "found";
    case FindReachedStart: return "reached the start";
    case FindInvalidRegex: return "invalid regular expression";
    case FindInvalidSearch: return "nothing to search for";
    case FindTooComplex: return "regular expression too complex";
  }
  return "?";
}

// The editor's command that runs its selection, per language: what the context menu's
// "... Execute" entry runs for text of that language.
using RunCommand = Int32 (*)(ScintillaC4D& editor);
const std::map<std::string, RunCommand>& RunCommands()
{
  static const std::map<std::string, RunCommand> commands = {
      {"python", [](ScintillaC4D& editor) { return editor.ExecutePython(); }},
      {"coffee", [](ScintillaC4D& editor) { return static_cast<Int32>(editor.ExecuteCoffee()); }},
  };
  return commands;
}

// One line for a chooser an item opened.
std::string DescribeChooser(const host::ModalRecord& record)
{
  std::ostringstream line;
  switch (record.kind) {
    case host::ModalKind::Rename: line << "input box offered \"" << record.text.ToUtf8() << "\""; break;
    case host::ModalKind::ChooseColor:
      line << "colour chooser offered (" << record.color.x << ", " << record.color.y << ", " << record.color.z << ")";
      break;
    case host::ModalKind::ChooseFont: line << "font chooser offered \"" << record.font.GetString(500).ToUtf8() << "\""; break;
    case host::ModalKind::PopupMenu: line << "popup menu"; break;
  }
  line << (record.accepted ? ", answered" : ", cancelled");
  return line.str();
}

// Without a saved view the editor opens at the end of the text: the caret goes to the line's
// start and the line to the top (as near as the end of the text lets it).
void ShowLineAtTop(host::DescriptionDialog& dialog, int line)
{
  auto* gui = dynamic_cast<iScintillaGui*>(dialog.Gui());
  if (!gui) return;
  CScintillaImpl& editor = gui->m_edit.m_scintilla;
  const Int32 target = std::min<Int32>(line - 1, editor.GetLineCount() - 1);
  editor.GotoLine(target);
  editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(editor.VisibleFromDocLine(target)), 0);
  host::Pump();
}

constexpr Int32 MENU_FIND = 900020;
constexpr Int32 MENU_REPLACE = 900021;

// The status line of the open find and replace dialog, and its picture written to `png`.
bool ReportFindDialog(const std::string& png, std::ostream& out)
{
  SearchReplaceDialog* finder = g_searchReplaceDialog;
  if (!finder || !finder->IsOpen()) {
    out << "dialog: closed\n";
    return true;
  }
  String status;
  finder->GetString(SRD_STATUS, status);
  out << "dialog status: \"" << status.ToUtf8() << "\"\n";
  if (!host::WriteWindowPng(*finder, png)) {
    out << "dialog: cannot write '" << png << "'\n";
    return false;
  }
  out << "quenzil-demo: wrote " << png << "\n";
  return true;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b)
{
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool ReadFile(const std::string& path, std::string& content, std::string* reason)
{
  auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("it is a directory");
  if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
  // The editor counts its text in 32-bit positions.
  if (info.st_size >= std::numeric_limits<Int32>::max())
    return fail("it is too large (" + std::to_string(info.st_size) + " bytes)");
  // Read with the system's own calls: a read that fails (an I/O error, a procfs file that
  // opens but cannot be read) is told apart from the end of the file, with its reason.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      return fail(std::strerror(error));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (bytes.size() >= static_cast<size_t>(std::numeric_limits<Int32>::max()))
    return fail("it is too large (" + std::to_string(bytes.size()) + " bytes)");
  content = std::move(bytes);
  return true;
}

String TextOf(const std::string& content)
{
  return String(content.data(), static_cast<Int32>(content.size()), STRINGENCODING_UTF8);
}

bool LooksBinary(const std::string& content)
{
  return content.find('\0') != std::string::npos;
}

bool FindFontDescription(const std::string& name, BaseContainer& description)
{
  // The editor's own lookup: a PostScript name first, then any font's display or PostScript name.
  const String wanted = TextOf(name);
  if (GeClipMap::GetFontDescription(wanted, GE_FONT_NAME_POSTSCRIPT, &description)) return true;
  BaseContainer fonts;
  GeClipMap::EnumerateFonts(&fonts, GE_FONT_SORT_DEFAULT);
  for (Int32 i = 0; fonts.GetIndexId(i) != NOTOK; ++i) {
    const BaseContainer* entry = fonts.GetContainerInstance(fonts.GetIndexId(i));
    if (entry && (entry->GetString(FONT_DESCRIPTION_DISPLAY_NAME) == wanted ||
                  entry->GetString(FONT_DESCRIPTION_POSTSCRIPT_NAME) == wanted)) {
      description = *entry;
      return true;
    }
  }
  return false;
}

bool FontIsInstalled(const std::string& name)
{
  BaseContainer description;
  return FindFontDescription(name, description);
}

bool ShowInDialog(host::DescriptionDialog& dialog, const Options& options)
{
  if (!dialog.Open(DLG_TYPE_ASYNC, 0, -1, -1, WINDOW_WIDTH, WINDOW_HEIGHT)) return false;
  host::ResizeWindow(dialog, WINDOW_WIDTH, WINDOW_HEIGHT);
  host::Pump();
  if (options.lineGiven) ShowLineAtTop(dialog, options.line);
  if (options.typeGiven || options.selectGiven) {
    if (const host::Gadget* area = host::FindGadget(dialog, EDITOR_AREA_ID)) {
      host::SendMouse(BFM_INPUT_MOUSELEFT, area->box.x + area->box.w - 8, area->box.y + area->box.h - 8);
      host::Pump();
    }
  }
  if (options.selectGiven) SelectInEditor(dialog, options.selectAnchor, options.selectCaret);
  if (options.typeGiven) TypeText(options.typed);
  dialog.FetchValue();
  host::Pump();
  return true;
}

bool RunSearches(host::DescriptionDialog& dialog, const Options& options, std::ostream& out)
{
  if (options.searches.empty()) return true;
  auto* gui = dynamic_cast<iScintillaGui*>(dialog.Gui());
  if (!gui) return false;
  CScintillaImpl& editor = gui->m_edit.m_scintilla;
  for (const SearchCommand& command : options.searches) {
    // What the find dialog sets before each command; the rest keeps the record's first values.
    SearchOptions search;
    search.findText = command.find;
    search.regExp = options.regex;
    search.matchCase = options.matchCase;
    search.wholeWord = options.wholeWord;
    search.keepSelection = true;
    if (command.kind == SearchCommand::Kind::Find) {
      const FindResult result = editor.FindNext(search);
      out << "find: " << static_cast<int>(result) << " (" << FindResultName(result) << "), selection "
          << editor.GetSelectionStart() << "-" << editor.GetSelectionEnd() << "\n";
    } else if (command.kind == SearchCommand::Kind::ReplaceAll) {
      search.replaceText = command.replace;
      out << "replace all: " << editor.ReplaceAll(search) << "\n";
    } else if (command.kind == SearchCommand::Kind::MarkAll) {
      out << "mark all: " << editor.MarkAll(search) << "\n";
    } else {
      SpellCheck(editor, out);
    }
    host::Pump();
  }
  // Marks change no text: the editor is asked to repaint, so that the picture shows them.
  RedrawEditor(dialog);
  dialog.FetchValue();
  host::Pump();
  return true;
}

bool RunMenuPicks(host::DescriptionDialog& dialog, const Options& options, std::ostream& out,
                  const std::string& dialogPng)
{
  if (options.menuPicks.empty()) return true;
  const host::Gadget* area = host::FindGadget(dialog, EDITOR_AREA_ID);
  auto* gui = dynamic_cast<iScintillaGui*>(dialog.Gui());
  if (!area || !gui) return false;
  CScintillaImpl& editor = gui->m_edit.m_scintilla;
  for (const std::string& answer : options.inputAnswers) host::QueueRenameAnswer(String(answer.c_str()));
  for (const auto& [red, green, blue] : options.colorAnswers)
    host::QueueColorAnswer(Vector(red / 255.0, green / 255.0, blue / 255.0));
  for (const std::string& name : options.fontAnswers) {
    BaseContainer font;
    if (FindFontDescription(name, font)) host::QueueFontAnswer(font);
  }
  bool allPicked = true;
  bool wrote = true;
  for (const std::string& label : options.menuPicks) {
    const size_t first = host::ModalRecords().size();
    host::QueuePopupAnswerByLabel(String(label.c_str()));
    // A user clicks into the editor's window first: the find dialog an earlier pick opened
    // would take the click.
    host::ActivateWindow(&dialog);
    const Int32 x = area->box.x + area->box.w / 2, y = area->box.y + area->box.h / 2;
    host::SendMouse(BFM_INPUT_MOUSERIGHT, x, y);
    host::Pump();
    const auto& records = host::ModalRecords();
    if (first >= records.size() || records[first].kind != host::ModalKind::PopupMenu) {
      out << "menu \"" << label << "\": the right-click opened no menu\n";
      allPicked = false;
      continue;
    }
    out << "menu (right-click at " << x << ", " << y << "):\n";
    for (const std::string& line : host::DescribeMenu(records[first].menu)) out << "  " << line << "\n";
    if (records[first].accepted)
      out << "picked \"" << label << "\" (" << records[first].answerId << ")\n";
    else {
      out << "no enabled item \"" << label << "\" in the menu\n";
      allPicked = false;
    }
    for (size_t i = first + 1; i < records.size(); ++i) out << "  " << DescribeChooser(records[i]) << "\n";
    const Int32 caret = editor.GetCurrentPos();
    out << "  caret at line " << editor.LineFromPosition(caret) + 1 << ", column " << editor.GetColumn(caret) + 1
        << "\n";
    const Int32 picked = records[first].accepted ? records[first].answerId : 0;
    if ((picked == MENU_FIND || picked == MENU_REPLACE) && !ReportFindDialog(dialogPng, out)) wrote = false;
  }
  dialog.FetchValue();
  host::Pump();
  return allPicked && wrote;
}

std::string RunSelection(host::DescriptionDialog& dialog, const Options& options)
{
  if (!options.run) return std::string();
  auto* gui = dynamic_cast<iScintillaGui*>(dialog.Gui());
  if (!gui) return "the parameter shows no code editor";
  const auto found = RunCommands().find(options.language);
  if (found == RunCommands().end()) return "--run has no command for " + options.language + " text";
  CScintillaImpl& editor = gui->m_edit.m_scintilla;
  // --select has made its selection before typing; without it the whole text runs.
  if (!options.selectGiven) {
    editor.SelectAll();
    host::Pump();
  }
  found->second(editor.editor);
  host::Pump();
  return std::string();
}

bool PrintStyles(host::DescriptionDialog& dialog, std::ostream& out)
{
  auto* gui = dynamic_cast<iScintillaGui*>(dialog.Gui());
  if (!gui) return false;
  CScintillaImpl& editor = gui->m_edit.m_scintilla;
  // Painting styles only what is in view: the rest is styled as scrolling would, on from where
  // styling stopped (its line start, as the component restarts a lexer), while what is styled
  // already is shown as the editor holds it, edits and all.
  const Int32 endStyled = static_cast<Int32>(editor.SendEditorMessage(SCI_GETENDSTYLED, 0, 0));
  editor.Colourise(editor.PositionFromLine(editor.LineFromPosition(endStyled)), -1);
  out << "styles:\n";
  for (Int32 line = 0; line < editor.GetLineCount(); ++line) {
    out << "  " << line + 1 << ":";
    const Int32 end = editor.GetLineEndPosition(line);
    for (Int32 position = editor.PositionFromLine(line); position < end;) {
      const Int32 style = editor.GetStyleAt(position);
      Int32 count = 0;
      for (; position < end && editor.GetStyleAt(position) == style; ++position) ++count;
      out << " " << style << "\u00d7" << count;
    }
    out << "\n";
  }
  return true;
}

bool RunFindDialog(host::DescriptionDialog& dialog, const Options& options, const std::string& dialogPng,
                   std::ostream& out)
{
  if (options.dialogMode.empty()) return true;
  auto* gui = dynamic_cast<iScintillaGui*>(dialog.Gui());
  if (!gui) {
    out << "dialog: the parameter shows no code editor\n";
    return false;
  }
  // As Ctrl+F or Ctrl+H in the editor would.
  gui->m_edit.m_scintilla.editor.OpenSearchReplaceDialog(options.dialogMode == "replace" ? 1 : 0);
  host::Pump();
  bool played = true;
  for (const DialogStep& step : options.dialogScript) {
    SearchReplaceDialog* finder = g_searchReplaceDialog;
    if (!finder || !finder->IsOpen()) {
      out << "dialog: closed before the step '" << step.text << "'\n";
      played = false;
      break;
    }
    host::ActivateWindow(finder);
    bool ok = true;
    switch (step.kind) {
      case DialogStep::Kind::Find:
        ok = TypeIntoField(*finder, SRD_FIND_FIELD, step.text);
        break;
      case DialogStep::Kind::Replace:
        ok = TypeIntoField(*finder, SRD_REPLACE_FIELD, step.text);
        break;
      case DialogStep::Kind::Press:
        ok = PressLabel(*finder, step.text);
        break;
      case DialogStep::Kind::Key:
        PressKey(step.text);
        break;
      case DialogStep::Kind::Menu: {
        const Int32 entry = DialogMenuEntry(*finder, step.text);
        ok = entry != 0 && host::ChooseMenuEntry(*finder, entry);
        if (ok) host::Pump();
        break;
      }
      case DialogStep::Kind::History:
        ok = PickHistory(*finder, step);
        break;
    }
    if (!ok) {
      if (step.kind == DialogStep::Kind::Menu)
        out << "dialog: no menu entry '" << step.text << "' (menus: Search In, RegExp, and Replace when opened in replace mode)\n";
      else if (step.kind == DialogStep::Kind::History)
        out << "dialog: no " << step.text << " history to pick from (in find mode the replace row is hidden)\n";
      else
        out << "dialog: nothing to " << (step.kind == DialogStep::Kind::Press ? "press" : "type into") << " for '"
            << step.text << "' (in find mode the replace row is hidden)\n";
      played = false;
      break;
    }
  }
  dialog.FetchValue();
  host::Pump();
  CScintillaImpl& editor = gui->m_edit.m_scintilla;
  const std::string selection =
      "selection " + std::to_string(editor.GetSelectionStart()) + "-" + std::to_string(editor.GetSelectionEnd()) + "\n";
  SearchReplaceDialog* finder = g_searchReplaceDialog;
  if (!finder || !finder->IsOpen()) {
    out << "dialog: closed\n" << selection;
    return played;
  }
  String status;
  finder->GetString(SRD_STATUS, status);
  out << "dialog status: \"" << status.ToUtf8() << "\"\n" << selection;
  if (!host::WriteWindowPng(*finder, dialogPng)) {
    out << "dialog: cannot write '" << dialogPng << "'\n";
    return false;
  }
  out << "quenzil-demo: wrote " << dialogPng << "\n";
  return played;
}
}  // namespace demo
