// Plugin registry, the SDK layer's plugin entry and the loader.
#include <cstdint>

#include "world_state.h"

// Deletes the custom GUI data that RegisterCustomGuiPlugin attached, so each registered GUI data
// object is owned by its plugin entry.
BasePlugin::~BasePlugin() { delete m_customGui; }

// Returns the first match in registration order. PLUGINTYPE_ANY matches any type.
BasePlugin* FindPlugin(Int32 id, PLUGINTYPE type)
{
  for (const auto& plugin : host::GetWorld().plugins)
  {
    if (plugin->GetID() == id && (type == PLUGINTYPE_ANY || plugin->GetPluginType() == type))
      return plugin.get();
  }
  return nullptr;
}

Bool InstallLibrary(Int32 id, C4DLibrary* lib, Int32 version, Int32 size)
{
  host::World& world = host::GetWorld();
  // Also refuses a record whose declared size is smaller than the base C4DLibrary.
  if (world.refuseLibraries || !lib || size < static_cast<Int32>(sizeof(C4DLibrary)))
    return false;
  const auto existing = world.libraries.find(id);
  // Only a strictly newer version replaces an installed library. An equal or older one is refused.
  if (existing != world.libraries.end() && existing->second.version >= version)
    return false;
  // The size and version are written into the caller's record itself, and the world keeps only the
  // pointer.
  lib->size = size;
  lib->version = version;
  world.libraries[id] = host::Library{lib, version, size};
  return true;
}

C4DLibrary* FindLibrary(Int32 id, Int32 minVersion)
{
  const host::World& world = host::GetWorld();
  const auto found = world.libraries.find(id);
  // Returns null when the id is absent or installed at a version below `minVersion`.
  if (found == world.libraries.end() || found->second.version < minVersion)
    return nullptr;
  return found->second.record;
}

Bool RegisterCustomGuiPlugin(const String& name, Int32 info, CustomGuiData* data)
{
  host::World& world = host::GetWorld();
  const Int32 id = data ? data->GetId() : 0;
  // The id must be positive, a resource symbol must be set, and no custom GUI may already have the
  // id.
  const bool refused = world.refuseCustomGuis || !data || id <= 0 || !data->GetResourceSym() ||
                       FindPlugin(id, PLUGINTYPE_CUSTOMGUI) != nullptr;
  if (refused)
  {
    // Every refusal deletes `data`, so the caller gives up the object whether or not registration
    // succeeds.
    delete data;
    return false;
  }
  auto plugin = std::make_unique<BasePlugin>(id, PLUGINTYPE_CUSTOMGUI, name, info, GeGetPluginPath());
  plugin->m_customGui = data;
  // The data and its plugin entry point at each other, and the entry deletes the data when it is
  // destroyed.
  data->m_plugin = plugin.get();
  world.plugins.push_back(std::move(plugin));
  return true;
}

Bool RegisterPreferencePlugin(Int32 id, DataAllocator* allocator, const String& name,
                              const String& description, Int32 parentId, Int32 sortId)
{
  host::World& world = host::GetWorld();
  // Refused pages keep their allocator with the caller. A duplicate id is refused.
  if (world.refusePreferencePages || id <= 0 || !allocator || FindPreferencePage(id))
    return false;
  world.preferencePages.push_back(host::PreferencePage{id, allocator, name, description, parentId, sortId});
  // A PREFS plugin entry is added too, so FindPlugin can find the page.
  world.plugins.push_back(std::make_unique<BasePlugin>(id, PLUGINTYPE_PREFS, name, 0, GeGetPluginPath()));
  return true;
}

DataAllocator* FindPreferencePage(Int32 id)
{
  for (const host::PreferencePage& page : host::GetWorld().preferencePages)
  {
    if (page.id == id)
      return page.allocator;
  }
  return nullptr;
}

namespace host
{
Int32 SdkPluginMain(Int32 action, void* p1, void* p2, void*, const PluginFunctions& plugin)
{
  World& world = GetWorld();
  switch (action)
  {
  case C4DPL_INIT_SYS:
  {
    const auto* table = static_cast<const C4D_HostFunctions*>(p1);
    const auto* path = static_cast<const Filename*>(p2);
    // Answers -3 for a null or too old function table or a null or empty plugin path.
    if (!table || table->apiVersion < API_VERSION_MINIMUM || !path || !path->Content())
      return -3;
    world.sdkFunctions = table;
    world.sdkPluginPath = *path;
    return 1;
  }
  case C4DPL_INIT:
    // A plugin without a start function, or whose start fails, answers 0.
    return plugin.start && plugin.start() ? 1 : 0;
  case C4DPL_END:
    if (plugin.end)
      plugin.end();
    // The SDK layer's state is reset on END even when the plugin has no end function.
    ResetSdkLayer();
    return 1;
  case C4DPL_MESSAGE:
  {
    // The message id travels in the pointer argument as a pointer-sized integer.
    const auto id = static_cast<Int32>(reinterpret_cast<std::intptr_t>(p1));
    return plugin.message && plugin.message(id, p2) ? 1 : -1;
  }
  case C4DPL_INIT_VERSION:
    return SDK_LAYER_VERSION;
  default:
    return -1;
  }
}

void ResetSdkLayer()
{
  World& world = GetWorld();
  world.sdkFunctions = nullptr;
  world.sdkPluginPath = Filename();
  g_resource.Free();
}

namespace
{
// Logs every call to the loading plugin with its action, message id (0 for non-messages) and
// answer, for PluginCalls.
Int32 CallPlugin(Int32 action, Int32 message, void* p1, void* p2)
{
  World& world = GetWorld();
  const Int32 answer = world.loadingPlugin(action, p1, p2, nullptr);
  world.pluginCalls.push_back(PluginCall{action, message, answer});
  return answer;
}

Int32 Message(Int32 id, void* data)
{
  return CallPlugin(C4DPL_MESSAGE, id, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)), data);
}
}  // namespace

// Runs INIT_SYS, INIT_VERSION (answer ignored), the INIT_SYS message, INIT and STARTACTIVITY, in
// that order. It returns -1 for a null entry, a negative INIT_SYS or message answer unchanged, 0
// when start fails, and 1 once loaded.
Int32 LoadPlugin(PluginEntry entry, const Filename& pluginFolder, Int32 apiVersion)
{
  UnloadPlugin();
  World& world = GetWorld();
  if (!entry)
    return -1;
  world.loadingPlugin = entry;
  world.hostFunctions.apiVersion = apiVersion;
  // The plugin is handed a pointer to this local copy, which lives only for the duration of
  // LoadPlugin.
  const Filename folder(pluginFolder);
  const Int32 init = CallPlugin(C4DPL_INIT_SYS, 0, &world.hostFunctions, const_cast<Filename*>(&folder));
  if (init < 0)
  {
    world.loadingPlugin = nullptr;
    return init;
  }
  CallPlugin(C4DPL_INIT_VERSION, 0, nullptr, nullptr);
  // The system initialisation goes to the plugin as a message too: a plugin without its
  // resource is not started.
  const Int32 resource = Message(C4DPL_INIT_SYS, nullptr);
  if (resource < 0)
  {
    ResetSdkLayer();
    world.loadingPlugin = nullptr;
    return resource;
  }
  // Any answer other than 1 counts as a failed start, and END still follows.
  if (CallPlugin(C4DPL_INIT, 0, nullptr, nullptr) != 1)
  {
    CallPlugin(C4DPL_END, 0, nullptr, nullptr);
    world.loadingPlugin = nullptr;
    return 0;
  }
  // Only after a successful start is the plugin loaded, which SendPluginMessage and UnloadPlugin
  // test.
  world.loadedPlugin = entry;
  Message(C4DPL_STARTACTIVITY, nullptr);
  return 1;
}

Int32 SendPluginMessage(Int32 id, void* data)
{
  // Answers 0 without calling anything while no plugin is loaded.
  return GetWorld().loadedPlugin ? Message(id, data) : 0;
}

// Sends ENDACTIVITY, ENDPROGRAM and END in that order. It answers false when nothing is loaded.
Bool UnloadPlugin()
{
  World& world = GetWorld();
  if (!world.loadedPlugin)
    return false;
  Message(C4DPL_ENDACTIVITY, nullptr);
  Message(C4DPL_ENDPROGRAM, nullptr);
  CallPlugin(C4DPL_END, 0, nullptr, nullptr);
  world.loadedPlugin = nullptr;
  world.loadingPlugin = nullptr;
  return true;
}

// Returns a copy, so later calls do not change it.
std::vector<PluginCall> PluginCalls() { return GetWorld().pluginCalls; }

BasePlugin* RegisterTestPlugin(Int32 id, PLUGINTYPE type, const String& name, const Filename& file)
{
  World& world = GetWorld();
  // No checks apply, so duplicate ids and types are allowed.
  world.plugins.push_back(std::make_unique<BasePlugin>(id, type, name, 0, file));
  return world.plugins.back().get();
}

void RefuseLibraries(bool refuse) { GetWorld().refuseLibraries = refuse; }
void RefuseCustomGuis(bool refuse) { GetWorld().refuseCustomGuis = refuse; }
void RefusePreferencePages(bool refuse) { GetWorld().refusePreferencePages = refuse; }

std::vector<BasePlugin*> CustomGuiPlugins()
{
  std::vector<BasePlugin*> found;
  for (const auto& plugin : GetWorld().plugins)
  {
    if (plugin->GetPluginType() == PLUGINTYPE_CUSTOMGUI)
      found.push_back(plugin.get());
  }
  return found;
}
}  // namespace host

// The default NodeData description and parameter handlers do nothing and report success.
Bool NodeData::GetDDescription(GeListNode*, Description*, DESCFLAGS_DESC&) { return true; }

Bool NodeData::GetDParameter(GeListNode*, const DescID&, GeData&, DESCFLAGS_GET&) { return true; }

Bool NodeData::SetDParameter(GeListNode*, const DescID&, const GeData&, DESCFLAGS_SET&) { return true; }

Bool NodeData::GetDEnabling(GeListNode*, const DescID&, const GeData&, DESCFLAGS_ENABLE, const BaseContainer*)
{
  return true;
}
