// The context menu as the host is asked to show it: its tree per language and in minimal
// mode, the check marks of the editor's state, where it opens, and a cancelled menu.
#include "ContextMenuFixture.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Everything of the menu above "Tools", for an empty text with nothing to undo.
const Lines EDIT_ITEMS = {
	"Menu",
	"  901010  Undo  (icon 12105, disabled)",
	"  901011  Redo  (icon 12297, disabled)",
	"  ----",
	"  901012  Cut  (icon 12106, disabled)",
	"  901013  Copy  (icon 12107, disabled)",
	"  901014  Paste  (icon 12108)",
	"  901015  Delete  (icon 12109, disabled)",
	"  ----",
	"  901016  Select All  (icon 200)",
	"  ----",
};

// Joins the sections in the order given, so each expected menu is written as a sequence of blocks;
// for example, EDIT_ITEMS (12 lines) followed by ToolsFor(false, false) (8 lines) gives 20 lines.
Lines Concat(std::initializer_list<Lines> parts) {
	Lines all;
	for (const Lines& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

// Builds the Tools submenu: a title line and six fixed items, then Python Execute and COFFEE
// Execute only when their flags are set, and Build Symbols always last; with python set, the block
// has 9 lines.
Lines ToolsFor(bool python, bool coffee) {
	Lines tools = {
		"  900002  Tools  (icon 5675, submenu)",
		"    900005  Goto  (icon 300000139)",
		"    900004  Color  (icon 300000159)",
		"    900019  Style Color  (icon 300000159)",
		"    900020  Find  (icon 300000255)",
		"    900021  Replace  (icon 300000255)",
		"    900024  Spell Check Comments  (icon 5613)",
	};
	if (python)
		tools.push_back("    900025  Python Execute  (icon 1022749)");
	if (coffee)
		tools.push_back("    900026  COFFEE Execute  (icon 5675)");
	tools.push_back("    900028  Build Symbols for AutoComplete.  (icon 1022749)");
	return tools;
}

// The submenu title's icon comes from the caller, and only the item whose label equals checked
// gets "(checked)"; if checked matches no label, no item is marked.
Lines LanguagesFor(const std::string& titleIcon, const std::string& checked) {
	Lines languages = {"  900006  Language  (icon " + titleIcon + ", submenu)"};
	const std::pair<const char*, const char*> items[] = {
		{"900009", "Text"}, {"900010", "C++"}, {"900011", "COFFEE"}, {"900012", "Python"}, {"900013", "HTML"},
		{"900014", "SeExpr"}, {"900015", "ErrorList"}, {"900016", "Reg.Exp."}, {"900017", "Lua"},
	};
	for (const auto& [id, label] : items)
		languages.push_back(std::string("    ") + id + "  " + label + (checked == label ? "  (checked)" : ""));
	return languages;
}

// The Settings block with nothing checked, as an editor opened with its default flags shows it.
const Lines SETTINGS_DEFAULT = {
	"  900003  Settings  (icon 300000188, submenu)",
	"    900007  Line Numbers",
	"    900018  Hide Fold",
	"    900022  Line Wrap",
	"    900029  Monospaced Font",
	"    900030  Custom Font",
};

// One language's expected menu: the index to open, which Execute items Tools gains, the Language
// title's icon and the label that carries the check mark.
struct TreeCase {
	const char* name;
	Int32 languageIndex;
	bool python, coffee;
	const char* languageIcon;
	const char* checkedLanguage;
};

class MenuTree : public ContextMenuTest, public ::testing::WithParamInterface<TreeCase> {};

// ChooseFromMenu("") picks no item and hands back the container the host was asked to show, so the
// whole tree can be compared line by line.
TEST_P(MenuTree, HoldsTheEditItemsThenToolsLanguageAndSettings) {
	const TreeCase& c = GetParam();
	OpenEditor(c.languageIndex);
	Show("");
	const BaseContainer menu = ChooseFromMenu("");
	EXPECT_EQ(host::DescribeMenu(menu), Concat({EDIT_ITEMS, ToolsFor(c.python, c.coffee),
		LanguagesFor(c.languageIcon, c.checkedLanguage), SETTINGS_DEFAULT}));
}

// Only COFFEE and Python change the Tools items and the Language icon; the other five cases share
// one icon and differ only in the checked label.
INSTANTIATE_TEST_SUITE_P(Languages, MenuTree, ::testing::Values(
	TreeCase{"Text", INDEX_TEXT, false, false, "5613", "Text"},
	TreeCase{"Cpp", INDEX_CPP, false, false, "5613", "C++"},
	TreeCase{"Coffee", INDEX_COFFEE, false, true, "5675", "COFFEE"},
	TreeCase{"Python", INDEX_PYTHON, true, false, "1022749", "Python"},
	TreeCase{"Html", INDEX_HTML, false, false, "5613", "HTML"},
	TreeCase{"RegExp", INDEX_REGEXP, false, false, "5613", "Reg.Exp."},
	TreeCase{"Lua", INDEX_LUA, false, false, "5613", "Lua"}),
	[](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// The second argument to OpenEditor turns on minimal mode: Tools and Settings drop out, while the
// edit items and the Language submenu (with Python checked) stay.
TEST_F(ContextMenuTest, MinimalModeKeepsOnlyTheEditItemsTheSeparatorAndLanguage) {
	OpenEditor(INDEX_PYTHON, true);
	Show("");
	const BaseContainer menu = ChooseFromMenu("");
	// The component's two separators, then the program's own after Select All.
	EXPECT_EQ(MenuIds(menu), (std::vector<Int32>{1, 901010, 901011, 0, 901012, 901013, 901014, 901015, 0,
		901016, 0, 900006}));
	EXPECT_EQ(host::DescribeMenu(menu), Concat({EDIT_ITEMS, LanguagesFor("1022749", "Python")}));
}

// Nothing in this test sets Line Numbers, so its check mark can only come from OpenEditor's third
// argument.
TEST_F(ContextMenuTest, EditItemsAndSettingsFollowTheEditorsState) {
	OpenEditor(INDEX_CPP, false, true);
	// Show selects "ab". ReplaceSel turns it into "xc", leaving one step to undo but nothing to
	// redo. SetSel selects again so Cut, Copy and Delete are enabled, and the clipboard string
	// enables Paste.
	Show("abc", 0, 2);
	Editor().ReplaceSel("x");  // something to undo, and a selection again
	Editor().SetSel(0, 2);
	host::SetClipboardString(String("clip"));
	Control().SetFlag(SCIFLAG_HIDE_FOLD, true);
	Control().m_wrapMode = 1;
	Control().m_monospace = 1;
	Control().SetFlag(SCIFLAG_CUSTOM_FONT, true);
	// Lets the flag and member changes take effect before the menu is built.
	Pump();
	const Lines lines = host::DescribeMenu(ChooseFromMenu(""));
	const Lines expectedEdit = {
		"Menu",
		"  901010  Undo  (icon 12105)",
		"  901011  Redo  (icon 12297, disabled)",
		"  ----",
		"  901012  Cut  (icon 12106)",
		"  901013  Copy  (icon 12107)",
		"  901014  Paste  (icon 12108)",
		"  901015  Delete  (icon 12109)",
	};
	// Compares only the first 8 lines; the closing separators and Select All are not part of this
	// check.
	EXPECT_EQ(Lines(lines.begin(), lines.begin() + expectedEdit.size()), expectedEdit);
	const Lines expectedSettings = {
		"  900003  Settings  (icon 300000188, submenu)",
		"    900007  Line Numbers  (checked)",
		"    900018  Hide Fold  (checked)",
		"    900022  Line Wrap  (checked)",
		"    900029  Monospaced Font  (checked)",
		"    900030  Custom Font  (checked)",
	};
	// Guards the iterator arithmetic below; Settings is the last block, so its 6 lines are the
	// menu's final 6.
	ASSERT_GE(lines.size(), expectedSettings.size());
	EXPECT_EQ(Lines(lines.end() - expectedSettings.size(), lines.end()), expectedSettings);
}

// Text is read-only with a selection and a filled clipboard: Cut, Paste and Delete must be
// disabled, but Copy stays enabled because it does not change the text.
TEST_F(ContextMenuTest, ReadOnlyTextDisablesEveryEditingItem) {
	OpenEditor(INDEX_CPP);
	Show("abc", 0, 2);
	host::SetClipboardString(String("clip"));
	Editor().SetReadOnly(true);
	const BaseContainer menu = ChooseFromMenu("");
	for (Int32 id : {901012, 901014, 901015})
		EXPECT_EQ(host::ParseMenuLabel(menu.GetString(id)).disabled, true) << id;
	EXPECT_FALSE(host::ParseMenuLabel(menu.GetString(901013)).disabled);
}

// The menu's recorded screen position should equal the window origin plus the click point.
// MenuRecordAfter(0) is the first modal the host recorded.
TEST_F(ContextMenuTest, OpensWhereTheButtonWasPressedOnTheScreen) {
	OpenEditor(INDEX_CPP);
	Show("abc");
	const auto [x, y] = ClickPoint();
	ChooseFromMenu("");
	const host::Box window = host::WindowBox(*dialog);
	const host::ModalRecord* shown = MenuRecordAfter(0);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->x, window.x + x);
	EXPECT_EQ(shown->y, window.y + y);
}

// Position 15 is column 4 of "second line", because "first line\n" takes 11 characters. The queued
// cancel closes the menu without choosing an item.
TEST_F(ContextMenuTest, ARightClickAtMinusOneOpensTheMenuAtTheCaret) {
	OpenEditor(INDEX_CPP);
	Show("first line\nsecond line", 15, 15);
	host::QueueCancel(host::ModalKind::PopupMenu);
	// The host's position for a menu asked for without the pointer: (-1, -1) in the area.
	const host::Box area = host::AreaBox(dialog->edit.m_area);
	BaseContainer msg(BFM_INPUT);
	msg.SetInt32(BFM_INPUT_DEVICE, BFM_INPUT_MOUSE);
	msg.SetInt32(BFM_INPUT_CHANNEL, BFM_INPUT_MOUSERIGHT);
	msg.SetInt32(BFM_INPUT_X, area.x - 1);
	msg.SetInt32(BFM_INPUT_Y, area.y - 1);
	// A right click at (-1, -1) in the area's own coordinates, which is area.x - 1 and area.y - 1
	// in the window.
	EXPECT_TRUE(dialog->edit.m_area.InputEvent(msg));
	Pump();
	const host::ModalRecord* shown = MenuRecordAfter(0);
	ASSERT_NE(shown, nullptr);
	const host::Box window = host::WindowBox(*dialog);
	const Int32 caretX = Editor().PointXFromPosition(15);
	const Int32 caretY = Editor().PointYFromPosition(15);
	// The expected anchor is the caret's point inside the area, shifted by the area's and the
	// window's origins.
	EXPECT_EQ(shown->x, window.x + area.x + caretX);
	EXPECT_EQ(shown->y, window.y + area.y + caretY);
}

// Takes a snapshot of the text, selection, lexer, margin 0, console and modal records. After the
// cancelled menu, each of these must be unchanged, and there must be exactly one modal record.
TEST_F(ContextMenuTest, ACancelledMenuRunsNothing) {
	OpenEditor(INDEX_CPP);
	Show("int a;\nint b;", 0, 3);
	const Int32 lexer = Editor().GetLexer();
	ClearConsole();
	ChooseFromMenu("");
	EXPECT_EQ(Text(), "int a;\nint b;");
	EXPECT_EQ(Editor().GetSelectionStart(), 0);
	EXPECT_EQ(Editor().GetSelectionEnd(), 3);
	EXPECT_EQ(Editor().GetLexer(), lexer);
	EXPECT_EQ(Editor().GetMarginWidthN(0), 0);
	EXPECT_TRUE(Console().empty());
	EXPECT_EQ(host::ModalRecords().size(), 1u);  // the menu, and no chooser after it
}

// Selection 0..5 is "hello". Delete removes it and leaves " world", Undo restores the 11
// characters, and Select All must then span all 11.
TEST_F(ContextMenuTest, TheComponentsItemsAct) {
	OpenEditor(INDEX_TEXT);
	Show("hello world", 0, 5);
	ChooseFromMenu("Copy");
	String clipboard;
	ASSERT_TRUE(GetStringFromClipboard(&clipboard));
	EXPECT_EQ(clipboard.ToUtf8(), "hello");
	ChooseFromMenu("Delete");
	EXPECT_EQ(Text(), " world");
	ChooseFromMenu("Undo");
	EXPECT_EQ(Text(), "hello world");
	ChooseFromMenu("Select All");
	EXPECT_EQ(Editor().GetSelectionEnd() - Editor().GetSelectionStart(), 11);
}

// Copy and Paste from the menu, as a user copies whole lines or a column and pastes them.
TEST_F(ContextMenuTest, PastePutsBackWhatCopyTook) {
	// The selection 0..6 covers "A1\nB2\n", and pasting it back over itself changes nothing.
	// "A1\n", "B2\n" and "C3\n" take 3 characters each, so 9 is the start of "D4", and the second
	// paste puts the two lines in front of it.
	OpenEditor(INDEX_TEXT);
	Show("A1\nB2\nC3\nD4\n", 0, 6);
	ChooseFromMenu("Copy");
	ChooseFromMenu("Paste");
	EXPECT_EQ(Text(), "A1\nB2\nC3\nD4\n");
	Editor().SetSel(9, 9);  // the start of "D4"
	ChooseFromMenu("Paste");
	EXPECT_EQ(Text(), "A1\nB2\nC3\nA1\nB2\nD4\n");

	// A rectangle made with Shift+Alt and the arrows goes back as a column.
	Show("1234\n1234\n", 1, 1);
	// Clicking near the area's lower-right corner gives the editor keyboard focus, so the Key
	// calls below reach it.
	const host::Box area = host::AreaBox(dialog->edit.m_area);
	Click(area.x + area.w - 20, area.y + area.h - 20);  // the keyboard focus
	Editor().SetSel(1, 1);
	// ChooseCaretX fixes column 1 as the column that the Shift+Alt moves keep. Down and then Right
	// select the "2" on both lines as a rectangle.
	Editor().ChooseCaretX();
	Key(KEY_DOWN, host::QUALIFIER_SHIFT | host::QUALIFIER_ALT);
	Key(KEY_RIGHT, host::QUALIFIER_SHIFT | host::QUALIFIER_ALT);
	ChooseFromMenu("Copy");
	Editor().SetSel(0, 0);
	ChooseFromMenu("Paste");
	// A rectangular paste at 0 puts one "2" in front of each line, rather than inserting "2\n2" as
	// a stream.
	EXPECT_EQ(Text(), "21234\n21234\n");
}

// Paste from the menu takes every byte of what Copy took or another program left on the
// clipboard, a zero byte too, with the line ends the document's.
struct ZeroBytePasteCase {
	// One paste scenario: the text to start with, either a range to Copy or bytes placed directly
	// on the clipboard, the range to paste over, and the text expected afterwards.
	const char* name;
	std::string text;
	Int32 copyFrom;  // with copyTo: the menu's Copy of that range; -1: the clipboard below
	Int32 copyTo;
	std::string clipboard;
	Int32 pasteFrom;
	Int32 pasteTo;
	std::string expected;
};

// Prints only the name, so gtest reports a failing case by name and not by its raw bytes with a
// zero among them.
std::ostream& operator<<(std::ostream& os, const ZeroBytePasteCase& c) {
	return os << c.name;
}

class ZeroBytePaste : public ContextMenuTest, public ::testing::WithParamInterface<ZeroBytePasteCase> {};

// AppendText is given an explicit length so the zero byte and everything after it go into the
// text. Emptying the undo buffer means the single Undo after the paste must return exactly to
// c.text.
TEST_P(ZeroBytePaste, KeepsTheBytesAfterTheZero) {
	const ZeroBytePasteCase& c = GetParam();
	OpenEditor(INDEX_TEXT);
	Editor().ClearAll();
	Editor().AppendText(static_cast<Int32>(c.text.size()), c.text.data());
	Editor().EmptyUndoBuffer();
	if (c.copyFrom >= 0) {
		Editor().SetSel(c.copyFrom, c.copyTo);
		ChooseFromMenu("Copy");
	} else {
		// The clipboard string is built with an explicit byte count, so it keeps the bytes after
		// the zero.
		CopyStringToClipboard(String(c.clipboard.data(), static_cast<Int32>(c.clipboard.size()), STRINGENCODING_UTF8));
	}
	Editor().SetSel(c.pasteFrom, c.pasteTo);
	ChooseFromMenu("Paste");
	EXPECT_EQ(Text(), c.expected);
	ChooseFromMenu("Undo");
	EXPECT_EQ(Text(), c.text);
}

// Case 2 copies the 4 bytes "a\0b\n" and pastes them at 5, the end of the text. In the last case,
// "\r\n" and the lone "\r" both come in as "\n".
INSTANTIATE_TEST_SUITE_P(Menu, ZeroBytePaste, ::testing::Values(
	ZeroBytePasteCase{"copied_over_itself", "a\0b\nc"s, 0, 5, "", 0, 5, "a\0b\nc"s},
	ZeroBytePasteCase{"copied_to_the_end", "a\0b\nc"s, 0, 4, "", 5, 5, "a\0b\nca\0b\n"s},
	ZeroBytePasteCase{"another_programs", "ab", -1, -1, "x\0y"s, 1, 1, "ax\0yb"s},
	ZeroBytePasteCase{"another_programs_line_ends", "ab", -1, -1, "x\0\r\ny\r"s, 2, 2, "abx\0\ny\n"s}),
	[](const ::testing::TestParamInfo<ZeroBytePasteCase>& info) { return std::string(info.param.name); });

}  // namespace
