// Host elements and the active document.
#include <map>

#include "world_state.h"

namespace
{
// Live elements by address, with their serials: what links resolve against.
std::map<const void*, UInt64>& LiveElements()
{
  // The map is allocated once and never freed, so elements destroyed during static destruction
  // still find it.
  static auto* live = new std::map<const void*, UInt64>();
  return *live;
}

// Each new element takes the next serial. An address reused after a deletion carries a new serial,
// so a link to the old element no longer resolves.
UInt64 g_nextSerial = 1;
}  // namespace

BaseList2D::BaseList2D() : m_serial(g_nextSerial++)
{
  LiveElements()[this] = m_serial;
}

BaseList2D::~BaseList2D()
{
  LiveElements().erase(this);
}

BaseList2D* BaseList2D::Resolve(const void* address, UInt64 serial)
{
  const auto found = LiveElements().find(address);
  // A null answer means the address is not live, or is now held by a different element with
  // another serial.
  if (found == LiveElements().end() || found->second != serial)
    return nullptr;
  return static_cast<BaseList2D*>(const_cast<void*>(address));
}

BaseDocument* GetActiveDocument()
{
  host::World& world = host::GetWorld();
  // The active document is created on first use and named "Untitled 1".
  if (!world.activeDocument)
  {
    world.activeDocument = std::make_unique<BaseDocument>();
    world.activeDocument->SetName(String("Untitled 1"));
  }
  return world.activeDocument.get();
}
