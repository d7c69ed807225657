/*
 * Tests the code-edit widget inside WidgetDialog: text round trips, readiness, multiple values,
 * undo on fill, import detection, settings, reporting of edits, saved view state, scrolling and
 * contracted folds. Each test builds a dialog from a settings container and opens it at 500 by
 * 300. It then drives the widget through its own methods, through host messages and keys, or
 * through its CScintillaImpl directly, and checks the editor's state.
 */
#include <string>

#include "WidgetFixture.h"

using host::testing::HostTest;

namespace {

// Every test opens its dialog at the same size; Editor returns the widget's own m_scintilla, so
// changes made through it act on the widget under test.
class WidgetTest : public HostTest {
protected:
	void Open(WidgetDialog& dialog) { ASSERT_TRUE(OpenSized(dialog, 500, 300)); }
	CScintillaImpl& Editor(WidgetDialog& dialog) { return dialog.edit.m_scintilla; }
};

// The text mixes two-, three- and four-byte UTF-8 sequences with a line break, and both GetText
// and GetTextInto must give back an equal String.
TEST_F(WidgetTest, TextRoundTripsExactlyAsHostStrings) {
	WidgetDialog dialog;
	Open(dialog);
	const String text("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\nzweite Zeile");
	ASSERT_TRUE(dialog.edit.SetText(text, false, false));
	EXPECT_EQ(dialog.edit.GetText(), text);
	String into;
	ASSERT_TRUE(dialog.edit.GetTextInto(into));
	EXPECT_EQ(into, text);
}

// The widget was never given settings: SetText and GetTextInto must both fail, and the output
// string must keep its old contents.
TEST_F(WidgetTest, NothingHappensBeforeSettingsAreApplied) {
	WidgetDialog dialog;
	CodeEditC4D unready(&dialog, 5);
	String out("unchanged");
	EXPECT_FALSE(unready.SetText(String("x"), false, false));
	EXPECT_FALSE(unready.GetTextInto(out));
	EXPECT_EQ(Utf8(out), "unchanged");
}

// The three bytes include a zero in the middle, so a length of 3 shows the text did not end at the
// zero.
TEST_F(WidgetTest, TextAfterAZeroCharacterIsKept) {
	WidgetDialog dialog;
	Open(dialog);
	const char bytes[] = {'a', '\0', 'b'};
	dialog.edit.SetText(String(bytes, 3, STRINGENCODING_UTF8), false, false);
	EXPECT_EQ(Editor(dialog).GetLength(), 3);
}

// A true second argument marks multiple values: the placeholder text is shown and the editor turns
// read-only.
TEST_F(WidgetTest, MultipleValuesAreReadOnlyUntilTheNextSingleValue) {
	WidgetDialog dialog;
	Open(dialog);
	dialog.edit.SetText(String("one"), false, false);
	dialog.edit.SetText(String("one"), true, false);
	EXPECT_EQ(Utf8(dialog.edit.GetText()), MULTIPLE_VALUES_TEXT);
	EXPECT_TRUE(Editor(dialog).GetReadOnly());
	// The single value equals the text shown before the multiple values.
	dialog.edit.SetText(String("one"), false, false);
	EXPECT_EQ(Utf8(dialog.edit.GetText()), "one");
	EXPECT_FALSE(Editor(dialog).GetReadOnly());
}

TEST_F(WidgetTest, FillWithoutUndoLeavesNothingToUndo) {
	WidgetDialog dialog;
	Open(dialog);
	dialog.edit.SetText(String("typed"), false, false);
	// ClearAll leaves a step to undo, so CanUndo being false after the fill shows that the earlier
	// history is gone too.
	Editor(dialog).ClearAll();
	dialog.edit.SetText(String("filled"), false, true);
	EXPECT_FALSE(Editor(dialog).CanUndo());
}

struct ImportCase {
	int leadingBlanks;
	bool savedView;
	Int32 expectedLanguage;
};

class ImportDetection : public WidgetTest, public ::testing::WithParamInterface<ImportCase> {};

// With no saved view, "import c4d" after 0 or 99 blanks switches the language to 2; after 100
// blanks it starts at character 100 and the language stays 0. A saved view keeps its own language
// value 3.
TEST_P(ImportDetection, SwitchesToPythonOnlyWithinTheFirstHundredCharacters) {
	const ImportCase& c = GetParam();
	BaseContainer settings;
	if (c.savedView) {
		BaseContainer view(1);
		view.SetInt32(2, 3);
		settings.SetContainer(SETTING_SAVED_VIEW, view);
	}
	WidgetDialog dialog(settings);
	Open(dialog);
	dialog.edit.SetText(String((std::string(c.leadingBlanks, ' ') + "import c4d\n").c_str()), false, false);
	EXPECT_EQ(dialog.edit.m_scintilla.editor.m_language, c.expectedLanguage);
}

INSTANTIATE_TEST_SUITE_P(Widget, ImportDetection, ::testing::Values(
	ImportCase{0, false, 2}, ImportCase{99, false, 2}, ImportCase{100, false, 0},
	ImportCase{0, true, 3}));

// Several expected values differ from the ones set: zoom 40 comes out as 30, tab width 8 as 4, and
// language 1 as lexer 3. Hide Fold leaves margin 2 at width 0, and the code page is UTF-8 whatever
// the settings.
TEST_F(WidgetTest, SettingsShapeTheEditor) {
	BaseContainer settings;
	settings.SetBool(SETTING_LINE_NUMBER, true);
	settings.SetBool(SETTING_HIDE_FOLD, true);
	settings.SetInt32(SETTING_ZOOM_LEVEL, 40);
	settings.SetInt32(SETTING_TAB_WIDTH, 8);
	settings.SetInt32(SETTING_LANGUAGE, 1);
	settings.SetBool(SETTING_WORD_WRAP, true);
	WidgetDialog dialog(settings);
	Open(dialog);
	CScintillaImpl& editor = Editor(dialog);
	EXPECT_GT(editor.GetMarginWidthN(0), 0);
	EXPECT_EQ(editor.GetMarginWidthN(2), 0);
	EXPECT_EQ(editor.GetZoom(), 30);
	EXPECT_EQ(editor.GetTabWidth(), 4);
	EXPECT_EQ(editor.GetLexer(), 3);
	EXPECT_EQ(editor.GetWrapMode(), SC_WRAP_WORD);
	EXPECT_EQ(editor.GetCodePage(), SC_CP_UTF8);
}

// Minimal mode sets all three margins to width 0 even though line numbers are requested, and it
// wraps words even though SETTING_WORD_WRAP is not set.
TEST_F(WidgetTest, MinimalModeHidesMarginsAndWraps) {
	BaseContainer settings;
	settings.SetBool(SETTING_MINIMAL_MODE, true);
	settings.SetBool(SETTING_LINE_NUMBER, true);
	WidgetDialog dialog(settings);
	Open(dialog);
	for (Int32 margin = 0; margin <= 2; ++margin)
		EXPECT_EQ(Editor(dialog).GetMarginWidthN(margin), 0) << margin;
	EXPECT_EQ(Editor(dialog).GetWrapMode(), SC_WRAP_WORD);
}

// The zoom change shows that UpdateSettings was applied, while the request to turn wrapping and
// minimal mode off had no effect.
TEST_F(WidgetTest, LiveSettingsNeverSwitchWrappingOrMinimalModeOff) {
	BaseContainer settings;
	settings.SetBool(SETTING_WORD_WRAP, true);
	settings.SetBool(SETTING_MINIMAL_MODE, true);
	WidgetDialog dialog(settings);
	Open(dialog);
	BaseContainer update;
	update.SetBool(SETTING_WORD_WRAP, false);
	update.SetBool(SETTING_MINIMAL_MODE, false);
	update.SetInt32(SETTING_ZOOM_LEVEL, 5);
	dialog.edit.UpdateSettings(update);
	EXPECT_EQ(Editor(dialog).GetWrapMode(), SC_WRAP_WORD);
	EXPECT_TRUE(dialog.edit.m_scintilla.editor.HasFlag(SCIFLAG_MINIMAL_MODE));
	EXPECT_EQ(Editor(dialog).GetZoom(), 5);
}

// Typing alone reports no edit. Enter is held down in the host's key state while it is sent, and
// that must report at least one edit; the "bLFC" message then reports exactly one more.
TEST_F(WidgetTest, EditsAreReportedOnEnterAndOnFocusLoss) {
	WidgetDialog dialog;
	Open(dialog);
	Click(100, 20);
	const int before = dialog.editsReported;
	Type("abc");
	EXPECT_EQ(dialog.editsReported, before);
	host::SetKeyDown(KEY_ENTER, true);
	Key(KEY_ENTER);
	host::SetKeyDown(KEY_ENTER, false);
	EXPECT_GT(dialog.editsReported, before);

	const int afterEnter = dialog.editsReported;
	BaseContainer focusLost(FourCC("bLFC"));
	BaseContainer answer;
	dialog.Message(focusLost, answer);
	EXPECT_EQ(dialog.editsReported, afterEnter + 1);
}

TEST_F(WidgetTest, ViewStateRoundTripsThroughLayoutData) {
	BaseContainer settings;
	settings.SetInt32(SETTING_LANGUAGE, 3);  // Python
	settings.SetBool(SETTING_LINE_NUMBER, true);
	WidgetDialog first(settings);
	Open(first);
	first.edit.SetText(String("alpha beta gamma"), false, false);
	Editor(first).SetZoom(3);
	Editor(first).SetSelection(6, 10);
	BaseContainer request(FourCC("layG"));
	BaseContainer view;
	EXPECT_EQ(first.Message(request, view), 1);
	EXPECT_EQ(view.GetId(), 1);

	BaseContainer restored;
	restored.SetContainer(SETTING_SAVED_VIEW, view);
	WidgetDialog second(restored);
	Open(second);
	second.edit.SetText(String("alpha beta gamma"), false, false);
	EXPECT_EQ(second.edit.m_scintilla.editor.m_language, 2);
	EXPECT_TRUE(second.edit.m_scintilla.editor.HasFlag(SCIFLAG_LINE_NUMBERS));
	EXPECT_EQ(Editor(second).GetZoom(), 3);
	EXPECT_EQ(Editor(second).GetSelectionStart(), 6);
	EXPECT_EQ(Editor(second).GetSelectionEnd(), 10);
}

// The view holds one colour entry: style 5 takes that colour, while style 1, which is not in the
// view, keeps a non-zero colour.
TEST_F(WidgetTest, PartialViewStateKeepsThemeColoursForMissingStyles) {
	BaseContainer view(1);
	view.SetInt32(2, 3);
	view.SetInt32(1005, 0x123456);
	BaseContainer settings;
	settings.SetContainer(SETTING_SAVED_VIEW, view);
	WidgetDialog dialog(settings);
	Open(dialog);
	EXPECT_EQ(Editor(dialog).StyleGetFore(5), 0x123456);
	EXPECT_NE(Editor(dialog).StyleGetFore(1), 0);
}

TEST_F(WidgetTest, ScrollGroupMovesTheEditor) {
	WidgetDialog dialog;
	Open(dialog);
	std::string text;
	for (int i = 0; i < 300; ++i)
		text += "line\n";
	dialog.edit.SetText(String(text.c_str()), false, false);
	const Int32 lineHeight = Editor(dialog).TextHeight(0);
	BaseContainer scrolled(FourCC("scrs"));
	scrolled.SetInt32(3, 40 * lineHeight);
	BaseContainer answer;
	dialog.Message(scrolled, answer);
	EXPECT_EQ(Editor(dialog).GetFirstVisibleLine(), 40);
}

// A contracted fold stays contracted through edits above it and restyles of the whole text,
// also when they lower the fold levels of its hidden lines; an edit inside it or on its header
// opens it.
TEST_F(WidgetTest, ContractedFoldFollowsEditsAboveAndInside) {
	BaseContainer settings;
	settings.SetInt32(SETTING_LANGUAGE, 1);  // C++
	WidgetDialog dialog(settings);
	Open(dialog);
	dialog.edit.SetText(String("namespace outer {\n"
	                           "int a;\n"
	                           "void f() {\n"
	                           "  int b;\n"
	                           "  int c;\n"
	                           "}\n"
	                           "int d;\n"
	                           "}\n"),
	                    false, false);
	CScintillaImpl& editor = Editor(dialog);
	editor.Colourise(0, -1);
	const auto visibleLines = [&editor] {
		std::string visible;
		for (Int32 line = 0; line < editor.GetLineCount(); ++line)
			visible += editor.GetLineVisible(line) ? 'v' : '-';
		return visible;
	};
	// Replaces one character at the given line and column, then restyles the whole text, as the
	// text below expects after each edit.
	const auto replaceCharacter = [&editor](Int32 line, Int32 column, const char* text) {
		const Int32 position = editor.PositionFromLine(line) + column;
		editor.SetTarget(position, position + 1);
		editor.ReplaceTarget(1, text);
		editor.Colourise(0, -1);
	};
	Int32 header = 2;
	ASSERT_NE(editor.GetFoldLevel(header) & SC_FOLDLEVELHEADERFLAG, 0);
	editor.ToggleFold(header);
	ASSERT_EQ(visibleLines(), "vvv---vvv");

	editor.InsertText(0, "int z;\n");
	editor.Colourise(0, -1);
	++header;
	EXPECT_EQ(visibleLines(), "vvvv---vvv");
	EXPECT_FALSE(editor.GetFoldExpanded(header));

	// Column 16 is the brace of "namespace outer {".
	replaceCharacter(1, 16, ";");  // "namespace outer {" loses its brace: every level below drops
	EXPECT_EQ(visibleLines(), "vvvv---vvv");
	EXPECT_FALSE(editor.GetFoldExpanded(header));

	// Inserting at the start of the fold's first hidden line must open it, so all 11 lines become
	// visible.
	editor.InsertText(editor.PositionFromLine(header + 1), "  int e;\n");
	EXPECT_EQ(visibleLines(), "vvvvvvvvvvv");
	EXPECT_TRUE(editor.GetFoldExpanded(header));

	// The body now has four hidden lines. Column 9 is the brace of "void f() {", and replacing it
	// removes the header, so every line becomes visible again.
	editor.ToggleFold(header);
	ASSERT_EQ(visibleLines(), "vvvv----vvv");
	replaceCharacter(header, 9, ";");  // "void f() {" is no header any more
	EXPECT_EQ(visibleLines(), "vvvvvvvvvvv");
}

// A paste opens a contracted fold as any other edit does: pasted inside it, after its header or
// over its header's brace, also while lines wrap (wrapping styles the text in the middle of the
// paste).
struct FoldPasteCase {
	// One paste: where the selection starts, how many characters it replaces, the clipboard text,
	// whether lines wrap, and the visibility pattern expected afterwards.
	const char* name;
	Int32 line;
	Int32 column;
	Int32 length;  // of the selection pasted over
	const char* clipboard;
	bool wrap;
	const char* visible;
};

std::ostream& operator<<(std::ostream& os, const FoldPasteCase& c) {
	return os << c.name;
}

class FoldPaste : public WidgetTest, public ::testing::WithParamInterface<FoldPasteCase> {};

// The click gives the editor focus so that Ctrl+V reaches it. Pump runs between the fold toggle
// and the paste, and after the paste every remaining header must be expanded.
TEST_P(FoldPaste, OpensAContractedFold) {
	const FoldPasteCase& c = GetParam();
	BaseContainer settings;
	settings.SetInt32(SETTING_LANGUAGE, 1);  // C++
	settings.SetBool(SETTING_WORD_WRAP, c.wrap);
	WidgetDialog dialog(settings);
	Open(dialog);
	Click(100, 20);
	dialog.edit.SetText(String("int a;\n"
	                           "int b;\n"
	                           "void f() {\n"
	                           "  int c;\n"
	                           "  int d;\n"
	                           "}\n"
	                           "int e;\n"),
	                    false, false);
	CScintillaImpl& editor = Editor(dialog);
	editor.Colourise(0, -1);
	const Int32 header = 2;
	ASSERT_NE(editor.GetFoldLevel(header) & SC_FOLDLEVELHEADERFLAG, 0);
	editor.ToggleFold(header);
	Pump();
	const Int32 position = editor.PositionFromLine(c.line) + c.column;
	editor.SetSel(position, position + c.length);
	CopyStringToClipboard(String(c.clipboard));
	Key('V', host::QUALIFIER_CTRL);

	std::string visible;
	for (Int32 line = 0; line < editor.GetLineCount(); ++line) {
		visible += editor.GetLineVisible(line) ? 'v' : '-';
		if (editor.GetFoldLevel(line) & SC_FOLDLEVELHEADERFLAG) {
			EXPECT_TRUE(editor.GetFoldExpanded(line)) << "line " << line;
		}
	}
	EXPECT_EQ(visible, c.visible);
}

// The text has 8 lines. The first four cases each add one line, giving 9 visible lines. Column 10
// is the end of "void f() {", and column 9 its brace; replacing the brace with ";" keeps 8 lines,
// all of them visible.
INSTANTIATE_TEST_SUITE_P(Widget, FoldPaste, ::testing::Values(
	FoldPasteCase{"inside", 3, 0, 0, "  int x;\n", false, "vvvvvvvvv"},
	FoldPasteCase{"inside_while_wrapping", 3, 0, 0, "  int x;\n", true, "vvvvvvvvv"},
	FoldPasteCase{"after_the_header", 2, 10, 0, "\n  int x;", false, "vvvvvvvvv"},
	FoldPasteCase{"after_the_header_while_wrapping", 2, 10, 0, "\n  int x;", true, "vvvvvvvvv"},
	FoldPasteCase{"over_the_brace", 2, 9, 1, ";", false, "vvvvvvvv"},
	FoldPasteCase{"over_the_brace_while_wrapping", 2, 9, 1, ";", true, "vvvvvvvv"}),
	[](const ::testing::TestParamInfo<FoldPasteCase>& info) { return std::string(info.param.name); });

}  // namespace
