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
  // Run the selection (the whole text without --select) with the editor's command for the
  // language, after typing and the searches.
  bool run = false;
};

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
    "[--select FROM:TO] [--type TEXT] [--find TEXT] [--replace-all FIND REPLACE] [--regex] [--match-case] [--whole-word] "
    "[--print-value] [--run] FILE OUT.png";
// What --help prints after the usage line.
constexpr const char* OPTIONS_HELP =
    "  --language NAME       text, cpp, coffee, python, html, seexpr, errorlist, regexp or lua\n"
    "                        (default: from the file's extension)\n"
    "  --line-numbers        show the line-number margin\n"
    "  --wrap                wrap long lines at words\n"
    "  --zoom N              zoom from -10 to 30\n"
    "  --font NAME           the editor's font\n"
    "  --type TEXT           type TEXT key by key (a line feed is Enter)\n"
    "  --find TEXT           one find next; prints the result and the selection\n"
    "  --replace-all F R     replace every match of F with R; prints the count\n"
    "  --regex, --match-case, --whole-word\n"
    "                        the find dialog's check boxes for --find and --replace-all\n"
    "  --print-value         print the parameter's final text\n"
    "  --select FROM:TO      select from byte position FROM (anchor) to TO (caret) before typing\n"
    "  --run                 run the selection (the whole text without --select) with the\n"
    "                        editor's command for its language (Python Execute), then print\n"
    "                        the console\n"
    "  --help                print this text\n";
constexpr int SMALLEST_ZOOM = -10;
constexpr int LARGEST_ZOOM = 30;
}  // namespace demo
