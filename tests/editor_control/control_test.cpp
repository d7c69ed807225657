/*
 * Drives the editor control inside the host dialog with simulated clicks, keys and clipboard
 * contents, then checks the document text, caret, undo state, scroll reports, popup menu, initial
 * fields and painted pixels. Each test opens a fresh 400 by 200 dialog and clicks into the editor,
 * so key presses reach it. The parameterised suites cover another program's text pasted with
 * Ctrl+V, line-end conversion on paste, and copy and paste made only with keys, rectangular
 * selections included. Text with zero bytes goes in and out through explicit lengths, so no zero
 * ends a string early.
 */
#include <set>
#include <string>
#include <vector>

#include "EditorHostFixture.h"

using host::testing::HostTest;
using namespace std::string_literals;

namespace {

class EditorControlTest : public HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		ASSERT_TRUE(OpenSized(dialog, 400, 200));
		Click(20, 10);  // the editor takes the keyboard focus
	}

	// Every byte, a zero included.
	void PutOnClipboard(const std::string& utf8) {
		// The String is built from the data pointer and an explicit byte count. Without the count,
		// the text would stop at its first zero byte, and the zero-byte paste cases would lose
		// their tails.
		CopyStringToClipboard(String(utf8.data(), static_cast<Int32>(utf8.size()), STRINGENCODING_UTF8));
	}

	// The document's text, zero bytes included.
	void SetDocument(const std::string& text) {
		// AppendText takes an explicit length, so a zero byte in `text` stays in the document.
		// SetText takes a C string and would stop at the first zero.
		editor.ClearAll();
		editor.AppendText(static_cast<Int32>(text.size()), text.data());
	}

	EditorHostDialog dialog;
	CScintillaImpl& editor = dialog.wrapper;
};

TEST_F(EditorControlTest, TypedTextReachesTheDocument) {
	// Enter puts in a single "\n" because the fixture's dialog sets the LF end-of-line mode.
	Type("ab");
	Key(KEY_ENTER);
	Type("c");
	EXPECT_EQ(EditorText(editor), "ab\nc");
}

TEST_F(EditorControlTest, NonAsciiKeyTextIsInsertedAsUtf8) {
	// Key takes a key code, qualifiers and the text the key produces, and that text's bytes go in
	// as they are: é is C3 A9, € is E2 82 AC.
	Key('E', 0, "\xC3\xA9");
	Key(0x20AC, 0, "\xE2\x82\xAC");
	EXPECT_EQ(EditorText(editor), "\xC3\xA9\xE2\x82\xAC");
}

TEST_F(EditorControlTest, ScrollReportsReachTheParentDialog) {
	std::string text;
	for (int i = 0; i < 200; ++i)
		text += "line " + std::to_string(i) + "\n";
	editor.SetText(text.c_str());
	Pump();
	// Reports from setting the text are dropped, so only those caused by the scroll are looked at.
	dialog.reports.clear();
	dialog.wrapper.editor.ScrollToLine(50);
	const auto vertical = dialog.ReportsWithId(SCIREPORT_VERTICAL_POS);
	ASSERT_FALSE(vertical.empty());
	EXPECT_EQ(vertical.back().GetInt32(0), 50);

	// Emptying the document changes the scroll range, which the dialog must hear as a range
	// report.
	editor.SetText("");
	const auto range = dialog.ReportsWithId(SCIREPORT_SCROLL_RANGE);
	ASSERT_FALSE(range.empty());
	EXPECT_GE(range.back().GetInt32(2), 1);
}

TEST_F(EditorControlTest, NoScrollReportWithoutParentDialog) {
	// With no parent dialog set, the control has nowhere to send its reports, so the dialog's
	// Message records none.
	dialog.wrapper.editor.m_parentDialog = nullptr;
	dialog.reports.clear();
	editor.SetText("a\nb\nc\nd\n");
	dialog.wrapper.editor.ScrollToLine(2);
	EXPECT_TRUE(dialog.reports.empty());
}

TEST_F(EditorControlTest, CopyWithEmptySelectionLeavesClipboard) {
	PutOnClipboard("before");
	editor.SetText("hello");
	// Copy with an empty selection must keep the earlier clipboard contents. Copying 1..4 of
	// "hello" then gives "ell".
	editor.SetSel(2, 2);
	editor.Copy();
	String clip;
	GetStringFromClipboard(&clip);
	EXPECT_EQ(clip.ToUtf8(), "before");

	editor.SetSel(1, 4);
	editor.Copy();
	GetStringFromClipboard(&clip);
	EXPECT_EQ(clip.ToUtf8(), "ell");
}

// Text that another program put on the clipboard, pasted with Ctrl+V: it goes in at the caret
// (or over the selection) as it is, whatever its line feeds, with the document's line ends.
struct PasteCase {
	const char* name;
	const char* text;
	Int32 selStart;
	Int32 selEnd;
	std::string clipboard;
	std::string expected;
	Int32 caretAfter;
};

std::ostream& operator<<(std::ostream& os, const PasteCase& c) {
	return os << c.name;
}

class OtherProgramsText : public EditorControlTest, public ::testing::WithParamInterface<PasteCase> {};

// The wrapper's modified flag leaves the save point with the paste and is back with its undo.
TEST_P(OtherProgramsText, PastesAsItIsInOneUndoStep) {
	const PasteCase& c = GetParam();
	// The undo stack is emptied and a save point set, so exactly one Ctrl+Z must restore the text
	// and leave nothing to undo. This shows that the paste was a single step.
	editor.SetText(c.text);
	editor.EmptyUndoBuffer();
	editor.SetSavePoint();
	ASSERT_FALSE(editor.IsModified());
	editor.SetSel(c.selStart, c.selEnd);
	PutOnClipboard(c.clipboard);
	Key('V', host::QUALIFIER_CTRL);
	EXPECT_EQ(EditorText(editor), c.expected);
	EXPECT_EQ(editor.GetCurrentPos(), c.caretAfter);
	EXPECT_TRUE(editor.IsModified());
	Key('Z', host::QUALIFIER_CTRL);
	EXPECT_EQ(EditorText(editor), c.text);
	EXPECT_FALSE(editor.CanUndo());
	EXPECT_FALSE(editor.IsModified());
}

// Worked example, line_inside_a_line: caret 5 lies after the "t" of "two", the four bytes "abc\n"
// go in there, and the caret ends at 5 + 4 = 9. In cr_lf_lines each "\r\n" becomes "\n", so three
// bytes go in and the caret ends at 5. In line_ends_after_a_zero_byte seven bytes go in, giving 8.
INSTANTIATE_TEST_SUITE_P(Clipboard, OtherProgramsText, ::testing::Values(
	PasteCase{"line_at_line_start", "one\ntwo", 4, 4, "abc\n", "one\nabc\ntwo", 8},
	// A line with its line feed stays at the caret, not at the line's start.
	PasteCase{"line_inside_a_line", "one\ntwo", 5, 5, "abc\n", "one\ntabc\nwo", 9},
	PasteCase{"line_feed_inside", "ab = 1;\ncd = 2;\nxyz\n", 17, 17, "1;\ncd", "ab = 1;\ncd = 2;\nx1;\ncdyz\n", 22},
	PasteCase{"over_a_selection", "one\ntwo", 4, 7, "abc\n", "one\nabc\n", 8},
	PasteCase{"leading_feed", "one", 1, 1, "\nab", "o\nabne", 4},
	// Lines each ended by a line feed are no column.
	PasteCase{"lines_ended", "1234\n1234\n", 2, 2, "ab\ncd\n", "12ab\ncd\n34\n1234\n", 8},
	PasteCase{"lines_not_ended", "xy", 1, 1, "a\nb\nc", "xa\nb\ncy", 6},
	PasteCase{"cr_lf_lines", "xy", 1, 1, "a\r\nb\r\n", "xa\nb\ny", 5},
	// A zero byte is text like any other: the bytes after it and their line ends go in too.
	PasteCase{"zero_byte", "ab", 1, 1, "x\0y"s, "ax\0yb"s, 4},
	PasteCase{"line_ends_after_a_zero_byte", "ab", 1, 1, "\0x\r\ny\rz\0"s, "a\0x\ny\nz\0b"s, 8}),
	[](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// Line ends of another program's text take the document's end-of-line mode as they are
// pasted, unless the conversion is switched off.
struct LineEndCase {
	const char* name;
	Int32 eolMode;
	bool convert;
	std::string clipboard;
	std::string expected;
};

std::ostream& operator<<(std::ostream& os, const LineEndCase& c) {
	return os << c.name;
}

class PastedLineEnds : public EditorControlTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(PastedLineEnds, TakeTheDocumentsMode) {
	const LineEndCase& c = GetParam();
	editor.SetEOLMode(c.eolMode);
	editor.SetPasteConvertEndings(c.convert);
	// The document starts empty, so after the paste the caret must sit at the end of the expected
	// text.
	editor.SetText("");
	PutOnClipboard(c.clipboard);
	Key('V', host::QUALIFIER_CTRL);
	EXPECT_EQ(EditorText(editor), c.expected);
	EXPECT_EQ(editor.GetCurrentPos(), static_cast<Int32>(c.expected.size()));
}

// Each "\r\n", lone "\r" and lone "\n" counts as one line end, so "d\r\r\n" gives two of them and
// "e\n\rf" gives two. With the conversion off, every byte stays as it was.
INSTANTIATE_TEST_SUITE_P(Modes, PastedLineEnds, ::testing::Values(
	LineEndCase{"to_lf", SC_EOL_LF, true, "a\r\nb\rc\nd\r\r\ne\n\rf", "a\nb\nc\nd\n\ne\n\nf"},
	LineEndCase{"to_cr_lf", SC_EOL_CRLF, true, "a\r\nb\rc\nd\r\r\ne\n\rf",
		"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf"},
	LineEndCase{"to_cr", SC_EOL_CR, true, "a\r\nb\rc\nd\r\r\ne\n\rf", "a\rb\rc\rd\r\re\r\rf"},
	LineEndCase{"ends_on_a_cr", SC_EOL_LF, true, "a\r", "a\n"},
	LineEndCase{"zero_bytes_around_line_ends", SC_EOL_CRLF, true, "\0\n\0\r\0"s, "\0\r\n\0\r\n\0"s},
	LineEndCase{"unconverted", SC_EOL_LF, false, "a\r\nb\0\rc"s, "a\r\nb\0\rc"s}),
	[](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

// A user's copy and paste with the keyboard: a selection made with keys, Ctrl+C, keys that
// move the caret, Ctrl+V. A rectangular selection pastes back as a column, every other one
// as the text it was.
struct KeyPress {
	Int32 key;
	Int32 qualifiers;
};

// Shift with Alt and the arrow keys extends a rectangular selection. Plain Shift extends a stream
// selection.
constexpr Int32 SHIFT = host::QUALIFIER_SHIFT;
constexpr Int32 SHIFT_ALT = host::QUALIFIER_SHIFT | host::QUALIFIER_ALT;

struct CopyPasteCase {
	const char* name;
	std::string text;
	Int32 caret;
	std::vector<KeyPress> select;
	std::vector<KeyPress> move;
	std::string expected;
};

std::ostream& operator<<(std::ostream& os, const CopyPasteCase& c) {
	return os << c.name;
}

class CopyAndPaste : public EditorControlTest, public ::testing::WithParamInterface<CopyPasteCase> {
protected:
	// Each press is sent with its qualifiers and no text of its own.
	void Press(const std::vector<KeyPress>& keys) {
		for (const KeyPress& press : keys)
			Key(press.key, press.qualifiers);
	}
};

TEST_P(CopyAndPaste, ByKeysPastesWhatWasCopiedInOneUndoStep) {
	const CopyPasteCase& c = GetParam();
	// SetDocument is used so the zero-byte cases keep their zeros. The undo buffer is emptied so
	// that one Ctrl+Z must give back the original text.
	SetDocument(c.text);
	editor.EmptyUndoBuffer();
	editor.SetSel(c.caret, c.caret);
	editor.ChooseCaretX();  // the column the caret keeps going up and down, as a click leaves it
	Press(c.select);
	Key('C', host::QUALIFIER_CTRL);
	Press(c.move);
	Key('V', host::QUALIFIER_CTRL);
	EXPECT_EQ(EditorText(editor), c.expected);
	Key('Z', host::QUALIFIER_CTRL);
	EXPECT_EQ(EditorText(editor), c.text);
	EXPECT_FALSE(editor.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Keyboard, CopyAndPaste, ::testing::Values(
	CopyPasteCase{"lines_over_themselves", "A1\nB2\nC3\nD4\n", 0, {{KEY_DOWN, SHIFT}, {KEY_DOWN, SHIFT}}, {},
		"A1\nB2\nC3\nD4\n"},
	CopyPasteCase{"lines_at_a_line_start", "A1\nB2\nC3\nD4\n", 0, {{KEY_DOWN, SHIFT}, {KEY_DOWN, SHIFT}},
		{{KEY_DOWN, 0}}, "A1\nB2\nC3\nA1\nB2\nD4\n"},
	CopyPasteCase{"line_end_inside", "ab = 1;\ncd = 2;\nxyz\n", 5,
		{{KEY_RIGHT, SHIFT}, {KEY_RIGHT, SHIFT}, {KEY_RIGHT, SHIFT}, {KEY_RIGHT, SHIFT}, {KEY_RIGHT, SHIFT}},
		{{KEY_DOWN, 0}, {KEY_LEFT, 0}}, "ab = 1;\ncd = 2;\nx1;\ncdyz\n"},
	CopyPasteCase{"column_at_the_start", "1234\n1234\n1234\n", 1,
		{{KEY_DOWN, SHIFT_ALT}, {KEY_RIGHT, SHIFT_ALT}, {KEY_RIGHT, SHIFT_ALT}}, {{KEY_HOME, host::QUALIFIER_CTRL}},
		"231234\n231234\n1234\n"},
	CopyPasteCase{"column_over_itself", "1234\n1234\n1234\n", 1,
		{{KEY_DOWN, SHIFT_ALT}, {KEY_RIGHT, SHIFT_ALT}, {KEY_RIGHT, SHIFT_ALT}}, {}, "1234\n1234\n1234\n"},
	CopyPasteCase{"zero_byte_over_itself", "a\0b\nc"s, 0, {{KEY_DOWN, SHIFT}, {KEY_RIGHT, SHIFT}}, {}, "a\0b\nc"s},
	CopyPasteCase{"zero_byte_at_the_end", "a\0b\nc"s, 0, {{KEY_DOWN, SHIFT}, {KEY_RIGHT, SHIFT}},
		{{KEY_END, host::QUALIFIER_CTRL}}, "a\0b\nca\0b\nc"s},
	CopyPasteCase{"zero_byte_in_a_column", "a\0b\na\0b\n"s, 1, {{KEY_DOWN, SHIFT_ALT}, {KEY_RIGHT, SHIFT_ALT}},
		{{KEY_HOME, host::QUALIFIER_CTRL}}, "\0a\0b\n\0a\0b\n"s}),
	[](const ::testing::TestParamInfo<CopyPasteCase>& info) { return std::string(info.param.name); });

TEST_F(EditorControlTest, AColumnCopyReplacedOnTheClipboardPastesAsText) {
	editor.SetText("1234\n1234\n");
	editor.SetSel(1, 1);
	editor.ChooseCaretX();
	Key(KEY_DOWN, SHIFT_ALT);
	Key(KEY_RIGHT, SHIFT_ALT);
	Key('C', host::QUALIFIER_CTRL);
	// A copy from another program replaces the column on the clipboard. The paste at offset 0 must
	// then insert plain lines, not a column.
	PutOnClipboard("ab\ncd\n");  // another program's copy
	editor.SetSel(0, 0);
	Key('V', host::QUALIFIER_CTRL);
	EXPECT_EQ(EditorText(editor), "ab\ncd\n1234\n1234\n");

}

TEST_F(EditorControlTest, ALargePasteOfLinesKeepsItsLastLineFeed) {
	std::string lines;
	// A paste of over a million bytes checks that the text's final line feed survives.
	for (int i = 0; lines.size() < 1000000; ++i)
		lines += "line " + std::to_string(i) + "\n";
	editor.SetText("");
	PutOnClipboard(lines);
	Key('V', host::QUALIFIER_CTRL);
	const std::string pasted = EditorText(editor);
	// The sizes are compared first so a failure shows two numbers. The contents are compared with
	// EXPECT_TRUE so a failure does not print megabytes of text.
	EXPECT_EQ(pasted.size(), lines.size());
	EXPECT_TRUE(pasted == lines);
}

TEST_F(EditorControlTest, PasteWithoutStringOnClipboardChangesNothing) {
	// With no string on the clipboard, Paste must leave the document as it was.
	host::ClearClipboard();
	editor.SetText("keep");
	editor.Paste();
	EXPECT_EQ(EditorText(editor), "keep");
}

// Counts the notifications that reach the wrapper.
class CountingWrapper : public CScintillaImpl {
public:
	// Counts every notification before passing it on, so the wrapper behaves as before.
	Int32 HandleNotification(const SCNotification& notification) override {
		++notifications;
		return CScintillaImpl::HandleNotification(notification);
	}
	int notifications = 0;
};

TEST_F(EditorControlTest, PasteSendsNoNotificationsToTheWrapper) {
	// A second wrapper is given the dialog's area through its own record. Its mask takes every
	// modification event, so SetText must produce notifications. This proves the counter works
	// before the paste is shown to produce none.
	CountingWrapper wrapper;
	WindowData record(&dialog.area, &wrapper.editor);
	wrapper.editor.MainWindow() = &record;
	wrapper.SetModEventMask(SC_MODEVENTMASKALL);
	wrapper.SetText("x");
	EXPECT_GT(wrapper.notifications, 0);
	wrapper.notifications = 0;
	PutOnClipboard("pasted");
	wrapper.Paste();
	EXPECT_EQ(wrapper.notifications, 0);
	// After the paste, the busy flag must be cleared again.
	EXPECT_FALSE(wrapper.editor.HasFlag(SCIFLAG_BUSY));
}

TEST_F(EditorControlTest, UnknownMessageReachesDefWndProcWithOneConsoleLine) {
	ClearConsole();
	// Message 9999 is not handled by the editor. It falls through to DefWndProc, which returns 0
	// and prints exactly one console line.
	EXPECT_EQ(editor.SendEditorMessage(9999, 0, 0), 0);
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_EQ(Console()[0], " DefWndProc  9999");
}

TEST_F(EditorControlTest, PopupEntriesCarryIconAndDisabledMarkers) {
	ScintillaC4D& control = dialog.wrapper.editor;
	// The popup is built at a point, and each entry's string carries its markers. "&i<number>&"
	// names an icon, and "&d&" marks Undo as disabled on a document with nothing to undo.
	control.ContextMenuAt(Scintilla::Point(0, 0));
	const BaseContainer& menu = control.m_popupMenu;
	EXPECT_EQ(menu.GetString(SCI_POPUP_ID_BASE + 10).ToUtf8(), "Undo&i12105&&d&");
	EXPECT_EQ(menu.GetString(SCI_POPUP_ID_BASE + 16).ToUtf8(), "Select All&i200&");
	Int32 separators = 0;
	// GetIndexId returns NOTOK past the last entry. Entries with id 0 are the separators.
	for (Int32 i = 0; menu.GetIndexId(i) != NOTOK; ++i)
		if (menu.GetIndexId(i) == 0)
			++separators;
	EXPECT_EQ(separators, 2);
}

TEST_F(EditorControlTest, FreshControlHasItsInitialFields) {
	// Constructed with no wrapper, the control answers a message meant for the wrapper with -1.
	// Swatch ranges start at -1, shown at the first index and at index 254.
	ScintillaC4D fresh(nullptr);
	EXPECT_EQ(fresh.m_flags, SCIFLAG_BUFFERED_DRAW);
	EXPECT_EQ(fresh.m_monospace, 1);
	EXPECT_EQ(fresh.m_nextSwatchIndicator, SWATCH_FIRST_INDICATOR);
	EXPECT_EQ(fresh.m_autoCompleteMinChars, 2);
	EXPECT_EQ(fresh.m_swatchStart[0], -1);
	EXPECT_EQ(fresh.m_swatchEnd[254], -1);
	EXPECT_EQ(fresh.SendToWrapper(SCI_GETLENGTH, 0, 0), -1);
}

}  // namespace

namespace {

// Colours of the pixels inside a box of the window.
std::set<uint32_t> ColoursIn(const host::Canvas& canvas, Int32 x0, Int32 y0, Int32 x1, Int32 y1) {
	// Each pixel is packed as 0xRRGGBB, with alpha dropped. The box is half-open, so columns x1
	// and rows y1 are not read.
	std::set<uint32_t> colours;
	for (Int32 y = y0; y < y1; ++y)
		for (Int32 x = x0; x < x1; ++x) {
			const host::Rgba p = canvas.PixelAt(x, y);
			colours.insert((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
		}
	return colours;
}

TEST_F(EditorControlTest, PaintsTypedTextIntoItsArea) {
	Type("hello");
	Pump();
	// The PNG is written beside the build output, so the painting can be looked at.
	Png(std::string(QUENZIL_BINARY_DIR) + "/editor_control_paint.png");
	const Int32 lineHeight = dialog.wrapper.TextHeight(0);
	ASSERT_GT(lineHeight, 0);
	const host::Box box = host::AreaBox(dialog.area);
	// The first line holds glyph pixels of more than one shade; the empty line below does not.
	EXPECT_GT(ColoursIn(Pixels(), box.x + 40, box.y, box.x + 120, box.y + lineHeight).size(), 2u);
	EXPECT_LE(ColoursIn(Pixels(), box.x + 40, box.y + 2 * lineHeight, box.x + 120, box.y + 3 * lineHeight).size(), 1u);
}

}  // namespace
