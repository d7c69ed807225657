// String: Unicode text (code points, UTF-8 or both) with byte conversions, search, edits and
// number text.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

#include "c4d_memory.h"
#include "c4d_string.h"

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// A code point that UTF-8 can carry: not a surrogate, not above U+10FFFF.
bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Decodes one well-formed UTF-8 sequence at bytes[i]; answers its length, or 0 when the
// bytes there are not well-formed (invalid lead, overlong, surrogate, above U+10FFFF or
// cut short).
std::size_t DecodeUtf8(const unsigned char* bytes, std::size_t size, std::size_t i, char32_t& cp)
{
  const unsigned char b0 = bytes[i];
  if (b0 < 0x80)
  {
    cp = b0;
    return 1;
  }
  std::size_t length;
  char32_t minimum;
  if (b0 >= 0xC2 && b0 <= 0xDF)
  {
    length = 2;
    cp = b0 & 0x1F;
    minimum = 0x80;
  }
  else if (b0 >= 0xE0 && b0 <= 0xEF)
  {
    length = 3;
    cp = b0 & 0x0F;
    minimum = 0x800;
  }
  else if (b0 >= 0xF0 && b0 <= 0xF4)
  {
    length = 4;
    cp = b0 & 0x07;
    minimum = 0x10000;
  }
  else
  {
    return 0;
  }
  if (size - i < length)
    return 0;
  for (std::size_t k = 1; k < length; ++k)
  {
    if (!IsContinuation(bytes[i + k]))
      return 0;
    cp = (cp << 6) | (bytes[i + k] & 0x3F);
  }
  if (cp < minimum || !IsScalarValue(cp))
    return 0;
  return length;
}

// Room for the longest byte form of one character ("\\U0010FFFF" or "&#1114111;").
constexpr std::size_t kMaxCharBytes = 16;

// Writes the UTF-8 form of one character into `out`; answers its length.
std::size_t EncodeUtf8(char32_t cp, char* out)
{
  if (!IsScalarValue(cp))
    cp = kReplacement;
  if (cp < 0x80)
  {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800)
  {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000)
  {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

const char kHexDigits[] = "0123456789ABCDEF";

// Writes the bytes of one character in the given encoding into `out` (room for
// kMaxCharBytes); answers their count.
std::size_t EncodeChar(char32_t cp, STRINGENCODING encoding, char* out)
{
  if (!IsScalarValue(cp))
    cp = kReplacement;
  switch (encoding)
  {
  case STRINGENCODING_UTF8:
    return EncodeUtf8(cp, out);
  case STRINGENCODING_7BIT:
    out[0] = cp < 0x80 ? static_cast<char>(cp) : '?';
    return 1;
  case STRINGENCODING_7BITHEX:
  {
    if (cp < 0x80)
    {
      out[0] = static_cast<char>(cp);
      return 1;
    }
    std::size_t n = 0;
    out[n++] = '\\';
    out[n++] = cp > 0xFFFF ? 'U' : 'u';
    for (int shift = cp > 0xFFFF ? 28 : 12; shift >= 0; shift -= 4)
      out[n++] = kHexDigits[(cp >> shift) & 0xF];
    return n;
  }
  case STRINGENCODING_HTML:
  {
    if (cp < 0x80)
    {
      out[0] = static_cast<char>(cp);
      return 1;
    }
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long>(cp));
    std::size_t n = 0;
    out[n++] = '&';
    out[n++] = '#';
    for (const char* d = digits; d < result.ptr; ++d)
      out[n++] = *d;
    out[n++] = ';';
    return n;
  }
  case STRINGENCODING_XBIT:
  case STRINGENCODING_8BIT:
  default:
    out[0] = cp < 0x100 ? static_cast<char>(cp) : '?';
    return 1;
  }
}

int HexValue(unsigned char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads a numeric escape ("\uXXXX", "\UXXXXXXXX" or "&#N;"/"&#xH;") at bytes[i];
// answers its length or 0.
std::size_t DecodeEscape(const unsigned char* bytes, std::size_t size, std::size_t i,
                         STRINGENCODING encoding, char32_t& cp)
{
  if (encoding == STRINGENCODING_7BITHEX && bytes[i] == '\\' && i + 1 < size &&
      (bytes[i + 1] == 'u' || bytes[i + 1] == 'U'))
  {
    const std::size_t digits = bytes[i + 1] == 'u' ? 4 : 8;
    if (size - i < 2 + digits)
      return 0;
    char32_t value = 0;
    for (std::size_t k = 0; k < digits; ++k)
    {
      const int h = HexValue(bytes[i + 2 + k]);
      if (h < 0)
        return 0;
      value = (value << 4) | static_cast<char32_t>(h);
    }
    if (!IsScalarValue(value))
      return 0;
    cp = value;
    return 2 + digits;
  }
  if (encoding == STRINGENCODING_HTML && bytes[i] == '&' && i + 2 < size && bytes[i + 1] == '#')
  {
    std::size_t k = i + 2;
    const bool hex = bytes[k] == 'x' || bytes[k] == 'X';
    if (hex)
      ++k;
    char32_t value = 0;
    std::size_t digits = 0;
    for (; k < size && bytes[k] != ';' && digits < 8; ++k, ++digits)
    {
      const int d = hex ? HexValue(bytes[k]) : (bytes[k] >= '0' && bytes[k] <= '9' ? bytes[k] - '0' : -1);
      if (d < 0)
        return 0;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    if (digits == 0 || k >= size || bytes[k] != ';' || !IsScalarValue(value))
      return 0;
    cp = value;
    return k + 1 - i;
  }
  return 0;
}

// The code point of the sequence at bytes[i] in `encoding`; `used` receives its length.
char32_t DecodeOne(const unsigned char* bytes, std::size_t size, std::size_t i, STRINGENCODING encoding,
                   std::size_t& used)
{
  char32_t cp = 0;
  used = 1;
  switch (encoding)
  {
  case STRINGENCODING_UTF8:
    used = DecodeUtf8(bytes, size, i, cp);
    if (used == 0)
    {
      cp = kReplacement;
      used = 1;
    }
    return cp;
  case STRINGENCODING_7BIT:
    return bytes[i] < 0x80 ? bytes[i] : kReplacement;
  case STRINGENCODING_7BITHEX:
  case STRINGENCODING_HTML:
    used = DecodeEscape(bytes, size, i, encoding, cp);
    if (used == 0)
    {
      cp = bytes[i] < 0x80 ? bytes[i] : kReplacement;
      used = 1;
    }
    return cp;
  case STRINGENCODING_XBIT:
  case STRINGENCODING_8BIT:
  default:
    return bytes[i];
  }
}

std::u32string Decode(const Char* text, Int32 count, STRINGENCODING encoding)
{
  if (!text)
    return std::u32string();
  const std::size_t size = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // Characters are gathered in a small block and appended a block at a time, which keeps the
  // loop free of per-character length updates: that matters for texts of megabytes.
  std::u32string out;
  out.reserve(size);
  char32_t block[1024];
  std::size_t filled = 0;
  // Escapes of the hexadecimal and HTML forms begin with ASCII characters.
  const bool asciiAsIs = encoding != STRINGENCODING_7BITHEX && encoding != STRINGENCODING_HTML;
  for (std::size_t i = 0; i < size;)
  {
    if (filled == std::size(block))
    {
      out.append(block, filled);
      filled = 0;
    }
    if (asciiAsIs && bytes[i] < 0x80)
    {
      block[filled++] = bytes[i++];
      continue;
    }
    std::size_t used = 1;
    block[filled++] = DecodeOne(bytes, size, i, encoding, used);
    i += used;
  }
  out.append(block, filled);
  return out;
}

char32_t LowerChar(char32_t c)
{
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return c + 0x20;
  if (c == 0x178)
    return 0xFF;
  return c;
}

char32_t UpperChar(char32_t c)
{
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return c - 0x20;
  if (c == 0xFF)
    return 0x178;
  return c;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without surrounding blanks, as ASCII; false when a character is not ASCII.
bool TrimmedAscii(const std::u32string& text, std::string& out)
{
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  out.clear();
  for (std::size_t i = begin; i < end; ++i)
  {
    if (text[i] >= 0x80)
      return false;
    out += static_cast<char>(text[i]);
  }
  return true;
}

// Parses [blanks][sign]digits[blanks] into a sign and magnitude; false on bad text or a
// magnitude above UInt64.
bool ParseInteger(const std::u32string& text, bool& negative, UInt64& magnitude)
{
  std::string s;
  if (!TrimmedAscii(text, s) || s.empty())
    return false;
  std::size_t i = 0;
  negative = false;
  if (s[i] == '+' || s[i] == '-')
  {
    negative = s[i] == '-';
    ++i;
  }
  if (i == s.size())
    return false;
  magnitude = 0;
  for (; i < s.size(); ++i)
  {
    if (s[i] < '0' || s[i] > '9')
      return false;
    const UInt64 digit = static_cast<UInt64>(s[i] - '0');
    if (magnitude > (std::numeric_limits<UInt64>::max() - digit) / 10)
      return false;
    magnitude = magnitude * 10 + digit;
  }
  return true;
}

template <typename T>
T ParseSigned(const std::u32string& text, Bool* error)
{
  bool negative = false;
  UInt64 magnitude = 0;
  bool ok = ParseInteger(text, negative, magnitude);
  T value = 0;
  if (ok)
  {
    const UInt64 limit = static_cast<UInt64>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
      ok = false;
    else if (negative)
      value = static_cast<T>(0 - magnitude);  // two's complement wrap gives the negative value
    else
      value = static_cast<T>(magnitude);
  }
  if (error)
    *error = !ok;
  return ok ? value : 0;
}

String FromAscii(const std::string& s)
{
  return String(s.c_str(), static_cast<Int32>(s.size()), STRINGENCODING_8BIT);
}

// Eight bytes at a time, as texts of megabytes are mostly ASCII. The first byte is the lowest.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t Load8(const unsigned char* bytes)
{
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

bool IsAscii(const unsigned char* bytes, std::size_t size)
{
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8)
    if (Load8(bytes + i) & kHighBits)
      return false;
  for (; i < size; ++i)
    if (bytes[i] >= 0x80)
      return false;
  return true;
}

// Counts the characters of `bytes`; false when they are not well-formed UTF-8. Runs of ASCII
// go eight bytes at a time, and the sequences are checked in line: this is the whole cost of
// reading an editor's text of megabytes into a String.
bool CountWellFormedUtf8(const unsigned char* bytes, std::size_t size, std::size_t& characters)
{
  std::size_t continuations = 0;
  std::size_t i = 0;
  while (i < size)
  {
    if (i + 8 <= size)
    {
      const std::uint64_t nonAscii = Load8(bytes + i) & kHighBits;
      if (nonAscii == 0)
      {
        i += 8;
        continue;
      }
      i += static_cast<std::size_t>(__builtin_ctzll(nonAscii)) / 8;  // the ASCII bytes before it
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80)
    {
      ++i;
      continue;
    }
    std::size_t length;
    // The range of the second byte excludes overlong forms, surrogates and values above U+10FFFF.
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
      length = 3;
      lowest = lead == 0xE0 ? 0xA0 : 0x80;
      highest = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
      length = 4;
      lowest = lead == 0xF0 ? 0x90 : 0x80;
      highest = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
      return false;
    if (size - i < length || bytes[i + 1] < lowest || bytes[i + 1] > highest)
      return false;
    for (std::size_t k = 2; k < length; ++k)
      if (!IsContinuation(bytes[i + k]))
        return false;
    i += length;
    continuations += length - 1;
  }
  characters = size - continuations;
  return true;
}

// The UTF-8 form of `text`; `exact` tells whether every character could be written as
// itself (characters outside Unicode become U+FFFD).
std::string EncodeAllUtf8(const std::u32string& text, bool& exact)
{
  std::string out;
  out.reserve(text.size());
  exact = true;
  char bytes[kMaxCharBytes];
  for (char32_t cp : text)
  {
    if (cp < 0x80)
    {
      out += static_cast<char>(cp);
      continue;
    }
    exact = exact && IsScalarValue(cp);
    out.append(bytes, EncodeUtf8(cp, bytes));
  }
  return out;
}

// The byte offset of the character `characters` after the one at byte `from` in well-formed
// UTF-8 (its size when beyond).
std::size_t ByteOffsetOf(const std::string& utf8, std::size_t characters, std::size_t from = 0)
{
  std::size_t i = from;
  for (; i < utf8.size(); ++i)
  {
    if (IsContinuation(static_cast<unsigned char>(utf8[i])))
      continue;
    if (characters == 0)
      return i;
    --characters;
  }
  return i;
}

// The number of characters that begin before byte `offset` of well-formed UTF-8.
std::size_t CharactersBefore(const std::string& utf8, std::size_t offset)
{
  std::size_t characters = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (!IsContinuation(static_cast<unsigned char>(utf8[i])))
      ++characters;
  return characters;
}
}  // namespace

// One text, shared by the copies of a String. It holds the code points, the UTF-8 form or
// both; the one it lacks is made under the lock at first need, because copies on other
// threads may ask at the same time. Only a String that holds the storage alone changes it.
struct String::Storage
{
  std::u32string codePoints;
  std::string utf8;
  // Characters in `utf8` while there are no code points.
  std::size_t utf8Length = 0;
  // `utf8` reads back as exactly `codePoints`.
  bool exactUtf8 = true;
  std::atomic<bool> hasCodePoints{false};
  std::atomic<bool> hasUtf8{false};
  std::mutex making;

  static std::shared_ptr<Storage> FromCodePoints(std::u32string text)
  {
    auto storage = std::make_shared<Storage>();
    storage->codePoints = std::move(text);
    storage->hasCodePoints.store(true, std::memory_order_relaxed);
    return storage;
  }

  static std::shared_ptr<Storage> FromUtf8(std::string bytes, std::size_t length)
  {
    auto storage = std::make_shared<Storage>();
    storage->utf8 = std::move(bytes);
    storage->utf8Length = length;
    storage->hasUtf8.store(true, std::memory_order_relaxed);
    return storage;
  }

  bool HeldAsUtf8() const { return !hasCodePoints.load(std::memory_order_acquire); }

  std::size_t Length() const { return HeldAsUtf8() ? utf8Length : codePoints.size(); }

  // Held as UTF-8 with one byte per character: byte positions are character positions.
  bool HeldAsAscii() const { return HeldAsUtf8() && utf8.size() == utf8Length; }

  const std::u32string& CodePoints()
  {
    if (!hasCodePoints.load(std::memory_order_acquire))
    {
      std::lock_guard<std::mutex> lock(making);
      if (!hasCodePoints.load(std::memory_order_relaxed))
      {
        codePoints = Decode(utf8.data(), static_cast<Int32>(utf8.size()), STRINGENCODING_UTF8);
        hasCodePoints.store(true, std::memory_order_release);
      }
    }
    return codePoints;
  }

  const std::string& Utf8()
  {
    if (!hasUtf8.load(std::memory_order_acquire))
    {
      std::lock_guard<std::mutex> lock(making);
      if (!hasUtf8.load(std::memory_order_relaxed))
      {
        utf8 = EncodeAllUtf8(codePoints, exactUtf8);
        hasUtf8.store(true, std::memory_order_release);
      }
    }
    return utf8;
  }

  // For a change of the code points by the only holder: the UTF-8 form would be stale.
  void DropUtf8()
  {
    CodePoints();
    std::string().swap(utf8);
    exactUtf8 = true;
    hasUtf8.store(false, std::memory_order_relaxed);
  }
};

String::String(const Char* utf8) { SetCString(utf8, -1, STRINGENCODING_UTF8); }

String::String(const Char* bytes, Int32 count, STRINGENCODING encoding) { SetCString(bytes, count, encoding); }

String::String(Int32 count, Utf32Char fill)
{
  if (count > 0)
    m_shared = Storage::FromCodePoints(std::u32string(static_cast<std::size_t>(count), fill));
}

String::String(const std::u32string& codePoints)
{
  if (!codePoints.empty())
    m_shared = Storage::FromCodePoints(codePoints);
}

const std::u32string& String::Text() const
{
  static const std::u32string empty;
  return m_shared ? m_shared->CodePoints() : empty;
}

const std::string& String::Utf8() const
{
  static const std::string empty;
  return m_shared ? m_shared->Utf8() : empty;
}

const std::string* String::ExactUtf8() const
{
  const std::string& utf8 = Utf8();
  return m_shared && !m_shared->exactUtf8 ? nullptr : &utf8;
}

Bool String::HeldAsUtf8() const { return m_shared && m_shared->HeldAsUtf8(); }

Int32 String::GetLength() const { return m_shared ? static_cast<Int32>(m_shared->Length()) : 0; }

std::u32string& String::Writable()
{
  if (!m_shared)
  {
    m_shared = Storage::FromCodePoints(std::u32string());
  }
  else if (m_shared.use_count() > 1)
  {
    const Storage& shared = *m_shared;
    m_shared = Storage::FromCodePoints(
      shared.HeldAsUtf8() ? Decode(shared.utf8.data(), static_cast<Int32>(shared.utf8.size()), STRINGENCODING_UTF8)
                          : shared.codePoints);
  }
  else
  {
    m_shared->DropUtf8();
  }
  return m_shared->codePoints;
}

void String::SetCString(const Char* bytes, Int32 count, STRINGENCODING encoding)
{
  const std::size_t size = !bytes ? 0 : count < 0 ? std::strlen(bytes) : static_cast<std::size_t>(count);
  if (size == 0)
  {
    m_shared.reset();
    return;
  }
  // Well-formed UTF-8, and ASCII in any encoding that reads it as itself, is kept as it came.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t characters = size;
  const bool keepBytes =
    encoding == STRINGENCODING_UTF8 ? CountWellFormedUtf8(data, size, characters)
    : encoding != STRINGENCODING_7BITHEX && encoding != STRINGENCODING_HTML && IsAscii(data, size);
  if (keepBytes)
    m_shared = Storage::FromUtf8(std::string(bytes, size), characters);
  else
    m_shared = Storage::FromCodePoints(Decode(bytes, static_cast<Int32>(size), encoding));
}

Int32 String::GetCStringLen(STRINGENCODING encoding) const
{
  // Every encoding keeps ASCII as it is.
  if (encoding == STRINGENCODING_UTF8 || (m_shared && m_shared->HeldAsAscii()))
    return static_cast<Int32>(Utf8().size());
  std::size_t length = 0;
  char bytes[kMaxCharBytes];
  for (char32_t cp : Text())
    length += cp < 0x80 ? 1 : EncodeChar(cp, encoding, bytes);  // every encoding keeps ASCII
  return static_cast<Int32>(length);
}

Int32 String::GetCString(Char* buffer, Int32 max, STRINGENCODING encoding) const
{
  if (!buffer || max < 1)
    return 0;
  if (encoding == STRINGENCODING_UTF8 || (m_shared && m_shared->HeldAsAscii()))
  {
    const std::string& utf8 = Utf8();
    std::size_t size = std::min(utf8.size(), static_cast<std::size_t>(max - 1));
    // Only whole characters.
    if (size < utf8.size())
      while (size > 0 && IsContinuation(static_cast<unsigned char>(utf8[size])))
        --size;
    std::memcpy(buffer, utf8.data(), size);
    buffer[size] = 0;
    return static_cast<Int32>(size);
  }
  Int32 written = 0;
  for (char32_t cp : Text())
  {
    if (cp < 0x80)  // every encoding keeps ASCII as it is
    {
      if (written + 1 > max - 1)
        break;
      buffer[written++] = static_cast<Char>(cp);
      continue;
    }
    char bytes[kMaxCharBytes];
    const auto size = static_cast<Int32>(EncodeChar(cp, encoding, bytes));
    if (written + size > max - 1)
      break;
    std::memcpy(buffer + written, bytes, static_cast<std::size_t>(size));
    written += size;
  }
  buffer[written] = 0;
  return written;
}

Char* String::GetCStringCopy(STRINGENCODING encoding) const
{
  const Int32 length = GetCStringLen(encoding);
  Char* copy = NewMem(Char, length + 1);
  if (copy)
    GetCString(copy, length + 1, encoding);
  return copy;
}

std::string String::ToUtf8() const { return Utf8(); }

Utf32Char String::operator[](Int32 pos) const
{
  if (pos < 0 || pos >= GetLength())
    return 0;
  if (m_shared->HeldAsAscii())
    return static_cast<unsigned char>(m_shared->utf8[static_cast<std::size_t>(pos)]);
  return Text()[static_cast<std::size_t>(pos)];
}

void String::SetChar(Int32 pos, Utf32Char ch)
{
  if (pos >= 0 && pos < GetLength())
    Writable()[static_cast<std::size_t>(pos)] = ch;
}

Bool String::FindFirst(const String& pattern, Int32* pos, Int32 start) const
{
  if (!pattern.Content() || start >= GetLength())
    return false;
  start = std::max(start, 0);
  // A text held as UTF-8 is searched as bytes: a well-formed pattern can only match at the
  // beginning of a character.
  const std::string* patternBytes = HeldAsUtf8() ? pattern.ExactUtf8() : nullptr;
  if (patternBytes)
  {
    const std::string& bytes = m_shared->utf8;
    const std::size_t from = m_shared->HeldAsAscii() ? static_cast<std::size_t>(start)
                                                     : ByteOffsetOf(bytes, static_cast<std::size_t>(start));
    const void* hit = memmem(bytes.data() + from, bytes.size() - from, patternBytes->data(), patternBytes->size());
    if (!hit)
      return false;
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
    if (pos)
      *pos = static_cast<Int32>(m_shared->HeldAsAscii() ? offset : CharactersBefore(bytes, offset));
    return true;
  }
  const std::size_t found = Text().find(pattern.Text(), static_cast<std::size_t>(start));
  if (found == std::u32string::npos)
    return false;
  if (pos)
    *pos = static_cast<Int32>(found);
  return true;
}

Bool String::FindFirst(Utf32Char ch, Int32* pos, Int32 start) const
{
  return FindFirst(String(1, ch), pos, start);
}

Bool String::FindLast(const String& pattern, Int32* pos, Int32 start) const
{
  if (pattern.Text().empty() || (start < 0 && start != -1))
    return false;
  const std::size_t from = start == -1 ? std::u32string::npos : static_cast<std::size_t>(start);
  const std::size_t found = Text().rfind(pattern.Text(), from);
  if (found == std::u32string::npos)
    return false;
  if (pos)
    *pos = static_cast<Int32>(found);
  return true;
}

Bool String::FindLast(Utf32Char ch, Int32* pos, Int32 start) const
{
  return FindLast(String(1, ch), pos, start);
}

String String::SubStr(Int32 start, Int32 count) const
{
  const Int32 length = GetLength();
  if (count <= 0 || start >= length)
    return String();
  if (start < 0)
  {
    count += start;
    start = 0;
    if (count <= 0)
      return String();
  }
  count = std::min(count, length - start);
  // A part of a text held as UTF-8 is cut from the bytes, without decoding the whole.
  if (HeldAsUtf8())
  {
    const std::string& bytes = m_shared->utf8;
    const bool ascii = m_shared->HeldAsAscii();
    const std::size_t from = ascii ? static_cast<std::size_t>(start) : ByteOffsetOf(bytes, static_cast<std::size_t>(start));
    const std::size_t to = ascii ? from + static_cast<std::size_t>(count)
                                 : ByteOffsetOf(bytes, static_cast<std::size_t>(count), from);
    String part;
    part.m_shared = Storage::FromUtf8(bytes.substr(from, to - from), static_cast<std::size_t>(count));
    return part;
  }
  return String(Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

String String::Left(Int32 count) const { return SubStr(0, count); }

String String::Right(Int32 count) const
{
  if (count <= 0)
    return String();
  count = std::min(count, GetLength());
  return SubStr(GetLength() - count, count);
}

void String::Delete(Int32 pos, Int32 count)
{
  const Int32 length = GetLength();
  if (count <= 0 || pos >= length)
    return;
  if (pos < 0)
  {
    count += pos;
    pos = 0;
    if (count <= 0)
      return;
  }
  count = std::min(count, length - pos);
  Writable().erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(count));
}

void String::Insert(Int32 pos, const String& text)
{
  pos = std::clamp(pos, 0, GetLength());
  Writable().insert(static_cast<std::size_t>(pos), text.Text());
}

void String::Insert(Int32 pos, Utf32Char ch) { Insert(pos, String(1, ch)); }

Int32 String::Compare(const String& other) const
{
  if (m_shared == other.m_shared)
    return 0;
  int c = 0;
  // UTF-8 orders as its code points do; a text held as UTF-8 is not decoded for comparing.
  const std::string* mine = HeldAsUtf8() || other.HeldAsUtf8() ? ExactUtf8() : nullptr;
  const std::string* theirs = mine ? other.ExactUtf8() : nullptr;
  if (mine && theirs)
    c = mine->compare(*theirs);
  else
    c = Text().compare(other.Text());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Bool String::operator==(const String& o) const { return GetLength() == o.GetLength() && Compare(o) == 0; }

Int32 String::LexCompare(const String& other) const
{
  const std::u32string& mine = Text();
  const std::u32string& theirs = other.Text();
  const std::size_t common = std::min(mine.size(), theirs.size());
  for (std::size_t i = 0; i < common; ++i)
  {
    const char32_t a = LowerChar(mine[i]);
    const char32_t b = LowerChar(theirs[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  if (mine.size() != theirs.size())
    return mine.size() < theirs.size() ? -1 : 1;
  return Compare(other);
}

String& String::operator+=(const String& o)
{
  if (!o.Content())
    return *this;
  if (!Content())
    return *this = o;
  // Texts that came as UTF-8 join as UTF-8: a line built around a text of hundreds of
  // megabytes then costs its bytes, not four bytes a character and a second copy.
  if (HeldAsUtf8() && o.HeldAsUtf8())
  {
    const std::string& tail = o.m_shared->utf8;
    const std::size_t tailLength = o.m_shared->utf8Length;
    if (m_shared.use_count() > 1)
    {
      std::string joined;
      joined.reserve(m_shared->utf8.size() + tail.size());
      joined.append(m_shared->utf8).append(tail);
      m_shared = Storage::FromUtf8(std::move(joined), m_shared->utf8Length + tailLength);
    }
    else
    {
      m_shared->utf8 += tail;
      m_shared->utf8Length += tailLength;
    }
    return *this;
  }
  Writable() += o.Text();
  return *this;
}

String& String::operator+=(Utf32Char ch)
{
  Writable() += ch;
  return *this;
}

String String::operator+(const String& o) const
{
  String result(*this);
  result += o;
  return result;
}

String operator+(const Char* a, const String& b) { return String(a) + b; }

String String::ToUpper() const
{
  String result(*this);
  if (Content())
    for (char32_t& c : result.Writable())
      c = UpperChar(c);
  return result;
}

String String::ToLower() const
{
  String result(*this);
  if (Content())
    for (char32_t& c : result.Writable())
      c = LowerChar(c);
  return result;
}

Int32 String::ToInt32(Bool* error) const { return ParseSigned<Int32>(Text(), error); }

Int64 String::ToInt64(Bool* error) const { return ParseSigned<Int64>(Text(), error); }

UInt32 String::ToUInt32(Bool* error) const
{
  bool negative = false;
  UInt64 magnitude = 0;
  const bool ok = ParseInteger(Text(), negative, magnitude) &&
                  (magnitude == 0 || !negative) && magnitude <= std::numeric_limits<UInt32>::max();
  if (error)
    *error = !ok;
  return ok ? static_cast<UInt32>(magnitude) : 0;
}

Float64 String::ToFloat(Bool* error) const
{
  std::string s;
  bool ok = TrimmedAscii(Text(), s) && !s.empty() &&
            s.find_first_not_of("0123456789.eE+-") == std::string::npos;
  Float64 value = 0.0;
  if (ok)
  {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    bool negative = false;
    if (*begin == '+' || *begin == '-')
    {
      negative = *begin == '-';
      ++begin;
    }
    // A second sign right after the first is not a number.
    ok = begin != end && *begin != '+' && *begin != '-';
    if (ok)
    {
      const auto result = std::from_chars(begin, end, value, std::chars_format::general);
      ok = result.ec == std::errc() && result.ptr == end && std::isfinite(value);
      if (negative)
        value = -value;
    }
  }
  if (error)
    *error = !ok;
  return ok ? value : 0.0;
}

String String::IntToString(Int32 v) { return FromAscii(std::to_string(v)); }
String String::IntToString(UInt32 v) { return FromAscii(std::to_string(v)); }
String String::IntToString(Int64 v) { return FromAscii(std::to_string(v)); }
String String::IntToString(UInt64 v) { return FromAscii(std::to_string(v)); }

String String::HexToString(UInt64 v, Bool prefix)
{
  std::string digits;
  do
  {
    digits.insert(digits.begin(), kHexDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return FromAscii(prefix ? "0x" + digits : digits);
}

String String::FloatToString(Float64 v, Int32 before, Int32 after, Bool exp, Char fill)
{
  if (std::isnan(v))
    return String("nan");
  if (std::isinf(v))
    return String(v < 0 ? "-inf" : "inf");
  constexpr Int32 kMaxDigits = 100;
  before = std::min(before, kMaxDigits);
  after = std::min(after, kMaxDigits);

  std::string text(512, '\0');
  char* const first = text.data();
  char* const last = text.data() + text.size();
  std::to_chars_result result;
  const std::chars_format format = exp ? std::chars_format::scientific : std::chars_format::fixed;
  if (after >= 0)
    result = std::to_chars(first, last, v, format, after);
  else
    result = std::to_chars(first, last, v, format);
  if (result.ec != std::errc())
    return String("?");
  text.resize(static_cast<std::size_t>(result.ptr - first));

  // A value that rounds to zero carries no sign.
  const bool negative = !text.empty() && text[0] == '-';
  std::string magnitude = negative ? text.substr(1) : text;
  const std::size_t mantissaEnd = exp ? magnitude.find('e') : magnitude.size();
  if (negative && magnitude.find_first_of("123456789") >= mantissaEnd)
    text = magnitude;
  const std::string sign = (negative && text[0] == '-') ? "-" : "";

  if (!exp && before > 0)
  {
    const std::size_t point = magnitude.find('.');
    const std::size_t integerDigits = point == std::string::npos ? magnitude.size() : point;
    if (integerDigits < static_cast<std::size_t>(before))
    {
      const std::string padding(static_cast<std::size_t>(before) - integerDigits, fill);
      text = fill == '0' ? sign + padding + magnitude : padding + sign + magnitude;
    }
  }
  return FromAscii(text);
}
