#include "c4d_description.h"

#include <new>

const DescLevel& DescID::operator[](Int32 pos) const
{
  static const DescLevel none;
  if (pos < 0 || pos >= GetDepth())
    return none;
  return m_levels[static_cast<size_t>(pos)];
}

CustomDataType* DescID::Clone() const
{
  return new (std::nothrow) DescID(*this);
}

Bool DescID::IsEqual(const CustomDataType& other) const
{
  const DescID* id = dynamic_cast<const DescID*>(&other);
  return id != nullptr && *this == *id;
}
