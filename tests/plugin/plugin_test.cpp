#include <string>

#include "PluginFixture.h"

#include "KibPreferences.h"
#include "SearchReplaceDialog.h"

void PluginEnd();

namespace {

TEST_F(PluginTest, StartRegistersTheGuiAndPrintsOnlyTheBanner) {
	const std::vector<std::string> lines = Console();
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0], std::string("//  Quenzil 2015 (") + __DATE__ + ") loaded.");
	BasePlugin* plugin = FindPlugin(CUSTOMGUI_SCINTILLA, PLUGINTYPE_ANY);
	ASSERT_NE(plugin, nullptr);
	EXPECT_EQ(plugin->GetName().ToUtf8(), "Quenzil");
	EXPECT_EQ(plugin->GetInfo(), 3);
	ASSERT_NE(GuiData(), nullptr);
	EXPECT_STREQ(GuiData()->GetResourceSym(), "VORLEN_STRING_GUI");
	EXPECT_NE(FindPreferencePage(ID_PIMPREFS), nullptr);
	Int32* types = nullptr;
	EXPECT_EQ(GuiData()->GetResourceDataType(types), 1);
	EXPECT_EQ(types[0], DA_STRING);
}

TEST_F(PluginTest, PluginMessagesAnswerAsTheHostExpects) {
	EXPECT_EQ(host::SendPluginMessage(0), 1);
	EXPECT_EQ(host::SendPluginMessage(2), -1);
}

TEST_F(PluginTest, ResourceMessageAnswersWhetherThePluginFolderIsKnown) {
	EXPECT_EQ(host::SendPluginMessage(1), 1);
}

TEST_F(PluginTest, EndFreesTheFindDialogOnlyWhenOneExists) {
	PluginEnd();
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
	g_searchReplaceDialog = new SearchReplaceDialog();
	ASSERT_TRUE(host::UnloadPlugin());
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
}

TEST_F(PluginTest, RefusedRegistrationIsReportedAndStartGoesOn) {
	host::UnloadPlugin();
	host::ResetWorld();
	host::RefuseCustomGuis(true);
	ClearConsole();
	ASSERT_EQ(host::LoadPlugin(c4d_main, Filename(String("/tmp/quenzil-plugin"))), 1);
	const std::vector<std::string> lines = Console();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "! RegisterScintillaGuiData FAILED !!!");
}

class GuiTest : public PluginTest {
protected:
	iScintillaGui* Allocate(const BaseContainer& settings) {
		CDialog* handle = GuiData()->Alloc(settings);
		return static_cast<iScintillaGui*>(DialogFromHandle(handle));
	}
};

TEST_F(GuiTest, ValueGoesInAndEditsComeBackToTheParent) {
	iScintillaGui* gui = Allocate(BaseContainer());
	ASSERT_NE(gui, nullptr);
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		ASSERT_TRUE(gui->SetData(TriState<GeData>(GeData(String("first")))));
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), "first");

		Click(50, 20);
		Type("x");
		EXPECT_TRUE(holder.reports.empty());
		host::SetKeyDown(KEY_ENTER, true);
		Key(KEY_ENTER);
		host::SetKeyDown(KEY_ENTER, false);
		ASSERT_FALSE(holder.reports.empty());
		const BaseContainer& report = holder.reports.back();
		EXPECT_EQ(report.GetInt32(BFM_ACTION_ID), gui->GetId());
		EXPECT_EQ(report.GetData(BFM_ACTION_VALUE).GetString(), gui->m_edit.GetText());
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, MultipleValuesAreNeverReported) {
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		TriState<GeData> differing;
		differing.Add(GeData(String("a")));
		differing.Add(GeData(String("b")));
		gui->SetData(differing);
		BaseContainer focusLost(FourCC("bLFC"));
		BaseContainer answer;
		gui->Message(focusLost, answer);
		EXPECT_TRUE(holder.reports.empty());
		gui->SetData(TriState<GeData>(GeData(String("single"))));
		gui->Message(focusLost, answer);
		EXPECT_EQ(holder.reports.size(), 1u);
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, NoValueIsRefused) {
	iScintillaGui* gui = Allocate(BaseContainer());
	EXPECT_FALSE(gui->SetData(TriState<GeData>()));
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, CustomMessageCommands) {
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		gui->SetData(TriState<GeData>(GeData(String("abc"))));

		BaseContainer sede(MSG_SCINTILLAGUI);
		sede.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_SEND_EDITOR_MESSAGE);
		sede.SetInt32(SCINTILLAGUI_SEDE_MESSAGE, SCI_GETLENGTH);
		BaseContainer answer;
		EXPECT_EQ(gui->Message(sede, answer), 0);
		EXPECT_EQ(answer.GetInt32(SCINTILLAGUI_SEDE_RESULT), 3);

		BaseContainer settings;
		settings.SetInt32(SETTING_ZOOM_LEVEL, 4);
		BaseContainer cset(MSG_SCINTILLAGUI);
		cset.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_APPLY_SETTINGS);
		cset.SetContainer(SCINTILLAGUI_SETTINGS, settings);
		EXPECT_EQ(gui->Message(cset, answer), 0);
		EXPECT_EQ(gui->m_edit.m_scintilla.GetZoom(), 4);

		for (Int32 command : {SCINTILLAGUI_REDRAW, SCINTILLAGUI_REDRAW_IF_LENGTH_CHANGED}) {
			BaseContainer redraw(MSG_SCINTILLAGUI);
			redraw.SetInt32(SCINTILLAGUI_COMMAND, command);
			EXPECT_EQ(gui->Message(redraw, answer), 0);
		}
		EXPECT_EQ(gui->m_edit.m_redrawLength, 3);
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, LayoutModeChangeKeepsTheText) {
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		gui->SetData(TriState<GeData>(GeData(String("kept text"))));
		gui->LayoutModeChanged();
		Pump();
		EXPECT_EQ(gui->m_edit.m_expanded, 1);
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), "kept text");
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

}  // namespace
