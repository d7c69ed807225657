// The function library of a custom GUI: FillBaseCustomGui leads each entry to the dialog's own
// override, and the description dialog reaches the GUI only through the installed record.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "host/description.h"
#include "host/world.h"

namespace {

using testing::ElementsAre;

// The one id under which both the function library and the GUI plugin are registered; it also
// appears in the console message checked in the last test.
constexpr Int32 GUI_ID = 1000042;
constexpr Int32 PARAMETER_ID = 100;

// A custom GUI that records which of its operations the host reached.
class RecordingGui : public iCustomGui
{
public:
  explicit RecordingGui(const BaseContainer& settings) : iCustomGui(settings, nullptr) {}

  Bool SetDefaultForResEdit() override { return Record("SetDefaultForResEdit"); }
  GeData GetDefaultForResEdit() override
  {
    Record("GetDefaultForResEdit");
    return GeData(String("default"));
  }
  void CustomGuiRedraw() override { Record("CustomGuiRedraw"); }
  Bool SetData(const TriState<GeData>& tristate) override
  {
    // The text is kept so GetData can return it, which is how the tests see that SetData and
    // GetData reached the same object.
    value = tristate.GetValue().GetString();
    return Record("SetData");
  }
  TriState<GeData> GetData() override
  {
    Record("GetData");
    return TriState<GeData>(GeData(value));
  }
  Bool SupportLayoutSwitch() override { return Record("SupportLayoutSwitch"); }
  void LayoutModeChanged() override { Record("LayoutModeChanged"); }
  Bool SetLayoutMode(Int32 mode) override
  {
    Record("SetLayoutMode");
    // Deferring to the base runs its layout-mode bookkeeping; the recorded order shows the base
    // then calls SupportLayoutSwitch and, on a change, LayoutModeChanged.
    return iCustomGui::SetLayoutMode(mode);
  }
  Int32 GetLayoutMode() override
  {
    Record("GetLayoutMode");
    return iCustomGui::GetLayoutMode();
  }

  // No entry of the library leads here unless a test points one at it.
  Bool SetDataElsewhere(const TriState<GeData>& tristate)
  {
    // The prefix makes a call routed here tell itself apart from SetData in the value the dialog
    // reads back.
    value = String("elsewhere: ") + tristate.GetValue().GetString();
    return Record("SetDataElsewhere");
  }

  std::vector<std::string> calls;
  String value;

private:
  // Always returns true, so the overrides that report success can return Record(...) directly.
  Bool Record(const char* call)
  {
    calls.push_back(call);
    return true;
  }
};

class RecordingGuiData : public CustomGuiData
{
public:
  Int32 GetId() override { return GUI_ID; }
  CDialog* Alloc(const BaseContainer& settings) override
  {
    // Counts GUIs built, so the last test can show that no GUI is created when the library is
    // missing.
    ++allocations;
    // Free expects this RecordingGui itself back as userData and deletes it.
    return (new RecordingGui(settings))->Get();
  }
  void Free(CDialog*, void* userData) override { delete static_cast<RecordingGui*>(userData); }
  const Char* GetResourceSym() override { return "RECORDING_GUI"; }
  // A single end marker: the GUI declares no custom properties.
  CustomProperty* GetProperties() override { return properties; }
  Int32 GetResourceDataType(Int32*& table) override
  {
    // One resource data type, a string, matching the String value the GUI holds.
    table = types;
    return 1;
  }

  // Shared by every RecordingGuiData instance; SetUp resets it because each registration creates
  // its own instance.
  static inline int allocations = 0;

private:
  CustomProperty properties[1] = {{CUSTOMTYPE_END, 0, nullptr}};
  Int32 types[1] = {DA_STRING};
};

// The plugin's record: the host keeps a pointer to it.
CustomGuiLibrary g_library;

CustomGuiLibrary FilledLibrary()
{
  CustomGuiLibrary library;
  // Zeroing first means every field FillBaseCustomGui leaves untouched stays null, which the first
  // test checks for the header and the reserved slots.
  std::memset(&library, 0, sizeof library);
  FillBaseCustomGui(library);
  return library;
}

class CustomGuiLibraryTest : public host::testing::HostTest
{
protected:
  void SetUp() override
  {
    HostTest::SetUp();
    RecordingGuiData::allocations = 0;
    // Clearing the global record keeps a library installed by an earlier test from satisfying this
    // one.
    std::memset(&g_library, 0, sizeof g_library);
  }
  // Registers the GUI with `library` installed under its id.
  void Register(const CustomGuiLibrary& library)
  {
    // The host keeps the address given to InstallLibrary, so the record is copied into the global
    // rather than handed over as a local that dies when Register returns.
    g_library = library;
    // The size given is the whole record; a shorter size is refused, as the second test shows.
    ASSERT_TRUE(InstallLibrary(GUI_ID, &g_library, 1000, sizeof g_library));
    ASSERT_TRUE(RegisterCustomGuiPlugin(String("Recording"), 3, new RecordingGuiData()));
  }
  void TearDown() override
  {
    HostTest::TearDown();
    host::ResetWorld();  // before the record goes away with the next test's SetUp
  }
};

TEST_F(CustomGuiLibraryTest, FillingLeadsEachEntryToTheDialogsOverride)
{
  CustomGuiLibrary library = FilledLibrary();
  EXPECT_EQ(library.size, 0);  // the header is the host's to write
  EXPECT_EQ(library.version, 0);
  for (auto reserved : library.reserved) EXPECT_TRUE(reserved == nullptr);

  RecordingGui gui{BaseContainer()};
  iCustomGui& dialog = gui;
  // Each entry is a pointer to a member of iCustomGui, called through a base reference so virtual
  // dispatch reaches RecordingGui's override.
  EXPECT_TRUE((dialog.*library.SetDefaultForResEdit)());
  EXPECT_EQ((dialog.*library.GetDefaultForResEdit)().GetString(), String("default"));
  (dialog.*library.CustomGuiRedraw)();
  EXPECT_TRUE((dialog.*library.SetData)(TriState<GeData>(GeData(String("text")))));
  EXPECT_EQ((dialog.*library.GetData)().GetValue().GetString(), String("text"));
  EXPECT_TRUE((dialog.*library.SupportLayoutSwitch)());
  (dialog.*library.LayoutModeChanged)();
  EXPECT_TRUE((dialog.*library.SetLayoutMode)(LAYOUTMODE_MAXIMIZED));
  EXPECT_EQ((dialog.*library.GetLayoutMode)(), LAYOUTMODE_MAXIMIZED);
  // SetLayoutMode is followed by SupportLayoutSwitch and LayoutModeChanged because the override
  // calls into the base, which asks first and then notifies.
  EXPECT_THAT(gui.calls, ElementsAre("SetDefaultForResEdit", "GetDefaultForResEdit", "CustomGuiRedraw", "SetData",
                                     "GetData", "SupportLayoutSwitch", "LayoutModeChanged", "SetLayoutMode",
                                     "SupportLayoutSwitch", "LayoutModeChanged", "GetLayoutMode"));
}

TEST_F(CustomGuiLibraryTest, OnlyAWholeFilledRecordIsACustomGuiLibrary)
{
  CustomGuiLibrary filled = FilledLibrary();
  CustomGuiLibrary cleared;
  std::memset(&cleared, 0, sizeof cleared);
  CustomGuiLibrary partly = FilledLibrary();
  // Nulling a single entry is enough for the record to be refused.
  partly.GetLayoutMode = nullptr;
  CustomGuiLibrary shortRecord = FilledLibrary();
  struct Case
  {
    const char* name;
    CustomGuiLibrary* record;  // null: nothing installed
    size_t size;
    bool found;
  };
  // The short case installs the same filled record but claims 16 bytes less than its size.
  const Case cases[] = {
    {"nothing installed", nullptr, 0, false},
    {"cleared, never filled", &cleared, sizeof cleared, false},
    {"one entry left empty", &partly, sizeof partly, false},
    {"installed shorter than the record", &shortRecord, sizeof shortRecord - 16, false},
    {"filled", &filled, sizeof filled, true},
  };
  Int32 id = GUI_ID;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Every case gets a fresh id, so a record installed in one case cannot be found in a later
    // one; the first case looks up an id that was never installed.
    ++id;
    if (c.record)
    {
      ASSERT_TRUE(InstallLibrary(id, c.record, 1000, static_cast<Int32>(c.size)));
    }
    // The lookup must return the installed pointer itself, not a copy of the record.
    EXPECT_EQ(host::FindCustomGuiLibrary(id), c.found ? c.record : nullptr);
  }
}

TEST_F(CustomGuiLibraryTest, TheDescriptionDialogReachesTheGuiThroughItsLibrary)
{
  Register(FilledLibrary());
  // The last argument is the parameter's starting value, which reaches the GUI through the
  // library's SetData while the dialog opens.
  host::DescriptionDialog view(GUI_ID, PARAMETER_ID, {}, String("first"));
  ASSERT_TRUE(OpenSized(view, 300, 200));
  // The cast confirms that Gui() returns the object RecordingGuiData::Alloc built.
  auto* gui = dynamic_cast<RecordingGui*>(view.Gui());
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(view.Library(), &g_library);
  EXPECT_EQ(gui->value, String("first"));

  // The host calls whatever the record holds: an entry pointed elsewhere is followed.
  g_library.SetData = static_cast<Bool (iCustomGui::*)(const TriState<GeData>&)>(&RecordingGui::SetDataElsewhere);
  // Clearing the log keeps only the calls made after the entry was pointed elsewhere.
  gui->calls.clear();
  EXPECT_TRUE(view.SetValue(String("second")));
  // FetchValue goes through GetData, which returns what SetDataElsewhere stored, so Value carries
  // the prefix.
  EXPECT_TRUE(view.FetchValue());
  EXPECT_EQ(view.Value(), String("elsewhere: second"));
  EXPECT_TRUE(view.SetLayoutMode(LAYOUTMODE_MINIMIZED));
  EXPECT_EQ(view.LayoutMode(), LAYOUTMODE_MINIMIZED);
  EXPECT_THAT(gui->calls, ElementsAre("SetDataElsewhere", "GetData", "SupportLayoutSwitch", "SetLayoutMode",
                                      "SupportLayoutSwitch", "LayoutModeChanged", "GetLayoutMode"));
  // After FreeGui the dialog drops its library pointer, reports no layout mode and refuses to set
  // one.
  view.FreeGui();
  EXPECT_EQ(view.Library(), nullptr);
  EXPECT_EQ(view.LayoutMode(), LAYOUTMODE_NONE);
  EXPECT_FALSE(view.SetLayoutMode(LAYOUTMODE_MAXIMIZED));
}

TEST_F(CustomGuiLibraryTest, WithoutAFilledLibraryTheGuiIsNotShown)
{
  // Both variants must fail in the same way: no record at all, and an all-null record that is
  // installed.
  for (bool installed : {false, true})
  {
    SCOPED_TRACE(installed ? "a cleared record" : "no record");
    // Each pass starts from an empty host so that the first pass's registration does not carry
    // over into the second.
    host::ResetWorld();
    host::SetConsoleEcho(false);
    // With echo off and an empty console, Console() holds exactly the messages that Open produces.
    ClearConsole();
    if (installed)
    {
      // A value-initialised record has every entry null, like the cleared case in the previous
      // test.
      Register(CustomGuiLibrary{});
    }
    else
    {
      ASSERT_TRUE(RegisterCustomGuiPlugin(String("Recording"), 3, new RecordingGuiData()));
    }
    host::DescriptionDialog view(GUI_ID, PARAMETER_ID, {}, String("text"));
    EXPECT_FALSE(view.Open(DLG_TYPE_ASYNC, 0, -1, -1, 300, 200));
    EXPECT_EQ(view.Gui(), nullptr);
    // The library check happens before Alloc, so no GUI object is ever created.
    EXPECT_EQ(RecordingGuiData::allocations, 0);
    EXPECT_THAT(Console(), ElementsAre("description: the custom GUI 1000042 installed no filled function library"));
  }
}

}  // namespace
