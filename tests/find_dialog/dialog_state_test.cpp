// What the find and replace dialog shows and keeps: its defaults, its layout in each mode, its
// menus, the histories, and the state saved into the plugin's preferences for the next dialog.
#include "FindDialogFixture.h"

namespace {

// Opens with no saved preferences; the locals start at values opposite to the expected defaults,
// so each check proves that its getter wrote the value.
TEST_F(FindDialogTest, FirstUseWithEmptyPreferencesShowsTheDefaults) {
	ASSERT_NE(Open(), nullptr);
	SearchReplaceDialog& dialog = Dialog();
	EXPECT_EQ(dialog.m_isOpen, 1);
	Bool wholeWord = true, matchCase = false;
	Int32 regExp = -1, incremental = -1;
	ASSERT_TRUE(dialog.GetBool(SRD_WHOLE_WORD, wholeWord));
	ASSERT_TRUE(dialog.GetBool(SRD_MATCH_CASE, matchCase));
	ASSERT_TRUE(dialog.GetInt32(SRD_REGEXP, regExp));
	ASSERT_TRUE(dialog.GetInt32(SRD_INCREMENTAL, incremental));
	EXPECT_FALSE(wholeWord);
	EXPECT_TRUE(matchCase);
	EXPECT_EQ(regExp, 0);
	EXPECT_EQ(incremental, 1);
	EXPECT_TRUE(host::FindMenuEntry(dialog, SRD_SEARCH_WHOLE_TEXT)->checked);
	EXPECT_FALSE(host::FindMenuEntry(dialog, SRD_SEARCH_EXCLUDE_COMMENTS)->checked);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "");
	EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "");
	// On first use the history pop-up lists SEARCH_HISTORY_SIZE entries, every one empty.
	EXPECT_EQ(Entries(SRD_FIND_HISTORY), std::vector<std::string>(SEARCH_HISTORY_SIZE));
	EXPECT_EQ(Status(), "");
	// The fields are small editors of their own: minimal mode, plain text.
	EXPECT_TRUE(dialog.m_findEdit.m_scintilla.editor.HasFlag(SCIFLAG_MINIMAL_MODE));
	// With RegExp off the find field uses SCLEX_CONTAINER; the saved-state test sees a different
	// lexer once RegExp is on.
	EXPECT_EQ(dialog.m_findEdit.m_scintilla.GetLexer(), SCLEX_CONTAINER);
	// The new window becomes active and the find field takes the focus, so typing goes straight
	// into it.
	EXPECT_EQ(host::ActiveWindow(), &dialog);
	EXPECT_TRUE(dialog.m_findEdit.m_area.HasFocus());
}

TEST_F(FindDialogTest, EachModeShowsItsOwnGadgetsTitleAndMenus) {
	Open(0);
	EXPECT_EQ(host::DialogTitle(Dialog()).ToUtf8(), "Find");
	// In find mode every gadget of the replace row is hidden, the spacer included.
	for (Int32 id : {SRD_REPLACE_LABEL, SRD_REPLACE_BORDER, SRD_REPLACE_FIELD, SRD_REPLACE, SRD_REPLACE_ALL_COMBO, SRD_SPACER, SRD_REPLACE_HISTORY})
		EXPECT_TRUE(Hidden(id)) << id;
	for (Int32 id : {SRD_FIND_FIELD, SRD_FIND_NEXT, SRD_MARK_COMBO, SRD_CLEAR_MARKS, SRD_FIND_HISTORY, SRD_STATUS})
		EXPECT_FALSE(Hidden(id)) << id;
	EXPECT_EQ(Entries(SRD_MARK_COMBO), (std::vector<std::string>{"Mark All", "Select All"}));
	// A window made in find mode has two menus.
	const auto& menus = host::DialogMenu(Dialog());
	ASSERT_EQ(menus.size(), 2u);
	EXPECT_EQ(menus[0].text.ToUtf8(), "Search In");
	EXPECT_EQ(menus[1].text.ToUtf8(), "RegExp");

	// Asked again in replace mode while open: re-laid out, the help menus stay as made.
	Open(1);
	EXPECT_EQ(host::DialogTitle(Dialog()).ToUtf8(), "Replace");
	for (Int32 id : {SRD_REPLACE_LABEL, SRD_REPLACE_BORDER, SRD_REPLACE_FIELD, SRD_REPLACE, SRD_REPLACE_ALL_COMBO, SRD_SPACER, SRD_REPLACE_HISTORY})
		EXPECT_FALSE(Hidden(id)) << id;
	EXPECT_EQ(Entries(SRD_REPLACE_ALL_COMBO), (std::vector<std::string>{"Replace All", "Replace in Selection"}));
	// A re-layout does not rebuild the menus: the count stays two and the replace help entries are
	// absent.
	EXPECT_EQ(host::DialogMenu(Dialog()).size(), 2u);
	EXPECT_EQ(host::FindMenuEntry(Dialog(), SRD_REGEX_REPLACE_HELP), nullptr);

	// A window made in replace mode has the "Replace" menu.
	Dialog().Command(SRD_CLOSE, BaseContainer());
	Pump();
	ASSERT_EQ(g_searchReplaceDialog, nullptr);
	Open(1);
	ASSERT_EQ(host::DialogMenu(Dialog()).size(), 3u);
	EXPECT_EQ(host::DialogMenu(Dialog())[2].text.ToUtf8(), "Replace");
}

// Counts the entries and separators of the two help menus, then compares selected labels verbatim,
// tabs and backslashes included.
TEST_F(FindDialogTest, HelpMenusListEveryRowWithItsLabel) {
	Open(1);
	const auto& menus = host::DialogMenu(Dialog());
	ASSERT_EQ(menus.size(), 3u);
	// Counts the children of one menu whose separator flag equals the argument: false counts
	// entries, true counts separators.
	auto count = [](const host::MenuEntry& menu, bool separators) {
		int n = 0;
		for (const host::MenuEntry& entry : menu.children)
			n += entry.separator == separators ? 1 : 0;
		return n;
	};
	EXPECT_EQ(count(menus[1], false), 43);
	EXPECT_EQ(count(menus[1], true), 6);
	EXPECT_EQ(count(menus[2], false), 15);
	EXPECT_EQ(count(menus[2], true), 2);
	// The eighth child of the RegExp menu and the last child of the Replace menu are separators.
	EXPECT_TRUE(menus[1].children[7].separator);
	EXPECT_TRUE(menus[2].children.back().separator);

	struct Label {
		Int32 id;
		const char* text;
	};
	// Each C++ literal holds doubled backslashes, so the expected menu text shows single ones, for
	// example `\w` or `[^\n]`.
	const Label labels[] = {
		{2000, " .     Any single character, except newline. Same as [^\\n]"},
		{2013, " |       Alternation. (or)"},
		{2019, " \\w     Any word character. Same as [a-zA-Z0-9_]"},
		{2034, " (?!...)     \tZero-width negative lookahead."},
		{2045, " //[^\\r\\n]*|/\\*(?:[\\r\\n]|.)*?\\*/     \t\t All C/COFFEE Comments."},
		{2046, " (?:#.*[\\r\\n])|(?:\"\"\"(?:.|[\\r\\n])*\"\"\")     \t\t All Python Comments."},
		{2048, " (?:\"[^\"]*\")|(?:'[^']*')     \t\t Quoted string"},
		{2500, " \\0     Whole found text. "},
		{2515, " \\E     end case modification"},
	};
	for (const Label& label : labels) {
		const host::MenuEntry* entry = host::FindMenuEntry(Dialog(), label.id);
		ASSERT_NE(entry, nullptr) << label.id;
		EXPECT_EQ(entry->text.ToUtf8(), label.text) << label.id;
	}
	// These ids fall inside the listed ranges but name no entry.
	EXPECT_EQ(host::FindMenuEntry(Dialog(), 2007), nullptr);
	EXPECT_EQ(host::FindMenuEntry(Dialog(), 2049), nullptr);
}

// The Search In entries behave as one radio group: choosing one unchecks the one checked before.
TEST_F(FindDialogTest, SearchInMenuChecksTheChosenEntryOnly) {
	Open();
	Menu(SRD_SEARCH_COMMENTS_ONLY);
	EXPECT_EQ(Dialog().m_options.searchIn, SearchInCommentsOnly);
	EXPECT_FALSE(host::FindMenuEntry(Dialog(), SRD_SEARCH_WHOLE_TEXT)->checked);
	EXPECT_TRUE(host::FindMenuEntry(Dialog(), SRD_SEARCH_COMMENTS_ONLY)->checked);
	Menu(SRD_SEARCH_EXCLUDE_COMMENTS);
	EXPECT_EQ(Dialog().m_options.searchIn, SearchInExcludeComments);
	EXPECT_TRUE(host::FindMenuEntry(Dialog(), SRD_SEARCH_EXCLUDE_COMMENTS)->checked);
	EXPECT_FALSE(host::FindMenuEntry(Dialog(), SRD_SEARCH_COMMENTS_ONLY)->checked);
}

// Each press toggles a default: whole word false to true, match case true to false, incremental 1
// to 0, RegExp 0 to 1.
TEST_F(FindDialogTest, StateIsSavedWhenTheWindowGoesAndReadByTheNextDialog) {
	Show(*target, "alpha beta");
	Open(1);
	Press(SRD_WHOLE_WORD);
	Press(SRD_MATCH_CASE);
	Press(SRD_INCREMENTAL);
	Press(SRD_REGEXP);
	Menu(SRD_SEARCH_COMMENTS_ONLY);
	Fill(SRD_FIND_FIELD, "beta");
	Fill(SRD_REPLACE_FIELD, "gamma");
	// Find Next is what puts the two texts into their histories.
	Press(SRD_FIND_NEXT);
	// Escape closes the window, and the closing writes the state into the preferences.
	Key(KEY_ESC);
	ASSERT_EQ(g_searchReplaceDialog, nullptr);

	const BaseContainer& prefs = Prefs();
	// FINDREPLACE_SAVED is 1 once a dialog has written its state.
	EXPECT_EQ(prefs.GetInt32(FINDREPLACE_SAVED), 1);
	EXPECT_TRUE(prefs.GetBool(FINDREPLACE_WHOLE_WORD));
	EXPECT_FALSE(prefs.GetBool(FINDREPLACE_MATCH_CASE));
	EXPECT_EQ(prefs.GetInt32(FINDREPLACE_REGEXP), 1);
	EXPECT_FALSE(prefs.GetBool(FINDREPLACE_INCREMENTAL));
	EXPECT_EQ(prefs.GetInt32(FINDREPLACE_SEARCH_IN), SearchInCommentsOnly);
	EXPECT_EQ(prefs.GetString(FINDREPLACE_FIND_TEXT).ToUtf8(), "beta");
	EXPECT_EQ(prefs.GetString(FINDREPLACE_REPLACE_TEXT).ToUtf8(), "gamma");
	// History entries are stored under consecutive keys from FINDREPLACE_FIND_HISTORY; only the
	// first one is read here.
	EXPECT_EQ(prefs.GetString(FINDREPLACE_FIND_HISTORY).ToUtf8(), "beta");
	EXPECT_EQ(prefs.GetString(FINDREPLACE_REPLACE_HISTORY).ToUtf8(), "gamma");

	// The next dialog reads it back; the search-in choice is kept for saving only, and its
	// searches run on the whole text until a "Search In" entry is chosen.
	Open(0);
	SearchReplaceDialog& dialog = Dialog();
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "beta");
	EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "gamma");
	Int32 regExp = 0;
	Bool wholeWord = false;
	dialog.GetInt32(SRD_REGEXP, regExp);
	dialog.GetBool(SRD_WHOLE_WORD, wholeWord);
	EXPECT_EQ(regExp, 1);
	EXPECT_TRUE(wholeWord);
	// With RegExp restored to on, the find field uses a different lexer than the SCLEX_CONTAINER
	// it has with RegExp off.
	EXPECT_EQ(dialog.m_findEdit.m_scintilla.GetLexer(), 105);
	// m_searchIn holds the saved choice, while m_options.searchIn, which the searches use, starts
	// at whole text.
	EXPECT_EQ(dialog.m_searchIn, SearchInCommentsOnly);
	EXPECT_EQ(dialog.m_options.searchIn, SearchInWholeText);
	EXPECT_TRUE(host::FindMenuEntry(dialog, SRD_SEARCH_WHOLE_TEXT)->checked);
	EXPECT_EQ(Entries(SRD_FIND_HISTORY)[0], "beta");
	Key(KEY_ESC);
	// The untouched m_searchIn is written back, so the saved choice survives a dialog that never
	// changed it.
	EXPECT_EQ(Prefs().GetInt32(FINDREPLACE_SEARCH_IN), SearchInCommentsOnly);
}

// Closing saves what the fields hold, typed but never searched, however the window goes.
TEST_F(FindDialogTest, TextsTypedButNeverSearchedAreSavedAtClose) {
	// One round closes with Escape, the other through the window's close request.
	for (bool escape : {true, false}) {
		Show(*target, "abc");
		Open(1);
		// Incremental search starts on; pressing turns it off, so typing runs no search before the
		// close.
		Press(SRD_INCREMENTAL);
		// Clears the texts the previous round saved and restored, so the saved texts can only come
		// from the typing below.
		Fill(SRD_FIND_FIELD, "");
		Fill(SRD_REPLACE_FIELD, "");
		TypeInto(SRD_FIND_FIELD, escape ? "ab" : "bc");
		TypeInto(SRD_REPLACE_FIELD, "r");
		if (escape) {
			Key(KEY_ESC);
		} else {
			ASSERT_TRUE(host::RequestClose(Dialog()));
			Pump();
		}
		ASSERT_EQ(g_searchReplaceDialog, nullptr);
		EXPECT_EQ(Prefs().GetString(FINDREPLACE_FIND_TEXT).ToUtf8(), escape ? "ab" : "bc");
		EXPECT_EQ(Prefs().GetString(FINDREPLACE_REPLACE_TEXT).ToUtf8(), "r");
		Open(1);
		EXPECT_EQ(FieldText(SRD_FIND_FIELD), escape ? "ab" : "bc");
		EXPECT_EQ(FieldText(SRD_REPLACE_FIELD), "r");
		// Turns incremental search back on before closing, so the next round's press turns it off
		// again.
		Press(SRD_INCREMENTAL);
		Key(KEY_ESC);
	}
}

// Every re-layout puts each gadget where the first layout did: no nested group adds its
// border space again, and a window back in find mode is as small as it was.
TEST_F(FindDialogTest, ReLayoutsKeepTheDialogsGeometry) {
	// Records the window size and five gadget boxes as one flat list, so a single comparison
	// checks the whole layout.
	Open(0);
	auto geometry = [this] {
		std::vector<Int32> boxes;
		const host::Box window = host::WindowBox(Dialog());
		boxes.push_back(window.w);
		boxes.push_back(window.h);
		for (Int32 id : {SRD_GROUP_DIALOG, SRD_FIND_FIELD, SRD_FIND_NEXT, SRD_STATUS, SRD_INCREMENTAL}) {
			const host::Box box = host::FindGadget(Dialog(), id)->box;
			boxes.insert(boxes.end(), {box.x, box.y, box.w, box.h});
		}
		return boxes;
	};
	const std::vector<Int32> first = geometry();
	Open(0);  // a second Ctrl+F
	EXPECT_EQ(geometry(), first);
	Open(1);
	// Replace mode adds rows, so the window grows taller than the find-mode height first recorded.
	EXPECT_GT(host::WindowBox(Dialog()).h, first[1]);
	Open(0);
	EXPECT_EQ(geometry(), first);
	TargetDialog* other = OpenTarget("other");
	// Retargeting and detaching both re-lay out the window, and neither may move a gadget.
	Dialog().RetargetTo(other, &other->Editor());
	Pump();
	EXPECT_EQ(geometry(), first);
	Dialog().DetachTarget();
	Pump();
	EXPECT_EQ(geometry(), first);
	Press(SRD_FIND_NEXT);  // disabled: nothing happens
	// No group holds a child with its own id, which would mean the group had been nested in itself
	// a second time.
	for (Int32 group : {SRD_GROUP_DIALOG, SRD_GROUP_FIELDS}) {
		const host::Gadget* outer = host::FindGadget(Dialog(), group);
		for (const auto& child : outer->children)
			EXPECT_NE(child->id, group) << group;
	}
	// The two columns of check boxes stand apart.
	const host::Box regExp = host::FindGadget(Dialog(), SRD_REGEXP)->box;
	const host::Box incremental = host::FindGadget(Dialog(), SRD_INCREMENTAL)->box;
	// The left edge of Incremental lies at least 16 units right of the right edge of RegExp.
	EXPECT_GE(incremental.x - (regExp.x + regExp.w), 16);
}

TEST_F(FindDialogTest, SavedStateOutlivesAPluginRestart) {
	Open(1);
	Fill(SRD_FIND_FIELD, "kept");
	Press(SRD_MATCH_CASE);
	Key(KEY_ESC);
	// Unloading and loading the plugin again drops every dialog and all in-memory state, so only
	// the world preferences remain.
	ASSERT_TRUE(host::UnloadPlugin());
	ASSERT_EQ(host::LoadPlugin(c4d_main, host::DefaultPluginPath()), 1);
	Open(0);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "kept");
	// Match case starts on and was pressed off; the restart keeps it off.
	EXPECT_EQ(Dialog().m_matchCase, 0);
}

// The world container holds saved state, but the host reports its preferences as missing.
TEST_F(FindDialogTest, WithoutWorldPreferencesTheDialogStartsWithDefaultsAndSavesNothing) {
	BaseContainer saved;
	saved.SetInt32(FINDREPLACE_SAVED, 1);
	saved.SetString(FINDREPLACE_FIND_TEXT, String("kept"));
	GetWorldContainerInstance()->SetContainer(ID_PIMPREFS, saved);
	host::SetWorldPreferencesMissing(true);
	Open();
	// The saved find text is not read: the field starts empty.
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "");
	Fill(SRD_FIND_FIELD, "other");
	Key(KEY_ESC);
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
	// With the preferences back, they still hold the old text, so the close wrote nothing.
	host::SetWorldPreferencesMissing(false);
	EXPECT_EQ(Prefs().GetString(FINDREPLACE_FIND_TEXT).ToUtf8(), "kept");
}

// The four searches are a1, a2, a1 and a3; the repeated a1 is not added again, so the ring holds
// three texts in order.
TEST_F(FindDialogTest, HistoriesKeepEachTextOnceInRingOrder) {
	Show(*target, "a1 a2 a3");
	Open();
	// Incremental search is off, so only Find Next records a text.
	Press(SRD_INCREMENTAL);
	for (const char* text : {"a1", "a2", "a1", "a3"}) {
		Fill(SRD_FIND_FIELD, text);
		Press(SRD_FIND_NEXT);
	}
	std::vector<std::string> expected(SEARCH_HISTORY_SIZE);
	expected[0] = "a1";
	expected[1] = "a2";
	expected[2] = "a3";
	EXPECT_EQ(Entries(SRD_FIND_HISTORY), expected);
	// An empty text is already in a ring with an empty entry.
	EXPECT_EQ(Dialog().m_replaceHistoryIndex, 0);

	// Pop-up children 1 to 32 stand for entries 0 to 31; other answers are ignored.
	Press(SRD_FIND_HISTORY, 2);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "a2");
	// 33 is past the last child of the pop-up, so the field keeps its text.
	Press(SRD_FIND_HISTORY, 33);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "a2");
	Press(SRD_FIND_HISTORY, 3);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "a3");
	// Typed since the last read: the entry still replaces what the field shows.
	Fill(SRD_FIND_FIELD, "typed");
	Press(SRD_FIND_HISTORY, 3);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "a3");
}

// Saves a full ring of SEARCH_HISTORY_SIZE texts, old0 and onwards, before the dialog opens.
TEST_F(FindDialogTest, AFullSavedRingIsOverwrittenFromItsFirstEntry) {
	BaseContainer saved;
	saved.SetInt32(FINDREPLACE_SAVED, 1);
	saved.SetBool(FINDREPLACE_MATCH_CASE, true);
	for (Int32 i = 0; i < SEARCH_HISTORY_SIZE; ++i)
		saved.SetString(FINDREPLACE_FIND_HISTORY + i, String(("old" + std::to_string(i)).c_str()));
	GetWorldContainerInstance()->SetContainer(ID_PIMPREFS, saved);
	Show(*target, "new old5");
	Open();
	// A full ring starts writing at its first slot.
	EXPECT_EQ(Dialog().m_findHistoryIndex, 0);
	Fill(SRD_FIND_FIELD, "old5");
	// old5 is already in the ring, so nothing is written and the first slot keeps old0.
	Press(SRD_FIND_NEXT);
	EXPECT_EQ(Entries(SRD_FIND_HISTORY)[0], "old0");
	Fill(SRD_FIND_FIELD, "new");
	// A new text overwrites the first slot and leaves the second slot alone.
	Press(SRD_FIND_NEXT);
	EXPECT_EQ(Entries(SRD_FIND_HISTORY)[0], "new");
	EXPECT_EQ(Entries(SRD_FIND_HISTORY)[1], "old1");
}

// One selection case: a gtest name, the anchor and caret offsets, and the find text expected.
struct SelectionAtOpen {
	const char* name;
	Int32 anchor, caret;
	const char* expected;
};

class SelectionTakenAtOpen : public FindDialogTest, public ::testing::WithParamInterface<SelectionAtOpen> {};

// In "foo bar\nbaz" the line break is at offset 7: 0 to 3 gives "foo", the reversed 7 to 4 gives
// "bar", 4 to 9 crosses the line break and 2 to 2 selects nothing, so both of those give an empty
// text.
TEST_P(SelectionTakenAtOpen, OnlyAOneLineSelectionBecomesTheFindText) {
	Show(*target, "foo bar\nbaz", GetParam().anchor, GetParam().caret);
	Open();
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), GetParam().expected);
	// The text taken at open also goes into the first history slot.
	EXPECT_EQ(Dialog().m_findHistory[0].ToUtf8(), GetParam().expected);
}

// The name lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Selections, SelectionTakenAtOpen, ::testing::Values(
	SelectionAtOpen{"OneLine", 0, 3, "foo"},
	SelectionAtOpen{"Backwards", 7, 4, "bar"},
	SelectionAtOpen{"TwoLines", 4, 9, ""},
	SelectionAtOpen{"Empty", 2, 2, ""}),
	[](const ::testing::TestParamInfo<SelectionAtOpen>& info) { return std::string(info.param.name); });

// A second request while the window is open keeps the find text and does not take the new
// selection "bar".
TEST_F(FindDialogTest, ARequestWhileOpenTakesNoSelectionButFindsNext) {
	Show(*target, "foo bar foo", 0, 3);
	Open();
	ASSERT_EQ(FieldText(SRD_FIND_FIELD), "foo");
	Show(*target, "foo bar foo", 4, 7);
	Open();
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "foo");
	// Find mode runs "Find Next" at once.
	EXPECT_EQ(target->Editor().GetSelectionStart(), 8);
	EXPECT_EQ(Status(), "Found... ");
}

}  // namespace
