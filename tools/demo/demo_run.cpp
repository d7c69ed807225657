#include "demo_run.h"

#include "host/gui.h"

#include "ScintillaGUI.h"
#include "SearchOptions.h"

#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace demo
{
namespace
{

// One key per character, as a keyboard sends it: letters with their upper case code.
void TypeText(const std::string& utf8)
{
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string piece = utf8.substr(i, length);
    i += length;
    const std::u32string decoded = String(piece.c_str()).CodePoints();
    const char32_t c = decoded.empty() ? U'?' : decoded[0];
    Int32 code = static_cast<Int32>(c);
    String text(piece.c_str());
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

// Selects from `anchor` to `caret` through the custom GUI's editor message, and repaints.
void SelectInEditor(host::DescriptionDialog& dialog, int anchor, int caret)
{
  iCustomGui* gui = dialog.Gui();
  if (!gui) return;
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
  };
  return commands;
}

}  // namespace

bool ReadFile(const std::string& path, std::string& content)
{
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  content = bytes.str();
  return true;
}

bool ShowInDialog(host::DescriptionDialog& dialog, const Options& options)
{
  if (!dialog.Open(DLG_TYPE_ASYNC, 0, -1, -1, WINDOW_WIDTH, WINDOW_HEIGHT)) return false;
  host::ResizeWindow(dialog, WINDOW_WIDTH, WINDOW_HEIGHT);
  host::Pump();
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
    } else {
      search.replaceText = command.replace;
      out << "replace all: " << editor.ReplaceAll(search) << "\n";
    }
    host::Pump();
  }
  dialog.FetchValue();
  host::Pump();
  return true;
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
}  // namespace demo
