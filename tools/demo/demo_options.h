// The demo's command line: the file to show, the picture to write and the editor settings,
// turned into the description keywords of the string parameter that shows the file.
#pragma once

#include "host/description.h"

#include <string>

namespace demo
{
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
  // --select FROM:TO: document positions (bytes of the UTF-8 text) of the selection's anchor
  // and caret; --run runs the selection (the whole text without --select).
  bool selectGiven = false;
  int selectFrom = 0;
  int selectTo = 0;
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
    "[--type TEXT] [--select FROM:TO] [--run] FILE OUT.png";
constexpr int SMALLEST_ZOOM = -10;
constexpr int LARGEST_ZOOM = 30;
}  // namespace demo
