// Find steps in a real editor: the cycle with its report of coming back to the first match,
// directions, wrapping, the search flags and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchEngineFixture.h"

#include "host/world.h"

namespace {

// The result one FindNext call is expected to answer, and the selection expected after it.
struct Step {
	Int32 result;
	Selected selection;
};

// Plain text and regular expression must walk the same way.
class FindCycleTest : public SearchEngineTest, public ::testing::WithParamInterface<bool> {
protected:
	// The test parameter decides whether the same text is searched as plain text or as a regular
	// expression; both must give the same steps.
	SearchOptions Options(const std::string& text, bool down, bool wrap) {
		SearchOptions options = Find(text);
		options.regExp = GetParam();
		options.searchDown = down;
		options.wrap = wrap;
		return options;
	}

	// The same options object is passed to every step, because FindNext writes `options.found` and
	// the cycle continues from one call to the next. Results are compared by name so that a
	// failure prints readable names. The found flag must be set after FindFound and after
	// FindReachedStart, and cleared after any other result.
	void ExpectSteps(SearchOptions& options, const std::vector<Step>& steps) {
		for (size_t i = 0; i < steps.size(); ++i) {
			const Int32 result = editor.FindNext(options);
			EXPECT_STREQ(FindResultName(result), FindResultName(steps[i].result)) << "step " << i;
			EXPECT_EQ(Selection(), steps[i].selection) << "step " << i;
			EXPECT_EQ(options.found, result == FindFound || result == FindReachedStart) << "step " << i;
		}
	}
};

// After the third match, the fourth step spends itself on reporting the return to the first match
// and keeps the selection at 6..8. The fifth step then selects 0..2 again.
TEST_P(FindCycleTest, DownWithWrapReportsComingBackToTheFirstMatch) {
	SetText("ab ab ab");
	SearchOptions options = Options("ab", true, true);
	ExpectSteps(options, {
		{FindFound, {0, 2}},
		{FindFound, {3, 5}},
		{FindFound, {6, 8}},
		{FindReachedStart, {6, 8}},
		{FindFound, {0, 2}},
		{FindFound, {3, 5}},
	});
}

// With the caret at 8, searching up selects 6..8 first: a match ending exactly at the caret
// counts.
TEST_P(FindCycleTest, UpWithWrapWalksBackwardsFromTheCaret) {
	SetText("ab ab ab", 8);
	SearchOptions options = Options("ab", false, true);
	ExpectSteps(options, {
		{FindFound, {6, 8}},
		{FindFound, {3, 5}},
		{FindFound, {0, 2}},
		{FindReachedStart, {0, 2}},
		{FindFound, {6, 8}},
	});
}

// Without wrap, going down stops with FindNotFound and the last match stays selected. Going up
// from caret 0 finds nothing at all.
TEST_P(FindCycleTest, WithoutWrapStopsAtTheEnds) {
	SetText("ab ab ab");
	SearchOptions down = Options("ab", true, false);
	ExpectSteps(down, {{FindFound, {0, 2}}, {FindFound, {3, 5}}, {FindFound, {6, 8}}, {FindNotFound, {6, 8}}});

	SetText("ab ab ab");
	SearchOptions up = Options("ab", false, false);
	ExpectSteps(up, {{FindNotFound, {0, 0}}});
}

// Up from selection 2..4, the match 0..2, which ends exactly at the selection start, is taken.
TEST_P(FindCycleTest, UpFindsTheMatchEndingAtTheSelectionStart) {
	SetText("abab");
	Select(2, 4);
	SearchOptions options = Options("ab", false, false);
	ExpectSteps(options, {{FindFound, {0, 2}}});
}

// With a single match, every second step is the report of coming back to it, and the selection
// never moves.
TEST_P(FindCycleTest, ASingleMatchAlternatesBetweenFoundAndReachedStart) {
	SetText("x ab y");
	SearchOptions options = Options("ab", true, true);
	ExpectSteps(options, {
		{FindFound, {2, 4}},
		{FindReachedStart, {2, 4}},
		{FindFound, {2, 4}},
		{FindReachedStart, {2, 4}},
	});
}

// After the caret is moved to 4, the new cycle's first match is 6..8, and `searchStartPos` records
// its start. The report of coming back then falls after 3..5, the match just before 6..8.
TEST_P(FindCycleTest, MovingTheCaretStartsANewCycle) {
	SetText("ab ab ab");
	SearchOptions options = Options("ab", true, true);
	ExpectSteps(options, {{FindFound, {0, 2}}});
	Select(4, 4);
	ExpectSteps(options, {
		{FindFound, {6, 8}},
		{FindFound, {0, 2}},
		{FindFound, {3, 5}},
		{FindReachedStart, {3, 5}},
	});
	EXPECT_EQ(editor.searchStartPos, 6);
}

// Going up from 3..5 begins a fresh cycle at 0..2 and wraps to 3..5. The next step would reach
// 0..2 again, so it reports FindReachedStart with 3..5 kept.
TEST_P(FindCycleTest, SwitchingDirectionStartsANewCycle) {
	SetText("ab ab");
	SearchOptions options = Options("ab", true, true);
	ExpectSteps(options, {{FindFound, {0, 2}}, {FindFound, {3, 5}}});
	options.searchDown = false;
	ExpectSteps(options, {{FindFound, {0, 2}}, {FindFound, {3, 5}}, {FindReachedStart, {3, 5}}});
}

// With the new text "abc", the first step selects 0..3 rather than 4..7 at the selection start.
// The cycle then passes 4..7 and reports coming back to its first match.
TEST_P(FindCycleTest, ChangingTheTextStartsANewCycle) {
	SetText("abc abc");
	SearchOptions options = Options("ab", true, true);
	ExpectSteps(options, {{FindFound, {0, 2}}, {FindFound, {4, 6}}});
	options.findText = "abc";
	ExpectSteps(options, {{FindFound, {0, 3}}, {FindFound, {4, 7}}, {FindReachedStart, {4, 7}}});
}

// ResetLastSearch puts every remembered field back to its starting value. The walk after it
// therefore starts a fresh cycle, just as a new caret would.
TEST_P(FindCycleTest, ResetLastSearchStartsANewCycle) {
	SetText("ab ab");
	SearchOptions options = Options("ab", true, true);
	ExpectSteps(options, {{FindFound, {0, 2}}, {FindFound, {3, 5}}});
	editor.ResetLastSearch();
	EXPECT_TRUE(editor.lastFindText.empty());
	EXPECT_EQ(editor.searchStartPos, 0);
	EXPECT_EQ(editor.lastMatchPos, 0);
	EXPECT_EQ(editor.lastResult, FindNotFound);
	EXPECT_EQ(editor.lastSearchFlags, 0);
	EXPECT_TRUE(editor.lastSearchDown);
	ExpectSteps(options, {{FindFound, {0, 2}}, {FindFound, {3, 5}}, {FindReachedStart, {3, 5}}});
}

// A miss leaves the selection where it was and clears the found flag, which was set beforehand.
// The selection start, 3, becomes the cycle start, and lastMatchPos becomes -1.
TEST_P(FindCycleTest, NotFoundLeavesTheSelectionAndRemembersItsStart) {
	SetText("ab ab ab");
	Select(3, 5);
	SearchOptions options = Options("zz", true, true);
	options.found = true;
	ExpectSteps(options, {{FindNotFound, {3, 5}}});
	EXPECT_EQ(editor.searchStartPos, 3);
	EXPECT_EQ(editor.lastMatchPos, -1);
	EXPECT_EQ(editor.lastFindText, "zz");
}

// Positions are byte offsets: each "\xC3\xA9" takes two bytes, so "t\xC3\xA9" lies at 2..5 and
// 8..11. Up from 11, the match at 8..11 comes first.
TEST_P(FindCycleTest, MultiByteTextIsSearchedByBytes) {
	SetText("\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 11);
	SearchOptions options = Options("t\xC3\xA9", false, true);
	ExpectSteps(options, {{FindFound, {8, 11}}, {FindFound, {2, 5}}, {FindReachedStart, {2, 5}}});
}

// The name generator appends "Plain" or "Regex" to each test name in place of the parameter's
// index.
INSTANTIATE_TEST_SUITE_P(PlainAndRegex, FindCycleTest, ::testing::Bool(),
	[](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Regex" : "Plain"; });

// One case of flags: the text, the search options, and the matches expected in order of the walk.
struct FlagCase {
	const char* name;
	std::string text;
	SearchOptions options;
	std::vector<Selected> matches;  // in order, until the walk comes back to the first
};

std::ostream& operator<<(std::ostream& out, const FlagCase& c) {
	return out << c.name;
}

SearchOptions With(const std::string& text, bool wholeWord, bool matchCase, bool regExp) {
	SearchOptions options;
	options.findText = text;
	options.wholeWord = wholeWord;
	options.matchCase = matchCase;
	options.regExp = regExp;
	return options;
}

class FindFlagsTest : public SearchEngineTest, public ::testing::WithParamInterface<FlagCase> {};

// Each expected match is found in turn. One more step must then report FindReachedStart, or
// FindNotFound when the list is empty.
TEST_P(FindFlagsTest, FindsExactlyTheMatchesOfTheFlags) {
	const FlagCase& c = GetParam();
	SetText(c.text);
	SearchOptions options = c.options;
	for (const Selected& match : c.matches) {
		ASSERT_EQ(editor.FindNext(options), FindFound) << c.name;
		EXPECT_EQ(Selection(), match) << c.name;
	}
	EXPECT_EQ(editor.FindNext(options), c.matches.empty() ? FindNotFound : FindReachedStart) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FindFlagsTest, ::testing::Values(
	FlagCase{"any case", "Ab ab AB", With("ab", false, false, false), {{0, 2}, {3, 5}, {6, 8}}},
	FlagCase{"match case", "Ab ab AB", With("ab", false, true, false), {{3, 5}}},
	FlagCase{"whole word", "ab abc cab ab", With("ab", true, false, false), {{0, 2}, {11, 13}}},
	FlagCase{"whole word and case", "AB ab abc", With("ab", true, true, false), {{3, 5}}},
	FlagCase{"regex any case", "Ab ab", With("a.", false, false, true), {{0, 2}, {3, 5}}},
	FlagCase{"regex match case", "Ab ab", With("a.", false, true, true), {{3, 5}}},
	FlagCase{"regex whole word is the expression's business", "ab abc", With("ab", true, false, true),
		{{0, 2}, {3, 5}}},
	FlagCase{"regex across lines", "a\nb a\nb", With("a\\nb", false, false, true), {{0, 3}, {4, 7}}},
	FlagCase{"regex special characters are plain without the flag", "a.b axb", With("a.b", false, false, false),
		{{0, 3}}},
	FlagCase{"no match", "abc", With("abd", false, false, false), {}}
), [](const ::testing::TestParamInfo<FlagCase>& info) {
	// Test names may hold only letters, digits and underscores, so every other character of the
	// case name becomes '_'.
	std::string name;
	for (const char* c = info.param.name; *c; ++c)
		name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	return name;
});

// A backwards search starting from 1 would find 1..3. Taking the matches of the forward walk gives
// 4..6 first and then 0..3.
TEST_F(SearchEngineTest, UpwardRegexTakesTheLastMatchOfAForwardWalk) {
	// Overlapping candidates: the forward walk sees "aaa" and "aa"; the last one is taken.
	SetText("aaa aa x", 8);
	SearchOptions options = Regex("a+");
	options.searchDown = false;
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{4, 6}));
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{0, 3}));
}

// More than 3000 lines separate the caret from "match" at 4..9. Without wrap, the next step finds
// nothing.
TEST_F(SearchEngineTest, UpwardRegexReachesAMatchManyLinesBack) {
	std::string text = "top match\n";
	for (int i = 0; i < 3000; ++i)
		text += "filler line " + std::to_string(i) + "\n";
	text += "end";
	SetText(text, static_cast<Int32>(text.size()));
	SearchOptions options = Regex("m[a-z]+h");
	options.searchDown = false;
	options.wrap = false;
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{4, 9}));
	EXPECT_EQ(editor.FindNext(options), FindNotFound);
}

// "^ab" matches only at line starts, 3..5 and 0..2, never at 6..8 in the middle of the second
// line.
TEST_F(SearchEngineTest, UpwardRegexRespectsLineAnchors) {
	SetText("ab\nab ab", 8);
	SearchOptions options = Regex("^ab");
	options.searchDown = false;
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{3, 5}));
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{0, 2}));
}

// The line feeds lie at 1 and 3. Up from 5, each one is found as a one-byte match, then nothing
// more, since wrap is off.
TEST_F(SearchEngineTest, UpwardRegexFindsLineEnds) {
	SetText("a\nb\nc", 5);
	SearchOptions options = Regex("\\n");
	options.searchDown = false;
	options.wrap = false;
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{3, 4}));
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{1, 2}));
	EXPECT_EQ(editor.FindNext(options), FindNotFound);
}

// Empty matches cycle as non-empty ones do: after the report of coming back to the first
// match, the next step selects that match rather than the empty one still selected.
TEST_F(SearchEngineTest, EmptyMatchesCycleWithoutAWastedStep) {
	// "$" matches empty at 2, 5 and 8, the end of each line.
	SetText("ab\nab\nab", 8);
	SearchOptions options = Regex("$");
	const std::vector<Step> steps = {
		{FindFound, {8, 8}},
		{FindFound, {2, 2}},
		{FindFound, {5, 5}},
		{FindReachedStart, {5, 5}},
		{FindFound, {8, 8}},
		{FindFound, {2, 2}},
		{FindFound, {5, 5}},
		{FindReachedStart, {5, 5}},
	};
	// The steps are checked by hand here because this test uses no parameter. The found flag is
	// not checked.
	for (size_t i = 0; i < steps.size(); ++i) {
		EXPECT_STREQ(FindResultName(editor.FindNext(options)), FindResultName(steps[i].result)) << "step " << i;
		EXPECT_EQ(Selection(), steps[i].selection) << "step " << i;
	}
	// Moving the caret onto an empty match by hand starts a new cycle there.
	Select(2, 2);
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(Selection(), (Selected{2, 2}));
}

TEST_F(SearchEngineTest, FoundMatchIsUnfolded) {
	SetText("head\n\tinner target\n\tmore\ntail\n");
	editor.SetFoldLevel(0, SC_FOLDLEVELBASE | SC_FOLDLEVELHEADERFLAG);
	editor.SetFoldLevel(1, SC_FOLDLEVELBASE + 1);
	editor.SetFoldLevel(2, SC_FOLDLEVELBASE + 1);
	editor.SetFoldLevel(3, SC_FOLDLEVELBASE);
	editor.ToggleFold(0);
	ASSERT_FALSE(editor.GetLineVisible(1));
	SearchOptions options = Find("target");
	EXPECT_EQ(editor.FindNext(options), FindFound);
	EXPECT_TRUE(editor.GetLineVisible(1));
}

// The unbalanced "(" does not compile: an error line goes to stdout, and the found flag is cleared
// though it was set. lastMatchPos becomes -2, apart from the -1 of a plain miss.
TEST_F(SearchEngineTest, InvalidRegexLeavesTheSelection) {
	SetText("a(b", 1);
	Select(1, 2);
	SearchOptions options = Regex("(");
	options.found = true;
	::testing::internal::CaptureStdout();
	EXPECT_EQ(editor.FindNext(options), FindInvalidRegex);
	const std::string output = ::testing::internal::GetCapturedStdout();
	EXPECT_NE(output.find("Error"), std::string::npos) << output;
	EXPECT_FALSE(options.found);
	EXPECT_EQ(Selection(), (Selected{1, 2}));
	EXPECT_EQ(editor.lastMatchPos, -2);
	EXPECT_EQ(editor.lastResult, FindInvalidRegex);
}

// "", "\\0" and "\\x" all prepare to an empty text. FindInvalidSearch leaves the found flag, the
// selection 0..1 and the remembered text "a" as they were.
TEST_F(SearchEngineTest, EmptyPreparedTextIsAnInvalidSearchThatChangesNothing) {
	SetText("a\tb");
	SearchOptions first = Find("a");
	ASSERT_EQ(editor.FindNext(first), FindFound);
	for (const char* text : {"", "\\0", "\\x"}) {
		SearchOptions options = Find(text);
		options.useEscapes = true;
		options.found = true;
		EXPECT_EQ(editor.FindNext(options), FindInvalidSearch) << text;
		EXPECT_TRUE(options.found) << text;
		EXPECT_EQ(Selection(), (Selected{0, 1})) << text;
		EXPECT_EQ(editor.lastFindText, "a") << text;
	}
}

// The text holds a, b, tab, x, A, B, space, A, Z and LF at 0 to 9. "\\012" becomes the LF at 9.
// "Z\\n" stays as typed, and the pattern's own \n reaches the LF, giving 8..10. With match case,
// "AB" skips "ab" at 0.
TEST_F(SearchEngineTest, EscapedFindTextsSearchForTheirBytes) {
	struct Case {
		const char* findText;
		bool regExp;
		Selected match;
	};
	const Case cases[] = {
		{"\\x41\\x42", false, {4, 6}},
		{"\\t", false, {2, 3}},
		{"\\101", false, {4, 5}},
		{"\\x41Z", false, {7, 9}},
		{"\\012", true, {9, 10}},
		{"Z\\n", true, {8, 10}},
	};
	for (const Case& c : cases) {
		SetText("ab\tx" "AB" " " "AZ\n");
		SearchOptions options = Find(c.findText);
		options.useEscapes = true;
		options.regExp = c.regExp;
		options.matchCase = true;
		EXPECT_EQ(editor.FindNext(options), FindFound) << c.findText;
		EXPECT_EQ(Selection(), c.match) << c.findText;
	}
}

// The remembered find text is the one typed, "\\t", not the tab it becomes. So the second step
// continues the cycle, and the third reports coming back.
TEST_F(SearchEngineTest, ContinuationComparesTheTextAsTyped) {
	SetText("\tx\ty");
	SearchOptions options = Find("\\t");
	options.useEscapes = true;
	ASSERT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(editor.lastFindText, "\\t");
	ASSERT_EQ(editor.FindNext(options), FindFound);
	EXPECT_EQ(editor.FindNext(options), FindReachedStart);
}

// The hook answers -3 when it cannot make its compiled-pattern object; that is no position.
TEST_F(SearchEngineTest, HookWithoutPatternObjectIsNoMatch) {
	// "xab ab" gives "ab" at 1..3 once matching works again.
	SetText("xab ab");
	SearchOptions warmUp = Regex("b");
	ASSERT_EQ(editor.FindNext(warmUp), FindFound);  // the document's hook exists now
	Select(0, 0);
	SearchOptions options = Regex("ab");
	::testing::internal::CaptureStdout();
	host::FailAllocationAfter(1);  // the hook's compiled-pattern object
	const Int32 result = editor.FindNext(options);
	const Int64 left = host::AllocationsBeforeFailure();
	host::FailAllocationAfter(0);
	const std::string output = ::testing::internal::GetCapturedStdout();
	// No allocations left shows that the armed failure was reached during FindNext.
	ASSERT_EQ(left, 0);
	ASSERT_NE(output.find("Error 3"), std::string::npos) << output;
	EXPECT_EQ(result, FindInvalidRegex);
	EXPECT_FALSE(options.found);
	EXPECT_EQ(Selection(), (Selected{0, 0}));
	// With the failure disarmed, the next search compiles the pattern again and selects 1..3.
	EXPECT_EQ(editor.FindNext(options), FindFound);  // the next search compiles again
	EXPECT_EQ(Selection(), (Selected{1, 3}));
}

}  // namespace
