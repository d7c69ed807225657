// The scroll road between the editor and the custom GUI's scroll group, both ways, and the
// horizontal position reported on the console at debug level 1.
#include <algorithm>
#include <string>

#include "ShellFixture.h"

namespace {

std::string Lines(int count) {
	std::string text;
	for (int i = 0; i < count; ++i)
		text += "line " + std::to_string(i) + "\n";
	return text;
}

// The editor's view is rarely a whole number of rows high: the scroll area adds the pixels
// below the last whole row, so that the bar's travel is the editor's.
Int32 BelowLastRow(CScintillaImpl& editor) {
	const Scintilla::PRectangle client = editor.editor.ClientRectangle();
	return static_cast<Int32>(client.bottom - client.top) % editor.TextHeight(0);
}

class ScrollTest : public OpenParameterTest {
protected:
	iScintillaGui& Open(const host::DescriptionKeywords& keywords) {
		dialog = OpenParameter(keywords, Lines(300));
		EXPECT_NE(dialog, nullptr);
		return *GuiOf(*dialog);
	}
};

TEST_F(ScrollTest, TheScrollGroupFollowsTheEditorAndMovesIt) {
	iScintillaGui& gui = Open({});
	CScintillaImpl& editor = gui.m_edit.m_scintilla;
	const Int32 lineHeight = editor.TextHeight(0);
	ASSERT_GT(lineHeight, 0);
	const host::Gadget* group = host::FindGadget(gui, IDC_SCINTILLA_SCROLLGROUP);
	ASSERT_NE(group, nullptr);
	// The scroll area is as tall as the whole text (301 lines with the last, empty one).
	const host::Gadget* area = host::FindGadget(gui, IDC_SCINTILLA_SCROLLAREA);
	ASSERT_NE(area, nullptr);
	EXPECT_EQ(area->box.h, 301 * lineHeight + BelowLastRow(editor));
	EXPECT_GE(group->contentH, area->box.h);

	Send(editor, SCI_SETFIRSTVISIBLELINE, 40);
	Pump();
	EXPECT_EQ(group->offsetY, 40 * lineHeight);

	ASSERT_TRUE(host::ScrollGroupTo(*dialog, IDC_SCINTILLA_SCROLLGROUP, 0, 100 * lineHeight + lineHeight / 2));
	Pump();
	EXPECT_EQ(editor.GetFirstVisibleLine(), 100);
}

// A loaded text shows its end; the scroll group's bar shows the same place at once, not after
// the next edit.
TEST_F(ScrollTest, AfterLoadingTheBarMatchesTheView) {
	iScintillaGui& gui = Open({});
	CScintillaImpl& editor = gui.m_edit.m_scintilla;
	const host::Gadget* group = host::FindGadget(gui, IDC_SCINTILLA_SCROLLGROUP);
	ASSERT_NE(group, nullptr);
	const Int32 first = editor.GetFirstVisibleLine();
	ASSERT_GT(first, 250);
	// As far down as the group goes: its view is a few pixels taller than the editor's lines.
	EXPECT_NEAR(group->offsetY, first * editor.TextHeight(0), editor.TextHeight(0));
}

// A paste keeps the scroll group in step with the editor, by the keys and by the menu: its
// area grows with the lines a paste adds below the view, and its bar follows the view when a
// paste takes away lines above it, also when it puts as many back.
constexpr const char* TEN_LINES = "x\nx\nx\nx\nx\nx\nx\nx\nx\nx\n";

struct PasteScrollCase {
	const char* name;
	bool byMenu;
	Int32 firstLine;
	Int32 anchorLine;
	Int32 caretLine;
	const char* clipboard;
	Int32 lines;
	Int32 firstLineAfter;
};

std::ostream& operator<<(std::ostream& os, const PasteScrollCase& c) {
	return os << c.name;
}

class PasteScroll : public ScrollTest, public ::testing::WithParamInterface<PasteScrollCase> {};

TEST_P(PasteScroll, KeepsTheScrollGroupInStep) {
	const PasteScrollCase& c = GetParam();
	iScintillaGui& gui = Open({});
	CScintillaImpl& editor = gui.m_edit.m_scintilla;
	const host::Gadget* group = host::FindGadget(gui, IDC_SCINTILLA_SCROLLGROUP);
	const host::Gadget* area = host::FindGadget(gui, IDC_SCINTILLA_SCROLLAREA);
	ASSERT_NE(group, nullptr);
	ASSERT_NE(area, nullptr);
	const host::Box box = host::AreaBox(gui.m_edit.m_area);
	Click(box.x + box.w / 2, box.y + box.h / 2);  // the keyboard focus
	Send(editor, SCI_SETFIRSTVISIBLELINE, c.firstLine);
	editor.SetSel(editor.PositionFromLine(c.anchorLine), editor.PositionFromLine(c.caretLine));
	Pump();
	ASSERT_EQ(editor.GetFirstVisibleLine(), c.firstLine);
	CopyStringToClipboard(String(c.clipboard));
	if (c.byMenu) {
		host::QueuePopupAnswerByLabel(String("Paste"));
		RightClick(box.x + box.w / 2, box.y + box.h / 2);
	} else {
		Key('V', host::QUALIFIER_CTRL);
	}
	const Int32 lineHeight = editor.TextHeight(0);
	ASSERT_EQ(editor.GetLineCount(), c.lines);
	ASSERT_EQ(editor.GetFirstVisibleLine(), c.firstLineAfter);
	EXPECT_EQ(area->box.h, c.lines * lineHeight + BelowLastRow(editor));
	EXPECT_EQ(group->offsetY, c.firstLineAfter * lineHeight);
}

INSTANTIATE_TEST_SUITE_P(KeysAndMenu, PasteScroll, ::testing::Values(
	PasteScrollCase{"lines_added_by_keys", false, 0, 0, 0, "a\nb\nc\n", 304, 0},
	PasteScrollCase{"lines_added_by_the_menu", true, 0, 0, 0, "a\nb\nc\n", 304, 0},
	PasteScrollCase{"lines_above_taken_by_keys", false, 40, 30, 50, "x", 281, 20},
	PasteScrollCase{"lines_above_taken_by_the_menu", true, 40, 30, 50, "x", 281, 20},
	PasteScrollCase{"lines_above_replaced_by_keys", false, 35, 30, 40, TEN_LINES, 301, 25},
	PasteScrollCase{"lines_above_replaced_by_the_menu", true, 35, 30, 40, TEN_LINES, 301, 25}),
	[](const ::testing::TestParamInfo<PasteScrollCase>& info) { return std::string(info.param.name); });

// With wrapping and line numbers, lines wrap at the text area's right edge for the margin's
// final width (it grows with the line count while the text loads): no text is hidden.
TEST_F(ScrollTest, WrappedLinesFitBesideTheGrownLineNumberMargin) {
	for (const int lines : {30, 2000}) {
		std::string text;
		for (int i = 0; i < lines; ++i)
			text += "word " + std::to_string(i) + " " + std::string(60, 'x') + " and some more words to wrap\n";
		dialog = OpenParameter({{"LINE_NUMBER", "1"}, {"WORD_WRAP", "1"}}, text, 400, 300);
		ASSERT_NE(dialog, nullptr);
		CScintillaImpl& editor = GuiOf(*dialog)->m_edit.m_scintilla;
		const Scintilla::PRectangle client = editor.editor.ClientRectangle();
		const Int32 right = static_cast<Int32>(client.right);
		const Int32 firstLine = editor.GetFirstVisibleLine();
		const Int32 start = editor.PositionFromLine(static_cast<Int32>(Send(editor, SCI_DOCLINEFROMVISIBLE, firstLine)));
		Int32 rightmost = 0;
		bool wrapped = false;
		for (Int32 p = start; p + 1 < editor.GetLength(); ++p) {
			if (editor.GetCharAt(p) == '\n')
				continue;
			const Int32 y = editor.PointYFromPosition(p);
			if (y > client.bottom)
				break;  // below the view
			const char ch[2] = {static_cast<char>(editor.GetCharAt(p)), 0};
			const Int32 charRight = editor.PointXFromPosition(p) + editor.TextWidth(STYLE_DEFAULT, ch);
			rightmost = std::max(rightmost, charRight);
			wrapped = wrapped || editor.PointYFromPosition(p + 1) > y;
		}
		EXPECT_TRUE(wrapped) << lines;
		EXPECT_LE(rightmost, right) << lines << " lines, margin " << editor.GetMarginWidthN(0);
		EXPECT_GT(rightmost, right - 60) << lines << ": the lines use the width they have";
		CloseParameter(*dialog);
		dialog.reset();
	}
}

// With wrapping, the scroll area is as tall as the rows the editor shows, so the bar's thumb
// is as long as the view's share of them and the bar reaches the last row.
TEST_F(ScrollTest, WithWrappingTheBarCountsTheWrappedRows) {
	std::string paragraphs;
	for (int i = 0; i < 60; ++i) {
		for (int word = 0; word < 40; ++word)
			paragraphs += "word" + std::to_string((i + word) % 13) + " ";
		paragraphs += "\n";
	}
	std::string oneLine;
	while (oneLine.size() < 1000000)
		oneLine += "lorem ipsum dolor sit amet ";
	const struct {
		const char* name;
		const std::string& text;
	} texts[] = {{"paragraphs", paragraphs}, {"one long line", oneLine}};
	for (const auto& c : texts) {
		SCOPED_TRACE(c.name);
		dialog = OpenParameter({{"LINE_NUMBER", "1"}, {"WORD_WRAP", "1"}}, c.text);
		ASSERT_NE(dialog, nullptr);
		iScintillaGui& gui = *GuiOf(*dialog);
		CScintillaImpl& editor = gui.m_edit.m_scintilla;
		Send(editor, SCI_SETFIRSTVISIBLELINE, 0);
		Pump();
		const Int32 lineHeight = editor.TextHeight(0);
		const Int32 rows = static_cast<Int32>(Send(editor, SCI_VISIBLEFROMDOCLINE, static_cast<uptr_t>(editor.GetLineCount())));
		ASSERT_GT(rows, 2 * editor.GetLineCount()) << "the lines wrap";
		const host::Gadget* group = host::FindGadget(gui, IDC_SCINTILLA_SCROLLGROUP);
		const host::Gadget* area = host::FindGadget(gui, IDC_SCINTILLA_SCROLLAREA);
		ASSERT_NE(group, nullptr);
		ASSERT_NE(area, nullptr);
		EXPECT_EQ(area->box.h, rows * lineHeight + BelowLastRow(editor));
		EXPECT_LT(group->viewport.h, group->contentH / 2) << "the thumb covers less than half the track";

		// The bar dragged to its end shows the last row.
		ASSERT_TRUE(host::ScrollGroupTo(*dialog, IDC_SCINTILLA_SCROLLGROUP, 0, group->contentH - group->viewport.h));
		Pump();
		EXPECT_GE(editor.GetFirstVisibleLine() + editor.LinesOnScreen(), rows);
		CloseParameter(*dialog);
		dialog.reset();
	}
}

TEST_F(ScrollTest, HorizontalPositionsAreOnTheConsoleFromDebugLevelOne) {
	for (const char* level : {"0", "1"}) {
		iScintillaGui& gui = Open({{"DEBUG_MODE", level}});
		ClearConsole();
		BaseContainer report(SCIREPORT_HORIZONTAL_POS);
		report.SetInt32(0, 37);
		BaseContainer answer;
		EXPECT_EQ(gui.Message(report, answer), 1);
		if (std::string(level) == "1")
			EXPECT_EQ(Console(), std::vector<std::string>{" HorizontalScrollPos  37"});
		else
			EXPECT_TRUE(Console().empty());
		CloseParameter(*dialog);
		dialog.reset();
	}
}

}  // namespace
