// The host allocator: tagged blocks, resize, free-and-null, failure injection, figures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "c4d.h"
#include "host/world.h"

namespace
{
// Stores a pointer where the optimiser must assume it is read, so that a new/delete pair
// is not elided.
void* volatile g_sink = nullptr;
// Hands the pointer an owner holds to the volatile sink, so the allocation it made counts as used.
template <typename T>
void Keep(const T& owner)
{
  g_sink = static_cast<void*>(owner.get());
}

// Uses the allocator and operator new before main runs and after it returns.
struct StaticUser
{
  // Runs before main, during static initialisation, through both the host allocator and operator
  // new.
  StaticUser()
  {
    block = NewMemClear(Char, 16);
    auto numbers = std::make_unique<std::vector<int>>(100, 7);
    // The last cleared character must be zero and the vector's last element 7.
    worked = block && block[15] == 0 && (*numbers)[99] == 7;
  }
  // Runs after main returns: frees the block, then allocates once more with operator new.
  ~StaticUser()
  {
    DeleteMem(block);
    auto late = std::make_unique<int>(1);
    Keep(late);
  }
  Char* block = nullptr;
  bool worked = false;
};
StaticUser g_staticUser;

TEST(AllocatorStaticTest, WorksDuringStaticInitialisation) { EXPECT_TRUE(g_staticUser.worked); }

class AllocatorTest : public testing::Test
{
protected:
  // Each test starts from a fresh host world.
  void SetUp() override { host::ResetWorld(); }
  // Disarms any failure left armed, so no later allocation fails because of this test.
  void TearDown() override { host::FailAllocationAfter(0); }
};

TEST_F(AllocatorTest, ClearedBlocksAreZeroAndResizeKeepsContent)
{
  Int32* numbers = NewMemClear(Int32, 64);
  ASSERT_NE(numbers, nullptr);
  for (Int32 i = 0; i < 64; ++i)
    EXPECT_EQ(numbers[i], 0);
  for (Int32 i = 0; i < 64; ++i)
    numbers[i] = i;
  // The resize must keep the first 64 values.
  Int32* grown = ReallocMem(numbers, 4096);
  ASSERT_NE(grown, nullptr);
  for (Int32 i = 0; i < 64; ++i)
    ASSERT_EQ(grown[i], i);
  DeleteMem(grown);
  // DeleteMem also sets the pointer to null, so the second call below receives null.
  EXPECT_EQ(grown, nullptr);
  DeleteMem(grown);  // freeing null is harmless

  Char* fresh = ReallocMem(static_cast<Char*>(nullptr), 8);  // resize of nothing allocates
  ASSERT_NE(fresh, nullptr);
  DeleteMem(fresh);
  // A negative size is refused with null.
  EXPECT_EQ(HostAlloc(-1, __FILE__, __LINE__), nullptr);
}

// Arming with 3 lets two allocations succeed and fails the third; HostAllocClear counts just as
// HostAlloc does.
TEST_F(AllocatorTest, FailsExactlyTheNthAllocationFromNow)
{
  host::FailAllocationAfter(3);
  EXPECT_EQ(host::AllocationsBeforeFailure(), 2);
  void* first = HostAlloc(16, __FILE__, __LINE__);
  void* second = HostAllocClear(16, __FILE__, __LINE__);
  EXPECT_EQ(host::AllocationsBeforeFailure(), 0);
  // The line is recorded before the call so that the failure's site can be compared with it.
  const Int32 thirdLine = __LINE__ + 1;
  void* third = HostAlloc(24, __FILE__, thirdLine);
  void* fourth = HostAlloc(16, __FILE__, __LINE__);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);  // one failure only
  // The failure's site is the request it met, not a later one.
  const host::InjectedFailureSite site = host::LastInjectedFailure();
  EXPECT_STREQ(site.file, __FILE__);
  EXPECT_EQ(site.line, thirdLine);
  EXPECT_EQ(site.size, 24);
  // Arming again clears the recorded site.
  host::FailAllocationAfter(2);
  EXPECT_EQ(host::LastInjectedFailure().file, nullptr);  // armed anew: no site yet
  HostFree(first);
  HostFree(second);
  HostFree(fourth);
}

TEST_F(AllocatorTest, FailedResizeKeepsTheOldBlock)
{
  Char* text = NewMem(Char, 4);
  ASSERT_NE(text, nullptr);
  std::memcpy(text, "abc", 4);
  host::FailAllocationAfter(1);
  // A failed resize returns null and leaves the old block and its content in place.
  Char* grown = ReallocMem(text, 1 << 20);
  EXPECT_EQ(grown, nullptr);
  EXPECT_STREQ(text, "abc");
  // The recorded size is the size that was requested.
  EXPECT_EQ(host::LastInjectedFailure().size, 1 << 20);
  DeleteMem(text);
}

// One counter covers every form of operator new: throwing, nothrow, array storage and
// over-aligned.
TEST_F(AllocatorTest, OperatorNewThrowsAndNothrowFormsAnswerNull)
{
  host::FailAllocationAfter(1);
  EXPECT_THROW(Keep(std::make_unique<int>(5)), std::bad_alloc);
  // An operator new request carries no file tag, but its size is recorded.
  EXPECT_EQ(host::LastInjectedFailure().file, nullptr);  // operator new carries no tag
  EXPECT_EQ(host::LastInjectedFailure().size, static_cast<Int64>(sizeof(int)));
  host::FailAllocationAfter(1);
  EXPECT_EQ(new (std::nothrow) int(5), nullptr);
  host::FailAllocationAfter(1);
  EXPECT_THROW({
    std::vector<double> values(100);
    g_sink = values.data();
  }, std::bad_alloc);

  // An over-aligned type makes the aligned form of operator new do the allocation.
  struct alignas(64) Wide
  {
    char bytes[64];
  };
  host::FailAllocationAfter(1);
  EXPECT_THROW(Keep(std::make_unique<Wide>()), std::bad_alloc);
  auto wide = std::make_unique<Wide>();
  Keep(wide);
  // Once disarmed, the aligned allocation succeeds at a multiple of 64.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
}

TEST_F(AllocatorTest, ObjectsOnHostMemory)
{
  struct Pair
  {
    Pair(int a, int b) : sum(a + b) {}
    int sum;
  };
  Pair* pair = NewObj(Pair, 2, 3);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->sum, 5);
  DeleteObj(pair);
  EXPECT_EQ(pair, nullptr);

  host::FailAllocationAfter(1);
  // NewObj answers null when its allocation fails, and DeleteObj accepts that null.
  Pair* none = NewObj(Pair, 1, 1);
  EXPECT_EQ(none, nullptr);
  DeleteObj(none);

  // A constructor that throws gives its block back.
  struct Throws
  {
    Throws() { throw 7; }
  };
  // The live count is read before the throwing construction, so an unreturned block would show as
  // one more.
  const Int64 live = host::GetAllocationStats().liveAllocations;
  EXPECT_THROW(NewObj(Throws), int);
  EXPECT_EQ(host::GetAllocationStats().liveAllocations, live);
}

TEST_F(AllocatorTest, FiguresFollowAllocations)
{
  const host::AllocationStats before = host::GetAllocationStats();
  void* block = HostAlloc(100000, __FILE__, __LINE__);
  ASSERT_NE(block, nullptr);
  const host::AllocationStats during = host::GetAllocationStats();
  // At least 100000 bytes more are in use.
  EXPECT_GE(during.bytesInUse - before.bytesInUse, 100000);
  EXPECT_EQ(during.liveAllocations, before.liveAllocations + 1);
  EXPECT_GT(during.totalAllocations, before.totalAllocations);
  // The peak can never be below what is in use.
  EXPECT_GE(during.peakBytes, during.bytesInUse);
  HostFree(block);
  const host::AllocationStats after = host::GetAllocationStats();
  EXPECT_EQ(after.bytesInUse, before.bytesInUse);
  EXPECT_EQ(after.liveAllocations, before.liveAllocations);

  host::FailAllocationAfter(1);
  EXPECT_EQ(HostAlloc(8, __FILE__, __LINE__), nullptr);
  // An injected failure adds one to failedAllocations.
  EXPECT_EQ(host::GetAllocationStats().failedAllocations, after.failedAllocations + 1);
}

TEST_F(AllocatorTest, ResetDisarmsFailure)
{
  host::FailAllocationAfter(1);
  // Resetting the world disarms the failure, so the next allocation succeeds.
  host::ResetWorld();
  void* block = HostAlloc(8, __FILE__, __LINE__);
  EXPECT_NE(block, nullptr);
  HostFree(block);
}

// Reads the figures from the allocator, then from a fixed in-use value, then from a hook that
// fails.
TEST_F(AllocatorTest, MemoryStatisticsComeFromTheAllocatorOrTheHook)
{
  BaseContainer stat;
  ASSERT_TRUE(GeGetMemoryStat(stat));
  EXPECT_GT(stat.GetInt64(C4D_MEMORY_STAT_MEMORY_INUSE), 0);
  EXPECT_GE(stat.GetInt64(C4D_MEMORY_STAT_MEMORY_PEAK), stat.GetInt64(C4D_MEMORY_STAT_MEMORY_INUSE));
  EXPECT_GT(stat.GetInt64(C4D_MEMORY_STAT_NO_OF_ALLOCATIONS_CURRENT), 0);

  // A fixed in-use value replaces the measured one in the statistics.
  host::SetMemoryInUse(12288);
  BaseContainer fixed;
  ASSERT_TRUE(GeGetMemoryStat(fixed));
  EXPECT_EQ(fixed.GetInt64(C4D_MEMORY_STAT_MEMORY_INUSE), 12288);

  // A hook that answers false makes GeGetMemoryStat fail and leaves the container without entries,
  // so the first index id is NOTOK.
  host::SetMemoryStatHook([](BaseContainer&) { return Bool(false); });
  BaseContainer missing;
  EXPECT_FALSE(GeGetMemoryStat(missing));
  EXPECT_EQ(missing.GetIndexId(0), NOTOK);
}
}  // namespace
