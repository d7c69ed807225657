// Host objects and documents, as far as plugins link to them: a named list element and the
// document the user works in.
#pragma once

#include "c4d_basetypes.h"
#include "c4d_string.h"

// A named element of the host's scene lists. Links (GeData::SetBaseList2D) to an element
// answer null once it has been destroyed.
class BaseList2D
{
public:
  BaseList2D();
  virtual ~BaseList2D();
  BaseList2D(const BaseList2D&) = delete;
  BaseList2D& operator=(const BaseList2D&) = delete;

  const String& GetName() const { return m_name; }
  void SetName(const String& name) { m_name = name; }
  // A number that no other element made during the process's life has.
  UInt64 GetSerial() const { return m_serial; }

  // The element with that address and serial while it exists, else null.
  static BaseList2D* Resolve(const void* address, UInt64 serial);

private:
  String m_name;
  UInt64 m_serial;
};

class BaseDocument : public BaseList2D
{
public:
  BaseDocument() = default;
};

// The document the user works in; the stand-in keeps one per world ("Untitled 1").
BaseDocument* GetActiveDocument();
