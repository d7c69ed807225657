// BaseContainer: ordered (id, value) entries.
#include "c4d_basecontainer.h"
#include "c4d_memory.h"

namespace
{
// The empty GeData that GetData answers for an absent id; it is built on first use and shared by
// every container.
const GeData& NilData()
{
  static const GeData nil;
  return nil;
}
}  // namespace

BaseContainer* BaseContainer::Alloc(Int32 id) { return NewObj(BaseContainer, id); }

void BaseContainer::Free(BaseContainer*& bc) { DeleteObj(bc); }

// The copy flags and the alias translator are ignored, and the whole container is copied.
BaseContainer* BaseContainer::GetClone(COPYFLAGS, AliasTrans*) const { return NewObj(BaseContainer, *this); }

Bool BaseContainer::CopyTo(BaseContainer* dest, COPYFLAGS, AliasTrans*) const
{
  // A null destination answers false; copying a container onto itself changes nothing and answers
  // true.
  if (!dest)
    return false;
  if (dest != this)
    *dest = *this;
  return true;
}

// Ids already present are overwritten in place and keep their position; new ids are appended in
// the order they appear in src.
void BaseContainer::MergeContainer(const BaseContainer& src)
{
  const BaseContainer copy(src);  // src may be this container or live inside it
  for (const Entry& entry : copy.m_entries)
    SetData(entry.id, entry.data);
}

GeData* BaseContainer::InsData(Int32 id, const GeData& value)
{
  // push_back may reallocate m_entries, which would leave value dangling if it referred into them.
  // The copy is therefore taken before the push. The pointer answered stays valid only until the
  // next insertion or removal.
  GeData copy(value);  // value may live in this container
  // No search is made for the id, so InsData can create duplicates; every lookup then sees the
  // first of them.
  m_entries.push_back(Entry{id, std::move(copy)});
  return &m_entries.back().data;
}

GeData* BaseContainer::SetData(Int32 id, const GeData& value)
{
  // Only the first entry with this id is replaced; when no entry has the id, a new one is
  // appended.
  if (Entry* entry = FindEntry(id))
  {
    entry->data = value;
    return &entry->data;
  }
  return InsData(id, value);
}

void BaseContainer::SetVoid(Int32 id, void* v)
{
  GeData data;
  data.SetVoid(v);
  SetData(id, data);
}

// A linear scan that answers the first match, so lookups cost time in proportion to the number of
// entries.
BaseContainer::Entry* BaseContainer::FindEntry(Int32 id)
{
  for (Entry& entry : m_entries)
  {
    if (entry.id == id)
      return &entry;
  }
  return nullptr;
}

const BaseContainer::Entry* BaseContainer::FindEntry(Int32 id) const
{
  // The const overload reuses the non-const search, which modifies nothing.
  return const_cast<BaseContainer*>(this)->FindEntry(id);
}

namespace
{
// The numeric getters accept any of these three types and leave the conversion to GeData; other
// types and absent ids answer def.
bool IsNumber(Int32 type) { return type == DA_LONG || type == DA_LLONG || type == DA_REAL; }
}  // namespace

Int32 BaseContainer::GetInt32(Int32 id, Int32 def) const
{
  const Entry* entry = FindEntry(id);
  return entry && IsNumber(entry->data.GetType()) ? entry->data.GetInt32() : def;
}

Int64 BaseContainer::GetInt64(Int32 id, Int64 def) const
{
  const Entry* entry = FindEntry(id);
  return entry && IsNumber(entry->data.GetType()) ? entry->data.GetInt64() : def;
}

Float64 BaseContainer::GetFloat(Int32 id, Float64 def) const
{
  const Entry* entry = FindEntry(id);
  return entry && IsNumber(entry->data.GetType()) ? entry->data.GetFloat() : def;
}

Vector BaseContainer::GetVector(Int32 id, const Vector& def) const
{
  const Entry* entry = FindEntry(id);
  // Non-numeric getters need an exact type match, with no conversion.
  return entry && entry->data.GetType() == DA_VECTOR ? entry->data.GetVector() : def;
}

Matrix BaseContainer::GetMatrix(Int32 id, const Matrix& def) const
{
  const Entry* entry = FindEntry(id);
  return entry && entry->data.GetType() == DA_MATRIX ? entry->data.GetMatrix() : def;
}

BaseTime BaseContainer::GetTime(Int32 id, const BaseTime& def) const
{
  const Entry* entry = FindEntry(id);
  return entry && entry->data.GetType() == DA_TIME ? entry->data.GetTime() : def;
}

String BaseContainer::GetString(Int32 id, const String& def) const
{
  const Entry* entry = FindEntry(id);
  return entry && entry->data.GetType() == DA_STRING ? entry->data.GetString() : def;
}

Filename BaseContainer::GetFilename(Int32 id, const Filename& def) const
{
  const Entry* entry = FindEntry(id);
  return entry && entry->data.GetType() == DA_FILENAME ? entry->data.GetFilename() : def;
}

// A copy is answered; an id that is absent or holds no container gives an empty container.
BaseContainer BaseContainer::GetContainer(Int32 id) const
{
  const BaseContainer* sub = GetContainerInstance(id);
  return sub ? *sub : BaseContainer();
}

BaseContainer* BaseContainer::GetContainerInstance(Int32 id)
{
  Entry* entry = FindEntry(id);
  // The pointer leads into the entry and becomes invalid once that entry is removed or the entries
  // reallocate.
  return entry ? entry->data.GetContainer() : nullptr;
}

const BaseContainer* BaseContainer::GetContainerInstance(Int32 id) const
{
  const Entry* entry = FindEntry(id);
  return entry ? entry->data.GetContainer() : nullptr;
}

void* BaseContainer::GetVoid(Int32 id, void* def) const
{
  const Entry* entry = FindEntry(id);
  return entry && entry->data.GetType() == DA_VOID ? entry->data.GetVoid() : def;
}

CustomDataType* BaseContainer::GetCustomDataType(Int32 id, Int32 type) const
{
  const Entry* entry = FindEntry(id);
  // The check of the custom type is left to GeData.
  return entry ? entry->data.GetCustomDataType(type) : nullptr;
}

const GeData& BaseContainer::GetData(Int32 id) const
{
  const Entry* entry = FindEntry(id);
  // Because an absent id answers the shared nil data, GetType of an absent id answers the type of
  // that nil data.
  return entry ? entry->data : NilData();
}

const GeData* BaseContainer::GetDataPointer(Int32 id) const
{
  const Entry* entry = FindEntry(id);
  return entry ? &entry->data : nullptr;
}

GeData* BaseContainer::GetDataPointer(Int32 id)
{
  Entry* entry = FindEntry(id);
  return entry ? &entry->data : nullptr;
}

Int32 BaseContainer::GetType(Int32 id) const { return GetData(id).GetType(); }

// Only the first entry with the id is removed; an absent id gives NOTOK, which RemoveIndex
// rejects, so the answer is false.
Bool BaseContainer::RemoveData(Int32 id) { return RemoveIndex(FindIndex(id)); }

Bool BaseContainer::RemoveIndex(Int32 index)
{
  if (index < 0 || index >= static_cast<Int32>(m_entries.size()))
    return false;
  // Erasing keeps the order, and each later entry's index drops by one.
  m_entries.erase(m_entries.begin() + index);
  return true;
}

Int32 BaseContainer::FindIndex(Int32 id) const
{
  for (std::size_t i = 0; i < m_entries.size(); ++i)
  {
    if (m_entries[i].id == id)
      return static_cast<Int32>(i);
  }
  return NOTOK;
}

Int32 BaseContainer::GetIndexId(Int32 index) const
{
  if (index < 0 || index >= static_cast<Int32>(m_entries.size()))
    return NOTOK;
  return m_entries[static_cast<std::size_t>(index)].id;
}

GeData* BaseContainer::GetIndexData(Int32 index)
{
  if (index < 0 || index >= static_cast<Int32>(m_entries.size()))
    return nullptr;
  return &m_entries[static_cast<std::size_t>(index)].data;
}

const GeData* BaseContainer::GetIndexData(Int32 index) const
{
  return const_cast<BaseContainer*>(this)->GetIndexData(index);
}

// Equal containers need the same id and the same entries in the same order, so the same values
// inserted in a different order compare unequal.
Bool BaseContainer::operator==(const BaseContainer& o) const
{
  return m_id == o.m_id && m_entries == o.m_entries;
}
