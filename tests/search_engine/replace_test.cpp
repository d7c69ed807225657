// Replace once and replace all in a real editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GlobalMatches.h"
#include "SearchEngineFixture.h"

#include "host/world.h"

namespace {

using ReplaceOnceTest = SearchEngineTest;

TEST_F(ReplaceOnceTest, FirstPressFindsLaterPressesReplaceAndFindOn) {
	SetText("a a a");
	// The first press only finds: nothing is selected yet, so it selects the first "a" at 0..1 and
	// answers 1 without touching the text.
	SearchOptions options = Replace("a", "bb");
	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "a a a");
	EXPECT_EQ(Selection(), (Selected{0, 1}));

	// Each later press replaces the selected match and then finds on. Replacing 0..1 by "bb" adds
	// one byte, so the second "a" moves from 2 to 3 and is selected as 3..4.
	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "bb a a");
	EXPECT_EQ(Selection(), (Selected{3, 4}));

	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "bb bb a");

	// The last one: nothing follows, the replacement stays selected with the caret at its start.
	EXPECT_EQ(editor.ReplaceOnce(options), 0);
	EXPECT_EQ(Text(), "bb bb bb");
	EXPECT_EQ(Selection(), (Selected{8, 6}));
	EXPECT_FALSE(options.found);

	// Because found is now false, another press has nothing selected to replace and finds nothing,
	// so the text stays as it was.
	EXPECT_EQ(editor.ReplaceOnce(options), 0);
	EXPECT_EQ(Text(), "bb bb bb");
}

// The substitution must use the groups of the match being replaced, "a" and "1", not those of
// whatever regular-expression search ran last.
TEST_F(ReplaceOnceTest, RegexReplacementUsesTheGroupsOfTheReplacedMatch) {
	SetText("a1 b2 c3");
	SearchOptions options = Replace("([a-z])([0-9])", "\\2\\1", true);
	ASSERT_EQ(editor.ReplaceOnce(options), 1);
	ASSERT_EQ(Selection(), (Selected{0, 2}));
	// Another regular-expression search of the same document in between (as mark all makes).
	editor.SetSearchFlags(SCFIND_REGEXP);
	editor.SetTarget(0, editor.GetLength());
	ASSERT_EQ(editor.SearchInTarget(6, "(c)(3)"), 6);

	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "1a b2 c3");
	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "1a 2b c3");
}

TEST_F(ReplaceOnceTest, RegexMatchesAtLineEnds) {
	// "\r?\n" takes a whole line end in both styles, so CRLF is replaced as one unit. The first
	// press finds the first line end, the second replaces it and finds the next, and the third
	// replaces that one and answers 0.
	for (const char* lineEnd : {"\n", "\r\n"}) {
		const std::string end = lineEnd;
		SetText("a" + end + "b" + end + "c");
		SearchOptions options = Replace("\\r?\\n", " ", true);
		ASSERT_EQ(editor.ReplaceOnce(options), 1);
		EXPECT_EQ(editor.ReplaceOnce(options), 1);
		EXPECT_EQ(Text(), "a b" + end + "c");
		EXPECT_EQ(editor.ReplaceOnce(options), 0);
		EXPECT_EQ(Text(), "a b c");
	}
}

TEST_F(ReplaceOnceTest, CaseEscapesInTheReplacement) {
	SetText("one two");
	SearchOptions options = Replace("(\\w)(\\w+)", "\\u\\1\\U\\2", true);
	editor.ReplaceOnce(options);
	editor.ReplaceOnce(options);
	editor.ReplaceOnce(options);
	EXPECT_EQ(Text(), "ONE TWO");
}

// The replacement applies only while the selection is still the found match. Once the selection is
// moved by hand, a press finds on from it instead of overwriting it.
TEST_F(ReplaceOnceTest, SelectionMovedSinceTheFindIsNotOverwritten) {
	SetText("cat dog cat");
	SearchOptions options = Replace("cat", "CAT");
	ASSERT_EQ(editor.ReplaceOnce(options), 1);
	ASSERT_TRUE(options.found);
	Select(4, 7);  // "dog", chosen by hand
	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "cat dog cat");
	// The second "cat" at 8..11 is selected and the text is unchanged.
	EXPECT_EQ(Selection(), (Selected{8, 11}));  // it only found on
}

// The options carry found = true from the first editor. The second editor answers 0 and keeps its
// text, so it does not take that flag as a reason to replace its own selection "keep".
TEST_F(ReplaceOnceTest, FoundFlagFromAnotherEditorIsNotTakenHere) {
	SetText("alpha beta");
	SearchOptions options = Replace("alpha", "omega");
	ASSERT_EQ(editor.ReplaceOnce(options), 1);
	ASSERT_TRUE(options.found);

	EditorHostDialog other;
	ASSERT_TRUE(OpenSized(other, 300, 100));
	other.wrapper.SetText("keep this text");
	other.wrapper.SetSel(0, 4);
	EXPECT_EQ(other.wrapper.ReplaceOnce(options), 0);
	EXPECT_EQ(EditorText(other.wrapper), "keep this text");
	// Close the second dialog and pump, so its closing is processed within this test.
	other.Close();
	Pump();
}

// A read-only editor still answers 1 and moves on to the next "x" at 2..3, but the text stays "x
// x".
TEST_F(ReplaceOnceTest, ReadOnlyEditorIsNotChanged) {
	SetText("x x");
	SearchOptions options = Replace("x", "y");
	ASSERT_EQ(editor.ReplaceOnce(options), 1);
	editor.SetReadOnly(true);
	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	EXPECT_EQ(Text(), "x x");
	EXPECT_EQ(Selection(), (Selected{2, 3}));
}

TEST_F(ReplaceOnceTest, FailedSearchAfterwardsAnswersZero) {
	SetText("a(b");
	// An unbalanced "(" cannot compile. Stdout is captured so the error printed for it does not
	// reach the test log.
	SearchOptions invalid = Replace("(", "x", true);
	::testing::internal::CaptureStdout();
	EXPECT_EQ(editor.ReplaceOnce(invalid), 0);
	::testing::internal::GetCapturedStdout();
	// An empty find text also answers 0 and changes nothing.
	SearchOptions empty = Replace("", "x");
	EXPECT_EQ(editor.ReplaceOnce(empty), 0);
	EXPECT_EQ(Text(), "a(b");
}

TEST_F(ReplaceOnceTest, AbandonedSubstitutionChangesNothingAndSaysWhy) {
	SetText("ab ab");
	// "\2" names a group the one-group expression lacks. The second press therefore abandons its
	// substitution and leaves the text alone, but still answers 1. It counts one abandonment and
	// writes exactly one console line that says why.
	SearchOptions options = Replace("(a)b", "\\2", true);
	ASSERT_EQ(editor.ReplaceOnce(options), 1);
	ClearConsole();
	::testing::internal::CaptureStdout();
	EXPECT_EQ(editor.ReplaceOnce(options), 1);
	::testing::internal::GetCapturedStdout();
	EXPECT_EQ(Text(), "ab ab");
	EXPECT_EQ(editor.abandonedReplacements, 1);
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_NE(Console()[0].find("refers to a group"), std::string::npos) << Console()[0];
}

// One row of the replace-all table. selection is the anchor and caret before the call, count is
// what ReplaceAll must answer, and result and selectionAfter are the text and selection
// afterwards.
struct ReplaceAllCase {
	const char* name;
	std::string text;
	Selected selection;
	SearchOptions options;
	Int32 count;
	std::string result;
	Selected selectionAfter;
};

// Lets gtest print a failing row by its name.
std::ostream& operator<<(std::ostream& out, const ReplaceAllCase& c) {
	return out << c.name;
}

// Builds options for a replace-all and leaves every other option at its default. The helpers below
// each take a copy and set one flag, so they nest, as in KeepSelection(InSelection(All(...))).
SearchOptions All(const std::string& find, const std::string& replace, bool regExp = false) {
	SearchOptions options;
	options.findText = find;
	options.replaceText = replace;
	options.regExp = regExp;
	return options;
}

SearchOptions NoWrap(SearchOptions options) {
	options.wrap = false;
	return options;
}

SearchOptions InSelection(SearchOptions options) {
	options.inSelection = true;
	return options;
}

SearchOptions KeepSelection(SearchOptions options) {
	options.keepSelection = true;
	return options;
}

SearchOptions MatchCase(SearchOptions options) {
	options.matchCase = true;
	return options;
}

SearchOptions Escaped(SearchOptions options) {
	options.useEscapes = true;
	return options;
}

class ReplaceAllTest : public SearchEngineTest, public ::testing::WithParamInterface<ReplaceAllCase> {};

// Stdout is captured around ReplaceAll because rows such as the invalid pattern print an error.
TEST_P(ReplaceAllTest, ReplacesAndSelectsAsAsked) {
	const ReplaceAllCase& c = GetParam();
	SetText(c.text);
	Select(c.selection.anchor, c.selection.caret);
	SearchOptions options = c.options;
	::testing::internal::CaptureStdout();
	EXPECT_EQ(editor.ReplaceAll(options), c.count);
	::testing::internal::GetCapturedStdout();
	EXPECT_EQ(Text(), c.result);
	EXPECT_EQ(Selection(), c.selectionAfter);
}

// Worked rows: "without wrap from the selection start" begins at caret 2 and does not wrap, so
// only the "a"s at 2 and 4 become "bb", giving "a bb bb" with the caret at 7. "empty matches"
// replaces the six empty matches of "x*" at positions 0..5 of "ab\ncd". In "group that did not
// take part", "\2" is empty where "(b)?" took no part.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest, ::testing::Values(
	ReplaceAllCase{"whole text", "a a a", {2, 2}, All("a", "bb"), 3, "bb bb bb", {8, 8}},
	ReplaceAllCase{"keep selection", "a a a x", {7, 7}, KeepSelection(All("a", "bb")), 3, "bb bb bb x", {10, 10}},
	ReplaceAllCase{"without wrap from the selection start", "a a a", {2, 2}, NoWrap(All("a", "bb")), 2,
		"a bb bb", {7, 7}},
	ReplaceAllCase{"by nothing", "a a a", {0, 0}, All("a", ""), 3, "  ", {2, 2}},
	ReplaceAllCase{"replacement holds the find text", "a a", {0, 0}, All("a", "aa"), 2, "aa aa", {5, 5}},
	ReplaceAllCase{"match case", "A a A", {0, 0}, MatchCase(All("a", "b")), 1, "A b A", {3, 3}},
	ReplaceAllCase{"escapes", "a\tb", {0, 0}, Escaped(All("\\t", "\\x20")), 1, "a b", {2, 2}},
	ReplaceAllCase{"no match", "abc", {1, 2}, All("x", "y"), 0, "abc", {1, 2}},
	ReplaceAllCase{"in selection", "a a a a", {2, 5}, InSelection(All("a", "aa")), 2, "a aa aa a", {2, 7}},
	ReplaceAllCase{"in selection made backwards", "a a", {3, 0}, InSelection(All("a", "aa")), 2, "aa aa", {0, 5}},
	ReplaceAllCase{"in an empty selection", "a a", {1, 1}, InSelection(All("a", "b")), 0, "a a", {1, 1}},
	ReplaceAllCase{"in selection, keep selection", "a a a", {0, 3}, KeepSelection(InSelection(All("a", "bb"))), 2,
		"bb bb a", {0, 3}},
	ReplaceAllCase{"line start", "x\ny\nz", {0, 0}, All("^", "# ", true), 3, "# x\n# y\n# z", {10, 10}},
	ReplaceAllCase{"line start from a later line", "x\ny\nz", {2, 2}, NoWrap(All("^", "# ", true)), 2,
		"x\n# y\n# z", {8, 8}},
	ReplaceAllCase{"line start in mid-line", "ab\ncd", {1, 1}, NoWrap(All("^", "#", true)), 1, "ab\n#cd", {4, 4}},
	ReplaceAllCase{"line end", "ab\ncd", {0, 0}, All("$", ";", true), 2, "ab;\ncd;", {7, 7}},
	ReplaceAllCase{"empty matches", "ab\ncd", {0, 0}, All("x*", "-", true), 6, "-a-b-\n-c-d-", {11, 11}},
	ReplaceAllCase{"empty matches by nothing", "ab", {1, 1}, All("x*", "", true), 0, "ab", {2, 2}},
	ReplaceAllCase{"line start in selection", "a\nb\nc", {2, 5}, InSelection(All("^", "#", true)), 2, "a\n#b\n#c",
		{2, 7}},
	ReplaceAllCase{"groups", "abab", {0, 0}, All("(a)(b)", "\\2\\1", true), 2, "baba", {4, 4}},
	ReplaceAllCase{"longer replacement from groups", "a a", {0, 0}, All("(a)", "[\\1\\1]", true), 2, "[aa] [aa]",
		{9, 9}},
	ReplaceAllCase{"upper case", "one two", {0, 0}, All("\\w+", "\\U\\0", true), 2, "ONE TWO", {7, 7}},
	ReplaceAllCase{"first letter upper case", "one two", {0, 0}, All("(\\w)(\\w*)", "\\u\\1\\2", true), 2,
		"One Two", {7, 7}},
	ReplaceAllCase{"lower case to the end", "ONE TWO", {0, 0}, All("(\\w+) (\\w+)", "\\L\\1 \\E\\2", true), 1,
		"one TWO", {7, 7}},
	ReplaceAllCase{"regex across lines", "a\nb\na\nb", {0, 0}, All("a\\nb", "ab", true), 2, "ab\nab", {5, 5}},
	ReplaceAllCase{"invalid regex", "a(b", {1, 1}, All("(", "x", true), 0, "a(b", {1, 1}},
	ReplaceAllCase{"empty find text", "abc", {1, 1}, All("", "x"), 0, "abc", {1, 1}},
	// Every match is one of the text before the replacements.
	ReplaceAllCase{"look-behind sees the text before", "abbb", {0, 0}, All("(?<=a)b", "a", true), 1, "aabb", {2, 2}},
	ReplaceAllCase{"line start after a removed match", "aaa\nab", {0, 0}, All("^a", "", true), 2, "aa\nb", {3, 3}},
	ReplaceAllCase{"word boundary before the replacement", "foofoo", {0, 0}, All("\\bfoo", "-", true), 1, "-foo",
		{1, 1}},
	ReplaceAllCase{"word boundaries", "foo foo foofoo", {0, 0}, All("\\bfoo\\b", "bar", true), 2, "bar bar foofoo",
		{7, 7}},
	ReplaceAllCase{"line starts", "  x\n x\nx", {0, 0}, All("^( *)x", "\\1y", true), 3, "  y\n y\ny", {8, 8}},
	ReplaceAllCase{"group the expression lacks", "aaaa", {0, 0}, All("(a)", "\\2", true), 0, "aaaa", {4, 4}},
	ReplaceAllCase{"group that did not take part in some matches", "ab a ab", {0, 0}, All("(a)(b)?", "[\\2]", true), 3,
		"[b] [] [b]", {10, 10}},
	ReplaceAllCase{"alternative that did not take part", "ab ba", {0, 0}, All("(a)|(b)", "[\\1\\2]", true), 4,
		"[a][b] [b][a]", {13, 13}},
	ReplaceAllCase{"optional value", "x=1; y;", {0, 0}, All("(\\w+)(?:=(\\d+))?", "\\1:\\2", true), 2,
		"x:1; y:;", {7, 7}}
), [](const ::testing::TestParamInfo<ReplaceAllCase>& info) {
	// gtest names may hold only letters, digits and underscores, so every other character of the
	// row name becomes '_'. The cast to unsigned char keeps std::isalnum defined for bytes above
	// 127.
	std::string name;
	for (const char* c = info.param.name; *c; ++c)
		name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	return name;
});

TEST_F(SearchEngineTest, ReplaceAllIsOneUndoStep) {
	// The look-behind case matches at 2, 4, 5 and 7 of "a a aa a". The match at 5 depends on the
	// "a" at 4, which has already been replaced by then.
	const SearchOptions cases[] = {
		All("a", "bcd"),
		All("(a)", "b\\1d", true),
		All("(?<=[ a])a", "bad", true),  // edits made between the searches
	};
	for (const SearchOptions& c : cases) {
		SetText("a a aa a");
		SearchOptions options = c;
		EXPECT_GT(editor.ReplaceAll(options), 0) << c.findText;
		EXPECT_NE(Text(), "a a aa a") << c.findText;
		// One Undo must restore the whole original text and leave nothing more to undo, so all the
		// replacements form a single undo step.
		editor.Undo();
		EXPECT_EQ(Text(), "a a aa a") << c.findText;
		EXPECT_FALSE(editor.CanUndo()) << c.findText;
	}
}

// ReplaceAll must not disturb find-next: the caller's found flag, searchStartPos and lastFindText
// keep what FindNext left.
TEST_F(SearchEngineTest, ReplaceAllLeavesTheFindStateAlone) {
	SetText("a a");
	SearchOptions find = Find("a");
	ASSERT_EQ(editor.FindNext(find), FindFound);
	const Int32 start = editor.searchStartPos;
	const std::string last = editor.lastFindText;
	SearchOptions options = All("a", "b");
	options.found = true;
	ASSERT_EQ(editor.ReplaceAll(options), 2);
	EXPECT_TRUE(options.found);
	EXPECT_EQ(editor.searchStartPos, start);
	EXPECT_EQ(editor.lastFindText, last);
}

// In a read-only editor, ReplaceAll answers 0, keeps the caret at 1 and leaves no undo step.
TEST_F(SearchEngineTest, ReplaceAllInReadOnlyEditorReportsNothing) {
	SetText("a a a", 1);
	editor.SetReadOnly(true);
	SearchOptions options = All("a", "b");
	EXPECT_EQ(editor.ReplaceAll(options), 0);
	EXPECT_EQ(Text(), "a a a");
	EXPECT_EQ(Selection(), (Selected{1, 1}));
	EXPECT_FALSE(editor.CanUndo());
}

TEST_F(SearchEngineTest, ReplaceAllReportsGroupsItCouldNotSubstitute) {
	SetText("ab a ab");
	ClearConsole();
	// "[\3]" names a group the two-group expression lacks. Each of the three matches "ab", "a" and
	// "ab" is abandoned, so the count is 3, the answer is 0, and the console gets one line naming
	// group 3.
	SearchOptions options = All("(a)(b)?", "[\\3]", true);
	EXPECT_EQ(editor.ReplaceAll(options), 0);
	EXPECT_EQ(Text(), "ab a ab");
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_NE(Console()[0].find("refers to a group"), std::string::npos) << Console()[0];
	EXPECT_NE(Console()[0].find(" 3"), std::string::npos) << Console()[0];
	EXPECT_EQ(editor.abandonedReplacements, 3);
}

// Where the replacements ended up (for marking them), and why a replace all changed nothing.
// `times` lines of `line`, each ended by LF.
std::string Lines(const std::string& line, int times) {
	std::string lines;
	for (int i = 0; i < times; ++i)
		lines += line + "\n";
	return lines;
}

// After ReplaceAll, replacedRanges must hold the spans of the replacements in the new text, and
// lastWalk must hold the step at which the walk over matches stopped.
TEST_F(SearchEngineTest, ReplaceAllSaysWhereItsReplacementsAreAndWhyItChangedNothing) {
	using Ranges = std::vector<std::pair<Int32, Int32>>;
	struct Case {
		const char* name;
		std::string text;
		SearchOptions options;
		Ranges ranges;
		WalkStep walk;
		// The clock's step at each read: 0 stands still.
		Float64 msPerClockRead = 0;
	};
	// In "Plain", the "a"s at 0, 3 and 5 become "bcd", each shifting later text by 2, giving 0..3,
	// 5..8 and 9..12. In "ByNothing", removing both "a"s of "xaxa" leaves the empty ranges 1..1
	// and 2..2 of "xx".
	const Case cases[] = {
		{"Plain", "a xa a", All("a", "bcd"), {{0, 3}, {5, 8}, {9, 12}}, WalkStep::End},
		{"Groups", "value x value", All("(val)ue", "\\1X", true), {{0, 4}, {7, 11}}, WalkStep::End},
		{"CaseEscapes", "ab cd", All("\\w+", "<\\U\\0>", true), {{0, 4}, {5, 9}}, WalkStep::End},
		{"ByNothing", "xaxa", All("a", ""), {{1, 1}, {2, 2}}, WalkStep::End},
		{"Invalid", "a(b", All("(", "x", true), {}, WalkStep::InvalidPattern},
		{"TooComplex", std::string(40, 'a') + "b", All("(a+)+$", "x", true), {}, WalkStep::TooComplex},
		// Starts that each backtrack a lot but stay under the limit of one start, on lines of
		// a's and a b: with time they all get through; on a clock that runs out, they do not.
		{"CostlyStartsWithinTheBudget", "aa\n" + Lines(std::string(18, 'a') + "b", 3) + "aa", All("(a+)+$", "x", true),
			{{0, 1}, {62, 63}}, WalkStep::End},
		{"TooComplexOverTheWholeWalk", "aa\n" + Lines(std::string(22, 'a') + "b", 20), All("(a+)+$", "x", true), {},
			WalkStep::TooComplex, 100},
	};
	// In "CostlyStartsWithinTheBudget", only the two "aa" lines match, since a "b" ends each line
	// between them. The first "aa" becomes "x" at 0..1; the last "aa" starts at 63 and, one byte
	// earlier after that edit, becomes 62..63.
	for (const Case& c : cases) {
		// Restarts the test clock at 0. With a step of 100 ms per read, the whole-walk case runs
		// out of time; with a step of 0, time never passes.
		host::StepClock(0, c.msPerClockRead);
		SetText(c.text);
		SearchOptions options = c.options;
		::testing::internal::CaptureStdout();
		editor.ReplaceAll(options);
		::testing::internal::GetCapturedStdout();
		EXPECT_EQ(editor.replacedRanges, c.ranges) << c.name;
		EXPECT_EQ(editor.lastWalk, c.walk) << c.name;
		// Only a walk that stopped early must leave the text untouched; a walk that reached its
		// end has replaced.
		if (c.walk != WalkStep::End) {
			EXPECT_EQ(Text(), c.text) << c.name;
		}
	}
}

TEST_F(SearchEngineTest, ReplaceAllWithoutPatternObjectReplacesNothing) {
	SetText("xab ab");
	// A regular-expression find first, so the allocation budget below covers only what ReplaceAll
	// itself allocates.
	SearchOptions warmUp = Regex("b");
	ASSERT_EQ(editor.FindNext(warmUp), FindFound);
	Select(0, 0);
	SearchOptions options = All("ab", "Z", true);
	::testing::internal::CaptureStdout();
	// Lets exactly one more allocation succeed. The next one, which the existing comment names,
	// fails.
	host::FailAllocationAfter(1);  // the hook's compiled-pattern object
	const Int32 count = editor.ReplaceAll(options);
	const Int64 left = host::AllocationsBeforeFailure();
	// The hook is reset before any ASSERT can return early, so later code and tests allocate
	// normally.
	host::FailAllocationAfter(0);
	const std::string output = ::testing::internal::GetCapturedStdout();
	// A remaining budget of 0 shows the failing allocation was reached. ReplaceAll must then print
	// "Error 3", answer 0, and leave the text and undo history as they were.
	ASSERT_EQ(left, 0);
	ASSERT_NE(output.find("Error 3"), std::string::npos) << output;
	EXPECT_EQ(count, 0);
	EXPECT_EQ(Text(), "xab ab");
	EXPECT_FALSE(editor.CanUndo());
}

}  // namespace

namespace {

// A text of `length` bytes drawn from a few letters, blanks and line ends.
std::string ScrambledText(unsigned seed, int length) {
	// 'a' appears twice to weight it. sizeof alphabet - 1 leaves out the terminating NUL, giving
	// eight choices.
	const char alphabet[] = "aab_x \n\r";
	std::string text;
	for (int i = 0; i < length; ++i) {
		// A linear congruential step that wraps modulo 2^32 in unsigned arithmetic. The bits above
		// 16 are used because the low bits of such a generator repeat in short cycles. The same
		// seed always gives the same text, so a failure can be reproduced.
		seed = seed * 1103515245u + 12345u;
		text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
	}
	return text;
}

// Replace all against PCRE's global matching of the text before any replacement.
TEST_F(SearchEngineTest, ReplaceAllMatchesGlobalMatchingOnScrambledText) {
	// Many patterns depend on text next to the match, such as look-behinds, "\b", "^", "$" and
	// "\A". With them, replacing one match could change what the next search sees.
	const std::pair<const char*, const char*> cases[] = {
		{"a", "b"},
		{"a+", "\\0\\0"},
		{"(?<=a)b", "a"},
		{"(?<!x)a", "x"},
		{"(?<=\\n)a", "\\n"},
		{"\\ba", "_"},
		{"a\\b", "b "},
		{"\\Ba", ""},
		{"^a", ""},
		{"^[ab]", "\\r"},
		{"a$", "\\n"},
		{"\\Aa", "b"},
		{"[ab]\\r?\\n", "\\r"},
		{"(a)(b)?", "[\\2]"},
		{"_(x)", "\\U\\1"},
	};
	// Sixty texts of 40 bytes, each run against every pattern.
	for (unsigned seed = 1; seed <= 60; ++seed) {
		const std::string text = ScrambledText(seed, 40);
		for (const auto& [pattern, replacement] : cases) {
			SetText(text);
			SearchOptions options = All(pattern, replacement, true);
			::testing::internal::CaptureStdout();
			const Int32 count = editor.ReplaceAll(options);
			::testing::internal::GetCapturedStdout();
			const std::string replaced = Text();

			std::vector<GlobalMatch> matches;
			// The expected result comes from all matches of the original text, replaced in one
			// pass by ReplaceGlobally. ReplaceAll must agree on both the text and the count.
			ASSERT_TRUE(GlobalMatches(text, pattern, true, matches));
			int expectedCount = 0;
			const std::string expected = ReplaceGlobally(text, matches, replacement, expectedCount);
			ASSERT_EQ(replaced, expected) << "pattern " << pattern << " seed " << seed;
			ASSERT_EQ(count, expectedCount) << "pattern " << pattern << " seed " << seed;
		}
	}
}

}  // namespace

namespace {

// Replace all makes few edits, each across many lines; the lines between matches keep what
// the user put on them.
TEST_F(SearchEngineTest, ReplaceAllKeepsMarkersAndFoldsBetweenMatches) {
	SetText("a1\nb\na2\nc\nd\na3\n");
	const Int32 bookmark = editor.MarkerAdd(1, 1);
	editor.MarkerAdd(5, 2);
	editor.SetFoldLevel(2, SC_FOLDLEVELBASE | SC_FOLDLEVELHEADERFLAG);
	editor.SetFoldLevel(3, SC_FOLDLEVELBASE + 1);
	editor.SetFoldLevel(4, SC_FOLDLEVELBASE + 1);
	editor.ToggleFold(2);
	ASSERT_FALSE(editor.GetLineVisible(3));

	SearchOptions options = All("a", "xy");
	EXPECT_EQ(editor.ReplaceAll(options), 3);
	EXPECT_EQ(Text(), "xy1\nb\nxy2\nc\nd\nxy3\n");
	EXPECT_EQ(editor.MarkerLineFromHandle(bookmark), 1);
	EXPECT_EQ(editor.MarkerGet(5), 1 << 2);
	// Neither marker may drift onto a line whose "a" was replaced.
	EXPECT_EQ(editor.MarkerGet(0) | editor.MarkerGet(2), 0);
	EXPECT_FALSE(editor.GetFoldExpanded(2));
	EXPECT_FALSE(editor.GetLineVisible(3));
	EXPECT_FALSE(editor.GetLineVisible(4));
	EXPECT_TRUE(editor.GetLineVisible(5));

	editor.Undo();
	EXPECT_EQ(Text(), "a1\nb\na2\nc\nd\na3\n");
	EXPECT_EQ(editor.MarkerLineFromHandle(bookmark), 1);
}

}  // namespace

namespace {

class ReplaceAllViewTest : public SearchEngineTest {
protected:
	// Which of the two mark-all indicators each character carries: 1, 2 or 0.
	std::vector<Int32> Marks() {
		std::vector<Int32> marks;
		for (Int32 position = 0; position < editor.GetLength(); ++position) {
			Int32 mark = 0;
			// Mark A is tested first, so a character carrying both indicators reads as 1.
			if (editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_MARK_A, position) != 0)
				mark = 1;
			else if (editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_MARK_B, position) != 0)
				mark = 2;
			marks.push_back(mark);
		}
		return marks;
	}
};

// What the editor shows after replace all: the first visible line, the selection and the
// marks on the text between matches as replacing match after match leaves them, each by an
// edit of its own, in one undo step.
TEST_F(ReplaceAllViewTest, ReplaceAllLeavesViewSelectionAndMarksAsAnEditPerMatch) {
	std::string text;
	// Four hundred lines; every third one is "ab", the others "cd".
	for (int i = 0; i < 400; ++i)
		text += i % 3 == 0 ? "ab\n" : "cd\n";
	const struct {
		const char* name;
		const char* find;
		const char* replacement;
		bool keepSelection;
		Int32 topLine;
		Selected selection;
	} cases[] = {
		{"lines added above the view, keep selection", "a", "x\ny", true, 150, {460, 462}},
		{"lines removed above the view, keep selection", "ab\n", "", true, 150, {461, 466}},
		{"lines added, caret after the last match", "a", "x\ny", false, 150, {460, 460}},
		{"caret off the view, keep selection", "b\n", "", true, 20, {1100, 1100}},
		{"caret inside a match, keep selection", "ab\ncd", "z", true, 100, {301, 303}},
	};
	for (const auto& c : cases) {
		std::vector<std::pair<int, int>> matches;
		// Non-overlapping matches of the original text: each search resumes just past the previous
		// match.
		for (size_t at = text.find(c.find); at != std::string::npos; at = text.find(c.find, at + strlen(c.find)))
			matches.push_back({static_cast<int>(at), static_cast<int>(at + strlen(c.find))});
		const Int32 length = static_cast<Int32>(strlen(c.replacement));

		// Builds the expected state by hand: one ReplaceTarget per match, all inside one undo
		// action.
		SetText(text);
		Select(c.selection.anchor, c.selection.caret);
		editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(c.topLine), 0);
		// Mark-all on "c" puts indicators on the text between the matches.
		SearchOptions marks = Find("c");
		editor.MarkAll(marks);
		editor.BeginUndoAction();
		Int32 shift = 0;
		for (const auto& m : matches) {
			// shift is the total length change of earlier edits. For "a" replaced by "x\ny", each
			// edit adds 2, so the third match sits 4 bytes past its original position.
			editor.SetTarget(m.first + shift, m.second + shift);
			editor.ReplaceTarget(length, c.replacement);
			shift += length - (m.second - m.first);
		}
		// Without keepSelection, the expected caret sits just after the last replacement.
		if (!c.keepSelection)
			editor.SetSel(matches.back().second + shift, matches.back().second + shift);
		editor.EndUndoAction();
		const std::string expectedText = Text();
		const Int32 expectedTop = editor.GetFirstVisibleLine();
		const Selected expectedSelection = Selection();
		const std::vector<Int32> expectedMarks = Marks();

		// Back to the same start, this time with ReplaceAll, which must match the recorded text,
		// top line, selection and marks.
		SetText(text);
		Select(c.selection.anchor, c.selection.caret);
		editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(c.topLine), 0);
		editor.MarkAll(marks);
		SearchOptions options = All(c.find, c.replacement);
		options.keepSelection = c.keepSelection;
		EXPECT_EQ(editor.ReplaceAll(options), static_cast<Int32>(matches.size())) << c.name;
		EXPECT_EQ(Text(), expectedText) << c.name;
		EXPECT_EQ(editor.GetFirstVisibleLine(), expectedTop) << c.name;
		EXPECT_EQ(Selection(), expectedSelection) << c.name;
		EXPECT_EQ(Marks(), expectedMarks) << c.name;
		editor.Undo();
		EXPECT_EQ(Text(), text) << c.name;
		EXPECT_FALSE(editor.CanUndo()) << c.name;
	}
}

}  // namespace

namespace {

// Selections besides the main one are moved by the edits themselves, so those outside the
// matches stay on their text.
TEST_F(SearchEngineTest, ReplaceAllKeepsSeveralSelectionsOnTheirText) {
	SetText("x a a a a a a a a x");
	// Scintilla takes the caret first, so this selects 0..1 with the caret at 1. The added
	// selection covers the final "x" at 18..19.
	editor.SetSelection(1, 0);
	editor.AddSelection(19, 18);
	SearchOptions options = All("a", "bb");
	options.keepSelection = true;
	EXPECT_EQ(editor.ReplaceAll(options), 8);
	EXPECT_EQ(Text(), "x bb bb bb bb bb bb bb bb x");
	ASSERT_EQ(editor.GetSelections(), 2);
	EXPECT_EQ((Selected{editor.GetSelectionNAnchor(0), editor.GetSelectionNCaret(0)}), (Selected{0, 1}));
	// Eight "a"s, each becoming "bb", add 8 bytes before the final "x", moving its selection from
	// 18..19 to 26..27.
	EXPECT_EQ((Selected{editor.GetSelectionNAnchor(1), editor.GetSelectionNCaret(1)}), (Selected{26, 27}));
}

}  // namespace

namespace {

// The matches cover nearly all the text, and a line after them holds a marker.
TEST_F(SearchEngineTest, ReplaceAllKeepsAMarkerAfterTheLastMatch) {
	SetText("a a a a a a a a\nb");
	const Int32 bookmark = editor.MarkerAdd(1, 1);
	SearchOptions options = All("a", "x");
	EXPECT_EQ(editor.ReplaceAll(options), 8);
	EXPECT_EQ(Text(), "x x x x x x x x\nb");
	EXPECT_EQ(editor.MarkerLineFromHandle(bookmark), 1);
}

}  // namespace
