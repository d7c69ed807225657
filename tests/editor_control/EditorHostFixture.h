// An editor control in a host dialog, wired the way the code-edit widget wires it: the
// wrapper embeds the control, WindowData is the window identifier, and the editor area is
// attached under the custom GUI's gadget id. The dialog records the scroll reports it hears.
// `Wrapper` is CScintillaImpl or a class derived from it.
#pragma once

#include <vector>

#include "gui_harness.h"

#include "SciUserArea.h"
#include "ScintillaImpl.h"
#include "WindowData.h"

template <class Wrapper>
class BasicEditorHostDialog : public GeDialog {
public:
	static constexpr Int32 AREA_ID = 1015694;

	BasicEditorHostDialog() : record(&area, &wrapper.editor), area(AREA_ID, &wrapper, &record) {
		wrapper.editor.m_parentDialog = this;
		wrapper.editor.MainWindow() = &record;
		wrapper.editor.CallTipWindow() = &record;
		wrapper.SetCodePage(SC_CP_UTF8);
		wrapper.SetEOLMode(SC_EOL_LF);
		// The typing aids' character sets, as every language set-up gives them; no list
		// opens by itself.
		wrapper.SetAutoCompleteDefaults(false, 0);
	}

	Bool CreateLayout() override {
		AddUserArea(AREA_ID, BFH_SCALEFIT | BFV_SCALEFIT, 0, 0);
		AttachUserArea(area, AREA_ID);
		return true;
	}

	Int32 Message(const BaseContainer& msg, BaseContainer& result) override {
		const Int32 id = msg.GetId();
		if (id == SCIREPORT_VERTICAL_POS || id == SCIREPORT_HORIZONTAL_POS || id == SCIREPORT_SCROLL_RANGE)
			reports.push_back(msg);
		return GeDialog::Message(msg, result);
	}

	std::vector<BaseContainer> ReportsWithId(Int32 id) const {
		std::vector<BaseContainer> found;
		for (const BaseContainer& report : reports)
			if (report.GetId() == id)
				found.push_back(report);
		return found;
	}

	Wrapper wrapper;
	WindowData record;
	SciUserArea area;
	std::vector<BaseContainer> reports;
};

using EditorHostDialog = BasicEditorHostDialog<CScintillaImpl>;

// Text of the editor as a std::string.
inline std::string EditorText(CScintillaImpl& wrapper) {
	const Int32 length = wrapper.GetLength();
	std::string text(static_cast<size_t>(length) + 1, '\0');
	wrapper.GetText(length + 1, &text[0]);
	text.resize(static_cast<size_t>(length));
	return text;
}
