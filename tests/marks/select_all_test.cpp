// Select all in a real editor: one selection per counted match with the caret at its start,
// typing into them, the Search-In filter and failures that leave one empty selection at 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarksFixture.h"

namespace {

SearchOptions Plain(const std::string& text, Int32 searchIn = SearchInWholeText) {
	SearchOptions options;
	options.findText = text;
	options.searchIn = searchIn;
	return options;
}

class SelectAllTest : public MarksTest {
protected:
	void SetUp() override {
		MarksTest::SetUp();
		// As the code-edit widget sets the editor up.
		editor.SendEditorMessage(SCI_SETMULTIPLESELECTION, 1, 0);
		editor.SendEditorMessage(SCI_SETADDITIONALSELECTIONTYPING, 1, 0);
	}
};

TEST_F(SelectAllTest, EachMatchBecomesOneSelection) {
	SetText("ab ab", 4);
	SearchOptions options = Plain("ab");
	options.found = true;  // as a find before it left it
	EXPECT_EQ(editor.SelectAllMatches(options), 2);
	EXPECT_EQ(editor.matchCount, 2);
	EXPECT_EQ(Selections(), (std::vector<Selected>{{2, 0}, {5, 3}}));
	EXPECT_EQ(editor.GetMainSelection(), 1);
	EXPECT_FALSE(options.found);
}

// Empty matches, one right after a match, stay selections of their own.
TEST_F(SelectAllTest, EmptyMatchesAreSelectionsToo) {
	SetText("aab");
	SearchOptions options = Plain("a*");
	options.regExp = true;
	EXPECT_EQ(editor.SelectAllMatches(options), 3);
	EXPECT_EQ(Selections(), (std::vector<Selected>{{2, 0}, {2, 2}, {3, 3}}));
	EXPECT_EQ(editor.GetMainSelection(), 2);
}

// The empty selection at 0 that the command starts from is not kept: typing would also
// insert there.
TEST_F(SelectAllTest, TypingReplacesEveryMatchAndNothingElse) {
	SetText("ab cd ab");
	Click(20, 10);  // the editor takes the keyboard focus
	SearchOptions options = Plain("ab");
	ASSERT_EQ(editor.SelectAllMatches(options), 2);
	Type("X");
	EXPECT_EQ(Text(), "X cd X");
}

TEST_F(SelectAllTest, SearchInFiltersByCommentStyle) {
	SetCode(LANGUAGE_CPP, "x = 1; // x\nx++; /* x */");
	SearchOptions comments = Plain("x", SearchInCommentsOnly);
	EXPECT_EQ(editor.SelectAllMatches(comments), 2);
	EXPECT_EQ(Selections(), (std::vector<Selected>{{11, 10}, {21, 20}}));

	SearchOptions code = Plain("x", SearchInExcludeComments);
	EXPECT_EQ(editor.SelectAllMatches(code), 2);
	EXPECT_EQ(Selections(), (std::vector<Selected>{{1, 0}, {13, 12}}));
}

TEST_F(SelectAllTest, NothingToSelectLeavesTheCaretAtTheStart) {
	struct Case {
		const char* text;
		SearchOptions options;
	};
	const std::vector<Case> cases = {
		{"ab ab", Plain("")},
		{"ab ab", Plain("zz")},
		{"", Plain("ab")},
	};
	for (const Case& c : cases) {
		SetText(c.text);
		Select(1, static_cast<Int32>(std::string(c.text).size()));
		SearchOptions options = c.options;
		EXPECT_EQ(editor.SelectAllMatches(options), 0) << c.options.findText;
		EXPECT_EQ(Selections(), (std::vector<Selected>{{0, 0}})) << c.options.findText;
	}
}

TEST_F(SelectAllTest, ManyMatchesOnOneLongLine) {
	std::string line;
	for (int i = 0; i < 20000; ++i)
		line += "ab cd ";
	SetText(line);
	SearchOptions options = Plain("cd");
	options.regExp = true;
	EXPECT_EQ(editor.SelectAllMatches(options), 20000);
	EXPECT_EQ(editor.GetSelections(), 20000);
	EXPECT_EQ(editor.GetSelectionNCaret(19999), 6 * 19999 + 3);
}

}  // namespace
