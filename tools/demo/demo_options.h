// The demo's command line: the file to show, the picture to write and the editor settings,
// turned into the description keywords of the string parameter that shows the file.
#pragma once

#include "host/description.h"

#include <string>
#include <vector>

namespace demo
{
// One search command run on the loaded file through the editor, as the find dialog runs it.
struct SearchCommand
{
  enum class Kind { Find, ReplaceAll };
  Kind kind;
  std::string find;
  std::string replace;
};

// One step of a script played on the find and replace dialog.
struct DialogStep
{
  enum class Kind { Find, Replace, Press, Key };
  Kind kind;
  std::string text;  // the field's new text, the label pressed, or the key's name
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
  // Search commands in the order given, with the dialog's check boxes.
  std::vector<SearchCommand> searches;
  bool regex = false;
  bool matchCase = false;
  bool wholeWord = false;
  // Print the parameter's final text.
  bool printValue = false;
  // The find and replace dialog opened on the file ("find" or "replace"; empty: not opened),
  // and the script played on it.
  std::string dialogMode;
  std::vector<DialogStep> dialogScript;
  bool help = false;
};

// Reads a dialog script: steps separated by ";" (write "\;" for a semicolon inside a text),
// each "find=TEXT", "replace=TEXT", "press=LABEL" or "key=enter|escape". Answers an empty
// text or what is wrong.
std::string ParseDialogScript(const std::string& script, std::vector<DialogStep>& steps);
// Where the dialog's picture goes: beside OUT.png, as OUT-dialog.png.
std::string DialogPicturePath(const std::string& png);

// The language names the demo accepts, in the order of the editor's LANGUAGE setting.
const std::vector<std::string>& LanguageNames();
// The language a file's extension suggests ("text" when none fits).
std::string LanguageForFile(const std::string& path);
// Reads the arguments (without the program name); answers an empty text or what is wrong.
std::string ParseArguments(const std::vector<std::string>& args, Options& options);
// The parameter's description keywords for the options.
host::DescriptionKeywords KeywordsFor(const Options& options);

constexpr const char* USAGE =
    "usage: quenzil-demo [--language NAME] [--line-numbers] [--wrap] [--zoom N] [--font NAME] "
    "[--type TEXT] [--find TEXT] [--replace-all FIND REPLACE] [--regex] [--match-case] [--whole-word] "
    "[--print-value] [--dialog find|replace] [--dialog-script STEPS] [--help] FILE OUT.png";

constexpr const char* HELP =
    "Shows FILE in the code editor of a string parameter, writes what a user sees to OUT.png and\n"
    "prints the console.\n"
    "  --language NAME      text, cpp, coffee, python, html, seexpr, errorlist, regexp or lua\n"
    "                       (default: from the file's extension)\n"
    "  --line-numbers       show line numbers\n"
    "  --wrap               wrap long lines\n"
    "  --zoom N             zoom from -10 to 30\n"
    "  --font NAME          the editor's font\n"
    "  --type TEXT          type TEXT at the end of the file\n"
    "  --find TEXT          one find next; prints the result and the selection\n"
    "  --replace-all F R    replace every match of F by R; prints the count\n"
    "  --regex, --match-case, --whole-word\n"
    "                       the find dialog's check boxes for --find and --replace-all\n"
    "  --print-value        print the parameter's final text\n"
    "  --dialog find|replace\n"
    "                       open the find and replace dialog on the file in that mode and write\n"
    "                       its picture to OUT-dialog.png\n"
    "  --dialog-script STEPS\n"
    "                       play steps on the dialog, separated by ';' (\\; inside a text):\n"
    "                       find=TEXT and replace=TEXT type a field's new text, press=LABEL\n"
    "                       presses a button, check box or combo entry by its label (Find Next,\n"
    "                       Mark All, Replace All, Match Case...), key=enter or key=escape\n"
    "  --help               this text\n";
constexpr int SMALLEST_ZOOM = -10;
constexpr int LARGEST_ZOOM = 30;
}  // namespace demo
