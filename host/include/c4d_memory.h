// The host allocator. Every block is tagged with the source file and line that asked for
// it; a failed request answers null (the global operator new, which runs on the same
// allocator, throws std::bad_alloc instead).
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "c4d_basetypes.h"

// Uncleared block of `size` bytes, or null.
void* HostAlloc(Int64 size, const char* file, Int32 line);
// Zero-filled block of `size` bytes, or null.
void* HostAllocClear(Int64 size, const char* file, Int32 line);
// Resizes `block` to `size` bytes (a null block allocates). On failure answers null and
// leaves the old block untouched.
void* HostRealloc(void* block, Int64 size, const char* file, Int32 line);
// Returns a block to the host; null is ignored.
void HostFree(void* block);

// Typed forms: NewMem(Int32, 10) gives room for ten Int32s (or null).
#define NewMem(T, count) static_cast<T*>(HostAlloc(static_cast<Int64>(sizeof(T)) * static_cast<Int64>(count), __FILE__, __LINE__))
#define NewMemClear(T, count) static_cast<T*>(HostAllocClear(static_cast<Int64>(sizeof(T)) * static_cast<Int64>(count), __FILE__, __LINE__))
// Resizes a typed block to `count` elements; null on failure (the old block stays valid).
#define ReallocMem(ptr, count) HostReallocTyped((ptr), static_cast<Int64>(count), __FILE__, __LINE__)

template <typename T>
T* HostReallocTyped(T* block, Int64 count, const char* file, Int32 line)
{
  return static_cast<T*>(HostRealloc(block, static_cast<Int64>(sizeof(T)) * count, file, line));
}

// Frees a block from NewMem/NewMemClear/ReallocMem and sets the pointer to null.
template <typename T>
void DeleteMem(T*& block)
{
  HostFree(const_cast<void*>(static_cast<const void*>(block)));
  block = nullptr;
}

// Objects on the host allocator: NewObj(T, args...) constructs in a fresh block and
// answers null when no memory is left (a constructor that throws frees the block and
// lets the exception through); NewObjClear constructs in zero-filled memory;
// DeleteObj destroys, frees and sets the pointer to null.
template <typename T, typename... Args>
T* HostNewObj(bool clear, const char* file, Int32 line, Args&&... args)
{
  void* block = clear ? HostAllocClear(sizeof(T), file, line) : HostAlloc(sizeof(T), file, line);
  if (!block)
    return nullptr;
  try
  {
    return new (block) T(std::forward<Args>(args)...);
  }
  catch (...)
  {
    HostFree(block);
    throw;
  }
}

#define NewObj(T, ...) HostNewObj<T>(false, __FILE__, __LINE__, ##__VA_ARGS__)
#define NewObjClear(T, ...) HostNewObj<T>(true, __FILE__, __LINE__, ##__VA_ARGS__)

template <typename T>
void DeleteObj(T*& object)
{
  if (object)
  {
    object->~T();
    HostFree(const_cast<void*>(static_cast<const void*>(object)));
  }
  object = nullptr;
}

// Owns an object made by the class's static Alloc() and releases it with its static
// Free(T*&), e.g. AutoAlloc<BaseFile> file; if (!file) ...
template <typename T>
class AutoAlloc
{
public:
  AutoAlloc() : m_object(T::Alloc()) {}
  ~AutoAlloc() { T::Free(m_object); }
  AutoAlloc(const AutoAlloc&) = delete;
  AutoAlloc& operator=(const AutoAlloc&) = delete;

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  operator T*() const { return m_object; }
  // Gives up ownership.
  T* Release()
  {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }

private:
  T* m_object;
};
