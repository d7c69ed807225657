// The host's text type: one character is one Unicode code point.
//
// The stand-in keeps a text in whichever form it arrived, code points or well-formed UTF-8,
// and makes the other form once, when something first needs it; copies share both.
#pragma once

#include <memory>
#include <string>

#include "c4d_basetypes.h"

// Byte encodings for converting between String and byte strings. The host's 8-bit
// encoding is Latin-1: each byte is the code point of the same value; characters that it
// cannot hold become '?'. STRINGENCODING_XBIT is the host's native 8-bit encoding.
// 7BIT writes '?' for non-ASCII; 7BITHEX writes "\uXXXX" ("\UXXXXXXXX" above U+FFFF) and
// HTML "&#N;" for non-ASCII, and both read those escapes back. A character that is no
// Unicode scalar value (a surrogate or above U+10FFFF, only possible through SetChar) is
// written as U+FFFD.
enum STRINGENCODING
{
  STRINGENCODING_XBIT = 0,
  STRINGENCODING_8BIT = 1,
  STRINGENCODING_7BIT = 2,
  STRINGENCODING_7BITHEX = 3,
  STRINGENCODING_UTF8 = 4,
  STRINGENCODING_HTML = 5,
};

class String
{
public:
  String() = default;
  String(const String&) = default;
  String(String&&) noexcept = default;
  String& operator=(const String&) = default;
  String& operator=(String&&) noexcept = default;
  // Reads a zero-terminated byte string as UTF-8 (invalid bytes become U+FFFD); null
  // gives an empty String.
  String(const Char* utf8);
  // Reads `count` bytes (-1: up to the terminating zero) in the given encoding.
  String(const Char* bytes, Int32 count, STRINGENCODING encoding = STRINGENCODING_UTF8);
  // `count` copies of one character.
  String(Int32 count, Utf32Char fill);
  explicit String(const std::u32string& codePoints);

  // Replaces the text with `count` bytes (-1: up to the terminating zero) read in the
  // given encoding. UTF-8 that is not well-formed (invalid, overlong, surrogate or
  // truncated sequences) decodes each bad byte as U+FFFD. Embedded zeros are kept when
  // a count is given. Null gives an empty String.
  void SetCString(const Char* bytes, Int32 count = -1, STRINGENCODING encoding = STRINGENCODING_XBIT);
  // Bytes needed for the text in the given encoding, without a terminating zero.
  Int32 GetCStringLen(STRINGENCODING encoding = STRINGENCODING_XBIT) const;
  // Writes the text into `buffer` (room for `max` bytes including the terminating zero),
  // cutting only at whole characters; answers the number of bytes written before the
  // zero. Writes nothing when `buffer` is null or `max` is below 1.
  Int32 GetCString(Char* buffer, Int32 max, STRINGENCODING encoding = STRINGENCODING_XBIT) const;
  // A zero-terminated copy on the host allocator (free it with DeleteMem); null when out
  // of memory.
  Char* GetCStringCopy(STRINGENCODING encoding = STRINGENCODING_XBIT) const;
  // UTF-8 form as a standard string (convenience for the stand-in and tests).
  std::string ToUtf8() const;
  const std::u32string& CodePoints() const { return Text(); }

  Int32 GetLength() const;
  Bool Content() const { return GetLength() > 0; }

  // Character at `pos`; 0 outside the text.
  Utf32Char operator[](Int32 pos) const;
  // Replaces the character at `pos`; ignored outside the text.
  void SetChar(Int32 pos, Utf32Char ch);

  // Search in character positions. FindFirst looks from `start` forwards; FindLast
  // looks for the last occurrence that begins at or before `start` (-1: anywhere).
  // An empty pattern is never found. `pos` may be null.
  Bool FindFirst(const String& pattern, Int32* pos, Int32 start = 0) const;
  Bool FindFirst(Utf32Char ch, Int32* pos, Int32 start = 0) const;
  Bool FindLast(const String& pattern, Int32* pos, Int32 start = -1) const;
  Bool FindLast(Utf32Char ch, Int32* pos, Int32 start = -1) const;

  // Parts of the text; ranges are clipped to the text, a negative count means none.
  String SubStr(Int32 start, Int32 count) const;
  String Left(Int32 count) const;
  String Right(Int32 count) const;
  void Delete(Int32 pos, Int32 count);
  // Inserts at `pos` (clipped to 0..length).
  void Insert(Int32 pos, const String& text);
  void Insert(Int32 pos, Utf32Char ch);

  // -1, 0 or 1 by code point order (case-sensitive).
  Int32 Compare(const String& other) const;
  // -1, 0 or 1 ignoring case first; texts that differ only in case are then ordered by
  // Compare, so "apple" < "Banana" < "banana".
  Int32 LexCompare(const String& other) const;
  Bool operator==(const String& o) const;
  Bool operator!=(const String& o) const { return !(*this == o); }
  Bool operator<(const String& o) const { return Compare(o) < 0; }
  Bool operator>(const String& o) const { return Compare(o) > 0; }
  Bool operator<=(const String& o) const { return Compare(o) <= 0; }
  Bool operator>=(const String& o) const { return Compare(o) >= 0; }

  String& operator+=(const String& o);
  String& operator+=(Utf32Char ch);
  String operator+(const String& o) const;

  // Upper or lower case of ASCII and Latin-1 letters (and ÿ <-> Ÿ); other characters
  // are kept.
  String ToUpper() const;
  String ToLower() const;

  // Decimal text to number. Blanks (space, tab, CR, LF) before and after, one sign and
  // at least one digit are allowed; anything else, or a value outside the type's range,
  // answers 0 and sets *error (when given) to true; success sets it to false.
  Int32 ToInt32(Bool* error = nullptr) const;
  Int64 ToInt64(Bool* error = nullptr) const;
  UInt32 ToUInt32(Bool* error = nullptr) const;
  // Decimal or exponent form ("1.5", "-2e3", ".5"), with the same blank rules; "inf" and
  // "nan" are refused. Failure answers 0.0 and sets *error.
  Float64 ToFloat(Bool* error = nullptr) const;

  static String IntToString(Int32 v);
  static String IntToString(UInt32 v);
  static String IntToString(Int64 v);
  static String IntToString(UInt64 v);
  // Hexadecimal text in upper case, without leading zeros, "0x" first when `prefix`.
  static String HexToString(UInt64 v, Bool prefix = true);

  // Number to text.
  // - after >= 0: exactly `after` decimals, rounded to nearest; 0 gives no point.
  // - after = -1: as few decimals as reproduce the value exactly (no point when the
  //   value is integral): 1.5 -> "1.5", 2.0 -> "2", 0.1 -> "0.1".
  // - before >= 1: the integer part has at least `before` digits, padded with `fill`;
  //   a '0' fill goes between the sign and the digits ("-05"), any other fill before
  //   the sign (" -5"). before = -1 (or 0): no padding.
  // - exp: exponent form "d.ddde+XX" with the mantissa's decimals chosen as above;
  //   `before` and `fill` then do not apply.
  // Not-a-number gives "nan", infinities "inf" and "-inf".
  static String FloatToString(Float64 v, Int32 before = -1, Int32 after = -1, Bool exp = false, Char fill = '0');

private:
  struct Storage;

  // The text as code points, empty when there is none yet.
  const std::u32string& Text() const;
  // The text as well-formed UTF-8.
  const std::string& Utf8() const;
  // The UTF-8 form when it stands for exactly these characters (no character that UTF-8
  // cannot carry was written as U+FFFD); null otherwise.
  const std::string* ExactUtf8() const;
  // Whether the text is held as UTF-8 only, so that work on the bytes avoids decoding it.
  Bool HeldAsUtf8() const;
  // The text for changing as code points: storage shared with other copies is copied
  // first, and a UTF-8 form is dropped, as it will no longer match.
  std::u32string& Writable();

  // Copies share one storage until one of them changes it: a parameter's text passes
  // unchanged through several containers and calls, and copying megabytes at each step
  // would dominate the loading of a large file. A text that arrives as UTF-8 and leaves
  // as UTF-8 (the editor's text) is kept as its bytes and never becomes code points.
  // Null while empty.
  std::shared_ptr<Storage> m_shared;
};

String operator+(const Char* a, const String& b);
