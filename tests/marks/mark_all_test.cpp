// Mark all and clear marks in a real editor: the alternating indicators, the Search-In filter
// by the lexer's comment styles, failures that leave no marks, and the comment-style test.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <vector>

#include "MarksFixture.h"

#include "host/world.h"

namespace {

struct MarkCase {
	const char* name;
	Int32 language;
	std::string text;
	SearchOptions options;
	Int32 count;
	std::vector<Span> markA;  // indicator 8
	std::vector<Span> markB;  // indicator 9
};

SearchOptions Plain(const std::string& text, Int32 searchIn = SearchInWholeText) {
	SearchOptions options;
	options.findText = text;
	options.searchIn = searchIn;
	return options;
}

SearchOptions Pattern(const std::string& text, Int32 searchIn = SearchInWholeText) {
	SearchOptions options = Plain(text, searchIn);
	options.regExp = true;
	return options;
}

class MarkAllTable : public MarksTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkAllTable, MarksTheCountedMatchesAlternately) {
	const MarkCase& c = GetParam();
	SetCode(c.language, c.text);
	SearchOptions options = c.options;
	options.found = true;  // as a find before it left it
	EXPECT_EQ(editor.MarkAll(options), c.count);
	EXPECT_EQ(editor.matchCount, c.count);
	EXPECT_EQ(Marks(INDICATOR_MARK_A), c.markA);
	EXPECT_EQ(Marks(INDICATOR_MARK_B), c.markB);
	// A pass clears `found`; an empty find text starts none.
	EXPECT_EQ(options.found, c.options.findText.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkAllTable, ::testing::Values(
	MarkCase{"AlternatingOverThreeMatches", LANGUAGE_TEXT, "a a a", Plain("a"), 3, {{0, 1}, {4, 5}}, {{2, 3}}},
	MarkCase{"RegularExpression", LANGUAGE_TEXT, "ab abb a", Pattern("ab+"), 2, {{0, 2}}, {{3, 6}}},
	MarkCase{"MatchCaseAndWholeWord", LANGUAGE_TEXT, "Ab ab abc ab",
		[] { SearchOptions o = Plain("ab"); o.matchCase = true; o.wholeWord = true; return o; }(), 2,
		{{3, 5}}, {{10, 12}}},
	MarkCase{"CppExcludeComments", LANGUAGE_CPP, "x; // x", Plain("x", SearchInExcludeComments), 1, {{0, 1}}, {}},
	// The comment's "x" is the second match, so it takes the second indicator.
	MarkCase{"CppCommentsOnly", LANGUAGE_CPP, "x; // x", Plain("x", SearchInCommentsOnly), 1, {}, {{6, 7}}},
	MarkCase{"CppBlockAndDocComments", LANGUAGE_CPP, "/* x */ x; /// x\nx; //! x\n",
		Plain("x", SearchInCommentsOnly), 3, {{3, 4}, {15, 16}, {24, 25}}, {}},
	// Each language's own comments: Python's line, block ("##") and marker comments, not its
	// strings or decorators.
	// Comments of a section an #if leaves out are comments; its code is not.
	MarkCase{"CppInactiveCommentsOnly", LANGUAGE_CPP, "// x\n#if 0\n// x\nx;\n#endif\n",
		Plain("x", SearchInCommentsOnly), 2, {{3, 4}}, {{14, 15}}},
	MarkCase{"CppInactiveExcludeComments", LANGUAGE_CPP, "// x\n#if 0\n// x\nx;\n#endif\n",
		Plain("x", SearchInExcludeComments), 1, {{16, 17}}, {}},
	MarkCase{"PythonCommentsOnly", LANGUAGE_PYTHON, "x = 'x' # x\n## x\n#TODO: x\n\"x\"\n@x\n",
		Plain("x", SearchInCommentsOnly), 3, {{10, 11}, {24, 25}}, {{15, 16}}},
	MarkCase{"PythonExcludeComments", LANGUAGE_PYTHON, "x = 'x' # x\n## x\n#TODO: x\n\"x\"\n@x\n",
		Plain("x", SearchInExcludeComments), 4, {{0, 1}, {31, 32}}, {{5, 6}, {27, 28}}},
	// HTML: its comments, not tag names, attributes or body text.
	MarkCase{"HtmlCommentsOnly", LANGUAGE_HTML, "<!-- b --><b class=\"b\">b</b>", Plain("b", SearchInCommentsOnly), 1,
		{{5, 6}}, {}},
	MarkCase{"LuaCommentsOnly", LANGUAGE_LUA, "-- x\nx = \"x\" --[[ x ]]", Plain("x", SearchInCommentsOnly), 2,
		{{3, 4}}, {{18, 19}}},
	// Empty matches count (nothing visible is marked): each line start.
	MarkCase{"LoneCaretMatchesEachLineStart", LANGUAGE_TEXT, "ab\ncd", Pattern("^"), 2, {}, {}},
	MarkCase{"EmptyMatchesBetweenOthers", LANGUAGE_TEXT, "baa b", Pattern("a*"), 5, {}, {{1, 3}}},
	MarkCase{"EmptyFindText", LANGUAGE_TEXT, "a a", Plain(""), 0, {}, {}},
	MarkCase{"InvalidPattern", LANGUAGE_TEXT, "a (a", Pattern("("), 0, {}, {}},
	MarkCase{"EmptyDocument", LANGUAGE_CPP, "", Plain("x", SearchInCommentsOnly), 0, {}, {}},
	MarkCase{"NoMatch", LANGUAGE_TEXT, "abc", Pattern("z+"), 0, {}, {}}
), [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST_F(MarksTest, MarkAllClearsEveryOldMarkFirst) {
	SetText("a b a b");
	Mark(INDICATOR_SPELLING, {2, 3});
	Mark(INDICATOR_MARK_A, {6, 7});
	Mark(INDICATOR_MARK_B, {2, 3});
	Mark(INDICATOR_OCCURRENCE, {4, 5});
	SearchOptions options = Plain("a");
	EXPECT_EQ(editor.MarkAll(options), 2);
	EXPECT_EQ(Marks(INDICATOR_MARK_A), (std::vector<Span>{{0, 1}}));
	EXPECT_EQ(Marks(INDICATOR_MARK_B), (std::vector<Span>{{4, 5}}));
	EXPECT_TRUE(Marks(INDICATOR_SPELLING).empty());
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), (std::vector<Span>{{4, 5}}));

	SearchOptions empty = Pattern("");
	EXPECT_EQ(editor.MarkAll(empty), 0);
	EXPECT_TRUE(Marks(INDICATOR_MARK_A).empty());
	EXPECT_TRUE(Marks(INDICATOR_MARK_B).empty());
}

std::string Repeated(const std::string& text, int times) {
	std::string repeated;
	for (int i = 0; i < times; ++i)
		repeated += text;
	return repeated;
}

// A pattern the engine cannot use would give a partial set of marks: it leaves the old ones,
// and says why through the walk's end. The walk's matching time is read from a clock that
// moves on by the given step at each read.
TEST_F(MarksTest, APatternThatCannotBeUsedLeavesTheMarksAndTheSelection) {
	const std::string complexText = "aac" + std::string(30, 'a') + "b c aac";
	struct Case {
		const char* name;
		std::string text;
		const char* pattern;
		WalkStep walk;
		Float64 msPerClockRead;
	};
	const Case cases[] = {
		{"Invalid", "a (a b a", "(", WalkStep::InvalidPattern, 0},
		{"TooComplexEverywhere", std::string(40, 'a') + "b", "(a+)+$", WalkStep::TooComplex, 0},
		{"TooComplexBetweenTwoMatches", complexText, "(a+)+c", WalkStep::TooComplex, 0},
		// Each start stays under the limit of one start, the walk as a whole does not.
		{"TooComplexOverTheWholeWalk", Repeated(std::string(22, 'a') + "b\n", 20), "(a+)+$", WalkStep::TooComplex, 100},
		{"TooComplexAfterAMatch", "aa\n" + Repeated(std::string(22, 'a') + "b\n", 20), "(a+)+$", WalkStep::TooComplex,
			100},
		// Each start reads on to the end of the text, and backtracks hardly at all.
		{"TooComplexReadingFarFromEachStart", Repeated("lorem ipsum dolor sit amet ", 800), "\\w(?=[^!]*!)",
			WalkStep::TooComplex, 100},
	};
	for (const Case& c : cases) {
		host::StepClock(0, c.msPerClockRead);
		SetText(c.text);
		Mark(INDICATOR_MARK_A, {1, 2});
		editor.SetSel(3, 2);
		SearchOptions bad = Pattern(c.pattern);
		EXPECT_EQ(editor.MarkAll(bad), 0) << c.name;
		EXPECT_EQ(editor.lastWalk, c.walk) << c.name;
		EXPECT_EQ(Marks(INDICATOR_MARK_A), (std::vector<Span>{{1, 2}})) << c.name;
		EXPECT_TRUE(Marks(INDICATOR_MARK_B).empty()) << c.name;
		EXPECT_EQ(editor.SelectAllMatches(bad), 0) << c.name;
		EXPECT_EQ(editor.lastWalk, c.walk) << c.name;
		EXPECT_EQ(editor.GetSelections(), 1) << c.name;
		EXPECT_EQ(editor.GetAnchor(), 3) << c.name;
		EXPECT_EQ(editor.GetCurrentPos(), 2) << c.name;
	}
}

TEST_F(MarksTest, MarkRangesMarksTheGivenRangesInPlaceOfTheOldMarks) {
	SetText("abcdefgh");
	Mark(INDICATOR_SPELLING, {0, 1});
	Mark(INDICATOR_MARK_B, {7, 8});
	EXPECT_EQ(editor.MarkRanges({{1, 3}, {4, 4}, {5, 6}, {6, 7}}), 3);
	EXPECT_EQ(editor.matchCount, 3);
	EXPECT_EQ(Marks(INDICATOR_MARK_A), (std::vector<Span>{{1, 3}, {6, 7}}));
	EXPECT_EQ(Marks(INDICATOR_MARK_B), (std::vector<Span>{{5, 6}}));
	EXPECT_TRUE(Marks(INDICATOR_SPELLING).empty());
}

TEST_F(MarksTest, MarksAreRoundBoxesOfValueSeven) {
	SetText("a a");
	SearchOptions options = Plain("a");
	editor.MarkAll(options);
	for (Int32 indicator : {INDICATOR_MARK_A, INDICATOR_MARK_B}) {
		EXPECT_EQ(editor.IndicGetStyle(indicator), INDIC_ROUNDBOX);
		EXPECT_EQ(editor.SendEditorMessage(SCI_INDICATORVALUEAT, indicator, indicator == INDICATOR_MARK_A ? 0 : 2), 7);
	}
}

TEST_F(MarksTest, ClearMarksLeavesTheOccurrenceMarks) {
	SetText("abcdef");
	Mark(INDICATOR_SPELLING, {0, 1});
	Mark(INDICATOR_MARK_A, {1, 2});
	Mark(INDICATOR_MARK_B, {2, 3});
	Mark(INDICATOR_OCCURRENCE, {3, 4});
	editor.ClearMarks();
	for (Int32 indicator : {INDICATOR_SPELLING, INDICATOR_MARK_A, INDICATOR_MARK_B})
		EXPECT_TRUE(Marks(indicator).empty()) << indicator;
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), (std::vector<Span>{{3, 4}}));
}

// Text that no paint has reached (far below the view, or just added) must be styled before
// the filter reads its styles: unstyled C/C++ text has style 0, which counts as a comment.
TEST_F(MarksTest, SearchInStylesTextTheViewHasNotReached) {
	std::string text;
	for (int i = 0; i < 400; ++i)
		text += "int x; // x\n";
	SetCode(LANGUAGE_CPP, text);
	ASSERT_LT(editor.GetEndStyled(), editor.GetLength());
	SearchOptions code = Plain("x", SearchInExcludeComments);
	EXPECT_EQ(editor.MarkAll(code), 400);
	SearchOptions comments = Plain("x", SearchInCommentsOnly);
	EXPECT_EQ(editor.MarkAll(comments), 400);

	editor.AppendText(7, "x; // x");
	EXPECT_EQ(editor.MarkAll(code), 401);
}

// A search the hook cannot run at all (no memory for the pattern) ends the walk: its answer
// is no position to act on.
TEST_F(MarksTest, AnUnusableSearchEndsTheWalk) {
	SetText("ab ab ab");
	std::vector<Span> walked;
	const MatchAction record = [&walked](Int32 start, Int32 end) { walked.push_back({start, end}); };
	SearchOptions warmUp = Pattern("a");
	ASSERT_EQ(editor.MarkMatchesInRange(0, 8, warmUp, record), WalkStep::End);  // the document has made its hook
	walked.clear();
	walked.reserve(8);

	// The search allocates before it reaches the hook's pattern: the failure is moved along
	// until the hook is the one that meets it.
	SearchOptions options = Pattern("b+");
	bool hookFailed = false;
	for (Int64 nth = 1; nth <= 20 && !hookFailed; ++nth) {
		host::FailAllocationAfter(nth);
		try {
			hookFailed = editor.MarkMatchesInRange(0, 8, options, record) == WalkStep::InvalidPattern;
		} catch (const std::bad_alloc&) {
		}
		host::FailAllocationAfter(0);
		EXPECT_TRUE(walked.empty()) << nth;
	}
	EXPECT_TRUE(hookFailed);

	EXPECT_EQ(editor.MarkMatchesInRange(0, 8, options, record), WalkStep::End);
	EXPECT_EQ(walked, (std::vector<Span>{{1, 2}, {4, 5}, {7, 8}}));
}

TEST_F(MarksTest, MarkAllOnOneLineOfAMegabyte) {
	std::string line;
	for (int i = 0; i < 100000; ++i)
		line += "abc xyz   ";
	SetCode(LANGUAGE_CPP, line);
	SearchOptions options = Pattern("xyz");
	EXPECT_EQ(editor.MarkAll(options), 100000);
	EXPECT_EQ(Marks(INDICATOR_MARK_A).size(), 50000u);
	SearchOptions comments = Plain("abc", SearchInCommentsOnly);
	EXPECT_EQ(editor.MarkAll(comments), 0);
}

// Each language's comment styles, by the lexer the last pass read.
TEST_F(MarksTest, IsCommentStyleByLexer) {
	std::set<Int32> everyStyle;
	for (Int32 style = 0; style < 256; ++style)
		everyStyle.insert(style);
	// The same styles with 64 added are those of a section an #if leaves out.
	const std::set<Int32> cpp = {0, 1, 2, 3, 15, 17, 18, 23, 24, 25, 26, 27, 28,
		64, 65, 66, 67, 79, 81, 82, 87, 88, 89, 90, 91, 92};
	const struct {
		Int32 language;
		std::set<Int32> comments;
	} cases[] = {
		{LANGUAGE_CPP, cpp},
		{LANGUAGE_COFFEE, cpp},
		{LANGUAGE_PYTHON, {1, 12, 23, 24, 25, 26, 27, 28}},
		// The page's comments and those of the scripts inside it.
		{LANGUAGE_HTML, {9, 20, 29, 30, 42, 43, 44, 57, 58, 59, 72, 82, 92, 107, 124, 125}},
		{LANGUAGE_LUA, {1, 2, 3}},
		{LANGUAGE_SEEXPR, {2}},
		{LANGUAGE_REGEXP, {1}},
		{LANGUAGE_ERRORLIST, {}},
		// Plain text is prose throughout.
		{LANGUAGE_TEXT, everyStyle},
	};
	SearchOptions probe = Plain("x");
	for (const auto& c : cases) {
		SetCode(c.language, "x");
		editor.MarkAll(probe);  // reads the lexer
		for (Int32 style = 0; style < 256; ++style)
			EXPECT_EQ(editor.IsCommentStyle(style), c.comments.count(style) > 0)
				<< "language " << c.language << " style " << style;
	}
}

}  // namespace
