/*
 * A test fixture that drives dialogs through scripted input on a controlled clock. SetUp resets
 * the world and the GUI, silences console echo and sets the clock to 100000 ms. Each input helper
 * advances the clock by 1000 ms before sending its event and pumps afterwards, so consecutive
 * events are spaced apart. Pixels and Png read from whichever window is active.
 */
#include "gui_harness.h"

#include "host/world.h"

namespace host::testing {
namespace {

constexpr Float64 kClockStart = 100000.0;
constexpr Float64 kEventGap = 1000.0;
// The second press of a double click follows only 50 ms after the first, compared with 1000 ms
// between separate events.
constexpr Float64 kDoubleClickGap = 50.0;

// The key code and text the host sends for one character.
std::pair<Int32, String> KeyFor(char32_t c)
{
  std::u32string one(1, c);
  String text(one);
  switch (c) {
    // Both newline and carriage return send KEY_ENTER with the text "\r".
    case U'\n': return {KEY_ENTER, String("\r")};
    case U'\r': return {KEY_ENTER, String("\r")};
    case U'\t': return {KEY_TAB, String("\t")};
    case U' ': return {KEY_SPACE, String(" ")};
    default: break;
  }
  // A lowercase letter sends the uppercase key code but keeps its own text, so 'q' gives code 'Q'
  // with text "q". Any other character sends its code point as the code.
  if (c >= U'a' && c <= U'z') return {static_cast<Int32>(c - U'a' + U'A'), text};
  return {static_cast<Int32>(c), text};
}

}  // namespace

void HostTest::SetUp()
{
  ResetWorld();
  ResetGui();
  SetConsoleEcho(false);
  SetClock(kClockStart);
}

void HostTest::TearDown() { ResetGui(); }

bool HostTest::OpenSized(GeDialog& dlg, Int32 w, Int32 h)
{
  if (!dlg.Open(DLG_TYPE_ASYNC, 0, -1, -1, w, h)) return false;
  // The resize happens only when both sizes are positive.
  if (w > 0 && h > 0) ResizeWindow(dlg, w, h);
  host::Pump();
  return true;
}

void HostTest::Pump() { host::Pump(); }

void HostTest::Type(const std::string& utf8)
{
  // Each decoded code point becomes one key event, sent 1000 ms after the previous one and
  // followed by its own pump.
  for (char32_t c : DecodeUtf8(utf8)) {
    auto [code, text] = KeyFor(c);
    AdvanceClock(kEventGap);
    SendKey(code, text, 0);
    host::Pump();
  }
}

void HostTest::Key(Int32 code, Int32 qualifiers, const std::string& text)
{
  AdvanceClock(kEventGap);
  SendKey(code, String(text.c_str()), qualifiers);
  host::Pump();
}

void HostTest::Click(Int32 x, Int32 y, Int32 qualifiers)
{
  AdvanceClock(kEventGap);
  SendMouse(BFM_INPUT_MOUSELEFT, x, y, qualifiers);
  host::Pump();
}

void HostTest::RightClick(Int32 x, Int32 y, Int32 qualifiers)
{
  AdvanceClock(kEventGap);
  SendMouse(BFM_INPUT_MOUSERIGHT, x, y, qualifiers);
  host::Pump();
}

void HostTest::DoubleClick(Int32 x, Int32 y, Int32 qualifiers)
{
  AdvanceClock(kEventGap);
  SendMouse(BFM_INPUT_MOUSELEFT, x, y, qualifiers);
  AdvanceClock(kDoubleClickGap);
  // The second press repeats the coordinates and passes an extra true argument.
  SendMouse(BFM_INPUT_MOUSELEFT, x, y, qualifiers, true);
  host::Pump();
}

void HostTest::Wheel(Int32 x, Int32 y, Float amount, Int32 qualifiers)
{
  AdvanceClock(kEventGap);
  SendMouse(BFM_INPUT_MOUSEWHEEL, x, y, qualifiers, false, amount);
  host::Pump();
}

void HostTest::Drag(std::pair<Int32, Int32> from, const std::vector<std::pair<Int32, Int32>>& path, Int32 endResult)
{
  AdvanceClock(kEventGap);
  // The drag path is scripted before the left press. Afterwards it is replaced with an empty path
  // ending in MOUSEDRAGRESULT_FINISHED, so later presses do not replay it.
  ScriptDrag(path, endResult);
  SendMouse(BFM_INPUT_MOUSELEFT, from.first, from.second);
  ScriptDrag({}, MOUSEDRAGRESULT_FINISHED);
  host::Pump();
}

std::vector<std::string> HostTest::Console() const { return ConsoleLines(); }

void HostTest::ClearConsole() { host::ClearConsole(); }

const Canvas& HostTest::Pixels() const
{
  // This static empty canvas is returned when there is no active window or the window has no
  // canvas, so the returned reference always refers to a live object.
  static const Canvas empty;
  GeDialog* w = ActiveWindow();
  const Canvas* c = w ? WindowCanvas(*w) : nullptr;
  return c ? *c : empty;
}

bool HostTest::Png(const std::string& path) const
{
  GeDialog* w = ActiveWindow();
  // Returns false when no window is active.
  return w && WriteWindowPng(*w, path);
}

}  // namespace host::testing
