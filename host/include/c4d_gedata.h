// GeData: one value of any host data type, and TriState for values over several objects.
#pragma once

#include <memory>

#include "c4d_basetypes.h"
#include "c4d_file.h"
#include "c4d_string.h"

class BaseContainer;
class BaseDocument;
class BaseList2D;

// Data type ids.
enum : Int32
{
  DA_NIL = 0,
  DA_VOID = 14,
  DA_LONG = 15,
  DA_REAL = 19,
  DA_TIME = 22,
  DA_VECTOR = 23,
  DA_MATRIX = 25,
  DA_LLONG = 26,
  DA_BYTEARRAY = 128,
  DA_STRING = 130,
  DA_FILENAME = 131,
  DA_CONTAINER = 132,
  DA_ALIASLINK = 133,
  DA_MARKER = 256,
  DA_MISSINGPLUG = 257,
  DA_CUSTOMDATATYPE = 1000000,  // custom data type ids start here
};

// Description data types that share a GeData type.
enum : Int32
{
  DTYPE_NONE = 0,
  DTYPE_COLOR = 3,
  DTYPE_SUBCONTAINER = 5,
  DTYPE_LONG = DA_LONG,
  DTYPE_REAL = DA_REAL,
  DTYPE_TIME = DA_TIME,
  DTYPE_VECTOR = DA_VECTOR,
  DTYPE_MATRIX = DA_MATRIX,
  DTYPE_STRING = DA_STRING,
  DTYPE_FILENAME = DA_FILENAME,
  DTYPE_BASELISTLINK = DA_ALIASLINK,
  DTYPE_BOOL = 400006001,
};

// Base of custom data carried by GeData under a custom type id.
class CustomDataType
{
public:
  virtual ~CustomDataType() = default;
  // A copy of this value on the heap (owned by the caller), or null when out of memory.
  virtual CustomDataType* Clone() const = 0;
  virtual Bool IsEqual(const CustomDataType& other) const = 0;
};

class GeData
{
public:
  GeData();
  GeData(const GeData& other);
  GeData(GeData&& other) noexcept;
  GeData& operator=(const GeData& other);
  GeData& operator=(GeData&& other) noexcept;
  ~GeData();

  GeData(Int32 v);
  GeData(Int64 v);
  GeData(Float64 v);
  GeData(const Vector& v);
  GeData(const Matrix& v);
  GeData(const BaseTime& v);
  GeData(const String& v);
  GeData(const Char* v);
  GeData(const Filename& v);
  GeData(const BaseContainer& v);
  GeData(Int32 type, const CustomDataType& data);

  Int32 GetType() const { return m_type; }
  void SetNil();

  void SetInt32(Int32 v);
  void SetInt64(Int64 v);
  void SetFloat(Float64 v);
  void SetVector(const Vector& v);
  void SetMatrix(const Matrix& v);
  void SetTime(const BaseTime& v);
  void SetString(const String& v);
  void SetFilename(const Filename& v);
  void SetContainer(const BaseContainer& v);
  void SetVoid(void* v);
  // A link to a host element (DA_ALIASLINK); null stores an empty link.
  void SetBaseList2D(BaseList2D* object);
  // Stores a copy of `data` (made by its Clone) under the custom type id `type`.
  void SetCustomDataType(Int32 type, const CustomDataType& data);

  // Typed getters. Int32, Int64 and Float values convert into each other (Float is
  // truncated toward zero and clamped to the integer type's range); any other type
  // answers the getter's default.
  Int32 GetInt32() const;
  Int64 GetInt64() const;
  Bool GetBool() const { return GetInt32() != 0; }
  Float64 GetFloat() const;
  Vector GetVector() const;
  Matrix GetMatrix() const;
  BaseTime GetTime() const;
  const String& GetString() const;
  Filename GetFilename() const;
  // The container held, or null when this is no container.
  BaseContainer* GetContainer() const;
  void* GetVoid() const;
  // The linked element while it exists; null for a link to an element that is gone and
  // for any other type. The document and type arguments play no part in the stand-in.
  BaseList2D* GetLink(const BaseDocument* document = nullptr, Int32 instanceOf = 0) const;
  // The custom data when this holds that custom type, else null.
  CustomDataType* GetCustomDataType(Int32 type) const;

  Bool operator==(const GeData& o) const;
  Bool operator!=(const GeData& o) const { return !(*this == o); }

private:
  void Clear();

  Int32 m_type = DA_NIL;
  Int64 m_int = 0;                 // DA_LONG, DA_LLONG
  Float64 m_float = 0.0;           // DA_REAL
  void* m_void = nullptr;          // DA_VOID
  Vector m_vector;                 // DA_VECTOR
  Matrix m_matrix;                 // DA_MATRIX
  BaseTime m_time;                 // DA_TIME
  String m_string;                 // DA_STRING, DA_FILENAME
  std::unique_ptr<BaseContainer> m_container;   // DA_CONTAINER
  std::unique_ptr<CustomDataType> m_custom;     // custom types
};

// Value of a parameter over several objects: either all values are equal (GetValue is
// that value) or they differ (GetTri is true).
template <typename T>
class TriState
{
public:
  TriState() = default;
  explicit TriState(const T& value) { Add(value); }

  void Add(const T& value)
  {
    if (m_empty)
    {
      m_value = value;
      m_empty = false;
    }
    else if (!(m_value == value))
    {
      m_differing = true;
    }
  }
  // The first value added (the default value while empty).
  const T& GetValue() const { return m_value; }
  // True when the values added differ.
  Bool GetTri() const { return m_differing; }
  Bool IsEmpty() const { return m_empty; }

private:
  T m_value{};
  Bool m_empty = true;
  Bool m_differing = false;
};
