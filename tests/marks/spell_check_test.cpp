// The spell check with the real Hunspell and the English dictionary the build puts into the
// plugin folder: which words are looked at by style, which are marked, the marks of an
// earlier run, a missing dictionary, no memory, and the suggestions for a selected word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MarksFixture.h"

#include "host/world.h"

namespace {

// What the context menu's spell check passes, with another Search-In.
SearchOptions SpellOptions(Int32 searchIn = SearchInCommentsOnly) {
	SearchOptions options = SpellCheckOptions();
	options.searchIn = searchIn;
	return options;
}

struct SpellCase {
	const char* name;
	Int32 language;
	std::string text;
	Int32 searchIn;
	Int32 checked;
	std::vector<Span> marked;
};

class SpellCheckTable : public MarksTest, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(SpellCheckTable, MarksTheRejectedWordsAmongThoseChecked) {
	const SpellCase& c = GetParam();
	SetCode(c.language, c.text);
	SearchOptions options = SpellOptions(c.searchIn);
	EXPECT_EQ(editor.SpellCheck(options), c.checked);
	EXPECT_EQ(editor.matchCount, c.checked);
	EXPECT_EQ(Marks(INDICATOR_SPELLING), c.marked);
	for (Int32 indicator : {INDICATOR_MARK_A, INDICATOR_MARK_B, INDICATOR_OCCURRENCE})
		EXPECT_TRUE(Marks(indicator).empty()) << indicator;
}

INSTANTIATE_TEST_SUITE_P(Cases, SpellCheckTable, ::testing::Values(
	// "int" and "x" are code: not looked at.
	SpellCase{"CppLineComment", LANGUAGE_CPP, "int x; // teh cat", SearchInCommentsOnly, 2, {{10, 13}}},
	SpellCase{"CppWholeText", LANGUAGE_CPP, "int x; // teh cat", SearchInWholeText, 4, {{10, 13}}},
	SpellCase{"CppExcludeComments", LANGUAGE_CPP, "int zzyzx; // teh", SearchInExcludeComments, 2, {{4, 9}}},
	SpellCase{"CppBlockAndDocComments", LANGUAGE_CPP, "/* recieve */\n/** teh */\nint a;\n/// wrod\n",
		SearchInCommentsOnly, 3, {{3, 10}, {18, 21}, {36, 40}}},
	SpellCase{"ApostropheKeepsTheWordWhole", LANGUAGE_CPP, "// don't stop", SearchInCommentsOnly, 2, {}},
	SpellCase{"PythonComment", LANGUAGE_PYTHON, "# teh", SearchInCommentsOnly, 1, {{2, 5}}},
	// The C/C++ comment set for every lexer: a double-quoted Python string (3) counts.
	SpellCase{"PythonDoubleQuotedString", LANGUAGE_PYTHON, "x = \"teh\"", SearchInCommentsOnly, 1, {{5, 8}}},
	SpellCase{"PythonCommentBlock", LANGUAGE_PYTHON, "## teh", SearchInCommentsOnly, 0, {}},
	SpellCase{"PlainTextIsAllDefaultStyle", LANGUAGE_TEXT, "the teh", SearchInCommentsOnly, 2, {{4, 7}}},
	SpellCase{"EmptyDocument", LANGUAGE_CPP, "", SearchInCommentsOnly, 0, {}},
	// Bytes that are not UTF-8 (a stray byte, a lead byte without its continuation, a cut
	// three-byte character) end no pass: the words beside them are checked and marked.
	SpellCase{"InvalidUtf8InComments", LANGUAGE_CPP, "int x; // teh \xFFwrod\xC3 cat\n/* \xE2\x82recieve */",
		SearchInCommentsOnly, 4, {{10, 13}, {15, 19}, {30, 37}}}
), [](const ::testing::TestParamInfo<SpellCase>& info) { return std::string(info.param.name); });

TEST_F(MarksTest, SpellingMarksAreRedSquiggles) {
	SetCode(LANGUAGE_CPP, "// teh");
	SearchOptions options = SpellOptions();
	ASSERT_EQ(editor.SpellCheck(options), 1);
	EXPECT_EQ(editor.IndicGetStyle(INDICATOR_SPELLING), INDIC_SQUIGGLE);
	EXPECT_EQ(editor.IndicGetFore(INDICATOR_SPELLING), 0x0000FFu);
	EXPECT_EQ(editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_SPELLING, 3), 1);
}

TEST_F(MarksTest, ASecondRunReplacesTheMarksOfTheFirst) {
	SetCode(LANGUAGE_CPP, "// teh wrod\nint x;\n");
	SearchOptions options = SpellOptions();
	ASSERT_EQ(editor.SpellCheck(options), 2);
	ASSERT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{3, 6}, {7, 11}}));

	// "teh" becomes "the"; new text below is checked too.
	editor.SetTargetStart(3);
	editor.SetTargetEnd(6);
	editor.ReplaceTarget(3, "the");
	editor.AppendText(10, "// recieve");
	EXPECT_EQ(editor.SpellCheck(options), 3);
	EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{7, 11}, {22, 29}}));

	for (const char* failing : {"", "["}) {
		Mark(INDICATOR_SPELLING, {0, 2});
		SearchOptions bad = SpellOptions();
		bad.findText = failing;
		EXPECT_EQ(editor.SpellCheck(bad), 0) << failing;
		EXPECT_TRUE(Marks(INDICATOR_SPELLING).empty()) << failing;
	}
}

// Without a checker nothing changes: the console says so and the old marks stay.
TEST_F(MarksTest, NoDictionaryLeavesTheMarks) {
	SetCode(LANGUAGE_CPP, "// teh");
	Mark(INDICATOR_SPELLING, {0, 2});
	host::SetPluginPath(Filename("/nonexistent/quenzil-plugin"));
	SearchOptions options = SpellOptions();
	EXPECT_EQ(editor.SpellCheck(options), -3);
	EXPECT_EQ(Console(), (std::vector<std::string>{" ! Hunspell "}));
	EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{0, 2}}));
	EXPECT_EQ(editor.spellChecker, nullptr);

	// Once the dictionary is there, the next request makes the checker.
	host::SetPluginPath(host::DefaultPluginPath());
	EXPECT_EQ(editor.SpellCheck(options), 1);
	EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{3, 6}}));
}

TEST_F(MarksTest, NoMemoryForTheCheckerLeavesTheMarks) {
	SetCode(LANGUAGE_CPP, "// teh");
	Mark(INDICATOR_SPELLING, {0, 2});
	SearchOptions options = SpellOptions();
	host::FailAllocationAfter(1);
	const Int32 checked = editor.SpellCheck(options);
	host::FailAllocationAfter(0);
	EXPECT_EQ(checked, -3);
	EXPECT_EQ(Console(), (std::vector<std::string>{" ! Hunspell "}));
	EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{0, 2}}));
	EXPECT_EQ(editor.SpellCheck(options), 1);
}

TEST_F(MarksTest, SuggestionsForTheSelectedWord) {
	SetCode(LANGUAGE_CPP, "// teh a b cat\n");
	Select(3, 6);
	EXPECT_EQ(editor.ShowSpellingSuggestions(), 1);
	ASSERT_TRUE(editor.AutoCActive());
	Scintilla::AutoComplete& list = editor.editor.AutoCompleteList();
	std::vector<std::string> offered;
	for (int i = 0; i < list.lb->Length(); ++i) {
		char item[100] = {};
		list.lb->GetValue(i, item, sizeof item);
		offered.push_back(item);
	}
	EXPECT_NE(std::find(offered.begin(), offered.end(), "the"), offered.end());
	editor.AutoCCancel();

	struct Quiet {
		const char* name;
		Selected selection;
	};
	for (const Quiet& q : {Quiet{"two words", {7, 10}}, Quiet{"one byte", {3, 4}}, Quiet{"a known word", {11, 14}},
			 Quiet{"empty", {5, 5}}}) {
		Select(q.selection.anchor, q.selection.caret);
		EXPECT_EQ(editor.ShowSpellingSuggestions(), 1) << q.name;
		EXPECT_FALSE(editor.AutoCActive()) << q.name;
	}
}

TEST_F(MarksTest, NoSuggestionsWithoutADictionary) {
	SetCode(LANGUAGE_CPP, "// teh\n");
	host::SetPluginPath(Filename("/nonexistent/quenzil-plugin"));
	Select(3, 6);
	EXPECT_EQ(editor.ShowSpellingSuggestions(), 0);
	EXPECT_EQ(Console(), (std::vector<std::string>{" ! Hunspell "}));
	EXPECT_FALSE(editor.AutoCActive());
}

}  // namespace
