// Plugin registry, the SDK layer's entry and the loader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "c4d.h"
#include "host/world.h"

namespace
{
using testing::ElementsAre;

// What the test plugin's start, end and message functions saw and answer.
struct TestPlugin
{
  // Log of callbacks in call order: "start", "end", or "message <id>", with " data" added when the
  // data pointer is not null.
  std::vector<std::string> calls;
  // These are what TestStart and TestMessage return; tests set them to false to drive the refusal
  // paths.
  Bool startAnswer = true;
  Bool messageAnswer = true;
  // The plugin path as seen inside start, which shows the loader set it before starting the
  // plugin.
  Filename pathAtStart;
};
// The callbacks are plain function pointers and cannot capture, so they share this global; SetUp
// replaces it with a fresh TestPlugin.
TestPlugin g_plugin;

Bool TestStart()
{
  g_plugin.calls.push_back("start");
  g_plugin.pathAtStart = GeGetPluginPath();
  return g_plugin.startAnswer;
}
void TestEnd() { g_plugin.calls.push_back("end"); }
Bool TestMessage(Int32 id, void* data)
{
  g_plugin.calls.push_back("message " + std::to_string(id) + (data ? " data" : ""));
  return g_plugin.messageAnswer;
}

// The plugin's main entry hands every action to host::SdkPluginMain along with the three
// callbacks, so the tests drive the SDK layer's dispatch.
Int32 TestEntry(Int32 action, void* p1, void* p2, void* p3)
{
  return host::SdkPluginMain(action, p1, p2, p3, {TestStart, TestEnd, TestMessage});
}

// For C4DPL_MESSAGE the message id travels in p1 as a pointer-sized integer; casting through
// intptr_t builds that value.
void* IdAsPointer(Int32 id) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }

class PluginTest : public testing::Test
{
protected:
  void SetUp() override
  {
    host::ResetWorld();
    host::SetConsoleEcho(false);
    g_plugin = TestPlugin();
  }
  // Resetting again ends any plugin still loaded and drops registrations, so none of it reaches
  // the next test.
  void TearDown() override { host::ResetWorld(); }
};

TEST_F(PluginTest, SdkLayerAnswersEachAction)
{
  // INIT_SYS takes the host table in p1 and the plugin folder in p2. It answers 1 and makes that
  // folder the plugin path.
  C4D_HostFunctions table{16000};
  Filename folder("/plugins/quenzil");
  EXPECT_EQ(TestEntry(C4DPL_INIT_SYS, &table, &folder, nullptr), 1);
  EXPECT_EQ(GeGetPluginPath(), folder);
  // INIT_VERSION answers 5, and INIT answers 1 once start returns true.
  EXPECT_EQ(TestEntry(C4DPL_INIT_VERSION, nullptr, nullptr, nullptr), 5);
  EXPECT_EQ(TestEntry(C4DPL_INIT, nullptr, nullptr, nullptr), 1);
  // A message answers 1 when the handler returns true and -1 when it returns false; a non-null p2
  // is logged as " data".
  EXPECT_EQ(TestEntry(C4DPL_MESSAGE, IdAsPointer(1234), &table, nullptr), 1);
  g_plugin.messageAnswer = false;
  EXPECT_EQ(TestEntry(C4DPL_MESSAGE, IdAsPointer(77), nullptr, nullptr), -1);
  // Any action the layer does not handle answers -1, including 0 and negative values.
  for (Int32 other : {0, 5, 7, 100, -1})
    EXPECT_EQ(TestEntry(other, nullptr, nullptr, nullptr), -1) << other;
  // END runs the end callback and restores the default plugin path.
  EXPECT_EQ(TestEntry(C4DPL_END, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(GeGetPluginPath(), host::DefaultPluginPath());  // the SDK layer let go of the folder
  g_plugin.startAnswer = false;
  // When start returns false, INIT answers 0, but start was still called and logged.
  EXPECT_EQ(TestEntry(C4DPL_INIT, nullptr, nullptr, nullptr), 0);
  EXPECT_THAT(g_plugin.calls,
              ElementsAre("start", "message 1234 data", "message 77", "end", "start"));
}

TEST_F(PluginTest, SdkLayerRefusesOldHostsAndMissingPaths)
{
  // A table of 15999 is refused and one of 16000 accepted. INIT_SYS answers -3 for an older table,
  // no table, no folder or an empty folder, and in all four cases leaves the path at its default
  // and runs no callback.
  C4D_HostFunctions old{15999};
  C4D_HostFunctions current{16000};
  Filename folder("/plugins/quenzil");
  Filename empty;
  EXPECT_EQ(TestEntry(C4DPL_INIT_SYS, &old, &folder, nullptr), -3);
  EXPECT_EQ(TestEntry(C4DPL_INIT_SYS, nullptr, &folder, nullptr), -3);
  EXPECT_EQ(TestEntry(C4DPL_INIT_SYS, &current, nullptr, nullptr), -3);
  EXPECT_EQ(TestEntry(C4DPL_INIT_SYS, &current, &empty, nullptr), -3);
  EXPECT_EQ(GeGetPluginPath(), host::DefaultPluginPath());
  EXPECT_TRUE(g_plugin.calls.empty());
}

TEST_F(PluginTest, LoaderRunsTheHostsSequence)
{
  // LoadPlugin's third argument is the host version given to the plugin, and the call answers the
  // INIT result.
  EXPECT_EQ(host::LoadPlugin(TestEntry, Filename("/plugins/q"), 16000), 1);
  EXPECT_EQ(g_plugin.pathAtStart, Filename("/plugins/q"));
  EXPECT_EQ(host::SendPluginMessage(555), 1);
  EXPECT_TRUE(host::UnloadPlugin());
  // The second UnloadPlugin answers false because nothing is loaded any more.
  EXPECT_FALSE(host::UnloadPlugin());
  EXPECT_EQ(host::SendPluginMessage(555), 0);  // nothing loaded
  EXPECT_THAT(g_plugin.calls, ElementsAre("message 1", "start", "message 1000", "message 555", "message 1001",
                                          "message 1008", "end"));
  std::vector<std::string> actions;
  // Each record holds the action, the message id (0 for actions other than messages) and what the
  // entry answered, in call order. Load sends message 1 before INIT and message 1000 after it;
  // unload sends messages 1001 and 1008 before END.
  for (const host::PluginCall& call : host::PluginCalls())
    actions.push_back(std::to_string(call.action) + ":" + std::to_string(call.message) + "=" +
                      std::to_string(call.answer));
  EXPECT_THAT(actions, ElementsAre("1:0=1", "4:0=5", "6:1=1", "2:0=1", "6:1000=1", "6:555=1", "6:1001=1",
                                   "6:1008=1", "3:0=1"));
}

TEST_F(PluginTest, LoaderStopsWhenRefusedOrStartFails)
{
  // A refusal at INIT_SYS (old version or empty folder) answers -3 and runs no callback.
  EXPECT_EQ(host::LoadPlugin(TestEntry, Filename("/plugins/q"), 15000), -3);
  EXPECT_EQ(host::LoadPlugin(TestEntry, Filename(), 16000), -3);
  EXPECT_TRUE(g_plugin.calls.empty());
  EXPECT_FALSE(host::UnloadPlugin());

  g_plugin.startAnswer = false;
  // When start fails, the load answers 0, end is still called, and no plugin stays loaded to
  // unload.
  EXPECT_EQ(host::LoadPlugin(TestEntry, Filename("/plugins/q"), 16000), 0);
  EXPECT_THAT(g_plugin.calls, ElementsAre("message 1", "start", "end"));
  EXPECT_FALSE(host::UnloadPlugin());

  // A plugin that cannot initialise its resource is never started, and the SDK layer lets go
  // of the folder.
  g_plugin = TestPlugin();
  g_plugin.messageAnswer = false;
  // The -1 from the refused message is what LoadPlugin answers.
  EXPECT_EQ(host::LoadPlugin(TestEntry, Filename("/plugins/q"), 16000), -1);
  EXPECT_THAT(g_plugin.calls, ElementsAre("message 1"));
  EXPECT_EQ(GeGetPluginPath(), host::DefaultPluginPath());
  EXPECT_FALSE(host::UnloadPlugin());
  EXPECT_EQ(host::SendPluginMessage(0), 0);
  // A null entry is refused with -1.
  EXPECT_EQ(host::LoadPlugin(nullptr, Filename("/plugins/q"), 16000), -1);
}

TEST_F(PluginTest, ResetEndsALoadedPlugin)
{
  // LoadPlugin without a version argument still loads the plugin and answers 1.
  ASSERT_EQ(host::LoadPlugin(TestEntry, Filename("/plugins/q")), 1);
  host::ResetWorld();
  EXPECT_EQ(g_plugin.calls.back(), "end");
  EXPECT_EQ(GeGetPluginPath(), host::DefaultPluginPath());
}

// A custom GUI data object that counts live instances.
class TestGuiData : public CustomGuiData
{
public:
  // live rises in the constructor and falls in the destructor, so a test can tell whether each
  // registered or refused object was deleted.
  explicit TestGuiData(Int32 id, const Char* symbol = "TEST_GUI") : m_id(id), m_symbol(symbol) { ++live; }
  ~TestGuiData() override { --live; }
  Int32 GetId() override { return m_id; }
  CDialog* Alloc(const BaseContainer&) override { return nullptr; }
  void Free(CDialog*, void*) override {}
  const Char* GetResourceSym() override { return m_symbol; }
  CustomProperty* GetProperties() override { return properties; }
  // One resource data type, DA_STRING. The table points into a static array so it stays valid
  // after the call returns.
  Int32 GetResourceDataType(Int32*& table) override
  {
    static Int32 types[] = {DA_STRING};
    table = types;
    return 1;
  }
  static int live;
  static CustomProperty properties[2];

private:
  Int32 m_id;
  const Char* m_symbol;
};
int TestGuiData::live = 0;
// The entry with CUSTOMTYPE_END closes the property list.
CustomProperty TestGuiData::properties[2] = {{CUSTOMTYPE_LONG, 1, "LEVEL"}, {CUSTOMTYPE_END, 0, nullptr}};

TEST_F(PluginTest, CustomGuiRegistrationOwnsTheDataObject)
{
  host::SetPluginPath(Filename("/plugins/q"));
  auto* data = new TestGuiData(1015694);
  // Registration takes ownership of data and records the current plugin path as the plugin's file
  // name.
  ASSERT_TRUE(RegisterCustomGuiPlugin(String("Quenzil"), 3, data));
  BasePlugin* plugin = FindPlugin(1015694, PLUGINTYPE_CUSTOMGUI);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(data->GetPlugin(), plugin);
  EXPECT_EQ(plugin->GetCustomGuiData(), data);
  EXPECT_EQ(plugin->GetName(), String("Quenzil"));
  EXPECT_EQ(plugin->GetInfo(), 3);
  EXPECT_EQ(plugin->GetFilename(), Filename("/plugins/q"));
  EXPECT_EQ(FindPlugin(1015694, PLUGINTYPE_ANY), plugin);
  // PLUGINTYPE_ANY matches a plugin of any type, while a different specific type finds nothing.
  EXPECT_EQ(FindPlugin(1015694, PLUGINTYPE_PREFS), nullptr);
  EXPECT_THAT(host::CustomGuiPlugins(), ElementsAre(plugin));

  // Refusals free the data object: a taken id, a bad id, no symbol, a refusing host.
  EXPECT_FALSE(RegisterCustomGuiPlugin(String("again"), 3, new TestGuiData(1015694)));
  EXPECT_FALSE(RegisterCustomGuiPlugin(String("zero"), 3, new TestGuiData(0)));
  EXPECT_FALSE(RegisterCustomGuiPlugin(String("nosym"), 3, new TestGuiData(5, nullptr)));
  EXPECT_FALSE(RegisterCustomGuiPlugin(String("null"), 3, nullptr));
  host::RefuseCustomGuis(true);
  EXPECT_FALSE(RegisterCustomGuiPlugin(String("refused"), 3, new TestGuiData(6)));
  // Only the registered object is still alive, which shows that each refused registration deleted
  // its object.
  EXPECT_EQ(TestGuiData::live, 1);

  host::ResetWorld();
  // The reset deletes the registered data object and removes the plugin from the registry.
  EXPECT_EQ(TestGuiData::live, 0);
  EXPECT_EQ(FindPlugin(1015694, PLUGINTYPE_ANY), nullptr);
}

TEST_F(PluginTest, LibrariesInstallOnceUnlessNewer)
{
  // A library record is a C4DLibrary header followed by function slots; the size passed covers the
  // whole record.
  struct Record
  {
    C4DLibrary header;
    void* functions[4];
  };
  Record first{};
  Record newer{};
  // InstallLibrary writes the version and size into the header.
  EXPECT_TRUE(InstallLibrary(1015694, &first.header, 1000, sizeof(Record)));
  EXPECT_EQ(first.header.version, 1000);
  EXPECT_EQ(first.header.size, static_cast<Int32>(sizeof(Record)));
  EXPECT_EQ(FindLibrary(1015694), &first.header);
  // Asking for version 1001 finds nothing while 1000 is installed.
  EXPECT_EQ(FindLibrary(1015694, 1001), nullptr);
  // Installing the same version again is refused; a higher version replaces the record.
  EXPECT_FALSE(InstallLibrary(1015694, &newer.header, 1000, sizeof(Record)));
  EXPECT_TRUE(InstallLibrary(1015694, &newer.header, 1001, sizeof(Record)));
  EXPECT_EQ(FindLibrary(1015694), &newer.header);
  // A null header is refused, and so is a size of 4.
  EXPECT_FALSE(InstallLibrary(7, nullptr, 1, 64));
  EXPECT_FALSE(InstallLibrary(7, &first.header, 1, 4));
  host::RefuseLibraries(true);
  EXPECT_FALSE(InstallLibrary(8, &first.header, 1, sizeof(Record)));
  // The reset removes installed libraries and clears the refusal flag, so id 8 then installs.
  host::ResetWorld();
  EXPECT_EQ(FindLibrary(1015694), nullptr);
  EXPECT_TRUE(InstallLibrary(8, &first.header, 1, sizeof(Record)));
}

// A page allocator that returns no page; only its address is compared by FindPreferencePage.
NodeData* NoPage() { return nullptr; }

TEST_F(PluginTest, PreferencePagesAndTestPlugins)
{
  // Registration stores the allocator for FindPreferencePage and adds a PLUGINTYPE_PREFS plugin to
  // the registry.
  EXPECT_TRUE(RegisterPreferencePlugin(1025900, NoPage, String("Prefs"), String("PimPrefs"), 0, 10000070));
  EXPECT_EQ(FindPreferencePage(1025900), &NoPage);
  EXPECT_NE(FindPlugin(1025900, PLUGINTYPE_PREFS), nullptr);
  // A taken id and a null allocator are refused; under host::RefusePreferencePages nothing is
  // stored.
  EXPECT_FALSE(RegisterPreferencePlugin(1025900, NoPage, String("again"), String(), 0, 0));
  EXPECT_FALSE(RegisterPreferencePlugin(5, nullptr, String("none"), String(), 0, 0));
  host::RefusePreferencePages(true);
  EXPECT_FALSE(RegisterPreferencePlugin(6, NoPage, String("refused"), String(), 0, 0));
  EXPECT_EQ(FindPreferencePage(6), nullptr);

  // RegisterTestPlugin adds a registry entry of any type with a name and file, without plugin
  // code, for FindPlugin lookups.
  BasePlugin* fake = host::RegisterTestPlugin(1000001, PLUGINTYPE_OBJECT, String("Thing"), Filename("/p/thing.so"));
  EXPECT_EQ(FindPlugin(1000001, PLUGINTYPE_ANY), fake);
  EXPECT_EQ(FindPlugin(1000001, PLUGINTYPE_OBJECT)->GetFilename(), Filename("/p/thing.so"));
  EXPECT_EQ(FindPlugin(1000002, PLUGINTYPE_ANY), nullptr);
}
}  // namespace
