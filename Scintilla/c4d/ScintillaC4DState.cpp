// The editor control's part of the saved view state.
#include "ScintillaC4D.h"

#include "ScintillaImpl.h"

namespace {

// Keys of the entries in the state container; ReadState finds each setting under the same key
// WriteState stored it with.
enum ViewStateId : Int32 {
	VIEW_LANGUAGE = 2,
	VIEW_LINE_NUMBERS = 5,
	VIEW_BUFFERED_DRAW = 6,
	VIEW_MONOSPACE = 7,
	VIEW_ZOOM = 8,
	VIEW_WRAP = 9,
	VIEW_CUSTOM_FONT = 10,
	VIEW_FONT_DESCRIPTION = 11,
	VIEW_HIDE_FOLD = 12,
	VIEW_STYLE_COLOURS = 1000,
};

// Styles 1 to 30 inclusive are saved, each under VIEW_STYLE_COLOURS plus its number: style 5 goes
// under 1005.
constexpr Int32 FIRST_SAVED_STYLE = 1;
constexpr Int32 LAST_SAVED_STYLE = 30;

}  // namespace

Bool ScintillaC4D::WriteState(BaseContainer& state) {
	state.SetInt32(VIEW_LANGUAGE, m_language);
	state.SetBool(VIEW_LINE_NUMBERS, HasFlag(SCIFLAG_LINE_NUMBERS));
	state.SetBool(VIEW_BUFFERED_DRAW, HasFlag(SCIFLAG_BUFFERED_DRAW));
	state.SetBool(VIEW_HIDE_FOLD, HasFlag(SCIFLAG_HIDE_FOLD));
	state.SetInt32(VIEW_MONOSPACE, m_monospace);
	state.SetInt32(VIEW_ZOOM, static_cast<Int32>(WndProc(SCI_GETZOOM, 0, 0)));
	state.SetInt32(VIEW_WRAP, static_cast<Int32>(WndProc(SCI_GETWRAPMODE, 0, 0)));
	state.SetBool(VIEW_CUSTOM_FONT, HasFlag(SCIFLAG_CUSTOM_FONT));
	// The description is stored only while the custom font is on, and ReadState takes it only
	// then.
	if (HasFlag(SCIFLAG_CUSTOM_FONT))
		state.SetContainer(VIEW_FONT_DESCRIPTION, m_fontDescription);
	for (Int32 style = FIRST_SAVED_STYLE; style <= LAST_SAVED_STYLE; ++style)
		state.SetInt32(VIEW_STYLE_COLOURS + style, static_cast<Int32>(WndProc(SCI_STYLEGETFORE, style, 0)));
	return true;
}

Bool ScintillaC4D::ReadState(const BaseContainer& state) {
	m_language = state.GetInt32(VIEW_LANGUAGE);
	SetFlag(SCIFLAG_LINE_NUMBERS, state.GetBool(VIEW_LINE_NUMBERS));
	SetFlag(SCIFLAG_BUFFERED_DRAW, state.GetBool(VIEW_BUFFERED_DRAW));
	m_monospace = state.GetInt32(VIEW_MONOSPACE);
	// Only the lowest bit of the stored value sets the flag.
	SetFlag(SCIFLAG_HIDE_FOLD, (state.GetInt32(VIEW_HIDE_FOLD) & 1) != 0);
	SetFlag(SCIFLAG_CUSTOM_FONT, state.GetBool(VIEW_CUSTOM_FONT));
	if (HasFlag(SCIFLAG_CUSTOM_FONT)) {
		// A state with the flag on but no description keeps the current one.
		if (const BaseContainer* description = state.GetContainerInstance(VIEW_FONT_DESCRIPTION))
			m_fontDescription = *description;
	}
	// Zoom and wrap go straight to the component; the wrap mode is also kept in m_wrapMode.
	WndProc(SCI_SETZOOM, state.GetInt32(VIEW_ZOOM), 0);
	m_wrapMode = state.GetInt32(VIEW_WRAP);
	WndProc(SCI_SETWRAPMODE, m_wrapMode, 0);
	// A style whose colour the state does not carry keeps the theme's colour instead of black.
	SetFlag(SCIFLAG_STYLE_COLOURS_RESTORED, true);
	for (Int32 style = FIRST_SAVED_STYLE; style <= LAST_SAVED_STYLE; ++style) {
		const Int32 id = VIEW_STYLE_COLOURS + style;
		// -1 stands for a missing entry, so a colour of 0 that was saved stays black.
		m_styleColors[style] = state.FindIndex(id) != NOTOK ? state.GetInt32(id) : -1;
	}
	return true;
}
