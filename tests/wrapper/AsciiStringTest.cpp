// The answer buffer: growth by the appended size plus slack, and running out of memory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "AsciiString.h"
#include "host/world.h"

namespace
{

// SetUp resets the host world so allocation counts start fresh. TearDown turns off failure
// injection even when a test stops early, so the next test does not inherit it.
class AsciiStringTest : public testing::Test
{
protected:
	void SetUp() override { host::ResetWorld(); }
	void TearDown() override { host::FailAllocationAfter(0); }

	// Runs `append` with the next host allocation failing; answers the exception's text.
	template <typename Append>
	static std::string FailingAppend(Append append)
	{
		// The failure is turned off again on both the throwing and the returning path, so later
		// appends in the test body allocate normally.
		host::FailAllocationAfter(1);
		try
		{
			append();
		}
		catch (const std::exception& error)
		{
			host::FailAllocationAfter(0);
			return error.what();
		}
		host::FailAllocationAfter(0);
		return "no exception";
	}
};

}  // namespace

// A new string owns no memory, so WritableText is null while Text still gives an empty string.
TEST_F(AsciiStringTest, StartsEmptyWithoutMemory)
{
	AsciiString text;
	EXPECT_STREQ(text.Text(), "");
	EXPECT_EQ(text.Length(), 0u);
	EXPECT_EQ(text.Capacity(), 0u);
	EXPECT_EQ(text.WritableText(), nullptr);
}

TEST_F(AsciiStringTest, GrowsByTheAppendedSizePlusSlack)
{
	struct Step
	{
		const char* bytes;
		size_t length;
		size_t capacity;
	};
	// Capacity becomes length + n + 16 whenever length + n reaches it.
	const Step steps[] = {
		{"abc", 3, 19},
		{"defghijklmnopqr", 18, 19},
		{"s", 19, 35},
		{"", 19, 35},
		{"0123456789abcdef", 35, 51},
		{"x", 36, 51},
	};
	AsciiString text;
	std::string expected;
	// Tracing the rule: "abc" reaches capacity 0, so the capacity becomes 0 + 3 + 16 = 19. Length
	// 18 stays under 19. "s" reaches 19, so the capacity becomes 18 + 1 + 16 = 35. Then 19 + 16
	// reaches 35, so it becomes 51.
	for (const Step& step : steps)
	{
		text.Append(step.bytes);
		expected += step.bytes;
		EXPECT_EQ(text.Length(), step.length) << "after " << step.bytes;
		EXPECT_EQ(text.Capacity(), step.capacity) << "after " << step.bytes;
		EXPECT_EQ(std::string(text.Text()), expected);
	}
}

TEST_F(AsciiStringTest, AppendsSingleBytesAndCountedBytes)
{
	AsciiString text;
	// With length 0 and one byte, the capacity becomes 0 + 1 + 16 = 17.
	text.Append('a');
	EXPECT_EQ(text.Capacity(), 17u);
	// Only the first 2 counted bytes, "bc", are appended, and appending nullptr adds nothing.
	text.Append("bcdef", 2);
	text.Append(nullptr);
	EXPECT_STREQ(text.Text(), "abc");
	EXPECT_EQ(text.Length(), 3u);
}

// After growing to 105 bytes the live count is still one above the start, so growth replaces the
// block rather than adding a second. The destructor gives the block back.
TEST_F(AsciiStringTest, UsesTheHostAllocatorAndGivesItBack)
{
	const Int64 before = host::GetAllocationStats().liveAllocations;
	{
		AsciiString text;
		text.Append("hello");
		EXPECT_EQ(host::GetAllocationStats().liveAllocations, before + 1);
		text.Append(std::string(100, 'x').c_str());
		EXPECT_EQ(host::GetAllocationStats().liveAllocations, before + 1);
	}
	EXPECT_EQ(host::GetAllocationStats().liveAllocations, before);
}

// A failed first allocation leaves the string empty at capacity 0, and a later append still works.
TEST_F(AsciiStringTest, FirstAllocationFailing)
{
	AsciiString text;
	EXPECT_EQ(FailingAppend([&] { text.Append("abc"); }), "out of memory in AsciiString.allocate");
	EXPECT_STREQ(text.Text(), "");
	EXPECT_EQ(text.Capacity(), 0u);
	text.Append("abc");
	EXPECT_STREQ(text.Text(), "abc");
}

// "abc" has capacity 19, so 40 more bytes need a new block. When that allocation fails, the old
// text, length and capacity stay as they were.
TEST_F(AsciiStringTest, ResizeFailingKeepsTheText)
{
	AsciiString text;
	text.Append("abc");
	const std::string more(40, 'x');
	EXPECT_EQ(FailingAppend([&] { text.Append(more.c_str()); }),
	          "out of memory in AsciiString.allocate");
	EXPECT_STREQ(text.Text(), "abc");
	EXPECT_EQ(text.Length(), 3u);
	EXPECT_EQ(text.Capacity(), 19u);
}

// Edits through WritableText do not change Length until UpdateLength, which is expected to take
// the length up to the first '\0'.
TEST_F(AsciiStringTest, EditInPlaceThenTakeTheLength)
{
	AsciiString text;
	text.Append("abcdef");
	text.WritableText()[2] = '\0';
	text.UpdateLength();
	EXPECT_EQ(text.Length(), 2u);
	EXPECT_STREQ(text.Text(), "ab");
}
