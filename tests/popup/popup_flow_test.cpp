// The completion list end to end: it opens below the caret, follows what is typed, completes
// the word on a choice and ends cleanly when cancelled.
#include <string>
#include <vector>

#include "PopupFixture.h"

namespace {

// Command ids sent to the pop-up through PopupAction.
constexpr Int32 ACTION_OK = 1;
constexpr Int32 ACTION_CANCEL = 2;
// Expected list width is the longest word's characters times 11, plus 40: "alpine" has 6, so 106.
constexpr Int32 LIST_CHAR_WIDTH = 11;
constexpr Int32 EXTRA_WIDTH = 40;

TEST_F(PopupTest, OpensAsAPopUpOneLineBelowTheCaret) {
	struct Case {
		const char* text;
		Int32 caret;
	};
	// The second case puts the caret at 26, the end of the third line, so placement is checked
	// below a line other than the first.
	for (const Case& c : std::vector<Case>{{"al", 2}, {"int main()\n{\n    return al", 26}}) {
		SCOPED_TRACE(c.text);
		editor.SetText(c.text);
		editor.GotoPos(c.caret);
		Pump();
		ShowList(2, "alpha alpine");

		ASSERT_TRUE(PopupShown());
		EXPECT_TRUE(editor.AutoCActive());
		EXPECT_EQ(host::ActiveWindow(), &Popup());
		Int32 x = editor.PointXFromPosition(c.caret);
		// The pop-up's corner is expected at the caret's x and the caret's y plus the line's text
		// height, turned into screen coordinates by the user area.
		Int32 y = editor.PointYFromPosition(c.caret) + editor.TextHeight(editor.LineFromPosition(c.caret));
		ASSERT_TRUE(dialog.area.Local2Screen(&x, &y));
		const host::Box popup = host::WindowBox(Popup());
		EXPECT_EQ(popup.x, x);
		EXPECT_EQ(popup.y, y);
		EXPECT_GT(popup.y, host::WindowBox(dialog).y);

		EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "alpine"}));
		EXPECT_EQ(Popup().m_listView.GetGadget()->initW, 6 * LIST_CHAR_WIDTH + EXTRA_WIDTH);
		EXPECT_NE(host::WindowCanvas(Popup()), nullptr);
		EXPECT_EQ(EditorText(editor), c.text);
		PopupAction(ACTION_CANCEL);
	}
}

TEST_F(PopupTest, TypingNarrowsTheListAndTheRowsFollow) {
	ShowList(0, "alpha beta betamax delta gamma");
	ASSERT_TRUE(PopupShown());
	struct Step {
		const char* typed;
		Int32 current;
	};
	// "b" selects beta (1), and "et" keeps it. "am" moves to betamax (2). The editor, the list box
	// and the list view's selection must agree.
	for (const Step& step : std::vector<Step>{{"b", 1}, {"et", 1}, {"am", 2}}) {
		Type(step.typed);
		EXPECT_EQ(editor.AutoCGetCurrent(), step.current) << step.typed;
		EXPECT_EQ(List().GetSelection(), step.current) << step.typed;
		EXPECT_EQ(Popup().m_listView.Selection().Elements(), std::vector<Int32>{step.current}) << step.typed;
	}
	EXPECT_EQ(EditorText(editor), "betam");
	EXPECT_TRUE(PopupShown());

	// The arrow keys typed in the pop-up move through the list too.
	Key(KEY_UP);
	EXPECT_EQ(editor.AutoCGetCurrent(), 1);
	EXPECT_EQ(EditorText(editor), "betam");
}

TEST_F(PopupTest, ALongListScrollsToKeepTheSelectionInView) {
	std::string words;
	for (int i = 10; i < 60; ++i)
		words += "item" + std::to_string(i) + " ";
	words.pop_back();
	ShowList(0, words.c_str());
	ASSERT_EQ(Rows().size(), 50u);

	// The items start at 10, so "item4" selects item40 at index 30.
	Type("item4");
	ASSERT_EQ(editor.AutoCGetCurrent(), 30);
	const Int32 first = Popup().m_listView.FirstVisibleLine();
	const Int32 visible = (ListArea().h - 2) / RowHeight();
	ASSERT_GT(visible, 0);
	EXPECT_GT(first, 0);
	EXPECT_LE(first, 30);
	// 33 is the selection plus three, so the view must reach at least three rows past it.
	EXPECT_LT(33, first + visible);  // three rows ahead of the selection show as well
}

TEST_F(PopupTest, PageKeysMoveByTheRowsThePopUpShows) {
	std::string words;
	for (int i = 10; i < 60; ++i)
		words += "item" + std::to_string(i) + " ";
	words.pop_back();
	ShowList(0, words.c_str());
	ASSERT_EQ(editor.AutoCGetCurrent(), 0);
	const Int32 page = (ListArea().h - 2) / RowHeight();
	ASSERT_GT(page, 1);
	// SCI_AUTOCGETMAXHEIGHT reports the rows the pop-up shows, and each page key moves by exactly
	// that many.
	EXPECT_EQ(editor.SendEditorMessage(SCI_AUTOCGETMAXHEIGHT, 0, 0), page);

	Key(KEY_PGDOWN);
	EXPECT_EQ(editor.AutoCGetCurrent(), page);
	Key(KEY_PGDOWN);
	EXPECT_EQ(editor.AutoCGetCurrent(), 2 * page);
	Key(KEY_PGUP);
	EXPECT_EQ(editor.AutoCGetCurrent(), page);
	EXPECT_TRUE(editor.AutoCActive());
	EXPECT_EQ(EditorText(editor), "");
}

enum class Choice { DoubleClick, Ok, Tab };

class PopupChoiceTest : public PopupTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(PopupChoiceTest, ChoosingARowCompletesTheWord) {
	editor.SetText("x = be");
	editor.GotoPos(6);
	Pump();
	ShowList(2, "alpha beta betamax gamma");
	ASSERT_TRUE(PopupShown());
	// Two entered characters "be" select beta at 1. Every choice below ends on betamax at row 2.
	ASSERT_EQ(editor.AutoCGetCurrent(), 1);

	switch (GetParam()) {
	case Choice::DoubleClick: {
		const auto row = RowPoint(2);
		DoubleClick(row.first, row.second);
		break;
	}
	case Choice::Ok: {
		const auto row = RowPoint(2);
		Click(row.first, row.second);
		EXPECT_EQ(List().GetSelection(), 2);
		EXPECT_TRUE(editor.AutoCActive());
		PopupAction(ACTION_OK);
		break;
	}
	case Choice::Tab:
		// Down moves to betamax, and Tab accepts it.
		Key(KEY_DOWN);
		Type("\t");
		break;
	}

	// "be" is replaced by "betamax", leaving the caret at 11, the end of "x = betamax".
	EXPECT_EQ(EditorText(editor), "x = betamax");
	EXPECT_EQ(editor.GetCurrentPos(), 11);
	EXPECT_FALSE(editor.AutoCActive());
	// The choice destroys the list box, closes the pop-up and gives activation back to the dialog.
	EXPECT_FALSE(List().Created());
	EXPECT_FALSE(PopupShown());
	EXPECT_EQ(host::ActiveWindow(), &dialog);

	// Typing goes on in the editor once the list is gone.
	Type(";");
	EXPECT_EQ(EditorText(editor), "x = betamax;");
}

INSTANTIATE_TEST_SUITE_P(Choices, PopupChoiceTest,
	::testing::Values(Choice::DoubleClick, Choice::Ok, Choice::Tab),
	[](const ::testing::TestParamInfo<Choice>& info) {
		switch (info.param) {
		case Choice::DoubleClick: return "DoubleClick";
		case Choice::Ok: return "Ok";
		default: return "Tab";
		}
	});

TEST_F(PopupTest, CancelEndsTheEditorsListAndClosesThePopUp) {
	Type("be");
	ShowList(2, "alpha beta gamma");
	ASSERT_TRUE(PopupShown());

	// While the list is shown, the host's requests to close the pop-up are refused.
	EXPECT_FALSE(host::RequestClose(Popup()));
	EXPECT_TRUE(PopupShown());

	EXPECT_TRUE(PopupAction(ACTION_CANCEL));
	EXPECT_FALSE(editor.AutoCActive());
	EXPECT_FALSE(List().Created());
	EXPECT_FALSE(PopupShown());
	EXPECT_EQ(host::ActiveWindow(), &dialog);
	EXPECT_EQ(EditorText(editor), "be");

	// The next keys are plain typing, and the next list opens again.
	Type("t\t");
	EXPECT_EQ(EditorText(editor), "bet\t");
	ShowList(0, "alpha beta");
	EXPECT_TRUE(PopupShown());
	EXPECT_TRUE(editor.AutoCActive());
}

TEST_F(PopupTest, EscapeTypedInThePopUpCancelsTheList) {
	ShowList(0, "alpha beta");
	ASSERT_TRUE(PopupShown());
	// Escape typed in the pop-up ends the list and leaves the text empty.
	Key(KEY_ESC);
	EXPECT_FALSE(editor.AutoCActive());
	EXPECT_FALSE(PopupShown());
	EXPECT_EQ(EditorText(editor), "");
}

}  // namespace
