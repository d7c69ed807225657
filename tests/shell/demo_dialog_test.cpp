// The demo's find and replace dialog: opened on the shown file in either mode, a script of field
// texts and presses played on it as a user would, its status printed and its picture written
// beside the editor's.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "SearchReplaceDialog.h"
#include "demo_options.h"
#include "demo_run.h"

namespace {

struct DemoDialogCase {
	const char* name;
	std::vector<std::string> args;
	std::string report;  // the lines before the picture's
	std::string value;
};

void PrintTo(const DemoDialogCase& c, std::ostream* out) {
	*out << c.name;
}

class DemoDialogTest : public ShellTest, public ::testing::WithParamInterface<DemoDialogCase> {};

TEST_P(DemoDialogTest, PlaysTheScriptAndWritesTheDialogsPicture) {
	const DemoDialogCase& c = GetParam();
	const std::string png = ::testing::TempDir() + "demo-dialog-" + c.name + ".png";
	std::vector<std::string> args = c.args;
	args.push_back("unused.txt");
	args.push_back(png);
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments(args, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		String("one cat, two cats\nthree cat"));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	const std::string dialogPng = demo::DialogPicturePath(png);
	std::remove(dialogPng.c_str());
	std::ostringstream report;
	EXPECT_TRUE(demo::RunFindDialog(dialog, options, dialogPng, report));
	EXPECT_EQ(report.str(), c.report + "quenzil-demo: wrote " + dialogPng + "\n");
	EXPECT_EQ(dialog.Value().ToUtf8(), c.value);
	ASSERT_NE(g_searchReplaceDialog, nullptr);
	FILE* picture = std::fopen(dialogPng.c_str(), "rb");
	EXPECT_NE(picture, nullptr);
	if (picture)
		std::fclose(picture);
	CloseParameter(dialog);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoDialogTest, ::testing::Values(
	DemoDialogCase{"find_next", {"--dialog", "find", "--dialog-script", "find=cat;press=Find Next"},
		"dialog status: \"Found... \"\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"mark_all_whole_word", {"--dialog", "find", "--dialog-script", "press=Match whole Word;find=cat;press=Mark All"},
		"dialog status: \"Marked: 2\"\n", "one cat, two cats\nthree cat"},
	DemoDialogCase{"replace_all", {"--dialog", "replace", "--dialog-script", "find=cat;replace=dog\\;;press=Replace All"},
		"dialog status: \"Replaced: 3\"\n", "one dog;, two dog;s\nthree dog;"},
	DemoDialogCase{"open_only", {"--dialog", "replace"}, "dialog status: \"\"\n", "one cat, two cats\nthree cat"}
));

TEST_F(ShellTest, ADemoScriptStopsAtAStepItCannotPlay) {
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--dialog", "find", "--dialog-script", "replace=x;press=Find Next", "f", "o.png"}, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options), String("x"));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	std::ostringstream report;
	EXPECT_FALSE(demo::RunFindDialog(dialog, options, ::testing::TempDir() + "stopped.png", report));
	EXPECT_EQ(report.str().rfind("dialog: nothing to type into for 'x' (in find mode the replace row is hidden)\n", 0), 0u);
	CloseParameter(dialog);
}

TEST(DemoDialogOptions, BadScriptsAndModesAreReported) {
	const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
		{{"--dialog", "search", "f", "o.png"}, "bad dialog mode 'search' (find or replace)"},
		{{"--dialog-script", "find=a", "f", "o.png"}, "option --dialog-script needs --dialog find or --dialog replace"},
		{{"--dialog", "find", "--dialog-script", "type=a", "f", "o.png"},
			"bad dialog step 'type=a' (find=TEXT, replace=TEXT, press=LABEL or key=enter|escape)"},
		{{"--dialog", "find", "--dialog-script", "key=tab", "f", "o.png"}, "bad key 'tab' (enter or escape)"},
		{{"--dialog", "find", "--dialog-script", "press=", "f", "o.png"}, "dialog step 'press=' needs a label"},
		{{"f", "o.png", "--dialog"}, "option --dialog needs a value"},
	};
	for (const auto& [args, problem] : cases) {
		demo::Options options;
		EXPECT_EQ(demo::ParseArguments(args, options), problem);
	}
	demo::Options help;
	ASSERT_EQ(demo::ParseArguments({"--help"}, help), "");
	EXPECT_TRUE(help.help);
	EXPECT_EQ(demo::DialogPicturePath("out/a.b/x.png"), "out/a.b/x-dialog.png");
	EXPECT_EQ(demo::DialogPicturePath("out/a.b/x"), "out/a.b/x-dialog.png");
}

}  // namespace
