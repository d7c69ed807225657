// The demo's search commands: they run on the shown file through the editor as the find
// dialog runs them, and the parameter takes the replaced text.
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "demo_options.h"
#include "demo_run.h"

namespace {

// report is the exact text RunSearches writes for the commands, one line each; value is the
// parameter's text after them.
struct DemoSearchCase {
	const char* name;
	std::vector<std::string> args;
	std::string text;
	std::string report;
	std::string value;
};

void PrintTo(const DemoSearchCase& c, std::ostream* out) {
	*out << c.name;
}

class DemoSearchTest : public ShellTest, public ::testing::WithParamInterface<DemoSearchCase> {};

TEST_P(DemoSearchTest, RunsTheCommandsAndTheParameterTakesTheText) {
	const DemoSearchCase& c = GetParam();
	demo::Options options;
	std::vector<std::string> args = c.args;
	// Two operands close the argument list, after all the options.
	args.push_back("unused.txt");
	args.push_back("unused.png");
	ASSERT_EQ(demo::ParseArguments(args, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		String(c.text.c_str()));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	std::ostringstream report;
	::testing::internal::CaptureStdout();
	// Standard output is captured around this call and discarded, so only the report stream is
	// compared.
	ASSERT_TRUE(demo::RunSearches(dialog, options, report));
	::testing::internal::GetCapturedStdout();
	EXPECT_EQ(report.str(), c.report);
	EXPECT_EQ(dialog.Value().ToUtf8(), c.value);
	CloseParameter(dialog);
}

// Commands run in the order given: in find_then_replace the find selects bytes 1-2 and the
// replace-all then changes both a's. When nothing is found, or the expression is invalid, the
// selection stays at 2-2, the end of "ab", and the report tags the code with its reason.
INSTANTIATE_TEST_SUITE_P(Commands, DemoSearchTest, ::testing::Values(
	DemoSearchCase{"plain_replace_all", {"--replace-all", "cat", "dog"}, "cat Cat\ncat", "replace all: 3\n",
		"dog dog\ndog"},
	DemoSearchCase{"match_case", {"--match-case", "--replace-all", "cat", "dog"}, "cat Cat", "replace all: 1\n",
		"dog Cat"},
	DemoSearchCase{"whole_word", {"--whole-word", "--replace-all", "cat", "dog"}, "cat cats", "replace all: 1\n",
		"dog cats"},
	DemoSearchCase{"regex_groups", {"--regex", "--replace-all", "(\\w+)=(\\w+)", "\\2=\\1"}, "a=b\nc=d",
		"replace all: 2\n", "b=a\nd=c"},
	DemoSearchCase{"find_then_replace", {"--find", "b", "--replace-all", "a", "x"}, "ab ab",
		"find: 1 (found), selection 1-2\nreplace all: 2\n", "xb xb"},
	DemoSearchCase{"find_nothing", {"--find", "zz"}, "ab", "find: 0 (not found), selection 2-2\n", "ab"},
	DemoSearchCase{"invalid_regex", {"--regex", "--find", "("}, "ab", "find: 3 (invalid regular expression), selection 2-2\n",
		"ab"}
));

// The same Options object takes both failing parses; a failure comes back as a message, and a
// trailing --find with nothing after it counts as missing its value.
TEST(DemoSearchOptions, MissingValuesAreReported) {
	demo::Options options;
	EXPECT_EQ(demo::ParseArguments({"--replace-all", "a"}, options), "option --replace-all needs FIND and REPLACE");
	EXPECT_EQ(demo::ParseArguments({"f", "o.png", "--find"}, options), "option --find needs a value");
	demo::Options printed;
	ASSERT_EQ(demo::ParseArguments({"--print-value", "f", "o.png"}, printed), "");
	EXPECT_TRUE(printed.printValue);
}

}  // namespace
