// The one "Find | Replace" window of the plugin. It always acts on one target editor and is
// retargeted as the user moves between editors; its options, texts and histories live in the
// plugin's preferences so that they carry over to the next dialog.
#ifndef SEARCHREPLACEDIALOG_H
#define SEARCHREPLACEDIALOG_H

#include "c4d.h"

#include "CodeEditC4D.h"
#include "MatchWalk.h"
#include "SearchOptions.h"

class CScintillaImpl;

// Gadget and command ids of the dialog.
enum SearchReplaceId : Int32 {
	SRD_GROUP_DIALOG = 1000,
	SRD_GROUP_ACTIONS = 1002,
	SRD_GROUP_OPTIONS = 1003,
	SRD_GROUP_FIELD_HOLDER = 1005,
	SRD_GROUP_FIELDS = 1007,
	SRD_FIND_FIELD = 1008,
	SRD_FIND_BORDER = 1009,
	SRD_FIND_LABEL = 1010,
	SRD_FIND_NEXT = 1011,
	SRD_MARK_COMBO = 1012,
	SRD_SPACER = 1013,
	SRD_CLEAR_MARKS = 1014,
	SRD_REPLACE_FIELD = 1015,
	SRD_REPLACE_BORDER = 1016,
	SRD_REPLACE_LABEL = 1017,
	SRD_REPLACE = 1018,
	SRD_REPLACE_ALL_COMBO = 1019,
	SRD_WHOLE_WORD = 1020,
	SRD_MATCH_CASE = 1021,
	SRD_REGEXP = 1022,
	SRD_INCREMENTAL = 1023,
	SRD_STATUS = 1024,
	SRD_FIND_HISTORY = 1025,
	SRD_REPLACE_HISTORY = 1026,
	SRD_CLOSE = 1027,
	SRD_SEARCH_WHOLE_TEXT = 1030,
	SRD_SEARCH_EXCLUDE_COMMENTS = 1031,
	SRD_SEARCH_COMMENTS_ONLY = 1032,
	SRD_REGEX_FIND_HELP = 2000,
	SRD_REGEX_REPLACE_HELP = 2500,
	// What the fields' own editor areas report as their action.
	SRD_FIELD_ACTION = 1015694,
};

// Keys of the dialog's state in the plugin's preferences.
enum FindReplacePreference : Int32 {
	FINDREPLACE_SAVED = 3000,
	FINDREPLACE_WHOLE_WORD = 3001,
	FINDREPLACE_MATCH_CASE = 3002,
	FINDREPLACE_REGEXP = 3003,
	FINDREPLACE_INCREMENTAL = 3004,
	FINDREPLACE_SEARCH_IN = 3005,
	FINDREPLACE_FIND_TEXT = 3006,
	FINDREPLACE_REPLACE_TEXT = 3007,
	FINDREPLACE_FIND_HISTORY = 3100,
	FINDREPLACE_REPLACE_HISTORY = 3200,
};

// One row of a help menu: a pattern and its description; an empty pattern is a separator and
// a row of two nulls ends the table.
struct RegexHelpEntry {
	const char* pattern;
	const char* description;
};

extern const RegexHelpEntry RegexFindHelp[];
extern const RegexHelpEntry RegexReplaceHelp[];

constexpr Int32 SEARCH_HISTORY_SIZE = 32;

class SearchReplaceDialog : public GeDialog {
public:
	SearchReplaceDialog();
	~SearchReplaceDialog() override;

	Bool CreateLayout() override;
	Bool InitValues() override;
	Bool Command(Int32 id, const BaseContainer& msg) override;
	void DestroyWindow() override;
	Int32 Message(const BaseContainer& msg, BaseContainer& result) override;

	// Lays the window out anew for its current target (controls disabled without one); only
	// while the window is open.
	void RebuildLayout();
	// Lays the field row out anew, which refreshes the history pop-ups.
	void RebuildFields();

	// An editor is going away: the dialog has no target until one is set again.
	void DetachTarget();
	// An editor gained the focus: it becomes the target unless it already is.
	void RetargetTo(GeDialog* dialog, CScintillaImpl* wrapper);

	// The history update of one ring: an equal entry leaves it unchanged.
	static Bool HistoryContains(const String* history, const String& text);
	static void PushHistory(String* history, Int32& index, const String& text);

	CodeEditC4D m_findEdit;
	CodeEditC4D m_replaceEdit;
	// The dialog that holds the target editor; receives the redraw after a command.
	GeDialog* m_parentDialog = nullptr;
	// The target editor; null while the dialog has no target.
	CScintillaImpl* m_parent = nullptr;
	SearchOptions m_options;
	String m_findText;
	String m_lastIncrementalText;
	String m_replaceText;
	String m_findHistory[SEARCH_HISTORY_SIZE];
	String m_replaceHistory[SEARCH_HISTORY_SIZE];
	Int32 m_findHistoryIndex = 0;
	Int32 m_replaceHistoryIndex = 0;
	Int32 m_mode = 0;
	Int32 m_regExp = 0;
	Int32 m_wholeWord = 0;
	Int32 m_matchCase = 1;
	Int32 m_incremental = 1;
	Int32 m_searchIn = SearchInWholeText;
	// Set only while one command runs as a step of the incremental search.
	Int32 m_incrementalStep = 0;
	Int32 m_isOpen = 0;
	Int32 m_interactionPending = 0;
	// The find field held the keyboard focus when the last message arrived: a focus lost
	// reaches the dialog without naming the gadget that lost it.
	Int32 m_findHadFocus = 0;

private:
	void LoadState();
	void SaveState();
	void LayoutDialog();
	// What group 1000 holds; a rebuild lays it out again into the emptied group.
	void LayoutDialogContent();
	// Title, the mode's gadgets and whether the controls can be used, after a layout.
	void ApplyMode();
	void LayoutFields();
	// What the field row 1007 holds.
	void LayoutFieldRow();
	// Shows the replace row and buttons in replace mode, hides them in find mode.
	void ShowModeGadgets(Bool withSpacer);
	// The fields' texts as last typed: a rebuild puts the texts back into the fields.
	void ReadFields();
	void PutValues();
	void UpdateOptions();
	void UpdateSearchInMenu();
	// Answers whether the key was the dialog's: such a key goes no further, to no field.
	Bool HandleKey(const BaseContainer& msg);
	void SetFieldString(Int32 id, const String& text);
	void GetFieldString(Int32 id, String& text);
	void SetStatus(const String& text);
	void AppendHelpPattern(Int32 field, const RegexHelpEntry& row);
	// The status of a pattern the engine could not use; empty for any other walk's end.
	static String PatternStatus(WalkStep step);
	// The find field reported a change: one step of the incremental search when the user
	// typed a new text.
	void IncrementalCommand();
	// The commands; each answers whether the closing steps (field rebuild, redraw report) follow.
	Bool FindNextCommand(FindResult* result = nullptr);
	Bool MarkCommand(const BaseContainer& msg);
	Bool ReplaceCommand();
	Bool ReplaceAllCommand(const BaseContainer& msg);
	void RunCommand(Int32 id, const BaseContainer& msg);
	void FinishCommand();
};

#endif
