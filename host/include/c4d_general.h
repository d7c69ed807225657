// General host services: console, commands, clock, date and time, memory statistics,
// world preferences and the keyboard and mouse state.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"
#include "c4d_string.h"

// Prints one line on the host console. A text with line feeds stays one console entry
// (shown as several lines).
void GePrint(const String& text);

// Runs a host command by id (`subid` selects a variant; the stand-in's commands have none);
// unknown ids do nothing.
constexpr Int32 COMMAND_CLEAR_CONSOLE = 13957;
void CallCommand(Int32 id, Int32 subid = 0);

// Milliseconds since the host started.
Int32 GeGetTimer();
Float64 GeGetMilliSeconds();

struct DateTime
{
  Int32 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The local date and time.
void GetDateTimeNow(DateTime& now);
// The same as six values; null pointers are skipped.
void GeGetSysTime(Int32* year, Int32* month, Int32* day, Int32* hour, Int32* minute, Int32* second);

// Memory statistics ids of GeGetMemoryStat (Int64 values).
enum : Int32
{
  C4D_MEMORY_STAT_MEMORY_INUSE = 1,
  C4D_MEMORY_STAT_MEMORY_PEAK = 2,
  C4D_MEMORY_STAT_NO_OF_ALLOCATIONS_TOTAL = 3,
  C4D_MEMORY_STAT_NO_OF_ALLOCATIONS_CURRENT = 4,
};
// Fills `stat` with the memory statistics; true on success.
Bool GeGetMemoryStat(BaseContainer& stat);

// The host's world preferences; plugins keep their settings in sub-containers.
BaseContainer* GetWorldContainerInstance();
// Asks the host to redraw its interface after a value it shows has changed.
void UpdateHostInterface();
BaseContainer GetWorldContainer();

// Input state.
constexpr Int32 BFM_INPUT_DEVICE = FourCC("ipdv");
constexpr Int32 BFM_INPUT_CHANNEL = FourCC("ipca");
constexpr Int32 BFM_INPUT_VALUE = FourCC("ipva");
constexpr Int32 BFM_INPUT_QUALIFIER = FourCC("ipqu");
constexpr Int32 BFM_INPUT_X = FourCC("ipvx");
constexpr Int32 BFM_INPUT_Y = FourCC("ipvy");
constexpr Int32 BFM_INPUT_ASC = FourCC("kasc");
constexpr Int32 BFM_INPUT_MOUSE = FourCC("mous");
constexpr Int32 BFM_INPUT_KEYBOARD = FourCC("keyb");

enum : Int32
{
  BFM_INPUT_MOUSELEFT = 1,
  BFM_INPUT_MOUSERIGHT = 2,
  BFM_INPUT_MOUSEMIDDLE = 3,
  BFM_INPUT_MOUSEWHEEL = 100,
};

// Qualifier bits.
enum : Int32
{
  QSHIFT = 1,
  QCTRL = 2,
  QALT = 4,
};

// Host key codes.
enum : Int32
{
  KEY_MLEFT = 61440,
  KEY_MRIGHT = 61441,
  KEY_SHIFT = 61456,
  KEY_CONTROL = 61457,
  KEY_ALT = 61458,
  KEY_BACKSPACE = 61704,
  KEY_TAB = 61705,
  KEY_ENTER = 61709,
  KEY_ESC = 61723,
  KEY_SPACE = 61728,
  KEY_DELETE = 61823,
  KEY_UP = 61824,
  KEY_DOWN = 61825,
  KEY_LEFT = 61826,
  KEY_RIGHT = 61827,
  KEY_PGUP = 61828,
  KEY_PGDOWN = 61829,
  KEY_HOME = 61830,
  KEY_END = 61831,
  KEY_INSERT = 61832,
};

// Asks the state of one key (device BFM_INPUT_KEYBOARD, channel: the key code) or mouse
// button (device BFM_INPUT_MOUSE, channel: BFM_INPUT_MOUSELEFT...). `result` gets the
// device, channel, BFM_INPUT_VALUE (1 down, 0 up), BFM_INPUT_QUALIFIER (QSHIFT, QCTRL,
// QALT of the keys held) and, for the mouse, BFM_INPUT_X and BFM_INPUT_Y (screen
// coordinates). False for any other device.
Bool GetInputState(Int32 askDevice, Int32 askChannel, BaseContainer& result);
