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
