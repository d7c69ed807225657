/*
 * Loads the plugin into a fresh host through PluginTest and checks what start leaves behind: the
 * registered custom GUI and its data, the preference page, the function library, the resource
 * folder and a single banner line, plus the failure paths for a missing resource folder, a refused
 * registration and an unfilled library. GuiTest then allocates the GUI through its custom GUI data
 * and mounts it in a HolderDialog. That dialog records the value reports the GUI sends its parent.
 * The rest covers the message commands, every library entry, and how the value's first line end is
 * the one Enter, typing and Paste write.
 */
#include <string>

#include "PluginFixture.h"

#include "host/description.h"

#include "KibPreferences.h"
#include "SearchReplaceDialog.h"

// Defined by the plugin; called directly to run its end step while no find dialog exists.
void PluginEnd();

namespace {

TEST_F(PluginTest, StartRegistersTheGuiAndPrintsOnlyTheBanner) {
	const std::vector<std::string> lines = Console();
	ASSERT_EQ(lines.size(), 1u);
	// The banner carries the compile date through __DATE__, so it must match the test's own build.
	EXPECT_EQ(lines[0], std::string("//  Quenzil 2015 (") + __DATE__ + ") loaded.");
	BasePlugin* plugin = FindPlugin(CUSTOMGUI_SCINTILLA, PLUGINTYPE_ANY);
	ASSERT_NE(plugin, nullptr);
	EXPECT_EQ(plugin->GetName().ToUtf8(), "Quenzil");
	EXPECT_EQ(plugin->GetInfo(), 3);
	ASSERT_NE(GuiData(), nullptr);
	EXPECT_STREQ(GuiData()->GetResourceSym(), "VORLEN_STRING_GUI");
	EXPECT_NE(FindPreferencePage(ID_PIMPREFS), nullptr);
	Int32* types = nullptr;
	// GetResourceDataType points types at an array and returns its count: one entry, the string
	// type.
	EXPECT_EQ(GuiData()->GetResourceDataType(types), 1);
	EXPECT_EQ(types[0], DA_STRING);
}

TEST_F(PluginTest, PluginMessagesAnswerAsTheHostExpects) {
	EXPECT_EQ(host::SendPluginMessage(0), 1);
	EXPECT_EQ(host::SendPluginMessage(2), -1);
}

TEST_F(PluginTest, ResourceMessageInitialisesThePluginsResource) {
	const Filename folder = host::DefaultPluginPath() + Filename(String("res"));
	// Loading already initialised the resource. Freeing it and sending message 1 sets the same
	// folder again.
	EXPECT_EQ(g_resource.GetFolder(), folder);  // the host sent the message before the start
	g_resource.Free();
	EXPECT_EQ(host::SendPluginMessage(1), 1);
	EXPECT_EQ(g_resource.GetFolder(), folder);
}

TEST_F(PluginTest, WithoutItsResourceFolderThePluginIsNotStarted) {
	host::UnloadPlugin();
	host::ResetWorld();
	host::SetConsoleEcho(false);
	ClearConsole();
	// A missing resource folder makes the load answer -1: no resource, no output, no plugin and no
	// library.
	EXPECT_EQ(host::LoadPlugin(c4d_main, Filename(String("/nonexistent/quenzil-plugin"))), -1);
	EXPECT_FALSE(g_resource.IsInitialised());
	EXPECT_TRUE(Console().empty());  // not even the banner
	EXPECT_EQ(FindPlugin(CUSTOMGUI_SCINTILLA, PLUGINTYPE_ANY), nullptr);
	EXPECT_EQ(FindLibrary(CUSTOMGUI_SCINTILLA), nullptr);
}

TEST_F(PluginTest, TheDescriptionDialogShowsTheEditorThroughItsLibrary) {
	// The description dialog builds the GUI through the registered library and hands it the value
	// "first".
	host::DescriptionDialog view(CUSTOMGUI_SCINTILLA, 1000, {}, String("first"));
	ASSERT_TRUE(OpenSized(view, 500, 300));
	auto* gui = dynamic_cast<iScintillaGui*>(view.Gui());
	ASSERT_NE(gui, nullptr);
	EXPECT_EQ(view.Library(), host::FindCustomGuiLibrary(CUSTOMGUI_SCINTILLA));
	EXPECT_EQ(gui->m_edit.GetText().ToUtf8(), "first");

	Click(50, 20);
	Type("x");
	// Typing alone sends no report (see the holder test below). Only Enter, with its key state
	// held down, makes the edit report its current text.
	host::SetKeyDown(KEY_ENTER, true);
	Key(KEY_ENTER);
	host::SetKeyDown(KEY_ENTER, false);
	ASSERT_FALSE(view.Reports().empty());
	EXPECT_EQ(view.Reports().back().value, gui->m_edit.GetText());
	EXPECT_NE(view.Value().ToUtf8().find('x'), std::string::npos);

	// Maximized sets m_expanded to 1 and minimized sets it to 0, and the dialog keeps the last
	// mode.
	EXPECT_TRUE(view.SetLayoutMode(LAYOUTMODE_MAXIMIZED));
	EXPECT_EQ(gui->m_edit.m_expanded, 1);
	EXPECT_TRUE(view.SetLayoutMode(LAYOUTMODE_MINIMIZED));
	EXPECT_EQ(gui->m_edit.m_expanded, 0);
	EXPECT_EQ(view.LayoutMode(), LAYOUTMODE_MINIMIZED);
}

TEST_F(PluginTest, AnUnfilledLibraryKeepsTheEditorOut) {
	// The record as it was before the entries were filled: the host cannot reach the editor.
	auto* record = static_cast<CustomGuiLibrary*>(FindLibrary(CUSTOMGUI_SCINTILLA));
	ASSERT_NE(record, nullptr);
	// With SetData cleared, the record counts as unfilled. Opening fails and prints one line
	// naming the GUI's id.
	record->SetData = nullptr;
	ClearConsole();
	host::DescriptionDialog view(CUSTOMGUI_SCINTILLA, 1000, {}, String("text"));
	EXPECT_FALSE(view.Open(DLG_TYPE_ASYNC, 0, -1, -1, 500, 300));
	EXPECT_EQ(view.Gui(), nullptr);
	const std::vector<std::string> lines = Console();
	EXPECT_EQ(lines, std::vector<std::string>{"description: the custom GUI 1015694 installed no filled function library"});
}

TEST_F(PluginTest, EndFreesTheFindDialogOnlyWhenOneExists) {
	// Ending with no find dialog leaves the pointer null. With one, unloading deletes it and
	// resets the global to null.
	PluginEnd();
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
	g_searchReplaceDialog = new SearchReplaceDialog();
	ASSERT_TRUE(host::UnloadPlugin());
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
}

TEST_F(PluginTest, RefusedRegistrationIsReportedAndStartGoesOn) {
	host::UnloadPlugin();
	host::ResetWorld();
	// A refused registration prints the failure line first. The start still answers 1, with two
	// lines printed in all.
	host::RefuseCustomGuis(true);
	ClearConsole();
	ASSERT_EQ(host::LoadPlugin(c4d_main, host::DefaultPluginPath()), 1);
	const std::vector<std::string> lines = Console();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "! RegisterScintillaGuiData FAILED !!!");
}

class GuiTest : public PluginTest {
protected:
	// Alloc returns a host handle. DialogFromHandle recovers the dialog object behind it, which is
	// the iScintillaGui. Every test releases it with Free(gui->Get(), gui).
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
		// The holder is closed, the host settles, and the holder leaves scope before Free releases
		// the GUI it mounted.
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
		// Two differing values make a multiple value. A lost focus then sends no report, while a
		// single value reports once.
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
	// An empty TriState carries no value and is refused.
	EXPECT_FALSE(gui->SetData(TriState<GeData>()));
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, CustomMessageCommands) {
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		gui->SetData(TriState<GeData>(GeData(String("abc"))));

		// SEND_EDITOR_MESSAGE forwards SCI_GETLENGTH to the editor and puts the answer in
		// SCINTILLAGUI_SEDE_RESULT: 3 for "abc". Message returns 0.
		BaseContainer sede(MSG_SCINTILLAGUI);
		sede.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_SEND_EDITOR_MESSAGE);
		sede.SetInt32(SCINTILLAGUI_SEDE_MESSAGE, SCI_GETLENGTH);
		BaseContainer answer;
		EXPECT_EQ(gui->Message(sede, answer), 0);
		EXPECT_EQ(answer.GetInt32(SCINTILLAGUI_SEDE_RESULT), 3);

		BaseContainer settings;
		// APPLY_SETTINGS hands a settings container to the editor. Here zoom 4 reaches Scintilla.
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
		// After both redraw commands, m_redrawLength holds the text length, 3.
		EXPECT_EQ(gui->m_edit.m_redrawLength, 3);
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, EveryLibraryEntryReachesTheEditorsDialog) {
	const CustomGuiLibrary* library = host::FindCustomGuiLibrary(CUSTOMGUI_SCINTILLA);
	ASSERT_NE(library, nullptr);
	EXPECT_EQ(library->size, 264);
	EXPECT_EQ(library->version, 1000);
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		iCustomGui& dialog = *gui;
		// The library entries are pointers to iCustomGui members, so each is called with .* on the
		// GUI viewed as its base.
		EXPECT_TRUE((dialog.*library->SetData)(TriState<GeData>(GeData(String("abc")))));
		EXPECT_EQ(gui->m_edit.GetText().ToUtf8(), "abc");
		gui->m_edit.SetText(String("typed"), false, true);
		EXPECT_EQ((dialog.*library->GetData)().GetValue().GetString().ToUtf8(), "typed");
		EXPECT_FALSE((dialog.*library->SetData)(TriState<GeData>()));

		EXPECT_TRUE((dialog.*library->SupportLayoutSwitch)());
		EXPECT_TRUE((dialog.*library->SetLayoutMode)(LAYOUTMODE_MAXIMIZED));
		EXPECT_EQ(gui->m_edit.m_expanded, 1);
		EXPECT_EQ((dialog.*library->GetLayoutMode)(), LAYOUTMODE_MAXIMIZED);
		// Resetting to 0 shows that LayoutModeChanged reads the host's mode, still maximized, and
		// sets 1 again.
		gui->m_edit.m_expanded = 0;
		(dialog.*library->LayoutModeChanged)();  // the host's mode decides
		EXPECT_EQ(gui->m_edit.m_expanded, 1);

		// What the editor leaves to the host's own handling.
		(dialog.*library->CustomGuiRedraw)();
		// The resource editor's default is declined: false and a nil value.
		EXPECT_FALSE((dialog.*library->SetDefaultForResEdit)());
		EXPECT_EQ((dialog.*library->GetDefaultForResEdit)().GetType(), DA_NIL);
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

TEST_F(GuiTest, LayoutModeChangeKeepsTheTextAndItsLineEnds) {
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		// CR LF text survives the mode change unchanged, and Enter at the end then writes CR LF.
		gui->SetData(TriState<GeData>(GeData(String("kept\r\ntext"))));
		gui->LayoutModeChanged();
		Pump();
		EXPECT_EQ(gui->m_edit.m_expanded, 1);
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), "kept\r\ntext");
		Click(50, 20);
		Key(KEY_END, host::QUALIFIER_CTRL);
		Key(KEY_ENTER);
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), "kept\r\ntext\r\n");
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

// The host's value brings its line ends: the first one in it (CR LF, CR or LF) is the one
// Enter, Paste and the typing aids write, as an editor opening a file keeps the file's; a
// value without one is edited with LF.
struct LineEndCase {
	const char* name;
	const char* earlierValue;  // nullptr: none
	const char* value;
	const char* afterTyping;  // after "x", Enter and "y" at the end
};

std::ostream& operator<<(std::ostream& os, const LineEndCase& c) {
	return os << c.name;
}

class ValueLineEnds : public GuiTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(ValueLineEnds, AreTheOnesEnterWrites) {
	const LineEndCase& c = GetParam();
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		// Setting an earlier CR LF value first shows that a later value with no line end is edited
		// with LF. The earlier value's line ends are not kept.
		if (c.earlierValue) {
			ASSERT_TRUE(gui->SetData(TriState<GeData>(GeData(String(c.earlierValue)))));
		}
		ASSERT_TRUE(gui->SetData(TriState<GeData>(GeData(String(c.value)))));
		Click(50, 20);
		Key(KEY_END, host::QUALIFIER_CTRL);
		// The '\n' in the typed text arrives as Enter, which writes the value's line end.
		Type("x\ny");
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), c.afterTyping);
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

// Each case's name becomes its test name through the lambda.
INSTANTIATE_TEST_SUITE_P(Values, ValueLineEnds, ::testing::Values(
	LineEndCase{"CrLf", nullptr, "alpha\r\nbeta\r\n", "alpha\r\nbeta\r\nx\r\ny"},
	LineEndCase{"Cr", nullptr, "alpha\rbeta\r", "alpha\rbeta\rx\ry"},
	LineEndCase{"Lf", nullptr, "alpha\nbeta\n", "alpha\nbeta\nx\ny"},
	LineEndCase{"TheFirstDecides", nullptr, "alpha\nbeta\r\n", "alpha\nbeta\r\nx\ny"},
	LineEndCase{"NoneAfterCrLf", "alpha\r\nbeta", "alpha", "alphax\ny"}),
	[](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

TEST_F(GuiTest, PasteWritesTheValuesLineEnds) {
	iScintillaGui* gui = Allocate(BaseContainer());
	{
		HolderDialog holder(gui);
		ASSERT_TRUE(OpenSized(holder, 500, 300));
		// The first line, with its CR LF, is copied and pasted at the end. Then a clipboard with
		// LF lines is pasted as CR LF.
		gui->SetData(TriState<GeData>(GeData(String("alpha\r\nbeta\r\n"))));
		Click(50, 20);
		Key(KEY_HOME, host::QUALIFIER_CTRL);
		Key(KEY_DOWN, host::QUALIFIER_SHIFT);
		Key('C', host::QUALIFIER_CTRL);
		Key(KEY_END, host::QUALIFIER_CTRL);
		Key('V', host::QUALIFIER_CTRL);
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), "alpha\r\nbeta\r\nalpha\r\n");

		host::SetClipboardString(String("x\ny\n"));  // another program's lines
		Key('V', host::QUALIFIER_CTRL);
		EXPECT_EQ(gui->GetData().GetValue().GetString().ToUtf8(), "alpha\r\nbeta\r\nalpha\r\nx\r\ny\r\n");
		holder.Close();
		Pump();
	}
	GuiData()->Free(gui->Get(), gui);
}

}  // namespace
