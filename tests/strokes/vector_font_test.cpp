// The stroke vector font through a recording sink: a small fixture block whose strokes are known
// to the digit, and the built-in block, read back independently, for whole texts.
#include "StrokesFixture.h"

#include "VectorFontBlock.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using strokes_test::ParseBlock;
using strokes_test::ParsedBlock;
using strokes_test::RecordingSink;
using strokes_test::SinkGlyph;
using strokes_test::Stroke;
using VECTOR_FONT::Matrix44;
using VECTOR_FONT::MyVectorFont;
using VECTOR_FONT::TransformVector;
using VECTOR_FONT::Vector32;
using VECTOR_FONT::VectorFont;

// A record for MakeBlock to write: the character code and its index pairs.
struct BlockGlyph
{
	UChar code;
	std::vector<UInt16> indices;
};

// Writes the low `bytes` bytes of value, lowest first (little-endian); e.g. Put(out, 0x0102, 2)
// appends 02 01.
void Put(std::vector<UChar>& out, UInt32 value, Int32 bytes)
{
	for (Int32 i = 0; i < bytes; ++i)
		out.push_back(static_cast<UChar>(value >> (8 * i)));
}

// memcpy takes the float's bit pattern without converting it, so the bytes written are the IEEE
// encoding, lowest byte first.
void PutFloat(std::vector<UChar>& out, Float32 value)
{
	UInt32 bits;
	std::memcpy(&bits, &value, sizeof bits);
	Put(out, bits, 4);
}

// A block in the font's layout. One byte is put in front of it, so that the block itself starts
// at an odd address: nothing in it may be read as an aligned value.
std::vector<UChar> MakeBlock(const std::vector<std::array<Float32, 2>>& points, const std::vector<BlockGlyph>& glyphs)
{
	std::vector<UChar> out;
	out.reserve(64);
	// The leading '\0' is the pad byte, and "FONT" follows it as the magic. UseBlock skips the pad
	// by handing the font data() + 1.
	for (char c : {'\0', 'F', 'O', 'N', 'T'})
		out.push_back(static_cast<UChar>(c));
	Put(out, 1, 4);
	Put(out, static_cast<UInt32>(points.size()), 4);
	Put(out, static_cast<UInt32>(glyphs.size()), 4);
	UInt32 total = 0;
	for (const BlockGlyph& glyph : glyphs)
		total += static_cast<UInt32>(glyph.indices.size());
	// The index total must equal the sum of the records' counts; the damaged-block cases change it
	// to check that the font compares the two.
	Put(out, total, 4);
	for (const auto& p : points)
	{
		PutFloat(out, p[0]);
		PutFloat(out, p[1]);
	}
	for (const BlockGlyph& glyph : glyphs)
	{
		// Each record is a 1-byte code, a 2-byte count and then the 2-byte indices, packed with no
		// gaps.
		Put(out, glyph.code, 1);
		Put(out, static_cast<UInt32>(glyph.indices.size()), 2);
		for (UInt16 index : glyph.indices)
			Put(out, index, 2);
	}
	return out;
}

// 'a': a tent of two strokes with a bar; 'b': one upright stroke. Advances 0.25 and 0.15.
const std::vector<std::array<Float32, 2>> kFixturePoints = {
	{0.0f, 0.0f}, {0.1f, 0.2f}, {0.2f, 0.0f}, {0.05f, 0.1f}, {0.15f, 0.1f}, {0.3f, -0.05f}};
// 'a' pairs up as (0,1), (1,2) and (3,4): the two sides of the tent and the bar. 'b' is the single
// stroke (3,5), sharing point 3 with the bar.
const std::vector<BlockGlyph> kFixtureGlyphs = {
	{'a', {0, 1, 1, 2, 3, 4}},
	{'b', {3, 5}},
};
// Advance is glyph width plus 0.05 spacing: 'a' spans x 0 to 0.2, giving 0.25.
const Float32 kAdvanceA = 0.2f - 0.0f + 0.05f;
// 'b' spans x 0.05 to 0.3, giving 0.3 - 0.05 + 0.05 = 0.3.
const Float32 kAdvanceB = 0.3f - 0.05f + 0.05f;

// The strokes the fixture's 'a' and 'b' give with the pen at (penX, penY).
std::vector<Stroke> FixtureA(Float32 penX, Float32 penY, Float32 scale)
{
	// The point is added to the pen before scaling, so the scale multiplies the pen position too;
	// e.g. pen 0.35 with point x 0.05 at scale 10 gives x 4.0.
	auto s = [&](Float32 x1, Float32 y1, Float32 x2, Float32 y2) {
		return Stroke{(penX + x1) * scale, (penY + y1) * scale, (penX + x2) * scale, (penY + y2) * scale};
	};
	return {s(0.0f, 0.0f, 0.1f, 0.2f), s(0.1f, 0.2f, 0.2f, 0.0f), s(0.05f, 0.1f, 0.15f, 0.1f)};
}

std::vector<Stroke> FixtureB(Float32 penX, Float32 penY, Float32 scale)
{
	// Unlike 'a', 'b' does not start at x 0, so its stroke begins 0.05 right of the pen.
	return {Stroke{(penX + 0.05f) * scale, (penY + 0.1f) * scale, (penX + 0.3f) * scale, (penY - 0.05f) * scale}};
}

std::vector<Stroke> Moved(std::vector<Stroke> strokes, Float32 dx, Float32 dy)
{
	for (Stroke& s : strokes)
		s = {s[0] + dx, s[1] + dy, s[2] + dx, s[3] + dy};
	return strokes;
}

// Stroke by stroke within a few float steps.
::testing::AssertionResult SameStrokes(const std::vector<Stroke>& actual, const std::vector<Stroke>& expected)
{
	if (actual.size() != expected.size())
		return ::testing::AssertionFailure() << actual.size() << " strokes, expected " << expected.size();
	// Each value may differ by 1e-5 of its size, or by 1e-5 outright for values below 1.
	for (size_t i = 0; i < actual.size(); ++i)
		for (size_t k = 0; k < 4; ++k)
			if (std::fabs(actual[i][k] - expected[i][k]) > 1e-5f * std::max(1.0f, std::fabs(expected[i][k])))
				return ::testing::AssertionFailure()
				       << "stroke " << i << " value " << k << ": " << actual[i][k] << ", expected " << expected[i][k];
	return ::testing::AssertionSuccess();
}

std::vector<Stroke> AllStrokes(const std::vector<SinkGlyph>& glyphs)
{
	std::vector<Stroke> strokes;
	for (const SinkGlyph& glyph : glyphs)
		strokes.insert(strokes.end(), glyph.strokes.begin(), glyph.strokes.end());
	return strokes;
}

class VectorFontTest : public strokes_test::StrokesTest
{
protected:
	// After every test the font is freed, the sink must have seen no order fault, and the font
	// must never have flushed it.
	void TearDown() override
	{
		VectorFont::Free(m_font);
		EXPECT_EQ(m_sink.OrderFaults(), std::vector<std::string>{});
		EXPECT_EQ(m_sink.flushes, 0);
		strokes_test::StrokesTest::TearDown();
	}

	MyVectorFont* UseBlock(const std::vector<UChar>& block, size_t cut = 0)
	{
		m_block = block;
		VectorFont::Free(m_font);
		// The block is passed from just past its pad byte, so the font reads from an odd address;
		// cut takes bytes off the end to give a block that stops short.
		m_font = VectorFont::Alloc(m_sink, m_block.data() + 1, static_cast<Int64>(m_block.size() - 1 - cut));
		return m_font;
	}
	MyVectorFont* UseBuiltIn()
	{
		VectorFont::Free(m_font);
		// Alloc without a block gives the built-in font; the tests below compare it with
		// g_builtInFontBlock read through the parser.
		m_font = VectorFont::Alloc(m_sink);
		return m_font;
	}

	// The strokes of `text` drawn alone at pen 0, unscaled, on a fresh sink.
	std::vector<Stroke> StrokesOf(const char* text)
	{
		m_sink.Clear();
		// Draws uncentred at scale 1 with the pen at 0, so the strokes are in font units; the
		// tests shift and scale them into their expectations.
		m_font->DrawMultiLine(1.0f, false, text);
		std::vector<Stroke> strokes = AllStrokes(m_sink.glyphs);
		m_sink.Clear();
		return strokes;
	}

	RecordingSink m_sink;
	MyVectorFont* m_font = nullptr;
	std::vector<UChar> m_block;
};

// The built-in font's advance and height of a character, from the block read independently.
struct BuiltInMetrics
{
	// Indexed by byte value, so every char has a slot.
	Float32 advance[256];
	Float32 height[256];

	BuiltInMetrics()
	{
		// Slots without a record keep 0.1, the height a font answers when it has no taller glyph;
		// 0.1 is also the distance the blank moves the pen in the tests below.
		std::fill(std::begin(advance), std::end(advance), 0.1f);
		std::fill(std::begin(height), std::end(height), 0.1f);
		const ParsedBlock block =
			ParseBlock(VECTOR_FONT::g_builtInFontBlock, static_cast<size_t>(VECTOR_FONT::g_builtInFontBlockSize));
		for (const auto& glyph : block.glyphs)
		{
			Float32 minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
			for (UInt16 index : glyph.indices)
			{
				minX = std::min(minX, block.points[index][0]);
				maxX = std::max(maxX, block.points[index][0]);
				minY = std::min(minY, block.points[index][1]);
				maxY = std::max(maxY, block.points[index][1]);
			}
			// The same rule as kAdvanceA: extent plus 0.05 spacing.
			advance[glyph.code] = maxX - minX + 0.05f;
			height[glyph.code] = maxY - minY + 0.05f;
		}
	}
};
} // namespace

TEST_F(VectorFontTest, StrokesArePenPlusPointTimesScaleAndTheBlankMovesTheTenth)
{
	ASSERT_NE(UseBlock(MakeBlock(kFixturePoints, kFixtureGlyphs)), nullptr);
	const Float32 scale = 10.0f;
	// 'a' is drawn at pen 0, the blank moves the pen 0.1 without a glyph, and 'b' is drawn at pen
	// 0.25 + 0.1 = 0.35, so its stroke starts at (0.35 + 0.05) * 10 = 4.0.
	m_font->DrawMultiLine(scale, false, "a b");
	ASSERT_EQ(m_sink.glyphs.size(), 2u);
	// announced is the stroke count given to the sink before the strokes: 3 for 'a'.
	EXPECT_EQ(m_sink.glyphs[0].announced, 3);
	EXPECT_TRUE(SameStrokes(m_sink.glyphs[0].strokes, FixtureA(0.0f, 0.0f, scale)));
	EXPECT_EQ(m_sink.glyphs[1].announced, 1);
	EXPECT_TRUE(SameStrokes(m_sink.glyphs[1].strokes, FixtureB(kAdvanceA + 0.1f, 0.0f, scale)));
}

TEST_F(VectorFontTest, BuiltInTextIsItsGlyphsSideBySide)
{
	ASSERT_NE(UseBuiltIn(), nullptr);
	const BuiltInMetrics metrics;
	const std::vector<Stroke> a = StrokesOf("A"), b = StrokesOf("B");
	ASSERT_FALSE(a.empty());
	ASSERT_FALSE(b.empty());

	const Float32 scale = 3.0f;
	m_font->DrawFormatted(nullptr, scale, false, "%s", "A B");
	ASSERT_EQ(m_sink.glyphs.size(), 2u);
	auto scaled = [&](std::vector<Stroke> strokes, Float32 penX) {
		for (Stroke& s : strokes)
			s = {(s[0] + penX) * scale, s[1] * scale, (s[2] + penX) * scale, s[3] * scale};
		return strokes;
	};
	EXPECT_TRUE(SameStrokes(m_sink.glyphs[0].strokes, scaled(a, 0.0f)));
	EXPECT_TRUE(SameStrokes(m_sink.glyphs[1].strokes, scaled(b, metrics.advance['A'] + 0.1f)));

	// Centred, the pen starts half the text's advances to the left.
	m_sink.Clear();
	m_font->DrawFormatted(nullptr, scale, true, "AB");
	// The pen starts half of the text's total advance to the left, so the midpoint of "AB" lands
	// on 0.
	const Float32 start = -(metrics.advance['A'] + metrics.advance['B']) / 2.0f;
	ASSERT_EQ(m_sink.glyphs.size(), 2u);
	EXPECT_TRUE(SameStrokes(m_sink.glyphs[0].strokes, scaled(a, start)));
	EXPECT_TRUE(SameStrokes(m_sink.glyphs[1].strokes, scaled(b, start + metrics.advance['A'])));
}

TEST_F(VectorFontTest, BytesAbove127AreSkippedWithoutMovingThePen)
{
	ASSERT_NE(UseBlock(MakeBlock(kFixturePoints, kFixtureGlyphs)), nullptr);
	const std::vector<Stroke> expected = FixtureA(0.0f, 0.0f, 1.0f);
	const struct
	{
		const char* name;
		std::function<void()> draw;
	} cases[] = {
		{"DrawMultiLine", [&]() { m_font->DrawMultiLine(1.0f, false, "\x80\xFF" "a"); }},
		{"DrawMultiLine centred", [&]() { m_font->DrawMultiLine(1.0f, true, "\x80" "a\xE9"); }},
		{"DrawFormatted", [&]() { m_font->DrawFormatted(nullptr, 1.0f, false, "%s", "\xC3\xA9" "a"); }},
		// U+00E9 is byte 0xE9 in the host's 8-bit encoding.
		{"DrawString", [&]() { m_font->DrawString(1.0f, false, String("\xC3\xA9" "a")); }},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_sink.Clear();
		c.draw();
		ASSERT_EQ(m_sink.glyphs.size(), 1u);
		// Centred on 'a' alone: the skipped bytes add nothing to the measure either.
		const bool centred = std::string(c.name).find("centred") != std::string::npos;
		// The centred case measures 'a' alone, so the pen starts at -0.25 / 2 = -0.125.
		EXPECT_TRUE(SameStrokes(m_sink.glyphs[0].strokes, centred ? FixtureA(-kAdvanceA / 2.0f, 0.0f, 1.0f) : expected));
	}
}

TEST_F(VectorFontTest, MultiLineCentredStepsDownAndRightUncentredStaysOnOneLine)
{
	ASSERT_NE(UseBuiltIn(), nullptr);
	const BuiltInMetrics metrics;
	const std::vector<Stroke> ab = StrokesOf("ab"), cd = StrokesOf("cd");
	// The expected step down is the tallest of the four letters' heights, never less than 0.1.
	const Float32 lineHeight = std::max({metrics.height['a'], metrics.height['b'], metrics.height['c'], metrics.height['d'], 0.1f});
	// Every line is centred on the last one's width.
	const Float32 start = -(metrics.advance['c'] + metrics.advance['d']) / 2.0f;

	m_font->DrawMultiLine(1.0f, true, "ab\ncd");
	std::vector<Stroke> expected = Moved(ab, start, 0.0f);
	// The second line is one line height lower and starts 0.1 further right than the first, from
	// the same centring start.
	const std::vector<Stroke> second = Moved(cd, start + 0.1f, -lineHeight);
	expected.insert(expected.end(), second.begin(), second.end());
	EXPECT_TRUE(SameStrokes(AllStrokes(m_sink.glyphs), expected));

	m_sink.Clear();
	m_font->DrawMultiLine(1.0f, false, "ab\ncd");
	std::vector<Stroke> oneLine = ab;
	// Uncentred, the newline does not break the line; it moves the pen 0.1 right like a blank, so
	// "cd" follows "ab" on the baseline.
	const std::vector<Stroke> after = Moved(cd, metrics.advance['a'] + metrics.advance['b'] + 0.1f, 0.0f);
	oneLine.insert(oneLine.end(), after.begin(), after.end());
	EXPECT_TRUE(SameStrokes(AllStrokes(m_sink.glyphs), oneLine));
	EXPECT_EQ(m_sink.glyphs.size(), 4u);
}

TEST_F(VectorFontTest, MaxHeightIsTheTallestGlyphPlusSpacing)
{
	ASSERT_NE(UseBuiltIn(), nullptr);
	const BuiltInMetrics metrics;
	// Takes the maximum over all 256 slots, the 0.1 defaults included.
	const Float32 tallest = *std::max_element(std::begin(metrics.height), std::end(metrics.height));
	EXPECT_FLOAT_EQ(m_font->GetMaxHeight(), tallest);
	// The tallest marks span descender to top: 0.07 + 0.25, plus the spacing.
	EXPECT_NEAR(m_font->GetMaxHeight(), 0.37f, 1e-6f);

	ASSERT_NE(UseBlock(MakeBlock(kFixturePoints, kFixtureGlyphs)), nullptr);
	// Fixture heights: 'a' is 0.2 + 0.05 = 0.25 and 'b' is 0.1 - (-0.05) + 0.05 = 0.2, so 0.25 is
	// the largest.
	EXPECT_FLOAT_EQ(m_font->GetMaxHeight(), 0.25f);
	// A font of low glyphs still answers at least the height of an empty slot.
	ASSERT_NE(UseBlock(MakeBlock({{0.0f, 0.0f}, {0.01f, 0.0f}}, {{'-', {0, 1}}})), nullptr);
	// '-' is flat, so its height is 0.05; the answer is the 0.1 floor.
	EXPECT_FLOAT_EQ(m_font->GetMaxHeight(), 0.1f);
}

TEST_F(VectorFontTest, TransformVectorIsRowVectorTimesMatrix)
{
	const Matrix44 identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	// The last row adds the translation, so the input is taken with w = 1.
	const Matrix44 translation = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
	// The fourth column is never read.
	const Matrix44 general = {{2, 3, 5, 99}, {7, 11, 13, 99}, {17, 19, 23, 99}, {29, 31, 37, 99}};
	const Vector32 in = {1.0f, 2.0f, 3.0f};
	const struct
	{
		const char* name;
		const Matrix44* m;
		Vector32 out;
	} cases[] = {
		{"none", nullptr, {1.0f, 2.0f, 3.0f}},
		{"identity", &identity, {1.0f, 2.0f, 3.0f}},
		{"translation", &translation, {11.0f, 22.0f, 33.0f}},
		{"general", &general, {1 * 2 + 2 * 7 + 3 * 17 + 29, 1 * 3 + 2 * 11 + 3 * 19 + 31, 1 * 5 + 2 * 13 + 3 * 23 + 37}},
	};
	// Each case expects out = x*row0 + y*row1 + z*row2 + row3; for `general`, x is 1*2 + 2*7 +
	// 3*17 + 29 = 96. The null matrix copies the input unchanged.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Filled with -1 first, so an output component left unwritten shows up.
		Vector32 out = {-1.0f, -1.0f, -1.0f};
		TransformVector(c.m, in, out);
		EXPECT_EQ(out.x, c.out.x);
		EXPECT_EQ(out.y, c.out.y);
		EXPECT_EQ(out.z, c.out.z);
		Vector32 same = in;
		// Input and output are the same object here, so every component must be read before any is
		// written.
		TransformVector(c.m, same, same);
		EXPECT_EQ(same.x, c.out.x);
		EXPECT_EQ(same.y, c.out.y);
		EXPECT_EQ(same.z, c.out.z);
	}
}

TEST_F(VectorFontTest, DrawFormattedFormatsAndTakesTheMatrix)
{
	ASSERT_NE(UseBuiltIn(), nullptr);
	const std::vector<Stroke> plain = StrokesOf("42");
	m_font->DrawFormatted(nullptr, 1.0f, false, "%d", 42);
	EXPECT_TRUE(SameStrokes(AllStrokes(m_sink.glyphs), plain));

	// Each end goes through the matrix with z 0; the sink gets x and y only.
	const Matrix44 m = {{2, 1, 7, 0}, {-1, 3, 7, 0}, {0, 0, 1, 0}, {5, -4, 9, 1}};
	m_sink.Clear();
	m_font->DrawFormatted(&m, 1.0f, false, "%d", 42);
	// With z 0, this matrix gives x' = 2x - y + 5 and y' = x + 3y - 4; the third column never
	// reaches the sink.
	std::vector<Stroke> expected = plain;
	for (Stroke& s : expected)
		s = {s[0] * 2 - s[1] + 5, s[0] + s[1] * 3 - 4, s[2] * 2 - s[3] + 5, s[2] + s[3] * 3 - 4};
	EXPECT_TRUE(SameStrokes(AllStrokes(m_sink.glyphs), expected));
}

TEST_F(VectorFontTest, TextIsCutAt8191Bytes)
{
	ASSERT_NE(UseBlock(MakeBlock(kFixturePoints, kFixtureGlyphs)), nullptr);
	const std::string longText(9000, 'a');
	// Of the 9000 formatted bytes only the first 8191 are drawn, one glyph each.
	m_font->DrawFormatted(nullptr, 1.0f, false, "%s", longText.c_str());
	EXPECT_EQ(m_sink.glyphs.size(), 8191u);
	m_sink.Clear();
	// The cut keeps the start of the text: the first glyph is 'b', with its one stroke.
	m_font->DrawFormatted(nullptr, 1.0f, false, "b%s", longText.c_str());
	EXPECT_EQ(m_sink.glyphs.size(), 8191u);
	EXPECT_EQ(m_sink.glyphs.front().announced, 1);

	m_sink.Clear();
	m_font->DrawString(1.0f, false, String(longText.c_str()));
	EXPECT_EQ(m_sink.glyphs.size(), 8191u);
	// Up to the limit nothing is lost.
	m_sink.Clear();
	m_font->DrawString(1.0f, false, String(std::string(8191, 'a').c_str()));
	EXPECT_EQ(m_sink.glyphs.size(), 8191u);
	m_sink.Clear();
	// 8190 bytes lie below the limit, so every one is drawn.
	m_font->DrawMultiLine(1.0f, false, std::string(8190, 'a').c_str());
	EXPECT_EQ(m_sink.glyphs.size(), 8190u);
}

TEST_F(VectorFontTest, EveryGlyphAnnouncesTheStrokesThatFollow)
{
	ASSERT_NE(UseBuiltIn(), nullptr);
	std::string everyByte;
	// Every byte from 1 to 255; a zero byte would end the C string.
	for (Int32 c = 1; c <= 255; ++c)
		everyByte += static_cast<char>(c);
	m_font->DrawMultiLine(1.0f, false, everyByte.c_str());
	// One glyph per printable character, none for the blank, control codes or bytes above 127.
	ASSERT_EQ(m_sink.glyphs.size(), 94u);
	for (const SinkGlyph& glyph : m_sink.glyphs)
	{
		EXPECT_GT(glyph.announced, 0);
		EXPECT_EQ(static_cast<size_t>(glyph.announced), glyph.strokes.size());
	}
}

TEST_F(VectorFontTest, AllocationFailureGivesNullAndFreeReturnsEverything)
{
	const Int64 liveBefore = host::GetAllocationStats().liveAllocations;
	// With allocation made to fail, Alloc must give null and write nothing to the console.
	host::FailAllocationAfter(1);
	EXPECT_EQ(VectorFont::Alloc(m_sink), nullptr);
	host::FailAllocationAfter(0);
	EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{});

	VectorFont* font = VectorFont::Alloc(m_sink);
	ASSERT_NE(font, nullptr);
	EXPECT_GT(host::GetAllocationStats().liveAllocations, liveBefore);
	VectorFont::Free(font);
	// Freeing null must be accepted and do nothing.
	VectorFont::Free(nullptr);
	// The live count is back where it started, so Free gave back every allocation Alloc made.
	EXPECT_EQ(host::GetAllocationStats().liveAllocations, liveBefore);
}

TEST_F(VectorFontTest, UnrecognisedOrDamagedBlocksGiveAFontWithoutGlyphs)
{
	const std::vector<UChar> good = MakeBlock(kFixturePoints, kFixtureGlyphs);
	// Offsets in the vector count the pad byte: header + 0 is the magic, + 4 the version, + 8 the
	// point count, + 12 the glyph count and + 16 the index total.
	const size_t header = 1;  // MakeBlock's leading pad byte
	auto spoil = [&](size_t offset, std::vector<UChar> bytes) {
		std::vector<UChar> block = good;
		std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
		return block;
	};
	std::vector<UChar> trailing = good;
	trailing.push_back(0);
	const std::string damaged = "Vector font: the font block is damaged; text is drawn without glyphs";
	// Wrong magic or version prints nothing. A block stopping inside its header prints "cut
	// short". All else prints "damaged": a count of 0xFFFFFFFF, 0x0FFFFFFF points (more than the
	// bytes hold), 3 glyphs for 2 records, index total 9 for 8, index 6 with only 6 points, an odd
	// count, an empty record, a missing last byte, or an extra byte after the last record.
	const struct
	{
		const char* name;
		std::vector<UChar> block;
		// e.g. good.size() - header - 4 leaves the font only the four magic bytes.
		size_t cut;  // bytes taken off the end
		std::string console;
	} cases[] = {
		{"wrong magic", spoil(header, {'F', 'O', 'N', 'D'}), 0, ""},
		{"version 2", spoil(header + 4, {2, 0, 0, 0}), 0, ""},
		{"version 0", spoil(header + 4, {0, 0, 0, 0}), 0, ""},
		{"only the magic", good, good.size() - header - 4, "Vector font: the font block is cut short; text is drawn without glyphs"},
		{"header cut short", good, good.size() - header - 12, "Vector font: the font block is cut short; text is drawn without glyphs"},
		{"negative point count", spoil(header + 8, {0xFF, 0xFF, 0xFF, 0xFF}), 0, damaged},
		{"points beyond the end", spoil(header + 8, {0xFF, 0xFF, 0xFF, 0x0F}), 0, damaged},
		{"more glyphs than records", spoil(header + 12, {3, 0, 0, 0}), 0, damaged},
		{"index total differs", spoil(header + 16, {9, 0, 0, 0}), 0, damaged},
		{"index beyond the points", MakeBlock(kFixturePoints, {kFixtureGlyphs[0], {'b', {3, 6}}}), 0, damaged},
		{"odd index count", MakeBlock(kFixturePoints, {kFixtureGlyphs[0], {'b', {3}}}), 0, damaged},
		{"no indices", MakeBlock(kFixturePoints, {kFixtureGlyphs[0], {'b', {}}}), 0, damaged},
		{"record past the end", good, 1, damaged},
		{"trailing byte", trailing, 0, damaged},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		host::ClearConsole();
		m_sink.Clear();
		ASSERT_NE(UseBlock(c.block, c.cut), nullptr);
		// All three entry points are tried, centred and multi-line included; a font without glyphs
		// draws nothing from any of them.
		m_font->DrawMultiLine(1.0f, true, "ab\nab");
		m_font->DrawFormatted(nullptr, 1.0f, false, "ab");
		m_font->DrawString(1.0f, false, String("ab"));
		EXPECT_TRUE(m_sink.glyphs.empty());
		EXPECT_FLOAT_EQ(m_font->GetMaxHeight(), 0.1f);
		EXPECT_EQ(host::ConsoleLines(), c.console.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.console});
	}
	// The unspoilt fixture draws.
	ASSERT_NE(UseBlock(good), nullptr);
	m_font->DrawString(1.0f, false, String("ab"));
	EXPECT_EQ(m_sink.glyphs.size(), 2u);

	// No block at all.
	VectorFont::Free(m_font);
	// A null block still gives a font, one that draws nothing.
	m_font = VectorFont::Alloc(m_sink, nullptr, 0);
	ASSERT_NE(m_font, nullptr);
	m_sink.Clear();
	m_font->DrawString(1.0f, false, String("ab"));
	EXPECT_TRUE(m_sink.glyphs.empty());
}
