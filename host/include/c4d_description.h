// Description ids: the path of a parameter as a list of levels, each with an id, a data type
// and a creator. GeData carries a DescID as custom data under CUSTOMDATATYPE_DESCID.
#pragma once

#include <vector>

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
