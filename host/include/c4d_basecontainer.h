// BaseContainer: an ordered list of (id, GeData) entries with its own id.
#pragma once

#include <vector>

#include "c4d_gedata.h"

enum COPYFLAGS
{
  COPYFLAGS_0 = 0,
};
class AliasTrans;

class BaseContainer
{
public:
  BaseContainer() = default;
  explicit BaseContainer(Int32 id) : m_id(id) {}
  BaseContainer(const BaseContainer&) = default;
  BaseContainer(BaseContainer&&) noexcept = default;
  BaseContainer& operator=(const BaseContainer&) = default;
  BaseContainer& operator=(BaseContainer&&) noexcept = default;

  // A container on the host allocator (null when out of memory); release with Free.
  static BaseContainer* Alloc(Int32 id = 0);
  static void Free(BaseContainer*& bc);

  Int32 GetId() const { return m_id; }
  void SetId(Int32 id) { m_id = id; }

  // A copy on the host allocator (release with Free), or null.
  BaseContainer* GetClone(COPYFLAGS flags = COPYFLAGS_0, AliasTrans* trans = nullptr) const;
  // Makes `dest` an exact copy (id included); false when `dest` is null.
  Bool CopyTo(BaseContainer* dest, COPYFLAGS flags = COPYFLAGS_0, AliasTrans* trans = nullptr) const;
  // Removes every entry (the id stays).
  void FlushAll() { m_entries.clear(); }
  // Sets every entry of `src` into this container (SetData semantics, in src's order).
  void MergeContainer(const BaseContainer& src);

  // Appends an entry, even when the id exists already; answers the stored value.
  GeData* InsData(Int32 id, const GeData& value);
  // Replaces the value of the first entry with this id, or appends one; answers the
  // stored value. A sub-container replaced by a container keeps its address.
  GeData* SetData(Int32 id, const GeData& value);

  void SetInt32(Int32 id, Int32 v) { SetData(id, GeData(v)); }
  void SetUInt32(Int32 id, UInt32 v) { SetData(id, GeData(static_cast<Int32>(v))); }
  // Bool is stored as an Int32 0 or 1.
  void SetBool(Int32 id, Bool v) { SetData(id, GeData(static_cast<Int32>(v ? 1 : 0))); }
  void SetInt64(Int32 id, Int64 v) { SetData(id, GeData(v)); }
  void SetFloat(Int32 id, Float64 v) { SetData(id, GeData(v)); }
  void SetVector(Int32 id, const Vector& v) { SetData(id, GeData(v)); }
  void SetMatrix(Int32 id, const Matrix& v) { SetData(id, GeData(v)); }
  void SetTime(Int32 id, const BaseTime& v) { SetData(id, GeData(v)); }
  void SetString(Int32 id, const String& v) { SetData(id, GeData(v)); }
  void SetFilename(Int32 id, const Filename& v) { SetData(id, GeData(v)); }
  void SetContainer(Int32 id, const BaseContainer& v) { SetData(id, GeData(v)); }
  void SetVoid(Int32 id, void* v);

  // Typed getters: the value of the first entry with this id, converted as GeData's
  // getters do, or `def` when there is no such entry or the type does not convert.
  Int32 GetInt32(Int32 id, Int32 def = 0) const;
  UInt32 GetUInt32(Int32 id, UInt32 def = 0) const { return static_cast<UInt32>(GetInt32(id, static_cast<Int32>(def))); }
  Bool GetBool(Int32 id, Bool def = false) const { return GetInt32(id, def ? 1 : 0) != 0; }
  Int64 GetInt64(Int32 id, Int64 def = 0) const;
  Float64 GetFloat(Int32 id, Float64 def = 0.0) const;
  Vector GetVector(Int32 id, const Vector& def = Vector()) const;
  Matrix GetMatrix(Int32 id, const Matrix& def = Matrix()) const;
  BaseTime GetTime(Int32 id, const BaseTime& def = BaseTime()) const;
  String GetString(Int32 id, const String& def = String()) const;
  Filename GetFilename(Int32 id, const Filename& def = Filename()) const;
  // A copy of the sub-container (an empty container when there is none).
  BaseContainer GetContainer(Int32 id) const;
  // The sub-container itself, or null. The pointer stays valid while the entry lives.
  BaseContainer* GetContainerInstance(Int32 id);
  const BaseContainer* GetContainerInstance(Int32 id) const;
  void* GetVoid(Int32 id, void* def = nullptr) const;
  CustomDataType* GetCustomDataType(Int32 id, Int32 type) const;

  // The value of the first entry with this id (a nil value when there is none).
  const GeData& GetData(Int32 id) const;
  // The value of the first entry with this id, or null.
  const GeData* GetDataPointer(Int32 id) const;
  GeData* GetDataPointer(Int32 id);
  // The data type of the first entry with this id (DA_NIL when none).
  Int32 GetType(Int32 id) const;

  // Removes the first entry with this id; false when there is none.
  Bool RemoveData(Int32 id);
  Bool RemoveIndex(Int32 index);
  // Index of the first entry with this id, or NOTOK.
  Int32 FindIndex(Int32 id) const;

  // The id of the entry at `index`, or NOTOK past the end (or below 0).
  Int32 GetIndexId(Int32 index) const;
  // The value of the entry at `index`, or null.
  GeData* GetIndexData(Int32 index);
  const GeData* GetIndexData(Int32 index) const;

  // Same id and the same entries in the same order.
  Bool operator==(const BaseContainer& o) const;
  Bool operator!=(const BaseContainer& o) const { return !(*this == o); }

private:
  struct Entry
  {
    Int32 id;
    GeData data;
    Bool operator==(const Entry& o) const { return id == o.id && data == o.data; }
  };
  Entry* FindEntry(Int32 id);
  const Entry* FindEntry(Int32 id) const;

  Int32 m_id = 0;
  std::vector<Entry> m_entries;
};
