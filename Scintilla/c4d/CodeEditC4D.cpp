/*
 * Hosts the code editing component in a dialog gadget: the drawing area, the window data and the
 * scroll area are wired around the editor, settings from a BaseContainer configure it, and the
 * text is moved in and out as host Strings. ApplySettings runs the full setup and sets
 * CODEEDIT_READY last; SetText and GetTextInto refuse to work until then. UpdateSettings applies
 * only the keys a container holds. m_text caches the last text set or read, and the gadget state
 * flags in m_state steer how SetText treats selection and undo.
 */
#include "CodeEditC4D.h"

#include <algorithm>
#include <memory>

#include "KibPreferences.h"
#include "LexRegExp.h"
#include "String4DHelper.h"

namespace {

// Ids of the messages the gadget answers in Message.
constexpr Int32 MSG_ACTION = FourCC("bACT");
constexpr Int32 MSG_FOCUS_LOST = FourCC("bLFC");
constexpr Int32 MSG_LAYOUT_DATA = FourCC("layG");
constexpr Int32 MSG_SCROLLED = FourCC("scrs");
constexpr Int32 MSG_FIND_REDRAW = FourCC("frup");
// Key under which a scroll message carries its position.
constexpr Int32 SCROLL_POSITION = 3;
// ApplySettingKeysNow clamps zoom levels to this range.
constexpr Int32 SMALLEST_ZOOM = -10;
constexpr Int32 LARGEST_ZOOM = 30;
// Width given to margin 2, the fold margin, when folding is shown.
constexpr Int32 FOLD_MARGIN_WIDTH = 14;
constexpr Int32 PYTHON = 2;
// SetText only recognises "import c4d" when it starts before this many characters.
constexpr Int32 IMPORT_C4D_WITHIN = 100;
// Postscript names are the host's name kind 3.
constexpr GE_FONT_NAME FONT_NAME_POSTSCRIPT = GE_FONT_NAME_POSTSCRIPT;

}  // namespace

// The area, window data and scroll area are handed the addresses of the editor and of one another.
CodeEditC4D::CodeEditC4D(GeDialog* dialog, Int32 gadgetId)
	: m_dialog(dialog),
	  m_area(gadgetId, &m_scintilla, &m_windowData),
	  m_windowData(&m_area, &m_scintilla.editor),
	  m_scrollArea(&m_scintilla) {
	m_area.m_minWidth = m_area.m_width = 48;
	m_area.m_minHeight = m_area.m_height = 12;
	ScintillaC4D& control = m_scintilla.editor;
	control.m_parentDialog = dialog;
	// The main window and both call-tip windows share the one window data object.
	control.MainWindow() = &m_windowData;
	control.CallTipWindow() = &m_windowData;
	control.CallTipTextWindow() = &m_windowData;
}

CodeEditC4D::~CodeEditC4D() {
	// Clears the ready bit that ApplySettings set.
	m_state &= ~CODEEDIT_READY;
}

void CodeEditC4D::ApplySettingKeys(const BaseContainer& settings, Bool onlyPresent) {
	// Wrapping, zoom and the font sent together are one change of the view.
	m_scintilla.editor.ChangeLayout([&] { ApplySettingKeysNow(settings, onlyPresent); });
}

void CodeEditC4D::ApplySettingKeysNow(const BaseContainer& settings, Bool onlyPresent) {
	ScintillaC4D& control = m_scintilla.editor;
	// At allocation a missing key means its default; a live editor keeps what a key leaves out.
	auto given = [&settings, onlyPresent](Int32 key) { return !onlyPresent || settings.GetDataPointer(key); };
	settings.GetInt32(SETTING_DEBUG_MODE);
	// Minimal mode can only be switched on here; a later update never turns it off.
	if (settings.GetBool(SETTING_MINIMAL_MODE))
		control.SetFlag(SCIFLAG_MINIMAL_MODE, true);
	const Int32 languageIndex = settings.GetInt32(SETTING_LANGUAGE);
	// An index outside LANGUAGE_BY_INDEX leaves the language as it was.
	if (given(SETTING_LANGUAGE) && languageIndex >= 0 &&
		languageIndex < static_cast<Int32>(sizeof LANGUAGE_BY_INDEX / sizeof(Int32)))
		control.m_language = LANGUAGE_BY_INDEX[languageIndex];
	if (given(SETTING_LINE_NUMBER))
		control.SetFlag(SCIFLAG_LINE_NUMBERS, settings.GetBool(SETTING_LINE_NUMBER));
	// Word wrap is only switched on here, never off.
	if (settings.GetBool(SETTING_WORD_WRAP)) {
		control.m_wrapMode = 1;
		m_scintilla.SetWrapMode(SC_WRAP_WORD);
	}
	// The tab width stays 4 whatever the settings say.
	settings.GetInt32(SETTING_TAB_WIDTH, 4);
	if (given(SETTING_AUTO_COMPILE_AUTO_ACTIVE))
		control.m_autoCompleteMinChars = settings.GetInt32(SETTING_AUTO_COMPILE_AUTO_ACTIVE, 2);
	if (given(SETTING_HIDE_FOLD))
		control.SetFlag(SCIFLAG_HIDE_FOLD, settings.GetBool(SETTING_HIDE_FOLD));
	if (given(SETTING_READONLY)) {
		// Read-only is kept as CODEEDIT_KEEP_SELECTION, which makes SetText skip restoring a saved
		// selection and scroll to the end instead.
		if (settings.GetBool(SETTING_READONLY))
			m_state |= CODEEDIT_KEEP_SELECTION;
		else
			m_state &= ~CODEEDIT_KEEP_SELECTION;
	}
	if (given(SETTING_ZOOM_LEVEL))
		m_scintilla.SetZoom(std::clamp(settings.GetInt32(SETTING_ZOOM_LEVEL), SMALLEST_ZOOM, LARGEST_ZOOM));
	control.ChangeFont([&] {
		if (given(SETTING_MONOSPACE_FONT))
			control.m_monospace = settings.GetBool(SETTING_MONOSPACE_FONT) ? 1 : 0;
		// SelectFont returns at once for an empty name, keeping the current font.
		SelectFont(settings.GetString(SETTING_FONT_NAME));
	});
}

Bool CodeEditC4D::ApplySettings(const BaseContainer& settings) {
	// Every key is applied here, missing ones with their defaults.
	ApplySettingKeys(settings, false);
	ScintillaC4D& control = m_scintilla.editor;

	// Cleared first so a view saved with an earlier call is not reused when this container has
	// none.
	m_state &= ~CODEEDIT_SAVED_VIEW;
	if (const BaseContainer* view = settings.GetContainerInstance(SETTING_SAVED_VIEW)) {
		m_state |= CODEEDIT_SAVED_VIEW;
		// Keys 1, 3 and 4 are those MSG_LAYOUT_DATA writes; 6 is the buffered-draw flag and 7 the
		// monospace value.
		m_expanded = view->GetInt32(1);
		m_savedSelStart = view->GetInt32(3);
		m_savedSelEnd = view->GetInt32(4);
		control.ReadState(*view);
		control.SetFlag(SCIFLAG_BUFFERED_DRAW, view->GetBool(6));
		control.m_monospace = view->GetInt32(7);
		m_windowData.buffered_draw = view->GetBool(6) ? 1 : 0;
	} else {
		GetPrefsContainer();
	}

	control.m_highlightOccurrences = true;
	m_scintilla.IndicSetFore(10, 0x478047);
	m_scintilla.IndicSetFore(8, 0x33CCFF);
	m_scintilla.IndicSetFore(9, 0xFF4797);
	// Indicators 8 and 9 are filled faintly with strong outlines; 10 is filled twice as strongly.
	m_scintilla.SendEditorMessage(SCI_INDICSETALPHA, 8, 50);
	m_scintilla.SendEditorMessage(SCI_INDICSETOUTLINEALPHA, 8, 240);
	m_scintilla.SendEditorMessage(SCI_INDICSETALPHA, 9, 50);
	m_scintilla.SendEditorMessage(SCI_INDICSETOUTLINEALPHA, 9, 240);
	m_scintilla.SendEditorMessage(SCI_INDICSETALPHA, 10, 100);
	m_scintilla.SendEditorMessage(SCI_INDICSETOUTLINEALPHA, 10, 240);

	if (control.HasFlag(SCIFLAG_MINIMAL_MODE)) {
		m_area.m_minWidth = 100;
		m_area.m_minHeight = 20;
		// Minimal mode hides margins 0 to 2 and always wraps words.
		for (Int32 margin = 0; margin <= 2; ++margin)
			m_scintilla.SetMarginWidthN(margin, 0);
		control.m_wrapMode = 1;
		m_scintilla.SetWrapMode(SC_WRAP_WORD);
	} else {
		// The line-number margin is as wide as the window data's font size.
		m_scintilla.SetMarginWidthN(0, control.HasFlag(SCIFLAG_LINE_NUMBERS)
			? static_cast<Int32>(m_windowData.font_size) : 0);
		m_scintilla.SetMarginWidthN(1, 0);
		m_scintilla.SetMarginWidthN(2, control.HasFlag(SCIFLAG_HIDE_FOLD) ? 0 : FOLD_MARGIN_WIDTH);
	}

	m_scintilla.SetVisiblePolicy(VISIBLE_SLOP, 1);
	m_scintilla.SendEditorMessage(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION, 0);
	m_scintilla.SendEditorMessage(SCI_SETMULTIPLESELECTION, 1, 0);
	m_scintilla.SendEditorMessage(SCI_SETADDITIONALSELECTIONTYPING, 1, 0);
	m_scintilla.SendEditorMessage(SCI_SETSCROLLWIDTHTRACKING, 1, 0);
	// Ready only after every setting is in place, so SetText cannot run on a half-configured
	// editor.
	m_state |= CODEEDIT_READY;
	return true;
}

Bool CodeEditC4D::UpdateSettings(const BaseContainer& settings) {
	ApplySettingKeys(settings, true);
	return true;
}

Bool CodeEditC4D::SelectFont(const String& name) {
	// Without a clip map fonts cannot be looked up; every path answers true.
	if (!name.Content() || !m_windowData.clip_map)
		return true;
	ScintillaC4D& control = m_scintilla.editor;
	BaseContainer description;
	// The name is tried as a Postscript name first.
	if (GeClipMap::GetFontDescription(name, FONT_NAME_POSTSCRIPT, &description)) {
		PrintString(" def > ", description.GetString(FONT_DESCRIPTION_DISPLAY_NAME));
		control.SetFlag(SCIFLAG_CUSTOM_FONT, true);
		control.m_fontDescription = description;
		return true;
	}
	BaseContainer fonts;
	GeClipMap::EnumerateFonts(&fonts, GE_FONT_SORT_DEFAULT);
	const BaseContainer* match = nullptr;
	// Then every enumerated font is searched by display name, and only after that by Postscript
	// name; the first match stops both loops.
	for (Int32 i = 0; fonts.GetIndexId(i) != NOTOK && !match; ++i) {
		const BaseContainer* entry = fonts.GetContainerInstance(fonts.GetIndexId(i));
		if (entry && entry->GetString(FONT_DESCRIPTION_DISPLAY_NAME) == name)
			match = entry;
	}
	for (Int32 i = 0; fonts.GetIndexId(i) != NOTOK && !match; ++i) {
		const BaseContainer* entry = fonts.GetContainerInstance(fonts.GetIndexId(i));
		if (entry && entry->GetString(FONT_DESCRIPTION_POSTSCRIPT_NAME) == name)
			match = entry;
	}
	// No match keeps the font as it was.
	if (match) {
		control.SetFlag(SCIFLAG_CUSTOM_FONT, true);
		control.m_fontDescription = *match;
	}
	return true;
}

Bool CodeEditC4D::InitEditor() {
	LinkProgramLexers();
	ScintillaC4D& control = m_scintilla.editor;
	// The flag may come from a saved view applied in ApplySettings.
	m_scintilla.SetBufferedDraw(control.HasFlag(SCIFLAG_BUFFERED_DRAW));
	if (control.HasFlag(SCIFLAG_MINIMAL_MODE)) {
		m_scintilla.SetWhitespaceFore(true, 0x515151);
		m_scintilla.SetViewWS(SCWS_VISIBLEALWAYS);
	} else {
		m_scintilla.SetCaretLineVisible(true);
	}
	AdoptLineEnds();
	m_scintilla.SetCodePage(SC_CP_UTF8);
	m_scintilla.SetMouseDownCaptures(true);
	control.SetupLanguage(-1);
	m_scintilla.SetFoldFlags(16);
	m_scintilla.SetFoldMarginStyle(0);
	m_scintilla.SetMarginSensitiveN(1, true);
	m_scintilla.SetMarginSensitiveN(2, true);
	m_scintilla.SetMarginTypeN(2, SC_MARGIN_SYMBOL);
	m_scintilla.SetMarginMaskN(2, static_cast<Int32>(SC_MASK_FOLDERS));
	m_scintilla.SetIndentationGuides(SC_IV_REAL);
	m_scintilla.SetIndent(4);
	m_scintilla.SetTabWidth(4);
	m_scintilla.SetTabIndents(true);
	// Python gets blanks, every other language tabs.
	m_scintilla.SetUseTabs(control.m_language != PYTHON);
	m_scintilla.SetBackSpaceUnIndents(true);
	// Indicators 0 to 30 are drawn under the text, not over it.
	for (Int32 indicator = 0; indicator <= 30; ++indicator)
		m_scintilla.SendEditorMessage(SCI_INDICSETUNDER, indicator, 1);
	m_scintilla.IndicSetFore(1, 0x3333A0);
	m_scintilla.IndicSetStyle(1, INDIC_SQUIGGLE);
	control.ApplyStyleColours(&m_area);
	control.ApplyThemeColours(&m_area);
	return true;
}

Bool CodeEditC4D::SetText(const String& text, Bool multipleValues, Bool fillWithoutUndo) {
	if (!IsReady())
		return false;
	const Bool wasShowingMultipleValues = ShowsMultipleValues();
	if (multipleValues)
		m_state |= CODEEDIT_MULTIPLE_VALUES;
	else
		m_state &= ~CODEEDIT_MULTIPLE_VALUES;
	// A single value equal to the multiple-values text must still leave the read-only state.
	const Bool sameShownText = (m_state & CODEEDIT_FIRST_TEXT_PENDING) == 0 &&
		wasShowingMultipleValues == multipleValues &&
		(multipleValues || text == m_text);
	if (sameShownText)
		return true;
	m_text = multipleValues ? String(MULTIPLE_VALUES_TEXT) : text;
	m_state &= ~CODEEDIT_FIRST_TEXT_PENDING;

	ScintillaC4D& control = m_scintilla.editor;
	// A saved view keeps its language; only without one is the head looked at.
	if ((m_state & CODEEDIT_SAVED_VIEW) == 0) {
		// Only the head can hold it: a text of megabytes is not searched to its end.
		const String importC4d("import c4d");
		// 99 + 10 = 109 characters: a match starting at 99, the last start allowed, still fits
		// entirely.
		const String head = m_text.Left(IMPORT_C4D_WITHIN - 1 + importC4d.GetLength());
		Int32 at = -1;
		if (head.FindFirst(importC4d, &at) && at < IMPORT_C4D_WITHIN) {
			control.m_language = PYTHON;
			m_scintilla.SetUseTabs(false);
		} else {
			// Python mixes no tabs into blanks, with or without the import.
			m_scintilla.SetUseTabs(control.m_language != PYTHON);
		}
	}

	// Read-only must be off for the fill to take effect; it goes back on below for multiple
	// values.
	m_scintilla.SetReadOnly(false);
	// A value from the host starts a fresh history, also over an earlier value: undo must never
	// bring back another object's text, nor the read-only multiple-values text as editable text.
	const Bool withoutUndo = fillWithoutUndo;
	if (withoutUndo)
		m_scintilla.SetUndoCollection(false);
	const Int32 bytes = m_text.GetCStringLen(STRINGENCODING_UTF8);
	if (bytes == 0) {
		m_scintilla.ClearAll();
	} else {
		// One byte more for the terminator GetCString writes; AppendText is given the byte count,
		// not the terminator.
		std::unique_ptr<char[]> utf8(new char[bytes + 1]);
		m_text.GetCString(utf8.get(), bytes + 1, STRINGENCODING_UTF8);
		// The whole text as one step, also what follows a zero character.
		UndoActionScope step(m_scintilla);
		m_scintilla.ClearAll();
		m_scintilla.AppendText(bytes, utf8.get());
	}
	// The line-end mode follows the new text's first line.
	AdoptLineEnds();
	if (withoutUndo) {
		m_scintilla.SetUndoCollection(true);
		// The fill is no step the user can undo.
		m_scintilla.EmptyUndoBuffer();
	}
	if (multipleValues)
		m_scintilla.SetReadOnly(true);

	const Int32 length = m_scintilla.GetLength();
	if ((m_state & CODEEDIT_KEEP_SELECTION) == 0) {
		// A selection saved for another text may fall inside a character of this one: the next
		// key would split it.
		m_savedSelStart = CharacterStart(std::min(m_savedSelStart, length));
		m_savedSelEnd = CharacterStart(std::min(m_savedSelEnd, length));
		// A negative saved position places the caret at the end of the text.
		if (m_savedSelStart < 0 || m_savedSelEnd < 0) {
			m_scintilla.SetSelection(length, length);
			m_scintilla.EnsureRangeVisible(length, length, true);
		} else {
			m_scintilla.SetSelection(m_savedSelStart, m_savedSelEnd);
			m_scintilla.EnsureRangeVisible(m_savedSelStart, m_savedSelEnd, true);
		}
	} else {
		// With the selection kept, only the end of the text is scrolled into view.
		m_scintilla.EnsureRangeVisible(length, length, true);
	}
	// Marker 1 belongs to the earlier text and is removed.
	m_scintilla.MarkerDeleteAll(1);
	m_scintilla.UpdateLineNumberMarginWidth();
	m_scintilla.Colourise(0, -1);
	m_area.Redraw(false);
	return true;
}

void CodeEditC4D::AdoptLineEnds() {
	Int32 mode = SC_EOL_LF;
	// Only the first line end decides: a gap of 2 bytes to the next line start means CR LF, a lone
	// '\r' means CR, anything else or a single line means LF.
	if (m_scintilla.GetLineCount() > 1) {
		const Int32 lineEnd = m_scintilla.GetLineEndPosition(0);
		if (m_scintilla.PositionFromLine(1) - lineEnd == 2)
			mode = SC_EOL_CRLF;
		else if (m_scintilla.GetCharAt(lineEnd) == '\r')
			mode = SC_EOL_CR;
	}
	m_scintilla.SetEOLMode(mode);
}

// A 3-byte character at bytes 10 to 12 and position 11: PositionBefore(12) gives 10. Zero and
// negative positions pass through unchanged.
Int32 CodeEditC4D::CharacterStart(Int32 position) {
	if (position <= 0)
		return position;
	// The position before the next one: the component's own idea of where characters start.
	return m_scintilla.PositionBefore(position + 1);
}

// False only when the component gives no text pointer; an empty text is an empty String.
Bool CodeEditC4D::ReadEditorText(String& out) {
	const Int32 length = m_scintilla.GetTextLength();
	if (length == 0) {
		out = String();
		return true;
	}
	// The same bytes as SCI_GETTEXT, read in place: the component answers SCI_GETTEXT one
	// character at a time, which for a text of megabytes costs more than everything else here.
	const char* text = reinterpret_cast<const char*>(m_scintilla.SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0));
	if (!text)
		return false;
	out = String(text, length, STRINGENCODING_UTF8);
	return true;
}

String CodeEditC4D::GetText() {
	String text;
	// When the text cannot be read, the cached m_text is answered instead.
	if (ReadEditorText(text))
		m_text = text;
	return m_text;
}

Bool CodeEditC4D::GetTextInto(String& out) {
	if (!IsReady())
		return false;
	String text;
	// A read failure still answers true but leaves out unchanged.
	if (!ReadEditorText(text))
		return true;
	out = text;
	m_text = text;
	return true;
}

Int32 CodeEditC4D::Message(const BaseContainer& msg, BaseContainer& result, Bool& edited) {
	switch (msg.GetId()) {
	case MSG_ACTION: {
		BaseContainer state;
		// An action counts as an edit only while Enter is held.
		if (GetInputState(BFM_INPUT_KEYBOARD, KEY_ENTER, state) && state.GetInt32(BFM_INPUT_VALUE) != 0)
			edited = true;
		return 0;
	}
	case MSG_FOCUS_LOST:
		// Losing focus to an open autocompletion list is not an edit.
		if (!m_scintilla.AutoCActive())
			edited = true;
		return 0;
	case MSG_LAYOUT_DATA:
		// Answers 1 only here, with keys 1, 3 and 4 that ApplySettings reads back.
		result = BaseContainer(1);
		result.SetInt32(1, m_expanded);
		result.SetInt32(3, m_scintilla.GetSelectionStart());
		result.SetInt32(4, m_scintilla.GetSelectionEnd());
		m_scintilla.editor.WriteState(result);
		return 1;
	case MSG_SCROLLED: {
		const Int32 lineHeight = m_scintilla.TextHeight(0);
		if (lineHeight > 0) {
			const Int32 position = msg.GetInt32(SCROLL_POSITION);
			m_scintilla.editor.ScrollToLine((position < 0 ? -position : position) / lineHeight);
		}
		m_area.Redraw(false);
		return 0;
	}
	case MSG_FIND_REDRAW:
		m_area.Redraw(false);
		return 0;
	default:
		return 0;
	}
}

sptr_t CodeEditC4D::SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam) {
	return m_scintilla.SendEditorMessage(message, wParam, lParam);
}

void CodeEditC4D::Redraw() {
	m_area.Redraw(false);
}

Bool CodeEditC4D::RedrawIfLengthChanged() {
	const Int32 length = m_scintilla.GetTextLength();
	// Redraws only when the text length differs from the last length seen here.
	if (length != m_redrawLength) {
		m_redrawLength = length;
		m_area.Redraw(false);
	}
	return true;
}

void CodeEditC4D::SetLanguage(Int32 language) {
	m_scintilla.editor.m_language = language;
	m_scintilla.editor.SetupLanguage(-1);
	// The whole text is recoloured with the new language.
	m_scintilla.Colourise(0, -1);
}

Bool CodeEditC4D::RefreshColors() {
	m_scintilla.editor.ApplyThemeColours(&m_area);
	return true;
}
