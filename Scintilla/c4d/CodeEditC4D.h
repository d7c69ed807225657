// The piece a host dialog embeds to get one code editor: the wrapper with the editor control,
// the editor's drawing area, the scroll-range area, the window record and the cached text.
#ifndef CODEEDITC4D_H
#define CODEEDITC4D_H

#include "c4d.h"

#include "SciUserArea.h"
#include "ScintillaImpl.h"
#include "WindowData.h"

// Keys of an editor's settings container.
constexpr Int32 SETTING_AUTO_LANG = FourCC("laut");
constexpr Int32 SETTING_LANGUAGE = FourCC("lang");
constexpr Int32 SETTING_MINIMAL_MODE = FourCC("mimo");
constexpr Int32 SETTING_LINE_NUMBER = FourCC("lnum");
constexpr Int32 SETTING_MONOSPACE_FONT = FourCC("mfon");
constexpr Int32 SETTING_WORD_WRAP = FourCC("wrap");
constexpr Int32 SETTING_HIDE_FOLD = FourCC("fold");
constexpr Int32 SETTING_DEBUG_MODE = FourCC("dbug");
constexpr Int32 SETTING_TAB_WIDTH = FourCC("tabw");
constexpr Int32 SETTING_READONLY = FourCC("read");
constexpr Int32 SETTING_ZOOM_LEVEL = FourCC("zoom");
constexpr Int32 SETTING_FONT_NAME = FourCC("font");
constexpr Int32 SETTING_AUTO_COMPILE_AUTO_ACTIVE = FourCC("acaa");
constexpr Int32 SETTING_SAVED_VIEW = FourCC("slda");

// Language ids by the settings' language index.
constexpr Int32 LANGUAGE_BY_INDEX[] = {0, 3, 102, 2, 4, 6, 10, 105, 15};

// The text a widget shows while it holds several differing values.
constexpr const char* MULTIPLE_VALUES_TEXT = " <<Multiple Values>> ";

// Bits of CodeEditC4D::m_state.
enum CodeEditState : Int32 {
	CODEEDIT_READY = 0x01,
	CODEEDIT_FIRST_TEXT_PENDING = 0x02,
	CODEEDIT_MULTIPLE_VALUES = 0x04,
	CODEEDIT_SAVED_VIEW = 0x20,
	CODEEDIT_KEEP_SELECTION = 0x40,
};

class CodeEditC4D {
public:
	CodeEditC4D(GeDialog* dialog, Int32 gadgetId);
	~CodeEditC4D();
	CodeEditC4D(const CodeEditC4D&) = delete;
	CodeEditC4D& operator=(const CodeEditC4D&) = delete;

	virtual Bool SetText(const String& text, Bool multipleValues, Bool fillWithoutUndo);
	virtual String GetText();
	virtual Bool GetTextInto(String& out);

	Bool ApplySettings(const BaseContainer& settings);
	Bool UpdateSettings(const BaseContainer& settings);
	Bool SelectFont(const String& name);
	Bool InitEditor();
	// The widget's part of its dialog's message handling; `edited` is set when the text should
	// be reported to the host.
	Int32 Message(const BaseContainer& msg, BaseContainer& result, Bool& edited);
	sptr_t SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam);
	void Redraw();
	Bool RedrawIfLengthChanged();
	void SetLanguage(Int32 language);
	Bool RefreshColors();

	Bool IsReady() const { return (m_state & CODEEDIT_READY) != 0; }
	Bool ShowsMultipleValues() const { return (m_state & CODEEDIT_MULTIPLE_VALUES) != 0; }

	GeDialog* m_dialog;
	CScintillaImpl m_scintilla;
	SciUserArea m_area;
	WindowData m_windowData;
	GeUserArea m_placeholderArea;
	ScrolUserArea m_scrollArea;
	String m_text;
	Int32 m_expanded = 0;
	Int32 m_savedSelStart = -1;
	Int32 m_savedSelEnd = -1;
	Int32 m_redrawLength = 0;
	Int32 m_state = CODEEDIT_FIRST_TEXT_PENDING;

private:
	// The settings keys that both allocation and 'cset' apply, as one change of the layout;
	// `onlyPresent`: a key the settings do not hold changes nothing.
	void ApplySettingKeys(const BaseContainer& settings, Bool onlyPresent);
	void ApplySettingKeysNow(const BaseContainer& settings, Bool onlyPresent);
	// The editor's text as a String (empty for an empty editor); false when no buffer was had.
	Bool ReadEditorText(String& out);
	// Enter, paste and the typing aids write the line end the text starts with, as an editor
	// opening a file does: CR LF, CR or LF; LF for a text without one.
	void AdoptLineEnds();
	// The start of the character that holds byte `position`; negative positions stay.
	Int32 CharacterStart(Int32 position);
};

#endif
