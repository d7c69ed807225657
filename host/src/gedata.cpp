// GeData: a tagged value of any host data type.
#include <cmath>
#include <limits>

#include "c4d_basecontainer.h"
#include "c4d_basedocument.h"
#include "c4d_gedata.h"

namespace
{
// Clamps instead of making an out-of-range cast: NaN gives 0, 3e9 as Int32 gives 2147483647, and
// fractions truncate toward zero.
template <typename T>
T FloatToInteger(Float64 v)
{
  if (std::isnan(v))
    return 0;
  if (v <= static_cast<Float64>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  // Compared as Float64, the Int64 maximum rounds up to 2^63, so >= also catches values that would
  // not fit.
  if (v >= static_cast<Float64>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

const String& EmptyString()
{
  // GetString returns a reference, so a non-string value needs a long-lived empty string to refer
  // to.
  static const String empty;
  return empty;
}
}  // namespace

GeData::GeData() = default;
GeData::~GeData() = default;

// Copy and move construction reuse the assignments, starting from default (nil) members.
GeData::GeData(const GeData& other) { *this = other; }

GeData::GeData(GeData&& other) noexcept { *this = std::move(other); }

GeData& GeData::operator=(const GeData& other)
{
  if (this == &other)
    return *this;
  // Copy what may live inside this value before it changes (a container assigned one of
  // its own entries).
  std::unique_ptr<BaseContainer> container;
  if (other.m_container)
    container = std::make_unique<BaseContainer>(*other.m_container);
  std::unique_ptr<CustomDataType> custom;
  if (other.m_custom)
  {
    // Custom data is deep-copied through Clone, and a null clone is reported as bad_alloc.
    custom.reset(other.m_custom->Clone());
    if (!custom)
      throw std::bad_alloc();
  }
  // Assigning a container onto a container reuses the existing BaseContainer, so pointers taken
  // from GetContainer stay valid.
  if (m_type == DA_CONTAINER && other.m_type == DA_CONTAINER && m_container)
  {
    *m_container = std::move(*container);  // the sub-container keeps its address
    return *this;
  }
  // Every field is copied, not only the one the type uses, so this value matches the source field
  // for field.
  Clear();
  m_type = other.m_type;
  m_int = other.m_int;
  m_float = other.m_float;
  m_void = other.m_void;
  m_vector = other.m_vector;
  m_matrix = other.m_matrix;
  m_time = other.m_time;
  m_string = other.m_string;
  m_container = std::move(container);
  m_custom = std::move(custom);
  return *this;
}

GeData& GeData::operator=(GeData&& other) noexcept
{
  if (this == &other)
    return *this;
  m_type = other.m_type;
  m_int = other.m_int;
  m_float = other.m_float;
  m_void = other.m_void;
  m_vector = other.m_vector;
  m_matrix = other.m_matrix;
  m_time = other.m_time;
  m_string = std::move(other.m_string);
  m_container = std::move(other.m_container);
  m_custom = std::move(other.m_custom);
  // The source is left nil rather than holding leftover scalars.
  other.Clear();
  return *this;
}

GeData::GeData(Int32 v) { SetInt32(v); }
GeData::GeData(Int64 v) { SetInt64(v); }
GeData::GeData(Float64 v) { SetFloat(v); }
GeData::GeData(const Vector& v) { SetVector(v); }
GeData::GeData(const Matrix& v) { SetMatrix(v); }
GeData::GeData(const BaseTime& v) { SetTime(v); }
GeData::GeData(const String& v) { SetString(v); }
GeData::GeData(const Char* v) { SetString(String(v)); }
GeData::GeData(const Filename& v) { SetFilename(v); }
GeData::GeData(const BaseContainer& v) { SetContainer(v); }
GeData::GeData(Int32 type, const CustomDataType& data) { SetCustomDataType(type, data); }

void GeData::Clear()
{
  m_type = DA_NIL;
  m_int = 0;
  m_float = 0.0;
  m_void = nullptr;
  m_vector = Vector();
  m_matrix = Matrix();
  m_time = BaseTime();
  m_string = String();
  m_container.reset();
  m_custom.reset();
}

void GeData::SetNil() { Clear(); }

void GeData::SetInt32(Int32 v)
{
  Clear();
  m_type = DA_LONG;
  m_int = v;
}

void GeData::SetInt64(Int64 v)
{
  Clear();
  m_type = DA_LLONG;
  m_int = v;
}

void GeData::SetFloat(Float64 v)
{
  Clear();
  m_type = DA_REAL;
  m_float = v;
}

void GeData::SetVector(const Vector& v)
{
  Clear();
  m_type = DA_VECTOR;
  m_vector = v;
}

void GeData::SetMatrix(const Matrix& v)
{
  Clear();
  m_type = DA_MATRIX;
  m_matrix = v;
}

void GeData::SetTime(const BaseTime& v)
{
  Clear();
  m_type = DA_TIME;
  m_time = v;
}

void GeData::SetString(const String& v)
{
  // Copying first keeps v usable when it refers to this value's own string, which Clear resets.
  String copy(v);
  Clear();
  m_type = DA_STRING;
  m_string = std::move(copy);
}

void GeData::SetFilename(const Filename& v)
{
  String copy(v.GetString());
  Clear();
  m_type = DA_FILENAME;
  m_string = std::move(copy);
}

void GeData::SetContainer(const BaseContainer& v)
{
  // Built in a temporary and then assigned, so a container already held here keeps its address,
  // and v may be one of its own entries.
  GeData value;
  value.m_type = DA_CONTAINER;
  value.m_container = std::make_unique<BaseContainer>(v);
  *this = value;
}

void GeData::SetVoid(void* v)
{
  Clear();
  m_type = DA_VOID;
  m_void = v;
}

void GeData::SetCustomDataType(Int32 type, const CustomDataType& data)
{
  // Cloned before Clear, so a failed clone leaves this value unchanged.
  std::unique_ptr<CustomDataType> copy(data.Clone());
  if (!copy)
    throw std::bad_alloc();
  Clear();
  m_type = type;
  m_custom = std::move(copy);
}

Int32 GeData::GetInt32() const
{
  switch (m_type)
  {
  case DA_LONG:
    return static_cast<Int32>(m_int);
  case DA_LLONG:
    // Int64 values are clamped to the Int32 range: 5000000000 gives 2147483647.
    return m_int < std::numeric_limits<Int32>::min()   ? std::numeric_limits<Int32>::min()
           : m_int > std::numeric_limits<Int32>::max() ? std::numeric_limits<Int32>::max()
                                                       : static_cast<Int32>(m_int);
  case DA_REAL:
    return FloatToInteger<Int32>(m_float);
  default:
    // Non-numeric types read as 0.
    return 0;
  }
}

Int64 GeData::GetInt64() const
{
  switch (m_type)
  {
  case DA_LONG:
  case DA_LLONG:
    return m_int;
  case DA_REAL:
    return FloatToInteger<Int64>(m_float);
  default:
    return 0;
  }
}

Float64 GeData::GetFloat() const
{
  switch (m_type)
  {
  case DA_LONG:
  case DA_LLONG:
    return static_cast<Float64>(m_int);
  case DA_REAL:
    return m_float;
  default:
    return 0.0;
  }
}

Vector GeData::GetVector() const { return m_type == DA_VECTOR ? m_vector : Vector(); }
Matrix GeData::GetMatrix() const { return m_type == DA_MATRIX ? m_matrix : Matrix(); }
BaseTime GeData::GetTime() const { return m_type == DA_TIME ? m_time : BaseTime(); }
const String& GeData::GetString() const { return m_type == DA_STRING ? m_string : EmptyString(); }
Filename GeData::GetFilename() const { return m_type == DA_FILENAME ? Filename(m_string) : Filename(); }
BaseContainer* GeData::GetContainer() const { return m_type == DA_CONTAINER ? m_container.get() : nullptr; }
void* GeData::GetVoid() const { return m_type == DA_VOID ? m_void : nullptr; }

// A link keeps the element's address and serial, so that it answers null (and never a stale
// pointer) once the element is gone, even when a new one takes the same address.
void GeData::SetBaseList2D(BaseList2D* object)
{
  Clear();
  m_type = DA_ALIASLINK;
  m_void = object;
  // A null object stores serial 0.
  m_int = object ? static_cast<Int64>(object->GetSerial()) : 0;
}

BaseList2D* GeData::GetLink(const BaseDocument*, Int32) const
{
  if (m_type != DA_ALIASLINK)
    return nullptr;
  return BaseList2D::Resolve(m_void, static_cast<UInt64>(m_int));
}

CustomDataType* GeData::GetCustomDataType(Int32 type) const
{
  return m_type == type && m_custom ? m_custom.get() : nullptr;
}

Bool GeData::operator==(const GeData& o) const
{
  if (m_type != o.m_type)
    return false;
  // Custom values compare through IsEqual, and a custom value never matches one without custom
  // data.
  if (m_custom || o.m_custom)
    return m_custom && o.m_custom && m_custom->IsEqual(*o.m_custom);
  switch (m_type)
  {
  case DA_NIL:
    return true;
  case DA_LONG:
  case DA_LLONG:
    return m_int == o.m_int;
  case DA_REAL:
    // NaN never equals itself here, just as with plain floats.
    return m_float == o.m_float;
  case DA_VOID:
    return m_void == o.m_void;
  case DA_ALIASLINK:
    return m_void == o.m_void && m_int == o.m_int;
  case DA_VECTOR:
    return m_vector == o.m_vector;
  case DA_MATRIX:
    return m_matrix == o.m_matrix;
  case DA_TIME:
    return m_time == o.m_time;
  case DA_STRING:
  case DA_FILENAME:
    return m_string == o.m_string;
  case DA_CONTAINER:
    return *m_container == *o.m_container;
  default:
    // Unknown types without custom data compare unequal, even to themselves.
    return false;
  }
}
