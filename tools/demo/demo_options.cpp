/*
 * Turns the demo's command-line arguments into an Options value, and Options into the parameter's
 * description keywords. ParseArguments walks the arguments once and hands each value to a small
 * parser (zoom, line, selection, colour or dialog script). The first problem found ends parsing
 * and comes back as text; an empty answer means success. After the loop, a missing language is
 * filled in from FILE's extension by LanguageForFile. KeywordsFor then sends that language as its
 * index in LanguageNames, and PicturePaths names the pictures a run writes.
 */
#include "demo_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace demo
{
namespace
{

std::string Lower(std::string text)
{
  // The cast to unsigned char keeps tolower defined for bytes above 127; bytes that are not
  // letters are copied unchanged.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool ParseZoom(const std::string& text, int& zoom)
{
  // Without this check, strtol on "" would stop at once on the terminator and yield 0, which would
  // pass as a valid zoom.
  if (text.empty()) return false;
  // strtol only sets errno on overflow, so it must be cleared first to tell a fresh ERANGE from an
  // old value.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be consumed: "5x" fails. On any failure, zoom is left untouched.
  if (errno != 0 || *end != '\0' || value < SMALLEST_ZOOM || value > LARGEST_ZOOM) return false;
  zoom = static_cast<int>(value);
  return true;
}

bool ParseLine(const std::string& text, int& line)
{
  // Requiring a leading digit refuses signs and leading blanks, which strtol would otherwise
  // accept. "0" fails the range test, so lines start at 1. The history steps reuse this parser for
  // their entry number.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < 1 || value > std::numeric_limits<int>::max()) return false;
  line = static_cast<int>(value);
  return true;
}

std::string JoinedLanguageNames()
{
  std::string joined;
  // Joins the names with ", ", as in "text, cpp, coffee".
  for (const std::string& name : LanguageNames()) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// "FROM:TO", two byte positions.
bool ParseSelection(const std::string& text, int& anchor, int& caret)
{
  const size_t colon = text.find(':');
  // Refuses a text with no colon, an empty FROM (":5") or an empty TO ("5:"). The digit loop then
  // refuses every other byte, including a second colon, so "1:2:3" fails.
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != colon && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  errno = 0;
  // With no end pointer, this first strtol stops at the colon. Only digits remain, so both values
  // are non-negative; an overflow in either call sets errno.
  const long from = std::strtol(text.c_str(), nullptr, 10);
  const long to = std::strtol(text.c_str() + colon + 1, nullptr, 10);
  if (errno != 0 || from > INT32_MAX || to > INT32_MAX) return false;
  // Written only on success. FROM may be larger than TO, as in "9:3".
  anchor = static_cast<int>(from);
  caret = static_cast<int>(to);
  return true;
}

// "R,G,B", three whole numbers from 0 to 255.
bool ParseColor(const std::string& text, std::array<int, 3>& color)
{
  size_t at = 0;
  for (size_t channel = 0; channel < color.size(); ++channel) {
    // The first two channels end at the next comma, the last at the end of the text. So "1,2,3,4"
    // leaves "3,4" as the last field, and its comma fails the digit check.
    const size_t end = channel + 1 < color.size() ? text.find(',', at) : text.size();
    // Refuses a missing comma, an empty field ("1,,3") and fields longer than three digits, so
    // stoi never sees more than "999" and cannot overflow.
    if (end == std::string::npos || end == at || end - at > 3) return false;
    for (size_t i = at; i < end; ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    color[channel] = std::stoi(text.substr(at, end - at));
    // "256" gets past the length check and is refused here. On false, color may already be partly
    // written, and ParseArguments then discards it.
    if (color[channel] > 255) return false;
    // Steps past the comma to the next channel's first byte.
    at = end + 1;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& LanguageNames()
{
  // The order matters: KeywordsFor sends a name's position as LANGUAGE, so "text" is 0 and "cpp"
  // is 1, and reordering changes the numbers sent.
  static const std::vector<std::string> names = {"text", "cpp",       "coffee", "python", "html",
                                                 "seexpr", "errorlist", "regexp", "lua"};
  return names;
}

std::string LanguageForFile(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // Only a dot after the last '/' starts an extension, so "dir.v2/readme" is "text".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "text";
  static const std::vector<std::pair<std::string, std::string>> byExtension = {
      {"cpp", "cpp"}, {"cxx", "cpp"},    {"cc", "cpp"},     {"c", "cpp"},   {"h", "cpp"},
      {"hpp", "cpp"}, {"py", "python"},  {"cof", "coffee"}, {"html", "html"}, {"htm", "html"},
      {"se", "seexpr"}, {"err", "errorlist"}, {"re", "regexp"}, {"lua", "lua"}};
  // Lowercased, so "MAIN.CPP" maps to cpp. Only the last extension counts: "a.tar.gz" gives "gz",
  // which falls to "text", as does a trailing dot.
  const std::string extension = Lower(path.substr(dot + 1));
  for (const auto& [ext, language] : byExtension)
    if (ext == extension) return language;
  return "text";
}

std::string ParseArguments(const std::vector<std::string>& args, Options& options)
{
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once: nothing after --help is read, and the FILE and OUT.png check is skipped.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return std::string();
    }
    // Checked before dispatch, so a value option at the end of the list fails in one place. The
    // next argument is taken even when it starts with '-': "--type -x" types "-x".
    const bool takesValue = arg == "--language" || arg == "--zoom" || arg == "--font" || arg == "--type" ||
                            arg == "--find" || arg == "--mark-all" || arg == "--select" || arg == "--line" ||
                            arg == "--dialog" || arg == "--dialog-script" || arg == "--menu" || arg == "--input" ||
                            arg == "--choose-color" || arg == "--choose-font";
    if (takesValue && i + 1 >= args.size()) return "option " + arg + " needs a value";
    // --replace-all needs two more arguments, so it has its own check.
    if (arg == "--replace-all" && i + 2 >= args.size()) return "option --replace-all needs FIND and REPLACE";
    if (arg == "--language") {
      // Lowercased before the lookup, so "Python" is stored as "python"; the message repeats the
      // text as given.
      const std::string name = Lower(args[++i]);
      const auto& names = LanguageNames();
      if (std::find(names.begin(), names.end(), name) == names.end())
        return "unknown language '" + args[i] + "' (" + JoinedLanguageNames() + ")";
      options.language = name;
    } else if (arg == "--zoom") {
      // The range in the message matches SMALLEST_ZOOM and LARGEST_ZOOM.
      if (!ParseZoom(args[++i], options.zoom))
        return "bad zoom '" + args[i] + "' (a whole number from -10 to 30)";
      options.zoomGiven = true;
    } else if (arg == "--font") {
      options.font = args[++i];
      if (options.font.empty()) return "option --font needs a font name";
    } else if (arg == "--type") {
      options.typed = args[++i];
      // The typed text may be empty; typeGiven records that --type appeared at all.
      options.typeGiven = true;
    } else if (arg == "--select") {
      if (!ParseSelection(args[++i], options.selectAnchor, options.selectCaret))
        return "bad selection '" + args[i] + "' (FROM:TO, two byte positions)";
      options.selectGiven = true;
    } else if (arg == "--run") {
      options.run = true;
    } else if (arg == "--find") {
      // Find, replace-all, mark-all and spell commands share one list in the order given. The
      // check-box flags below are single values that apply to all of them, wherever they appear.
      options.searches.push_back({SearchCommand::Kind::Find, args[++i], std::string()});
    } else if (arg == "--replace-all") {
      // FIND is read in its own statement, so i first moves to FIND and then to REPLACE.
      const std::string find = args[++i];
      options.searches.push_back({SearchCommand::Kind::ReplaceAll, find, args[++i]});
    } else if (arg == "--menu") {
      options.menuPicks.push_back(args[++i]);
      if (options.menuPicks.back().empty()) return "option --menu needs an item's label";
    } else if (arg == "--input") {
      options.inputAnswers.push_back(args[++i]);
    } else if (arg == "--choose-color") {
      // Zero-filled, and appended only when the whole text parses.
      std::array<int, 3> color{};
      if (!ParseColor(args[++i], color))
        return "bad colour '" + args[i] + "' (R,G,B: three whole numbers from 0 to 255)";
      options.colorAnswers.push_back(color);
    } else if (arg == "--choose-font") {
      options.fontAnswers.push_back(args[++i]);
      if (options.fontAnswers.back().empty()) return "option --choose-font needs a font name";
    } else if (arg == "--mark-all") {
      options.searches.push_back({SearchCommand::Kind::MarkAll, args[++i], std::string()});
    } else if (arg == "--spell") {
      options.searches.push_back({SearchCommand::Kind::SpellCheck, std::string(), std::string()});
    } else if (arg == "--regex") {
      options.regex = true;
    } else if (arg == "--match-case") {
      options.matchCase = true;
    } else if (arg == "--whole-word") {
      options.wholeWord = true;
    } else if (arg == "--print-value") {
      options.printValue = true;
    } else if (arg == "--line") {
      if (!ParseLine(args[++i], options.line)) return "bad line '" + args[i] + "' (a whole number from 1)";
      options.lineGiven = true;
    } else if (arg == "--styles") {
      options.styles = true;
    } else if (arg == "--dialog") {
      // Lowercased, so "Find" is accepted as "find".
      options.dialogMode = Lower(args[++i]);
      if (options.dialogMode != "find" && options.dialogMode != "replace")
        return "bad dialog mode '" + args[i] + "' (find or replace)";
    } else if (arg == "--dialog-script") {
      // Appends to dialogScript, so a second --dialog-script extends the same script. Its error
      // text is returned unchanged.
      const std::string problem = ParseDialogScript(args[++i], options.dialogScript);
      if (!problem.empty()) return problem;
    } else if (arg == "--line-numbers") {
      options.lineNumbers = true;
    } else if (arg == "--wrap") {
      options.wrap = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + arg + "'";
    } else {
      positional.push_back(arg);
    }
  }
  // Exactly two positional arguments are needed, FILE first and OUT.png second.
  if (positional.size() != 2) return "expected FILE and OUT.png";
  // Checked after the loop, so --dialog-script may come before --dialog.
  if (!options.dialogScript.empty() && options.dialogMode.empty())
    return "option --dialog-script needs --dialog find or --dialog replace";
  options.file = positional[0];
  options.png = positional[1];
  // Filled from the extension only when --language was absent. Either way, the language is one of
  // LanguageNames.
  if (options.language.empty()) options.language = LanguageForFile(options.file);
  return std::string();
}

std::string ParseDialogScript(const std::string& script, std::vector<DialogStep>& steps)
{
  // Starts with one empty piece, so the first step has somewhere to collect its bytes.
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < script.size(); ++i) {
    // Only "\;" is an escape; any other backslash is kept as it is. For example,
    // "find=a\;b;press=Go" splits into "find=a;b" and "press=Go".
    if (script[i] == '\\' && i + 1 < script.size() && script[i + 1] == ';')
      pieces.back() += script[++i];
    else if (script[i] == ';')
      pieces.emplace_back();
    else
      pieces.back() += script[i];
  }
  static const std::vector<std::pair<std::string, DialogStep::Kind>> kinds = {
      {"find", DialogStep::Kind::Find},
      {"replace", DialogStep::Kind::Replace},
      {"press", DialogStep::Kind::Press},
      {"key", DialogStep::Kind::Key},
      {"menu", DialogStep::Kind::Menu},
      {"history", DialogStep::Kind::History}};
  static const std::vector<std::string> keys = {"enter", "escape", "ctrl+f", "ctrl+r", "ctrl+h"};
  for (const std::string& piece : pieces) {
    // Skips empty pieces from ";;" or a trailing ';'.
    if (piece.empty()) continue;
    const size_t equals = piece.find('=');
    // With no '=', substr takes the whole piece, and the npos check below refuses it. Step names
    // ignore case.
    const std::string name = Lower(piece.substr(0, equals));
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&name](const auto& k) { return k.first == name; });
    if (equals == std::string::npos || kind == kinds.end())
      return "bad dialog step '" + piece +
             "' (find=TEXT, replace=TEXT, press=LABEL, key=KEY, menu=TITLE/ITEM or history=find|replace:N)";
    // The text is everything after the first '=', so "find=a=b" types "a=b". An empty find= or
    // replace= text is accepted.
    DialogStep step{kind->second, piece.substr(equals + 1)};
    if (step.kind == DialogStep::Kind::Key) {
      // Key names ignore case: "Ctrl+F" becomes "ctrl+f".
      step.text = Lower(step.text);
      if (std::find(keys.begin(), keys.end(), step.text) == keys.end())
        return "bad key '" + piece.substr(equals + 1) + "' (enter, escape, ctrl+f, ctrl+r or ctrl+h)";
    }
    if (step.kind == DialogStep::Kind::Menu) {
      const size_t slash = step.text.find('/');
      // TITLE and ITEM must both be non-empty. Only the first '/' splits them, so ITEM may contain
      // '/'.
      if (slash == std::string::npos || slash == 0 || slash + 1 == step.text.size())
        return "bad menu step '" + piece + "' (menu=TITLE/ITEM, e.g. menu=Search In/Comments Only)";
    }
    if (step.kind == DialogStep::Kind::History) {
      const size_t colon = step.text.find(':');
      const std::string field = Lower(step.text.substr(0, colon));
      int entry = 0;
      // For example, "history=Find:3" becomes text "find" and entry 3. ParseLine refuses 0 and
      // signs, and entries above 32 are refused here.
      if (colon == std::string::npos || (field != "find" && field != "replace") ||
          !ParseLine(step.text.substr(colon + 1), entry) || entry > 32)
        return "bad history step '" + piece + "' (history=find:N or history=replace:N, N from 1 to 32)";
      step.text = field;
      step.entry = entry;
    }
    if (step.kind == DialogStep::Kind::Press && step.text.empty()) return "dialog step '" + piece + "' needs a label";
    // On error, steps parsed before the bad piece stay in the vector.
    steps.push_back(step);
  }
  return std::string();
}

std::string DialogPicturePath(const std::string& png)
{
  const size_t slash = png.find_last_of('/');
  const size_t dot = png.find_last_of('.');
  // Only a dot after the last '/' counts as an extension. So "out/pic.png" gives
  // "out/pic-dialog.png", and "out.d/pic" gives "out.d/pic-dialog.png".
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (extension ? png.substr(0, dot) : png) + "-dialog.png";
}

std::vector<std::string> PicturePaths(const Options& options)
{
  std::vector<std::string> paths = {options.png};
  // A menu pick opens the dialog only when its label is exactly "Find" or "Replace"; case matters.
  const bool dialogOpens = !options.dialogMode.empty() ||
                           std::any_of(options.menuPicks.begin(), options.menuPicks.end(),
                                       [](const std::string& label) { return label == "Find" || label == "Replace"; });
  if (dialogOpens) paths.push_back(DialogPicturePath(options.png));
  return paths;
}

host::DescriptionKeywords KeywordsFor(const Options& options)
{
  const auto& names = LanguageNames();
  // The language's position in LanguageNames. A name outside the list would give the list's size.
  const auto index = std::find(names.begin(), names.end(), options.language) - names.begin();
  host::DescriptionKeywords keywords = {{"LANGUAGE", std::to_string(index)}};
  if (options.lineNumbers) keywords.push_back({"LINE_NUMBER", "1"});
  if (options.wrap) keywords.push_back({"WORD_WRAP", "1"});
  // Sent only when --zoom was given, so an explicit zoom of 0 is still sent.
  if (options.zoomGiven) keywords.push_back({"ZOOM_LEVEL", std::to_string(options.zoom)});
  if (!options.font.empty()) keywords.push_back({"FONT_NAME", options.font});
  return keywords;
}

std::string HelpText()
{
  // The language list comes from JoinedLanguageNames, so the help follows LanguageNames. The zoom
  // range is written out as text.
  return std::string(USAGE) + "\n\n"
         "Loads the plugin as the host does, shows FILE in the code editor of a string parameter,\n"
         "writes what a user sees to OUT.png and prints the console.\n\n"
         "  --language NAME   the language (" + JoinedLanguageNames() + ");\n"
         "                    default: from FILE's extension\n"
         "  --line-numbers    show the line-number margin\n"
         "  --wrap            wrap long lines\n"
         "  --zoom N          zoom level from -10 to 30\n"
         "  --font NAME       the editor's font, by display or PostScript name\n"
         "  --select FROM:TO  click at the bottom of the editor, then select the bytes from FROM to TO\n"
         "                    (a position inside a UTF-8 character moves to the character's start)\n"
         "  --type TEXT       click at the bottom of the editor and type TEXT, one key per character\n"
         "                    (a line end, LF, CR or CR LF, is one Enter)\n"
         "  --find TEXT       find the next TEXT and print the result and the selection\n"
         "  --replace-all FIND REPLACE\n"
         "                    replace every FIND and print how many\n"
         "  --mark-all TEXT   mark every TEXT and print how many\n"
         "  --regex, --match-case, --whole-word\n"
         "                    the find dialog's check boxes for --find, --replace-all and --mark-all\n"
         "  --spell           spell-check the comments as the context menu does; print how many\n"
         "                    words were checked and each misspelt word (marked in OUT.png)\n"
         "  --print-value     print the parameter's final text\n"
         "  --run             run the selection (the whole text without --select) with the editor's\n"
         "                    command for its language (Python or COFFEE Execute); its console lines are printed\n"
         "  --line N          show line N at the top; without it the view opens at the end\n"
         "  --styles          print each line's runs of style numbers as style×count\n"
         "  --dialog find|replace\n"
         "                    open the find and replace dialog on the file in that mode, as Ctrl+F or\n"
         "                    Ctrl+H does; print its status line and the editor's selection afterwards\n"
         "                    ('selection FROM-TO') and write its picture to OUT-dialog.png\n"
         "  --dialog-script STEPS\n"
         "                    first play steps on the dialog, separated by ';' (\\; inside a text):\n"
         "                    find=TEXT and replace=TEXT type a field's new text; press=LABEL clicks\n"
         "                    the button or check box with that label or chooses that combo box entry\n"
         "                    (Find Next, Mark All, Select All, Clear Marks, Replace, Replace All,\n"
         "                    Replace in Selection, Match whole Word, Match Case, Use Regular\n"
         "                    expressions, Incremental Search); key=enter, key=escape, key=ctrl+f,\n"
         "                    key=ctrl+r or key=ctrl+h send that key to the dialog; menu=TITLE/ITEM\n"
         "                    picks ITEM (its label, or a RegExp or Replace entry's pattern) of the\n"
         "                    dialog's menu TITLE (Search In, RegExp, Replace); history=find:N or\n"
         "                    history=replace:N picks entry N (1 to 32) of that field's history\n"
         "                    pop-up\n"
         "  --menu LABEL      right-click the editor and pick the context-menu item LABEL (its text\n"
         "                    without markers, from the menu or a submenu); print the menu shown,\n"
         "                    the pick, the choosers it opened and where the caret is; Find and\n"
         "                    Replace print the dialog's status line and write OUT-dialog.png as\n"
         "                    --dialog does (repeatable, in order)\n"
         "  --input TEXT      the next answer of the one-line input box, e.g. for Goto (repeatable;\n"
         "                    without one the box is cancelled)\n"
         "  --choose-color R,G,B\n"
         "                    the next answer of the colour chooser, e.g. for Style Color: red, green\n"
         "                    and blue from 0 to 255 (repeatable; without one the chooser is cancelled)\n"
         "  --choose-font NAME\n"
         "                    the next answer of the font chooser, e.g. for Custom Font: a font's\n"
         "                    display or PostScript name (repeatable; without one it is cancelled)\n"
         "  -h, --help        print this help\n";
}
}  // namespace demo
