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

// Find texts of any length are used whole.
const std::string LONGEST_FIND(2045, 'x');
const std::string LONG_FIND(2046, 'x');
const std::string LONG_FIND_TWICE = LONG_FIND + " " + LONG_FIND;
const std::string BACKTRACKING_TEXT = std::string(40, 'a') + "b";

INSTANTIATE_TEST_SUITE_P(Commands, CommandStatus, ::testing::Values(
	StatusCase{"FindNextFound", "a foo", "foo", "", false, SRD_FIND_NEXT, -1, "Found... ", true, "a foo"},
	StatusCase{"FindNextNotFound", "a foo", "zzz", "", false, SRD_FIND_NEXT, -1, "Not Found. ", false, "a foo"},
	StatusCase{"FindNextInvalidRegex", "a foo", "(", "", true, SRD_FIND_NEXT, -1, "Invalid Regex !!! ", true, "a foo"},
	StatusCase{"FindNextTooComplex", BACKTRACKING_TEXT.c_str(), "(a+)+$", "", true, SRD_FIND_NEXT, -1, "Regex Too Complex !!! ", true,
		BACKTRACKING_TEXT.c_str()},
	StatusCase{"FindNextEmptyText", "a foo", "", "", false, SRD_FIND_NEXT, -1, "", false, "a foo"},
	StatusCase{"FindNextLongestText", "a foo", LONGEST_FIND, "", false, SRD_FIND_NEXT, -1, "Not Found. ", false, "a foo"},
	StatusCase{"FindNextLongText", LONG_FIND_TWICE.c_str(), LONG_FIND, "", false, SRD_FIND_NEXT, -1, "Found... ", true,
		LONG_FIND_TWICE.c_str()},
	StatusCase{"MarkAllLongText", LONG_FIND_TWICE.c_str(), LONG_FIND, "", false, SRD_MARK_COMBO, 0, "Marked: 2", true,
		LONG_FIND_TWICE.c_str()},
	StatusCase{"SelectAllLongText", LONG_FIND_TWICE.c_str(), LONG_FIND, "", false, SRD_MARK_COMBO, 1, "Selected: 2", true,
		LONG_FIND_TWICE.c_str()},
	StatusCase{"MarkAll", "foo x foo", "foo", "", false, SRD_MARK_COMBO, 0, "Marked: 2", true, "foo x foo"},
	StatusCase{"SelectAll", "foo x foo", "foo", "", false, SRD_MARK_COMBO, 1, "Selected: 2", true, "foo x foo"},
	StatusCase{"MarkNothing", "foo x foo", "zzz", "", false, SRD_MARK_COMBO, 0, "Nothing Selected", false, "foo x foo"},
	StatusCase{"MarkEmptyText", "foo x foo", "", "", false, SRD_MARK_COMBO, 0, "", false, "foo x foo"},
	StatusCase{"ClearMarks", "foo", "", "", false, SRD_CLEAR_MARKS, -1, "", true, "foo"},
	// The first press only finds the match: it replaced nothing.
	StatusCase{"ReplaceFindsFirst", "a foo", "foo", "bar", false, SRD_REPLACE, -1, "Replace 0", true, "a foo"},
	// The count of replacements made, not of the replace text's occurrences afterwards.
	StatusCase{"ReplaceAll", "bar foo foo foo", "foo", "bar", false, SRD_REPLACE_ALL_COMBO, 0, "Replaced: 3", true, "bar bar bar bar"},
	StatusCase{"ReplaceAllNothing", "a foo", "zzz", "bar", false, SRD_REPLACE_ALL_COMBO, 0, "Nothing Replaced", false, "a foo"},
	StatusCase{"ReplaceAllEmptyReplacementDeletes", "a foo foo", "foo", "", false, SRD_REPLACE_ALL_COMBO, 0, "Replaced: 2", true,
		"a  "},
	StatusCase{"RegexReplaceAllWithGroups", "value x value", "(val)ue", "\\1X", true, SRD_REPLACE_ALL_COMBO, 0, "Replaced: 2", true,
		"valX x valX"},
	StatusCase{"RegexReplaceAllWithCaseEscapes", "value x", "v\\w+", "\\U\\0", true, SRD_REPLACE_ALL_COMBO, 0, "Replaced: 1", true,
		"VALUE x"}),
	[](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// The replacements themselves are marked: not an older occurrence of the replace text, and
// also where the replace text is a pattern of groups and escapes.
TEST_F(CommandTest, ReplaceAllMarksTheReplacementsThemselves) {
	using Ranges = std::vector<std::pair<Int32, Int32>>;
	struct Case {
		const char* text;
		const char* find;
		const char* replace;
		bool regExp;
		Ranges marks;
	};
	const Case cases[] = {
		{"bar foo foo foo", "foo", "bar", false, {{4, 7}, {8, 11}, {12, 15}}},
		{"y y xx", "y", "x+", true, {{0, 2}, {3, 5}}},
		{"value x value", "(val)ue", "\\1X", true, {{0, 4}, {7, 11}}},
		{"ab cd", "\\w+", "<\\U\\0>", true, {{0, 4}, {5, 9}}},
	};
	OpenOn("");
	for (const Case& c : cases) {
		Show(*target, c.text);
		Int32 regExp = 0;
		Dialog().GetInt32(SRD_REGEXP, regExp);
		if ((regExp != 0) != c.regExp)
			Press(SRD_REGEXP);
		target->redrawReports.clear();
		Fill(SRD_FIND_FIELD, c.find);
		Fill(SRD_REPLACE_FIELD, c.replace);
		Press(SRD_REPLACE_ALL_COMBO, 0);
		EXPECT_EQ(Marks(target->Editor()), c.marks) << c.find;
		ASSERT_FALSE(target->redrawReports.empty());
		EXPECT_EQ(target->redrawReports.back(), static_cast<Int32>(c.marks.size())) << c.find;
	}
	Press(SRD_CLEAR_MARKS);
	EXPECT_TRUE(Marks(target->Editor()).empty());
}

// A pattern the engine cannot use: every command says so and changes and moves nothing.
struct UnusablePatternCase {
	const char* name;
	std::string text;
	const char* pattern;
	Int32 press;
	Int32 choice;
	const char* status;
};

class UnusablePattern : public CommandTest, public ::testing::WithParamInterface<UnusablePatternCase> {};

TEST_P(UnusablePattern, ShowsWhyAndLeavesTextMarksAndSelection) {
	const UnusablePatternCase& c = GetParam();
	OpenOn(c.text);
	Press(SRD_REGEXP);
	SearchOptions earlier;
	earlier.findText = "a";
	ASSERT_GT(target->Editor().MarkAll(earlier), 0);
	const auto marks = Marks(target->Editor());
	target->Editor().SetSel(3, 1);
	Fill(SRD_FIND_FIELD, c.pattern);
	Fill(SRD_REPLACE_FIELD, "x");
	::testing::internal::CaptureStdout();
	Press(c.press, c.choice);
	::testing::internal::GetCapturedStdout();
	EXPECT_EQ(Status(), c.status);
	EXPECT_EQ(TextOf(target->Editor()), c.text);
	EXPECT_EQ(Marks(target->Editor()), marks);
	EXPECT_EQ(target->Editor().GetSelections(), 1);
	EXPECT_EQ(target->Editor().GetAnchor(), 3);
	EXPECT_EQ(target->Editor().GetCurrentPos(), 1);
}

const std::string ALL_TOO_COMPLEX = std::string(40, 'a') + "b";
// Two matches around a stretch where the pattern is too complex: a count would be a partial one.
const std::string PARTLY_TOO_COMPLEX = "aac" + std::string(30, 'a') + "b c aac";

INSTANTIATE_TEST_SUITE_P(Commands, UnusablePattern, ::testing::Values(
	UnusablePatternCase{"InvalidFindNext", "a (b a", "(b", SRD_FIND_NEXT, -1, "Invalid Regex !!! "},
	UnusablePatternCase{"InvalidMarkAll", "a (b a", "(b", SRD_MARK_COMBO, 0, "Invalid Regex !!! "},
	UnusablePatternCase{"InvalidSelectAll", "a (b a", "(b", SRD_MARK_COMBO, 1, "Invalid Regex !!! "},
	UnusablePatternCase{"InvalidReplace", "a (b a", "(b", SRD_REPLACE, -1, "Invalid Regex !!! "},
	UnusablePatternCase{"InvalidReplaceAll", "a (b a", "(b", SRD_REPLACE_ALL_COMBO, 0, "Invalid Regex !!! "},
	UnusablePatternCase{"InvalidReplaceInSelection", "a (b a", "(b", SRD_REPLACE_ALL_COMBO, 1, "Invalid Regex !!! "},
	UnusablePatternCase{"TooComplexFindNext", ALL_TOO_COMPLEX, "(a+)+$", SRD_FIND_NEXT, -1, "Regex Too Complex !!! "},
	UnusablePatternCase{"TooComplexMarkAll", ALL_TOO_COMPLEX, "(a+)+$", SRD_MARK_COMBO, 0, "Regex Too Complex !!! "},
	UnusablePatternCase{"TooComplexSelectAll", ALL_TOO_COMPLEX, "(a+)+$", SRD_MARK_COMBO, 1, "Regex Too Complex !!! "},
	UnusablePatternCase{"TooComplexReplace", ALL_TOO_COMPLEX, "(a+)+$", SRD_REPLACE, -1, "Regex Too Complex !!! "},
	UnusablePatternCase{"TooComplexReplaceAll", ALL_TOO_COMPLEX, "(a+)+$", SRD_REPLACE_ALL_COMBO, 0, "Regex Too Complex !!! "},
	UnusablePatternCase{"PartlyTooComplexMarkAll", PARTLY_TOO_COMPLEX, "(a+)+c", SRD_MARK_COMBO, 0, "Regex Too Complex !!! "},
	UnusablePatternCase{"PartlyTooComplexSelectAll", PARTLY_TOO_COMPLEX, "(a+)+c", SRD_MARK_COMBO, 1, "Regex Too Complex !!! "},
	UnusablePatternCase{"PartlyTooComplexReplaceAll", PARTLY_TOO_COMPLEX, "(a+)+c", SRD_REPLACE_ALL_COMBO, 0,
		"Regex Too Complex !!! "}),
	[](const ::testing::TestParamInfo<UnusablePatternCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, AReplacementNamingAMissingGroupReplacesNothingAndSaysSo) {
	OpenOn("ab ab");
	Press(SRD_REGEXP);
	Fill(SRD_FIND_FIELD, "(a)b");
	Fill(SRD_REPLACE_FIELD, "\\3");
	Press(SRD_FIND_NEXT);
	ASSERT_EQ(Selected(*target), "ab");
	Press(SRD_REPLACE);
	EXPECT_EQ(TextOf(target->Editor()), "ab ab");
	EXPECT_EQ(Status(), "Replace 0");
	Press(SRD_REPLACE_ALL_COMBO, 0);
	EXPECT_EQ(TextOf(target->Editor()), "ab ab");
	EXPECT_EQ(Status(), "Nothing Replaced");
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
	EXPECT_EQ(Status(), "Replace 1");
	// Nothing left to replace.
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
	// The step's status stays: the field's own report of the key leaves it alone.
	EXPECT_EQ(Status(), "Found... ");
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

// The replace field's keys, clicks and focus changes are no change of the find text, even
// when the find text was typed while the incremental search was off.
TEST_F(FindDialogTest, TheReplaceFieldNeverSearches) {
	// Over two lines, so that opening takes no find text from it.
	Show(*target, "value a\nb value\nc\n", 8, 18);
	Open(1);
	Press(SRD_INCREMENTAL);
	TypeInto(SRD_FIND_FIELD, "value");
	Press(SRD_INCREMENTAL);
	TypeInto(SRD_REPLACE_FIELD, "x");
	Press(SRD_REPLACE_FIELD);
	EXPECT_EQ(target->Editor().GetAnchor(), 8);
	EXPECT_EQ(target->Editor().GetCurrentPos(), 18);
	Press(SRD_REPLACE_ALL_COMBO, 1);
	EXPECT_EQ(Status(), "Replaced: 1");
	EXPECT_EQ(TextOf(target->Editor()), "value a\nb x\nc\n");
	// A report of the find field itself is still a step.
	target->Editor().SetSel(0, 0);
	TypeInto(SRD_FIND_FIELD, " ");
	EXPECT_EQ(Selected(*target), "value ");
}

// A long find text is used whole by the steps and by every command after them.
TEST_F(FindDialogTest, ALongFindTextIsUsedWhole) {
	std::string text;
	for (int i = 0; i < 1100; ++i)
		text += "ab";
	Show(*target, text, 0, 0);
	Open(1);
	Fill(SRD_FIND_FIELD, text.substr(0, 2045));
	TypeInto(SRD_FIND_FIELD, "b");
	EXPECT_EQ(target->Editor().GetSelectionStart(), 0);
	EXPECT_EQ(target->Editor().GetSelectionEnd(), 2046);
	for (Int32 command : {SRD_FIND_NEXT, SRD_MARK_COMBO}) {
		target->Editor().SetSel(0, 0);
		Press(command, command == SRD_MARK_COMBO ? 0 : -1);
		// The one match, found again.
		EXPECT_EQ(Status(), command == SRD_MARK_COMBO ? "Marked: 1" : "Reached Start ! ") << command;
	}
	Key(KEY_ENTER);
	EXPECT_EQ(Status(), "Marked: 1");
	Press(SRD_MARK_COMBO, 1);
	EXPECT_EQ(Status(), "Selected: 1");
	EXPECT_EQ(Selected(*target), text.substr(0, 2046));
}

TEST_F(FindDialogTest, InteractionMessagesRunOneStepOnlyWhenNoActionCameBetween) {
	Show(*target, "one two one");
	Open();
	BaseContainer result;
	BaseContainer action(BFM_ACTION);
	action.SetInt32(BFM_ACTION_ID, SRD_FIELD_ACTION);
	// Each round puts a new text into the field behind the dialog's back, so that a step would
	// select it; only the 'inte' after a 'sare' with no action between runs the step.
	struct Round {
		const char* text;
		bool actionBetween;
		bool stepped;
	};
	for (const Round& round : {Round{"tw", false, true}, Round{"ne", true, false}, Round{"wo", false, true}}) {
		Dialog().Message(BaseContainer(FourCC("sare")), result);
		if (round.actionBetween) {
			Dialog().Message(action, result);
			Fill(SRD_FIND_FIELD, round.text);
		} else {
			Fill(SRD_FIND_FIELD, round.text);
		}
		target->Editor().SetSel(11, 11);
		Dialog().Message(BaseContainer(FourCC("inte")), result);
		EXPECT_EQ(Selected(*target), round.stepped ? round.text : "") << round.text;
	}
}

// Only what the user types is a change: the text the dialog put into the field at open is not,
// nor is any other gadget's click.
TEST_F(FindDialogTest, TheFirstClickAfterOpeningSearchesOnFromTheSelection) {
	for (Int32 press : {SRD_FIND_NEXT, SRD_WHOLE_WORD, SRD_MATCH_CASE, SRD_CLEAR_MARKS, SRD_FIND_FIELD}) {
		Show(*target, "foo x foo y foo", 6, 9);
		Open();
		ASSERT_EQ(FieldText(SRD_FIND_FIELD), "foo");
		Press(press);
		EXPECT_EQ(target->Editor().GetSelectionStart(), press == SRD_FIND_NEXT ? 12 : 6) << press;
		EXPECT_EQ(target->Editor().GetSelectionEnd(), press == SRD_FIND_NEXT ? 15 : 9) << press;
		Key(KEY_ESC);
	}
	// Nor is a text taken from the history.
	Show(*target, "foo x foo y foo", 6, 9);
	Open();
	Press(SRD_FIND_HISTORY, 1);
	Press(SRD_FIND_FIELD);
	EXPECT_EQ(target->Editor().GetSelectionStart(), 6);
}

// A step that finds nothing, or cannot use its pattern, gives the user's place back and says why.
TEST_F(FindDialogTest, AFailedStepKeepsTheSelectionAndTheViewAndSaysWhy) {
	std::string text;
	for (int line = 0; line < 200; ++line)
		text += "line " + std::to_string(line) + " text\n";
	const Int32 place = static_cast<Int32>(text.find("line 150"));
	Show(*target, text, place, place + 4);
	Open();
	const Int32 topLine = target->Editor().GetFirstVisibleLine();
	ASSERT_GT(topLine, 100);
	struct Step {
		const char* typed;
		const char* status;
	};
	Press(SRD_REGEXP);
	::testing::internal::CaptureStdout();
	for (const Step& step : {Step{"zz", "Not Found. "}, Step{"(", "Invalid Regex !!! "}}) {
		TypeInto(SRD_FIND_FIELD, step.typed);
		EXPECT_EQ(Status(), step.status) << step.typed;
		EXPECT_EQ(target->Editor().GetAnchor(), place) << step.typed;
		EXPECT_EQ(target->Editor().GetCurrentPos(), place + 4) << step.typed;
		EXPECT_EQ(target->Editor().GetFirstVisibleLine(), topLine) << step.typed;
	}
	// The compile error is printed once for the pattern, not again for keys that leave it.
	Key(KEY_LEFT);
	Key(KEY_RIGHT);
	const std::string printed = ::testing::internal::GetCapturedStdout();
	EXPECT_EQ(printed.find("Error"), printed.rfind("Error")) << printed;
	EXPECT_EQ(Status(), "Invalid Regex !!! ");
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

// The dialog's keys are its own wherever the focus is: Enter, Ctrl+F and Ctrl+R never reach a
// field (as a line feed in a find or replace text), and the field's report of a key does not
// wipe the status the key's command set.
TEST_F(FindDialogTest, TheDialogsKeysInAFieldRunOnlyTheirCommand) {
	struct KeyCase {
		const char* name;
		Int32 focus;
		Int32 key;
		Int32 qualifiers;
		const char* find;
		const char* status;
		const char* textAfter;
	};
	const KeyCase cases[] = {
		{"EnterInFind", SRD_FIND_FIELD, KEY_ENTER, 0, "foo", "Marked: 2", "foo foo"},
		{"EnterInReplace", SRD_REPLACE_FIELD, KEY_ENTER, 0, "foo", "Marked: 2", "foo foo"},
		{"EnterNothingToMark", SRD_FIND_FIELD, KEY_ENTER, 0, "zzz", "Nothing Selected", "foo foo"},
		{"CtrlFNotFound", SRD_FIND_FIELD, 'F', host::QUALIFIER_CTRL, "zzz", "Not Found. ", "foo foo"},
		{"CtrlFFound", SRD_REPLACE_FIELD, 'F', host::QUALIFIER_CTRL, "foo", "Found... ", "foo foo"},
		{"CtrlRFindsFirst", SRD_FIND_FIELD, 'R', host::QUALIFIER_CTRL, "foo", "Replace 0", "foo foo"},
	};
	for (const KeyCase& c : cases) {
		Show(*target, "foo foo");
		Open(1);
		Fill(SRD_FIND_FIELD, c.find);
		Fill(SRD_REPLACE_FIELD, "bar");
		Press(c.focus);
		ClearConsole();
		Key(c.key, c.qualifiers);
		EXPECT_EQ(Status(), c.status) << c.name;
		EXPECT_EQ(FieldText(SRD_FIND_FIELD), c.find) << c.name;
		EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "bar") << c.name;
		EXPECT_EQ(TextOf(target->Editor()), c.textAfter) << c.name;
		// A key that does not change the field's text leaves the status too.
		Key(KEY_RIGHT);
		EXPECT_EQ(Status(), c.status) << c.name;
		Key(KEY_ESC);
	}
}

// The console says nothing of the fields' keys; the key's command runs once.
TEST_F(FindDialogTest, EnterInTheReplaceFieldBeforeReplaceAllLeavesTheReplacementAsTyped) {
	Show(*target, "a value b value");
	Open(1);
	TypeInto(SRD_FIND_FIELD, "value");
	TypeInto(SRD_REPLACE_FIELD, "reading");
	ClearConsole();
	Key(KEY_ENTER);
	EXPECT_EQ(Console(), std::vector<std::string>{" KEY_ENTER"});
	Press(SRD_REPLACE_ALL_COMBO, 0);
	EXPECT_EQ(TextOf(target->Editor()), "a reading b reading");
	EXPECT_EQ(Status(), "Replaced: 2");
}

TEST_F(FindDialogTest, AKeyThatChangesTheFindTextClearsTheStatus) {
	Show(*target, "foo foo");
	Open();
	Press(SRD_INCREMENTAL);
	Fill(SRD_FIND_FIELD, "zzz");
	Press(SRD_FIND_NEXT);
	ASSERT_EQ(Status(), "Not Found. ");
	TypeInto(SRD_FIND_FIELD, "z");
	EXPECT_EQ(Status(), "");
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
