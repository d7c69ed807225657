// Console, commands, clock, date, memory statistics, world preferences and input state.
#include <cstdio>
#include <ctime>
#include <new>
#include <ostream>
#include <string>
#include <utility>

#include "world_state.h"

namespace
{
// The start of a line too long for the console, and how much was cut. Only the UTF-8 form is
// read: a line of hundreds of megabytes is never decoded into characters for this.
String CutLine(const String& text)
{
  // The buffer holds CONSOLE_LINE_CHARACTERS + 1 bytes. Since every character takes at least one
  // UTF-8 byte, the kept start never has more characters than the limit.
  std::string start(static_cast<size_t>(host::CONSOLE_LINE_CHARACTERS) + 1, '\0');
  const Int32 bytes = text.GetCString(start.data(), static_cast<Int32>(start.size()), STRINGENCODING_UTF8);
  String line(start.data(), bytes, STRINGENCODING_UTF8);
  // The cut is counted in characters: a 1000-character line kept to 600 reports "... (400 more
  // characters)".
  const Int32 cut = text.GetLength() - line.GetLength();
  line += String((" ... (" + std::to_string(cut) + " more characters)").c_str());
  return line;
}

// Standard output mirrors the console; a line without memory for its bytes is not mirrored.
void Echo(const String& line)
{
  try {
    const std::string utf8 = line.ToUtf8();
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  } catch (const std::bad_alloc&) {
  }
}
}  // namespace

// Never throws: a line that finds no memory is counted as dropped.
void GePrint(const String& text)
{
  host::World& world = host::GetWorld();
  try {
    // Only lines over the limit are cut; shorter ones are stored whole.
    String line = text.GetLength() > host::CONSOLE_LINE_CHARACTERS ? CutLine(text) : text;
    const Int64 characters = line.GetLength();
    world.console.push_back(line);
    world.consoleCharacters += characters;
    // The oldest lines are removed until both the line count and the character total are within
    // bounds. Each removal is counted so that ConsoleLines can report it.
    while (world.console.size() > static_cast<size_t>(host::CONSOLE_LINES_KEPT) ||
           world.consoleCharacters > host::CONSOLE_CHARACTERS_KEPT) {
      world.consoleCharacters -= world.console.front().GetLength();
      world.console.pop_front();
      ++world.consoleDropped;
    }
    // Echo runs after trimming. A failure inside it is caught there, and the line stays in the
    // console.
    if (world.echo) Echo(line);
  } catch (const std::bad_alloc&) {
    // A failure while building or storing the line counts as one dropped line.
    ++world.consoleDropped;
  }
}

void CallCommand(Int32 id, Int32)
{
  host::World& world = host::GetWorld();
  const auto found = world.commands.find(id);
  if (found == world.commands.end())
    return;
  const std::function<void()> handler = found->second;  // the handler may re-register
  // The copy stays valid while it runs, even if the map entry is replaced or erased meanwhile.
  handler();
}

namespace
{
// The kernel's tick (a few milliseconds apart), as the host's own timer: it costs a fraction of
// a precise clock, and the plugin reads it around every search of a walk over matches.
Float64 TickMilliseconds()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<Float64>(now.tv_sec) * 1000.0 + static_cast<Float64>(now.tv_nsec) / 1e6;
}

Float64 RealMilliseconds()
{
  // Readings count from the first call, so values start near 0.
  static const Float64 start = TickMilliseconds();
  return TickMilliseconds() - start;
}
}  // namespace

Float64 GeGetMilliSeconds()
{
  host::World& world = host::GetWorld();
  // A fixed clock returns its current value and then advances by the step: StepClock(100, 5) makes
  // reads return 100, 105, 110.
  if (!world.fixedClock) return RealMilliseconds();
  const Float64 now = world.clockMs;
  world.clockMs += world.clockStepMs;
  return now;
}

// The milliseconds are truncated through Int64 before narrowing to Int32.
Int32 GeGetTimer() { return static_cast<Int32>(static_cast<Int64>(GeGetMilliSeconds())); }

void GetDateTimeNow(DateTime& now)
{
  const host::World& world = host::GetWorld();
  if (world.fixedDate)
  {
    now = world.date;
    return;
  }
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
  localtime_r(&seconds, &local);
  now.year = local.tm_year + 1900;
  now.month = local.tm_mon + 1;
  now.day = local.tm_mday;
  now.hour = local.tm_hour;
  now.minute = local.tm_min;
  now.second = local.tm_sec;
}

void GeGetSysTime(Int32* year, Int32* month, Int32* day, Int32* hour, Int32* minute, Int32* second)
{
  DateTime now;
  GetDateTimeNow(now);
  const std::pair<Int32*, Int32> fields[] = {{year, now.year},     {month, now.month},   {day, now.day},
                                             {hour, now.hour},     {minute, now.minute}, {second, now.second}};
  for (const auto& field : fields)
  {
    // Null pointers are skipped, so callers ask only for the fields they need.
    if (field.first)
      *field.first = field.second;
  }
}

Bool GeGetMemoryStat(BaseContainer& stat)
{
  const host::World& world = host::GetWorld();
  // A hook set by SetMemoryStatHook replaces the allocation figures entirely.
  if (world.memoryStatHook)
    return world.memoryStatHook(stat);
  const host::AllocationStats figures = host::GetAllocationStats();
  stat.SetInt64(C4D_MEMORY_STAT_MEMORY_INUSE, figures.bytesInUse);
  stat.SetInt64(C4D_MEMORY_STAT_MEMORY_PEAK, figures.peakBytes);
  stat.SetInt64(C4D_MEMORY_STAT_NO_OF_ALLOCATIONS_TOTAL, figures.totalAllocations);
  stat.SetInt64(C4D_MEMORY_STAT_NO_OF_ALLOCATIONS_CURRENT, figures.liveAllocations);
  return true;
}

BaseContainer* GetWorldContainerInstance()
{
  host::World& world = host::GetWorld();
  // With noWorldPrefs set, callers get null, as if no world container existed.
  return world.noWorldPrefs ? nullptr : &world.worldPrefs;
}

// Returns a copy, so changes to it do not reach the world preferences.
BaseContainer GetWorldContainer() { return host::GetWorld().worldPrefs; }

void UpdateHostInterface() { ++host::GetWorld().interfaceUpdates; }

namespace host
{
Int32 InterfaceUpdateCount() { return GetWorld().interfaceUpdates; }
}  // namespace host

Bool GetInputState(Int32 askDevice, Int32 askChannel, BaseContainer& result)
{
  const host::World& world = host::GetWorld();
  bool down = false;
  // Only keyboard and mouse are answered; any other device returns false and leaves result
  // untouched.
  if (askDevice == BFM_INPUT_KEYBOARD)
    down = world.keysDown.count(askChannel) != 0;
  else if (askDevice == BFM_INPUT_MOUSE)
    down = world.buttonsDown.count(askChannel) != 0;
  else
    return false;
  result.SetInt32(BFM_INPUT_DEVICE, askDevice);
  result.SetInt32(BFM_INPUT_CHANNEL, askChannel);
  result.SetInt32(BFM_INPUT_VALUE, down ? 1 : 0);
  result.SetInt32(BFM_INPUT_QUALIFIER, host::CurrentQualifiers());
  if (askDevice == BFM_INPUT_MOUSE)
  {
    result.SetInt32(BFM_INPUT_X, world.mouseX);
    result.SetInt32(BFM_INPUT_Y, world.mouseY);
  }
  return true;
}

namespace host
{
std::vector<std::string> ConsoleLines()
{
  const World& world = GetWorld();
  std::vector<std::string> lines;
  lines.reserve(world.console.size() + 1);
  // The drop count comes first, as a line of its own, ahead of the kept lines.
  if (world.consoleDropped > 0)
    lines.push_back("(" + std::to_string(world.consoleDropped) + " earlier lines were dropped)");
  for (const String& line : world.console)
    lines.push_back(line.ToUtf8());
  return lines;
}

void ClearConsole()
{
  World& world = GetWorld();
  world.console.clear();
  world.consoleCharacters = 0;
  world.consoleDropped = 0;
}

void SetConsoleEcho(bool echo) { GetWorld().echo = echo; }

void RegisterCommand(Int32 id, std::function<void()> handler) { GetWorld().commands[id] = std::move(handler); }

void InstallHostCommands(World& world)
{
  // ClearConsole also resets the drop count.
  world.commands[COMMAND_CLEAR_CONSOLE] = [] { ClearConsole(); };
}

void SetClock(Float64 milliseconds)
{
  World& world = GetWorld();
  world.fixedClock = true;
  world.clockMs = milliseconds;
  // With a zero step every read returns the same value until the clock is set or advanced again.
  world.clockStepMs = 0.0;
}

void StepClock(Float64 milliseconds, Float64 millisecondsPerRead)
{
  SetClock(milliseconds);
  GetWorld().clockStepMs = millisecondsPerRead;
}

void AdvanceClock(Float64 milliseconds)
{
  World& world = GetWorld();
  // When switching from the real clock, counting starts from its current reading, so time does not
  // jump back.
  if (!world.fixedClock)
    world.clockMs = RealMilliseconds();
  world.fixedClock = true;
  world.clockMs += milliseconds;
}

void UseRealClock()
{
  World& world = GetWorld();
  // The last fixed value stays in clockMs but is no longer read.
  world.fixedClock = false;
  world.clockStepMs = 0.0;
}

void SetDateTimeNow(const DateTime& now)
{
  World& world = GetWorld();
  world.fixedDate = true;
  world.date = now;
}

void UseRealDateTime() { GetWorld().fixedDate = false; }

void SetMemoryStatHook(std::function<Bool(BaseContainer&)> hook) { GetWorld().memoryStatHook = std::move(hook); }

void SetMemoryInUse(Int64 bytes)
{
  // The peak is reported equal to the in-use figure, and the allocation counts are not set.
  SetMemoryStatHook([bytes](BaseContainer& stat) {
    stat.SetInt64(C4D_MEMORY_STAT_MEMORY_INUSE, bytes);
    stat.SetInt64(C4D_MEMORY_STAT_MEMORY_PEAK, bytes);
    return true;
  });
}

void SetKeyDown(Int32 keyCode, bool down)
{
  World& world = GetWorld();
  if (down)
    world.keysDown.insert(keyCode);
  else
    world.keysDown.erase(keyCode);
}

void SetMouseButtonDown(Int32 channel, bool down)
{
  World& world = GetWorld();
  if (down)
    world.buttonsDown.insert(channel);
  else
    world.buttonsDown.erase(channel);
}

void SetMousePosition(Int32 x, Int32 y)
{
  World& world = GetWorld();
  world.mouseX = x;
  world.mouseY = y;
}

Int32 CurrentQualifiers()
{
  const World& world = GetWorld();
  Int32 qualifiers = 0;
  // Read from the same key set that SetKeyDown fills: Shift and Alt held down give QSHIFT | QALT.
  if (world.keysDown.count(KEY_SHIFT))
    qualifiers |= QSHIFT;
  if (world.keysDown.count(KEY_CONTROL))
    qualifiers |= QCTRL;
  if (world.keysDown.count(KEY_ALT))
    qualifiers |= QALT;
  return qualifiers;
}
}  // namespace host

std::ostream& operator<<(std::ostream& out, const String& text) { return out << text.ToUtf8(); }

// Prints the text as UTF-8 between double quotes, without escaping any characters.
void PrintTo(const String& text, std::ostream* out) { *out << '"' << text.ToUtf8() << '"'; }
