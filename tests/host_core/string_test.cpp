// String: code points, byte conversions, search, edits and number text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "c4d.h"
#include "host/world.h"

namespace
{
// Quoted text with control and non-ASCII bytes written as \xNN (for readable test names).
std::string Escaped(const char* text)
{
  // Bytes below 0x20, and 0x7F or above, become \xNN in upper-case hex; the cast to unsigned char
  // keeps bytes of 0x80 and up from turning negative. "a\n" prints as "a\x0A" in quotes.
  std::string out = "\"";
  for (const char* p = text; *p; ++p)
  {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x20 || byte >= 0x7F)
    {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
    else
    {
      out += static_cast<char>(byte);
    }
  }
  return out + "\"";
}

// Reads count bytes in the given encoding; in the cases below, -1 reads up to the first NUL.
std::u32string CodePointsOf(const char* bytes, Int32 count, STRINGENCODING encoding)
{
  return String(bytes, count, encoding).CodePoints();
}

TEST(StringTest, NonAsciiUtf8CountsCodePoints)
{
  const String text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a é € 😀
  // Length counts code points, 4 here against 10 UTF-8 bytes; an index outside 0..3 answers 0.
  EXPECT_EQ(text.GetLength(), 4);
  EXPECT_EQ(text[0], U'a');
  EXPECT_EQ(text[1], U'\u00E9');
  EXPECT_EQ(text[2], U'\u20AC');
  EXPECT_EQ(text[3], U'\U0001F600');
  EXPECT_EQ(text[4], 0u);
  EXPECT_EQ(text[-1], 0u);
  EXPECT_EQ(text.GetCStringLen(STRINGENCODING_UTF8), 10);
  EXPECT_EQ(text.ToUtf8(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// count -1 reads up to the first NUL byte; a count of 0 or more reads exactly that many bytes,
// NULs included.
struct DecodeCase
{
  const char* name;
  const char* bytes;
  Int32 count;
  std::u32string expected;
};

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachBadByte)
{
  const DecodeCase& c = GetParam();
  EXPECT_EQ(CodePointsOf(c.bytes, c.count, STRINGENCODING_UTF8), c.expected);
}

// Each byte that cannot start or continue a valid sequence becomes its own U+FFFD: 2 for the
// overlong case, 3 for the surrogate, 4 above the maximum. The truncated sequence at the end gives
// 2, and a count that cuts a character short gives 1.
INSTANTIATE_TEST_SUITE_P(
  Cases, Utf8DecodeTest,
  testing::Values(DecodeCase{"ascii", "abc", -1, U"abc"},
                  DecodeCase{"two_byte", "\xC3\xA9", -1, U"\u00E9"},
                  DecodeCase{"lone_continuation", "a\x80z", -1, U"a\uFFFDz"},
                  DecodeCase{"truncated_at_end", "a\xE2\x82", -1, U"a\uFFFD\uFFFD"},
                  DecodeCase{"truncated_by_count", "\xC3\xA9", 1, U"\uFFFD"},
                  DecodeCase{"overlong", "\xC0\xAF", -1, U"\uFFFD\uFFFD"},
                  DecodeCase{"surrogate", "\xED\xA0\x80", -1, U"\uFFFD\uFFFD\uFFFD"},
                  DecodeCase{"above_max", "\xF4\x90\x80\x80", -1, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                  DecodeCase{"invalid_lead", "\xF5\x80", -1, U"\uFFFD\uFFFD"},
                  DecodeCase{"embedded_nul", "a\0b", 3, std::u32string(U"a\0b", 3)},
                  DecodeCase{"nul_stops_without_count", "a\0b", -1, U"a"},
                  DecodeCase{"empty", "", 0, U""}),
  [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(StringTest, NullBytesGiveEmptyString)
{
  // A null pointer gives an empty String, and SetCString with null bytes empties the text even
  // when a count is given.
  EXPECT_EQ(String(static_cast<const char*>(nullptr)).GetLength(), 0);
  String text("keep");
  text.SetCString(nullptr, 5, STRINGENCODING_UTF8);
  EXPECT_EQ(text, String());
}

TEST(StringTest, EightBitReadsLatin1AndReplacesWhatItCannotHold)
{
  // 8BIT reads each byte as the code point of the same value, and XBIT reads one byte the same
  // way. When writing, a character above 0xFF becomes '?', so € gives "?".
  const String fromLatin1("\xE9t\xE9", -1, STRINGENCODING_8BIT);
  EXPECT_EQ(fromLatin1, String("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(String("\xC3", -1, STRINGENCODING_XBIT), String("\xC3\x83"));  // "Ã"

  const String mixed("\xC3\xA9\xE2\x82\xAC");  // é €
  // The 8BIT and 7BIT lengths are one byte per character: 2 here.
  EXPECT_EQ(mixed.GetCStringLen(STRINGENCODING_8BIT), 2);
  char buffer[8];
  EXPECT_EQ(mixed.GetCString(buffer, sizeof buffer, STRINGENCODING_8BIT), 2);
  EXPECT_STREQ(buffer, "\xE9?");
  EXPECT_EQ(mixed.GetCStringLen(STRINGENCODING_7BIT), 2);
}

TEST(StringTest, GetCStringCutsAtWholeCharactersAndTerminates)
{
  const String text("a\xE2\x82\xAC" "b");  // a € b, 5 bytes in UTF-8
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // size includes the terminator. Only whole characters are written, then a NUL, and the answer is
  // the bytes written without it. With size 4 there is room for 3 bytes: "a" fits but € needs 3
  // more, so the answer is 1. With size 5, all 4 bytes fit.
  EXPECT_EQ(text.GetCString(buffer, 4, STRINGENCODING_UTF8), 1);  // "a" + no room for all of €
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(text.GetCString(buffer, 5, STRINGENCODING_UTF8), 4);
  EXPECT_STREQ(buffer, "a\xE2\x82\xAC");
  // Size 1 holds only the terminator. Size 0 leaves the buffer untouched, and a null buffer
  // answers 0.
  EXPECT_EQ(text.GetCString(buffer, 1, STRINGENCODING_UTF8), 0);
  EXPECT_STREQ(buffer, "");
  buffer[0] = 'x';
  EXPECT_EQ(text.GetCString(buffer, 0, STRINGENCODING_UTF8), 0);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(text.GetCString(nullptr, 8, STRINGENCODING_UTF8), 0);
}

TEST(StringTest, EmbeddedNulSurvivesRoundTrip)
{
  // With an explicit count, a NUL byte is kept as a character, so the length is 3.
  const String text("a\0b", 3, STRINGENCODING_UTF8);
  EXPECT_EQ(text.GetLength(), 3);
  EXPECT_EQ(text.GetCStringLen(STRINGENCODING_UTF8), 3);
  EXPECT_EQ(text.ToUtf8(), std::string("a\0b", 3));
}

TEST(StringTest, CStringCopyIsTerminatedHostMemory)
{
  const String text("\xC3\xA9x");
  // The copy lives in host memory; DeleteMem frees it and sets the pointer to nullptr.
  Char* copy = text.GetCStringCopy(STRINGENCODING_UTF8);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "\xC3\xA9x");
  DeleteMem(copy);
  EXPECT_EQ(copy, nullptr);
}

TEST(StringTest, HtmlAndHexEscapesRoundTrip)
{
  const String text("a\xC3\xA9\xF0\x9F\x98\x80");
  for (STRINGENCODING encoding : {STRINGENCODING_HTML, STRINGENCODING_7BITHEX})
  {
    // One byte is added for the terminator. Reading the escaped text back with the same encoding
    // must give the original, including the character above the BMP.
    std::vector<char> bytes(static_cast<std::size_t>(text.GetCStringLen(encoding)) + 1);
    text.GetCString(bytes.data(), static_cast<Int32>(bytes.size()), encoding);
    EXPECT_EQ(String(bytes.data(), -1, encoding), text) << bytes.data();
  }
}

TEST(StringTest, CharactersOutsideUnicodeEncodeAsReplacement)
{
  String text("ab");
  // SetChar accepts values above 0x10FFFF and surrogates; every output encoding then writes its
  // replacement character, or '?' for 8BIT.
  text.SetChar(0, 0x110000);
  text.SetChar(1, 0xD800);
  EXPECT_EQ(text.ToUtf8(), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(text.GetCStringLen(STRINGENCODING_UTF8), 6);
  char buffer[32];
  text.GetCString(buffer, sizeof buffer, STRINGENCODING_HTML);
  EXPECT_STREQ(buffer, "&#65533;&#65533;");
  text.GetCString(buffer, sizeof buffer, STRINGENCODING_8BIT);
  EXPECT_STREQ(buffer, "??");
}

TEST(StringTest, EscapesOutsideUnicodeStayLiteral)
{
  // Escapes naming values outside Unicode or surrogates stay as literal text, as does the empty
  // "&#;"; both decimal and hex HTML escapes decode.
  EXPECT_EQ(String("&#x110000;", -1, STRINGENCODING_HTML), String("&#x110000;"));
  EXPECT_EQ(String("&#55296;", -1, STRINGENCODING_HTML), String("&#55296;"));  // a surrogate
  EXPECT_EQ(String("&#233;&#xE9;&#;", -1, STRINGENCODING_HTML), String("\xC3\xA9\xC3\xA9&#;"));
  EXPECT_EQ(String("\\uD800\\u00E9\\U00110000", -1, STRINGENCODING_7BITHEX),
            String("\\uD800\xC3\xA9\\U00110000"));
}

TEST(StringTest, FindFirstAndLastUseCharacterPositions)
{
  const String text("\xC3\xA9" "ab\xC3\xA9" "ab");  // é a b é a b
  // pos starts at -7 so a call that writes it is visible. Matches lie at 1 and 4 (character
  // positions). A start past the last match finds nothing, and a negative start searches from 0.
  Int32 pos = -7;
  EXPECT_TRUE(text.FindFirst(String("ab"), &pos));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(text.FindFirst(String("ab"), &pos, 2));
  EXPECT_EQ(pos, 4);
  EXPECT_FALSE(text.FindFirst(String("ab"), &pos, 5));
  EXPECT_FALSE(text.FindFirst(String("ab"), &pos, 100));
  EXPECT_TRUE(text.FindFirst(String("ab"), &pos, -3));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(text.FindFirst(U'\u00E9', &pos, 1));
  EXPECT_EQ(pos, 3);
  // FindLast with start 3 gives the match at 1, and with start 0 finds none.
  EXPECT_TRUE(text.FindLast(String("ab"), &pos));
  EXPECT_EQ(pos, 4);
  EXPECT_TRUE(text.FindLast(String("ab"), &pos, 3));
  EXPECT_EQ(pos, 1);
  EXPECT_FALSE(text.FindLast(String("ab"), &pos, 0));
  EXPECT_TRUE(text.FindLast(U'\u00E9', &pos));
  EXPECT_EQ(pos, 3);
  // An empty pattern is never found, and pos may be null.
  EXPECT_FALSE(text.FindFirst(String(), &pos));
  EXPECT_FALSE(text.FindLast(String("zz"), nullptr));
  EXPECT_TRUE(text.FindFirst(String("b"), nullptr));
}

TEST(StringTest, PartsAreClippedToTheText)
{
  const String text("hello");
  // Ranges are clipped to the text: SubStr(-2, 4) covers positions -2..1, clipped to 0..1, giving
  // "he". A negative count gives an empty String.
  EXPECT_EQ(text.SubStr(1, 3), String("ell"));
  EXPECT_EQ(text.SubStr(3, 100), String("lo"));
  EXPECT_EQ(text.SubStr(-2, 4), String("he"));
  EXPECT_EQ(text.SubStr(9, 1), String());
  EXPECT_EQ(text.SubStr(1, -1), String());
  EXPECT_EQ(text.Left(2), String("he"));
  EXPECT_EQ(text.Left(99), text);
  EXPECT_EQ(text.Right(3), String("llo"));
  EXPECT_EQ(text.Right(99), text);
  EXPECT_EQ(text.Right(-1), String());

  String edited(text);
  // Delete clips the same way: Delete(-1, 2) on "hl" covers -1..0 and removes only "h". Insert
  // clamps its position to 0..length, so 99 appends and -5 prepends.
  edited.Delete(1, 2);
  EXPECT_EQ(edited, String("hlo"));
  edited.Delete(2, 50);
  EXPECT_EQ(edited, String("hl"));
  edited.Delete(-1, 2);
  EXPECT_EQ(edited, String("l"));
  edited.Insert(0, String("ab"));
  edited.Insert(99, U'z');
  edited.Insert(-5, U'<');
  EXPECT_EQ(edited, String("<ablz"));
}

TEST(StringTest, ComparisonAndConcatenation)
{
  // Compare orders by code point, so "B" (0x42) sorts before "a". LexCompare ignores case first;
  // on a tie, upper case sorts first ("Banana" before "banana", "AB" before "ab"), and a prefix
  // sorts before the longer text.
  EXPECT_EQ(String("a").Compare(String("b")), -1);
  EXPECT_EQ(String("b").Compare(String("a")), 1);
  EXPECT_EQ(String("a").Compare(String("a")), 0);
  EXPECT_EQ(String("B").Compare(String("a")), -1);
  EXPECT_EQ(String("B").LexCompare(String("a")), 1);
  EXPECT_EQ(String("apple").LexCompare(String("Banana")), -1);
  EXPECT_EQ(String("Banana").LexCompare(String("banana")), -1);
  EXPECT_EQ(String("ab").LexCompare(String("AB")), 1);
  EXPECT_EQ(String("ab").LexCompare(String("abc")), -1);
  EXPECT_TRUE(String("a") < String("b"));
  EXPECT_TRUE(String("a") != String("b"));

  // A const char* works on either side of +.
  String joined = String("x") + "y";
  joined += String("z");
  joined += U'\u00E9';
  EXPECT_EQ(joined, String("xyz\xC3\xA9"));
  EXPECT_EQ("<" + String("a"), String("<a"));
}

// Copies share their text until one of them changes: every change must leave the other
// copies as they were, also a copy of a copy and a copy made by assignment.
TEST(StringTest, ChangingACopyLeavesTheOthers)
{
  // apply is a plain function pointer, filled from lambdas without captures; it changes only copy.
  struct Change
  {
    const char* name;
    void (*apply)(String&);
    const char* expected;
  };
  const Change changes[] = {
    {"SetChar", [](String& s) { s.SetChar(0, U'X'); }, "Xhared"},
    {"Delete", [](String& s) { s.Delete(0, 2); }, "ared"},
    {"Insert", [](String& s) { s.Insert(1, String("--")); }, "s--hared"},
    {"append text", [](String& s) { s += String("!"); }, "shared!"},
    {"append char", [](String& s) { s += U'!'; }, "shared!"},
    {"SetCString", [](String& s) { s.SetCString("new"); }, "new"},
    {"assign", [](String& s) { s = String("other"); }, "other"},
  };
  for (const Change& change : changes)
  {
    SCOPED_TRACE(change.name);
    // The four Strings are made fresh for each change so that every change starts from shared
    // text.
    const String original("shared");
    String copy(original);
    String copyOfCopy(copy);
    String assigned;
    assigned = copy;
    change.apply(copy);
    EXPECT_EQ(copy, String(change.expected));
    EXPECT_EQ(original, String("shared"));
    EXPECT_EQ(copyOfCopy, String("shared"));
    EXPECT_EQ(assigned, String("shared"));
  }

  const String text("MiXed");
  // ToUpper returns a new String and leaves its source unchanged.
  const String upper = text.ToUpper();
  EXPECT_EQ(text, String("MiXed"));
  EXPECT_EQ(upper, String("MIXED"));
  // Appending to an empty String and then changing the result must not touch text.
  String appendedToEmpty;
  appendedToEmpty += text;
  appendedToEmpty.SetChar(0, U'm');
  EXPECT_EQ(text, String("MiXed"));
  EXPECT_EQ(appendedToEmpty, String("miXed"));
}

// A text that arrives as UTF-8 is kept as its bytes, one made of code points as code points;
// whichever form a String holds, every call must answer the same.
struct FormCase
{
  const char* name;
  std::string utf8;            // the bytes the String is read from
  std::u32string codePoints;   // the same text as characters
  std::u32string pattern;      // searched for; found at `at` first, at `last` last
  // at and last are -1 when the pattern does not occur.
  Int32 at;
  Int32 last;
};
// Test names print as the case name rather than the field values.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class HeldFormsTest : public testing::TestWithParam<FormCase>
{
};

TEST_P(HeldFormsTest, BytesAndCodePointsAnswerAlike)
{
  const FormCase& c = GetParam();
  // The explicit size keeps embedded zeros; chars is built from the same text as code points.
  const String bytes(c.utf8.data(), static_cast<Int32>(c.utf8.size()), STRINGENCODING_UTF8);
  const String chars(c.codePoints);
  const auto length = static_cast<Int32>(c.codePoints.size());
  for (const String* text : {&bytes, &chars})
  {
    SCOPED_TRACE(text == &bytes ? "held as UTF-8" : "held as code points");
    EXPECT_EQ(text->GetLength(), length);
    // Positions -1 and length are included to check that both answer 0.
    for (Int32 i = -1; i <= length; ++i)
      EXPECT_EQ((*text)[i], i >= 0 && i < length ? c.codePoints[static_cast<std::size_t>(i)] : 0u) << i;
    for (STRINGENCODING encoding : {STRINGENCODING_UTF8, STRINGENCODING_8BIT, STRINGENCODING_7BITHEX})
    {
      const Int32 size = text->GetCStringLen(encoding);
      std::vector<char> whole(static_cast<std::size_t>(size) + 1, 'x');
      // A buffer one byte larger than the length holds all size bytes plus the terminator.
      EXPECT_EQ(text->GetCString(whole.data(), size + 1, encoding), size);
      // Cut one byte short: only whole characters.
      std::vector<char> cut(static_cast<std::size_t>(size) + 1, 'x');
      // A buffer of size bytes leaves room for only size-1, so fewer bytes must be written (0 when
      // size is 0, hence the max). Those bytes must match the start of the full output and decode
      // to the leading characters of the text.
      const Int32 written = text->GetCString(cut.data(), size, encoding);
      EXPECT_LT(written, std::max(size, 1));
      EXPECT_EQ(std::string(cut.data(), static_cast<std::size_t>(written)),
                std::string(whole.data(), static_cast<std::size_t>(written)));
      EXPECT_EQ(String(cut.data(), written, encoding),
                String(whole.data(), size, encoding).Left(String(cut.data(), written, encoding).GetLength()));
    }
    const String pattern(c.pattern);
    Int32 pos = -9;
    EXPECT_EQ(text->FindFirst(pattern, &pos), c.at >= 0);
    if (c.at >= 0)
    {
      EXPECT_EQ(pos, c.at);
    }
    // Searching again from at+1 finds a match only when a later one exists, that is when last >
    // at.
    EXPECT_EQ(text->FindFirst(pattern, &pos, c.at + 1), c.last > c.at);
    EXPECT_EQ(text->FindLast(pattern, &pos), c.last >= 0);
    if (c.last >= 0)
    {
      EXPECT_EQ(pos, c.last);
    }
    // SubStr(start, 2) must equal std::u32string::substr at every start up to length, clipping at
    // the end included.
    for (Int32 start = 0; start <= length; ++start)
      EXPECT_EQ(text->SubStr(start, 2).CodePoints(), c.codePoints.substr(static_cast<std::size_t>(start), 2)) << start;
  }
  // Equality is checked in both directions, because each side may hold a different form.
  EXPECT_EQ(bytes, chars);
  EXPECT_EQ(chars, bytes);
  EXPECT_EQ(bytes.Compare(chars), 0);
  EXPECT_EQ(bytes.ToUtf8(), chars.ToUtf8());
}

// In "invalid bytes" the code point form holds the same U+FFFD characters the decoder makes, so
// both forms agree. In "embedded zero", 5 bytes are 4 characters and the NUL pattern is found at 1
// and 3.
INSTANTIATE_TEST_SUITE_P(
  Cases, HeldFormsTest,
  testing::Values(
    FormCase{"ascii", "abcab", U"abcab", U"ab", 0, 3},
    FormCase{"latin1", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9", U"\u00E9", 0, 2},
    FormCase{"mixed", "a\xE2\x82\xAC" "b\xC3\xA9\xE2\x82\xAC", U"a\u20ACb\u00E9\u20AC", U"\u20AC", 1, 4},
    FormCase{"above the BMP", "\xF0\x9F\x98\x80x\xF0\x9F\x98\x80\xEF\xBF\xBF", U"\U0001F600x\U0001F600\uFFFF",
             U"x\U0001F600", 1, 1},
    FormCase{"invalid bytes", "a\xFF" "b\xE2\x82", U"a\uFFFDb\uFFFD\uFFFD", U"\uFFFD", 1, 4},
    FormCase{"embedded zero", std::string("a\0\xC3\xA9\0", 5), std::u32string(U"a\0\u00E9\0", 4),
             std::u32string(1, U'\0'), 1, 3},
    FormCase{"not found", "\xC3\xA9\xC3\xA9", U"\u00E9\u00E9", U"e", -1, -1}),
  [](const testing::TestParamInfo<FormCase>& info) {
    // gtest parameter names may hold only letters, digits and underscores, so spaces become
    // underscores.
    std::string name = info.param.name;
    for (char& ch : name)
      if (ch == ' ')
        ch = '_';
    return name;
  });

// UTF-8 orders as code points do, also across the BMP's end, where UTF-16 would not.
TEST(StringTest, OrderAgreesBetweenForms)
{
  const std::u32string texts[] = {U"", U"a", U"ab", U"\u00E9", U"\uFFFF", U"\U00010000", U"\U0010FFFF"};
  for (const std::u32string& a : texts)
  {
    for (const std::u32string& b : texts)
    {
      // The expected order comes from std::u32string, which compares code point by code point.
      const int expected = a < b ? -1 : (b < a ? 1 : 0);
      const String chars(b);
      // bytes holds a as UTF-8 and chars holds b as code points, so every comparison crosses
      // forms; the next check crosses them the other way.
      const String bytes(String(a).ToUtf8().c_str(), static_cast<Int32>(String(a).ToUtf8().size()), STRINGENCODING_UTF8);
      EXPECT_EQ(bytes.Compare(chars), expected);
      EXPECT_EQ(String(a).Compare(String(String(b).ToUtf8().c_str())), expected);
      EXPECT_EQ(bytes == chars, expected == 0);
      EXPECT_EQ(bytes < chars, expected < 0);
    }
  }
}

// A character UTF-8 cannot carry is written as U+FFFD; it must still differ from a real U+FFFD
// when compared or searched for.
TEST(StringTest, CharacterOutsideUnicodeDiffersFromItsReplacement)
{
  const String replacement("a\xEF\xBF\xBD");  // a U+FFFD, held as UTF-8
  String surrogate("ab");
  surrogate.SetChar(1, 0xD800);
  EXPECT_EQ(surrogate.ToUtf8(), replacement.ToUtf8());
  EXPECT_NE(surrogate, replacement);
  EXPECT_NE(replacement, surrogate);
  EXPECT_EQ(surrogate.Compare(replacement), -1);  // U+D800 below U+FFFD
  EXPECT_EQ(replacement.Compare(surrogate), 1);
  String lone("x");
  lone.SetChar(0, 0xD800);
  // Search follows characters, not bytes: the surrogate is not found in the U+FFFD text, although
  // both have the same UTF-8.
  EXPECT_FALSE(replacement.FindFirst(lone, nullptr));
  EXPECT_TRUE(surrogate.FindFirst(lone, nullptr));
}

// The form a String made when first asked for must follow every later change, in the String
// changed and not in its copies.
TEST(StringTest, ChangesAfterAConversionShowInBothForms)
{
  struct Change
  {
    const char* name;
    void (*apply)(String&);
    const char* expected;
  };
  const Change changes[] = {
    {"SetChar", [](String& s) { s.SetChar(1, U'\U0001F600'); }, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC"},
    {"Delete", [](String& s) { s.Delete(0, 1); }, "x\xE2\x82\xAC"},
    {"Insert", [](String& s) { s.Insert(3, String("\xC3\xBC")); }, "\xC3\xA9x\xE2\x82\xAC\xC3\xBC"},
    {"append", [](String& s) { s += U'!'; }, "\xC3\xA9x\xE2\x82\xAC!"},
  };
  const char* original = "\xC3\xA9x\xE2\x82\xAC";  // é x €
  for (const Change& change : changes)
  {
    SCOPED_TRACE(change.name);
    for (int form = 0; form < 6; ++form)
    {
      // Held as UTF-8 (its code points made or not), or as code points with a UTF-8 form made;
      // alone or with a copy.
      const bool decodedFirst = form % 3 == 1;
      const bool heldAsUtf8 = form % 3 != 2;
      const bool copied = form >= 3;
      SCOPED_TRACE(form);
      String text = heldAsUtf8 ? String(original) : String(String(original).CodePoints());
      // Decoding first (form 1), then asking for the UTF-8 length, makes sure the forms under test
      // exist before the change.
      if (decodedFirst)
        (void)text.CodePoints();
      (void)text.GetCStringLen(STRINGENCODING_UTF8);
      // Without copying, copy is built separately from original, so the final checks apply in all
      // six forms.
      const String copy = copied ? text : String(original);
      change.apply(text);
      char buffer[32];
      // 32 bytes holds every expected result; the longest is 9 bytes.
      text.GetCString(buffer, sizeof buffer, STRINGENCODING_UTF8);
      EXPECT_STREQ(buffer, change.expected);
      EXPECT_EQ(text.GetCStringLen(STRINGENCODING_UTF8), static_cast<Int32>(std::strlen(change.expected)));
      EXPECT_EQ(text, String(change.expected));
      EXPECT_EQ(text.CodePoints(), String(change.expected).CodePoints());
      EXPECT_EQ(copy.ToUtf8(), original);
      EXPECT_EQ(copy, String(original));
    }
  }
}

TEST(StringTest, CaseMappingCoversLatin1)
{
  const String text("ab\xC3\xA9\xC3\xBF\xC3\xB7" "1");  // a b é ÿ ÷ 1
  // The ÷ and the digit stay as they are, and lowering the upper-cased text gives back the
  // original.
  EXPECT_EQ(text.ToUpper(), String("AB\xC3\x89\xC5\xB8\xC3\xB7" "1"));
  EXPECT_EQ(text.ToUpper().ToLower(), text);
}

struct IntCase
{
  const char* text;
  Int32 value;
  bool error;
};
void PrintTo(const IntCase& c, std::ostream* out) { *out << Escaped(c.text); }

class ToInt32Test : public testing::TestWithParam<IntCase>
{
};

TEST_P(ToInt32Test, ParsesOrReportsError)
{
  const IntCase& c = GetParam();
  // error starts as the opposite of the expected value, so the check shows that the parser wrote
  // it; a null error pointer is also accepted.
  Bool error = !c.error;
  EXPECT_EQ(String(c.text).ToInt32(&error), c.value) << c.text;
  EXPECT_EQ(error, c.error) << c.text;
  EXPECT_EQ(String(c.text).ToInt32(nullptr), c.value);
}

// Surrounding whitespace, one sign and leading zeros are accepted. Values outside the Int32 range,
// empty or blank text, a lone or doubled sign, trailing text, inner spaces, a decimal point, a hex
// prefix and non-ASCII bytes all answer 0 with an error. INT32_MIN is written as -2147483647 - 1
// because the literal 2147483648 does not fit in int.
INSTANTIATE_TEST_SUITE_P(Cases, ToInt32Test,
                         testing::Values(IntCase{"0", 0, false}, IntCase{"42", 42, false},
                                         IntCase{"  42\t\r\n", 42, false}, IntCase{"+7", 7, false},
                                         IntCase{"-7", -7, false}, IntCase{"007", 7, false},
                                         IntCase{"2147483647", 2147483647, false},
                                         IntCase{"-2147483648", -2147483647 - 1, false},
                                         IntCase{"2147483648", 0, true}, IntCase{"-2147483649", 0, true},
                                         IntCase{"99999999999999999999999", 0, true},
                                         IntCase{"", 0, true}, IntCase{"   ", 0, true},
                                         IntCase{"-", 0, true}, IntCase{"+-1", 0, true},
                                         IntCase{"12abc", 0, true}, IntCase{"1 2", 0, true},
                                         IntCase{"1.5", 0, true}, IntCase{"0x10", 0, true},
                                         IntCase{"\xD9\xA3", 0, true}));

TEST(StringTest, OtherNumberParsers)
{
  Bool error = true;
  // The Int64 extremes parse, and one past the maximum answers 0 with an error. ToUInt32 also
  // rejects a minus sign and values above 4294967295.
  EXPECT_EQ(String(" -9223372036854775808 ").ToInt64(&error), INT64_MIN);
  EXPECT_FALSE(error);
  EXPECT_EQ(String("9223372036854775808").ToInt64(&error), 0);
  EXPECT_TRUE(error);
  EXPECT_EQ(String("4294967295").ToUInt32(&error), 4294967295u);
  EXPECT_FALSE(error);
  EXPECT_EQ(String("-1").ToUInt32(&error), 0u);
  EXPECT_TRUE(error);
  EXPECT_EQ(String("4294967296").ToUInt32(&error), 0u);
  EXPECT_TRUE(error);
}

struct FloatParseCase
{
  const char* text;
  Float64 value;
  bool error;
};
void PrintTo(const FloatParseCase& c, std::ostream* out) { *out << Escaped(c.text); }

class ToFloatTest : public testing::TestWithParam<FloatParseCase>
{
};

TEST_P(ToFloatTest, ParsesOrReportsError)
{
  const FloatParseCase& c = GetParam();
  // The same trick as for ToInt32: error starts opposite to what is expected.
  Bool error = !c.error;
  EXPECT_EQ(String(c.text).ToFloat(&error), c.value) << c.text;
  EXPECT_EQ(error, c.error) << c.text;
}

// An exponent, and a sign before a number with no integer digit, are accepted. A comma as decimal
// mark, "inf", "nan", an overflowing 1e999, a double sign and trailing text all answer 0 with an
// error.
INSTANTIATE_TEST_SUITE_P(Cases, ToFloatTest,
                         testing::Values(FloatParseCase{"1.5", 1.5, false}, FloatParseCase{" -2e3 ", -2000.0, false},
                                         FloatParseCase{"+.25", 0.25, false}, FloatParseCase{"7", 7.0, false},
                                         FloatParseCase{"", 0.0, true}, FloatParseCase{"1,5", 0.0, true},
                                         FloatParseCase{"inf", 0.0, true}, FloatParseCase{"nan", 0.0, true},
                                         FloatParseCase{"1e999", 0.0, true}, FloatParseCase{"--1", 0.0, true},
                                         FloatParseCase{"1.5x", 0.0, true}));

TEST(StringTest, IntToStringCoversAllWidths)
{
  EXPECT_EQ(String::IntToString(Int32(-2147483647 - 1)), String("-2147483648"));
  EXPECT_EQ(String::IntToString(UInt32(4294967295u)), String("4294967295"));
  EXPECT_EQ(String::IntToString(Int64(INT64_MIN)), String("-9223372036854775808"));
  EXPECT_EQ(String::IntToString(UInt64(UINT64_MAX)), String("18446744073709551615"));
  // The "0x" prefix is on by default, digits are upper case, and false drops the prefix.
  EXPECT_EQ(String::HexToString(0), String("0x0"));
  EXPECT_EQ(String::HexToString(255), String("0xFF"));
  EXPECT_EQ(String::HexToString(UINT64_MAX, false), String("FFFFFFFFFFFFFFFF"));
}

struct FloatCase
{
  Float64 value;
  // Minimum width of the integer part, filled with fill; -1 means no padding.
  Int32 before;
  // Number of decimals; -1 means as few as the value needs.
  Int32 after;
  bool exp;
  char fill;
  const char* expected;
};
// The printed parameters are value, before, after, the word exp when set, and the fill character
// in quotes.
void PrintTo(const FloatCase& c, std::ostream* out)
{
  *out << c.value << ' ' << c.before << ' ' << c.after << (c.exp ? " exp" : "") << " '" << c.fill << "'";
}

class FloatToStringTest : public testing::TestWithParam<FloatCase>
{
};

TEST_P(FloatToStringTest, FormatsAsDocumented)
{
  const FloatCase& c = GetParam();
  EXPECT_EQ(String::FloatToString(c.value, c.before, c.after, c.exp, c.fill).ToUtf8(), c.expected)
    << c.value << " " << c.before << " " << c.after;
}

// Rounding: 0.5 gives "0", 1.5 gives "2" and -3.25 gives "-3.2". -0.0001 to 2 decimals prints
// "0.00" with no sign. With '0' fill, padding goes after the sign ("-005"); other fills go before
// it ("  -5", "**1.2"). A wider number is never cut ("2016" at width 2). The exponent form ignores
// before, and NaN and infinities ignore both widths.
INSTANTIATE_TEST_SUITE_P(
  Cases, FloatToStringTest,
  testing::Values(
    // Fixed decimals, rounded.
    FloatCase{1.5, -1, 7, false, '0', "1.5000000"}, FloatCase{1999.9, -1, 4, false, '0', "1999.9000"},
    FloatCase{1.0, -1, 3, false, '0', "1.000"}, FloatCase{2.0004, -1, 3, false, '0', "2.000"},
    FloatCase{2.0006, -1, 3, false, '0', "2.001"}, FloatCase{0.5, -1, 0, false, '0', "0"},
    FloatCase{1.5, -1, 0, false, '0', "2"}, FloatCase{-0.0001, -1, 2, false, '0', "0.00"},
    FloatCase{-3.25, -1, 1, false, '0', "-3.2"}, FloatCase{-3.26, -1, 1, false, '0', "-3.3"},
    // Minimal decimals.
    FloatCase{2.0, -1, -1, false, '0', "2"}, FloatCase{1.5, -1, -1, false, '0', "1.5"},
    FloatCase{0.1, -1, -1, false, '0', "0.1"}, FloatCase{-12.125, -1, -1, false, '0', "-12.125"},
    FloatCase{2016.0, -1, -1, false, '0', "2016"}, FloatCase{-0.0, -1, -1, false, '0', "0"},
    // Padding of the integer part.
    FloatCase{3.0, 2, -1, false, '0', "03"}, FloatCase{9.0, 2, -1, false, '0', "09"},
    FloatCase{2016.0, 2, -1, false, '0', "2016"}, FloatCase{-5.0, 3, -1, false, '0', "-005"},
    FloatCase{-5.0, 3, -1, false, ' ', "  -5"}, FloatCase{1.25, 3, 1, false, '*', "**1.2"},
    FloatCase{7.0, 0, -1, false, '0', "7"},
    // Exponent form.
    FloatCase{1500.0, -1, 2, true, '0', "1.50e+03"}, FloatCase{1500.0, -1, -1, true, '0', "1.5e+03"},
    FloatCase{-0.00025, 5, 1, true, '0', "-2.5e-04"},
    // Not numbers.
    FloatCase{std::numeric_limits<Float64>::quiet_NaN(), -1, 2, false, '0', "nan"},
    FloatCase{std::numeric_limits<Float64>::infinity(), 2, 2, false, '0', "inf"},
    FloatCase{-std::numeric_limits<Float64>::infinity(), -1, -1, false, '0', "-inf"}));
}  // namespace
