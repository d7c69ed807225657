// The stand-in's state shared by its source files. Internal to host/src.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/world.h"

namespace host
{
struct Library
{
  C4DLibrary* record;
  Int32 version;
  Int32 size;
};

struct PreferencePage
{
  Int32 id;
  DataAllocator* allocator;
  String name;
  String description;
  Int32 parentId;
  Int32 sortId;
};

struct World
{
  // Console: the newest lines, and how many older ones were dropped to keep it bounded.
  std::deque<String> console;
  Int64 consoleCharacters = 0;
  Int64 consoleDropped = 0;
  bool echo = true;
  std::map<Int32, std::function<void()>> commands;

  // Clock and date.
  bool fixedClock = false;
  Float64 clockMs = 0.0;
  Float64 clockStepMs = 0.0;  // added to the fixed clock after each read
  bool fixedDate = false;
  DateTime date;
  std::function<Bool(BaseContainer&)> memoryStatHook;

  BaseContainer worldPrefs;
  bool noWorldPrefs = false;  // GetWorldContainerInstance answers null
  Int32 interfaceUpdates = 0;  // UpdateHostInterface calls

  // Input state.
  std::set<Int32> keysDown;
  std::set<Int32> buttonsDown;
  Int32 mouseX = 0;
  Int32 mouseY = 0;

  // Folders.
  Filename startupPath;
  Filename resourcePath;
  Filename prefsPath;
  Filename pluginPath;

  // Registry.
  std::vector<std::unique_ptr<BasePlugin>> plugins;
  std::map<Int32, Library> libraries;
  std::vector<PreferencePage> preferencePages;
  bool refuseLibraries = false;
  bool refuseCustomGuis = false;
  bool refusePreferencePages = false;

  // Loader: the plugin being loaded or loaded, and the loaded one.
  PluginEntry loadingPlugin = nullptr;
  PluginEntry loadedPlugin = nullptr;
  C4D_HostFunctions hostFunctions{0};
  std::vector<PluginCall> pluginCalls;

  // COFFEE engine limits and the active document.
  Int32 coffeeTimeLimitMs = 2000;
  Int64 coffeeMemoryLimit = Int64(256) << 20;
  Int64 (*coffeeClock)() = nullptr;  // null: the real clock
  Int64 coffeeHeapRescans = 0;  // see host::CoffeeHeapRescans
  std::unique_ptr<BaseDocument> activeDocument;

  // What the SDK layer holds between C4DPL_INIT_SYS and C4DPL_END.
  const C4D_HostFunctions* sdkFunctions = nullptr;
  Filename sdkPluginPath;
};

World& GetWorld();
// The host's own commands (kept by ResetWorld).
void InstallHostCommands(World& world);
// Forgets what the SDK layer holds (function table and plugin folder).
void ResetSdkLayer();
}  // namespace host
