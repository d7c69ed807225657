// The plugin loaded into a fresh host as the host loads it, and a dialog that holds one
// custom GUI the way the host's description dialog does.
#pragma once

#include <vector>

#include "gui_harness.h"
#include "host/world.h"

#include "ScintillaGUI.h"

extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3);

class PluginTest : public host::testing::HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		ClearConsole();
		ASSERT_EQ(host::LoadPlugin(c4d_main, host::DefaultPluginPath()), 1);
	}
	void TearDown() override {
		host::UnloadPlugin();
		HostTest::TearDown();
	}

	CustomGuiData* GuiData() {
		BasePlugin* plugin = FindPlugin(CUSTOMGUI_SCINTILLA, PLUGINTYPE_ANY);
		return plugin ? plugin->GetCustomGuiData() : nullptr;
	}
};

// Holds one custom GUI and records the edits it reports.
class HolderDialog : public GeDialog {
public:
	explicit HolderDialog(iScintillaGui* gui) : gui(gui) {}
	Bool CreateLayout() override {
		AddSubDialog(100, BFH_SCALEFIT | BFV_SCALEFIT, 400, 200);
		return AttachSubDialog(gui, 100);
	}
	Int32 Message(const BaseContainer& msg, BaseContainer& result) override {
		if (msg.GetId() == FourCC("bACT") && msg.GetInt32(BFM_ACTION_ID) == gui->GetId())
			reports.push_back(msg);
		return GeDialog::Message(msg, result);
	}
	iScintillaGui* gui;
	std::vector<BaseContainer> reports;
};
