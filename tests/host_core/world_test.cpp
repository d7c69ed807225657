// Console, commands, clock, date, world preferences, input state and reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "c4d.h"
#include "host/world.h"

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

class WorldTest : public testing::Test
{
protected:
  // Every test starts from a reset world, so console lines, registered commands, clock, date,
  // preferences and held keys left by another test cannot leak in.
  void SetUp() override { host::ResetWorld(); }
};

TEST_F(WorldTest, ConsoleKeepsLinesInOrderAndEchoes)
{
  // Capture starts before the first print because echo is on after a reset; echo is then switched
  // off, so the empty line is stored in the console but never reaches stdout.
  testing::internal::CaptureStdout();
  GePrint(String("first"));
  // The two bytes form one character and pass through unchanged to both stdout and the console.
  GePrint(String("\xC3\xA9"));
  host::SetConsoleEcho(false);
  GePrint(String(""));
  const std::string echoed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(echoed, "first\n\xC3\xA9\n");
  EXPECT_THAT(host::ConsoleLines(), ElementsAre("first", "\xC3\xA9", ""));
  host::ClearConsole();
  EXPECT_THAT(host::ConsoleLines(), IsEmpty());
}

// However much is printed, the console holds the newest lines within its bounds and one line
// for the rest; the echo writes what the console holds.
TEST_F(WorldTest, ConsoleKeepsOnlyTheNewestLines)
{
  host::SetConsoleEcho(false);
  for (Int32 i = 0; i < host::CONSOLE_LINES_KEPT + 5; ++i)
    GePrint(String::IntToString(i));
  std::vector<std::string> lines = host::ConsoleLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(host::CONSOLE_LINES_KEPT) + 1);
  EXPECT_EQ(lines[0], "(5 earlier lines were dropped)");
  EXPECT_EQ(lines[1], "5");
  EXPECT_EQ(lines.back(), std::to_string(host::CONSOLE_LINES_KEPT + 4));

  // By size: lines of a quarter of the line bound, so that the characters run out first.
  host::ClearConsole();
  // With lines of a quarter of the line bound, fit such lines fill the character budget. Printing
  // fit + 3 drops the first three, so the oldest kept line is the fourth, made of 'a' + 3.
  const Int32 quarter = host::CONSOLE_LINE_CHARACTERS / 4;
  const Int64 fit = host::CONSOLE_CHARACTERS_KEPT / quarter;
  for (Int64 i = 0; i < fit + 3; ++i)
    GePrint(String(quarter, static_cast<Utf32Char>('a' + i % 26)));
  lines = host::ConsoleLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(fit) + 1);
  EXPECT_EQ(lines[0], "(3 earlier lines were dropped)");
  EXPECT_EQ(lines[1], std::string(static_cast<size_t>(quarter), static_cast<char>('a' + 3 % 26)));

  // A line beyond the line bound keeps its start, whole characters only.
  host::ClearConsole();
  testing::internal::CaptureStdout();
  host::SetConsoleEcho(true);
  // The character bound counts bytes here. The two-byte character uses two of
  // CONSOLE_LINE_CHARACTERS, leaving room for CONSOLE_LINE_CHARACTERS - 2 x's, so 12 of the
  // CONSOLE_LINE_CHARACTERS + 10 x's are cut and counted in the suffix.
  GePrint(String("\xC3\xA9") + String(host::CONSOLE_LINE_CHARACTERS + 10, 'x'));
  host::SetConsoleEcho(false);
  const std::string echoed = testing::internal::GetCapturedStdout();
  const std::string kept = "\xC3\xA9" + std::string(static_cast<size_t>(host::CONSOLE_LINE_CHARACTERS) - 2, 'x') +
                           " ... (12 more characters)";
  EXPECT_THAT(host::ConsoleLines(), ElementsAre(kept));
  // The echo shows the truncated line exactly as stored, not the line as printed.
  EXPECT_EQ(echoed, kept + "\n");
}

TEST_F(WorldTest, ClearConsoleCommandAndRegisteredCommands)
{
  host::SetConsoleEcho(false);
  GePrint(String("x"));
  CallCommand(COMMAND_CLEAR_CONSOLE);
  EXPECT_THAT(host::ConsoleLines(), IsEmpty());

  int calls = 0;
  // The lambda captures calls by reference; the registration lasts only until the next ResetWorld,
  // as checked below.
  host::RegisterCommand(4242, [&calls] { ++calls; });
  CallCommand(4242);
  // An unregistered id is ignored, so the count stays at one.
  CallCommand(999999);  // unknown: nothing
  EXPECT_EQ(calls, 1);

  host::ResetWorld();
  CallCommand(4242);
  EXPECT_EQ(calls, 1);  // gone after reset
  host::SetConsoleEcho(false);
  GePrint(String("y"));
  // The host's own command survives the reset, unlike 4242, and empties the console just printed
  // to.
  CallCommand(13957);  // the host's own command stays
  EXPECT_THAT(host::ConsoleLines(), IsEmpty());
}

TEST_F(WorldTest, ResetHooksRunOnEveryResetBeforeTheCoreState)
{
  // The vector is static because the hooks are captureless lambdas. Hooks run in the order they
  // were added and stay registered across resets. The first reset runs them while the printed line
  // is still held (1, 101), and the second after the console was emptied (0, 100).
  static std::vector<std::size_t> seen;  // console lines each hook saw
  seen.clear();
  host::AddResetHook([] { seen.push_back(host::ConsoleLines().size()); });
  host::AddResetHook([] { seen.push_back(host::ConsoleLines().size() + 100); });
  host::SetConsoleEcho(false);
  GePrint(String("still there while hooks run"));
  host::ResetWorld();
  host::ResetWorld();
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 101, 0, 100}));
}

TEST_F(WorldTest, ClockIsInjectable)
{
  // GeGetTimer truncates the injected milliseconds to a whole number: 1999.9 gives 1999, and after
  // advancing by 0.5, 2000.4 gives 2000.
  host::SetClock(1999.9);
  EXPECT_EQ(GeGetMilliSeconds(), 1999.9);
  EXPECT_EQ(GeGetTimer(), 1999);
  host::AdvanceClock(0.5);
  EXPECT_EQ(GeGetMilliSeconds(), 2000.4);
  EXPECT_EQ(GeGetTimer(), 2000);
  // A stepping clock answers its time, then moves on by the step; setting the clock stops it.
  host::StepClock(100.0, 2.5);
  EXPECT_EQ(GeGetMilliSeconds(), 100.0);
  EXPECT_EQ(GeGetMilliSeconds(), 102.5);
  EXPECT_EQ(GeGetTimer(), 105);
  EXPECT_EQ(GeGetMilliSeconds(), 107.5);
  host::SetClock(3.0);
  EXPECT_EQ(GeGetMilliSeconds(), 3.0);
  EXPECT_EQ(GeGetMilliSeconds(), 3.0);
  // Switching to the real clock also ends a stepping clock; successive real reads never decrease.
  host::StepClock(0.0, 1.0);
  host::UseRealClock();
  const Float64 real = GeGetMilliSeconds();
  EXPECT_GE(real, 0.0);
  EXPECT_GE(GeGetMilliSeconds(), real);  // the real clock does not go back
}

TEST_F(WorldTest, DateIsInjectable)
{
  DateTime fixed;
  fixed.year = 2016;
  fixed.month = 3;
  fixed.day = 5;
  fixed.hour = 9;
  fixed.minute = 4;
  fixed.second = 7;
  // The pinned date answers both GetDateTimeNow and GeGetSysTime. The latter is passed null for
  // hour and minute, and the remaining fields still come back.
  host::SetDateTimeNow(fixed);
  DateTime now;
  GetDateTimeNow(now);
  EXPECT_EQ(now.year, 2016);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 5);
  EXPECT_EQ(now.hour, 9);
  EXPECT_EQ(now.minute, 4);
  EXPECT_EQ(now.second, 7);
  Int32 year = 0, month = 0, day = 0, second = 0;
  GeGetSysTime(&year, &month, &day, nullptr, nullptr, &second);
  EXPECT_EQ(year, 2016);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 5);
  EXPECT_EQ(second, 7);
  host::UseRealDateTime();
  GetDateTimeNow(now);
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
}

TEST_F(WorldTest, WorldPreferencesLiveUntilReset)
{
  // One preferences container lives until reset. Edits made through the pointer show through both
  // accessors, and a reset drops the sub-container.
  BaseContainer* prefs = GetWorldContainerInstance();
  ASSERT_NE(prefs, nullptr);
  BaseContainer page;
  page.SetInt32(1001, 3);
  prefs->SetContainer(1025900, page);
  EXPECT_EQ(GetWorldContainerInstance()->GetContainer(1025900).GetInt32(1001), 3);
  EXPECT_EQ(GetWorldContainer().GetContainer(1025900).GetInt32(1001), 3);
  host::ResetWorld();
  EXPECT_EQ(GetWorldContainerInstance()->GetContainerInstance(1025900), nullptr);

  // A host without preferences answers null until the next reset.
  host::SetWorldPreferencesMissing(true);
  EXPECT_EQ(GetWorldContainerInstance(), nullptr);
  host::ResetWorld();
  EXPECT_NE(GetWorldContainerInstance(), nullptr);
}

TEST_F(WorldTest, InputStateAnswersKeysButtonsAndQualifiers)
{
  BaseContainer state;
  // With nothing held, a keyboard query still succeeds, reporting value 0 and no qualifiers.
  ASSERT_TRUE(GetInputState(BFM_INPUT_KEYBOARD, KEY_SHIFT, state));
  EXPECT_EQ(state.GetInt32(BFM_INPUT_VALUE), 0);
  EXPECT_EQ(state.GetInt32(BFM_INPUT_QUALIFIER), 0);

  host::SetKeyDown(KEY_SHIFT, true);
  host::SetKeyDown(KEY_ALT, true);
  ASSERT_TRUE(GetInputState(BFM_INPUT_KEYBOARD, KEY_SHIFT, state));
  EXPECT_EQ(state.GetInt32(BFM_INPUT_DEVICE), BFM_INPUT_KEYBOARD);
  EXPECT_EQ(state.GetInt32(BFM_INPUT_CHANNEL), KEY_SHIFT);
  EXPECT_EQ(state.GetInt32(BFM_INPUT_VALUE), 1);
  // The qualifier is the OR of every held modifier, whatever channel was asked about.
  EXPECT_EQ(state.GetInt32(BFM_INPUT_QUALIFIER), QSHIFT | QALT);
  ASSERT_TRUE(GetInputState(BFM_INPUT_KEYBOARD, KEY_CONTROL, state));
  EXPECT_EQ(state.GetInt32(BFM_INPUT_VALUE), 0);
  host::SetKeyDown(KEY_SHIFT, false);
  EXPECT_EQ(host::CurrentQualifiers(), QALT);

  host::SetMouseButtonDown(BFM_INPUT_MOUSELEFT, true);
  // The mouse position comes back with any mouse-channel query.
  host::SetMousePosition(12, 34);
  BaseContainer mouse;
  ASSERT_TRUE(GetInputState(BFM_INPUT_MOUSE, BFM_INPUT_MOUSELEFT, mouse));
  EXPECT_EQ(mouse.GetInt32(BFM_INPUT_VALUE), 1);
  EXPECT_EQ(mouse.GetInt32(BFM_INPUT_X), 12);
  EXPECT_EQ(mouse.GetInt32(BFM_INPUT_Y), 34);
  ASSERT_TRUE(GetInputState(BFM_INPUT_MOUSE, BFM_INPUT_MOUSERIGHT, mouse));
  EXPECT_EQ(mouse.GetInt32(BFM_INPUT_VALUE), 0);

  BaseContainer untouched;
  // An unknown device answers false and writes nothing into the container, so it holds no entry at
  // index 0.
  EXPECT_FALSE(GetInputState(FourCC("joys"), 1, untouched));
  EXPECT_EQ(untouched.GetIndexId(0), NOTOK);

  // A reset releases every held key.
  host::ResetWorld();
  ASSERT_TRUE(GetInputState(BFM_INPUT_KEYBOARD, KEY_ALT, state));
  EXPECT_EQ(state.GetInt32(BFM_INPUT_VALUE), 0);
}

TEST_F(WorldTest, FourCharacterIdsPutTheFirstCharacterHigh)
{
  // The first character lands in the top byte ('b' is 0x62). The static_assert shows that FourCC
  // can run at compile time.
  static_assert(FourCC("bACT") == 0x62414354);
  EXPECT_EQ(FourCC("dbug"), 1684174183);
  EXPECT_EQ(FourCC("C4DC"), 0x43344443);
  EXPECT_EQ(BFM_INPUT_ASC, 0x6B617363);
  // Four 0xFF bytes give -1, so the result is a signed 32-bit value.
  EXPECT_EQ(FourCC("\xFF\xFF\xFF\xFF"), -1);
}

TEST_F(WorldTest, StringsPrintForTests)
{
  std::ostringstream out;
  out << String("\xC3\xA9");
  EXPECT_EQ(out.str(), "\xC3\xA9");
  // gtest's printer quotes the string, while the stream operator writes its raw UTF-8 bytes.
  EXPECT_EQ(testing::PrintToString(String("a")), "\"a\"");
}
}  // namespace
