// The occurrence highlight of the selected word: it follows the selection at each paint,
// marks the other occurrences in view and a few lines below, and gives up on selections that
// are no single word.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MarksFixture.h"

#include "host/gui.h"

namespace {

class OccurrenceTest : public MarksTest {
protected:
	void SetUp() override {
		MarksTest::SetUp();
		editor.editor.m_highlightOccurrences = true;
	}

	// Lines "line <i> foo" from 0 to count - 1.
	void SetNumberedLines(Int32 count) {
		std::string text;
		for (Int32 i = 0; i < count; ++i)
			text += "line " + std::to_string(i) + " foo\n";
		SetText(text);
		Pump();
	}

	// Selects and lets the loop paint, as the host does after a user's input.
	void SelectAndPaint(Int32 anchor, Int32 caret) {
		Select(anchor, caret);
		Paint();
	}

	void Paint() {
		dialog.area.Redraw(false);
		Pump();
	}

	// Window coordinates of the middle of the character at `position`.
	std::pair<Int32, Int32> PointOf(Int32 position) {
		const host::Box box = host::AreaBox(dialog.area);
		return {box.x + editor.PointXFromPosition(position) + 3,
			box.y + editor.PointYFromPosition(position) + editor.TextHeight(0) / 2};
	}

	std::vector<Int32> MarkedLines() {
		std::vector<Int32> lines;
		for (const Span& span : Marks(INDICATOR_OCCURRENCE))
			lines.push_back(editor.LineFromPosition(span.start));
		return lines;
	}
};

TEST_F(OccurrenceTest, MarksTheOtherOccurrencesAfterAPaint) {
	SetText("foo bar foo\nfoofoo baz\n");
	Pump();
	Select(0, 3);
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());  // nothing before the paint
	Paint();
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), (std::vector<Span>{{8, 11}, {12, 18}}));
	EXPECT_EQ(editor.IndicGetStyle(INDICATOR_OCCURRENCE), INDIC_ROUNDBOX);
	EXPECT_EQ(editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_OCCURRENCE, 8), 7);

	// Case-sensitive, and the selection itself stays unmarked wherever it is.
	SelectAndPaint(8, 11);
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), (std::vector<Span>{{0, 3}, {12, 18}}));
	SelectAndPaint(4, 7);
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());
}

TEST_F(OccurrenceTest, FollowsAWordPickedWithTheMouse) {
	SetText("one foo two\nfoo three foo\n");
	Paint();
	const auto [x, y] = PointOf(13);
	DoubleClick(x, y);
	EXPECT_EQ(Selection(), (Selected{12, 15}));
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), (std::vector<Span>{{4, 7}, {22, 25}}));

	Click(PointOf(1).first, PointOf(1).second);
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());
}

TEST_F(OccurrenceTest, NoMarksForSelectionsThatAreNoSingleWord) {
	SetText("foo bar\tfoo bar\nfoo\n");
	struct Case {
		const char* name;
		Selected selection;
	};
	const std::vector<Case> cases = {
		{"with a blank", {0, 7}},
		{"with a tab", {4, 11}},
		{"over two lines", {12, 19}},
		{"empty", {3, 3}},
	};
	for (const Case& c : cases) {
		SelectAndPaint(0, 3);
		ASSERT_FALSE(Marks(INDICATOR_OCCURRENCE).empty()) << c.name;
		SelectAndPaint(c.selection.anchor, c.selection.caret);
		EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty()) << c.name;
	}

	// A second caret added with Ctrl and a click.
	editor.SendEditorMessage(SCI_SETMULTIPLESELECTION, 1, 0);
	SelectAndPaint(0, 3);
	ASSERT_FALSE(Marks(INDICATOR_OCCURRENCE).empty());
	Click(PointOf(17).first, PointOf(17).second, QCTRL);
	ASSERT_EQ(editor.GetSelections(), 2);
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());
}

// Down to the line 3 below the last (partly) visible line, not including it.
TEST_F(OccurrenceTest, ReachesTwoLinesBelowTheView) {
	SetNumberedLines(200);
	const Int32 shown = editor.LinesOnScreen();
	ASSERT_GT(shown, 3);
	SelectAndPaint(7, 10);  // "foo" of line 0
	std::vector<Int32> expected;
	for (Int32 line = 1; line <= shown + 2; ++line)
		expected.push_back(line);
	EXPECT_EQ(MarkedLines(), expected);

	// Scrolled: from the first visible line on.
	const Int32 caret = editor.PositionFromLine(120) + 9;
	Select(caret, caret + 3);
	editor.LineScroll(0, 100 - editor.GetFirstVisibleLine());
	ASSERT_EQ(editor.GetFirstVisibleLine(), 100);
	Paint();
	expected.clear();
	for (Int32 line = 100; line <= 100 + shown + 2; ++line)
		if (line != 120)
			expected.push_back(line);
	EXPECT_EQ(MarkedLines(), expected);
}

TEST_F(OccurrenceTest, OnlyWhenTheEditorAsksForIt) {
	SetText("foo foo");
	editor.editor.m_highlightOccurrences = false;
	SelectAndPaint(0, 3);
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());

	editor.editor.m_highlightOccurrences = true;
	editor.SetModEventMask(0);
	SelectAndPaint(4, 7);
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());
}

TEST_F(OccurrenceTest, EmptyText) {
	SetText("");
	SelectAndPaint(0, 0);
	editor.HighlightSelectionOccurrences();
	EXPECT_TRUE(Marks(INDICATOR_OCCURRENCE).empty());
}

// Of a line of a megabyte only the part in view is searched: the occurrences that the text
// area shows, whole or cut by one of its edges; without wrapping at any horizontal scroll, with
// wrapping in the rows in view and the few below them.
TEST_F(OccurrenceTest, OfALongLineOnlyThePartInView) {
	constexpr Int32 unit = 10;
	std::string line;
	for (int i = 0; i < 100000; ++i)
		line += "word foo  ";
	SetText(line);
	const Int32 textLeft = editor.SendEditorMessage(SCI_GETMARGINLEFT, 0, 0) + [this] {
		Int32 margins = 0;
		for (Int32 margin = 0; margin < 5; ++margin)
			margins += editor.GetMarginWidthN(margin);
		return margins;
	}();
	const Int32 textRight = host::AreaBox(dialog.area).w - editor.SendEditorMessage(SCI_GETMARGINRIGHT, 0, 0);
	// The occurrences other than the selected one (at 5) near `around` that `shown` says are in
	// view; none further away is marked.
	const auto inView = [&](Int32 around, const std::function<bool(Int32 start, Int32 end)>& shown) {
		std::vector<Span> spans;
		for (Int32 start = std::max(around - 20000, 0) / unit * unit + 5; start < around + 20000; start += unit) {
			if (start == 5)
				continue;
			if (shown(start, start + 3))
				spans.push_back({start, start + 3});
		}
		return spans;
	};
	const auto acrossTheArea = [&](Int32 start, Int32 end) {
		return editor.PointXFromPosition(end) > textLeft && editor.PointXFromPosition(start) < textRight;
	};

	SelectAndPaint(5, 8);
	std::vector<Span> expected = inView(0, acrossTheArea);
	ASSERT_FALSE(expected.empty());
	ASSERT_LT(expected.size(), 200u);
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), expected);

	// Scrolled far to the right, a word cut by the left edge included.
	editor.SetXOffset(editor.PointXFromPosition(500006) - textLeft);
	Paint();
	expected = inView(500000, acrossTheArea);
	ASSERT_FALSE(expected.empty());
	EXPECT_EQ(expected.front(), (Span{500005, 500008}));
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), expected);

	// Wrapped: the rows in view and three rows below them.
	editor.SetXOffset(0);
	editor.SetWrapMode(SC_WRAP_WORD);
	Paint();
	const Int32 rows = editor.LinesOnScreen() + 3;
	expected = inView(0, [&](Int32 start, Int32) {
		return editor.PointYFromPosition(start) < rows * editor.TextHeight(0);
	});
	ASSERT_GT(expected.size(), 10u);
	EXPECT_EQ(Marks(INDICATOR_OCCURRENCE), expected);
}

}  // namespace
