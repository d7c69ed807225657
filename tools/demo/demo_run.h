// The demo's view of a file: the description dialog whose string parameter shows it in the
// code editor, opened at the demo's size, with the typed text played on the editor. The
// demo program and its tests share it.
#pragma once

#include "demo_options.h"

#include <ostream>
#include <string>

namespace demo
{
constexpr Int32 EDITOR_GUI_ID = 1015694;   // the custom GUI "Quenzil"
constexpr Int32 EDITOR_AREA_ID = 1015694;  // the editor's user area inside the GUI
constexpr Int32 PARAMETER_ID = 1000;
constexpr Int32 WINDOW_WIDTH = 900;
constexpr Int32 WINDOW_HEIGHT = 600;

// Reads a regular file whole, zero bytes included; false when it is missing, not a regular
// file, unreadable or too large for the editor, with the reason in `reason` when given.
bool ReadFile(const std::string& path, std::string& content, std::string* reason = nullptr);
// True when both paths name one existing file (the same device and inode), by whatever path
// or link; false when either is missing.
bool SameFile(const std::string& a, const std::string& b);
// The file's bytes as the parameter's text, all of them (bytes that are not UTF-8 become U+FFFD).
String TextOf(const std::string& content);
// True when the bytes hold a zero byte, as binary files do and text files do not.
bool LooksBinary(const std::string& content);
// True when the editor finds a font of this display or PostScript name.
bool FontIsInstalled(const std::string& name);
// The description of the font of this display or PostScript name, as the font chooser answers
// it; false when there is none.
bool FindFontDescription(const std::string& name, BaseContainer& description);

// Opens `dialog` (made with KeywordsFor(options) and the file's text) at the demo's size,
// shows the asked line at the top, plays the typed text on the editor and reads the
// parameter's value back. False when the dialog did not open.
bool ShowInDialog(host::DescriptionDialog& dialog, const Options& options);

// Runs the options' search commands, in order, on the editor of the opened dialog with the
// options the find dialog gives them, writes one line per command to `out` (the find result
// with the selection, the number of replacements) and reads the parameter's value back.
// False when the dialog holds no editor.
bool RunSearches(host::DescriptionDialog& dialog, const Options& options, std::ostream& out);

// Opens the find and replace dialog on the editor of the opened dialog in the options' mode,
// plays the dialog script on it as a user would (typing into the fields, clicking its gadgets,
// keys, menu and history picks), writes the dialog's status line and the editor's selection
// to `out` and the dialog's picture to `dialogPng`, and reads the parameter's value back. False (with the reason on `out`) when a step cannot be played or the
// picture cannot be written.
bool RunFindDialog(host::DescriptionDialog& dialog, const Options& options, const std::string& dialogPng,
                   std::ostream& out);

// With --run: runs the selection (the whole text when --select was not given) on the editor
// of the opened dialog through the editor's command for the options' language. Answers an
// empty text, or what went wrong (no editor, no command for the language).
std::string RunSelection(host::DescriptionDialog& dialog, const Options& options);

// Opens the editor's context menu once per --menu label by a right-click in the editor's window
// and picks the item with that label; writes to `out` the menu that was shown, what was picked,
// the choosers the item opened and the caret's line and column; a find and replace dialog
// opened by Find or Replace reports its status line and is written to `dialogPng`. Then reads
// the parameter's value back. The --input, --choose-color and --choose-font answers are
// queued first. False when the dialog holds no editor, a label was not an enabled item of its
// menu, or a dialog picture could not be written.
bool RunMenuPicks(host::DescriptionDialog& dialog, const Options& options, std::ostream& out,
                  const std::string& dialogPng);

// Writes, for each line of the editor's text, its number and the runs of style numbers over
// its bytes (the line end left out) as "style×count". False when the dialog holds no editor.
bool PrintStyles(host::DescriptionDialog& dialog, std::ostream& out);
}  // namespace demo
