// The host allocator and the global operator new/delete on top of it. This file is
// linked into every program directly (not through the host archive), so that the
// program's own operator new is always this one. Only constant-initialised state is
// used, so it works from static initialisation to process end.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "c4d_memory.h"
#include "host/world.h"

namespace
{
std::atomic<Int64> g_bytesInUse{0};
std::atomic<Int64> g_peakBytes{0};
std::atomic<Int64> g_totalAllocations{0};
std::atomic<Int64> g_liveAllocations{0};
std::atomic<Int64> g_failedAllocations{0};
// Allocations left until the armed failure; 0 when none is armed.
std::atomic<Int64> g_failCountdown{0};
// The allocation the armed failure met last (file and line are constants of the program).
std::atomic<const char*> g_failedFile{nullptr};
std::atomic<Int32> g_failedLine{0};
std::atomic<Int64> g_failedSize{0};

bool InjectedFailure()
{
  Int64 left = g_failCountdown.load();
  while (left > 0)
  {
    if (g_failCountdown.compare_exchange_weak(left, left - 1))
    {
      if (left == 1)
      {
        ++g_failedAllocations;
        return true;
      }
      return false;
    }
  }
  return false;
}

// InjectedFailure for one request, whose site is kept when the failure meets it.
bool InjectedFailureAt(const char* file, Int32 line, Int64 size)
{
  if (!InjectedFailure())
    return false;
  g_failedFile = file;
  g_failedLine = line;
  g_failedSize = size;
  return true;
}

void CountAllocation(void* block)
{
  const Int64 size = static_cast<Int64>(malloc_usable_size(block));
  const Int64 inUse = (g_bytesInUse += size);
  Int64 peak = g_peakBytes.load();
  while (inUse > peak && !g_peakBytes.compare_exchange_weak(peak, inUse))
  {
  }
  ++g_totalAllocations;
  ++g_liveAllocations;
}

void CountFree(void* block)
{
  g_bytesInUse -= static_cast<Int64>(malloc_usable_size(block));
  --g_liveAllocations;
}

// Like the host's memory manager, keeps freed large blocks in the process for reuse: handing
// each back to the system and faulting its pages in again costs more than the work done on a
// text of megabytes (the C library does so above 32 MB, a 10 MB text as code points).
bool KeepLargeBlocks()
{
  constexpr int LargestBlockFromHeap = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, LargestBlockFromHeap);
  mallopt(M_TRIM_THRESHOLD, LargestBlockFromHeap);
  // Every thread allocates from the one heap, and so keeps its blocks too: a thread's own heap
  // grows by a system call every few pages, which made a script run on the COFFEE engine's
  // thread three times slower than on the caller's.
  mallopt(M_ARENA_MAX, 1);
  return true;
}

// One block of at least one byte, or null. `file` and `line`: the tag of a host allocation
// (none for operator new).
void* RawAlloc(std::size_t size, bool clear, std::size_t alignment = 0, const char* file = nullptr, Int32 line = 0)
{
  static const bool largeBlocksKept = KeepLargeBlocks();
  (void)largeBlocksKept;
  if (InjectedFailureAt(file, line, static_cast<Int64>(size)))
    return nullptr;
  if (size == 0)
    size = 1;
  void* block = nullptr;
  if (alignment > alignof(std::max_align_t))
  {
    if (posix_memalign(&block, alignment, size) != 0)
      block = nullptr;
    else if (clear)
      std::memset(block, 0, size);
  }
  else
  {
    block = clear ? std::calloc(1, size) : std::malloc(size);
  }
  if (block)
    CountAllocation(block);
  else
    ++g_failedAllocations;
  return block;
}

void RawFree(void* block)
{
  if (!block)
    return;
  CountFree(block);
  std::free(block);
}

void* NewOrThrow(std::size_t size, std::size_t alignment = 0)
{
  for (;;)
  {
    const bool injected = g_failCountdown.load() == 1;
    if (void* block = RawAlloc(size, false, alignment))
      return block;
    std::new_handler handler = std::get_new_handler();
    if (injected || !handler)
      throw std::bad_alloc();
    handler();
  }
}
}  // namespace

void* HostAlloc(Int64 size, const char* file, Int32 line)
{
  if (size < 0)
    return nullptr;
  return RawAlloc(static_cast<std::size_t>(size), false, 0, file, line);
}

void* HostAllocClear(Int64 size, const char* file, Int32 line)
{
  if (size < 0)
    return nullptr;
  return RawAlloc(static_cast<std::size_t>(size), true, 0, file, line);
}

void* HostRealloc(void* block, Int64 size, const char* file, Int32 line)
{
  if (size < 0)
    return nullptr;
  if (!block)
    return HostAlloc(size, file, line);
  if (InjectedFailureAt(file, line, size))
    return nullptr;
  const Int64 oldSize = static_cast<Int64>(malloc_usable_size(block));
  void* grown = std::realloc(block, size == 0 ? 1 : static_cast<std::size_t>(size));
  if (!grown)
  {
    ++g_failedAllocations;
    return nullptr;
  }
  const Int64 inUse = (g_bytesInUse += static_cast<Int64>(malloc_usable_size(grown)) - oldSize);
  Int64 peak = g_peakBytes.load();
  while (inUse > peak && !g_peakBytes.compare_exchange_weak(peak, inUse))
  {
  }
  ++g_totalAllocations;
  return grown;
}

void HostFree(void* block)
{
  RawFree(block);
}

namespace host
{
AllocationStats GetAllocationStats()
{
  return AllocationStats{g_bytesInUse.load(), g_peakBytes.load(), g_totalAllocations.load(),
                         g_liveAllocations.load(), g_failedAllocations.load()};
}

void ResetAllocationPeak()
{
  g_peakBytes = g_bytesInUse.load();
}

void FailAllocationAfter(Int64 n)
{
  g_failCountdown = n > 0 ? n : 0;
  if (n > 0)
  {
    g_failedFile = nullptr;
    g_failedLine = 0;
    g_failedSize = 0;
  }
}

InjectedFailureSite LastInjectedFailure()
{
  return InjectedFailureSite{g_failedFile.load(), g_failedLine.load(), g_failedSize.load()};
}

Int64 AllocationsBeforeFailure()
{
  const Int64 left = g_failCountdown.load();
  return left > 0 ? left - 1 : 0;
}
}  // namespace host

// Global operator new and delete, all forms.
void* operator new(std::size_t size) { return NewOrThrow(size); }
void* operator new[](std::size_t size) { return NewOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return RawAlloc(size, false); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return RawAlloc(size, false); }
void* operator new(std::size_t size, std::align_val_t al) { return NewOrThrow(size, static_cast<std::size_t>(al)); }
void* operator new[](std::size_t size, std::align_val_t al) { return NewOrThrow(size, static_cast<std::size_t>(al)); }
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept
{
  return RawAlloc(size, false, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept
{
  return RawAlloc(size, false, static_cast<std::size_t>(al));
}
void operator delete(void* block) noexcept { RawFree(block); }
void operator delete[](void* block) noexcept { RawFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { RawFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { RawFree(block); }
void operator delete(void* block, std::size_t) noexcept { RawFree(block); }
void operator delete[](void* block, std::size_t) noexcept { RawFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { RawFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { RawFree(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { RawFree(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { RawFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(block); }
