// Description ids: the path of a parameter as a list of levels, each with an id, a data type
// and a creator. GeData carries a DescID as custom data under CUSTOMDATATYPE_DESCID.
#pragma once

#include <map>
#include <vector>

#include "c4d_basecontainer.h"
#include "c4d_gedata.h"

constexpr Int32 CUSTOMDATATYPE_DESCID = 1000486;

struct DescLevel
{
  Int32 id = 0;
  Int32 dtype = 0;
  Int32 creator = 0;

  DescLevel() = default;
  DescLevel(Int32 levelId, Int32 dataType = 0, Int32 creatorId = 0) : id(levelId), dtype(dataType), creator(creatorId) {}
  Bool operator==(const DescLevel& o) const { return id == o.id && dtype == o.dtype && creator == o.creator; }
  Bool operator!=(const DescLevel& o) const { return !(*this == o); }
};

class DescID : public CustomDataType
{
public:
  DescID() = default;
  DescID(const DescLevel& first) : m_levels{first} {}
  DescID(const DescLevel& first, const DescLevel& second) : m_levels{first, second} {}

  // Number of levels (0 for an empty id).
  Int32 GetDepth() const { return static_cast<Int32>(m_levels.size()); }
  // The level at `pos`; a level of zeros outside the id.
  const DescLevel& operator[](Int32 pos) const;
  void SetId(const DescLevel& first) { m_levels.assign(1, first); }
  void PushId(const DescLevel& level) { m_levels.push_back(level); }
  void PopId()
  {
    if (!m_levels.empty())
      m_levels.pop_back();
  }

  Bool operator==(const DescID& o) const { return m_levels == o.m_levels; }
  Bool operator!=(const DescID& o) const { return !(*this == o); }

  CustomDataType* Clone() const override;
  Bool IsEqual(const CustomDataType& other) const override;

private:
  std::vector<DescLevel> m_levels;
};

// Flags of a node's description and parameter calls (several may be combined).
using DESCFLAGS_DESC = Int32;
constexpr DESCFLAGS_DESC DESCFLAGS_DESC_0 = 0;
constexpr DESCFLAGS_DESC DESCFLAGS_DESC_LOADED = 2;
constexpr DESCFLAGS_DESC DESCFLAGS_DESC_NEEDDEFAULTVALUE = 0x20;
using DESCFLAGS_GET = Int32;
constexpr DESCFLAGS_GET DESCFLAGS_GET_0 = 0;
constexpr DESCFLAGS_GET DESCFLAGS_GET_PARAM_GET = 2;
using DESCFLAGS_SET = Int32;
constexpr DESCFLAGS_SET DESCFLAGS_SET_0 = 0;
constexpr DESCFLAGS_SET DESCFLAGS_SET_PARAM_SET = 2;
using DESCFLAGS_ENABLE = Int32;
constexpr DESCFLAGS_ENABLE DESCFLAGS_ENABLE_0 = 0;

// The parameters of a node as its description resource lays them out. The stand-in holds
// the resources of the registered preference pages; a description keeps the default value
// each parameter is given.
class Description
{
public:
  // Loads the resource of a node type; false when the host has none for it.
  Bool LoadDescription(Int32 nodeType);
  // The node type whose resource was loaded last (0 before any).
  Int32 LoadedType() const { return m_type; }

  void SetParameterDefault(Int32 id, const GeData& value) { m_defaults[id] = value; }
  // The default value of a parameter, or null when the description gives none.
  const GeData* GetParameterDefault(Int32 id) const;

private:
  Int32 m_type = 0;
  std::map<Int32, GeData> m_defaults;
};

// A preference's default: stored in `prefs` under `id` unless a value of the same type is
// there already, or, when a description is given, made that description's default instead.
void InitPrefsValue(BaseContainer& prefs, Int32 id, const GeData& value, Description* description);
