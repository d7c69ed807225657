// A Python code editor in a host dialog, set up the way the custom GUI sets it up, with the
// text and selection given by the test; Python commands run on the editor control and the
// console is read line by line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../editor/WidgetFixture.h"
#include "host/gui.h"
#include "host/python.h"

// Indexes of the 'lang' setting.
constexpr Int32 LANGUAGE_INDEX_CPP = 1;
constexpr Int32 LANGUAGE_INDEX_PYTHON = 3;

class PythonEditorTest : public host::testing::HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		OpenEditor(LANGUAGE_INDEX_PYTHON);
	}

	void TearDown() override {
		if (dialog)
			dialog->Close();
		Pump();
		HostTest::TearDown();
	}

	void OpenEditor(Int32 languageIndex) {
		if (dialog)
			dialog->Close();
		BaseContainer settings;
		settings.SetInt32(SETTING_LANGUAGE, languageIndex);
		dialog = std::make_unique<WidgetDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 500, 300));
	}

	CScintillaImpl& Editor() { return dialog->edit.m_scintilla; }
	ScintillaC4D& Control() { return dialog->edit.m_scintilla.editor; }

	// Replaces the text (bytes as they are) and selects [anchor, caret); -1 selects all.
	void Show(const std::string& text, Int32 anchor = -1, Int32 caret = -1) {
		Editor().SetText(text.c_str());
		if (anchor < 0)
			Editor().SelectAll();
		else
			Editor().SetSel(anchor, caret);
		Pump();
	}

	// The editor's text, bytes as they are.
	std::string EditorText() {
		const Int32 length = Editor().GetLength();
		std::string text(static_cast<size_t>(length) + 1, '\0');
		Editor().GetText(length + 1, &text[0]);
		text.resize(static_cast<size_t>(length));
		return text;
	}

	// Shows `text` whole and runs it as "Python Execute" does; answers the console lines.
	std::vector<std::string> Execute(const std::string& text) {
		Show(text);
		ClearConsole();
		Control().ExecutePython();
		Pump();
		return Console();
	}

	std::unique_ptr<WidgetDialog> dialog;
};
