// Keys typed over a selection: brackets and quotes wrap it, '/', '*' and '#' toggle comments
// by language; each result is one undo step.
#include "TypingFixture.h"

namespace {

struct AidCase {
	const char* name;
	Int32 language;
	const char* text;
	Int32 anchor, caret;
	const char* typed;
	const char* expected;
	// The selection afterwards; nullptr when the aid leaves it to the component.
	const char* selectedAfter;
};

std::ostream& operator<<(std::ostream& os, const AidCase& c) {
	return os << c.name;
}

class SelectionAid : public TypingTest, public ::testing::WithParamInterface<AidCase> {};

TEST_P(SelectionAid, ActsOnTheSelectionAndUndoesInOneStep) {
	const AidCase& c = GetParam();
	OpenEditor(c.language);
	ShowValue(c.text, c.anchor, c.caret);
	Type(c.typed);
	EXPECT_EQ(Text(), c.expected);
	if (c.selectedAfter) {
		EXPECT_EQ(Selected(), c.selectedAfter);
	}
	Undo();
	EXPECT_EQ(Text(), c.text);
	EXPECT_FALSE(Editor().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Wrapping, SelectionAid, ::testing::Values(
	AidCase{"Parenthesis", LANGUAGE_INDEX_TEXT, "x abc y", 2, 5, "(", "x (abc) y", "(abc)"},
	AidCase{"BackwardSelection", LANGUAGE_INDEX_TEXT, "x abc y", 5, 2, "(", "x (abc) y", "(abc)"},
	AidCase{"Bracket", LANGUAGE_INDEX_CPP, "abc", 0, 3, "[", "[abc]", "[abc]"},
	AidCase{"Angle", LANGUAGE_INDEX_PYTHON, "abc", 0, 3, "<", "<abc>", "<abc>"},
	AidCase{"DoubleQuote", LANGUAGE_INDEX_LUA, "abc", 0, 3, "\"", "\"abc\"", "\"abc\""},
	AidCase{"SingleQuote", LANGUAGE_INDEX_TEXT, "abc", 0, 3, "'", "'abc'", "'abc'"},
	AidCase{"BraceOnOneLine", LANGUAGE_INDEX_CPP, "abc", 0, 3, "{", "{ abc }", "{ abc }"},
	AidCase{"BraceOverTwoLines", LANGUAGE_INDEX_CPP, "a\nb", 0, 3, "{", "{\na\nb\n}", "{\na\nb\n}"},
	AidCase{"BraceOverCrLfLines", LANGUAGE_INDEX_CPP, "a\r\nb", 0, 4, "{", "{\r\na\r\nb\r\n}", "{\r\na\r\nb\r\n}"},
	AidCase{"MultiByteText", LANGUAGE_INDEX_TEXT, "\xC3\xA9t\xC3\xA9", 0, 5, "(", "(\xC3\xA9t\xC3\xA9)", nullptr}),
	[](const ::testing::TestParamInfo<AidCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CommentToggles, SelectionAid, ::testing::Values(
	AidCase{"CppSlashOneLine", LANGUAGE_INDEX_CPP, "int a;", 0, 6, "/", "/*int a;*/", "/*int a;*/"},
	AidCase{"CppSlashLines", LANGUAGE_INDEX_CPP, "a\nb\nc", 0, 3, "/", "//a\n//b\nc", nullptr},
	AidCase{"CppSlashEndsAtLineStart", LANGUAGE_INDEX_CPP, "a\nb\nc", 0, 4, "/", "//a\n//b\nc", nullptr},
	AidCase{"CppSlashUncommentsLines", LANGUAGE_INDEX_CPP, "//a\n  //b\nc", 0, 9, "/", "a\n  b\nc", nullptr},
	// A selection that ends at the start of a commented line leaves that line commented,
	// as commenting the same selection would have left it alone.
	AidCase{"CppUncommentStopsAtLineStart", LANGUAGE_INDEX_CPP, "//a\n//b\n", 0, 4, "/", "a\n//b\n", nullptr},
	AidCase{"CppSlashUncommentsStream", LANGUAGE_INDEX_CPP, "x /*abc*/ y", 2, 9, "/", "x abc y", nullptr},
	AidCase{"CppStarOneLine", LANGUAGE_INDEX_CPP, "abc", 0, 3, "*", "/*abc*/", "/*abc*/"},
	AidCase{"CppStarLines", LANGUAGE_INDEX_CPP, "a\nb", 0, 3, "*", "/*a\nb*/", "/*a\nb*/"},
	AidCase{"CoffeeSlash", LANGUAGE_INDEX_COFFEE, "a\nb", 0, 3, "/", "//a\n//b", nullptr},
	AidCase{"CppHash", LANGUAGE_INDEX_CPP, "a\nb", 0, 3, "#", "#a\n#b", nullptr},
	AidCase{"PythonHashComments", LANGUAGE_INDEX_PYTHON, "x = 1\ny = 2", 0, 11, "#", "#x = 1\n#y = 2", nullptr},
	AidCase{"PythonHashUncomments", LANGUAGE_INDEX_PYTHON, "    #x = 1\n#y = 2", 0, 17, "#", "    x = 1\ny = 2", nullptr},
	AidCase{"PythonSlashReplaces", LANGUAGE_INDEX_PYTHON, "a / b", 0, 5, "/", "/", nullptr},
	AidCase{"PythonStarReplaces", LANGUAGE_INDEX_PYTHON, "ab", 0, 2, "*", "*", nullptr},
	AidCase{"TextHashOnOneLine", LANGUAGE_INDEX_TEXT, "note", 0, 4, "#", "#note", nullptr},
	AidCase{"LuaSlashReplaces", LANGUAGE_INDEX_LUA, "abc", 0, 3, "/", "/", nullptr}),
	[](const ::testing::TestParamInfo<AidCase>& info) { return std::string(info.param.name); });

TEST_F(TypingTest, ASelectionCollapsedByAKeyBeforeAnyPaintIsNotWrapped) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abc", 0, 3);
	// The arrow key and the bracket arrive before the event loop paints again.
	host::SendKey(KEY_RIGHT, String(), 0);
	host::SendKey('(', String("("), 0);
	Pump();
	EXPECT_EQ(Text(), "abc(");
}

TEST_F(TypingTest, ASelectionMadeWithTheKeyboardIsWrapped) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abc def");
	Key(KEY_HOME);
	for (int i = 0; i < 3; ++i)
		Key(KEY_RIGHT, host::QUALIFIER_SHIFT);
	Type("[");
	EXPECT_EQ(Text(), "[abc] def");
}

TEST_F(TypingTest, NoAidWithoutASelectionOrOnARectangle) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	Show("ab\ncd", 1, 1);
	Type("(");
	EXPECT_EQ(Text(), "a(b\ncd");

	Show("abc\ndef", 0, 0);
	Key(KEY_HOME);
	Key(KEY_DOWN, host::QUALIFIER_SHIFT | host::QUALIFIER_ALT);
	Key(KEY_RIGHT, host::QUALIFIER_SHIFT | host::QUALIFIER_ALT);
	ASSERT_TRUE(Editor().SelectionIsRectangle());
	Type("/");
	EXPECT_EQ(Text(), "/bc\n/ef");
}

// An aid asks for a repaint, not a new layout as a plain key does, and tells the parent once;
// what is painted then shows the wrapped text.
TEST_F(TypingTest, AnAidRepaintsAndTellsTheParentOnce) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abc", 0, 3);
	const Int32 paints = host::PaintCount(dialog->edit.m_area);
	dialog->actions = 0;
	dialog->layoutChanges = 0;
	Type("(");
	ASSERT_EQ(Text(), "(abc)");
	EXPECT_EQ(dialog->actions, 1);
	EXPECT_EQ(dialog->layoutChanges, 0);
	EXPECT_EQ(host::PaintCount(dialog->edit.m_area), paints + 1);
	// The closing bracket is on screen: its cell holds ink.
	const host::Box box = host::AreaBox(dialog->edit.m_area);
	const Int32 top = box.y + Editor().PointYFromPosition(4);
	const Int32 height = Editor().TextHeight(0);
	const host::Rgba background = PixelAt(box.x + box.w - 3, top + height / 2);
	bool ink = false;
	for (Int32 x = box.x + Editor().PointXFromPosition(4); x < box.x + Editor().PointXFromPosition(5); ++x)
		for (Int32 y = top; y < top + height; ++y)
			ink = ink || PixelAt(x, y) != background;
	EXPECT_TRUE(ink);

	// A plain key tells the parent through a new layout.
	Type("x");
	EXPECT_EQ(dialog->actions, 2);
	EXPECT_EQ(dialog->layoutChanges, 1);
}

// "<<Multiple Values>>" shows read-only: an aid changes nothing, not even the selection.
TEST_F(TypingTest, NoAidActsOnAReadOnlyText) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	dialog->edit.SetText(String("x"), true, false);
	Pump();
	const std::string shown = Text();
	ASSERT_EQ(shown, MULTIPLE_VALUES_TEXT);
	for (const char* typed : {"(", "{", "\"", "/", "*", "#"}) {
		SCOPED_TRACE(typed);
		Editor().SetSel(2, 10);
		Pump();
		Type(typed);
		EXPECT_EQ(Text(), shown);
		EXPECT_EQ(Editor().GetAnchor(), 2);
		EXPECT_EQ(Editor().GetCurrentPos(), 10);
	}
}

}  // namespace
