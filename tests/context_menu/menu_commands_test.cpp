// The menu's commands chosen through the host's popup: view switches, languages, the colour
// look-ups and go to line, each with the answers the host's choosers give.
#include "ContextMenuFixture.h"
#include "SearchReplaceDialog.h"
#include "host/font.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Lines(int count) {
	std::string text;
	for (int i = 1; i <= count; ++i)
		text += "line " + std::to_string(i) + (i < count ? "\n" : "");
	return text;
}

TEST_F(ContextMenuTest, LineNumbersTakeTheWidthForTheLineCountAndGoAway) {
	OpenEditor(INDEX_TEXT);
	// With 120 lines, line numbers need three digits. The margin starts at zero width because line
	// numbers are off.
	Show(Lines(120));
	ASSERT_EQ(Editor().GetMarginWidthN(0), 0);
	ChooseFromMenu("Line Numbers");
	EXPECT_TRUE(Control().HasFlag(SCIFLAG_LINE_NUMBERS));
	// Three digits of the line-number style, not the provisional half font size.
	const Int32 width = Editor().GetMarginWidthN(0);
	// This is only a lower bound: the margin may add padding beyond three widths of the digit "9"
	// in the line-number style.
	EXPECT_GE(width, 3 * Editor().TextWidth(STYLE_LINENUMBER, "9"));
	// Shrinking the margin by hand and then asking for an update must give back the same width.
	// That shows the width is recomputed from the line count rather than kept from the last
	// setting.
	Editor().SetMarginWidthN(0, 1);
	Editor().UpdateLineNumberMarginWidth();
	EXPECT_EQ(Editor().GetMarginWidthN(0), width);

	ChooseFromMenu("Line Numbers");
	EXPECT_FALSE(Control().HasFlag(SCIFLAG_LINE_NUMBERS));
	EXPECT_EQ(Editor().GetMarginWidthN(0), 0);
}

// Margin 2 is the fold margin here. The switch is checked both ways, so switching back must
// restore 14 pixels rather than leave the margin hidden.
TEST_F(ContextMenuTest, HideFoldSwitchesTheFoldMarginBetweenNoneAndFourteen) {
	OpenEditor(INDEX_CPP);
	Show("int f() {\n}\n");
	ChooseFromMenu("Hide Fold");
	EXPECT_TRUE(Control().HasFlag(SCIFLAG_HIDE_FOLD));
	EXPECT_EQ(Editor().GetMarginWidthN(2), 0);
	ChooseFromMenu("Hide Fold");
	EXPECT_FALSE(Control().HasFlag(SCIFLAG_HIDE_FOLD));
	EXPECT_EQ(Editor().GetMarginWidthN(2), 14);
}

struct WrapCase {
	Int32 before;
	Int32 after;
};

class LineWrap : public ContextMenuTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LineWrap, WordWrapWhenOffElseOff) {
	OpenEditor(INDEX_TEXT);
	Show("text");
	Editor().SetWrapMode(GetParam().before);
	ChooseFromMenu("Line Wrap");
	EXPECT_EQ(Editor().GetWrapMode(), GetParam().after);
	EXPECT_EQ(Control().m_wrapMode, GetParam().after);
}

// Off (0) turns into mode 1, and any mode that is not off (1 or 2) turns off. The same value must
// reach both the editor and the control's m_wrapMode.
INSTANTIATE_TEST_SUITE_P(Modes, LineWrap, ::testing::Values(WrapCase{0, 1}, WrapCase{1, 0}, WrapCase{2, 0}));

// Each switch measures the text again in the font now chosen: the lines laid out before (wrap
// off) take the new widths, the C++ style runs of the second line included.
TEST_F(ContextMenuTest, MonospacedFontTogglesAndMeasuresTheTextAgain) {
	OpenEditor(INDEX_CPP);
	const std::string first = "WWWWWWWWWW iiiiiiiiii mmmmm";
	// The selection covers the ten W's. Wrap stays off, so each line lies on one row and x
	// positions measure the text directly.
	Show(first + "\nint x;\n", 0, 10);
	Pump();
	ASSERT_EQ(Control().m_monospace, 0);
	ASSERT_EQ(Editor().GetWrapMode(), SC_WRAP_NONE);
	// The first pass switches the monospaced font on (the control starts at 0) and the second
	// switches it back, so the same checks run in the monospaced family and in the proportional
	// one.
	for (const auto& [monospace, family] : {std::pair<Int32, const char*>{1, "DejaVu Sans Mono"},
			 std::pair<Int32, const char*>{0, "DejaVu Sans"}}) {
		SCOPED_TRACE(family);
		ChooseFromMenu("Monospaced Font");
		EXPECT_EQ(Control().m_monospace, monospace);
		host::FontInfo font;
		ASSERT_TRUE(host::FindFont(family, &font));
		// The face is opened at the window's font size, so its pixel widths can be compared one to
		// one with the editor's x positions.
		const auto face = host::FontFace::Open(font, static_cast<int>(dialog->edit.m_windowData.font_size));
		ASSERT_TRUE(face);
		auto width = [&](Int32 from, Int32 to) { return Editor().PointXFromPosition(to) - Editor().PointXFromPosition(from); };
		EXPECT_EQ(width(0, 10), face->Width("WWWWWWWWWW"));
		EXPECT_EQ(width(0, static_cast<Int32>(first.size())), face->Width(first));
		// first.size() + 1 skips the newline to the start of "int x;", whose words the C++ lexer
		// styles in other runs than those of the first line.
		const Int32 second = static_cast<Int32>(first.size()) + 1;
		EXPECT_EQ(width(second, second + 3), face->Width("int"));
		EXPECT_EQ(width(second, second + 6), face->Width("int x;"));
	}
}

TEST_F(ContextMenuTest, CustomFontComesFromTheChooserAndIsDroppedByTheNextChoice) {
	OpenEditor(INDEX_TEXT);
	Show("text");
	host::QueueCancel(host::ModalKind::ChooseFont);
	ChooseFromMenu("Custom Font");
	// A cancelled chooser leaves the custom font off, and exactly one chooser request is recorded.
	EXPECT_FALSE(Control().HasFlag(SCIFLAG_CUSTOM_FONT));
	ASSERT_EQ(Records(host::ModalKind::ChooseFont).size(), 1u);

	BaseContainer font;
	font.SetString(500, String("DejaVu Serif"));
	font.SetString(508, String("DejaVuSerif"));
	host::QueueFontAnswer(font);
	ChooseFromMenu("Custom Font");
	EXPECT_TRUE(Control().HasFlag(SCIFLAG_CUSTOM_FONT));
	EXPECT_EQ(Control().m_fontDescription.GetString(500).ToUtf8(), "DejaVu Serif");

	// The third choice finds the custom font on and switches it off. The chooser count staying at
	// 2 shows that no chooser opened for it.
	ChooseFromMenu("Custom Font");
	EXPECT_FALSE(Control().HasFlag(SCIFLAG_CUSTOM_FONT));
	EXPECT_EQ(Records(host::ModalKind::ChooseFont).size(), 2u);  // switching off asks nothing
}

TEST_F(ContextMenuTest, AnotherLanguageSetsUpTheLexerAndRecoloursTheText) {
	OpenEditor(INDEX_TEXT);
	Show("# note\nx = 1\n");
	ASSERT_EQ(Editor().GetLexer(), SCLEX_CONTAINER);
	ChooseFromMenu("Python");
	EXPECT_EQ(Control().m_language, 2);
	EXPECT_EQ(Editor().GetLexer(), SCLEX_PYTHON);
	// Styled at once, before any paint.
	EXPECT_EQ(Editor().GetStyleAt(0), SCE_P_COMMENTLINE);
	// In "# note\nx = 1\n", position 11 is the digit 1: the comment runs from 0 to 5, the newline
	// is 6, and "x = " covers 7 to 10.
	EXPECT_EQ(Editor().GetStyleAt(11), SCE_P_NUMBER);

	ChooseFromMenu("Lua");
	EXPECT_EQ(Control().m_language, 15);
	EXPECT_EQ(Editor().GetLexer(), SCLEX_LUA);
}

TEST_F(ContextMenuTest, TheCurrentLanguageLeavesLexerAndColoursAlone) {
	OpenEditor(INDEX_CPP);
	Show("if (a) return; // note\n");
	// Styles and a colour that a set-up and a recolouring would both restore.
	Editor().SendEditorMessage(SCI_CLEARDOCUMENTSTYLE, 0, 0);
	// Clearing the styles makes position 0 read style 0, and 0x123456 is a colour no set-up gives.
	// Either side effect of a fresh set-up would therefore show.
	Editor().StyleSetFore(SCE_C_WORD, 0x123456);
	ChooseFromMenu("C++");
	EXPECT_EQ(Control().m_language, 3);
	// Position 0 still reads style 0 after choosing the current language, so the text was not
	// styled again.
	EXPECT_EQ(Editor().GetStyleAt(0), 0);
	EXPECT_EQ(Editor().StyleGetFore(SCE_C_WORD), 0x123456u);

	// COFFEE keeps the C++ lexer and its colours, but the text is styled again.
	ChooseFromMenu("COFFEE");
	EXPECT_EQ(Control().m_language, 102);
	EXPECT_EQ(Editor().GetLexer(), SCLEX_CPP);
	// Position 16 is the second slash of "// note", so both the keyword and the comment must have
	// been styled again.
	EXPECT_EQ(Editor().GetStyleAt(0), SCE_C_WORD);
	EXPECT_EQ(Editor().GetStyleAt(16), SCE_C_COMMENTLINE);
}

struct GotoCase {
	const char* name;
	const char* answer;  // nullptr: the input box is cancelled
	Int32 expectedLine;  // -1: the caret stays
};

class GotoLine : public ContextMenuTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoLine, OffersTheFirstLineAndMovesOnlyToALineThatExists) {
	OpenEditor(INDEX_TEXT);
	Show(Lines(3), 8, 8);  // the caret on the second line
	if (GetParam().answer)
		host::QueueRenameAnswer(String(GetParam().answer));
	else
		host::QueueCancel(host::ModalKind::Rename);
	ChooseFromMenu("Goto");
	const auto asked = Records(host::ModalKind::Rename);
	ASSERT_EQ(asked.size(), 1u);
	// The box offers " 1 " with its spaces, and giving that same text back moves to the first
	// line.
	EXPECT_EQ(asked[0].text.ToUtf8(), " 1 ");
	const Int32 expected = GetParam().expectedLine < 0 ? 1 : GetParam().expectedLine;
	EXPECT_EQ(Editor().LineFromPosition(Editor().GetCurrentPos()), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, GotoLine, ::testing::Values(
	GotoCase{"Offered", " 1 ", 0},
	GotoCase{"Third", "3", 2},
	GotoCase{"NotANumber", "abc", 0},
	GotoCase{"Empty", "", 0},
	GotoCase{"Zero", "0", -1},
	GotoCase{"Negative", "-4", -1},
	GotoCase{"SmallestInt32", "-2147483648", -1},
	GotoCase{"PastTheEnd", "5", -1},
	GotoCase{"FarPastTheEnd", "999999", -1},
	// Numbers beyond the Int32 range are numbers all the same, of lines no text has.
	GotoCase{"PastInt32", "2147483648", -1},
	GotoCase{"FarPastInt32", "99999999999", -1},
	GotoCase{"FarPastInt64", "99999999999999999999999", -1},
	GotoCase{"BelowInt32", "-2147483649", -1},
	GotoCase{"JustPastTheEnd", "4", -1},
	GotoCase{"Cancelled", nullptr, -1}),
	[](const ::testing::TestParamInfo<GotoCase>& info) { return std::string(info.param.name); });

TEST_F(ContextMenuTest, StyleColorReportsTheStyleAtTheCaretAndOffersItsColour) {
	OpenEditor(INDEX_CPP);
	// Position 1 is inside "if", so the caret's style is the keyword style, which the console
	// reports as 5.
	Show("if (a) return;", 1, 1);
	Editor().StyleSetFore(SCE_C_WORD, 0x3366CC);
	ClearConsole();
	host::QueueCancel(host::ModalKind::ChooseColor);
	ChooseFromMenu("Style Color");
	EXPECT_EQ(Console(), (std::vector<std::string>{"  ->  5  #0x3366CC"}));
	const auto offered = Records(host::ModalKind::ChooseColor);
	ASSERT_EQ(offered.size(), 1u);
	// Scintilla keeps colours with red in the low byte, so 0x3366CC offers red 0xCC as x and blue
	// 0x33 as z.
	EXPECT_DOUBLE_EQ(offered[0].color.x, 0xCC / 255.0);
	EXPECT_DOUBLE_EQ(offered[0].color.y, 0x66 / 255.0);
	EXPECT_DOUBLE_EQ(offered[0].color.z, 0x33 / 255.0);
	EXPECT_EQ(Editor().StyleGetFore(SCE_C_WORD), 0x3366CCu);  // cancelled: unchanged
}

TEST_F(ContextMenuTest, StyleColorWritesTheConfirmedColourToTheSelectedStyle) {
	OpenEditor(INDEX_CPP);
	Show("int a; // note", 7, 14);
	ClearConsole();
	// Each component truncated: 1.0 -> 255, 0.5 -> 127, 0.2 -> 51.
	host::QueueColorAnswer(Vector(1.0, 0.5, 0.2));
	ChooseFromMenu("Style Color");
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_EQ(Console()[0].rfind("// note  ->  2  #0x", 0), 0u) << Console()[0];
	// The answer 255, 127, 51 is packed with red in the low byte: 0x33 << 16 | 0x7F << 8 | 0xFF =
	// 0x337FFF. It is written to comment style 2, the style of the selection 7 to 14, "// note".
	EXPECT_EQ(Editor().StyleGetFore(SCE_C_COMMENTLINE), 0x337FFFu);
}

struct ColorCase {
	const char* name;
	const char* selected;  // "": nothing selected, the input box is asked
	const char* typed;     // nullptr: the input box is cancelled
	std::vector<std::string> console;
	bool chooser;          // the colour chooser opens on the id's colour (51, 102, 153)
};

class ColorLookUp : public ContextMenuTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorLookUp, EvaluatesTheIdAndShowsItsColour) {
	const ColorCase& c = GetParam();
	OpenEditor(INDEX_COFFEE);
	const std::string selected = c.selected;
	// The selection covers exactly the selected text, so an empty selected string leaves nothing
	// selected and the input box is asked.
	Show(selected + " tail", 0, static_cast<Int32>(selected.size()));
	// Id 7 names the colour 51, 102, 153 and id 9 is made to fail, so the cases can reach both the
	// chooser and the " ! GetColor " line.
	host::SetInterfaceColor(7, 51, 102, 153);
	host::FailInterfaceColor(9);
	if (c.typed)
		host::QueueRenameAnswer(String(c.typed));
	else
		host::QueueCancel(host::ModalKind::Rename);
	host::QueueCancel(host::ModalKind::ChooseColor);
	ClearConsole();
	ChooseFromMenu("Color");
	EXPECT_EQ(Console(), c.console);
	// The look-up only reads: the document keeps its text whatever the answer.
	EXPECT_EQ(Text(), selected + " tail");
	// The input box is asked, empty, only when nothing is selected.
	const auto asked = Records(host::ModalKind::Rename);
	ASSERT_EQ(asked.size(), selected.empty() ? 1u : 0u);
	if (!asked.empty()) {
		EXPECT_EQ(asked[0].text.ToUtf8(), "");
	}
	const auto offered = Records(host::ModalKind::ChooseColor);
	// The chooser opens only when the id gave a colour. A failure to compile, to evaluate or to
	// get the colour skips it.
	ASSERT_EQ(offered.size(), c.chooser ? 1u : 0u);
	if (c.chooser) {
		EXPECT_DOUBLE_EQ(offered[0].color.x, 51 / 255.0);
		EXPECT_DOUBLE_EQ(offered[0].color.y, 102 / 255.0);
		EXPECT_DOUBLE_EQ(offered[0].color.z, 153 / 255.0);
	}
}

// Each case lists its console lines in order: the expression and its value, then either the id's
// colour or the error that ended the look-up.
INSTANTIATE_TEST_SUITE_P(Cases, ColorLookUp, ::testing::Values(
	ColorCase{"TypedId", "", "7", {"7  =  7 ;", "7 51 102 153"}, true},
	ColorCase{"SelectedExpression", "3+4", "unused", {"3+4  =  7 ;", "7 51 102 153"}, true},
	// A byte-order mark that starts the document is no part of the expression.
	ColorCase{"SelectedAfterAByteOrderMark", "\xEF\xBB\xBF" "3+4", "unused", {"3+4  =  7 ;", "7 51 102 153"}, true},
	// A cancelled box leaves "return ;", which does not compile.
	ColorCase{"Cancelled", "", nullptr, {" ! compile ", " ! GetColor "}, false},
	ColorCase{"UnknownId", "", "9", {"9  =  9 ;", " ! GetColor "}, false},
	ColorCase{"NegativeId", "", "-3", {"-3  =  -3 ;", " ! GetColor "}, false},
	// An expression that fails, or gives no whole number, names no colour: its error is the
	// only line.
	ColorCase{"UndefinedName", "", "abc", {"abc  !  ReferenceError: identifier 'abc' undefined"}, false},
	ColorCase{"UndefinedInSum", "", "undefinedName + 1",
		{"undefinedName + 1  !  ReferenceError: identifier 'undefinedName' undefined"}, false},
	ColorCase{"NotANumber", "", "NaN", {"NaN  =  nan  ! not a colour id"}, false},
	ColorCase{"Fraction", "", "7.5", {"7.5  =  7.5000000  ! not a colour id"}, false},
	ColorCase{"Text", "", "\"7\"", {"\"7\"  =  7  ! not a colour id"}, false}),
	[](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST_F(ContextMenuTest, ColorStopsAnEndlessExpression) {
	OpenEditor(INDEX_COFFEE);
	Show("", 0, 0);
	host::SetInterfaceColor(0, 1, 2, 3);
	// 200 ms bounds the expression's run. The endless loop must be stopped and reported in the
	// single console line, with no chooser after it.
	host::SetCoffeeTimeLimit(200);
	host::QueueRenameAnswer(String("(function () { for (;;) {} })()"));
	ClearConsole();
	ChooseFromMenu("Color");
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_NE(Console()[0].find("ran longer than 200 ms and was stopped"), std::string::npos) << Console()[0];
	EXPECT_TRUE(Records(host::ModalKind::ChooseColor).empty());
}

TEST_F(ContextMenuTest, ColorWithoutAnEngineTakesTheTypedNumber) {
	OpenEditor(INDEX_CPP);
	Show("", 0, 0);
	host::SetInterfaceColor(7, 51, 102, 153);
	host::SetCoffeeMemoryLimit(1);  // no engine can be made
	host::QueueRenameAnswer(String("7"));
	ClearConsole();
	ChooseFromMenu("Color");
	// Without an engine, " ! cof " is reported and the typed text is read as a number, so the
	// colour of id 7 is still printed and offered.
	EXPECT_EQ(Console(), (std::vector<std::string>{" ! cof ", "7 51 102 153"}));
	EXPECT_EQ(Records(host::ModalKind::ChooseColor).size(), 1u);
}

TEST_F(ContextMenuTest, CoffeeExecuteRunsTheSelection) {
	OpenEditor(INDEX_COFFEE);
	Show("f(a, b, c) {return a+b+c;}", 0, 26);
	ClearConsole();
	ChooseFromMenu("COFFEE Execute");
	const std::vector<std::string> console = Console();
	// The selection 0 to 26 is the whole text. Other console lines may come before or after the
	// result, so only its presence is checked.
	EXPECT_NE(std::find(console.begin(), console.end(), "result = < 6 >"), console.end()) << ::testing::PrintToString(console);
}

TEST_F(ContextMenuTest, PythonExecuteRunsTheSelection) {
	OpenEditor(INDEX_PYTHON);
	// 21 is the text's length, so the whole function definition is selected.
	Show("def f():\n    return 1", 0, 21);
	ClearConsole();
	ChooseFromMenu("Python Execute");
	EXPECT_EQ(Console(), (std::vector<std::string>{"calling function  f ( )", "result= < 1 >"}));
}

// Build Symbols asks for the editor's own language: a C++ editor keeps its keyword lists.
TEST_F(ContextMenuTest, BuildSymbolsRefusesTextThatIsNotPython) {
	OpenEditor(INDEX_CPP);
	Show("int main() { return 0; }", 0, 0);
	const Int32 typeStyle = Editor().GetStyleAt(0);  // "int"
	ASSERT_NE(typeStyle, SCE_C_DEFAULT);
	ClearConsole();
	ChooseFromMenu("Build Symbols for AutoComplete.");
	// 3 is this editor's language index, the C++ one seen in m_language.
	EXPECT_EQ(Console(), (std::vector<std::string>{" wrong lang  3"}));
	// Styling the whole text again gives "int" its old style only if the C++ keyword lists were
	// left in place.
	Editor().Colourise(0, -1);
	EXPECT_EQ(Editor().GetStyleAt(0), typeStyle);
}

TEST_F(ContextMenuTest, FindAndReplaceOpenTheSharedDialog) {
	OpenEditor(INDEX_CPP);
	Show("one two one", 0, 3);
	// Each item's dialog is closed and the events pumped before the next item, so Replace is
	// checked opening the dialog from closed and not just finding it already open.
	for (const char* item : {"Find", "Replace"}) {
		SCOPED_TRACE(item);
		ChooseFromMenu(item);
		ASSERT_NE(g_searchReplaceDialog, nullptr);
		EXPECT_TRUE(g_searchReplaceDialog->IsOpen());
		g_searchReplaceDialog->Close();
		Pump();
	}
}

TEST_F(ContextMenuTest, SpellCheckMarksMisspeltWordsOfComments) {
	OpenEditor(INDEX_CPP);
	const std::string text = "int speling = 0; // a speling mistake, don't\n";
	Show(text, 0, 0);
	ChooseFromMenu("Spell Check Comments");
	// Searching from 20 skips the "speling" in the code at position 4 and finds the one after "//
	// a " in the comment.
	const Int32 inComment = static_cast<Int32>(text.find("speling", 20));
	EXPECT_EQ(Editor().SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_SPELLING, inComment), 1);
	EXPECT_EQ(Editor().SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_SPELLING, 4), 0);  // code
	// A word with an apostrophe inside a comment is not marked.
	EXPECT_EQ(Editor().SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_SPELLING,
	                                     static_cast<Int32>(text.find("don't"))), 0);
}

}  // namespace
