// The stand-in's world: shared state, reset, folders.
#include <unistd.h>

#include "world_state.h"
#include "host/draw_log.h"

namespace host
{
namespace
{
Filename WorkingFolder()
{
  char buffer[4096];
  // If getcwd fails, for example because the path does not fit in the 4096-byte buffer, the folder
  // falls back to the relative ".".
  return Filename(getcwd(buffer, sizeof buffer) ? buffer : ".");
}

// The host's own commands and default folders.
void InitWorld(World& world)
{
  InstallHostCommands(world);
  const Filename folder = WorkingFolder();
  world.startupPath = folder;
  world.prefsPath = folder;
  world.resourcePath = Filename(HOST_RESOURCE_DIR);
  world.pluginPath = DefaultPluginPath();
}
}  // namespace

World& GetWorld()
{
  // Never destroyed: the host lives until the process ends, static destructors included.
  static World* world = [] {
    // Runs once, on the first GetWorld call, so the host commands and default folders are in place
    // before any caller sees the world.
    auto* fresh = new World();
    InitWorld(*fresh);
    return fresh;
  }();
  return *world;
}

namespace
{
std::vector<std::function<void()>>& ResetHooks()
{
  // Heap-allocated and never freed, like the world, so registered hooks outlive static
  // destruction.
  static auto* hooks = new std::vector<std::function<void()>>();
  return *hooks;
}
}  // namespace

void AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void ResetWorld()
{
  // Hooks run in registration order, before the plugin is unloaded and before the world is
  // replaced, so they still see the old state.
  for (const auto& hook : ResetHooks())
    hook();
  UnloadPlugin();
  ResetSdkLayer();
  FailAllocationAfter(0);
  SetDrawLog(false);
  ClearDrawLog();
  World& world = GetWorld();
  // Assigning a fresh World clears every field in place, host commands included, which InitWorld
  // then reinstalls; references from GetWorld stay valid because the object's address never
  // changes.
  world = World();
  InitWorld(world);
}

void SetStartupPath(const Filename& path) { GetWorld().startupPath = path; }
void SetResourcePath(const Filename& path) { GetWorld().resourcePath = path; }
void SetPrefsPath(const Filename& path) { GetWorld().prefsPath = path; }
void SetPluginPath(const Filename& path) { GetWorld().pluginPath = path; }
void SetWorldPreferencesMissing(bool missing) { GetWorld().noWorldPrefs = missing; }

Filename DefaultPluginPath()
{
#ifdef QUENZIL_PLUGIN_FOLDER
  return Filename(QUENZIL_PLUGIN_FOLDER);
#else
  // Without QUENZIL_PLUGIN_FOLDER, the plugin path is an empty Filename.
  return Filename();
#endif
}
}  // namespace host
