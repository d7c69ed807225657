// A code-edit widget in a host dialog, laid out and initialised the way the custom GUI does,
// with the dialog recording the edits the widget reports.
#pragma once

#include <string>

#include "gui_harness.h"
#include "host/world.h"

#include "CodeEditC4D.h"

class WidgetDialog : public GeDialog {
public:
	static constexpr Int32 EDITOR_ID = 1015694;

	explicit WidgetDialog(const BaseContainer& settings = BaseContainer()) : edit(this, EDITOR_ID) {
		edit.ApplySettings(settings);
	}

	Bool CreateLayout() override {
		AddUserArea(EDITOR_ID, BFH_SCALEFIT | BFV_SCALEFIT, 0, 0);
		AttachUserArea(edit.m_area, EDITOR_ID);
		edit.InitEditor();
		return true;
	}

	Int32 Message(const BaseContainer& msg, BaseContainer& result) override {
		Bool edited = false;
		const Int32 answer = edit.Message(msg, result, edited);
		if (edited)
			++editsReported;
		if (answer)
			return answer;
		return GeDialog::Message(msg, result);
	}

	CodeEditC4D edit;
	int editsReported = 0;
};

inline std::string Utf8(const String& s) {
	return s.ToUtf8();
}
