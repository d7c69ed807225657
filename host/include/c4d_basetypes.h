// Basic value types of the host SDK: integers, floats, vectors, matrices, time and
// four-character ids.
#pragma once

#include <cstdint>

using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int = Int64;
using UInt = UInt64;
using Float32 = float;
using Float64 = double;
using Float = Float64;
using Bool = bool;
using Char = char;
using UChar = unsigned char;
using Utf16Char = char16_t;
using Utf32Char = char32_t;

// Returned by index and search calls that find nothing.
constexpr Int32 NOTOK = -1;

// Four-character id: the first character goes into the high byte, so FourCC("bACT")
// equals 0x62414354. Use it wherever the host names an id by four characters.
constexpr Int32 FourCC(const char (&s)[5])
{
  return static_cast<Int32>((static_cast<UInt32>(static_cast<UChar>(s[0])) << 24) |
                            (static_cast<UInt32>(static_cast<UChar>(s[1])) << 16) |
                            (static_cast<UInt32>(static_cast<UChar>(s[2])) << 8) |
                            static_cast<UInt32>(static_cast<UChar>(s[3])));
}

struct Vector
{
  Float64 x = 0.0, y = 0.0, z = 0.0;

  constexpr Vector() = default;
  constexpr explicit Vector(Float64 all) : x(all), y(all), z(all) {}
  constexpr Vector(Float64 ix, Float64 iy, Float64 iz) : x(ix), y(iy), z(iz) {}

  constexpr Vector operator+(const Vector& o) const { return Vector(x + o.x, y + o.y, z + o.z); }
  constexpr Vector operator-(const Vector& o) const { return Vector(x - o.x, y - o.y, z - o.z); }
  constexpr Vector operator-() const { return Vector(-x, -y, -z); }
  constexpr Vector operator*(Float64 s) const { return Vector(x * s, y * s, z * s); }
  constexpr Vector operator/(Float64 s) const { return Vector(x / s, y / s, z / s); }
  Vector& operator+=(const Vector& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector& operator-=(const Vector& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector& operator*=(Float64 s) { x *= s; y *= s; z *= s; return *this; }
  Vector& operator/=(Float64 s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const Vector& o) const { return !(*this == o); }
};

constexpr Vector operator*(Float64 s, const Vector& v) { return v * s; }
// Dot product.
constexpr Float64 Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Cross product.
constexpr Vector Cross(const Vector& a, const Vector& b)
{
  return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Affine matrix: offset plus three axes; identity by default.
struct Matrix
{
  Vector off{0.0, 0.0, 0.0};
  Vector v1{1.0, 0.0, 0.0};
  Vector v2{0.0, 1.0, 0.0};
  Vector v3{0.0, 0.0, 1.0};

  constexpr Matrix() = default;
  constexpr Matrix(const Vector& o, const Vector& a, const Vector& b, const Vector& c)
    : off(o), v1(a), v2(b), v3(c) {}

  // Transforms a point.
  constexpr Vector operator*(const Vector& p) const { return off + v1 * p.x + v2 * p.y + v3 * p.z; }
  constexpr bool operator==(const Matrix& o) const
  {
    return off == o.off && v1 == o.v1 && v2 == o.v2 && v3 == o.v3;
  }
  constexpr bool operator!=(const Matrix& o) const { return !(*this == o); }
};

// A point in time as a fraction numerator / denominator (seconds).
class BaseTime
{
public:
  constexpr BaseTime() = default;
  constexpr BaseTime(Float64 numerator, Float64 denominator) : m_numerator(numerator), m_denominator(denominator) {}
  constexpr explicit BaseTime(Float64 seconds) : m_numerator(seconds), m_denominator(1.0) {}

  constexpr Float64 GetNumerator() const { return m_numerator; }
  constexpr Float64 GetDenominator() const { return m_denominator; }
  void SetNumerator(Float64 n) { m_numerator = n; }
  void SetDenominator(Float64 d) { m_denominator = d; }
  // Seconds; 0 when the denominator is 0.
  constexpr Float64 Get() const { return m_denominator == 0.0 ? 0.0 : m_numerator / m_denominator; }
  constexpr bool operator==(const BaseTime& o) const { return Get() == o.Get(); }
  constexpr bool operator!=(const BaseTime& o) const { return !(*this == o); }

private:
  Float64 m_numerator = 0.0;
  Float64 m_denominator = 1.0;
};
