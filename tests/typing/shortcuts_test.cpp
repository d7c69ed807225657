// The editor's Ctrl shortcuts: go to line through the host's input box, completion, the COFFEE
// names of a selected number; in minimal mode every Ctrl key reaches the component's key map.
#include "TypingFixture.h"

namespace {

// Ctrl + the key, bound in the component's key map.
void BindCtrlKey(CScintillaImpl& editor, Int32 key, Int32 command) {
	editor.SendEditorMessage(SCI_ASSIGNCMDKEY, static_cast<uptr_t>(key) | (static_cast<uptr_t>(SCMOD_CTRL) << 16), command);
}

// The letter shortcuts; Ctrl+Space is checked by the blank it carries (the key map cannot
// bind a key code as large as KEY_SPACE's).
constexpr Int32 SHORTCUT_LETTERS[] = {'F', 'H', 'G', 'Q'};

std::string Lines(int count) {
	std::string text;
	for (int i = 1; i <= count; ++i)
		text += "line " + std::to_string(i) + "\n";
	return text;
}

struct GoToCase {
	const char* answer;  // nullptr: the user cancels
	Int32 expectedLine;
};

class GoToLine : public TypingTest, public ::testing::WithParamInterface<GoToCase> {};

TEST_P(GoToLine, MovesOnlyToALineThatExists) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show(Lines(9));  // 10 lines, the last one empty
	Editor().GotoLine(5);
	Pump();
	if (GetParam().answer)
		host::QueueRenameAnswer(String(GetParam().answer));
	Ctrl('G');
	ASSERT_FALSE(host::ModalRecords().empty());
	EXPECT_EQ(host::ModalRecords().back().text.ToUtf8(), "6");
	EXPECT_EQ(Editor().LineFromPosition(Editor().GetCurrentPos()), GetParam().expectedLine);
	EXPECT_EQ(Text(), Lines(9));
}

INSTANTIATE_TEST_SUITE_P(Answers, GoToLine, ::testing::Values(
	GoToCase{"3", 2}, GoToCase{"1", 0}, GoToCase{"10", 9}, GoToCase{"11", 5}, GoToCase{"0", 5},
	GoToCase{"-2", 5}, GoToCase{"abc", 5}, GoToCase{"", 5}, GoToCase{nullptr, 5},
	// Numbers beyond the Int32 range name no line either, the smallest Int32 included.
	GoToCase{"2147483648", 5}, GoToCase{"99999999999", 5}, GoToCase{"-2147483649", 5},
	GoToCase{"-2147483648", 5}, GoToCase{" 2147483647 ", 5}));

// Goto by the keyboard and by the context menu, to a line in view and to one that scrolls:
// the picture shows the caret and the current-line highlight on the new line alone, and the
// parent dialog hears of the change.
struct GoToPaintCase {
	const char* name;
	bool byMenu;
	int lines;
	Int32 answer;  // 1-based
};

std::ostream& operator<<(std::ostream& os, const GoToPaintCase& c) {
	return os << c.name;
}

class GoToPaint : public TypingTest, public ::testing::WithParamInterface<GoToPaintCase> {
protected:
	static bool SameColour(const host::Rgba& pixel, Int32 colour) {
		return pixel.r == (colour & 0xFF) && pixel.g == ((colour >> 8) & 0xFF) && pixel.b == ((colour >> 16) & 0xFF);
	}

	Int32 LineTop(Int32 line) { return box.y + Editor().PointYFromPosition(Editor().PositionFromLine(line)); }

	// A line's background at the far right of its band, where no text reaches.
	bool Highlighted(Int32 line) {
		return SameColour(PixelAt(box.x + box.w - 3, LineTop(line) + Editor().TextHeight(0) / 2), Editor().GetCaretLineBack());
	}

	// The caret's colour down the whole band at the line's start.
	bool CaretAtStart(Int32 line) {
		const Int32 x = box.x + Editor().PointXFromPosition(Editor().PositionFromLine(line));
		const Int32 top = LineTop(line);
		for (Int32 y = top; y < top + Editor().TextHeight(0); ++y)
			if (!SameColour(PixelAt(x, y), Editor().GetCaretFore()))
				return false;
		return true;
	}

	host::Box box;
};

TEST_P(GoToPaint, ShowsTheCaretOnTheNewLine) {
	const GoToPaintCase& c = GetParam();
	OpenEditor(LANGUAGE_INDEX_PYTHON);
	box = host::AreaBox(dialog->edit.m_area);
	std::string text;
	for (int i = 1; i <= c.lines; ++i)
		text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
	Show(text, 7, 7);  // the start of line 2
	ASSERT_TRUE(Highlighted(1));
	ASSERT_TRUE(CaretAtStart(1));
	host::QueueRenameAnswer(String::IntToString(c.answer));
	const int actionsBefore = dialog->actions;
	if (c.byMenu) {
		host::QueuePopupAnswerByLabel(String("Goto"));
		RightClick(box.x + box.w / 2, box.y + box.h / 2);
	} else {
		Ctrl('G');
	}
	const Int32 line = c.answer - 1;
	ASSERT_EQ(Editor().LineFromPosition(Editor().GetCurrentPos()), line);
	EXPECT_GT(dialog->actions, actionsBefore);  // the parent hears of the move
	EXPECT_TRUE(Highlighted(line));
	EXPECT_TRUE(CaretAtStart(line));
	const Int32 top = Editor().GetFirstVisibleLine();
	for (Int32 other = top; other < top + Editor().LinesOnScreen(); ++other) {
		if (other == line)
			continue;
		EXPECT_FALSE(Highlighted(other)) << other;
		EXPECT_FALSE(CaretAtStart(other)) << other;
	}
}

INSTANTIATE_TEST_SUITE_P(Paths, GoToPaint, ::testing::Values(
	GoToPaintCase{"KeysInView", false, 5, 4},
	GoToPaintCase{"MenuInView", true, 5, 4},
	GoToPaintCase{"KeysScrolling", false, 80, 60},
	GoToPaintCase{"MenuScrolling", true, 80, 60}),
	[](const ::testing::TestParamInfo<GoToPaintCase>& info) { return std::string(info.param.name); });

TEST_F(TypingTest, CtrlSpaceListsTheWordsStartingBeforeTheCaretWhateverTheirLength) {
	OpenEditor(LANGUAGE_INDEX_CPP, 0);
	Show("");
	Type("u");
	EXPECT_FALSE(Editor().AutoCActive());
	Ctrl(KEY_SPACE, " ");
	EXPECT_EQ(ListWords(), (std::vector<std::string>{"union", "unsigned", "using"}));
	EXPECT_EQ(Text(), "u");
}

TEST_F(TypingTest, CtrlSpaceOnASelectedNumberListsTheCoffeeNamesOfThatValue) {
	OpenEditor(LANGUAGE_INDEX_COFFEE, 0);
	ScintillaC4D& control = Editor().editor;
	control.m_coffeeSymbols = {{String("ALPHA"), 12}, {String("BETA"), 7}, {String("GAMMA"), 12}};
	Show("x = 12;", 4, 6);
	Ctrl(KEY_SPACE, " ");
	// Every name is followed by a blank, so the list ends with an empty entry.
	EXPECT_EQ(ListWords(), (std::vector<std::string>{"ALPHA", "GAMMA", ""}));

	// A number no symbol has: no list, and the key is still taken.
	Editor().AutoCCancel();
	Show("x = 99;", 4, 6);
	Ctrl(KEY_SPACE, " ");
	EXPECT_FALSE(Editor().AutoCActive());
	EXPECT_EQ(Text(), "x = 99;");

	// Selected text that is not a number: the completion list for the word before the caret.
	Show("return", 0, 3);
	Ctrl(KEY_SPACE, " ");
	EXPECT_EQ(ListWords(), (std::vector<std::string>{"return"}));
}

TEST_F(TypingTest, ShortcutsAreTakenBeforeTheKeyMap) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abc");
	for (Int32 key : SHORTCUT_LETTERS)
		BindCtrlKey(Editor(), key, SCI_SELECTALL);
	for (Int32 key : SHORTCUT_LETTERS) {
		Editor().SetSel(1, 1);
		Ctrl(key);
		EXPECT_EQ(Selected(), "") << key;
		host::ActivateWindow(dialog.get());  // Ctrl+F and Ctrl+H open the find dialog
	}
	Ctrl(KEY_SPACE, " ");
	EXPECT_EQ(Text(), "abc");
}

TEST_F(TypingTest, InMinimalModeEveryCtrlKeyReachesTheKeyMap) {
	OpenEditor(LANGUAGE_INDEX_TEXT, 0, false, true);
	Show("abc");
	for (Int32 key : SHORTCUT_LETTERS)
		BindCtrlKey(Editor(), key, SCI_SELECTALL);
	for (Int32 key : SHORTCUT_LETTERS) {
		Editor().SetSel(1, 1);
		Ctrl(key);
		EXPECT_EQ(Selected(), "abc") << key;
	}
	EXPECT_TRUE(host::ModalRecords().empty());
	Editor().SetSel(1, 1);
	Ctrl(KEY_SPACE, " ");
	EXPECT_EQ(Text(), "a bc");
	EXPECT_FALSE(Editor().AutoCActive());
}

TEST_F(TypingTest, CtrlEnterIsNeverAShortcut) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abc");
	BindCtrlKey(Editor(), SCK_RETURN, SCI_SELECTALL);
	Ctrl(KEY_ENTER);
	EXPECT_EQ(Selected(), "abc");
}

TEST_F(TypingTest, ShortcutsAskOnlyWhileCtrlIsHeldAlone) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abc");
	Key('G', host::QUALIFIER_CTRL | host::QUALIFIER_SHIFT);
	Key('G', host::QUALIFIER_CTRL | host::QUALIFIER_ALT);
	EXPECT_TRUE(host::ModalRecords().empty());
}

}  // namespace
