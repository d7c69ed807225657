#include "demo_run.h"

#include "host/gui.h"

#include "ScintillaGUI.h"
#include "SearchOptions.h"
#include "SearchReplaceDialog.h"

#include <fstream>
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

void ClickAt(const host::Gadget& gadget)
{
  host::SendMouse(BFM_INPUT_MOUSELEFT, gadget.box.x + gadget.box.w / 2, gadget.box.y + gadget.box.h / 2);
  host::Pump();
}

// Replaces a field's text as a user does: click into it, select everything, type.
bool TypeIntoField(GeDialog& dialog, Int32 field, const std::string& text)
{
  const host::Gadget* gadget = host::FindGadget(dialog, field);
  if (!gadget || host::EffectivelyHidden(*gadget)) return false;
  ClickAt(*gadget);
  host::SendKey('A', String(), host::QUALIFIER_CTRL);
  host::Pump();
  if (text.empty()) {
    host::SendKey(KEY_BACKSPACE, String(), 0);
    host::Pump();
  }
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

const char* FindResultName(FindResult result)
{
  switch (result) {
    case FindNotFound: return "not found";
    case FindFound: return "found";
    case FindReachedStart: return "reached the start";
    case FindInvalidRegex: return "invalid regular expression";
    case FindInvalidSearch: return "nothing to search for";
  }
  return "?";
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
  if (options.typeGiven) {
    if (const host::Gadget* area = host::FindGadget(dialog, EDITOR_AREA_ID)) {
      host::SendMouse(BFM_INPUT_MOUSELEFT, area->box.x + area->box.w - 8, area->box.y + area->box.h - 8);
      host::Pump();
    }
    TypeText(options.typed);
  }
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
        host::SendKey(step.text == "enter" ? KEY_ENTER : KEY_ESC, String(), 0);
        host::Pump();
        break;
    }
    if (!ok) {
      out << "dialog: nothing to " << (step.kind == DialogStep::Kind::Press ? "press" : "type into") << " for '"
          << step.text << "' (in find mode the replace row is hidden)\n";
      played = false;
      break;
    }
  }
  dialog.FetchValue();
  host::Pump();
  SearchReplaceDialog* finder = g_searchReplaceDialog;
  if (!finder || !finder->IsOpen()) {
    out << "dialog: closed\n";
    return played;
  }
  String status;
  finder->GetString(SRD_STATUS, status);
  out << "dialog status: \"" << status.ToUtf8() << "\"\n";
  if (!host::WriteWindowPng(*finder, dialogPng)) {
    out << "dialog: cannot write '" << dialogPng << "'\n";
    return false;
  }
  out << "quenzil-demo: wrote " << dialogPng << "\n";
  return played;
}
}  // namespace demo
