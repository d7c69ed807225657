#include <set>
#include <string>

#include "EditorHostFixture.h"

using host::testing::HostTest;

namespace {

class EditorControlTest : public HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		ASSERT_TRUE(OpenSized(dialog, 400, 200));
		Click(20, 10);  // the editor takes the keyboard focus
	}

	void PutOnClipboard(const std::string& utf8) { CopyStringToClipboard(String(utf8.c_str())); }

	EditorHostDialog dialog;
	CScintillaImpl& editor = dialog.wrapper;
};

TEST_F(EditorControlTest, TypedTextReachesTheDocument) {
	Type("ab");
	Key(KEY_ENTER);
	Type("c");
	EXPECT_EQ(EditorText(editor), "ab\nc");
}

TEST_F(EditorControlTest, NonAsciiKeyTextIsInsertedAsUtf8) {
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
	dialog.reports.clear();
	dialog.wrapper.editor.ScrollToLine(50);
	const auto vertical = dialog.ReportsWithId(SCIREPORT_VERTICAL_POS);
	ASSERT_FALSE(vertical.empty());
	EXPECT_EQ(vertical.back().GetInt32(0), 50);

	editor.SetText("");
	const auto range = dialog.ReportsWithId(SCIREPORT_SCROLL_RANGE);
	ASSERT_FALSE(range.empty());
	EXPECT_GE(range.back().GetInt32(2), 1);
}

TEST_F(EditorControlTest, NoScrollReportWithoutParentDialog) {
	dialog.wrapper.editor.m_parentDialog = nullptr;
	dialog.reports.clear();
	editor.SetText("a\nb\nc\nd\n");
	dialog.wrapper.editor.ScrollToLine(2);
	EXPECT_TRUE(dialog.reports.empty());
}

TEST_F(EditorControlTest, CopyWithEmptySelectionLeavesClipboard) {
	PutOnClipboard("before");
	editor.SetText("hello");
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

struct PasteCase {
	const char* name;
	const char* text;
	Int32 selStart;
	Int32 selEnd;
	const char* clipboard;
	const char* expected;
};

class PasteKinds : public EditorControlTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteKinds, InfersTheKindFromLineFeedsAndIsOneUndoStep) {
	const PasteCase& c = GetParam();
	editor.SetText(c.text);
	editor.EmptyUndoBuffer();
	editor.SetSel(c.selStart, c.selEnd);
	PutOnClipboard(c.clipboard);
	editor.Paste();
	EXPECT_EQ(EditorText(editor), c.expected);
	editor.Undo();
	EXPECT_EQ(EditorText(editor), c.text);
	EXPECT_FALSE(editor.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PasteKinds, ::testing::Values(
	// One line feed, not first, empty selection: the line goes in at the caret's line start.
	PasteCase{"line", "one\ntwo", 5, 5, "abc\n", "one\nabc\ntwo"},
	// One letter, a line feed and one letter: a line paste with an added line end.
	PasteCase{"line_without_end", "one\ntwo", 5, 5, "x\ny", "one\nx\ny\ntwo"},
	// The same text over a selection replaces it at its start.
	PasteCase{"selection", "one\ntwo", 4, 7, "abc\n", "one\nabc\n"},
	// A line feed that is the first character makes an ordinary paste.
	PasteCase{"leading_feed", "one", 1, 1, "\nab", "o\nabne"},
	// Two lines each ended by a line feed: rectangular, column by column.
	PasteCase{"rectangular", "1234\n1234\n", 2, 2, "ab\ncd\n", "12ab34\n12cd34\n"},
	// A third line without a line feed: ordinary again.
	PasteCase{"three_lines", "xy", 1, 1, "a\nb\nc", "xa\nb\ncy"}),
	[](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST_F(EditorControlTest, LinePasteMovesCaretBehindTheInsertedLine) {
	editor.SetText("one\ntwo");
	editor.SetSel(4, 4);  // at the start of "two"
	PutOnClipboard("abc\n");
	editor.Paste();
	EXPECT_EQ(editor.GetCurrentPos(), 8);
}

TEST_F(EditorControlTest, PasteWithoutStringOnClipboardChangesNothing) {
	host::ClearClipboard();
	editor.SetText("keep");
	editor.Paste();
	EXPECT_EQ(EditorText(editor), "keep");
}

// Counts the notifications that reach the wrapper.
class CountingWrapper : public CScintillaImpl {
public:
	Int32 HandleNotification(const SCNotification& notification) override {
		++notifications;
		return CScintillaImpl::HandleNotification(notification);
	}
	int notifications = 0;
};

TEST_F(EditorControlTest, PasteSendsNoNotificationsToTheWrapper) {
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
	EXPECT_FALSE(wrapper.editor.HasFlag(SCIFLAG_BUSY));
}

TEST_F(EditorControlTest, UnknownMessageReachesDefWndProcWithOneConsoleLine) {
	ClearConsole();
	EXPECT_EQ(editor.SendEditorMessage(9999, 0, 0), 0);
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_EQ(Console()[0], " DefWndProc  9999");
}

TEST_F(EditorControlTest, PopupEntriesCarryIconAndDisabledMarkers) {
	ScintillaC4D& control = dialog.wrapper.editor;
	control.ContextMenuAt(Scintilla::Point(0, 0));
	const BaseContainer& menu = control.m_popupMenu;
	EXPECT_EQ(menu.GetString(SCI_POPUP_ID_BASE + 10).ToUtf8(), "Undo&i12105&&d&");
	EXPECT_EQ(menu.GetString(SCI_POPUP_ID_BASE + 16).ToUtf8(), "Select All&i200&");
	Int32 separators = 0;
	for (Int32 i = 0; menu.GetIndexId(i) != NOTOK; ++i)
		if (menu.GetIndexId(i) == 0)
			++separators;
	EXPECT_EQ(separators, 2);
}

TEST_F(EditorControlTest, FreshControlHasItsInitialFields) {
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
	Png(std::string(QUENZIL_BINARY_DIR) + "/editor_control_paint.png");
	const Int32 lineHeight = dialog.wrapper.TextHeight(0);
	ASSERT_GT(lineHeight, 0);
	const host::Box box = host::AreaBox(dialog.area);
	// The first line holds glyph pixels of more than one shade; the empty line below does not.
	EXPECT_GT(ColoursIn(Pixels(), box.x + 40, box.y, box.x + 120, box.y + lineHeight).size(), 2u);
	EXPECT_LE(ColoursIn(Pixels(), box.x + 40, box.y + 2 * lineHeight, box.x + 120, box.y + 3 * lineHeight).size(), 1u);
}

}  // namespace
