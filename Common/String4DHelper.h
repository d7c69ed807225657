// Console text builders and value texts.
//
// MakeString(a1, ..., an) turns every argument into text and joins the texts with exactly one
// blank between each two (also around empty texts); PrintString prints the same text as one
// console line. Argument kinds:
//   byte string (literal, char array, char pointer)  UTF-8 when well-formed, else 8-bit text;
//                                                     a null pointer gives "(null)"
//   String                                           unchanged
//   integer (signed or unsigned, up to 64 bits)      decimal
//   floating-point number                            seven decimals
//   GeData                                           GeDataToString
//   any other pointer                                the address in hexadecimal, "0x" prefix
#ifndef COMMON_STRING4DHELPER_H
#define COMMON_STRING4DHELPER_H

#include "c4d.h"

#include <cstddef>
#include <string>
#include <type_traits>

// Whether the bytes are well-formed UTF-8 (overlong forms, surrogates, lead bytes 0xF5 to 0xFF,
// values beyond U+10FFFF and a sequence cut off at the end are not). Every byte is examined.
Bool IsWellFormedUtf8(const char* bytes, size_t count);

// A byte string as text: UTF-8 when well-formed, else the host's 8-bit encoding.
String ByteStringToString(const char* bytes, size_t count);

// The zero-terminated byte string as text; a null pointer gives "(null)".
String ByteStringToString(const char* text);

// The text's UTF-8 bytes.
std::string Utf8Of(const String& text);

// "0x" and the upper-case hexadecimal digits of the value, without leading zeros ("0x0" for 0).
String ToHexString(UInt64 value);

// A floating-point number with seven decimals.
String FloatText(Float64 value);

// "(x, y, z)", each coordinate with seven decimals.
String VectorToString(const Vector& v);

// "\n off(...) \n v1(...) \n v2(...) \n v3(...)\n".
String MatrixToString(const Matrix& m);

// The value text of one GeData ("DA_NIL", numbers, texts, "DA_>id<" for unknown types ...).
String GeDataToString(const GeData& data);

namespace string4d_detail
{
template <typename T>
struct AlwaysFalse : std::false_type
{
};

String AddressText(const void* address);
String SignedText(Int64 value);
String UnsignedText(UInt64 value);

// The text of one builder argument.
template <typename T>
String ArgumentText(const T& value)
{
	using Plain = std::remove_cv_t<T>;
	if constexpr (std::is_array_v<Plain> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<Plain>>, char>)
	{
		// A character array: read up to its first zero, never past its end.
		size_t length = 0;
		while (length < std::extent_v<Plain> && value[length] != 0)
			++length;
		return ByteStringToString(value, length);
	}
	else if constexpr (std::is_same_v<Plain, char*> || std::is_same_v<Plain, const char*>)
		return ByteStringToString(value);
	else if constexpr (std::is_same_v<Plain, String>)
		return value;
	else if constexpr (std::is_same_v<Plain, GeData>)
		return GeDataToString(value);
	else if constexpr (std::is_same_v<Plain, bool>)
		static_assert(AlwaysFalse<T>::value, "a Bool has no builder text; pass a number or a String");
	else if constexpr (std::is_integral_v<Plain> && std::is_signed_v<Plain>)
		return SignedText(static_cast<Int64>(value));
	else if constexpr (std::is_integral_v<Plain>)
		return UnsignedText(static_cast<UInt64>(value));
	else if constexpr (std::is_enum_v<Plain>)
		return SignedText(static_cast<Int64>(value));
	else if constexpr (std::is_floating_point_v<Plain>)
		return FloatText(static_cast<Float64>(value));
	else if constexpr (std::is_same_v<Plain, std::nullptr_t>)
		return AddressText(nullptr);
	else if constexpr (std::is_pointer_v<Plain> || std::is_array_v<Plain>)
		return AddressText(static_cast<const void*>(value));
	else
		static_assert(AlwaysFalse<T>::value, "no builder text for this argument kind");
}
} // namespace string4d_detail

// The texts of the arguments joined with one blank between each two.
template <typename First, typename... Rest>
String MakeString(const First& first, const Rest&... rest)
{
	String text = string4d_detail::ArgumentText(first);
	((text += String(" "), text += string4d_detail::ArgumentText(rest)), ...);
	return text;
}

// Prints MakeString of the arguments as one console line.
template <typename First, typename... Rest>
void PrintString(const First& first, const Rest&... rest)
{
	GePrint(MakeString(first, rest...));
}

#endif
