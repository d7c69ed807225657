// A code-edit widget in a host dialog, set up for one language the way the custom GUI sets it
// up, with the keyboard focus in the editor; keys, clicks and the wheel arrive as host input
// and every event is followed by one turn of the host's event loop.
#pragma once

#include <string>
#include <vector>

#include "../editor/WidgetFixture.h"
#include "host/gui.h"

#include "ListBoxC4D.h"

// The widget's dialog, also counting the edit notices ('bACT') its editor area sends and the
// layout changes the host announces.
class TypingDialog : public WidgetDialog {
public:
	using WidgetDialog::WidgetDialog;

	Int32 Message(const BaseContainer& msg, BaseContainer& result) override {
		if (msg.GetId() == BFM_ACTION && msg.GetInt32(BFM_ACTION_ID) == EDITOR_ID)
			++actions;
		if (msg.GetId() == BFM_LAYOUT_CHANGED)
			++layoutChanges;
		return WidgetDialog::Message(msg, result);
	}

	int actions = 0;
	int layoutChanges = 0;
};

// Indexes of the 'lang' setting.
enum LanguageIndex : Int32 {
	LANGUAGE_INDEX_TEXT = 0,
	LANGUAGE_INDEX_CPP = 1,
	LANGUAGE_INDEX_COFFEE = 2,
	LANGUAGE_INDEX_PYTHON = 3,
	LANGUAGE_INDEX_LUA = 8,
};

class TypingTest : public host::testing::HostTest {
protected:
	// Opens an editor for `languageIndex` with the completion threshold `autoComplete`.
	void OpenEditor(Int32 languageIndex, Int32 autoComplete = 0, bool lineNumbers = false, bool minimal = false) {
		BaseContainer settings;
		settings.SetInt32(SETTING_LANGUAGE, languageIndex);
		settings.SetInt32(SETTING_AUTO_COMPILE_AUTO_ACTIVE, autoComplete);
		settings.SetBool(SETTING_LINE_NUMBER, lineNumbers);
		settings.SetBool(SETTING_MINIMAL_MODE, minimal);
		dialog = std::make_unique<TypingDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 500, 300));
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		Click(box.x + box.w - 20, box.y + box.h - 20);  // the editor takes the keyboard focus
	}

	void TearDown() override {
		if (dialog)
			dialog->Close();
		Pump();
		FreeSearchReplaceDialog();  // Ctrl+F and Ctrl+H open it
		HostTest::TearDown();
	}

	CScintillaImpl& Editor() { return dialog->edit.m_scintilla; }

	// Replaces the text, with nothing to undo, and selects from `anchor` to `caret`; then the
	// host paints the editor.
	void Show(const std::string& text, Int32 anchor = -1, Int32 caret = -1) {
		Editor().SetText(text.c_str());
		Editor().EmptyUndoBuffer();
		if (anchor >= 0)
			Editor().SetSel(anchor, caret);
		dialog->edit.m_area.Redraw(false);
		Pump();
	}

	// The text as the host passes a parameter's value (the editor takes its line ends), with
	// nothing to undo, selected from `anchor` to `caret`; then the host paints the editor.
	void ShowValue(const std::string& text, Int32 anchor, Int32 caret) {
		dialog->edit.SetText(String(text.c_str()), false, true);
		Editor().SetSel(anchor, caret);
		dialog->edit.m_area.Redraw(false);
		Pump();
	}

	std::string Text() { return EditorText(); }

	std::string EditorText() {
		CScintillaImpl& editor = Editor();
		const Int32 length = editor.GetLength();
		std::string text(static_cast<size_t>(length) + 1, '\0');
		editor.GetText(length + 1, &text[0]);
		text.resize(static_cast<size_t>(length));
		return text;
	}

	std::string Selected() { return Editor().GetSelTextString(); }

	// One key as the host sends it for a character, with Ctrl held.
	void Ctrl(Int32 key, const std::string& text = "") { Key(key, host::QUALIFIER_CTRL, text); }

	void Undo() { Ctrl('Z'); }

	// The words of the completion list that shows, in order.
	std::vector<std::string> ListWords() {
		std::vector<std::string> words;
		if (!Editor().AutoCActive())
			return words;
		Scintilla::ListBox* list = Editor().editor.AutoCompleteList().lb;
		char word[200];
		for (int i = 0; i < list->Length(); ++i) {
			list->GetValue(i, word, sizeof word);
			words.push_back(word);
		}
		return words;
	}

	std::unique_ptr<TypingDialog> dialog;
};
