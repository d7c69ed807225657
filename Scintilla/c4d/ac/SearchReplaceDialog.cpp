#include "SearchReplaceDialog.h"

#include <exception>
#include <string>

#include "KibPreferences.h"
#include "ScintillaImpl.h"
#include "String4DHelper.h"

namespace {

constexpr Int32 MSG_FIND_REDRAW = FourCC("frup");
constexpr Int32 MSG_INTERACTION_START = FourCC("sare");
constexpr Int32 MSG_INTERACTION_END = FourCC("inte");
constexpr Int32 FIND_REDRAW_MATCH_COUNT = 1;
constexpr Int32 LANGUAGE_TEXT = 0;
constexpr Int32 LANGUAGE_REGEXP = 105;
constexpr Int32 KEY_F = 70;
constexpr Int32 KEY_R = 82;
constexpr Int32 FIELD_WIDTH = 80;
constexpr Int32 FIELD_HEIGHT = 34;
constexpr Int32 SEPARATOR_WIDTH = 26;
constexpr Int32 SPACER_WIDTH = 40;
constexpr Int32 DIALOG_BORDER_SPACE = 4;
// The option check boxes stand in two columns that read apart.
constexpr Int32 OPTION_COLUMN_SPACE = 20;
constexpr Int32 OPTION_ROW_SPACE = 4;
// The gadgets that only replace mode shows; the replace field's border goes with the field, so
// that no empty frame is left in the field row.
constexpr Int32 REPLACE_MODE_GADGETS[] = {
	SRD_REPLACE_LABEL, SRD_REPLACE_BORDER, SRD_REPLACE_FIELD, SRD_REPLACE, SRD_REPLACE_ALL_COMBO, SRD_REPLACE_HISTORY,
};

String Latin1(const char* bytes) {
	String text;
	text.SetCString(bytes, -1, STRINGENCODING_8BIT);
	return text;
}

// The rows of a help table up to its terminating row.
template <typename Visit>
void ForEachHelpRow(const RegexHelpEntry* table, Visit visit) {
	for (Int32 row = 0; table[row].pattern || table[row].description; ++row)
		visit(row, table[row]);
}

Int32 HelpRowCount(const RegexHelpEntry* table) {
	Int32 count = 0;
	ForEachHelpRow(table, [&count](Int32, const RegexHelpEntry&) { ++count; });
	return count;
}

// A menu of help rows: separators where the pattern is empty, else " pattern     description".
template <typename Dialog>
void AddHelpMenu(Dialog& dialog, const char* title, const RegexHelpEntry* table, Int32 firstId) {
	dialog.MenuSubBegin(String(title));
	ForEachHelpRow(table, [&dialog, firstId](Int32 row, const RegexHelpEntry& entry) {
		if (!entry.pattern[0]) {
			dialog.MenuAddSeparator();
			return;
		}
		dialog.MenuAddString(firstId + row, String(" ") + Latin1(entry.pattern) + String("     ") +
			Latin1(entry.description));
	});
	dialog.MenuSubEnd();
}

// Runs one host callback's body; nothing thrown inside may reach the host.
template <typename Body>
void Guarded(const char* where, Body body) {
	try {
		body();
	} catch (const std::exception& error) {
		PrintString(" ! SearchReplaceDialog", where, error.what());
	} catch (...) {
		PrintString(" ! SearchReplaceDialog", where);
	}
}

// Sets a flag for the lifetime of a scope, also when an exception leaves it.
class StepScope {
public:
	explicit StepScope(Int32& flag) : m_flag(flag) { m_flag = 1; }
	~StepScope() { m_flag = 0; }
	StepScope(const StepScope&) = delete;
	StepScope& operator=(const StepScope&) = delete;

private:
	Int32& m_flag;
};

}  // namespace

const RegexHelpEntry RegexFindHelp[] = {
	{".", R"(Any single character, except newline. Same as [^\n])"},
	{"*", "Zero or more of previous item. Same as {0,}"},
	{"?", "Zero or one of previous item. Same as {0,1}"},
	{"+", "One or more of previous item. Same as {1,}"},
	{"*?", "Zero or more of previous item. Non-greedy!"},
	{"??", "Zero or one of previous item. Non-greedy!"},
	{"+?", "One or more of previous item. Non-greedy!"},
	{"", ""},
	{"{1}", "Exactly n times of the previous item."},
	{"{1,}", "Match n or more times of the previous item."},
	{"{1,2}", "Match n times but no more than m times."},
	{"{0,}?", "Non-greedy match."},
	{"", ""},
	{"|", "  Alternation. (or)"},
	{"[...]", "Any one character between the brackets."},
	{"[^...]", "Any one character not between the brackets."},
	{"(...)", R"(Capturing group. For \1 \2 ... in Replace.)"},
	{"(?:...)", "Non-capturing group."},
	{"", ""},
	{R"(\w)", "Any word character. Same as [a-zA-Z0-9_]"},
	{R"(\W)", "Any non-word character. Same as [^a-zA-Z0-9_]"},
	{R"(\s)", R"(Any whitespace character. Same as [ \t\n\r\f\v])"},
	{R"(\S)", R"(Any non-whitespace. Same as [^ \t\n\r\f\v])"},
	{R"(\d)", "Any digit. Same as [0-9]"},
	{R"(\D)", "Any character other than a digit. Same as [^0-9]"},
	{R"(\b)", R"(Matches a word boundary (between \w and \W))"},
	{R"(\B)", "Match a position that is not a word boundary."},
	{R"(\n)", "Newline"},
	{R"(\r)", "Carriage return"},
	{R"(\t)", "Tab"},
	{"^", "Match the beginning of the line."},
	{"$", "Match the end of the line."},
	{"", ""},
	{"(?=...)", "Zero-width positive lookahead."},
	{"(?!...)", "\tZero-width negative lookahead."},
	{"(?<=...)", "Zero-width positive lookbehind."},
	{"(?<!...)", "Zero-width negative lookbehind."},
	{"", ""},
	{"(?i)", "Caseless."},
	{"(?m)", "Multiline."},
	{"(?s)", "Single line (dotall)."},
	{"(?U)", "Default ungreedy (lazy)."},
	{"(?x)", "Extended(ignore whitespace).Use [ ] for whitespace."},
	{"(?-...)", "Unset option(s)."},
	{"", ""},
	{R"re(//[^\r\n]*|/\*(?:[\r\n]|.)*?\*/)re", "\t\t All C/COFFEE Comments."},
	{R"re((?:#.*[\r\n])|(?:"""(?:.|[\r\n])*"""))re", "\t\t All Python Comments."},
	{"[a-zA-Z_$][a-zA-Z0-9_$]*", "\t\t Identifier"},
	{R"re((?:"[^"]*")|(?:'[^']*'))re", "\t\t Quoted string"},
	{nullptr, nullptr},
};

const RegexHelpEntry RegexReplaceHelp[] = {
	{R"(\0)", "Whole found text. "},
	{R"(\1)", "Captured (group) 1"},
	{R"(\2)", "Captured (group) 2"},
	{R"(\3)", "Captured (group) 3"},
	{R"(\4)", "Captured (group) 4"},
	{R"(\5)", "Captured (group) 5"},
	{R"(\6)", "Captured (group) 6"},
	{R"(\7)", "Captured (group) 7"},
	{R"(\8)", "Captured (group) 8"},
	{R"(\9)", "Captured (group) 9"},
	{"", ""},
	{R"(\l)", "lowercase next character only."},
	{R"(\L)", R"(lowercase all characters till \E seen)"},
	{R"(\u)", "Titlecase next character only"},
	{R"(\U)", R"(UPPERCASE all characters till \E seen)"},
	{R"(\E)", "end case modification"},
	{"", ""},
	{nullptr, nullptr},
};

SearchReplaceDialog::SearchReplaceDialog()
	: m_findEdit(this, SRD_FIND_FIELD), m_replaceEdit(this, SRD_REPLACE_FIELD) {
	m_options.searchDown = true;
	m_options.wrap = true;

	// The fields are plain small editors: no shortcuts, no retargeting of this dialog.
	BaseContainer settings;
	settings.SetInt32(SETTING_ZOOM_LEVEL, 0);
	for (CodeEditC4D* field : {&m_findEdit, &m_replaceEdit}) {
		field->m_scintilla.editor.SetFlag(SCIFLAG_MINIMAL_MODE, true);
		field->ApplySettings(settings);
	}
	m_replaceEdit.SetLanguage(LANGUAGE_TEXT);

	LoadState();
	m_findEdit.SetLanguage(m_regExp ? LANGUAGE_REGEXP : LANGUAGE_TEXT);
}

SearchReplaceDialog::~SearchReplaceDialog() = default;

void SearchReplaceDialog::LoadState() {
	const BaseContainer* prefs = GetPrefsContainer();
	if (!prefs || prefs->GetInt32(FINDREPLACE_SAVED) <= 0)
		return;
	m_wholeWord = prefs->GetBool(FINDREPLACE_WHOLE_WORD) ? 1 : 0;
	m_matchCase = prefs->GetBool(FINDREPLACE_MATCH_CASE) ? 1 : 0;
	m_regExp = prefs->GetInt32(FINDREPLACE_REGEXP);
	m_incremental = prefs->GetBool(FINDREPLACE_INCREMENTAL) ? 1 : 0;
	// Kept to be saved again; searches start in the whole text until a "Search In" entry is chosen.
	m_searchIn = prefs->GetInt32(FINDREPLACE_SEARCH_IN);
	m_findText = prefs->GetString(FINDREPLACE_FIND_TEXT);
	m_replaceText = prefs->GetString(FINDREPLACE_REPLACE_TEXT);
	m_findHistoryIndex = 0;
	m_replaceHistoryIndex = 0;
	for (Int32 i = 0; i < SEARCH_HISTORY_SIZE; ++i) {
		m_findHistory[i] = prefs->GetString(FINDREPLACE_FIND_HISTORY + i);
		m_replaceHistory[i] = prefs->GetString(FINDREPLACE_REPLACE_HISTORY + i);
		if (m_findHistory[i].Content())
			++m_findHistoryIndex;
		if (m_replaceHistory[i].Content())
			++m_replaceHistoryIndex;
	}
	m_findHistoryIndex %= SEARCH_HISTORY_SIZE;
	m_replaceHistoryIndex %= SEARCH_HISTORY_SIZE;
}

void SearchReplaceDialog::SaveState() {
	BaseContainer* prefs = GetPrefsContainer();
	if (!prefs)
		return;
	prefs->SetInt32(FINDREPLACE_SAVED, 1);
	prefs->SetBool(FINDREPLACE_WHOLE_WORD, m_wholeWord != 0);
	prefs->SetBool(FINDREPLACE_MATCH_CASE, m_matchCase != 0);
	prefs->SetInt32(FINDREPLACE_REGEXP, m_regExp);
	prefs->SetBool(FINDREPLACE_INCREMENTAL, m_incremental != 0);
	prefs->SetInt32(FINDREPLACE_SEARCH_IN, m_searchIn);
	for (Int32 i = 0; i < SEARCH_HISTORY_SIZE; ++i) {
		prefs->SetString(FINDREPLACE_FIND_HISTORY + i, m_findHistory[i]);
		prefs->SetString(FINDREPLACE_REPLACE_HISTORY + i, m_replaceHistory[i]);
	}
	prefs->SetString(FINDREPLACE_FIND_TEXT, m_findText);
	prefs->SetString(FINDREPLACE_REPLACE_TEXT, m_replaceText);
}

Bool SearchReplaceDialog::HistoryContains(const String* history, const String& text) {
	for (Int32 i = 0; i < SEARCH_HISTORY_SIZE; ++i)
		if (history[i] == text)
			return true;
	return false;
}

void SearchReplaceDialog::PushHistory(String* history, Int32& index, const String& text) {
	if (HistoryContains(history, text))
		return;
	if (index >= SEARCH_HISTORY_SIZE || index < 0)
		index = 0;
	history[index] = text;
	index = (index + 1) % SEARCH_HISTORY_SIZE;
}

// ---- Layout ----------------------------------------------------------------------------------

Bool SearchReplaceDialog::CreateLayout() {
	Bool created = false;
	Guarded("CreateLayout", [this, &created] {
		created = GeDialog::CreateLayout();
		MenuFlushAll();
		MenuSubBegin(String("Search In"));
		MenuAddString(SRD_SEARCH_WHOLE_TEXT, String("Whole Text"));
		MenuAddString(SRD_SEARCH_EXCLUDE_COMMENTS, String("Exclude Comments"));
		MenuAddString(SRD_SEARCH_COMMENTS_ONLY, String("Comments Only"));
		MenuSubEnd();
		AddHelpMenu(*this, "RegExp", RegexFindHelp, SRD_REGEX_FIND_HELP);
		// The help of replacement escapes belongs to a window made for replacing.
		if (m_mode == 1)
			AddHelpMenu(*this, "Replace", RegexReplaceHelp, SRD_REGEX_REPLACE_HELP);
		MenuFinished();
		MenuInitString(SRD_SEARCH_WHOLE_TEXT, true, true);
		LayoutDialog();
		m_findEdit.InitEditor();
		m_replaceEdit.InitEditor();
	});
	return created;
}

void SearchReplaceDialog::ShowModeGadgets(Bool withSpacer) {
	const Bool hide = m_mode != 1;
	for (Int32 id : REPLACE_MODE_GADGETS)
		HideElement(id, hide);
	if (withSpacer)
		HideElement(SRD_SPACER, hide);
}

void SearchReplaceDialog::LayoutDialog() {
	SetTitle(String("Find | Replace"));
	GroupBegin(SRD_GROUP_DIALOG, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, String(), 0);
	GroupBorderSpace(DIALOG_BORDER_SPACE, DIALOG_BORDER_SPACE, DIALOG_BORDER_SPACE, DIALOG_BORDER_SPACE);
	LayoutDialogContent();
	GroupEnd();
	ApplyMode();
}

void SearchReplaceDialog::LayoutDialogContent() {
	GroupBegin(SRD_GROUP_FIELD_HOLDER, BFH_SCALEFIT | BFV_SCALEFIT, 3, 0, String(), 0);
	LayoutFields();
	GroupEnd();

	AddSeparatorH(SEPARATOR_WIDTH, BFH_FIT);
	GroupBegin(SRD_GROUP_OPTIONS, BFH_SCALEFIT | BFV_BOTTOM, 2, 0, String(), 0);
	GroupSpace(OPTION_COLUMN_SPACE, OPTION_ROW_SPACE);
	AddCheckbox(SRD_WHOLE_WORD, BFH_LEFT, 0, 0, String("Match whole Word"));
	AddCheckbox(SRD_MATCH_CASE, BFH_LEFT, 0, 0, String("Match Case"));
	AddCheckbox(SRD_REGEXP, BFH_LEFT, 0, 0, String("Use Regular expressions"));
	AddCheckbox(SRD_INCREMENTAL, BFH_LEFT, 0, 0, String("Incremental Search"));
	GroupEnd();

	AddSeparatorH(SEPARATOR_WIDTH, BFH_FIT);
	GroupBegin(SRD_GROUP_ACTIONS, BFH_SCALEFIT | BFV_BOTTOM, 3, 0, String(), 0);
	C4DGadget* mark = AddComboBox(SRD_MARK_COMBO, BFH_LEFT);
	AddChild(mark, 0, String("Mark All"));
	AddChild(mark, 1, String("Select All"));
	AddButton(SRD_CLEAR_MARKS, 0, 0, 0, String("Clear Marks"));
	AddButton(SRD_FIND_NEXT, BFH_SCALE | BFH_RIGHT, 0, 0, String("Find Next"));
	C4DGadget* replaceAll = AddComboBox(SRD_REPLACE_ALL_COMBO, BFH_LEFT);
	AddChild(replaceAll, 0, String("Replace All"));
	AddChild(replaceAll, 1, String("Replace in Selection"));
	AddStaticText(SRD_SPACER, 0, SPACER_WIDTH, 0, String());
	AddButton(SRD_REPLACE, BFH_SCALE | BFH_RIGHT, 0, 0, String("Replace"));
	GroupEnd();
	AddStaticText(SRD_STATUS, BFH_SCALEFIT | BFV_BOTTOM, 0, 0, String());
}

void SearchReplaceDialog::ApplyMode() {
	SetTitle(String(m_mode == 1 ? "Replace" : "Find"));
	ShowModeGadgets(true);
	Enable(SRD_GROUP_DIALOG, m_parent != nullptr);
}

void SearchReplaceDialog::LayoutFields() {
	GroupBegin(SRD_GROUP_FIELDS, BFH_SCALEFIT | BFV_SCALEFIT, 3, 0, String(), 0);
	LayoutFieldRow();
	GroupEnd();
	// The spacer of the action row stays as the full layout left it.
	ShowModeGadgets(false);
}

void SearchReplaceDialog::LayoutFieldRow() {
	AddStaticText(SRD_FIND_LABEL, BFH_LEFT, 0, 0, String("Find:"));
	GroupBegin(SRD_FIND_BORDER, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, String(), 0);
	GroupBorderNoTitle(BORDER_THIN_IN);
	AttachUserArea(m_findEdit.m_area, AddUserArea(SRD_FIND_FIELD, BFH_SCALEFIT | BFV_SCALEFIT, FIELD_WIDTH, FIELD_HEIGHT));
	GroupEnd();
	C4DGadget* findHistory = AddPopupButton(SRD_FIND_HISTORY, BFH_RIGHT);
	for (Int32 i = 0; i < SEARCH_HISTORY_SIZE; ++i)
		AddChild(findHistory, i + 1, m_findHistory[i]);

	AddStaticText(SRD_REPLACE_LABEL, BFH_LEFT, 0, 0, String("Replace:"));
	GroupBegin(SRD_REPLACE_BORDER, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, String(), 0);
	GroupBorderNoTitle(BORDER_THIN_IN);
	AttachUserArea(m_replaceEdit.m_area,
		AddUserArea(SRD_REPLACE_FIELD, BFH_SCALEFIT | BFV_SCALEFIT, FIELD_WIDTH, FIELD_HEIGHT));
	GroupEnd();
	C4DGadget* replaceHistory = AddPopupButton(SRD_REPLACE_HISTORY, BFH_RIGHT);
	for (Int32 i = 0; i < SEARCH_HISTORY_SIZE; ++i)
		AddChild(replaceHistory, i + 1, m_replaceHistory[i]);
}

void SearchReplaceDialog::PutValues() {
	SetFieldString(SRD_FIND_FIELD, m_findText);
	SetFieldString(SRD_REPLACE_FIELD, m_replaceText);
	SetBool(SRD_WHOLE_WORD, m_wholeWord != 0);
	SetBool(SRD_MATCH_CASE, m_matchCase != 0);
	SetInt32(SRD_REGEXP, m_regExp);
	SetInt32(SRD_INCREMENTAL, m_incremental);
}

void SearchReplaceDialog::ReadFields() {
	GetFieldString(SRD_FIND_FIELD, m_findText);
	GetFieldString(SRD_REPLACE_FIELD, m_replaceText);
}

// A flushed group takes the new gadgets itself: laying the group out again inside it would
// nest a second one, with its border space once more.
void SearchReplaceDialog::RebuildLayout() {
	if (!m_isOpen)
		return;
	ReadFields();
	LayoutFlushGroup(SRD_GROUP_DIALOG);
	LayoutDialogContent();
	ApplyMode();
	LayoutChanged(SRD_GROUP_DIALOG);
	PutValues();
}

void SearchReplaceDialog::RebuildFields() {
	ReadFields();
	LayoutFlushGroup(SRD_GROUP_FIELDS);
	LayoutFieldRow();
	ShowModeGadgets(false);
	LayoutChanged(SRD_GROUP_FIELDS);
	PutValues();
}

Bool SearchReplaceDialog::InitValues() {
	Bool initialised = false;
	Guarded("InitValues", [this, &initialised] {
		if (!GeDialog::InitValues())
			return;
		if (m_parent && m_parent->CachedSelectionLength() > 0) {
			SelectionRange selection;
			m_parent->GetSelectionRange(selection);
			if (m_parent->LineFromPosition(selection.start) == m_parent->LineFromPosition(selection.end)) {
				const std::string selected = m_parent->GetSelTextString();
				m_findText = String(selected.c_str(), static_cast<Int32>(selected.size()), STRINGENCODING_UTF8);
				PushHistory(m_findHistory, m_findHistoryIndex, m_findText);
				PushHistory(m_replaceHistory, m_replaceHistoryIndex, m_replaceText);
			}
		}
		PutValues();
		SetInt32(SRD_FIND_HISTORY, 0);
		Activate(SRD_FIND_FIELD);
		initialised = true;
	});
	return initialised;
}

// ---- Targets --------------------------------------------------------------------------------

void SearchReplaceDialog::DetachTarget() {
	m_parentDialog = nullptr;
	m_parent = nullptr;
	RebuildLayout();
}

void SearchReplaceDialog::RetargetTo(GeDialog* dialog, CScintillaImpl* wrapper) {
	if (!m_isOpen || m_parent == wrapper)
		return;
	m_parentDialog = dialog;
	m_parent = wrapper;
	RebuildLayout();
}

// ---- Commands -------------------------------------------------------------------------------

void SearchReplaceDialog::SetStatus(const String& text) {
	SetString(SRD_STATUS, text);
}

void SearchReplaceDialog::SetFieldString(Int32 id, const String& text) {
	if (id == SRD_FIND_FIELD || id == SRD_REPLACE_FIELD) {
		CodeEditC4D& field = id == SRD_FIND_FIELD ? m_findEdit : m_replaceEdit;
		// The widget skips a text equal to the one it last knew: let it know what was typed since.
		field.GetText();
		field.SetText(text, false, false);
		// Only what the user types is a change for the incremental search.
		if (id == SRD_FIND_FIELD)
			m_lastIncrementalText = text;
		return;
	}
	SetString(id, text);
}

void SearchReplaceDialog::GetFieldString(Int32 id, String& text) {
	if (id == SRD_FIND_FIELD || id == SRD_REPLACE_FIELD) {
		(id == SRD_FIND_FIELD ? m_findEdit : m_replaceEdit).GetTextInto(text);
		return;
	}
	GetString(id, text);
}

void SearchReplaceDialog::UpdateOptions() {
	m_options.wholeWord = m_wholeWord != 0;
	m_options.matchCase = m_matchCase != 0;
	m_options.regExp = m_regExp != 0;
	m_options.keepSelection = true;
	ReadFields();
	if (m_incrementalStep)
		return;
	PushHistory(m_findHistory, m_findHistoryIndex, m_findText);
	PushHistory(m_replaceHistory, m_replaceHistoryIndex, m_replaceText);
}

void SearchReplaceDialog::UpdateSearchInMenu() {
	m_options.searchIn = m_searchIn;
	MenuInitString(SRD_SEARCH_WHOLE_TEXT, true, m_searchIn == SearchInWholeText);
	MenuInitString(SRD_SEARCH_EXCLUDE_COMMENTS, true, m_searchIn == SearchInExcludeComments);
	MenuInitString(SRD_SEARCH_COMMENTS_ONLY, true, m_searchIn == SearchInCommentsOnly);
}

void SearchReplaceDialog::AppendHelpPattern(Int32 field, const RegexHelpEntry& row) {
	String& text = field == SRD_FIND_FIELD ? m_findText : m_replaceText;
	GetFieldString(field, text);
	text += Latin1(row.pattern);
	SetFieldString(field, text);
}

String SearchReplaceDialog::PatternStatus(WalkStep step) {
	switch (step) {
	case WalkStep::InvalidPattern:
		return String("Invalid Regex !!! ");
	case WalkStep::TooComplex:
		// Never shown as "not found" or as a count: the text may well hold more matches.
		return String("Regex Too Complex !!! ");
	default:
		return String();
	}
}

Bool SearchReplaceDialog::FindNextCommand(FindResult* outcome) {
	if (!m_parent)
		return false;
	UpdateOptions();
	// The find text goes whole into the options, however long.
	if (!m_findText.Content())
		return false;
	m_options.findText = Utf8Of(m_findText);
	const FindResult result = m_parent->FindNext(m_options);
	if (outcome)
		*outcome = result;
	switch (result) {
	case FindNotFound:
		SetStatus(String("Not Found. "));
		return false;
	case FindFound:
		SetStatus(String("Found... "));
		break;
	case FindReachedStart:
		SetStatus(String("Reached Start ! "));
		break;
	case FindInvalidRegex:
		SetStatus(PatternStatus(WalkStep::InvalidPattern));
		break;
	case FindInvalidSearch:
		SetStatus(String("Invalid Search !!! "));
		break;
	case FindTooComplex:
		SetStatus(PatternStatus(WalkStep::TooComplex));
		break;
	}
	return true;
}

void SearchReplaceDialog::IncrementalCommand() {
	if (!m_parent)
		return;
	String typed;
	GetFieldString(SRD_FIND_FIELD, typed);
	// A key or click that left the text as it was leaves the status as the last command set it.
	if (typed != m_findText)
		SetStatus(String());
	m_findText = typed;
	// Only a change of the find text is a step: a text typed while the search was off, or
	// one character long, is seen here too, so that leaving the field later finds nothing new.
	if (m_findText == m_lastIncrementalText)
		return;
	m_lastIncrementalText = m_findText;
	if (!m_incremental || m_findText.GetLength() <= 1)
		return;
	// The step searches from the start of the text; when it finds nothing the user's place
	// (selection and view) is given back.
	const Int32 anchor = m_parent->GetAnchor();
	const Int32 caret = m_parent->GetCurrentPos();
	const Int32 topLine = m_parent->GetFirstVisibleLine();
	m_parent->SetSel(0, 0);
	m_parent->ResetLastSearch();
	StepScope step(m_incrementalStep);
	FindResult result = FindNotFound;
	const Bool finish = FindNextCommand(&result);
	if (result != FindFound && result != FindReachedStart) {
		m_parent->SetSel(anchor, caret);
		m_parent->SendEditorMessage(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(topLine), 0);
	}
	if (finish)
		FinishCommand();
}

Bool SearchReplaceDialog::MarkCommand(const BaseContainer& msg) {
	if (!m_parent)
		return false;
	UpdateOptions();
	const Bool selectAll = msg.GetBool(BFM_ACTION_VALUE);
	if (!m_findText.Content())
		return false;
	m_options.findText = Utf8Of(m_findText);
	// Marking replaces the old marks itself, and keeps them when the pattern cannot be used.
	const Int32 count = selectAll ? m_parent->SelectAllMatches(m_options) : m_parent->MarkAll(m_options);
	if (count <= 0) {
		const String problem = PatternStatus(m_parent->lastWalk);
		SetStatus(problem.Content() ? problem : String("Nothing Selected"));
		return false;
	}
	SetStatus(String(selectAll ? "Selected: " : "Marked: ") + String::IntToString(count));
	return true;
}

Bool SearchReplaceDialog::ReplaceCommand() {
	if (!m_parent)
		return false;
	UpdateOptions();
	// The texts go whole into the options: no length limit of a transfer buffer applies here.
	m_options.findText = Utf8Of(m_findText);
	m_options.replaceText = Utf8Of(m_replaceText);
	m_parent->ReplaceOnce(m_options);
	if (m_parent->lastResult == FindInvalidRegex)
		SetStatus(PatternStatus(WalkStep::InvalidPattern));
	else if (m_parent->lastResult == FindTooComplex)
		SetStatus(PatternStatus(WalkStep::TooComplex));
	else
		// Whether this press changed the text: a press that only found the match, or whose
		// replacement named a group the match does not have, replaced nothing.
		SetStatus(String("Replace ") + String::IntToString(m_parent->replacedRanges.empty() ? 0 : 1));
	return true;
}

Bool SearchReplaceDialog::ReplaceAllCommand(const BaseContainer& msg) {
	if (!m_parent)
		return false;
	// An empty replacement deletes the matches, as Replace deletes one.
	UpdateOptions();
	const Bool inSelection = msg.GetBool(BFM_ACTION_VALUE);
	m_options.findText = Utf8Of(m_findText);
	m_options.replaceText = Utf8Of(m_replaceText);
	m_options.inSelection = inSelection;
	const Int32 replaced = m_parent->ReplaceAll(m_options);
	m_options.inSelection = false;
	if (replaced <= 0) {
		const String problem = PatternStatus(m_parent->lastWalk);
		SetStatus(problem.Content() ? problem : String("Nothing Replaced"));
		return false;
	}
	// The replacements themselves are marked: the replace text is no pattern for them, and
	// with group references or case escapes it is not even their text.
	m_parent->MarkRanges(m_parent->replacedRanges);
	SetStatus(String("Replaced: ") + String::IntToString(replaced));
	return true;
}

void SearchReplaceDialog::FinishCommand() {
	if (!m_incrementalStep)
		RebuildFields();
	if (!m_parentDialog || !m_parent)
		return;
	BaseContainer report(MSG_FIND_REDRAW);
	report.SetInt32(FIND_REDRAW_MATCH_COUNT, m_parent->matchCount);
	BaseContainer answer;
	m_parentDialog->Message(report, answer);
}

void SearchReplaceDialog::RunCommand(Int32 id, const BaseContainer& msg) {
	// The fields report every key and click; what they report leaves the status line alone
	// unless the find text changed.
	if (id != SRD_FIND_FIELD && id != SRD_REPLACE_FIELD && id != SRD_FIELD_ACTION)
		SetStatus(String());
	Bool finish = false;
	switch (id) {
	case SRD_FIND_FIELD:
		IncrementalCommand();
		break;
	case SRD_FIND_NEXT:
		finish = FindNextCommand();
		break;
	case SRD_MARK_COMBO:
		finish = MarkCommand(msg);
		break;
	case SRD_CLEAR_MARKS:
		if (m_parent) {
			m_parent->ClearMarks();
			finish = true;
		}
		break;
	case SRD_REPLACE:
		finish = ReplaceCommand();
		break;
	case SRD_REPLACE_ALL_COMBO:
		finish = ReplaceAllCommand(msg);
		break;
	case SRD_WHOLE_WORD:
		m_wholeWord = msg.GetBool(BFM_ACTION_VALUE) ? 1 : 0;
		break;
	case SRD_MATCH_CASE:
		m_matchCase = msg.GetBool(BFM_ACTION_VALUE) ? 1 : 0;
		break;
	case SRD_INCREMENTAL:
		m_incremental = msg.GetBool(BFM_ACTION_VALUE) ? 1 : 0;
		break;
	case SRD_REGEXP:
		m_regExp = msg.GetInt32(BFM_ACTION_VALUE);
		m_findEdit.SetLanguage(m_regExp ? LANGUAGE_REGEXP : LANGUAGE_TEXT);
		break;
	case SRD_FIND_HISTORY:
	case SRD_REPLACE_HISTORY: {
		const Int32 entry = msg.GetInt32(BFM_ACTION_VALUE) - 1;
		if (entry < 0 || entry >= SEARCH_HISTORY_SIZE)
			break;
		const Bool find = id == SRD_FIND_HISTORY;
		String& text = find ? m_findText : m_replaceText;
		text = (find ? m_findHistory : m_replaceHistory)[entry];
		SetFieldString(find ? SRD_FIND_FIELD : SRD_REPLACE_FIELD, text);
		break;
	}
	case SRD_CLOSE:
		// What the fields hold is saved with the rest, searched or not.
		ReadFields();
		Close();
		m_isOpen = 0;
		break;
	case SRD_SEARCH_WHOLE_TEXT:
	case SRD_SEARCH_EXCLUDE_COMMENTS:
	case SRD_SEARCH_COMMENTS_ONLY:
		m_searchIn = id - SRD_SEARCH_WHOLE_TEXT;
		UpdateSearchInMenu();
		break;
	default:
		if (id >= SRD_REGEX_FIND_HELP && id < SRD_REGEX_FIND_HELP + HelpRowCount(RegexFindHelp))
			AppendHelpPattern(SRD_FIND_FIELD, RegexFindHelp[id - SRD_REGEX_FIND_HELP]);
		else if (id >= SRD_REGEX_REPLACE_HELP && id < SRD_REGEX_REPLACE_HELP + HelpRowCount(RegexReplaceHelp))
			AppendHelpPattern(SRD_REPLACE_FIELD, RegexReplaceHelp[id - SRD_REGEX_REPLACE_HELP]);
		break;
	}
	if (finish)
		FinishCommand();
}

Bool SearchReplaceDialog::Command(Int32 id, const BaseContainer& msg) {
	Guarded("Command", [this, id, &msg] { RunCommand(id, msg); });
	return GeDialog::Command(id, msg);
}

// ---- Messages and keys ----------------------------------------------------------------------

Bool SearchReplaceDialog::HandleKey(const BaseContainer& msg) {
	if (msg.GetInt32(BFM_INPUT_DEVICE) != BFM_INPUT_KEYBOARD)
		return false;
	const Int32 key = msg.GetInt32(BFM_INPUT_CHANNEL);
	auto held = [this](Int32 qualifier) {
		BaseContainer state;
		return GetInputState(BFM_INPUT_KEYBOARD, qualifier, state) && state.GetInt32(BFM_INPUT_VALUE) != 0;
	};
	const Bool shift = held(KEY_SHIFT);
	const Bool ctrl = held(KEY_CONTROL);
	const Bool alt = held(KEY_ALT);
	if (key == KEY_ESC) {
		GePrint(String(" KEY_ESC"));
		Command(SRD_CLOSE, msg);
		return true;
	}
	if (key == KEY_ENTER) {
		GePrint(String(" KEY_ENTER"));
		Command(SRD_MARK_COMBO, msg);
		return true;
	}
	if (ctrl && !shift && !alt) {
		if (key == KEY_F) {
			Command(SRD_FIND_NEXT, msg);
			return true;
		}
		if (key == KEY_R && m_mode == 1) {
			Command(SRD_REPLACE, msg);
			return true;
		}
	}
	return false;
}

Int32 SearchReplaceDialog::Message(const BaseContainer& msg, BaseContainer& result) {
	Int32 answer = 0;
	Bool handled = false;
	Guarded("Message", [this, &msg, &result, &answer, &handled] {
		const Int32 id = msg.GetId();
		// The find field's own reports (typing, clicks, focus lost) may be a change of the find
		// text: that drives the incremental search. The replace field's reports, and other
		// gadgets' actions, are not. Both fields report with the same action id.
		const Bool fieldAction = id == BFM_ACTION && msg.GetInt32(BFM_ACTION_ID) == SRD_FIELD_ACTION;
		const Int32 sender = fieldAction ? msg.GetInt32(SCIREPORT_ACTION_GADGET) : 0;
		const Bool findFocusLost = id == BFM_LOSTFOCUS && m_findHadFocus;
		const Bool replaceFocusLost = id == BFM_LOSTFOCUS && !m_findHadFocus;
		m_findHadFocus = m_findEdit.m_area.HasFocus() ? 1 : 0;
		Bool edited = false;
		if ((answer = m_findEdit.Message(msg, result, edited)) != 0) {
			handled = true;
			return;
		}
		if (sender == SRD_FIND_FIELD || (edited && findFocusLost))
			Command(SRD_FIND_FIELD, msg);
		edited = false;
		if ((answer = m_replaceEdit.Message(msg, result, edited)) != 0) {
			handled = true;
			return;
		}
		if (sender == SRD_REPLACE_FIELD || (edited && replaceFocusLost))
			Command(SRD_REPLACE_FIELD, msg);
		switch (id) {
		case BFM_INPUT:
			// The dialog's keys are its own: Enter must not also reach a field as a line feed.
			answer = HandleKey(msg) ? 1 : 0;
			handled = true;
			return;
		case MSG_INTERACTION_START:
			m_interactionPending = 1;
			break;
		case MSG_INTERACTION_END:
			if (m_incremental && m_interactionPending)
				Command(SRD_FIND_FIELD, msg);
			m_interactionPending = 0;
			break;
		case BFM_ACTION:
			m_interactionPending = 0;
			break;
		default:
			break;
		}
	});
	if (handled)
		return answer;
	return GeDialog::Message(msg, result);
}

void SearchReplaceDialog::DestroyWindow() {
	Guarded("DestroyWindow", [this] {
		m_parentDialog = nullptr;
		m_parent = nullptr;
		m_isOpen = 0;
		// However the window went, what the fields hold is what is saved.
		ReadFields();
		SaveState();
	});
	// Freed later, outside every call the host makes into this dialog.
	RetireSearchReplaceDialog(this);
}
