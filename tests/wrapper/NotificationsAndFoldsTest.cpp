// Default notification handling and the fold members.
#include <gtest/gtest.h>

#include <vector>

#include "PretendEditor.h"

namespace
{

// Short names for the base fold level and the header flag, used to build the level lists.
constexpr Int32 Base = SC_FOLDLEVELBASE;
constexpr Int32 Header = SC_FOLDLEVELHEADERFLAG;

SCNotification Notification(UInt32 code)
{
	// Zero-initialised, so every field except the code reads as 0.
	SCNotification n = {};
	n.nmhdr.code = code;
	return n;
}

SCNotification MarginClick(Int32 line, Int32 modifiers, Int32 margin = CScintilla::FoldMargin)
{
	SCNotification n = Notification(SCN_MARGINCLICK);
	n.position = line * PretendEditor::LineLength + 3;
	n.modifiers = modifiers;
	// The default is the fold margin; clicks on other margins are expected to be ignored.
	n.margin = margin;
	return n;
}

SCNotification FoldChange(Int32 line, Int32 levelNow, Int32 levelPrevious)
{
	SCNotification n = Notification(SCN_MODIFIED);
	n.modificationType = SC_MOD_CHANGEFOLD;
	n.line = line;
	n.foldLevelNow = levelNow;
	n.foldLevelPrev = levelPrevious;
	return n;
}

// Two top-level folds, the first with a nested one:
//   0 header        5 header
//   1   header      6   body
//   2     body      7 (outside)
//   3   body
//   4   body
std::vector<Int32> TwoFolds()
{
	return {Base | Header, (Base + 1) | Header, Base + 2, Base + 1, Base + 1, Base | Header, Base + 1, Base};
}

using Lines = std::vector<Int32>;

}  // namespace

TEST(Notifications, SavePointsSetAndClearTheModifiedFlag)
{
	RecordingEditor editor;
	// Save-point notifications only flip the modified flag; each answers its own code and sends
	// nothing to the component.
	EXPECT_FALSE(editor.IsModified());
	EXPECT_EQ(editor.HandleNotification(Notification(SCN_SAVEPOINTLEFT)), SCN_SAVEPOINTLEFT);
	EXPECT_TRUE(editor.IsModified());
	EXPECT_EQ(editor.HandleNotification(Notification(SCN_SAVEPOINTREACHED)), SCN_SAVEPOINTREACHED);
	EXPECT_FALSE(editor.IsModified());
	EXPECT_TRUE(editor.sent.empty());
}

TEST(Notifications, UpdateUiAsksTheEndFirstAndKeepsTheSelectionLength)
{
	RecordingEditor editor;
	editor.answers[SCI_GETSELECTIONSTART] = 4;
	editor.answers[SCI_GETSELECTIONEND] = 11;
	EXPECT_EQ(editor.HandleNotification(Notification(SCN_UPDATEUI)), SCN_UPDATEUI);
	// The end is queried before the start; the length is end minus start, 11 - 4 = 7, and it drops
	// to 0 once both are 4.
	EXPECT_EQ(editor.Messages(), (std::vector<UInt32>{SCI_GETSELECTIONEND, SCI_GETSELECTIONSTART}));
	EXPECT_EQ(editor.SelectionLength(), 7);

	editor.answers[SCI_GETSELECTIONEND] = 4;
	editor.HandleNotification(Notification(SCN_UPDATEUI));
	EXPECT_EQ(editor.SelectionLength(), 0);
}

TEST(Notifications, OthersAnswerTheirCodeAndDoNothing)
{
	SCNotification modifiedText = Notification(SCN_MODIFIED);
	modifiedText.modificationType = SC_MOD_INSERTTEXT;
	// An unknown code, an added character, a text insert with no fold change, and clicks on
	// margins 0 and 1 must all answer their code, send nothing, and leave the flag and the
	// selection length at 0.
	const SCNotification cases[] = {Notification(9999), Notification(SCN_CHARADDED), modifiedText,
	                                MarginClick(0, 0, 0), MarginClick(0, 0, 1)};
	for (const SCNotification& n : cases)
	{
		RecordingEditor editor;
		EXPECT_EQ(editor.HandleNotification(n), static_cast<Int32>(n.nmhdr.code));
		EXPECT_TRUE(editor.sent.empty()) << "code " << n.nmhdr.code;
		EXPECT_FALSE(editor.IsModified());
		EXPECT_EQ(editor.SelectionLength(), 0);
	}
}

TEST(Notifications, NeedShownMakesEveryLineOfTheRangeVisible)
{
	struct Case
	{
		Int32 position;
		Int32 length;
		std::vector<Int32> lines;
	};
	const Case cases[] = {{25, 12, {2, 3}}, {37, -12, {2, 3}}, {40, 0, {4}}, {5, 30, {0, 1, 2, 3}}};
	for (const Case& c : cases)
	{
		PretendEditor editor(TwoFolds());
		SCNotification shown = Notification(SCN_NEEDSHOWN);
		shown.position = c.position;
		shown.length = c.length;
		EXPECT_EQ(editor.HandleNotification(shown), SCN_NEEDSHOWN);
		std::vector<Int32> ensured;
		// Only the ensure-visible messages are collected; line queries sent along the way are
		// ignored.
		for (const SentMessage& m : editor.sent)
			if (m.message == SCI_ENSUREVISIBLE)
				ensured.push_back(static_cast<Int32>(m.wParam));
		EXPECT_EQ(ensured, c.lines) << "position " << c.position << " length " << c.length;
	}
}

TEST(FoldMarginClick, CtrlCollapsesTheHeaderAndAllUnderItThenExpandsThemAgain)
{
	PretendEditor editor(TwoFolds());
	editor.HandleNotification(MarginClick(0, SCMOD_CTRL));
	EXPECT_EQ(editor.HiddenLines(), (Lines{1, 2, 3, 4}));
	EXPECT_FALSE(editor.expanded[0]);
	EXPECT_FALSE(editor.expanded[1]);
	EXPECT_TRUE(editor.expanded[5]);

	editor.HandleNotification(MarginClick(0, SCMOD_CTRL));
	EXPECT_EQ(editor.HiddenLines(), Lines{});
	EXPECT_TRUE(editor.expanded[0]);
	EXPECT_TRUE(editor.expanded[1]);
}

TEST(FoldMarginClick, ShiftShowsAndExpandsEverythingUnderTheHeader)
{
	PretendEditor editor(TwoFolds());
	// Plain clicks collapse the nested fold and then the outer one, so both headers are collapsed
	// before the Shift-click.
	editor.HandleNotification(MarginClick(1, 0));
	editor.HandleNotification(MarginClick(0, 0));
	ASSERT_EQ(editor.HiddenLines(), (Lines{1, 2, 3, 4}));

	// The Shift-click shows every line under header 0 and also expands the nested header 1.
	editor.HandleNotification(MarginClick(0, SCMOD_SHIFT));
	EXPECT_EQ(editor.HiddenLines(), Lines{});
	EXPECT_TRUE(editor.expanded[0]);
	EXPECT_TRUE(editor.expanded[1]);
}

TEST(FoldMarginClick, PlainClickTogglesOneFold)
{
	PretendEditor editor(TwoFolds());
	EXPECT_TRUE(editor.OnFoldMarginClick(5 * PretendEditor::LineLength, 0));
	EXPECT_TRUE(editor.Sent(SCI_TOGGLEFOLD));
	EXPECT_EQ(editor.HiddenLines(), Lines{6});
}

TEST(FoldMarginClick, OnALineThatIsNoHeaderDoesNothing)
{
	PretendEditor editor(TwoFolds());
	EXPECT_TRUE(editor.OnFoldMarginClick(2 * PretendEditor::LineLength, SCMOD_CTRL));
	EXPECT_EQ(editor.Messages(), (std::vector<UInt32>{SCI_LINEFROMPOSITION, SCI_GETFOLDLEVEL}));
}

TEST(FoldMarginClick, ShiftCtrlWithoutAnyHeaderOnlyColourises)
{
	PretendEditor editor({Base, Base, Base | SC_FOLDLEVELWHITEFLAG, Base});
	// With both modifiers, the click colourises but sends none of the listed line-changing
	// messages.
	editor.HandleNotification(MarginClick(1, SCMOD_SHIFT | SCMOD_CTRL));
	EXPECT_TRUE(editor.Sent(SCI_COLOURISE));
	for (UInt32 change : {SCI_SHOWLINES, SCI_HIDELINES, SCI_SETFOLDEXPANDED, SCI_TOGGLEFOLD})
		EXPECT_FALSE(editor.Sent(change)) << change;
}

TEST(ToggleAllFolds, CollapsesTopLevelFoldsThenExpandsThem)
{
	PretendEditor editor(TwoFolds());
	editor.ToggleAllFolds();
	// The whole document, 0 to -1, is colourised before any other message is sent.
	EXPECT_EQ(editor.sent.front(), (SentMessage{SCI_COLOURISE, 0, -1}));
	EXPECT_EQ(editor.HiddenLines(), (Lines{1, 2, 3, 4, 6}));
	EXPECT_FALSE(editor.expanded[0]);
	EXPECT_FALSE(editor.expanded[5]);

	editor.ToggleAllFolds();
	EXPECT_EQ(editor.HiddenLines(), Lines{});
	EXPECT_TRUE(editor.expanded[0]);
	EXPECT_TRUE(editor.expanded[5]);
}

TEST(ToggleAllFolds, TheFirstHeaderDecidesTheDirection)
{
	PretendEditor editor(TwoFolds());
	editor.OnFoldMarginClick(0, 0);  // collapse only the first fold
	ASSERT_EQ(editor.HiddenLines(), (Lines{1, 2, 3, 4}));
	// Header 0 is collapsed and header 5 still open, and the call expands: the first header's
	// state alone picks the direction.
	editor.ToggleAllFolds();
	EXPECT_EQ(editor.HiddenLines(), Lines{});
}

TEST(FoldLevelChanges, AnAddedHeaderIsExpandedAndItsLinesShown)
{
	PretendEditor editor({Base | Header, Base + 1, Base + 2, Base + 2, Base + 1});
	editor.visible[2] = editor.visible[3] = false;
	editor.expanded[1] = false;
	editor.levels[1] = (Base + 1) | Header;
	editor.HandleNotification(FoldChange(1, (Base + 1) | Header, Base + 1));
	EXPECT_TRUE(editor.expanded[1]);
	EXPECT_EQ(editor.HiddenLines(), Lines{});
}

TEST(FoldLevelChanges, ARemovedCollapsedHeaderShowsItsLines)
{
	PretendEditor editor({Base | Header, (Base + 1) | Header, Base + 2, Base + 1});
	editor.expanded[1] = false;
	editor.visible[2] = false;
	editor.levels[1] = Base + 1;
	editor.HandleNotification(FoldChange(1, Base + 1, (Base + 1) | Header));
	EXPECT_TRUE(editor.expanded[1]);
	EXPECT_EQ(editor.HiddenLines(), Lines{});
}

TEST(FoldLevelChanges, ALineThatMovesOutShowsUnlessItsParentIsCollapsed)
{
	PretendEditor open({Base | Header, Base + 1, Base + 1, Base + 1});
	open.visible[3] = false;
	open.levels[3] = Base;
	open.HandleNotification(FoldChange(3, Base, Base + 1));
	EXPECT_EQ(open.HiddenLines(), Lines{});

	PretendEditor collapsed({Base | Header, (Base + 1) | Header, Base + 2, Base + 2});
	collapsed.expanded[0] = false;
	collapsed.visible[1] = collapsed.visible[2] = collapsed.visible[3] = false;
	collapsed.levels[3] = Base + 1;
	collapsed.HandleNotification(FoldChange(3, Base + 1, Base + 2));
	EXPECT_EQ(collapsed.HiddenLines(), (Lines{1, 2, 3}));
}

TEST(ExpandFold, LeavesTheLineAfterTheFold)
{
	PretendEditor editor(TwoFolds());
	Int32 line = 0;
	editor.ExpandFold(line, true, false, 0, editor.levels[0]);
	EXPECT_EQ(line, 5);
	line = 5;
	editor.ExpandFold(line, true, false, 0, editor.levels[5]);
	EXPECT_EQ(line, 7);
	// A level of -1 asks for the children of level 0x0FFF: nothing lies under it.
	line = 0;
	editor.ExpandFold(line, true, false, 0, -1);
	EXPECT_EQ(line, 1);
	EXPECT_EQ(editor.sent.back(), (SentMessage{SCI_GETLASTCHILD, 0, 0x0FFF}));
}
