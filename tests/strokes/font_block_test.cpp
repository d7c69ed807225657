// The built-in font block, generated at build time from the Hershey simplex font: its layout and
// the promises the font's drawing relies on.
#include "StrokesFixture.h"

#include "VectorFontBlock.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
using strokes_test::ParseBlock;
using strokes_test::ParsedBlock;
using strokes_test::ParsedGlyph;

// The codes run from '!' to '~' with nothing missing, so the block holds kLastCode - kFirstCode +
// 1 = 94 records.
constexpr Int32 kFirstCode = 33;
constexpr Int32 kLastCode = 126;
// Font units: y upward, baseline 0. Descenders reach -0.07, the tallest marks 0.25.
constexpr Float32 kUnitsTolerance = 1e-6f;

// Reads the generated bytes with the fixture's own parser, so these tests check the block itself
// and not what the font makes of it.
ParsedBlock BuiltIn()
{
	return ParseBlock(VECTOR_FONT::g_builtInFontBlock, static_cast<size_t>(VECTOR_FONT::g_builtInFontBlockSize));
}

// Searches the records one by one and gives null when no record has the code; callers assert on
// null before they use the result.
const ParsedGlyph* GlyphOf(const ParsedBlock& block, char c)
{
	for (const ParsedGlyph& glyph : block.glyphs)
		if (glyph.code == static_cast<UChar>(c))
			return &glyph;
	return nullptr;
}
} // namespace

TEST(FontBlock, HeaderAndSizeAgreeWithTheRecords)
{
	const ParsedBlock block = BuiltIn();
	ASSERT_EQ(block.error, "");
	EXPECT_EQ(std::string(block.magic, 4), "FONT");
	EXPECT_EQ(block.version, 1);
	EXPECT_EQ(block.glyphCount, kLastCode - kFirstCode + 1);
	size_t indices = 0;
	for (const ParsedGlyph& glyph : block.glyphs)
		indices += glyph.indices.size();
	EXPECT_EQ(static_cast<size_t>(block.indexTotal), indices);
	EXPECT_EQ(block.end, static_cast<size_t>(VECTOR_FONT::g_builtInFontBlockSize));
	// The layout has a 20-byte header (four magic bytes and four 32-bit fields), 8 bytes per point
	// (two floats), 3 bytes per record (a 1-byte code and a 2-byte index count) and 2 bytes per
	// index; e.g. 6 points, 2 records and 8 indices give 20 + 48 + 6 + 16 = 90 bytes.
	EXPECT_EQ(static_cast<size_t>(VECTOR_FONT::g_builtInFontBlockSize),
	          20 + 8 * static_cast<size_t>(block.pointCount) + 3 * static_cast<size_t>(block.glyphCount) + 2 * indices);
}

TEST(FontBlock, OneRecordPerPrintableCodeInOrderEachWithWholeStrokesOnKnownPoints)
{
	const ParsedBlock block = BuiltIn();
	ASSERT_EQ(block.error, "");
	ASSERT_EQ(block.glyphs.size(), static_cast<size_t>(kLastCode - kFirstCode + 1));
	std::set<UInt16> used;
	for (size_t g = 0; g < block.glyphs.size(); ++g)
	{
		const ParsedGlyph& glyph = block.glyphs[g];
		EXPECT_EQ(glyph.code, kFirstCode + static_cast<Int32>(g));
		EXPECT_GT(glyph.indices.size(), 0u) << glyph.code;
		// Indices come in pairs, one stroke from the first point of a pair to the second, so an
		// odd count would leave half a stroke.
		EXPECT_EQ(glyph.indices.size() % 2, 0u) << glyph.code;
		for (UInt16 index : glyph.indices)
		{
			EXPECT_LT(index, block.pointCount) << glyph.code;
			used.insert(index);
		}
	}
	// Every point is drawn by some glyph, and none is stored twice.
	EXPECT_EQ(used.size(), static_cast<size_t>(block.pointCount));
	// The set drops exact duplicate coordinate pairs, so equal sizes mean no point is stored
	// twice.
	const std::set<std::array<Float32, 2>> distinct(block.points.begin(), block.points.end());
	EXPECT_EQ(distinct.size(), block.points.size());
}

TEST(FontBlock, PointsInFontUnitsAndEveryGlyphStartsAtThePen)
{
	const ParsedBlock block = BuiltIn();
	ASSERT_EQ(block.error, "");
	// The extremes start at 0, so the ranges checked below always include the baseline and the
	// pen.
	Float32 lowest = 0.0f, highest = 0.0f, widest = 0.0f;
	for (const ParsedGlyph& glyph : block.glyphs)
	{
		Float32 minX = INFINITY;
		for (UInt16 index : glyph.indices)
		{
			const auto& p = block.points[index];
			ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << glyph.code;
			minX = std::min(minX, p[0]);
			widest = std::max(widest, p[0]);
			lowest = std::min(lowest, p[1]);
			highest = std::max(highest, p[1]);
		}
		// Each glyph's leftmost point sits at x 0, so a glyph drawn at the pen starts exactly
		// there.
		EXPECT_NEAR(minX, 0.0f, kUnitsTolerance) << glyph.code;
	}
	EXPECT_NEAR(widest, 0.22f, kUnitsTolerance);
	EXPECT_NEAR(lowest, -0.07f, kUnitsTolerance);
	EXPECT_NEAR(highest, 0.25f, kUnitsTolerance);

	// Capitals stand on the baseline and reach 0.21; 'g' descends below it.
	for (char capital : std::string("EHT"))
	{
		const ParsedGlyph* glyph = GlyphOf(block, capital);
		ASSERT_NE(glyph, nullptr);
		Float32 bottom = INFINITY, top = -INFINITY;
		for (UInt16 index : glyph->indices)
		{
			bottom = std::min(bottom, block.points[index][1]);
			top = std::max(top, block.points[index][1]);
		}
		EXPECT_NEAR(bottom, 0.0f, kUnitsTolerance) << capital;
		EXPECT_NEAR(top, 0.21f, kUnitsTolerance) << capital;
	}
	const ParsedGlyph* g = GlyphOf(block, 'g');
	ASSERT_NE(g, nullptr);
	// -0.05 lies well below the baseline, so at least one point of 'g' must be a real descender
	// and not a rounding of 0.
	EXPECT_TRUE(std::any_of(g->indices.begin(), g->indices.end(), [&](UInt16 i) { return block.points[i][1] < -0.05f; }));
}

TEST(FontBlock, SimpleMarksHaveTheirShapes)
{
	const ParsedBlock block = BuiltIn();
	ASSERT_EQ(block.error, "");
	// One stroke each: the hyphen level above the baseline, the bar upright.
	const ParsedGlyph* hyphen = GlyphOf(block, '-');
	ASSERT_NE(hyphen, nullptr);
	ASSERT_EQ(hyphen->indices.size(), 2u);
	const auto& h1 = block.points[hyphen->indices[0]];
	const auto& h2 = block.points[hyphen->indices[1]];
	// Exact equality: both ends share one stored y, so the stroke is level.
	EXPECT_EQ(h1[1], h2[1]);
	EXPECT_GT(h1[1], 0.05f);
	EXPECT_GT(std::fabs(h2[0] - h1[0]), 0.1f);

	const ParsedGlyph* bar = GlyphOf(block, '|');
	ASSERT_NE(bar, nullptr);
	ASSERT_EQ(bar->indices.size(), 2u);
	EXPECT_EQ(block.points[bar->indices[0]][0], block.points[bar->indices[1]][0]);

	// 'L': an upright stroke and one along the baseline.
	const ParsedGlyph* ell = GlyphOf(block, 'L');
	ASSERT_NE(ell, nullptr);
	// Four indices make two strokes: the first has one x for both ends (upright), and both ends of
	// the second lie on the baseline.
	ASSERT_EQ(ell->indices.size(), 4u);
	EXPECT_EQ(block.points[ell->indices[0]][0], block.points[ell->indices[1]][0]);
	EXPECT_EQ(block.points[ell->indices[2]][1], 0.0f);
	EXPECT_EQ(block.points[ell->indices[3]][1], 0.0f);
}
