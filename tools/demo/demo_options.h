// The demo's command line: the file to show, the picture to write and the editor settings,
// turned into the description keywords of the string parameter that shows the file.
#pragma once

#include "host/description.h"

#include <array>
#include <string>
#include <vector>

namespace demo
{
// One search command run on the loaded file through the editor, as the find dialog runs it.
struct SearchCommand
{
  enum class Kind { Find, ReplaceAll, MarkAll, SpellCheck };
  Kind kind;
  std::string find;
  std::string replace;
};

// One step of a script played on the find and replace dialog.
struct DialogStep
{
  enum class Kind { Find, Replace, Press, Key, Menu, History };
  Kind kind;
  // The field's new text, the label pressed, the key's name, the menu's "TITLE/ITEM" or the
  // history's field ("find" or "replace").
  std::string text;
  int entry = 0;  // History: the pop-up's entry, from 1
};

struct Options
{
  std::string file;
  std::string png;
  std::string language;  // one of LanguageNames(); empty: from the file's extension
  bool lineNumbers = false;
  bool wrap = false;
  bool zoomGiven = false;
  int zoom = 0;
  std::string font;
  bool typeGiven = false;
  std::string typed;
  // A selection made before typing, from the anchor to the caret (byte positions).
  bool selectGiven = false;
  int selectAnchor = 0;
  int selectCaret = 0;
  // Search commands in the order given, with the dialog's check boxes.
  std::vector<SearchCommand> searches;
  bool regex = false;
  bool matchCase = false;
  bool wholeWord = false;
  // Print the parameter's final text.
  bool printValue = false;
  // Show this line (from 1) at the top instead of the end of the file.
  bool lineGiven = false;
  int line = 0;
  // Print each line's runs of style numbers.
  bool styles = false;
  // The find and replace dialog opened on the file ("find" or "replace"; empty: not opened),
  // and the script played on it.
  std::string dialogMode;
  std::vector<DialogStep> dialogScript;
  // Print the help and do nothing else.
  bool help = false;
  // Run the selection (the whole text without --select) with the editor's command for the
  // language, after typing and the searches.
  bool run = false;
  // Context-menu items to pick by label, in order, each from a menu opened by a right-click in
  // the editor; and the answers the one-line input box gives, in order (then it is cancelled).
  std::vector<std::string> menuPicks;
  std::vector<std::string> inputAnswers;
  // The answers of the colour chooser (red, green, blue from 0 to 255) and of the font
  // chooser (a font's display or PostScript name), in order; then each is cancelled.
  std::vector<std::array<int, 3>> colorAnswers;
  std::vector<std::string> fontAnswers;
};

// Reads a dialog script: steps separated by ";" (write "\;" for a semicolon inside a text),
// each "find=TEXT", "replace=TEXT", "press=LABEL", "key=enter|escape|ctrl+f|ctrl+r|ctrl+h",
// "menu=TITLE/ITEM" or "history=find|replace:N". Answers an empty text or what is wrong.
std::string ParseDialogScript(const std::string& script, std::vector<DialogStep>& steps);
// Where the dialog's picture goes: beside OUT.png, as OUT-dialog.png.
std::string DialogPicturePath(const std::string& png);
// The pictures a run of these options may write: OUT.png, and OUT-dialog.png when the find
// and replace dialog opens (--dialog, or a --menu pick of Find or Replace).
std::vector<std::string> PicturePaths(const Options& options);

// The language names the demo accepts, in the order of the editor's LANGUAGE setting.
const std::vector<std::string>& LanguageNames();
// The language a file's extension suggests ("text" when none fits).
std::string LanguageForFile(const std::string& path);
// Reads the arguments (without the program name); answers an empty text or what is wrong.
std::string ParseArguments(const std::vector<std::string>& args, Options& options);
// The parameter's description keywords for the options.
host::DescriptionKeywords KeywordsFor(const Options& options);
// The usage line and what each option does.
std::string HelpText();

constexpr const char* USAGE =
    "usage: quenzil-demo [--language NAME] [--line-numbers] [--wrap] [--zoom N] [--font NAME] "
    "[--select FROM:TO] [--type TEXT] [--find TEXT] [--replace-all FIND REPLACE] [--mark-all TEXT] [--spell] "
    "[--regex] [--match-case] [--whole-word] [--print-value] [--run] [--line N] [--styles] "
    "[--dialog find|replace] [--dialog-script STEPS] [--menu LABEL]... [--input TEXT]... [--choose-color R,G,B]... [--choose-font NAME]... [-h|--help] FILE OUT.png";
constexpr int SMALLEST_ZOOM = -10;
constexpr int LARGEST_ZOOM = 30;
}  // namespace demo
