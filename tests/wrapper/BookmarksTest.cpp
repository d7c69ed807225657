// Plain and numbered bookmarks over the pretend editor's markers.
#include <gtest/gtest.h>

#include <vector>

#include "PretendEditor.h"

namespace
{

// Eight lines, all at the base fold level. Numbered bookmark i is expected on marker NumberedBase
// + i.
constexpr Int32 Lines = 8;
constexpr Int32 NumberedBase = 1;

class Bookmarks : public testing::Test
{
protected:
	PretendEditor editor{std::vector<Int32>(Lines, SC_FOLDLEVELBASE)};

	// The caret position is line * LineLength + column. The default column of 4 keeps the caret
	// away from the line start, so a move to a line start shows.
	void CaretTo(Int32 line, Int32 column = 4) { editor.caret = line * PretendEditor::LineLength + column; }
	// Each entry of `marks` is a bit mask of marker numbers.
	bool HasMarker(Int32 line, Int32 marker) const { return (editor.marks[line] >> marker) & 1u; }
};

}  // namespace

TEST_F(Bookmarks, ToggleAddsAndRemovesMarkerZero)
{
	CaretTo(3);
	editor.ToggleBookmark();
	EXPECT_TRUE(HasMarker(3, 0));
	editor.ToggleBookmark();
	EXPECT_FALSE(HasMarker(3, 0));
}

TEST_F(Bookmarks, NextAndPreviousMoveToTheMarkedLinesAndWrap)
{
	for (Int32 line : {2, 5})
	{
		CaretTo(line);
		editor.ToggleBookmark();
	}
	CaretTo(0);
	editor.NextBookmark();
	EXPECT_EQ(editor.caret, 2 * PretendEditor::LineLength);
	editor.NextBookmark();
	EXPECT_EQ(editor.CaretLineNow(), 5);
	editor.NextBookmark();
	EXPECT_EQ(editor.CaretLineNow(), 2);
	editor.PreviousBookmark();
	EXPECT_EQ(editor.CaretLineNow(), 5);
	editor.PreviousBookmark();
	EXPECT_EQ(editor.CaretLineNow(), 2);
}

// With the only bookmark on the caret line, Previous is expected to leave the caret at column 7,
// while Next is expected to move it to that line's start.
TEST_F(Bookmarks, OnlyBookmarkOnTheCaretLine)
{
	CaretTo(4, 7);
	editor.ToggleBookmark();
	editor.PreviousBookmark();
	EXPECT_EQ(editor.caret, 4 * PretendEditor::LineLength + 7);
	editor.NextBookmark();
	EXPECT_EQ(editor.caret, 4 * PretendEditor::LineLength);
}

// With no bookmark, neither direction moves the caret or sends SCI_GOTOLINE.
TEST_F(Bookmarks, NoBookmarkLeavesTheCaret)
{
	CaretTo(4, 7);
	editor.NextBookmark();
	editor.PreviousBookmark();
	EXPECT_EQ(editor.caret, 4 * PretendEditor::LineLength + 7);
	EXPECT_FALSE(editor.Sent(SCI_GOTOLINE));
}

// Setting a number on another line moves its marker there. Setting it again on the line that holds
// it removes it, and its handle becomes -1.
TEST_F(Bookmarks, NumberedBookmarkIsSetMovedAndRemoved)
{
	CaretTo(2);
	editor.SetNumberedBookmark(3, NumberedBase);
	EXPECT_TRUE(HasMarker(2, NumberedBase + 3));

	CaretTo(6);
	editor.SetNumberedBookmark(3, NumberedBase);
	EXPECT_FALSE(HasMarker(2, NumberedBase + 3));
	EXPECT_TRUE(HasMarker(6, NumberedBase + 3));

	editor.SetNumberedBookmark(3, NumberedBase);
	EXPECT_FALSE(HasMarker(6, NumberedBase + 3));
	EXPECT_EQ(editor.BookmarkHandle(3), -1);
}

// A second number set on the same line replaces the first, whose handle becomes -1.
TEST_F(Bookmarks, ALineCarriesOneNumberedBookmark)
{
	CaretTo(2);
	editor.SetNumberedBookmark(1, NumberedBase);
	editor.SetNumberedBookmark(7, NumberedBase);
	EXPECT_FALSE(HasMarker(2, NumberedBase + 1));
	EXPECT_TRUE(HasMarker(2, NumberedBase + 7));
	EXPECT_EQ(editor.BookmarkHandle(1), -1);
}

TEST_F(Bookmarks, GotoNumberedBookmarkFollowsItsLine)
{
	CaretTo(5);
	editor.SetNumberedBookmark(0, NumberedBase);
	CaretTo(1);
	editor.GotoNumberedBookmark(0);
	EXPECT_EQ(editor.CaretLineNow(), 5);
}

// Base 22 with number 9 uses marker 31, the top bit of a 32-bit mask. Setting number 0 on the same
// line replaces it with marker 22.
TEST_F(Bookmarks, HighestBaseKeepsEveryMarkerInRange)
{
	CaretTo(2);
	editor.SetNumberedBookmark(9, 22);
	EXPECT_TRUE(HasMarker(2, 31));
	editor.SetNumberedBookmark(0, 22);
	EXPECT_FALSE(HasMarker(2, 31));
	EXPECT_TRUE(HasMarker(2, 22));
}

// Every line's mask must end at 0 and every numbered handle at -1, covering both plain and
// numbered bookmarks.
TEST_F(Bookmarks, ClearAllRemovesPlainAndNumbered)
{
	CaretTo(1);
	editor.ToggleBookmark();
	editor.SetNumberedBookmark(0, NumberedBase);
	CaretTo(3);
	editor.SetNumberedBookmark(4, NumberedBase);
	editor.ClearAllBookmarks();
	for (Int32 line = 0; line < Lines; ++line)
		EXPECT_EQ(editor.marks[line], 0u) << "line " << line;
	for (Int32 i = 0; i < CScintilla::NumberedBookmarkCount; ++i)
		EXPECT_EQ(editor.BookmarkHandle(i), -1);
}
