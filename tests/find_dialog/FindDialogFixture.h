// The plugin loaded into a fresh host, target editors in host windows of their own, and the
// shared find and replace dialog opened on them by the editors' own request. The dialog is
// driven as the host drives it: clicks on its gadgets, picks in its menus and pop-ups, keys,
// with the event loop pumped after each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../plugin/PluginFixture.h"

#include "CodeEditC4D.h"
#include "KibPreferences.h"
#include "SciLexer.h"
#include "SearchReplaceDialog.h"
#include "host/gui.h"
#include "host/world.h"

// A host window holding one code editor the way the custom GUI does; records the redraw
// reports ('frup') the find dialog sends it.
class TargetDialog : public GeDialog {
public:
	static constexpr Int32 AREA_ID = 1015694;

	explicit TargetDialog(Int32 languageIndex = 0) : edit(this, AREA_ID) {
		BaseContainer settings;
		settings.SetInt32(SETTING_LANGUAGE, languageIndex);
		edit.ApplySettings(settings);
	}

	Bool CreateLayout() override {
		AttachUserArea(edit.m_area, AddUserArea(AREA_ID, BFH_SCALEFIT | BFV_SCALEFIT, 300, 120));
		edit.InitEditor();
		return true;
	}

	Int32 Message(const BaseContainer& msg, BaseContainer& result) override {
		if (msg.GetId() == FourCC("frup"))
			redrawReports.push_back(msg.GetInt32(1));
		Bool edited = false;
		if (const Int32 answer = edit.Message(msg, result, edited))
			return answer;
		return GeDialog::Message(msg, result);
	}

	CScintillaImpl& Editor() { return edit.m_scintilla; }

	CodeEditC4D edit;
	std::vector<Int32> redrawReports;
};

class FindDialogTest : public PluginTest {
protected:
	void SetUp() override {
		PluginTest::SetUp();
		target = OpenTarget();
		ASSERT_NE(target, nullptr);
	}

	void TearDown() override {
		PluginTest::TearDown();
		targets.clear();
	}

	// A new target editor in a window of its own, holding `text`.
	TargetDialog* OpenTarget(const std::string& text = "", Int32 languageIndex = 0) {
		targets.push_back(std::make_unique<TargetDialog>(languageIndex));
		TargetDialog& dialog = *targets.back();
		if (!OpenSized(dialog, 400, 200))
			return nullptr;
		Show(dialog, text);
		return &dialog;
	}

	// Replaces a target's text, selects from `anchor` to `caret` and lets the host paint it.
	void Show(TargetDialog& dialog, const std::string& text, Int32 anchor = -1, Int32 caret = -1) {
		CScintillaImpl& editor = dialog.Editor();
		editor.SetText(text.c_str());
		editor.EmptyUndoBuffer();
		editor.SetSel(anchor < 0 ? 0 : anchor, caret < 0 ? (anchor < 0 ? 0 : anchor) : caret);
		// The component repaints only when the host asks; the paint updates the wrapper's view
		// of the selection.
		dialog.edit.Redraw();
		Pump();
	}

	// The editor's find (mode 0) or replace (mode 1) request, as Ctrl+F and Ctrl+H make it.
	SearchReplaceDialog* Open(Int32 mode = 0, TargetDialog* from = nullptr) {
		(from ? from : target)->Editor().editor.OpenSearchReplaceDialog(mode);
		Pump();
		return g_searchReplaceDialog;
	}

	SearchReplaceDialog& Dialog() { return *g_searchReplaceDialog; }

	// A left click in the middle of one of the dialog's gadgets; a combo box or pop-up button
	// is answered with `choice`.
	void Press(Int32 id, Int32 choice = -1) {
		host::ActivateWindow(&Dialog());
		const host::Gadget* gadget = host::FindGadget(Dialog(), id);
		ASSERT_NE(gadget, nullptr) << id;
		if (choice >= 0)
			host::QueuePopupAnswer(choice);
		Click(gadget->box.x + gadget->box.w / 2, gadget->box.y + gadget->box.h / 2);
	}

	void Menu(Int32 id) {
		ASSERT_TRUE(host::ChooseMenuEntry(Dialog(), id)) << id;
		Pump();
	}

	// Clicks into a field and types `text` at its end.
	void TypeInto(Int32 field, const std::string& text) {
		Press(field);
		CScintillaImpl& editor = Field(field).m_scintilla;
		editor.SetSel(editor.GetLength(), editor.GetLength());
		Type(text);
	}

	// Puts a text into a field as a paste would, without a keystroke; the caret ends behind it.
	void Fill(Int32 field, const std::string& text) {
		CScintillaImpl& editor = Field(field).m_scintilla;
		editor.SetText(text.c_str());
		editor.SetSel(editor.GetLength(), editor.GetLength());
		Pump();
	}

	CodeEditC4D& Field(Int32 id) { return id == SRD_FIND_FIELD ? Dialog().m_findEdit : Dialog().m_replaceEdit; }

	std::string FieldText(Int32 id) { return Field(id).GetText().ToUtf8(); }

	std::string Status() {
		String text;
		Dialog().GetString(SRD_STATUS, text);
		return text.ToUtf8();
	}

	// The children of a pop-up or combo gadget.
	std::vector<std::string> Entries(Int32 id) {
		std::vector<std::string> entries;
		for (const auto& entry : host::FindGadget(Dialog(), id)->entries)
			entries.push_back(entry.second.ToUtf8());
		return entries;
	}

	bool Hidden(Int32 id) {
		const host::Gadget* gadget = host::FindGadget(Dialog(), id);
		return !gadget || host::EffectivelyHidden(*gadget);
	}

	bool Enabled(Int32 id) {
		const host::Gadget* gadget = host::FindGadget(Dialog(), id);
		return gadget && host::EffectivelyEnabled(*gadget);
	}

	std::string Selected(TargetDialog& dialog) { return dialog.Editor().GetSelTextString(); }

	static std::string TextOf(CScintillaImpl& editor) {
		const Int32 length = editor.GetLength();
		std::string text(static_cast<size_t>(length) + 1, '\0');
		editor.GetText(length + 1, &text[0]);
		text.resize(static_cast<size_t>(length));
		return text;
	}

	// The ranges [start, end) that carry the mark indicators 8 and 9.
	static std::vector<std::pair<Int32, Int32>> Marks(CScintillaImpl& editor) {
		std::vector<std::pair<Int32, Int32>> marks;
		const Int32 length = editor.GetLength();
		for (Int32 at = 0; at < length;) {
			if (editor.SendEditorMessage(SCI_INDICATORVALUEAT, 8, at) || editor.SendEditorMessage(SCI_INDICATORVALUEAT, 9, at)) {
				const Int32 indicator = editor.SendEditorMessage(SCI_INDICATORVALUEAT, 8, at) ? 8 : 9;
				const Int32 end = static_cast<Int32>(editor.SendEditorMessage(SCI_INDICATOREND, indicator, at));
				marks.push_back({at, end});
				at = end > at ? end : at + 1;
			} else {
				++at;
			}
		}
		return marks;
	}

	static BaseContainer& Prefs() { return *GetPrefsContainer(); }

	TargetDialog* target = nullptr;
	std::vector<std::unique_ptr<TargetDialog>> targets;
};
