/*
 * Backs parameter descriptions. DescID gives bounds-checked access to its levels and can be cloned
 * and compared as custom data. Description holds default values for the preference page type it
 * was last loaded for. InitPrefsValue sends a value into those defaults when a description is
 * passed, and otherwise into the preferences container.
 */
#include "c4d_description.h"

#include "c4d_plugin.h"

#include <new>

const DescLevel& DescID::operator[](Int32 pos) const
{
  // Any position that is negative or at least the depth gets this shared default level, so nothing
  // reads past m_levels.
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

Bool Description::LoadDescription(Int32 nodeType)
{
  // The stand-in has a resource for every registered preference page.
  if (nodeType <= 0 || !FindPreferencePage(nodeType))
    return false;
  // Switching to another page type drops the old defaults; reloading the same type keeps them.
  if (nodeType != m_type)
    m_defaults.clear();
  m_type = nodeType;
  return true;
}

const GeData* Description::GetParameterDefault(Int32 id) const
{
  auto found = m_defaults.find(id);
  return found == m_defaults.end() ? nullptr : &found->second;
}

void InitPrefsValue(BaseContainer& prefs, Int32 id, const GeData& value, Description* description)
{
  if (description) {
    description->SetParameterDefault(id, value);
    return;
  }
  const GeData* stored = prefs.GetDataPointer(id);
  // An existing entry of the same type is kept, so a stored setting survives; a missing or
  // differently typed entry is replaced.
  if (!stored || stored->GetType() != value.GetType())
    prefs.SetData(id, value);
}
