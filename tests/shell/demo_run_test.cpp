// The demo's --run: the whole text, or the --select range, runs through the editor's command for
// the file's language and the console shows what the run printed.
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "demo_options.h"
#include "demo_run.h"

namespace {

// Each line ends in a newline: "def first():\n" and "    return 1\n" are 13 bytes each, so "def
// second" starts at 26 and the whole text is 57 bytes, the range the selected_range case uses.
const char* const TEXT = "def first():\n    return 1\ndef second():\n    return 'two'\n";
// TEXT behind a byte-order mark: "def first" starts at 3, "def second" at 29.
const std::string MARKED_TEXT = std::string("\xEF\xBB\xBF") + TEXT;
// The mark's three bytes plus the 26-byte function make 29 bytes, so a 0:29 selection covers the
// whole marked text.
const char* const MARKED_COFFEE = "\xEF\xBB\xBF" "f(a, b, c) {return a+b+c;}";

// One row of the run table: args are the options placed before the two operands, problem is what
// RunSelection must return (empty when the run goes ahead), console is the complete list of lines
// expected afterwards, and text is the parameter's starting value.
struct DemoRunCase {
	const char* name;
	std::vector<std::string> args;
	std::string problem;
	std::vector<std::string> console;
	std::string text = TEXT;
};

// Lets gtest print a case by its name rather than field by field when a parameterised test fails.
void PrintTo(const DemoRunCase& c, std::ostream* out) {
	*out << c.name;
}

class DemoRunTest : public ShellTest, public ::testing::WithParamInterface<DemoRunCase> {};

TEST_P(DemoRunTest, RunsTheSelectionWithTheLanguagesCommand) {
	const DemoRunCase& c = GetParam();
	demo::Options options;
	std::vector<std::string> args = c.args;
	// Every call here ends with two operands after the options, a source name and an image name;
	// the .py name gives the language wherever a case names no --language.
	args.push_back("unused.py");
	args.push_back("unused.png");
	ASSERT_EQ(demo::ParseArguments(args, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		demo::TextOf(c.text));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	// The console is cleared and then seeded with "kept", so each case shows whether the run
	// removed earlier lines: Python runs leave only their own two lines, while a case that runs
	// nothing, and the COFFEE command, leave "kept" in place.
	host::ClearConsole();
	GePrint(String("kept"));
	// An empty string means the run went ahead; otherwise it is the message the demo reports, as
	// in the lua case.
	EXPECT_EQ(demo::RunSelection(dialog, options), c.problem);
	EXPECT_EQ(host::ConsoleLines(), c.console);
	// The run leaves the parameter's value as it was, byte-order mark and all.
	ASSERT_TRUE(dialog.FetchValue());
	EXPECT_EQ(dialog.Value().ToUtf8(), c.text);
	CloseParameter(dialog);
}

// Selections are byte offsets start:end. For TEXT, 26:57 is exactly the second function and 3:3 is
// empty, so nothing runs. In the marked text the offsets count the three mark bytes, so 0:29 and
// 3:29 both end just before "def second" and both call first, whether or not the mark lies inside
// the range.
INSTANTIATE_TEST_SUITE_P(Commands, DemoRunTest, ::testing::Values(
	DemoRunCase{"whole_text", {"--run"}, "", {"calling function  first ( )", "result= < 1 >"}},
	DemoRunCase{"selected_range", {"--select", "26:57", "--run"}, "", {"calling function  second ( )", "result= < two >"}},
	DemoRunCase{"empty_selection", {"--select", "3:3", "--run"}, "", {"kept"}},
	DemoRunCase{"no_run", {"--select", "0:10"}, "", {"kept"}},
	DemoRunCase{"language_without_command", {"--language", "lua", "--run"}, "--run has no command for lua text", {"kept"}},
	DemoRunCase{"marked_whole_text", {"--run"}, "", {"calling function  first ( )", "result= < 1 >"}, MARKED_TEXT},
	DemoRunCase{"marked_selection_from_the_start", {"--select", "0:29", "--run"}, "",
		{"calling function  first ( )", "result= < 1 >"}, MARKED_TEXT},
	DemoRunCase{"marked_selection_after_the_mark", {"--select", "3:29", "--run"}, "",
		{"calling function  first ( )", "result= < 1 >"}, MARKED_TEXT},
	// COFFEE Execute leaves the console's earlier lines.
	DemoRunCase{"marked_coffee_text", {"--language", "coffee", "--run"}, "",
		{"kept", "calling function:  f ( a b c )", "result = < 6 >"}, MARKED_COFFEE},
	DemoRunCase{"marked_coffee_selection_from_the_start", {"--language", "coffee", "--select", "0:29", "--run"}, "",
		{"kept", "calling function:  f ( a b c )", "result = < 6 >"}, MARKED_COFFEE}),
	[](const ::testing::TestParamInfo<DemoRunCase>& info) { return std::string(info.param.name); });

using DemoRunCoffeeTest = ShellTest;
using DemoRunSampleTest = ShellTest;

// Here the COFFEE text carries no mark; because the COFFEE command keeps earlier console lines,
// the test only looks for the result line somewhere in the console.
TEST_F(DemoRunCoffeeTest, CoffeeTextRunsThroughTheCoffeeCommand) {
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--language", "coffee", "--run", "unused.cof", "unused.png"}, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		String("f(a, b, c) {return a+b+c;}"));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	host::ClearConsole();
	EXPECT_EQ(demo::RunSelection(dialog, options), "");
	const std::vector<std::string> console = host::ConsoleLines();
	EXPECT_NE(std::find(console.begin(), console.end(), "result = < 6 >"), console.end())
		<< ::testing::PrintToString(console);
	CloseParameter(dialog);
}

// The README's example: the bundled Python sample runs and prints its report.
TEST_F(DemoRunSampleTest, TheBundledPythonSampleRuns) {
	// The sample is read from the source tree, so the test depends on QUENZIL_SOURCE_DIR pointing
	// at it.
	const std::string file = std::string(QUENZIL_SOURCE_DIR) + "/tools/samples/sample.py";
	std::string content;
	ASSERT_TRUE(demo::ReadFile(file, content));
	demo::Options options;
	// The sample's real path is the source operand, so its .py name gives the language.
	ASSERT_EQ(demo::ParseArguments({"--run", file, "unused.png"}, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		demo::TextOf(content));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	host::ClearConsole();
	EXPECT_EQ(demo::RunSelection(dialog, options), "");
	const std::vector<std::string> console = host::ConsoleLines();
	const auto has = [&console](const std::string& line) {
		return std::find(console.begin(), console.end(), line) != console.end();
	};
	EXPECT_TRUE(has("== words ==")) << ::testing::PrintToString(console);
	// The blanks in the expected line must match the sample's report exactly, since console lines
	// are compared whole.
	EXPECT_TRUE(has("the          3")) << ::testing::PrintToString(console);
	// Beyond the two report lines, no console line may contain "Error".
	for (const std::string& line : console)
		EXPECT_EQ(line.find("Error"), std::string::npos) << line;
	CloseParameter(dialog);
}

// --run takes no value, so "a.py" stays the first operand; without --select, selectGiven stays
// false.
TEST(DemoRunOptions, RunNeedsNoValue) {
	demo::Options options;
	EXPECT_EQ(demo::ParseArguments({"--run", "a.py", "b.png"}, options), "");
	EXPECT_TRUE(options.run);
	EXPECT_FALSE(options.selectGiven);
}

}  // namespace

namespace {

// file is the source operand whose suffix chooses the language, typed is what --type enters into
// the editor, and value is the parameter text expected once the dialog is shown.
struct TypedIndentCase {
	const char* name;
	const char* file;
	std::string text;
	std::string typed;
	std::string value;
};

void PrintTo(const TypedIndentCase& c, std::ostream* out) {
	*out << c.name;
}

class TypedIndentation : public ShellTest, public ::testing::WithParamInterface<TypedIndentCase> {};

// The text arrives through the custom GUI's SetData, as a file loaded by the demo does; Enter
// then indents the new line with the bytes of the line before, and Tab with the text's own
// tabs or blanks.
TEST_P(TypedIndentation, EnterIndentsWithTheLineBeforesBytes) {
	const TypedIndentCase& c = GetParam();
	demo::Options options;
	// The keystrokes come from --type and are applied by the time ShowInDialog returns, so the
	// value can be checked straight after.
	ASSERT_EQ(demo::ParseArguments({"--type", c.typed, c.file, "unused.png"}, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		String(c.text.c_str()));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	EXPECT_EQ(dialog.Value().ToUtf8(), c.value);
	CloseParameter(dialog);
}

// Each Enter copies the previous line's leading bytes, so the final newline of "\nreturn x\n"
// leaves a trailing indent: four blanks, one tab or two tabs. In python_tab_key_under_tabs the
// text already ends in a newline and the typed tab is the indent itself. cpp_tab_then_blanks shows
// a mixed tab-and-blank indent copied byte for byte.
INSTANTIATE_TEST_SUITE_P(Files, TypedIndentation, ::testing::Values(
	TypedIndentCase{"python_without_import", "r.py", "def f():\n    x = 1", "\nreturn x\n",
		"def f():\n    x = 1\n    return x\n    "},
	TypedIndentCase{"python_tabs", "p.py", "def f():\n\tx = 1", "\nreturn x\n", "def f():\n\tx = 1\n\treturn x\n\t"},
	TypedIndentCase{"python_nested_tabs", "p.py", "def f():\n\tif 1:\n\t\tx = 1", "\nreturn x\n",
		"def f():\n\tif 1:\n\t\tx = 1\n\t\treturn x\n\t\t"},
	TypedIndentCase{"python_tab_key_under_tabs", "p.py", "def f():\n\tx = 1\n", "\treturn x\n",
		"def f():\n\tx = 1\n\treturn x\n\t"},
	TypedIndentCase{"cpp_blanks", "r.cpp", "{\n    int x;", "\ny", "{\n    int x;\n    y"},
	TypedIndentCase{"cpp_tab", "r.cpp", "{\n\tint x;", "\ny", "{\n\tint x;\n\ty"},
	TypedIndentCase{"cpp_tab_then_blanks", "r.cpp", "{\n\t  int x;", "\ny", "{\n\t  int x;\n\t  y"}),
	[](const ::testing::TestParamInfo<TypedIndentCase>& info) { return std::string(info.param.name); });

// The same typed block, under blank, tab and nested-tab indentation, must still run and call f, so
// the copied indentation keeps the Python valid.
TEST_F(ShellTest, APythonBlockTypedUnderItsIndentationRuns) {
	for (const char* text : {"def f():\n    x = 1", "def f():\n\tx = 1", "def f():\n\tif 1:\n\t\tx = 1"}) {
		SCOPED_TRACE(text);
		demo::Options options;
		ASSERT_EQ(demo::ParseArguments({"--type", "\nreturn x\n", "--run", "r.py", "unused.png"}, options), "");
		host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
			String(text));
		ASSERT_TRUE(demo::ShowInDialog(dialog, options));
		host::ClearConsole();
		EXPECT_EQ(demo::RunSelection(dialog, options), "");
		EXPECT_EQ(host::ConsoleLines(), (std::vector<std::string>{"calling function  f ( )", "result= < 1 >"}));
		CloseParameter(dialog);
	}
}

}  // namespace
