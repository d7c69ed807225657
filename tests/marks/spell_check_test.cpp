// The spell check with the real Hunspell and the English dictionary the build puts into the
// plugin folder: which words are looked at by style, which are marked, the marks of an
// earlier run, a missing or unusable dictionary, no memory, and the suggestions for a
// selected word.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <hunspell/hunspell.hxx>

#include "MarksFixture.h"

#include "host/world.h"
#include "scratch_folder.h"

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
	// A comment in a section an #if leaves out is checked like any other.
	SpellCase{"CppInactiveSectionComment", LANGUAGE_CPP, "// teh one\n#if 0\n// teh two\n#endif\nint a;\n",
		SearchInCommentsOnly, 4, {{3, 6}, {20, 23}}},
	SpellCase{"ApostropheKeepsTheWordWhole", LANGUAGE_CPP, "// don't stop", SearchInCommentsOnly, 2, {}},
	// Words of any script, whole: "café" is not "caf", "naïve" not "na" and "ve"; a combining
	// accent belongs to its letter.
	SpellCase{"NonAsciiLettersBelongToTheWord", LANGUAGE_CPP, "// caf\xC3\xA9 na\xC3\xAFve \xC3\xBC" "ber cafe\xCC\x81",
		SearchInCommentsOnly, 4, {{3, 8}, {9, 15}, {16, 21}, {22, 28}}},
	// Digits, an underscore or a capital after the first letter make an identifier, not a
	// word: none of its parts is checked.
	SpellCase{"IdentifiersAreNotChecked", LANGUAGE_CPP, "// utf8 camelCase HTTPServer snake_case x2 teh",
		SearchInCommentsOnly, 1, {{43, 46}}},
	SpellCase{"CapitalisedWordIsChecked", LANGUAGE_CPP, "// Teh cat", SearchInCommentsOnly, 2, {{3, 6}}},
	// Apostrophes only inside a word: quotes around it and a plural's apostrophe stay outside.
	SpellCase{"ApostrophesOnlyInsideAWord", LANGUAGE_CPP, "// 'teh' users' don't it's", SearchInCommentsOnly, 4,
		{{4, 7}}},
	SpellCase{"TypographicApostrophe", LANGUAGE_CPP, "// don\xE2\x80\x99t", SearchInCommentsOnly, 1, {}},
	// Each language's own comments: Python's line, block and marker comments, not its strings
	// or decorators ("TODO" is an identifier).
	SpellCase{"PythonComment", LANGUAGE_PYTHON, "# teh", SearchInCommentsOnly, 1, {{2, 5}}},
	SpellCase{"PythonStringsAndDecoratorsAreCode", LANGUAGE_PYTHON, "x = \"teh\" + 'wrod'\n@tehdeco\n",
		SearchInCommentsOnly, 0, {}},
	SpellCase{"PythonCommentBlock", LANGUAGE_PYTHON, "## teh", SearchInCommentsOnly, 1, {{3, 6}}},
	SpellCase{"PythonMarkerComment", LANGUAGE_PYTHON, "#TODO: teh", SearchInCommentsOnly, 1, {{7, 10}}},
	SpellCase{"HtmlComment", LANGUAGE_HTML, "<!-- teh --><p class=\"wrod\">cta</p>", SearchInCommentsOnly, 1,
		{{5, 8}}},
	SpellCase{"LuaComments", LANGUAGE_LUA, "-- teh\nx = \"wrod\"\n--[[ recieve ]]", SearchInCommentsOnly, 2,
		{{3, 6}, {23, 30}}},
	SpellCase{"SeExprComment", LANGUAGE_SEEXPR, "# teh\n$x = \"wrod\";", SearchInCommentsOnly, 1, {{2, 5}}},
	SpellCase{"ErrorListHasNoComments", LANGUAGE_ERRORLIST, "teh wrod", SearchInCommentsOnly, 0, {}},
	SpellCase{"PlainTextIsAllProse", LANGUAGE_TEXT, "the teh", SearchInCommentsOnly, 2, {{4, 7}}},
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

// A check whose matching time runs out says the word pattern is too complex and changes
// nothing: not the old marks, not the count, at the clock's first read or part way through.
TEST_F(MarksTest, ACheckThatRunsOutOfTimeLeavesTheMarks) {
	std::string text;
	for (int i = 0; i < 40; ++i)
		text += "// teh cat\n";
	SetCode(LANGUAGE_CPP, text);
	SearchOptions first = SpellOptions();
	ASSERT_EQ(editor.SpellCheck(first), 80);
	for (const Float64 msPerRead : {2000.0, 100.0}) {
		const std::string name = std::to_string(msPerRead) + " ms a read";
		editor.ClearMarks();
		Mark(INDICATOR_SPELLING, {0, 2});
		editor.matchCount = 7;
		ClearConsole();
		host::StepClock(0, msPerRead);
		SearchOptions options = SpellOptions();
		EXPECT_EQ(editor.SpellCheck(options), 0) << name;
		host::SetClock(0);
		EXPECT_EQ(editor.matchCount, 7) << name;
		EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{0, 2}})) << name;
		ASSERT_EQ(Console().size(), 1u) << name;
		EXPECT_NE(Console()[0].find("too complex"), std::string::npos) << Console()[0];
	}
}

// A plugin folder of its own whose dictionary files hold the given bytes.
class DictionaryFolder {
public:
	DictionaryFolder(const std::string& affix, const std::string& dictionary) {
		const std::string folder = m_plugin.Path("res/en_US");
		mkdir(m_plugin.Path("res").c_str(), 0700);
		mkdir(folder.c_str(), 0700);
		std::ofstream(folder + "/en_US.aff", std::ios::binary) << affix;
		std::ofstream(folder + "/en_US.dic", std::ios::binary) << dictionary;
	}
	const std::string& Path() const { return m_plugin.Path(); }

private:
	const host::testing::ScratchFolder m_plugin;
};

// Bytes that are no dictionary, the same on every run.
std::string Garbage(size_t size, unsigned seed) {
	std::mt19937 random(seed);
	std::string bytes(size, '\0');
	for (char& byte : bytes)
		byte = static_cast<char>(random() & 0xFF);
	return bytes;
}

// Without a checker nothing changes: the console says so and the old marks stay. A dictionary
// that accepts no common word (empty, random bytes, words that are none) is no dictionary.
TEST_F(MarksTest, NoDictionaryLeavesTheMarks) {
	const DictionaryFolder empty("", "");
	const DictionaryFolder random(Garbage(4000, 1), Garbage(20000, 2));
	const DictionaryFolder noWords("SET UTF-8\n", "3\nqwx\nzzv\nkrp\n");
	const struct {
		const char* name;
		std::string plugin;
	} cases[] = {{"missing", "/nonexistent/quenzil-plugin"}, {"empty", empty.Path()}, {"random", random.Path()},
		{"no words", noWords.Path()}};
	SetCode(LANGUAGE_CPP, "// teh the");
	for (const auto& c : cases) {
		ASSERT_FALSE(c.plugin.empty()) << c.name;
		Mark(INDICATOR_SPELLING, {0, 2});
		host::SetPluginPath(Filename(c.plugin.c_str()));
		SearchOptions options = SpellOptions();
		EXPECT_EQ(editor.SpellCheck(options), -3) << c.name;
		EXPECT_EQ(Console(), (std::vector<std::string>{" ! Hunspell "})) << c.name;
		EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{0, 2}})) << c.name;
		EXPECT_EQ(editor.spellChecker, nullptr) << c.name;
		ClearConsole();
		Select(3, 6);
		EXPECT_EQ(editor.ShowSpellingSuggestions(), 0) << c.name;
		EXPECT_EQ(Console(), (std::vector<std::string>{" ! Hunspell "})) << c.name;
		EXPECT_FALSE(editor.AutoCActive()) << c.name;
		ClearConsole();
	}

	// Once the dictionary is there, the next request makes the checker.
	host::SetPluginPath(host::DefaultPluginPath());
	SearchOptions options = SpellOptions();
	EXPECT_EQ(editor.SpellCheck(options), 2);
	EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{3, 6}}));
}

// Every allocation up to the checker's own (the dictionary's file names first) may fail: each
// leaves the marks and says so, and the next check makes the checker.
TEST_F(MarksTest, NoMemoryForTheCheckerLeavesTheMarks) {
	SetCode(LANGUAGE_CPP, "// teh");
	bool checkerFailed = false;
	for (Int64 nth = 1; nth <= 200 && !checkerFailed; ++nth) {
		Mark(INDICATOR_SPELLING, {0, 2});
		SearchOptions options = SpellOptions();
		host::FailAllocationAfter(nth);
		const Int32 checked = editor.SpellCheck(options);
		host::FailAllocationAfter(0);
		const host::InjectedFailureSite site = host::LastInjectedFailure();
		checkerFailed = site.file != nullptr && site.size == static_cast<Int64>(sizeof(Hunspell));
		EXPECT_EQ(checked, -3) << nth;
		EXPECT_EQ(Console(), (std::vector<std::string>{" ! Hunspell "})) << nth;
		EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{0, 2}})) << nth;
		EXPECT_EQ(editor.spellChecker, nullptr) << nth;
		ClearConsole();
	}
	EXPECT_TRUE(checkerFailed);
	SearchOptions options = SpellOptions();
	EXPECT_EQ(editor.SpellCheck(options), 1);
	EXPECT_EQ(Marks(INDICATOR_SPELLING), (std::vector<Span>{{3, 6}}));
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

}  // namespace
