/*
 * Checks the console line StopWatch prints: the label, the elapsed host-clock time in a unit
 * chosen by its length and, unless the watch is built with false, the change in memory in use. The
 * fixture resets the host world and starts the clock at 1000 ms; tests move the clock and the
 * memory statistic between construction and Print.
 */
#include "StopWatch.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
class StopWatchTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::ResetWorld();
		host::SetConsoleEcho(false);
		host::SetClock(1000.0);
	}
	void TearDown() override { host::ResetWorld(); }
};
} // namespace

TEST_F(StopWatchTest, TimeUnitsByLength)
{
	// Below 2000 ms the time shows in ms with four decimals, below 60000 ms in seconds with four,
	// and from there in minutes with three: 90000 ms is 1.500 min.
	const struct
	{
		Float64 elapsed;
		const char* line;
	} cases[] = {
		{0.0, "L: 0.0000 ms"},
		{12.3456, "L: 12.3456 ms"},
		{1999.9, "L: 1999.9000 ms"},
		{2000.0, "L: 2.0000 sec"},
		{59999.0, "L: 59.9990 sec"},
		{60000.0, "L: 1.000 min"},
		{90000.0, "L: 1.500 min"},
	};
	for (const auto& c : cases)
	{
		host::ClearConsole();
		host::SetClock(1000.0);
		StopWatch watch(false);
		host::AdvanceClock(c.elapsed);
		watch.Print(String("L"));
		EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{c.line}) << c.elapsed;
	}
}

TEST_F(StopWatchTest, MemoryDeltaTexts)
{
	// Zero has no sign; positives get "+", negatives "-" and " free". Deltas under 1024 print as
	// bytes, under 1048576 as Kb, else as Mb, with decimals only when not whole: 1048575 / 1024 =
	// 1023.9990234375, and the Int64 minimum over 1048576 is -8796093022208.
	const struct
	{
		Int64 delta;
		const char* text;
	} cases[] = {
		{0, "0 bytes"},
		{1, "+1 bytes"},
		{1023, "+1023 bytes"},
		{1024, "+1 Kb"},
		{1536, "+1.5 Kb"},
		{1048575, "+1023.9990234375 Kb"},
		{1048576, "+1 Mb"},
		{3 * 1048576 + 524288, "+3.5 Mb"},
		{-1, "-1 bytes free"},
		{-5, "-5 bytes free"},
		{-1023, "-1023 bytes free"},
		{-1024, "-1 Kb free"},
		{-1048575, "-1023.9990234375 Kb free"},
		{-1048576, "-1 Mb free"},
		{std::numeric_limits<Int64>::min(), "-8796093022208 Mb free"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(StopWatch::MemoryDeltaString(c.delta).ToUtf8(), c.text) << c.delta;
}

TEST_F(StopWatchTest, LineWithMemoryChange)
{
	host::SetMemoryInUse(500000);
	StopWatch watch;
	host::AdvanceClock(12.3456);
	host::SetMemoryInUse(500000 + 12 * 1024);
	watch.Print(String(" find "));
	// 12 * 1024 more bytes since construction show as +12 Kb after the time and " / "; the label
	// keeps its blanks and is followed directly by the colon.
	EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{" find : 12.3456 ms / +12 Kb"});
}

TEST_F(StopWatchTest, WithoutMemoryTheStatisticsAreNeverAsked)
{
	int queries = 0;
	host::SetMemoryStatHook([&queries](BaseContainer& stat) {
		++queries;
		stat.SetInt64(C4D_MEMORY_STAT_MEMORY_INUSE, 0);
		return true;
	});
	StopWatch watch(false);
	host::AdvanceClock(3.0);
	watch.Print(String("L"));
	// Built with false, neither the constructor nor Print queries the memory statistics.
	EXPECT_EQ(queries, 0);
	EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{"L: 3.0000 ms"});
}

TEST_F(StopWatchTest, MissingMemoryStatisticCountsAsZero)
{
	Int64 inUse = 4096;
	host::SetMemoryStatHook([&inUse](BaseContainer& stat) {
		if (inUse >= 0)
			stat.SetInt64(C4D_MEMORY_STAT_MEMORY_INUSE, inUse);
		return true;
	});
	StopWatch watch;
	inUse = -1;
	watch.Print(String("L"));
	// The statistic is present at construction (4096) and absent at Print, where it reads as 0: 0
	// - 4096 = -4096, printed as -4 Kb free.
	EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{"L: 0.0000 ms / -4 Kb free"});
}

TEST_F(StopWatchTest, ConsecutiveIntervalsLeaveOutTheRestartAndPrinting)
{
	// Every memory query costs 100 ms of host time and uses 1 Kb more: the first interval
	// includes the query made at construction; after a Print the watch reads the memory
	// first and the clock last, so the next interval holds no query.
	Int64 inUse = 0;
	host::SetMemoryStatHook([&inUse](BaseContainer& stat) {
		host::AdvanceClock(100.0);
		stat.SetInt64(C4D_MEMORY_STAT_MEMORY_INUSE, inUse);
		inUse += 1024;
		return true;
	});
	StopWatch watch;
	host::AdvanceClock(5.0);
	watch.Print(String("a"));
	host::AdvanceClock(7.0);
	watch.Print(String("b"));
	// a is 5 ms plus the 100 ms of the query at construction; b is just its 7 ms, since the
	// queries around the restart come before its clock reading. Memory grows 1024 per query, hence
	// +1 Kb each time.
	const std::vector<std::string> expected = {"a: 105.0000 ms / +1 Kb", "b: 7.0000 ms / +1 Kb"};
	EXPECT_EQ(host::ConsoleLines(), expected);
}
