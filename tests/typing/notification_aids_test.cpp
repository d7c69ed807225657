// The aids that follow the component's notifications while a user types: auto-indent with the
// selection kept in place, completion lists opened and closed by typing, the bracket highlight
// after a paint, and the line-number margin's width.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "SearchReplaceDialog.h"
#include "TypingFixture.h"

namespace {

TEST_F(TypingTest, EnterKeepsTheIndentationOfTheLineBefore) {
	OpenEditor(LANGUAGE_INDEX_PYTHON);  // indentation in blanks
	Show("    x", 5, 5);
	Type("\n");
	EXPECT_EQ(Text(), "    x\n    ");
	EXPECT_EQ(Editor().GetCurrentPos(), 10);
	Type("y\n");
	EXPECT_EQ(Text(), "    x\n    y\n    ");

	// Nothing to keep after a line without indentation.
	Show("x", 1, 1);
	Type("\n");
	EXPECT_EQ(Text(), "x\n");

	// A new line that already has indentation keeps its own.
	Show("    x  y", 5, 5);
	Type("\n");
	EXPECT_EQ(Text(), "    x\n  y");
}

// A key that makes indentation uses the tabs or blanks the text already has: a Python block
// indented with tabs must not get blanks, or it stops running.
struct IndentKeyCase {
	const char* name;
	Int32 language;
	const char* text;
	Int32 caret;  // -1: the end
	Int32 key;
	Int32 qualifiers;
	const char* textAfter;
};

std::ostream& operator<<(std::ostream& os, const IndentKeyCase& c) {
	return os << c.name;
}

class IndentKeys : public TypingTest, public ::testing::WithParamInterface<IndentKeyCase> {};

TEST_P(IndentKeys, FollowTheTextsIndentation) {
	const IndentKeyCase& c = GetParam();
	OpenEditor(c.language);
	const Int32 caret = c.caret < 0 ? static_cast<Int32>(std::strlen(c.text)) : c.caret;
	ShowValue(c.text, caret, caret);
	Key(c.key, c.qualifiers, c.key == KEY_TAB ? "\t" : "");
	EXPECT_EQ(Text(), c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(Texts, IndentKeys, ::testing::Values(
	IndentKeyCase{"EnterCopiesTabs", LANGUAGE_INDEX_PYTHON, "def f():\n\tx = 1", -1, KEY_ENTER, 0,
		"def f():\n\tx = 1\n\t"},
	IndentKeyCase{"EnterCopiesNestedTabs", LANGUAGE_INDEX_PYTHON, "def f():\n\tif 1:\n\t\tx = 1", -1, KEY_ENTER, 0,
		"def f():\n\tif 1:\n\t\tx = 1\n\t\t"},
	IndentKeyCase{"EnterInCrLfLines", LANGUAGE_INDEX_PYTHON, "def f():\r\n\tx = 1", -1, KEY_ENTER, 0,
		"def f():\r\n\tx = 1\r\n\t"},
	IndentKeyCase{"EnterInCrLines", LANGUAGE_INDEX_CPP, "{\r  x;", -1, KEY_ENTER, 0, "{\r  x;\r  "},
	IndentKeyCase{"EnterCopiesBlanksWhereTheEditorUsesTabs", LANGUAGE_INDEX_CPP, "{\n  x;", -1, KEY_ENTER, 0,
		"{\n  x;\n  "},
	IndentKeyCase{"TabUnderTabs", LANGUAGE_INDEX_PYTHON, "def f():\n\tx = 1\n", -1, KEY_TAB, 0,
		"def f():\n\tx = 1\n\t"},
	IndentKeyCase{"TabUnderBlanks", LANGUAGE_INDEX_PYTHON, "def f():\n    x = 1\n", -1, KEY_TAB, 0,
		"def f():\n    x = 1\n    "},
	IndentKeyCase{"TabInPythonWithoutIndentedLines", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, KEY_TAB, 0,
		"x = 1\n    "},
	IndentKeyCase{"TabUnderBlanksInCpp", LANGUAGE_INDEX_CPP, "{\n    x;\n", -1, KEY_TAB, 0, "{\n    x;\n    "},
	IndentKeyCase{"TabInCppWithoutIndentedLines", LANGUAGE_INDEX_CPP, "x;\n", -1, KEY_TAB, 0, "x;\n\t"},
	IndentKeyCase{"TabSeesTheTabsBelowTheCaret", LANGUAGE_INDEX_PYTHON, "x = 1\ndef f():\n\ty = 2", 0, KEY_TAB, 0,
		"\tx = 1\ndef f():\n\ty = 2"},
	IndentKeyCase{"TabPassesOverCommentLines", LANGUAGE_INDEX_CPP, "{\n\tint x;\n/*\n * a\n */\n", -1, KEY_TAB, 0,
		"{\n\tint x;\n/*\n * a\n */\n\t"},
	IndentKeyCase{"TabPassesOverStringLines", LANGUAGE_INDEX_PYTHON, "def f():\n\tx = \"\"\"\n  a\"\"\"\n", -1,
		KEY_TAB, 0, "def f():\n\tx = \"\"\"\n  a\"\"\"\n\t"},
	IndentKeyCase{"ShiftTabUnindentsTabs", LANGUAGE_INDEX_PYTHON, "if 1:\n\tif 2:\n\t\tx", 15, KEY_TAB,
		host::QUALIFIER_SHIFT, "if 1:\n\tif 2:\n\tx"},
	IndentKeyCase{"BackspaceUnindentsTabs", LANGUAGE_INDEX_PYTHON, "if 1:\n\tif 2:\n\t\tx", 15, KEY_BACKSPACE, 0,
		"if 1:\n\tif 2:\n\tx"}),
	[](const ::testing::TestParamInfo<IndentKeyCase>& info) { return std::string(info.param.name); });

// A character of another script is never a line end for the aids, whatever its code point's
// low byte: these end in 0x0A or 0x0D.
TEST_F(TypingTest, LettersOfOtherScriptsAreNoLineEnds) {
	for (Int32 language : {LANGUAGE_INDEX_PYTHON, LANGUAGE_INDEX_TEXT}) {
		OpenEditor(language);
		for (const char* letter : {"\u4E0A", "\u010D", "\u4E0D", "\u0E0A", "\u300D", "\u040A"}) {
			SCOPED_TRACE(testing::Message() << language << " " << letter);
			Show("    a\n", 6, 6);
			Type(std::string("x") + letter);
			EXPECT_EQ(Text(), std::string("    a\nx") + letter);
		}
	}
}

struct ShiftCase {
	const char* name;
	const char* text;
	Int32 indentation;
	Int32 anchor, caret;
	Int32 startAfter, endAfter;
	const char* textAfter;
};

std::ostream& operator<<(std::ostream& os, const ShiftCase& c) {
	return os << c.name;
}

class SelectionShift : public TypingTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(SelectionShift, FollowsTheLinesText) {
	const ShiftCase& c = GetParam();
	OpenEditor(LANGUAGE_INDEX_PYTHON);  // indentation in blanks
	Show(c.text, c.anchor, c.caret);
	Editor().SetLineIndentKeepSelection(0, c.indentation);
	EXPECT_EQ(Text(), c.textAfter);
	EXPECT_EQ(Editor().GetSelectionStart(), c.startAfter);
	EXPECT_EQ(Editor().GetSelectionEnd(), c.endAfter);
}

INSTANTIATE_TEST_SUITE_P(Indentation, SelectionShift, ::testing::Values(
	ShiftCase{"GrowMovesTheText", "  abc", 4, 3, 5, 5, 7, "    abc"},
	ShiftCase{"GrowLeavesTheIndentation", "  abc", 4, 0, 1, 0, 1, "    abc"},
	ShiftCase{"ShrinkPullsIntoTheIndentation", "    abc", 1, 2, 6, 1, 3, " abc"},
	ShiftCase{"ShrinkMovesTheText", "    abc", 2, 5, 7, 3, 5, "  abc"},
	ShiftCase{"SameIndentation", "  abc", 2, 1, 4, 1, 4, "  abc"}),
	[](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST_F(TypingTest, TypingOpensTheCompletionListFromTheThresholdAndABlankClosesIt) {
	OpenEditor(LANGUAGE_INDEX_CPP, 2);
	Show("");
	Type("p");
	EXPECT_FALSE(Editor().AutoCActive());
	Type("r");
	const std::vector<std::string> words = ListWords();
	ASSERT_FALSE(words.empty());
	for (const std::string& word : words)
		EXPECT_EQ(word.compare(0, 2, "pr"), 0) << word;
	EXPECT_NE(std::find(words.begin(), words.end(), "private"), words.end());
	Type("i");
	EXPECT_TRUE(Editor().AutoCActive());
	Type(" ");
	EXPECT_FALSE(Editor().AutoCActive());
	EXPECT_EQ(Text(), "pri ");
}

// Words in comments and strings are prose: a list there would rewrite what was typed.
struct ProseCase {
	const char* name;
	Int32 language;
	const char* before;
	const char* typed;
	bool listOpens;
};

std::ostream& operator<<(std::ostream& os, const ProseCase& c) {
	return os << c.name;
}

class CompletionInProse : public TypingTest, public ::testing::WithParamInterface<ProseCase> {};

TEST_P(CompletionInProse, OpensNoListByItself) {
	const ProseCase& c = GetParam();
	OpenEditor(c.language, 2);
	const Int32 end = static_cast<Int32>(std::strlen(c.before));
	Show(c.before, end, end);
	Type(c.typed);
	EXPECT_EQ(Editor().AutoCActive(), c.listOpens);
	EXPECT_EQ(Text(), std::string(c.before) + c.typed);
}

INSTANTIATE_TEST_SUITE_P(Languages, CompletionInProse, ::testing::Values(
	ProseCase{"CppCode", LANGUAGE_INDEX_CPP, "x = ", "pri", true},
	ProseCase{"CppBlockComment", LANGUAGE_INDEX_CPP, "/* ", "pri", false},
	ProseCase{"CppLineComment", LANGUAGE_INDEX_CPP, "// returns the ", "typ", false},
	ProseCase{"CppDocComment", LANGUAGE_INDEX_CPP, "/// ", "pri", false},
	ProseCase{"CppString", LANGUAGE_INDEX_CPP, "s = \"", "pri", false},
	ProseCase{"CppCharacter", LANGUAGE_INDEX_CPP, "c = '", "pri", false},
	ProseCase{"CppCodeAfterAString", LANGUAGE_INDEX_CPP, "s = \"a\"; ", "pri", true},
	ProseCase{"PythonCode", LANGUAGE_INDEX_PYTHON, "", "imp", true},
	ProseCase{"PythonComment", LANGUAGE_INDEX_PYTHON, "# ", "imp", false},
	ProseCase{"PythonString", LANGUAGE_INDEX_PYTHON, "msg = \"Press Tab to ", "com", false},
	ProseCase{"PythonCharacter", LANGUAGE_INDEX_PYTHON, "msg = 'to ", "com", false},
	ProseCase{"PythonDocString", LANGUAGE_INDEX_PYTHON, "\"\"\"Return the ", "lo", false},
	ProseCase{"CoffeeCode", LANGUAGE_INDEX_COFFEE, "class A ", "ext", true},
	ProseCase{"CoffeeLineComment", LANGUAGE_INDEX_COFFEE, "// see the ", "ext", false},
	ProseCase{"CoffeeString", LANGUAGE_INDEX_COFFEE, "s = \"", "ext", false}),
	[](const ::testing::TestParamInfo<ProseCase>& info) { return std::string(info.param.name); });

// Enter takes the list's word only when that completes what was typed; otherwise, and in
// comments and strings, it breaks the line.
TEST_F(TypingTest, EnterBreaksTheLineWhenTheListHasNothingToComplete) {
	OpenEditor(LANGUAGE_INDEX_PYTHON, 2);
	const struct {
		const char* typed;
		const char* textAfterEnter;
	} cases[] = {{"return", "return\n"}, {"pass", "pass\n"}, {"pri", "print"}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.typed);
		Show("");
		Type(c.typed);
		ASSERT_TRUE(Editor().AutoCActive());
		Type("\n");
		EXPECT_FALSE(Editor().AutoCActive());
		EXPECT_EQ(Text(), c.textAfterEnter);
	}
	Show("");
	Type("pass\nx = 1");
	EXPECT_EQ(Text(), "pass\nx = 1");

	// A list asked for in a comment or a string still ends at Enter; Tab would choose.
	for (const char* text : {"# pri", "x = 'pri"}) {
		SCOPED_TRACE(text);
		const Int32 end = static_cast<Int32>(std::strlen(text));
		Show(text, end, end);
		Ctrl(KEY_SPACE, " ");
		ASSERT_TRUE(Editor().AutoCActive());
		Type("\n");
		EXPECT_FALSE(Editor().AutoCActive());
		EXPECT_EQ(Text(), std::string(text) + "\n");
	}
}

// A change to the text that is not typed into the completion list closes the list, whatever
// made it: Enter afterwards does what it does with no list open, instead of putting the list's
// word over everything from where the list began to the caret.
enum class TextChange {
	PasteByKeys, PasteByMenu, ColumnPaste, CutByKeys, CutByMenu, DeleteByKey, DeleteByMenu,
	UndoByKeys, UndoByMenu, RedoByKeys, RedoByMenu, Drop, Replace, ReplaceAll, CommentToggle,
	HostValue, Appended,
};

struct ListClosingCase {
	const char* name;
	Int32 language;
	const char* text;  // the caret at its end
	Int32 anchor;      // the selection's other end; -1: none
	const char* typed; // opens the list; empty: Ctrl+Space does
	TextChange change;
	// The clipboard (a column copied from the text for a column paste), the text dragged, the
	// text replaced by "2", the key typed or the host's new value.
	const char* with;
	const char* beforeEnter;
	const char* afterEnter;
};

std::ostream& operator<<(std::ostream& os, const ListClosingCase& c) {
	return os << c.name;
}

class ListClosingChange : public TypingTest, public ::testing::WithParamInterface<ListClosingCase> {
protected:
	// The pop-up holds the keyboard, not the mouse: a click on the editor reaches its window.
	void ChooseFromMenu(const char* label) {
		host::ActivateWindow(dialog.get());
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		host::QueuePopupAnswerByLabel(String(label));
		RightClick(box.x + box.w / 2, box.y + box.h / 2);
	}

	// Opens the replace dialog to replace `find` by "2"; the editor keeps the keyboard.
	void PrepareReplace(const char* find) {
		Ctrl('H');
		ASSERT_NE(g_searchReplaceDialog, nullptr);
		g_searchReplaceDialog->m_findEdit.SetText(String(find), false, true);
		g_searchReplaceDialog->m_replaceEdit.SetText(String("2"), false, true);
		host::ActivateWindow(dialog.get());
		Pump();
	}

	void PressInReplaceDialog(Int32 id, Int32 choice = -1) {
		host::ActivateWindow(g_searchReplaceDialog);
		const host::Gadget* gadget = host::FindGadget(*g_searchReplaceDialog, id);
		ASSERT_NE(gadget, nullptr) << id;
		if (choice >= 0)
			host::QueuePopupAnswer(choice);
		Click(gadget->box.x + gadget->box.w / 2, gadget->box.y + gadget->box.h / 2);
		host::ActivateWindow(dialog.get());
		Pump();
	}

	// Drags the text `dragged` to the end of the text.
	void DropAtTheEnd(const std::string& dragged) {
		const Int32 from = static_cast<Int32>(Text().find(dragged));
		Editor().SetSel(from, from + static_cast<Int32>(dragged.size()));
		host::ActivateWindow(dialog.get());
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		const Int32 end = Editor().GetLength();
		const Int32 fromX = box.x + Editor().PointXFromPosition(from + 1);
		const Int32 fromY = box.y + Editor().PointYFromPosition(from) + Editor().TextHeight(0) / 2;
		const Int32 toX = box.x + Editor().PointXFromPosition(end) + 1;
		const Int32 toY = box.y + Editor().PointYFromPosition(end) + Editor().TextHeight(0) / 2;
		Drag({fromX, fromY}, {{fromX + 5, fromY}, {toX, toY}, {toX, toY}});
	}

	// What comes before the list opens: the column to paste, a change to redo, the dialog.
	void Prepare(const ListClosingCase& c) {
		switch (c.change) {
		case TextChange::PasteByKeys:
		case TextChange::PasteByMenu:
			CopyStringToClipboard(String(c.with));
			break;
		case TextChange::ColumnPaste: {
			const Int32 from = static_cast<Int32>(Text().find(c.with));
			Editor().SetRectangularSelectionAnchor(from);
			Editor().SetRectangularSelectionCaret(from + static_cast<Int32>(std::strlen(c.with)));
			Ctrl('C');
			Editor().GotoPos(Editor().GetLength());
			break;
		}
		case TextChange::RedoByKeys:
		case TextChange::RedoByMenu:
			CopyStringToClipboard(String(c.with));
			Ctrl('V');
			Undo();
			break;
		case TextChange::Replace:
		case TextChange::ReplaceAll:
			PrepareReplace(c.with);
			break;
		default:
			break;
		}
	}

	void Change(const ListClosingCase& c) {
		switch (c.change) {
		case TextChange::PasteByKeys:
		case TextChange::ColumnPaste:
			Ctrl('V');
			break;
		case TextChange::PasteByMenu:
			ChooseFromMenu("Paste");
			break;
		case TextChange::CutByKeys:
			Ctrl('X');
			break;
		case TextChange::CutByMenu:
			ChooseFromMenu("Cut");
			break;
		case TextChange::DeleteByKey:
			Key(KEY_DELETE);
			break;
		case TextChange::DeleteByMenu:
			ChooseFromMenu("Delete");
			break;
		case TextChange::UndoByKeys:
			Undo();
			break;
		case TextChange::UndoByMenu:
			ChooseFromMenu("Undo");
			break;
		case TextChange::RedoByKeys:
			Ctrl('Y');
			break;
		case TextChange::RedoByMenu:
			ChooseFromMenu("Redo");
			break;
		case TextChange::Drop:
			DropAtTheEnd(c.with);
			break;
		case TextChange::Replace:
			// The first press finds the match, the second replaces it.
			PressInReplaceDialog(SRD_REPLACE);
			PressInReplaceDialog(SRD_REPLACE);
			break;
		case TextChange::ReplaceAll:
			PressInReplaceDialog(SRD_REPLACE_ALL_COMBO, 0);
			break;
		case TextChange::CommentToggle:
			Type(c.with);
			break;
		case TextChange::HostValue:
			// As the custom GUI passes the parameter's new value.
			dialog->edit.SetText(String(c.with), false, true);
			Pump();
			break;
		case TextChange::Appended:
			// Past the caret, which stays where it is.
			Editor().SendEditorMessage(SCI_APPENDTEXT, std::strlen(c.with), reinterpret_cast<sptr_t>(c.with));
			Pump();
			break;
		}
	}
};

TEST_P(ListClosingChange, EnterAfterItActsAsWithoutAList) {
	const ListClosingCase& c = GetParam();
	OpenEditor(c.language, 2);
	const Int32 end = static_cast<Int32>(std::strlen(c.text));
	Show(c.text, c.anchor < 0 ? end : c.anchor, end);
	Prepare(c);
	if (*c.typed)
		Type(c.typed);
	else
		Ctrl(KEY_SPACE, " ");
	ASSERT_TRUE(Editor().AutoCActive());
	Change(c);
	EXPECT_FALSE(Editor().AutoCActive());
	EXPECT_EQ(Text(), c.beforeEnter);
	Type("\n");
	EXPECT_EQ(Text(), c.afterEnter);
}

INSTANTIATE_TEST_SUITE_P(Changes, ListClosingChange, ::testing::Values(
	ListClosingCase{"PythonPasteByKeys", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::PasteByKeys,
		"nt(x)", "x = 1\nprint(x)", "x = 1\nprint(x)\n"},
	ListClosingCase{"PythonPasteByMenu", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::PasteByMenu,
		"nt(x)", "x = 1\nprint(x)", "x = 1\nprint(x)\n"},
	ListClosingCase{"CppPasteByKeys", LANGUAGE_INDEX_CPP, "int f() {\n", -1, "re", TextChange::PasteByKeys,
		"turn x;", "int f() {\nreturn x;", "int f() {\nreturn x;\n"},
	ListClosingCase{"CppPasteByMenu", LANGUAGE_INDEX_CPP, "int f() {\n", -1, "re", TextChange::PasteByMenu,
		"turn x;", "int f() {\nreturn x;", "int f() {\nreturn x;\n"},
	// A column paste leaves the caret before the column.
	ListClosingCase{"ColumnPaste", LANGUAGE_INDEX_PYTHON, "# nt(x)\n", -1, "pri", TextChange::ColumnPaste,
		"nt(x)", "# nt(x)\nprint(x)", "# nt(x)\npri\nnt(x)"},
	ListClosingCase{"CutByKeys", LANGUAGE_INDEX_PYTHON, "x = 1\npri", 6, "", TextChange::CutByKeys,
		nullptr, "x = 1\n", "x = 1\n\n"},
	ListClosingCase{"CutByMenu", LANGUAGE_INDEX_PYTHON, "x = 1\npri", 6, "", TextChange::CutByMenu,
		nullptr, "x = 1\n", "x = 1\n\n"},
	ListClosingCase{"DeleteByKey", LANGUAGE_INDEX_PYTHON, "x = 1\npri", 6, "", TextChange::DeleteByKey,
		nullptr, "x = 1\n", "x = 1\n\n"},
	ListClosingCase{"DeleteByMenu", LANGUAGE_INDEX_PYTHON, "x = 1\npri", 6, "", TextChange::DeleteByMenu,
		nullptr, "x = 1\n", "x = 1\n\n"},
	ListClosingCase{"UndoByKeys", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::UndoByKeys,
		nullptr, "x = 1\n", "x = 1\n\n"},
	ListClosingCase{"UndoByMenu", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::UndoByMenu,
		nullptr, "x = 1\n", "x = 1\n\n"},
	ListClosingCase{"RedoByKeys", LANGUAGE_INDEX_PYTHON, "x = 1\npri", -1, "", TextChange::RedoByKeys,
		"nt(x)", "x = 1\nprint(x)", "x = 1\nprint(x)\n"},
	ListClosingCase{"RedoByMenu", LANGUAGE_INDEX_PYTHON, "x = 1\npri", -1, "", TextChange::RedoByMenu,
		"nt(x)", "x = 1\nprint(x)", "x = 1\nprint(x)\n"},
	// The drag starts with a press in the editor, which ends the list before anything moves. A
	// drop, a Replace and a comment toggle leave their text selected, and Enter types over it.
	ListClosingCase{"Drop", LANGUAGE_INDEX_PYTHON, "(x)\n", -1, "pri", TextChange::Drop,
		"(x)", "\npri(x)", "\npri\n"},
	ListClosingCase{"ReplaceInTheDialog", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::Replace,
		"1", "x = 2\npri", "x = \n\npri"},
	ListClosingCase{"ReplaceAllInTheDialog", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::ReplaceAll,
		"1", "x = 2\npri", "x = 2\npri\n"},
	ListClosingCase{"CommentToggle", LANGUAGE_INDEX_PYTHON, "x = 1\npri", 6, "", TextChange::CommentToggle,
		"#", "x = 1\n#pri", "x = 1\n\n"},
	ListClosingCase{"HostValue", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::HostValue,
		"y = 2\npri", "y = 2\npri", "y = 2\npri\n"},
	ListClosingCase{"AppendedByMessage", LANGUAGE_INDEX_PYTHON, "x = 1\n", -1, "pri", TextChange::Appended,
		"\n# end", "x = 1\npri\n# end", "x = 1\npri\n\n# end"}),
	[](const ::testing::TestParamInfo<ListClosingCase>& info) { return std::string(info.param.name); });

// A move of the caret or the selection that is not typed into the completion list, and the
// keyboard going elsewhere, end the list: Enter afterwards acts at the new caret as it does
// without a list, instead of putting the list's word over everything from where the list began.
enum class ListAction {
	GotoByKeys, GotoByMenu, FindNext, SelectAllByKeys, SelectAllByMenu, TypeOverSelection, Click,
	MenuCancelled, OtherWindow, SetSelectionMessage, AddSelectionMessage, OrderedSelections,
};

struct ListEndingCase {
	const char* name;
	Int32 language;
	const char* text;
	Int32 caret;
	Int32 anchor;      // the selection's other end while the list opens; -1: none
	const char* typed; // opens the list; empty: Ctrl+Space does
	ListAction action;
	// The line number answered, the text found or typed, the position clicked or selected.
	const char* with;
	const char* beforeEnter;
	const char* afterEnter;
};

std::ostream& operator<<(std::ostream& os, const ListEndingCase& c) {
	return os << c.name;
}

constexpr const char* FIVE_PYTHON_LINES = "x = 1\n\ny = 2\nz = 3\nw = 4\n";
constexpr const char* FIVE_CPP_LINES = "int x = 1;\n\nint y = 2;\nint z = 3;\nint w = 4;\n";

class ListEndingAction : public TypingTest, public ::testing::WithParamInterface<ListEndingCase> {
protected:
	// The pop-up holds the keyboard, not the mouse: a click on the editor reaches its window.
	void RightClickEditor(bool cancel, const char* label = "") {
		host::ActivateWindow(dialog.get());
		if (cancel)
			host::QueueCancel(host::ModalKind::PopupMenu);
		else
			host::QueuePopupAnswerByLabel(String(label));
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		RightClick(box.x + box.w / 2, box.y + box.h / 2);
	}

	void ClickAt(Int32 position) {
		host::ActivateWindow(dialog.get());
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		Click(box.x + Editor().PointXFromPosition(position) + 1,
			box.y + Editor().PointYFromPosition(position) + Editor().TextHeight(0) / 2);
	}

	void FindNext(const char* find) {
		Ctrl('F');
		ASSERT_NE(g_searchReplaceDialog, nullptr);
		g_searchReplaceDialog->m_findEdit.SetText(String(find), false, true);
		host::ActivateWindow(g_searchReplaceDialog);
		const host::Gadget* button = host::FindGadget(*g_searchReplaceDialog, SRD_FIND_NEXT);
		ASSERT_NE(button, nullptr);
		Click(button->box.x + button->box.w / 2, button->box.y + button->box.h / 2);
		host::ActivateWindow(dialog.get());
		Pump();
	}

	void Act(const ListEndingCase& c) {
		switch (c.action) {
		case ListAction::GotoByKeys:
			host::QueueRenameAnswer(String(c.with));
			Ctrl('G');
			break;
		case ListAction::GotoByMenu:
			host::QueueRenameAnswer(String(c.with));
			RightClickEditor(false, "Goto");
			break;
		case ListAction::FindNext:
			FindNext(c.with);
			break;
		case ListAction::SelectAllByKeys:
			Ctrl('A');
			Type(c.with);
			break;
		case ListAction::SelectAllByMenu:
			RightClickEditor(false, "Select All");
			Type(c.with);
			break;
		case ListAction::TypeOverSelection:
			Type(c.with);
			break;
		case ListAction::Click:
			ClickAt(std::atoi(c.with));
			break;
		case ListAction::MenuCancelled:
			RightClickEditor(true);
			break;
		case ListAction::SetSelectionMessage:
			Editor().SendEditorMessage(SCI_SETSELECTION, std::atoi(c.with), std::atoi(c.with));
			break;
		case ListAction::AddSelectionMessage:
			Editor().SendEditorMessage(SCI_ADDSELECTION, std::atoi(c.with), std::atoi(c.with));
			break;
		case ListAction::OrderedSelections:
			// As the find dialog's Select All sets its matches.
			Editor().editor.SetOrderedSelections({{std::atoi(c.with), std::atoi(c.with)}});
			break;
		case ListAction::OtherWindow: {
			TypingDialog other{BaseContainer()};
			ASSERT_TRUE(OpenSized(other, 200, 100));
			host::ActivateWindow(dialog.get());
			other.Close();
			Pump();
			break;
		}
		}
	}
};

TEST_P(ListEndingAction, EnterAfterItActsAtTheCaret) {
	const ListEndingCase& c = GetParam();
	OpenEditor(c.language, 2);
	Show(c.text, c.anchor < 0 ? c.caret : c.anchor, c.caret);
	if (*c.typed)
		Type(c.typed);
	else
		Ctrl(KEY_SPACE, " ");
	ASSERT_TRUE(Editor().AutoCActive());
	Act(c);
	EXPECT_FALSE(Editor().AutoCActive());
	EXPECT_EQ(Text(), c.beforeEnter);
	if (host::ActiveWindow() != dialog.get())
		host::ActivateWindow(dialog.get());
	Type("\n");
	EXPECT_EQ(Text(), c.afterEnter);
}

INSTANTIATE_TEST_SUITE_P(Actions, ListEndingAction, ::testing::Values(
	ListEndingCase{"PythonGotoByKeys", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri", ListAction::GotoByKeys,
		"4", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\ny = 2\n\nz = 3\nw = 4\n"},
	ListEndingCase{"PythonGotoByMenu", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri", ListAction::GotoByMenu,
		"4", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\ny = 2\n\nz = 3\nw = 4\n"},
	ListEndingCase{"CppGotoByKeys", LANGUAGE_INDEX_CPP, FIVE_CPP_LINES, 11, -1, "re", ListAction::GotoByKeys,
		"4", "int x = 1;\nre\nint y = 2;\nint z = 3;\nint w = 4;\n",
		"int x = 1;\nre\nint y = 2;\n\nint z = 3;\nint w = 4;\n"},
	// Find Next selects the match, which Enter types over.
	ListEndingCase{"FindNext", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri", ListAction::FindNext,
		"z", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\ny = 2\n\n = 3\nw = 4\n"},
	ListEndingCase{"SelectAllByKeys", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::SelectAllByKeys, "abcdef", "abcdef", "abcdef\n"},
	ListEndingCase{"SelectAllByMenu", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::SelectAllByMenu, "abcdef", "abcdef", "abcdef\n"},
	// Nothing typed over the selection: Enter replaces it.
	ListEndingCase{"SelectAllByKeysThenEnter", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::SelectAllByKeys, "", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "\n"},
	// Messages that set the selection past the component's own report of the move.
	ListEndingCase{"SetSelectionMessage", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::SetSelectionMessage, "16", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\ny = 2\n\nz = 3\nw = 4\n"},
	// The added caret is the main one, where Enter breaks the line.
	ListEndingCase{"AddSelectionMessage", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::AddSelectionMessage, "16", "x = 1\npri\ny = 2\nz = 3\nw = 4\n",
		"x = 1\npri\ny = 2\n\nz = 3\nw = 4\n"},
	ListEndingCase{"OrderedSelections", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::OrderedSelections, "16", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\ny = 2\n\nz = 3\nw = 4\n"},
	// Ctrl+Space leaves the selection; the key typed over it replaces it and starts a word of
	// its own, too short to open a list.
	ListEndingCase{"TypeOverSelection", LANGUAGE_INDEX_PYTHON, "x = 1\npri", 9, 6, "", ListAction::TypeOverSelection,
		"p", "x = 1\np", "x = 1\np\n"},
	ListEndingCase{"Click", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri", ListAction::Click,
		"16", "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\ny = 2\n\nz = 3\nw = 4\n"},
	ListEndingCase{"ContextMenuCancelled", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::MenuCancelled, nullptr, "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\n\ny = 2\nz = 3\nw = 4\n"},
	ListEndingCase{"FocusToAnotherWindow", LANGUAGE_INDEX_PYTHON, FIVE_PYTHON_LINES, 6, -1, "pri",
		ListAction::OtherWindow, nullptr, "x = 1\npri\ny = 2\nz = 3\nw = 4\n", "x = 1\npri\n\ny = 2\nz = 3\nw = 4\n"}),
	[](const ::testing::TestParamInfo<ListEndingCase>& info) { return std::string(info.param.name); });

// Typing into the list, Backspace included, and the list's own keys are what the list
// follows: it stays open, and Enter completes the word.
enum class ListKey { Backspace, DeleteBackNotLine, Down, Up };

struct ListInput {
	const char* typed;  // empty: the key
	ListKey key;
};

struct ListKeepingCase {
	const char* name;
	Int32 threshold;
	const char* text;  // the caret at its end
	const char* typed; // before the list opens
	bool ctrlSpace;    // the list opens by Ctrl+Space after `typed`
	std::vector<ListInput> inputs;
	const char* beforeEnter;
	const char* afterEnter;
};

std::ostream& operator<<(std::ostream& os, const ListKeepingCase& c) {
	return os << c.name;
}

class ListKeepingInput : public TypingTest, public ::testing::WithParamInterface<ListKeepingCase> {
protected:
	void Send(const ListInput& input) {
		if (*input.typed) {
			Type(input.typed);
			return;
		}
		switch (input.key) {
		case ListKey::Backspace:
			Key(KEY_BACKSPACE);
			break;
		case ListKey::DeleteBackNotLine:
			Editor().DeleteBackNotLine();
			break;
		case ListKey::Down:
			Key(KEY_DOWN);
			break;
		case ListKey::Up:
			Key(KEY_UP);
			break;
		}
	}
};

TEST_P(ListKeepingInput, KeepsTheListOpenAndEnterCompletes) {
	const ListKeepingCase& c = GetParam();
	OpenEditor(LANGUAGE_INDEX_PYTHON, c.threshold);
	const Int32 end = static_cast<Int32>(std::strlen(c.text));
	Show(c.text, end, end);
	Type(c.typed);
	if (c.ctrlSpace)
		Ctrl(KEY_SPACE, " ");
	ASSERT_TRUE(Editor().AutoCActive());
	for (const ListInput& input : c.inputs) {
		Send(input);
		EXPECT_TRUE(Editor().AutoCActive()) << (*input.typed ? input.typed : "key");
	}
	EXPECT_EQ(Text(), c.beforeEnter);
	Type("\n");
	EXPECT_EQ(Text(), c.afterEnter);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ListKeepingInput, ::testing::Values(
	ListKeepingCase{"TypingAndBackspace", 2, "x = 1\n", "print", false,
		{{"", ListKey::Backspace}, {"", ListKey::DeleteBackNotLine}, {"n", ListKey::Backspace}},
		"x = 1\nprin", "x = 1\nprint"},
	// Without a threshold typing opens no list; the character typed into one still follows it.
	ListKeepingCase{"TypingIntoAListAskedFor", 0, "", "pr", true, {{"i", ListKey::Backspace}}, "pri", "print"},
	// The list holds print and property.
	ListKeepingCase{"ListKeys", 2, "", "pr", false,
		{{"", ListKey::Down}, {"", ListKey::Up}, {"", ListKey::Down}}, "pr", "property"}),
	[](const ::testing::TestParamInfo<ListKeepingCase>& info) { return std::string(info.param.name); });

// The whole code point decides: this letter's low byte is '('.
TEST_F(TypingTest, LettersOfOtherScriptsTrackNoCallTip) {
	OpenEditor(LANGUAGE_INDEX_CPP, 2);
	Show("");
	Type("foo\u0128");
	EXPECT_EQ(Editor().callTipDepth, 0);
	Type("(");
	EXPECT_EQ(Editor().callTipDepth, 1);
}

TEST_F(TypingTest, WithoutAThresholdTypingOpensNoList) {
	OpenEditor(LANGUAGE_INDEX_CPP, 0);
	Show("");
	Type("pri");
	EXPECT_FALSE(Editor().AutoCActive());
}

TEST_F(TypingTest, AnOpeningBracketTracksTheCallTipNameAndTheClosingOneEndsIt) {
	OpenEditor(LANGUAGE_INDEX_CPP, 0);
	Show("");
	Type("foo(");
	EXPECT_EQ(Editor().callTipDepth, 1);
	EXPECT_EQ(Editor().callTipName, "foo");
	EXPECT_FALSE(Editor().CallTipActive());
	Type("bar (x)");
	EXPECT_EQ(Editor().callTipName, "bar");
	EXPECT_EQ(Editor().callTipDepth, 1);
}

// Colours that nothing else in the picture has, to find the bracket highlights by.
constexpr Int32 MATCH_BACK = 0x00FF00;  // green
constexpr Int32 BAD_BACK = 0xFF0000;    // blue (0xBBGGRR)

class BraceHighlight : public TypingTest {
protected:
	void OpenForBraces() {
		OpenEditor(LANGUAGE_INDEX_CPP);
		Editor().StyleSetBack(STYLE_BRACELIGHT, MATCH_BACK);
		Editor().StyleSetBack(STYLE_BRACEBAD, BAD_BACK);
	}

	// The pixel near the top left corner of the character cell at `position`.
	host::Rgba CellPixel(Int32 position) {
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		return PixelAt(box.x + Editor().PointXFromPosition(position) + 1,
			box.y + Editor().PointYFromPosition(position) + 1);
	}

	static bool IsMatchColour(host::Rgba c) { return c.g > 200 && c.r < 60 && c.b < 60; }
	static bool IsBadColour(host::Rgba c) { return c.b > 200 && c.r < 60 && c.g < 60; }
};

TEST_F(BraceHighlight, BothBracketsShowAfterAPaintWithTheGuideAtTheOpeningOne) {
	OpenForBraces();
	Show("  (a)\n", 5, 5);
	EXPECT_TRUE(IsMatchColour(CellPixel(2)));
	EXPECT_TRUE(IsMatchColour(CellPixel(4)));
	EXPECT_FALSE(IsMatchColour(CellPixel(3)));
	EXPECT_EQ(Editor().GetHighlightGuide(), 2);

	// The caret moves away: the highlight goes with the next paint.
	Editor().GotoPos(0);
	dialog->edit.m_area.Redraw(false);
	Pump();
	EXPECT_FALSE(IsMatchColour(CellPixel(2)));
	EXPECT_FALSE(IsMatchColour(CellPixel(4)));
}

TEST_F(BraceHighlight, ABracketWithoutPartnerShowsAsBad) {
	OpenForBraces();
	Show("  )\n", 3, 3);
	EXPECT_TRUE(IsBadColour(CellPixel(2)));
	EXPECT_EQ(Editor().GetHighlightGuide(), 0);

	// Typing the partner turns both into a match (Home goes to the first non-blank).
	Key(KEY_HOME);
	Type("(");
	ASSERT_EQ(Text(), "  ()\n");
	EXPECT_TRUE(IsMatchColour(CellPixel(2)));
	EXPECT_TRUE(IsMatchColour(CellPixel(3)));
}

std::string NumberedLines(int count) {
	std::string text;
	for (int i = 1; i <= count; ++i)
		text += (i > 1 ? "\n" : "") + std::to_string(i);
	return text;
}

class MarginWidth : public TypingTest {
protected:
	Int32 WidthFor(Int32 digits) { return digits * Editor().TextWidth(STYLE_LINENUMBER, "9") + 4; }

	// Sets the text as the host does, with the caret at its end.
	void HostText(const std::string& text) {
		dialog->edit.SetText(String(text.c_str()), false, true);
		Editor().GotoPos(Editor().GetLength());
		Pump();
	}
};

TEST_F(MarginWidth, GrowsWithTheLinesTyped) {
	OpenEditor(LANGUAGE_INDEX_TEXT, 0, true);
	HostText(NumberedLines(9));
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(1));
	Type("\n");
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(2));
	Key(KEY_BACKSPACE);
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(1));

	HostText(NumberedLines(99));
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(2));
	Type("\n");
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(3));
}

// Pastes by Ctrl+V or the menu: of another program's text, of lines copied in the editor, of a
// column that runs past the last line, over lines that go away.
struct PastedLinesCase {
	const char* name;
	int lines;
	Int32 copyAnchor;  // with copyCaret: Ctrl+C of that range; -1: the clipboard below
	Int32 copyCaret;
	bool column;
	const char* clipboard;
	Int32 pasteAnchor;  // -1: at the end
	Int32 pasteCaret;
	bool byMenu;
	int pastes;
	Int32 digits;
};

std::ostream& operator<<(std::ostream& os, const PastedLinesCase& c) {
	return os << c.name;
}

class PastedLinesMargin : public MarginWidth, public ::testing::WithParamInterface<PastedLinesCase> {};

TEST_P(PastedLinesMargin, FitsTheLineCount) {
	const PastedLinesCase& c = GetParam();
	OpenEditor(LANGUAGE_INDEX_TEXT, 0, true);
	HostText(NumberedLines(c.lines));
	if (c.copyAnchor >= 0) {
		if (c.column) {
			Editor().SetRectangularSelectionAnchor(c.copyAnchor);
			Editor().SetRectangularSelectionCaret(c.copyCaret);
		} else {
			Editor().SetSel(c.copyAnchor, c.copyCaret);
		}
		Ctrl('C');
	} else {
		CopyStringToClipboard(String(c.clipboard));
	}
	if (c.pasteAnchor >= 0)
		Editor().SetSel(c.pasteAnchor, c.pasteCaret);
	else
		Editor().GotoPos(Editor().GetLength());
	const host::Box box = host::AreaBox(dialog->edit.m_area);
	for (int i = 0; i < c.pastes; ++i) {
		if (c.byMenu) {
			host::QueuePopupAnswerByLabel(String("Paste"));
			RightClick(box.x + box.w / 2, box.y + box.h / 2);
		} else {
			Ctrl('V');
		}
	}
	ASSERT_NE(Editor().GetLineCount(), c.lines);
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(c.digits));
}

INSTANTIATE_TEST_SUITE_P(Pastes, PastedLinesMargin, ::testing::Values(
	PastedLinesCase{"a_tenth_line_by_keys", 9, -1, -1, false, "\n10", -1, -1, false, 1, 2},
	PastedLinesCase{"a_tenth_line_by_the_menu", 9, -1, -1, false, "\n10", -1, -1, true, 1, 2},
	PastedLinesCase{"a_hundredth_line", 99, -1, -1, false, "\n100", -1, -1, false, 1, 3},
	// Six lines copied and pasted over themselves and once more: thirteen lines.
	PastedLinesCase{"copied_lines_twice_by_the_menu", 7, 0, 12, false, nullptr, 0, 12, true, 2, 2},
	PastedLinesCase{"copied_lines_twice_by_keys", 7, 0, 12, false, nullptr, 0, 12, false, 2, 2},
	// Three lines of a column pasted at the start of the last line: two lines are added.
	PastedLinesCase{"a_column_past_the_end", 9, 2, 7, true, nullptr, 16, 16, false, 1, 2},
	PastedLinesCase{"lines_pasted_over", 12, -1, -1, false, "x", 0, 26, false, 1, 1}),
	[](const ::testing::TestParamInfo<PastedLinesCase>& info) { return std::string(info.param.name); });

TEST_F(MarginWidth, FollowsTheZoomAndAHiddenMarginStaysHidden) {
	OpenEditor(LANGUAGE_INDEX_TEXT, 0, true);
	HostText(NumberedLines(20));
	const Int32 before = Editor().GetMarginWidthN(0);
	const host::Box box = host::AreaBox(dialog->edit.m_area);
	for (int i = 0; i < 4; ++i)
		Wheel(box.x + box.w / 2, box.y + box.h / 2, 120, host::QUALIFIER_CTRL);
	EXPECT_EQ(Editor().GetZoom(), 4);
	EXPECT_EQ(Editor().GetMarginWidthN(0), WidthFor(2));
	EXPECT_GT(Editor().GetMarginWidthN(0), before);

	OpenEditor(LANGUAGE_INDEX_TEXT, 0, false);
	HostText(NumberedLines(20));
	Wheel(box.x + box.w / 2, box.y + box.h / 2, 120, host::QUALIFIER_CTRL);
	Type("\n");
	EXPECT_EQ(Editor().GetMarginWidthN(0), 0);
}

}  // namespace
