// The demo's find and replace dialog: opened on the shown file in either mode, a script of field
// texts and presses played on it as a user would, its status printed and its picture written
// beside the editor's.
#include <png.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "SearchReplaceDialog.h"
#include "demo_options.h"
#include "demo_run.h"
#include "host/gui.h"
#include "scratch_folder.h"

namespace {

// The pixels of a PNG file, row by row; empty when it cannot be read.
std::vector<host::Rgba> ReadPng(const std::string& path, int& width, int& height) {
	// This uses libpng's simplified API, which needs the version set before begin_read. Setting
	// the format after begin_read makes finish_read convert to packed RGBA rows; stride 0 lets
	// libpng work the row length out from the width.
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return {};
	image.format = PNG_FORMAT_RGBA;
	width = static_cast<int>(image.width);
	height = static_cast<int>(image.height);
	// The buffer holds one host::Rgba per pixel, which matches only while that type is four bytes
	// in RGBA order.
	std::vector<host::Rgba> pixels(static_cast<size_t>(width) * height);
	if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
		return {};
	return pixels;
}

// One script run. name labels the case, args come before the two file arguments, report is the
// expected output before the "wrote" line, and value is the parameter text expected afterwards.
struct DemoDialogCase {
	const char* name;
	std::vector<std::string> args;
	std::string report;  // the lines before the picture's
	std::string value;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const DemoDialogCase& c, std::ostream* out) {
	*out << c.name;
}

class DemoDialogTest : public ShellTest, public ::testing::WithParamInterface<DemoDialogCase> {};

TEST_P(DemoDialogTest, PlaysTheScriptAndWritesTheDialogsPicture) {
	const DemoDialogCase& c = GetParam();
	const host::testing::ScratchFolder scratch;
	const std::string png = scratch.Path("demo.png");
	std::vector<std::string> args = c.args;
	// The demo takes a text file name and an output picture. The dialog's picture goes beside the
	// output: demo.png becomes demo-dialog.png.
	args.push_back("unused.txt");
	args.push_back(png);
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments(args, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		String("one cat, two cats\nthree cat"));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	const std::string dialogPng = demo::DialogPicturePath(png);
	// Removes any picture left from before, so the file read back below is the one this run wrote.
	std::remove(dialogPng.c_str());
	std::ostringstream report;
	EXPECT_TRUE(demo::RunFindDialog(dialog, options, dialogPng, report));
	EXPECT_EQ(report.str(), c.report + "quenzil-demo: wrote " + dialogPng + "\n");
	EXPECT_EQ(dialog.Value().ToUtf8(), c.value);
	// The find and replace dialog opened by the run; its drawn window is what the written picture
	// must match.
	ASSERT_NE(g_searchReplaceDialog, nullptr);
	// The picture is the dialog as it is drawn, status line included.
	const host::Canvas* canvas = host::WindowCanvas(*g_searchReplaceDialog);
	ASSERT_NE(canvas, nullptr);
	int width = 0, height = 0;
	const std::vector<host::Rgba> pixels = ReadPng(dialogPng, width, height);
	ASSERT_EQ(width, canvas->Width());
	ASSERT_EQ(height, canvas->Height());
	// Counts the pixels where the file differs from the window canvas; every pixel must match.
	int differing = 0;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			differing += pixels[static_cast<size_t>(y) * width + x] != canvas->PixelAt(x, y) ? 1 : 0;
	EXPECT_EQ(differing, 0);
	// Takes the status gadget's top-right pixel as its background. Any other pixel in the box that
	// differs means text was drawn there, which must happen exactly when the reported status is
	// not empty.
	const host::Box status = host::FindGadget(*g_searchReplaceDialog, SRD_STATUS)->box;
	const host::Rgba background = canvas->PixelAt(status.x + status.w - 1, status.y);
	bool statusInk = false;
	for (int y = status.y; y < status.y + status.h; ++y)
		for (int x = status.x; x < status.x + status.w; ++x)
			statusInk = statusInk || pixels[static_cast<size_t>(y) * width + x] != background;
	EXPECT_EQ(statusInk, c.report.find("status: \"\"") == std::string::npos);
	CloseParameter(dialog);
}

// The positions are offsets into "one cat, two cats\nthree cat", whose 27 characters put "cat" at
// 4, 13 and 24. Whole-word marking counts 4 and 24 but not "cats". The escaped "\;" makes the
// replace text "dog;". "t" followed by the inserted "\w" selects "tw" at 9-11. The history pick
// re-finds "two" at 9-12, and 27-27 is the caret at the end.
INSTANTIATE_TEST_SUITE_P(Scripts, DemoDialogTest, ::testing::Values(
	DemoDialogCase{"find_next", {"--dialog", "find", "--dialog-script", "find=cat;press=Find Next"},
		"dialog status: \"Found... \"\nselection 13-16\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"mark_all_whole_word", {"--dialog", "find", "--dialog-script", "press=Match whole Word;find=cat;press=Mark All"},
		"dialog status: \"Marked: 2\"\nselection 4-7\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"replace_all", {"--dialog", "replace", "--dialog-script", "find=cat;replace=dog\\;;press=Replace All"},
		"dialog status: \"Replaced: 3\"\nselection 4-4\n", "one dog;, two dog;s\nthree dog;"},
	// Enter is the dialog's: it marks, and the replace text stays without a line feed.
	DemoDialogCase{"enter_in_a_field", {"--dialog", "replace", "--dialog-script", "find=cat;replace=dog;key=enter;press=Replace All"},
		"dialog status: \"Replaced: 3\"\nselection 4-4\n", "one dog, two dogs\nthree dog"},
	DemoDialogCase{"ctrl_f_keeps_its_status", {"--dialog", "find", "--dialog-script", "press=Incremental Search;find=cow;key=ctrl+f"},
		"dialog status: \"Not Found. \"\nselection 27-27\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"regexp_menu", {"--dialog", "find", "--dialog-script", "press=Use Regular expressions;find=t;menu=RegExp/\\w;press=Find Next"},
		"dialog status: \"Found... \"\nselection 9-11\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"search_in_menu", {"--dialog", "find", "--dialog-script", "menu=Search In/Comments Only;find=cat;press=Find Next"},
		"dialog status: \"Found... \"\nselection 13-16\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"history", {"--dialog", "find", "--dialog-script", "press=Incremental Search;find=two;press=Find Next;find=three;press=Find Next;history=find:1;press=Find Next"},
		"dialog status: \"Found... \"\nselection 9-12\n", "one cat, two cats\nthree cat"},
	// The field's old text goes before the new one is typed: "(" does not wrap it.
	DemoDialogCase{"bracket_over_an_old_text", {"--dialog", "find", "--dialog-script",
		"press=Use Regular expressions;find=cats;find=(b"},
		"dialog status: \"Invalid Regex !!! \"\nselection 13-17\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"open_only", {"--dialog", "replace"}, "dialog status: \"\"\nselection 27-27\n", "one cat, two cats\nthree cat"}
));

// The replace row is hidden in find mode, so the first step cannot be played. The run fails and
// its report must begin with that problem line; rfind at 0 tests for a prefix.
TEST_F(ShellTest, ADemoScriptStopsAtAStepItCannotPlay) {
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--dialog", "find", "--dialog-script", "replace=x;press=Find Next", "f", "o.png"}, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options), String("x"));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	std::ostringstream report;
	const host::testing::ScratchFolder scratch;
	EXPECT_FALSE(demo::RunFindDialog(dialog, options, scratch.Path("stopped.png"), report));
	EXPECT_EQ(report.str().rfind("dialog: nothing to type into for 'x' (in find mode the replace row is hidden)\n", 0), 0u);
	CloseParameter(dialog);
}

// Each case gets a dialog and scratch folder of its own, closed before the next one. The Replace
// menu and the replace history are not there in find mode.
TEST_F(ShellTest, ADemoScriptReportsAMenuEntryOrHistoryItCannotPick) {
	const std::vector<std::pair<std::string, std::string>> cases = {
		{"menu=Replace/\\1", "dialog: no menu entry 'Replace/\\1' (menus: Search In, RegExp, and Replace when opened in replace mode)\n"},
		{"menu=RegExp/nothing", "dialog: no menu entry 'RegExp/nothing' (menus: Search In, RegExp, and Replace when opened in replace mode)\n"},
		{"history=replace:1", "dialog: no replace history to pick from (in find mode the replace row is hidden)\n"},
	};
	for (const auto& [script, problem] : cases) {
		demo::Options options;
		ASSERT_EQ(demo::ParseArguments({"--dialog", "find", "--dialog-script", script, "f", "o.png"}, options), "");
		host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options), String("x"));
		ASSERT_TRUE(demo::ShowInDialog(dialog, options));
		std::ostringstream report;
		const host::testing::ScratchFolder scratch;
		EXPECT_FALSE(demo::RunFindDialog(dialog, options, scratch.Path("unpicked.png"), report));
		EXPECT_EQ(report.str().rfind(problem, 0), 0u) << report.str();
		CloseParameter(dialog);
	}
}

// ParseArguments returns an empty string on success and the problem text otherwise. History
// numbers run from 1 to 32, and every step but key needs a text after "=".
TEST(DemoDialogOptions, BadScriptsAndModesAreReported) {
	const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
		{{"--dialog", "search", "f", "o.png"}, "bad dialog mode 'search' (find or replace)"},
		{{"--dialog-script", "find=a", "f", "o.png"}, "option --dialog-script needs --dialog find or --dialog replace"},
		{{"--dialog", "find", "--dialog-script", "type=a", "f", "o.png"},
			"bad dialog step 'type=a' (find=TEXT, replace=TEXT, press=LABEL, key=KEY, menu=TITLE/ITEM or history=find|replace:N)"},
		{{"--dialog", "find", "--dialog-script", "key=tab", "f", "o.png"}, "bad key 'tab' (enter, escape, ctrl+f, ctrl+r or ctrl+h)"},
		{{"--dialog", "find", "--dialog-script", "menu=RegExp", "f", "o.png"},
			"bad menu step 'menu=RegExp' (menu=TITLE/ITEM, e.g. menu=Search In/Comments Only)"},
		{{"--dialog", "find", "--dialog-script", "history=find:0", "f", "o.png"},
			"bad history step 'history=find:0' (history=find:N or history=replace:N, N from 1 to 32)"},
		{{"--dialog", "find", "--dialog-script", "history=search:1", "f", "o.png"},
			"bad history step 'history=search:1' (history=find:N or history=replace:N, N from 1 to 32)"},
		{{"--dialog", "find", "--dialog-script", "history=replace:33", "f", "o.png"},
			"bad history step 'history=replace:33' (history=find:N or history=replace:N, N from 1 to 32)"},
		{{"--dialog", "find", "--dialog-script", "press=", "f", "o.png"}, "dialog step 'press=' needs a label"},
		{{"f", "o.png", "--dialog"}, "option --dialog needs a value"},
	};
	for (const auto& [args, problem] : cases) {
		demo::Options options;
		EXPECT_EQ(demo::ParseArguments(args, options), problem);
	}
	demo::Options help;
	// --help parses on its own, with no file arguments.
	ASSERT_EQ(demo::ParseArguments({"--help"}, help), "");
	EXPECT_TRUE(help.help);
	// The extension is taken only from the last path component: the dot in "a.b" is kept, and a
	// name with no extension still gets "-dialog.png".
	EXPECT_EQ(demo::DialogPicturePath("out/a.b/x.png"), "out/a.b/x-dialog.png");
	EXPECT_EQ(demo::DialogPicturePath("out/a.b/x"), "out/a.b/x-dialog.png");
}

}  // namespace
