// The dialog's commands on its target: the status line after each, the redraw report to the
// target's dialog, replacing, marking, the incremental search, the keys and the help menus.
#include "FindDialogFixture.h"

namespace {

// A dialog open on the target with incremental search off, so that each command is one step.
class CommandTest : public FindDialogTest {
protected:
	void OpenOn(const std::string& text, Int32 mode = 1) {
		Show(*target, text);
		Open(mode);
		Press(SRD_INCREMENTAL);
		target->redrawReports.clear();
	}
};

struct StatusCase {
	const char* name;
	const char* text;
	std::string find;
	const char* replace;
	bool regExp;
	Int32 press;
	Int32 choice;  // combo boxes: the child chosen
	const char* status;
	bool reported;  // a redraw report reached the target's dialog
	const char* textAfter;
};

class CommandStatus : public CommandTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CommandStatus, ShowsItsResultAndReportsOnlyWhatChangedTheTarget) {
	const StatusCase& c = GetParam();
	OpenOn(c.text);
	if (c.regExp)
		Press(SRD_REGEXP);
	Fill(SRD_FIND_FIELD, c.find);
	Fill(SRD_REPLACE_FIELD, c.replace);
	Press(c.press, c.choice);
	EXPECT_EQ(Status(), c.status);
	EXPECT_EQ(!target->redrawReports.empty(), c.reported);
	EXPECT_EQ(TextOf(target->Editor()), c.textAfter);
}

const std::string LONGEST_FIND(2045, 'x');
const std::string TOO_LONG_FIND(2046, 'x');
const std::string BACKTRACKING_TEXT = std::string(40, 'a') + "b";

INSTANTIATE_TEST_SUITE_P(Commands, CommandStatus, ::testing::Values(
	StatusCase{"FindNextFound", "a foo", "foo", "", false, SRD_FIND_NEXT, -1, "Found... ", true, "a foo"},
	StatusCase{"FindNextNotFound", "a foo", "zzz", "", false, SRD_FIND_NEXT, -1, "Not Found. ", false, "a foo"},
	StatusCase{"FindNextInvalidRegex", "a foo", "(", "", true, SRD_FIND_NEXT, -1, "Invalid Regex !!! ", true, "a foo"},
	StatusCase{"FindNextTooComplex", BACKTRACKING_TEXT.c_str(), "(a+)+$", "", true, SRD_FIND_NEXT, -1, "Regex Too Complex !!! ", true,
		BACKTRACKING_TEXT.c_str()},
	StatusCase{"FindNextEmptyText", "a foo", "", "", false, SRD_FIND_NEXT, -1, "", false, "a foo"},
	StatusCase{"FindNextLongestText", "a foo", LONGEST_FIND, "", false, SRD_FIND_NEXT, -1, "Not Found. ", false, "a foo"},
	StatusCase{"FindNextTooLongText", "a foo", TOO_LONG_FIND, "", false, SRD_FIND_NEXT, -1, "", false, "a foo"},
	StatusCase{"MarkAll", "foo x foo", "foo", "", false, SRD_MARK_COMBO, 0, "Marked: 2", true, "foo x foo"},
	StatusCase{"SelectAll", "foo x foo", "foo", "", false, SRD_MARK_COMBO, 1, "Selected: 2", true, "foo x foo"},
	StatusCase{"MarkNothing", "foo x foo", "zzz", "", false, SRD_MARK_COMBO, 0, "Nothing Selected", false, "foo x foo"},
	StatusCase{"MarkEmptyText", "foo x foo", "", "", false, SRD_MARK_COMBO, 0, "", false, "foo x foo"},
	StatusCase{"ClearMarks", "foo", "", "", false, SRD_CLEAR_MARKS, -1, "", true, "foo"},
	StatusCase{"ReplaceFindsFirst", "a foo", "foo", "bar", false, SRD_REPLACE, -1, "Replace 1", true, "a foo"},
	StatusCase{"ReplaceAll", "bar foo foo foo", "foo", "bar", false, SRD_REPLACE_ALL_COMBO, 0, "Replaced: 4", true, "bar bar bar bar"},
	StatusCase{"ReplaceAllNothing", "a foo", "zzz", "bar", false, SRD_REPLACE_ALL_COMBO, 0, "Nothing Replaced", false, "a foo"},
	StatusCase{"ReplaceAllEmptyReplacement", "a foo", "foo", "", false, SRD_REPLACE_ALL_COMBO, 0, "", false, "a foo"},
	// The replacements are marked by their text taken literally: "x+" marks two places, not three.
	StatusCase{"RegexReplaceAllMarksLiterally", "y y xx", "y", "x+", true, SRD_REPLACE_ALL_COMBO, 0, "Replaced: 2", true, "x+ x+ xx"}),
	[](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, ReplaceAllMarksEveryOccurrenceOfTheReplacement) {
	OpenOn("bar foo foo foo");
	Fill(SRD_FIND_FIELD, "foo");
	Fill(SRD_REPLACE_FIELD, "bar");
	Press(SRD_REPLACE_ALL_COMBO, 0);
	EXPECT_EQ(Marks(target->Editor()), (std::vector<std::pair<Int32, Int32>>{{0, 3}, {4, 7}, {8, 11}, {12, 15}}));
	ASSERT_FALSE(target->redrawReports.empty());
	EXPECT_EQ(target->redrawReports.back(), 4);
	Press(SRD_CLEAR_MARKS);
	EXPECT_TRUE(Marks(target->Editor()).empty());
}

TEST_F(CommandTest, LongReplaceTextsAreTakenWhole) {
	const std::string longText(3000, 'r');
	OpenOn("a foo foo");
	Fill(SRD_FIND_FIELD, "foo");
	Fill(SRD_REPLACE_FIELD, longText);
	Press(SRD_REPLACE_ALL_COMBO, 0);
	EXPECT_EQ(Status(), "Replaced: 2");
	EXPECT_EQ(TextOf(target->Editor()), "a " + longText + " " + longText);
}

TEST_F(CommandTest, ReplaceInSelectionKeepsToTheSelection) {
	OpenOn("foo foo foo");
	target->Editor().SetSel(0, 7);
	Fill(SRD_FIND_FIELD, "foo");
	Fill(SRD_REPLACE_FIELD, "x");
	Press(SRD_REPLACE_ALL_COMBO, 1);
	EXPECT_EQ(TextOf(target->Editor()), "x x foo");
	EXPECT_FALSE(Dialog().m_options.inSelection);
}

TEST_F(CommandTest, ReplaceChangesTheFoundMatchThenFindsTheNext) {
	OpenOn("a foo foo");
	Fill(SRD_FIND_FIELD, "foo");
	Press(SRD_FIND_NEXT);
	// An empty replacement deletes the match.
	Press(SRD_REPLACE);
	EXPECT_EQ(TextOf(target->Editor()), "a  foo");
	EXPECT_EQ(Status(), "Replace 1");
	EXPECT_EQ(Selected(*target), "foo");
	Fill(SRD_REPLACE_FIELD, "z");
	Press(SRD_REPLACE);
	EXPECT_EQ(TextOf(target->Editor()), "a  z");
	EXPECT_EQ(Status(), "Replace 0");
}

TEST_F(CommandTest, RebuildsKeepWhatWasTypedIntoTheFields) {
	OpenOn("abc");
	Fill(SRD_FIND_FIELD, "typed");
	Fill(SRD_REPLACE_FIELD, "also typed");
	Press(SRD_CLEAR_MARKS);  // rebuilds the field row
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "typed");
	EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "also typed");
	Fill(SRD_FIND_FIELD, "retyped");
	Open(0);  // re-lays the whole window out
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "retyped");
	EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "also typed");
}

TEST_F(CommandTest, FindNextComesBackToWhereItStarted) {
	OpenOn("a foo b foo");
	Fill(SRD_FIND_FIELD, "foo");
	std::vector<std::string> statuses;
	for (int i = 0; i < 3; ++i) {
		Press(SRD_FIND_NEXT);
		statuses.push_back(Status());
	}
	EXPECT_EQ(statuses, (std::vector<std::string>{"Found... ", "Found... ", "Reached Start ! "}));
	EXPECT_EQ(target->Editor().GetSelectionStart(), 8);
}

TEST_F(CommandTest, RegexCheckboxColoursTheFindFieldAsAPattern) {
	OpenOn("x1");
	Press(SRD_REGEXP);
	EXPECT_EQ(Dialog().m_findEdit.m_scintilla.GetLexer(), 105);
	EXPECT_EQ(Dialog().m_replaceEdit.m_scintilla.GetLexer(), SCLEX_CONTAINER);
	Fill(SRD_FIND_FIELD, "x");
	Menu(SRD_REGEX_FIND_HELP + 23);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "x\\d");
	Press(SRD_FIND_NEXT);
	EXPECT_EQ(Selected(*target), "x1");
	Press(SRD_REGEXP);
	EXPECT_EQ(Dialog().m_findEdit.m_scintilla.GetLexer(), SCLEX_CONTAINER);
}

TEST_F(CommandTest, HelpMenusAppendToTheEndOfTheirField) {
	OpenOn("");
	Fill(SRD_FIND_FIELD, "ab");
	Field(SRD_FIND_FIELD).m_scintilla.SetSel(0, 0);  // the caret does not matter
	Menu(SRD_REGEX_FIND_HELP + 45);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "ab//[^\\r\\n]*|/\\*(?:[\\r\\n]|.)*?\\*/");
	Fill(SRD_REPLACE_FIELD, "<");
	Menu(SRD_REGEX_REPLACE_HELP + 1);
	Menu(SRD_REGEX_REPLACE_HELP + 14);
	EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "<\\1\\U");
}

// ---- Incremental search ----------------------------------------------------------------------

TEST_F(FindDialogTest, TypingSearchesFromTheStartOnceTheTextHasTwoCharacters) {
	Show(*target, "xab ab", 5, 5);
	Open();
	TypeInto(SRD_FIND_FIELD, "a");
	EXPECT_EQ(target->Editor().GetSelectionStart(), 5);  // one character: no search
	EXPECT_TRUE(target->redrawReports.empty());
	TypeInto(SRD_FIND_FIELD, "b");
	EXPECT_EQ(target->Editor().GetSelectionStart(), 1);
	EXPECT_EQ(Selected(*target), "ab");
	EXPECT_EQ(target->redrawReports.size(), 1u);
	// Each action clears the status line after the step.
	EXPECT_EQ(Status(), "");
	// No history and no rebuild during the steps.
	EXPECT_EQ(Entries(SRD_FIND_HISTORY)[0], "");

	// Unchanged text: no search again, whatever the action.
	target->Editor().SetSel(0, 0);
	Press(SRD_CLEAR_MARKS);
	EXPECT_EQ(target->Editor().GetSelectionStart(), 0);
	// A command after the steps is an ordinary one again.
	Press(SRD_FIND_NEXT);
	EXPECT_EQ(Status(), "Found... ");
	EXPECT_EQ(Entries(SRD_FIND_HISTORY)[0], "ab");
}

TEST_F(FindDialogTest, InteractionMessagesRunOneStepOnlyWhenNoActionCameBetween) {
	Show(*target, "one two");
	Open();
	Fill(SRD_FIND_FIELD, "tw");
	BaseContainer result;
	Dialog().Message(BaseContainer(FourCC("sare")), result);
	Dialog().Message(BaseContainer(FourCC("inte")), result);
	EXPECT_EQ(Selected(*target), "tw");

	Fill(SRD_FIND_FIELD, "on");
	target->Editor().SetSel(7, 7);
	Dialog().Message(BaseContainer(FourCC("sare")), result);
	BaseContainer action(BFM_ACTION);
	action.SetInt32(BFM_ACTION_ID, SRD_FIELD_ACTION);
	Dialog().Message(action, result);
	EXPECT_EQ(Selected(*target), "on");
	target->Editor().SetSel(7, 7);
	Dialog().Message(BaseContainer(FourCC("inte")), result);
	EXPECT_EQ(target->Editor().GetSelectionStart(), 7);
}

// ---- Keys -------------------------------------------------------------------------------------

TEST_F(FindDialogTest, EnterMarksAllMatches) {
	Show(*target, "foo foo");
	Open();
	Fill(SRD_FIND_FIELD, "foo");
	ClearConsole();
	// With the focus away from the fields, the key reaches only the dialog.
	Dialog().Activate(SRD_FIND_NEXT);
	Key(KEY_ENTER);
	EXPECT_EQ(Console(), std::vector<std::string>{" KEY_ENTER"});
	EXPECT_EQ(Status(), "Marked: 2");
	Fill(SRD_FIND_FIELD, "zzz");
	Key(KEY_ENTER);
	EXPECT_EQ(Status(), "Nothing Selected");
}

TEST_F(FindDialogTest, EnterInTheFindFieldAlsoReachesTheField) {
	Show(*target, "foo foo");
	Open();
	Fill(SRD_FIND_FIELD, "foo");
	Key(KEY_ENTER);
	EXPECT_EQ(Marks(target->Editor()).size(), 2u);
	// The field is a multi-line editor: it takes the line feed too.
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "foo\n");
}

TEST_F(FindDialogTest, CtrlKeysRunFindNextAndReplace) {
	Show(*target, "a foo foo");
	Open(0);
	Press(SRD_INCREMENTAL);
	Fill(SRD_FIND_FIELD, "foo");
	Key('F', host::QUALIFIER_CTRL);
	EXPECT_EQ(target->Editor().GetSelectionStart(), 2);
	Key('F', host::QUALIFIER_CTRL | host::QUALIFIER_SHIFT);
	Key('F', host::QUALIFIER_CTRL | host::QUALIFIER_ALT);
	EXPECT_EQ(target->Editor().GetSelectionStart(), 2);
	// Ctrl+R replaces only in replace mode.
	Fill(SRD_REPLACE_FIELD, "x");
	Key('R', host::QUALIFIER_CTRL);
	EXPECT_EQ(TextOf(target->Editor()), "a foo foo");
	Open(1);
	target->Editor().SetSel(2, 5);
	Dialog().m_options.found = true;
	host::ActivateWindow(&Dialog());
	Key('R', host::QUALIFIER_CTRL);
	EXPECT_EQ(TextOf(target->Editor()), "a x foo");
}

TEST_F(FindDialogTest, EscapeClosesTheWindowAndTheDialogGoesWithIt) {
	Show(*target, "foo");
	Open();
	Fill(SRD_FIND_FIELD, "foo");
	ClearConsole();
	Key(KEY_ESC);
	EXPECT_EQ(Console(), std::vector<std::string>{" KEY_ESC"});
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
	EXPECT_TRUE(host::OpenWindows().size() == targets.size());
	EXPECT_EQ(Prefs().GetString(FINDREPLACE_FIND_TEXT).ToUtf8(), "foo");
	EXPECT_EQ(Open()->m_findText.ToUtf8(), "foo");
}

}  // namespace
