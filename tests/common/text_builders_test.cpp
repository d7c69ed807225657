/*
 * Checks the text helpers: MakeString, which joins any mix of texts, numbers, values and pointers
 * with one blank, and the byte-string reading under it, which decodes UTF-8 only when
 * IsWellFormedUtf8 accepts the whole string and otherwise reads each byte as 8-bit.
 * IsWellFormedUtf8 is compared with an independent decoder, ReferenceWellFormed, over every short
 * sequence. Further tests cover ToHexString, vector and matrix texts, GeDataToString by type and
 * PrintString, which sends one MakeString line to the console; the fixture resets the host and
 * silences echo.
 */
#include "String4DHelper.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
std::string Utf8(const String& text)
{
	return text.ToUtf8();
}

// Code points of a String, for comparing texts that hold non-ASCII characters.
std::vector<Int32> CodePoints(const String& text)
{
	std::vector<Int32> points;
	for (Int32 i = 0; i < text.GetLength(); ++i)
		points.push_back(static_cast<Int32>(text[i]));
	return points;
}

// An independent reading of well-formed UTF-8: decode each sequence and check its length,
// value range, surrogates and shortest form.
bool ReferenceWellFormed(const std::vector<unsigned char>& bytes)
{
	size_t i = 0;
	while (i < bytes.size())
	{
		const unsigned lead = bytes[i];
		size_t length = 0;
		uint32_t value = 0;
		// The lead byte fixes the length and gives its payload bits; continuation bytes (10xxxxxx)
		// and 0xF8 and above are rejected as leads.
		if (lead < 0x80) { length = 1; value = lead; }
		else if ((lead & 0xE0) == 0xC0) { length = 2; value = lead & 0x1F; }
		else if ((lead & 0xF0) == 0xE0) { length = 3; value = lead & 0x0F; }
		else if ((lead & 0xF8) == 0xF0) { length = 4; value = lead & 0x07; }
		else return false;
		// A sequence cut off by the end of the input is ill-formed.
		if (i + length > bytes.size())
			return false;
		for (size_t k = 1; k < length; ++k)
		{
			if ((bytes[i + k] & 0xC0) != 0x80)
				return false;
			value = (value << 6) | (bytes[i + k] & 0x3F);
		}
		// Smallest value for each length, indexed by length: a two-byte sequence below 0x80 is
		// overlong, as is a three-byte one below 0x800 or a four-byte one below 0x10000.
		static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
		// Values past 0x10FFFF and in the surrogate range are rejected as well.
		if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
			return false;
		i += length;
	}
	return true;
}

bool DfaWellFormed(const std::vector<unsigned char>& bytes)
{
	return IsWellFormedUtf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
} // namespace

TEST(MakeString, JoinsEveryTextWithOneBlank)
{
	EXPECT_EQ(Utf8(MakeString("a")), "a");
	EXPECT_EQ(Utf8(MakeString("a", "b")), "a b");
	// An empty part still gets its blank on each side, giving two blanks between x and y; two
	// empty parts give a single blank.
	EXPECT_EQ(Utf8(MakeString("x", String(), "y")), "x  y");
	EXPECT_EQ(Utf8(MakeString(String(), String())), " ");
	// Blanks are added even when a part already ends or starts with one.
	EXPECT_EQ(Utf8(MakeString("calling function: ", String("f"), "(")), "calling function:  f (");
	EXPECT_EQ(Utf8(MakeString("n", 42, -7)), "n 42 -7");
}

TEST(MakeString, CallShapesOfTheConsoleMessages)
{
	const GeData result(String("ok"));
	struct Case
	{
		String text;
		const char* expected;
	};
	const Case cases[] = {
		{MakeString(" SyntaxError:", 3, 14, "<", String("invalid syntax"), ">"), " SyntaxError: 3 14 < invalid syntax >"},
		{MakeString("result= <", result, ">"), "result= < ok >"},
		{MakeString("calling function ", String("test1"), "(", ")"), "calling function  test1 ( )"},
		{MakeString(" = ", 7, "; RGB(", 255, 0, 128, ");"), " =  7 ; RGB( 255 0 128 );"},
		{MakeString(")", String("oops"), "\n", " Line:", 2, " Row: ~", 5), ") oops \n  Line: 2  Row: ~ 5"},
		{MakeString(" wrong lang ", 4), " wrong lang  4"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Utf8(c.text), c.expected);
}

TEST(MakeString, NumbersOfEveryWidthAndSign)
{
	EXPECT_EQ(Utf8(MakeString(std::numeric_limits<Int32>::min())), "-2147483648");
	EXPECT_EQ(Utf8(MakeString(std::numeric_limits<UInt32>::max())), "4294967295");
	EXPECT_EQ(Utf8(MakeString(UInt32(2147483648u))), "2147483648");
	EXPECT_EQ(Utf8(MakeString(std::numeric_limits<Int64>::min())), "-9223372036854775808");
	EXPECT_EQ(Utf8(MakeString(std::numeric_limits<UInt64>::max())), "18446744073709551615");
	// Floating values print with seven decimals, for float as for double.
	EXPECT_EQ(Utf8(MakeString(1.5)), "1.5000000");
	EXPECT_EQ(Utf8(MakeString(-0.25f)), "-0.2500000");
}

TEST(MakeString, ByteStringsAreUtf8WhenWellFormedElse8Bit)
{
	struct Case
	{
		const char* bytes;
		std::vector<Int32> codePoints;
	};
	// Only a fully well-formed string is decoded; otherwise every byte becomes a code point of its
	// own value, as the last case shows, where one bad byte turns the valid e acute into two
	// characters.
	const Case cases[] = {
		{"", {}},
		{"abc", {'a', 'b', 'c'}},
		{"\xC3\xA9", {0xE9}},                            // e acute as UTF-8
		{"\xE9", {0xE9}},                                // e acute as an 8-bit byte
		{"\xC3", {0xC3}},                                // cut off after the lead byte
		{"\xC0\xAF", {0xC0, 0xAF}},                      // overlong slash
		{"\xED\xA0\x80", {0xED, 0xA0, 0x80}},            // surrogate
		{"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},  // beyond U+10FFFF
		{"\xF5\x80\x80\x80", {0xF5, 0x80, 0x80, 0x80}},  // lead byte never valid
		{"\xF0\x9F\x98\x80", {0x1F600}},                 // four bytes
		{"\xEF\xBF\xBF", {0xFFFF}},
		{"a\xE9" "b\xC3\xA9", {'a', 0xE9, 'b', 0xC3, 0xA9}},  // one bad byte makes all 8-bit
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(CodePoints(MakeString(c.bytes)), c.codePoints) << c.bytes;
		char* mutableBytes = const_cast<char*>(c.bytes);
		// The char* overload must agree with the const one.
		EXPECT_EQ(CodePoints(MakeString(mutableBytes)), c.codePoints) << c.bytes;
	}
}

TEST(MakeString, NullAndUnterminatedByteStringsAreSafe)
{
	const char* nothing = nullptr;
	char* nothingMutable = nullptr;
	// A null byte string becomes "(null)" in any position.
	EXPECT_EQ(Utf8(MakeString("p", nothing)), "p (null)");
	EXPECT_EQ(Utf8(MakeString(nothingMutable, "q")), "(null) q");
	EXPECT_EQ(Utf8(ByteStringToString(nullptr)), "(null)");

	// An array without a terminating zero is read to its end and no further.
	struct
	{
		char text[3];
		char after[4];
	} unterminated = {{'a', 'b', 'c'}, {'x', 'y', 'z', 0}};
	// A char array is read up to its size, so the bytes of the next member are left out; within
	// the size the first zero still ends it, as withZero shows.
	EXPECT_EQ(Utf8(MakeString(unterminated.text)), "abc");
	const char withZero[6] = {'a', 0, 'b', 'c', 0, 0};
	EXPECT_EQ(Utf8(MakeString(withZero)), "a");
}

TEST(MakeString, PointersAsHexadecimalAddresses)
{
	int object = 0;
	const String text = MakeString(&object);
	const std::string bytes = Utf8(text);
	ASSERT_GE(bytes.size(), 3u);
	EXPECT_EQ(bytes.substr(0, 2), "0x");
	EXPECT_EQ(std::stoull(bytes.substr(2), nullptr, 16), reinterpret_cast<uintptr_t>(&object));
	EXPECT_EQ(Utf8(MakeString(nullptr)).substr(0, 2), "0x");
	// Null prints as "0x" followed by zero.
	EXPECT_EQ(std::stoull(Utf8(MakeString(nullptr)).substr(2), nullptr, 16), 0u);
}

TEST(Utf8Check, AgreesWithAReferenceDecoderOnEveryShortSequence)
{
	std::vector<unsigned char> bytes(1);
	for (unsigned a = 0; a < 256; ++a)
	{
		bytes = {static_cast<unsigned char>(a)};
		// All one- and two-byte inputs, 256 + 65536 = 65792 in all, are checked against the
		// reference.
		ASSERT_EQ(DfaWellFormed(bytes), ReferenceWellFormed(bytes)) << a;
		for (unsigned b = 0; b < 256; ++b)
		{
			bytes = {static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
			ASSERT_EQ(DfaWellFormed(bytes), ReferenceWellFormed(bytes)) << a << ' ' << b;
		}
	}
}

TEST(Utf8Check, AgreesWithAReferenceDecoderOnThreeAndFourByteSequences)
{
	// Every three-byte sequence under a three-byte lead; four-byte leads with each second byte
	// and the edges of the continuation range after it.
	std::vector<unsigned char> bytes(3);
	// 16 leads times 65536 byte pairs makes 1048576 three-byte cases.
	for (unsigned a = 0xE0; a <= 0xEF; ++a)
		for (unsigned b = 0; b < 256; ++b)
			for (unsigned c = 0; c < 256; ++c)
			{
				bytes = {static_cast<unsigned char>(a), static_cast<unsigned char>(b), static_cast<unsigned char>(c)};
				ASSERT_EQ(DfaWellFormed(bytes), ReferenceWellFormed(bytes)) << a << ' ' << b << ' ' << c;
			}
	// These values bracket the 0x80 to 0xBF continuation range from both sides, with 0x8F and 0x90
	// inside it.
	const unsigned edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0, 0xFF};
	for (unsigned a = 0xF0; a <= 0xFF; ++a)
		for (unsigned b = 0; b < 256; ++b)
			for (unsigned c : edges)
				for (unsigned d : edges)
				{
					bytes = {static_cast<unsigned char>(a), static_cast<unsigned char>(b), static_cast<unsigned char>(c),
						static_cast<unsigned char>(d)};
					ASSERT_EQ(DfaWellFormed(bytes), ReferenceWellFormed(bytes)) << a << ' ' << b << ' ' << c << ' ' << d;
				}
}

TEST(Utf8Check, AnErrorIsNeverForgottenByLaterBytes)
{
	// The walk goes on to the end, and what follows a bad byte cannot make it good again.
	EXPECT_FALSE(IsWellFormedUtf8("\x80" "abc", 4));
	EXPECT_FALSE(IsWellFormedUtf8("abc\xC3", 4));
	// A lead followed by another lead is bad even though the last two bytes form a valid e acute.
	EXPECT_FALSE(IsWellFormedUtf8("\xC3\xC3\xA9", 3));
	// An embedded zero is an ordinary one-byte character, and a null pointer with length 0 is an
	// empty, well-formed input.
	EXPECT_TRUE(IsWellFormedUtf8("a\0b", 3));
	EXPECT_TRUE(IsWellFormedUtf8(nullptr, 0));
}

TEST(ToHexString, UpperCaseWithoutLeadingZeros)
{
	const struct
	{
		UInt64 value;
		const char* text;
	} cases[] = {
		{0, "0x0"},
		{9, "0x9"},
		{255, "0xFF"},
		{0x10, "0x10"},
		{UInt64(1) << 48, "0x1000000000000"},
		{0xABCDEF0123456789ull, "0xABCDEF0123456789"},
		{std::numeric_limits<UInt64>::max(), "0xFFFFFFFFFFFFFFFF"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Utf8(ToHexString(c.value)), c.text);
}

TEST(ValueText, VectorsAndMatrices)
{
	// Vectors use parentheses here, unlike the square brackets of the JSON dump.
	EXPECT_EQ(Utf8(VectorToString(Vector(1, 2, 3))), "(1.0000000, 2.0000000, 3.0000000)");
	Matrix m;
	m.off = Vector(1, 2, 3);
	m.v1 = Vector(4, 5, 6);
	m.v2 = Vector(7, 8, 9);
	m.v3 = Vector(-1, -2, -3);
	// The offset comes first, then v1 to v3, each starting a line with a blank, and the text ends
	// in a newline.
	EXPECT_EQ(Utf8(MatrixToString(m)),
		"\n off(1.0000000, 2.0000000, 3.0000000) \n v1(4.0000000, 5.0000000, 6.0000000) \n v2(7.0000000, "
		"8.0000000, 9.0000000) \n v3(-1.0000000, -2.0000000, -3.0000000)\n");
}

namespace
{
// A value of any type id the host may hand over, for the types GeData has no setter for.
class OpaqueData : public CustomDataType
{
public:
	CustomDataType* Clone() const override { return new OpaqueData(); }
	Bool IsEqual(const CustomDataType&) const override { return true; }
};

// The value holds nothing, so only its type id decides the text.
GeData OfType(Int32 type)
{
	return GeData(type, OpaqueData());
}

class TextBuilders : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::ResetWorld();
		host::SetConsoleEcho(false);
	}
	void TearDown() override { host::ResetWorld(); }
};
} // namespace

TEST_F(TextBuilders, GeDataTextByType)
{
	BaseContainer sub;
	sub.SetInt32(1, 2);
	struct Case
	{
		GeData data;
		const char* text;
	};
	// BaseTime divides, 3/2 = 1.5, and gives 0 for a zero denominator; strings and filenames
	// appear unquoted and unescaped, containers and the opaque types by name, Int64 in full, and
	// an unknown type id as "DA_>" with the id and "<".
	const Case cases[] = {
		{GeData(), "DA_NIL"},
		{GeData(Int32(5)), "5"},
		{GeData(Int32(-2147483647 - 1)), "-2147483648"},
		{GeData(Float64(1.5)), "1.5000000"},
		{GeData(BaseTime(3.0, 2.0)), "1.5000000"},
		{GeData(BaseTime(1.0, 0.0)), "0.0000000"},
		{GeData(Vector(1, 2, 3)), "(1.0000000, 2.0000000, 3.0000000)"},
		{GeData(Int64(1) << 40), "1099511627776"},
		{GeData(String("t\xC3\xA9xt")), "t\xC3\xA9xt"},
		{GeData(Filename("/tmp/a.txt")), "/tmp/a.txt"},
		{GeData(sub), "DA_CONTAINER"},
		{OfType(DA_BYTEARRAY), "DA_BYTEARRAY"},
		{OfType(DA_ALIASLINK), "DA_ALIASLINK"},
		{OfType(DA_MARKER), "DA_MARKER"},
		{OfType(DA_MISSINGPLUG), "DA_MISSINGPLUG"},
		{OfType(1000), "DA_>1000<"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(GeDataToString(c.data).ToUtf8(), c.text) << c.data.GetType();

	Matrix m;
	m.off = Vector(1, 2, 3);
	// A matrix gives exactly MatrixToString's text.
	EXPECT_EQ(GeDataToString(GeData(m)), MatrixToString(m));
}

TEST_F(TextBuilders, GeDataPointerAsHexadecimal)
{
	int object = 0;
	GeData data;
	data.SetVoid(&object);
	const std::string text = GeDataToString(data).ToUtf8();
	// The prefix is ten characters, "(void*) 0x", and the rest parses back to the address.
	ASSERT_EQ(text.substr(0, 10), "(void*) 0x");
	EXPECT_EQ(std::stoull(text.substr(10), nullptr, 16), reinterpret_cast<uintptr_t>(&object));
}

TEST_F(TextBuilders, PrintStringIsOneConsoleLine)
{
	// Each call makes one console line, joined as MakeString joins.
	PrintString(String("text"), " -> ", 12, String(" #0xFF"));
	PrintString(" ! compile ");
	const std::vector<std::string> expected = {
		MakeString(String("text"), " -> ", 12, String(" #0xFF")).ToUtf8(),
		" ! compile ",
	};
	EXPECT_EQ(host::ConsoleLines(), expected);
	// Parts that already carry blanks gain one more at each join.
	EXPECT_EQ(expected[0], "text  ->  12  #0xFF");
}
