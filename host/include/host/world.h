// Controls of the host stand-in for tests, tools and the demo program: a fresh world,
// the console, the clock, the date, memory statistics, input state, folders, allocator
// failures and the plugin loader. Plugin code never includes this header.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "c4d.h"

namespace host
{
// Back to a fresh host: console emptied and echo on, real clock and date, real memory
// statistics, empty world preferences, empty plugin registry and command registry (the
// host's own commands stay), folders back to their defaults, no keys or buttons down,
// no allocation failure armed, no plugin loaded.
void ResetWorld();
// Other parts of the stand-in (dialogs, clipboard, modal answers...) join ResetWorld with
// a hook; hooks run first, in the order added, and stay for every later reset.
void AddResetHook(std::function<void()> hook);

// Console. Like the host's own console it keeps only the newest lines: at most
// CONSOLE_LINES_KEPT of them and CONSOLE_CHARACTERS_KEPT characters in all, whatever a script
// prints. A line longer than CONSOLE_LINE_CHARACTERS keeps its start and says how many
// characters were cut. Once lines were dropped, the lines answered begin with one that says
// how many ("(N earlier lines were dropped)").
constexpr Int32 CONSOLE_LINES_KEPT = 100000;
constexpr Int64 CONSOLE_CHARACTERS_KEPT = Int64(8) << 20;
constexpr Int32 CONSOLE_LINE_CHARACTERS = Int32(1) << 20;
std::vector<std::string> ConsoleLines();  // UTF-8, oldest first
void ClearConsole();                      // also forgets the dropped lines
void SetConsoleEcho(bool echo);           // echo each line to standard output

// Commands reached through CallCommand. A registered handler replaces the previous one
// for that id; ResetWorld keeps only the host's own (13957 clears the console).
void RegisterCommand(Int32 id, std::function<void()> handler);

// Clock: a fixed clock stands still until set or advanced; UseRealClock goes back to
// the time since start. StepClock sets a fixed clock that moves on by `millisecondsPerRead`
// after each read, for code that measures its own work by the clock.
void SetClock(Float64 milliseconds);
void StepClock(Float64 milliseconds, Float64 millisecondsPerRead);
void AdvanceClock(Float64 milliseconds);
void UseRealClock();

// Date and time answered by GetDateTimeNow.
void SetDateTimeNow(const DateTime& now);
void UseRealDateTime();

// Memory statistics: a hook that fills the container instead of the allocator's own
// figures (an empty hook goes back to them).
void SetMemoryStatHook(std::function<Bool(BaseContainer&)> hook);
// Shortcut: GeGetMemoryStat answers `bytes` in use (and as peak).
void SetMemoryInUse(Int64 bytes);

// The allocator's own figures.
struct AllocationStats
{
  Int64 bytesInUse;
  Int64 peakBytes;
  Int64 totalAllocations;
  Int64 liveAllocations;
  Int64 failedAllocations;
};
AllocationStats GetAllocationStats();
// Starts the peak again from the bytes in use now, so that a test sees what one step takes.
void ResetAllocationPeak();
// Makes the n-th allocation from now fail (1: the very next one), once; 0 disarms.
// operator new then throws std::bad_alloc; HostAlloc and friends answer null.
void FailAllocationAfter(Int64 n);
// Allocations left before the armed failure (0 when none is armed).
Int64 AllocationsBeforeFailure();
// The allocation that the armed failure met last: the tag of a host allocation (NewMem,
// NewObj...; a null file for operator new) and the size asked for. All zero until a failure
// armed by FailAllocationAfter has met one.
struct InjectedFailureSite
{
  const char* file;
  Int32 line;
  Int64 size;
};
InjectedFailureSite LastInjectedFailure();

// How often plugins asked the host to redraw its interface (UpdateHostInterface).
Int32 InterfaceUpdateCount();

// Input state answered by GetInputState.
void SetKeyDown(Int32 keyCode, bool down);
void SetMouseButtonDown(Int32 channel, bool down);
void SetMousePosition(Int32 x, Int32 y);
// Qualifier bits of the keys held (QSHIFT, QCTRL, QALT).
Int32 CurrentQualifiers();

// Folders. Defaults: the current working folder for start-up and preferences, the
// stand-in's own resource folder (host/resource: the COFFEE symbol file); the build's plugin
// folder (the demo program's, holding res/en_US/) for the plugin.
void SetStartupPath(const Filename& path);
void SetResourcePath(const Filename& path);
void SetPrefsPath(const Filename& path);
void SetPluginPath(const Filename& path);
// The plugin folder the stand-in answers when none was set and no plugin is loaded.
Filename DefaultPluginPath();
// Makes GetWorldContainerInstance answer null (as a host without preferences would) until reset.
void SetWorldPreferencesMissing(bool missing);

// Registry: a plugin record as the host would hold it, for tests.
BasePlugin* RegisterTestPlugin(Int32 id, PLUGINTYPE type, const String& name, const Filename& file);
// Makes the host refuse further registrations of each kind until reset.
void RefuseLibraries(bool refuse);
void RefuseCustomGuis(bool refuse);
void RefusePreferencePages(bool refuse);
// Custom GUI plugins registered, in order.
std::vector<BasePlugin*> CustomGuiPlugins();

// Loader. LoadPlugin calls `entry` as the host does: C4DPL_INIT_SYS with a function table
// of `apiVersion` and the plugin folder, then C4DPL_INIT_VERSION, the message C4DPL_INIT_SYS
// (the plugin initialises its resource), C4DPL_INIT and the C4DPL_STARTACTIVITY message. It
// answers the first negative answer of INIT_SYS (-3 when refused) or of that message (-1:
// the plugin is not started), or 0 when INIT fails, else 1; then the plugin counts as loaded.
// The answers of every call are recorded.
Int32 LoadPlugin(PluginEntry entry, const Filename& pluginFolder, Int32 apiVersion = 16000);
// Sends a message to the loaded plugin; answers its answer (0 when none is loaded).
Int32 SendPluginMessage(Int32 id, void* data = nullptr);
// Sends C4DPL_ENDACTIVITY and C4DPL_ENDPROGRAM, then C4DPL_END; true when a plugin was
// loaded.
Bool UnloadPlugin();
struct PluginCall
{
  Int32 action;
  Int32 message;  // for C4DPL_MESSAGE, else 0
  Int32 answer;
};
std::vector<PluginCall> PluginCalls();
}  // namespace host

// Lets tests print Strings (as UTF-8).
std::ostream& operator<<(std::ostream& out, const String& text);
void PrintTo(const String& text, std::ostream* out);
