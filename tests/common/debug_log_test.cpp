/*
 * Checks LogC4D, which appends one entry per call to LogC4D.log in the host start-up folder, and
 * AppendStringToFile, which does the writing. Each test points the start-up folder at a fresh
 * scratch folder and fixes the host date, so the stamp kStamp is known in advance. Entries are
 * checked by reading the file back and, for errors, the host console; further tests cover first
 * writes from several processes at once, 8-bit output, unwritable targets and failed allocations.
 */
#include "StringIO.h"
#include "host/world.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The stamp for the date set in SetUp: date, tab, time, tab.
const std::string kStamp = "2016.03.05\t09:04:07\t";

// A fresh temporary start-up folder and a fixed date for every test.
class DebugLog : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::ResetWorld();
		host::SetConsoleEcho(false);
		// Without a scratch folder the log would go to an empty path, so the test stops here.
		ASSERT_FALSE(m_scratch.Path().empty());
		host::SetStartupPath(Filename(m_folder.c_str()));
		// Every stamp written is built from this one moment until a test sets another.
		DateTime now;
		now.year = 2016;
		now.month = 3;
		now.day = 5;
		now.hour = 9;
		now.minute = 4;
		now.second = 7;
		host::SetDateTimeNow(now);
	}

	void TearDown() override
	{
		host::ResetWorld();
	}

	std::string Path(const std::string& name) const { return m_scratch.Path(name); }
	std::string LogPath() const { return Path("LogC4D.log"); }

	static bool Exists(const std::string& path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0;
	}

	static std::string Contents(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		// A missing file reads as an empty string, which the tests use to mean nothing was
		// written.
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	static void Write(const std::string& path, const std::string& bytes)
	{
		std::ofstream out(path, std::ios::binary);
		out << bytes;
	}

	const host::testing::ScratchFolder m_scratch;
	// Bound to the path held by m_scratch, which is declared just above and so is built first;
	// with the two declarations swapped the reference would bind to an object not yet constructed.
	const std::string& m_folder = m_scratch.Path();
};
} // namespace

TEST_F(DebugLog, EntryByLevel)
{
	// RAW writes the bare text, TIME adds the stamp, the named levels add a tag and tab after it,
	// and only ERROR also reaches the console, without the stamp. Any other level writes the stamp
	// alone, with neither text nor newline.
	const struct
	{
		Int32 level;
		const char* text;
		std::string entry;
		std::vector<std::string> console;
	} cases[] = {
		{LOGLEVEL_RAW, "abc", "abc\n", {}},
		{LOGLEVEL_RAW, "", "\n", {}},
		{LOGLEVEL_TIME, "abc", kStamp + "abc\n", {}},
		{LOGLEVEL_INFO, "i", kStamp + "INFO:\ti\n", {}},
		{LOGLEVEL_NOTICE, "n", kStamp + "NOTICE:\tn\n", {}},
		{LOGLEVEL_WARN, "w", kStamp + "WARN:\tw\n", {}},
		{LOGLEVEL_DEBUG, "d", kStamp + "DEBUG:\td\n", {}},
		{LOGLEVEL_ERROR, "x", kStamp + "ERROR:\tx\n", {"ERROR:\tx"}},
		{3, "abc", kStamp, {}},
		{0, "abc", kStamp, {}},
		{128, "abc", kStamp, {}},
		{-1, "abc", kStamp, {}},
	};
	for (const auto& c : cases)
	{
		// Removing the log first makes the file hold only this case's entry.
		std::remove(LogPath().c_str());
		host::ClearConsole();
		LogC4D(c.level, String(c.text));
		EXPECT_EQ(Contents(LogPath()), c.entry) << c.level;
		EXPECT_EQ(host::ConsoleLines(), c.console) << c.level;
	}
}

TEST_F(DebugLog, StampPadsToTwoDigits)
{
	// Month, day and time fields are padded to two digits; the year is written as is, so 999 stays
	// three digits.
	const struct
	{
		DateTime when;
		const char* stamp;
	} cases[] = {
		{{2016, 12, 31, 23, 59, 58}, "2016.12.31\t23:59:58\t"},
		{{2001, 1, 2, 0, 0, 0}, "2001.01.02\t00:00:00\t"},
		{{999, 10, 9, 10, 9, 10}, "999.10.09\t10:09:10\t"},
	};
	for (const auto& c : cases)
	{
		std::remove(LogPath().c_str());
		host::SetDateTimeNow(c.when);
		LogC4D(LOGLEVEL_TIME, String("t"));
		EXPECT_EQ(Contents(LogPath()), std::string(c.stamp) + "t\n");
	}
}

TEST_F(DebugLog, FirstEntryCreatesTheFileLaterOnesAppend)
{
	EXPECT_FALSE(Exists(LogPath()));
	LogC4D(LOGLEVEL_RAW, String("<<<iScintillaGui>>>"));
	EXPECT_TRUE(Exists(LogPath()));
	LogC4D(LOGLEVEL_RAW, String("{\n\n}\n"));
	LogC4D(3, String("lost"));
	LogC4D(LOGLEVEL_RAW, String("same line"));
	// The entry at level 3 leaves a bare stamp, so the next raw line lands after it on the same
	// line; the raw "{\n\n}\n" plus the added newline gives the empty line before it.
	EXPECT_EQ(Contents(LogPath()), "<<<iScintillaGui>>>\n{\n\n}\n\n" + kStamp + "same line\n");
}

TEST_F(DebugLog, FirstEntriesOfProcessesWritingAtOnceAreAllKept)
{
	// Six processes wait at one gate and write the first lines of a new log together; every
	// line arrives, in any order.
	constexpr int kWriters = 6;
	for (int trial = 0; trial < 50; ++trial)
	{
		std::remove(LogPath().c_str());
		int gate[2];
		// The pipe is the gate: each child blocks in read until the parent has closed both ends,
		// then read returns 0 at end of file and all children go at once; only a failed read
		// loops.
		ASSERT_EQ(pipe(gate), 0);
		std::vector<pid_t> writers;
		for (int i = 0; i < kWriters; ++i)
		{
			const pid_t pid = fork();
			ASSERT_GE(pid, 0);
			if (pid == 0)
			{
				close(gate[1]);
				char byte;
				while (read(gate[0], &byte, 1) < 0)
				{
				}
				const std::string line = "writer " + std::to_string(i);
				// _exit leaves without running exit handlers or flushing stream buffers copied
				// from the parent by fork; the exit code reports AppendStringToFile's result.
				_exit(AppendStringToFile(Filename(LogPath().c_str()), String((line + "\n").c_str())) ? 0 : 1);
			}
			writers.push_back(pid);
		}
		close(gate[0]);
		close(gate[1]);
		for (pid_t pid : writers)
		{
			int status = 0;
			ASSERT_EQ(waitpid(pid, &status, 0), pid);
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << trial;
		}
		std::vector<std::string> lines;
		std::istringstream in(Contents(LogPath()));
		for (std::string line; std::getline(in, line);)
			lines.push_back(line);
		// Sorting removes the order of arrival, which is not fixed; exact equality still catches a
		// lost line or two lines mixed together.
		std::sort(lines.begin(), lines.end());
		ASSERT_EQ(lines, (std::vector<std::string>{"writer 0", "writer 1", "writer 2", "writer 3", "writer 4",
			"writer 5"})) << "trial " << trial;
	}
}

TEST_F(DebugLog, TextIsWrittenIn8Bit)
{
	LogC4D(LOGLEVEL_RAW, String("t\xC3\xA9 \xE2\x82\xAC"));
	// The e acute becomes its single byte 0xE9, and the euro sign, which has no 8-bit code,
	// becomes '?'.
	EXPECT_EQ(Contents(LogPath()), "t\xE9 ?\n");
}

TEST_F(DebugLog, UnwritableFolderLosesTheEntrySilently)
{
	host::SetStartupPath(Filename((m_folder + "/missing/folder").c_str()));
	LogC4D(LOGLEVEL_ERROR, String("x"));
	LogC4D(LOGLEVEL_RAW, String("y"));
	// The error still reaches the console though the file cannot be opened, and no folder is
	// created along the way.
	EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{"ERROR:\tx"});
	EXPECT_FALSE(Exists(m_folder + "/missing"));
}

TEST_F(DebugLog, AppendStringToFileResults)
{
	const Filename file(Path("other.txt").c_str());
	// An empty text counts as success without creating the file.
	EXPECT_TRUE(AppendStringToFile(file, String()));
	EXPECT_FALSE(Exists(Path("other.txt")));

	EXPECT_TRUE(AppendStringToFile(file, String("one")));
	EXPECT_TRUE(AppendStringToFile(file, String(" two")));
	EXPECT_EQ(Contents(Path("other.txt")), "one two");

	EXPECT_FALSE(AppendStringToFile(Filename(Path("missing/other.txt").c_str()), String("x")));
	// A path in a missing folder and a folder as target both fail.
	EXPECT_FALSE(AppendStringToFile(Filename(m_folder.c_str()), String("x")));
}

TEST_F(DebugLog, FullDeviceIsAFailure)
{
	if (!Exists("/dev/full"))
		GTEST_SKIP() << "no /dev/full on this machine";
	// Opening succeeds but writing cannot, so the result has to reflect the failing write, not
	// just the open.
	EXPECT_FALSE(AppendStringToFile(Filename("/dev/full"), String("abc")));
}

TEST_F(DebugLog, EveryFailedAllocationGivesADefinedResult)
{
	// Fail each allocation in turn: the call either appends the whole text and succeeds, or
	// leaves the file as it was and fails; it never throws.
	const std::string path = Path("other.txt");
	const Filename file(path.c_str());
	Write(path, "x");
	const String text("hello");
	bool sawFailure = false;
	bool sawSuccess = false;
	// Raising n moves the injected allocation failure later in the call until one run completes,
	// so each allocation point up to 64 is tried once.
	for (Int64 n = 1; n <= 64 && !sawSuccess; ++n)
	{
		const std::string before = Contents(path);
		host::FailAllocationAfter(n);
		Bool result = false;
		EXPECT_NO_THROW(result = AppendStringToFile(file, text));
		// Zero switches injection off before the file is read back.
		host::FailAllocationAfter(0);
		if (result)
		{
			EXPECT_EQ(Contents(path), before + "hello") << n;
			sawSuccess = true;
		}
		else
		{
			EXPECT_EQ(Contents(path), before) << n;
			sawFailure = true;
		}
	}
	EXPECT_TRUE(sawFailure);
	EXPECT_TRUE(sawSuccess);
}

TEST_F(DebugLog, LogSurvivesEveryFailedAllocation)
{
	const String text("entry");
	bool sawEntry = false;
	for (Int64 n = 1; n <= 128 && !sawEntry; ++n)
	{
		std::remove(LogPath().c_str());
		host::FailAllocationAfter(n);
		EXPECT_NO_THROW(LogC4D(LOGLEVEL_INFO, text));
		host::FailAllocationAfter(0);
		const std::string contents = Contents(LogPath());
		// The entry is either missing or complete; a partial line or a bare stamp fails.
		EXPECT_TRUE(contents.empty() || contents == kStamp + "INFO:\tentry\n") << n << ": " << contents;
		sawEntry = !contents.empty();
	}
	EXPECT_TRUE(sawEntry);
}
