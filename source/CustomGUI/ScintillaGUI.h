// The code-editor custom GUI for string parameters: one iScintillaGui dialog per parameter
// shown, made and freed by the host through TCustomGuiData.
#ifndef SCINTILLAGUI_H
#define SCINTILLAGUI_H

#include <new>

#include "c4d.h"

#include "CodeEditC4D.h"

constexpr Int32 CUSTOMGUI_SCINTILLA = 1015694;
constexpr Int32 MSG_SCINTILLAGUI = CUSTOMGUI_SCINTILLA;

// Entries of the custom message MSG_SCINTILLAGUI.
constexpr Int32 SCINTILLAGUI_COMMAND = 1000;
constexpr Int32 SCINTILLAGUI_SETTINGS = 6;
constexpr Int32 SCINTILLAGUI_SEDE_MESSAGE = 2;
constexpr Int32 SCINTILLAGUI_SEDE_WPARAM = 3;
constexpr Int32 SCINTILLAGUI_SEDE_LPARAM = 4;
constexpr Int32 SCINTILLAGUI_SEDE_RESULT = 5;
constexpr Int32 SCINTILLAGUI_APPLY_SETTINGS = FourCC("cset");
constexpr Int32 SCINTILLAGUI_REDRAW = FourCC("rdrw");
constexpr Int32 SCINTILLAGUI_SEND_EDITOR_MESSAGE = FourCC("sede");
constexpr Int32 SCINTILLAGUI_REDRAW_IF_LENGTH_CHANGED = FourCC("srdw");

// Layout ids.
constexpr Int32 IDC_SCINTILLA_GROUP = 5000;
constexpr Int32 IDC_SCINTILLA_SCROLLGROUP = 5005;
constexpr Int32 IDC_SCINTILLA_SCROLLAREA = 5006;
constexpr Int32 IDC_SCINTILLA_PLACEHOLDER = static_cast<Int32>(0xDEADBEEEu);

extern CustomProperty ScintillaGuiProperties[];
extern Int32 ScintillaGuiDataTypes[];

class iScintillaGui : public iCustomGui {
public:
	iScintillaGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin);

	Bool CreateLayout() override;
	Bool InitValues() override { return true; }
	Bool Command(Int32 id, const BaseContainer& msg) override { return GeDialog::Command(id, msg); }
	Int32 Message(const BaseContainer& msg, BaseContainer& result) override;
	Bool SetData(const TriState<GeData>& tristate) override;
	TriState<GeData> GetData() override;
	Bool SupportLayoutSwitch() override { return true; }
	void LayoutModeChanged() override;

	// The two-column layout: the editor area beside the scroll group that moves it.
	void BuildLayout();

	CodeEditC4D m_edit;
	Int32 m_debugLevel = 0;
	Bool m_multiple = false;

private:
	Int32 HandleCustomMessage(const BaseContainer& msg, BaseContainer& result);
	void FollowEditorScroll(Int32 line);
};

// The host's maker of custom GUI dialogs for one dialog class and plugin id.
template <class Dialog, Int32 PluginId>
class TCustomGuiData : public CustomGuiData {
public:
	Int32 GetId() override { return PluginId; }

	CDialog* Alloc(const BaseContainer& settings) override {
		Dialog* dialog = new (std::nothrow) Dialog(settings, GetPlugin());
		if (!dialog)
			return nullptr;
		CDialog* handle = dialog->Get();
		if (!handle)
			delete dialog;  // the host has no use for a dialog it cannot reach
		return handle;
	}

	void Free(CDialog* handle, void* userData) override {
		if (handle && userData)
			delete static_cast<Dialog*>(userData);
	}

	const Char* GetResourceSym() override { return "VORLEN_STRING_GUI"; }
	CustomProperty* GetProperties() override { return ScintillaGuiProperties; }

	Int32 GetResourceDataType(Int32*& table) override {
		table = ScintillaGuiDataTypes;
		return 1;
	}
};

using ScintillaGuiData = TCustomGuiData<iScintillaGui, CUSTOMGUI_SCINTILLA>;

// Installs the custom GUI's library and registers the custom GUI plugin "Quenzil".
Bool RegisterScintillaGuiData();

#endif
