/*
 * Shows a string parameter in a code editor inside a host dialog. Text comes in through SetData
 * into the CodeEditC4D member and goes out through GetData. Each edit the editor reports is also
 * sent to the parent as an action message. The layout pairs the editor area with a scroll group
 * that follows the editor's vertical position. The scroll group is taller or shorter depending on
 * the editor's expanded flag. MSG_SCINTILLAGUI messages from other code apply settings, force
 * redraws or pass raw editor messages through. Every message not handled here goes on to the
 * editor and then to the base dialog.
 */
#include "ScintillaGUI.h"

#include <cstring>

#include "ContainerToJson.h"
#include "StringIO.h"
#include "String4DHelper.h"

namespace {

constexpr Int32 FIT_BOTH_WAYS = 63;
constexpr Int32 SCROLL_GROUP_FLAGS = 23;
constexpr Int32 SCROLL_GROUP_SCROLL_FLAGS = 0xB24;
constexpr Int32 PLACEHOLDER_FLAGS = 9;
constexpr Int32 SCROLL_AREA_FLAGS = 16;
constexpr Int32 AREA_ATTACH_FLAGS = 4;
constexpr Int32 EXPANDED_SCROLL_HEIGHT = 442;
constexpr Int32 COLLAPSED_SCROLL_HEIGHT = 64;
constexpr Int32 LIBRARY_VERSION = 1000;
constexpr Int32 LIBRARY_SIZE = 264;
constexpr Int32 PLUGIN_INFO_FLAGS = 3;

constexpr Int32 MSG_ACTION = FourCC("bACT");
constexpr Int32 MSG_SCROLLED = FourCC("scrs");

// The custom GUI's function library: the host keeps a reference to it for the whole run.
CustomGuiLibrary g_scintillaGuiLibrary;
static_assert(sizeof g_scintillaGuiLibrary == LIBRARY_SIZE, "the host reads the library with the size it is given");

}  // namespace

CustomProperty ScintillaGuiProperties[] = {
	{CUSTOMTYPE_LONG, SETTING_AUTO_LANG, "AUTO_LANG"},
	{CUSTOMTYPE_LONG, SETTING_LANGUAGE, "LANGUAGE"},
	{CUSTOMTYPE_LONG, SETTING_MINIMAL_MODE, "MINIMAL_MODE"},
	{CUSTOMTYPE_LONG, SETTING_LINE_NUMBER, "LINE_NUMBER"},
	{CUSTOMTYPE_LONG, SETTING_MONOSPACE_FONT, "MONOSPACE_FONT"},
	{CUSTOMTYPE_LONG, SETTING_WORD_WRAP, "WORD_WRAP"},
	{CUSTOMTYPE_LONG, SETTING_HIDE_FOLD, "HIDE_FOLD"},
	{CUSTOMTYPE_LONG, SETTING_DEBUG_MODE, "DEBUG_MODE"},
	{CUSTOMTYPE_LONG, SETTING_TAB_WIDTH, "TAB_WIDTH"},
	{CUSTOMTYPE_LONG, SETTING_READONLY, "READONLY"},
	{CUSTOMTYPE_LONG, SETTING_ZOOM_LEVEL, "ZOOM_LEVEL"},
	{CUSTOMTYPE_STRING, SETTING_FONT_NAME, "FONT_NAME"},
	{CUSTOMTYPE_LONG, SETTING_AUTO_COMPILE_AUTO_ACTIVE, "AUTO_COMPILE_AUTO_ACTIVE"},
	{CUSTOMTYPE_END, 0, nullptr},
};

Int32 ScintillaGuiDataTypes[] = {DA_STRING};

iScintillaGui::iScintillaGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin)
	: iCustomGui(settings, plugin), m_edit(this, CUSTOMGUI_SCINTILLA) {
	// A debug level above 1 also logs every setting as JSON. The settings are applied to the
	// editor here, before any layout or editor area exists.
	m_debugLevel = settings.GetInt32(SETTING_DEBUG_MODE);
	if (m_debugLevel > 1) {
		LogC4D(1, String("<<<iScintillaGui>>>"));
		LogC4D(1, ContainerToJson(&settings, 0));
	}
	m_edit.ApplySettings(settings);
}

void iScintillaGui::BuildLayout() {
	// The outer group is built with 2 columns: the bordered editor group, then the scroll group.
	GroupBegin(IDC_SCINTILLA_GROUP, FIT_BOTH_WAYS, 2, 0, String(), 0);
	GroupBorder(0);
	GroupBorderSpace(0, 0, 0, 0);

	GroupBegin(IDC_SCINTILLA_GROUP, FIT_BOTH_WAYS, 1, 0, String(), 0);
	GroupBorder(1);
	if (C4DGadget* area = AddUserArea(CUSTOMGUI_SCINTILLA, FIT_BOTH_WAYS, 0, 0))
		AttachUserArea(m_edit.m_area, area, AREA_ATTACH_FLAGS);
	GroupEnd();

	// The scroll group's height follows m_expanded, so a layout rebuild is needed whenever that
	// flag changes.
	ScrollGroupBegin(IDC_SCINTILLA_SCROLLGROUP, SCROLL_GROUP_FLAGS, SCROLL_GROUP_SCROLL_FLAGS, 0,
		m_edit.m_expanded ? EXPANDED_SCROLL_HEIGHT : COLLAPSED_SCROLL_HEIGHT);
	GroupBorder(0);
	GroupBorderSpace(0, 0, 0, 0);
	C4DGadget* placeholder = AddUserArea(IDC_SCINTILLA_PLACEHOLDER, PLACEHOLDER_FLAGS, 0, 0);
	C4DGadget* scrollArea = AddUserArea(IDC_SCINTILLA_SCROLLAREA, SCROLL_AREA_FLAGS, 0, 0);
	if (scrollArea)
		AttachUserArea(m_edit.m_scrollArea, scrollArea, AREA_ATTACH_FLAGS);
	if (placeholder)
		AttachUserArea(m_edit.m_placeholderArea, placeholder, AREA_ATTACH_FLAGS);
	GroupEnd();
	GroupEnd();

	// Runs only after the user areas are attached, so the editor starts with its drawing areas in
	// place.
	m_edit.InitEditor();
}

Bool iScintillaGui::CreateLayout() {
	// The base layout is built first; its result is returned even though the editor layout is
	// added after it.
	const Bool result = iCustomGui::CreateLayout();
	BuildLayout();
	return result;
}

void iScintillaGui::LayoutModeChanged() {
	// The host's mode decides; a restored view state may have left the editor expanded while
	// the host still shows it minimised, so toggling would answer "expand" by collapsing.
	switch (GetLayoutMode()) {
	case LAYOUTMODE_MINIMIZED:
		m_edit.m_expanded = 0;
		break;
	case LAYOUTMODE_MAXIMIZED:
		m_edit.m_expanded = 1;
		break;
	default:
		// Any other mode flips the flag, so 0 becomes 1 and 1 becomes 0.
		m_edit.m_expanded = m_edit.m_expanded == 1 ? 0 : 1;
		break;
	}
	// The group is flushed and rebuilt, and the host is told it changed, so the new scroll height
	// takes effect.
	LayoutFlushGroup(IDC_SCINTILLA_GROUP);
	BuildLayout();
	LayoutChanged(IDC_SCINTILLA_GROUP);
}

Bool iScintillaGui::SetData(const TriState<GeData>& tristate) {
	const GeData& value = tristate.GetValue();
	// An empty tristate or a nil value leaves the editor and the tristate flag untouched.
	if (tristate.IsEmpty() || value.GetType() == DA_NIL)
		return false;
	// While this flag is set, Message does not send edits to the parent as actions.
	m_multiple = tristate.GetTri();
	if (value.GetType() == DA_STRING)
		m_edit.SetText(value.GetString(), m_multiple, true);
	return true;
}

TriState<GeData> iScintillaGui::GetData() {
	return TriState<GeData>(GeData(m_edit.GetText()));
}

void iScintillaGui::FollowEditorScroll(Int32 line) {
	const Int32 lineHeight = m_edit.m_scintilla.TextHeight(0);
	if (lineHeight <= 0)
		return;
	const Scintilla::PRectangle client = m_edit.m_scintilla.editor.ClientRectangle();
	const Int32 visible = static_cast<Int32>(client.bottom - client.top) / lineHeight;
	SetVisibleArea(IDC_SCINTILLA_SCROLLGROUP, 0, line * lineHeight, 1, (line + visible) * lineHeight);
}

Int32 iScintillaGui::HandleCustomMessage(const BaseContainer& msg, BaseContainer& result) {
	// Handled commands answer 0 and unknown ones answer -1. Message relies on this to return early
	// only for commands handled here.
	switch (msg.GetInt32(SCINTILLAGUI_COMMAND)) {
	case SCINTILLAGUI_APPLY_SETTINGS: {
		const BaseContainer* settings = msg.GetContainerInstance(SCINTILLAGUI_SETTINGS);
		m_edit.UpdateSettings(settings ? *settings : BaseContainer());
		return 0;
	}
	case SCINTILLAGUI_REDRAW:
		m_edit.Redraw();
		return 0;
	case SCINTILLAGUI_SEND_EDITOR_MESSAGE: {
		const sptr_t answer = m_edit.SendEditorMessage(
			static_cast<UInt32>(msg.GetInt32(SCINTILLAGUI_SEDE_MESSAGE)),
			reinterpret_cast<uptr_t>(msg.GetVoid(SCINTILLAGUI_SEDE_WPARAM)),
			static_cast<sptr_t>(msg.GetInt64(SCINTILLAGUI_SEDE_LPARAM)));
		// The editor's answer is stored as an Int32 under SCINTILLAGUI_SEDE_RESULT for the caller
		// to read.
		result.SetInt32(SCINTILLAGUI_SEDE_RESULT, static_cast<Int32>(answer));
		return 0;
	}
	case SCINTILLAGUI_REDRAW_IF_LENGTH_CHANGED:
		m_edit.RedrawIfLengthChanged();
		return 0;
	default:
		return -1;
	}
}

Int32 iScintillaGui::Message(const BaseContainer& msg, BaseContainer& result) {
	switch (msg.GetId()) {
	case MSG_SCINTILLAGUI: {
		const Int32 answer = HandleCustomMessage(msg, result);
		// Commands not handled here fall through to the editor and the base dialog.
		if (answer >= 0)
			return answer;
		break;
	}
	case SCIREPORT_SCROLL_RANGE:
		// Answering 1 here keeps the scroll and position reports away from the editor and the base
		// dialog.
		LayoutChanged(IDC_SCINTILLA_SCROLLAREA);
		return 1;
	case SCIREPORT_VERTICAL_POS:
		FollowEditorScroll(msg.GetInt32(0));
		return 1;
	case SCIREPORT_HORIZONTAL_POS:
		if (m_debugLevel > 0)
			PrintString(" HorizontalScrollPos ", msg.GetInt32(0));
		return 1;
	case MSG_SCROLLED:
		// After the placeholder is redrawn, the scroll message still goes on to the editor.
		if (msg.GetInt32(0) != 0)
			m_edit.m_placeholderArea.Redraw(false);
		break;
	default:
		break;
	}
	Bool edited = false;
	// A nonzero answer from the editor ends handling, so no action is sent for that message.
	if (const Int32 answer = m_edit.Message(msg, result, edited))
		return answer;
	// The action carries the dialog's id and the whole current text, so the parent can store the
	// parameter.
	if (edited && !m_multiple) {
		BaseContainer action(MSG_ACTION);
		action.SetInt32(BFM_ACTION_ID, GetId());
		action.SetData(BFM_ACTION_VALUE, GeData(m_edit.GetText()));
		SendParentMessage(action);
	}
	return iCustomGui::Message(msg, result);
}

Bool RegisterScintillaGuiData() {
	// The library is zeroed before FillBaseCustomGui fills it, so no entry it leaves unset holds
	// stray bytes.
	std::memset(&g_scintillaGuiLibrary, 0, sizeof g_scintillaGuiLibrary);
	FillBaseCustomGui(g_scintillaGuiLibrary);
	// If the library cannot be installed, the custom GUI plugin is not registered.
	if (!InstallLibrary(CUSTOMGUI_SCINTILLA, &g_scintillaGuiLibrary, LIBRARY_VERSION, LIBRARY_SIZE))
		return false;
	return RegisterCustomGuiPlugin(String("Quenzil"), PLUGIN_INFO_FLAGS, new (std::nothrow) ScintillaGuiData());
}
