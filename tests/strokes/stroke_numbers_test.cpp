// Stroke-drawn numbers through a recording viewport. Each drawn number is read back cell by cell:
// the strokes in a cell, moved to the cell's centre and divided by the size, must be exactly the
// strokes of one glyph routine.
#include "StrokesFixture.h"

#include "StrokeNumbers.h"
#include "host/viewport.h"

#include <cmath>
#include <limits>
#include <map>

namespace
{
using Line = host::Viewport::Line;
using GlyphRoutine = void (*)(BaseDraw*, const Vector&, Float64);

constexpr Float64 kCell = 10.0;

struct GlyphCase
{
	const char* name;
	GlyphRoutine draw;
	char symbol;
	size_t strokes;
	size_t chains;  // runs of strokes, each starting where the one before ended
	Int32 minDx, maxDx, minDy, maxDy;
};

const GlyphCase kGlyphs[] = {
	{"DrawDigit0", DrawDigit0, '0', 10, 1, -3, 3, -5, 4},
	{"DrawDigit1", DrawDigit1, '1', 2, 1, -2, 0, -5, 4},
	{"DrawDigit2", DrawDigit2, '2', 7, 1, -3, 3, -5, 4},
	{"DrawDigit3", DrawDigit3, '3', 11, 2, -3, 3, -5, 4},
	{"DrawDigit4", DrawDigit4, '4', 3, 2, -4, 4, -5, 4},
	{"DrawDigit5", DrawDigit5, '5', 10, 2, -3, 3, -5, 4},
	{"DrawDigit6", DrawDigit6, '6', 12, 1, -3, 3, -5, 4},
	{"DrawDigit7", DrawDigit7, '7', 2, 2, -3, 3, -5, 4},
	{"DrawDigit8", DrawDigit8, '8', 15, 2, -3, 3, -5, 4},
	{"DrawDigit9", DrawDigit9, '9', 12, 1, -3, 3, -5, 4},
	{"DrawMinus", DrawMinus, '-', 1, 1, -4, 4, 0, 0},
	{"DrawDecimalPoint", DrawDecimalPoint, '.', 4, 1, 0, 1, 3, 4},
	{"DrawComma", DrawComma, ',', 5, 1, 0, 1, 3, 7},
	{"DrawApostrophe", DrawApostrophe, '\'', 1, 1, 0, 0, -5, -1},
};

bool Near(const Vector& a, const Vector& b)
{
	return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

bool SameLines(const std::vector<Line>& a, const std::vector<Line>& b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); ++i)
		if (!Near(a[i].p1, b[i].p1) || !Near(a[i].p2, b[i].p2) || a[i].flags != b[i].flags)
			return false;
	return true;
}

std::vector<Line> Reference(GlyphRoutine draw)
{
	host::Viewport viewport;
	draw(&viewport, Vector(), 1.0);
	return viewport.Lines();
}

// One glyph found in a drawn number: its cell (0 at the starting pos) and its symbol ('?' when the
// strokes match no glyph).
struct Cell
{
	Int32 index;
	char symbol;
};

// Splits the lines into runs that share a cell and names each run's glyph, in drawing order.
std::vector<Cell> ReadCells(const std::vector<Line>& lines, const Vector& start, Float64 size)
{
	std::vector<Cell> cells;
	std::vector<Line> run;
	Int32 runCell = 0;
	auto finishRun = [&]() {
		if (run.empty())
			return;
		const Vector centre(start.x + runCell * kCell * size, start.y, start.z);
		std::vector<Line> normalised;
		for (const Line& line : run)
			normalised.push_back(Line{(line.p1 - centre) / size, (line.p2 - centre) / size, line.flags});
		char symbol = '?';
		for (const GlyphCase& glyph : kGlyphs)
			if (SameLines(normalised, Reference(glyph.draw)))
				symbol = glyph.symbol;
		cells.push_back(Cell{runCell, symbol});
		run.clear();
	};
	for (const Line& line : lines)
	{
		const Float64 middle = (line.p1.x + line.p2.x) / 2.0;
		const Int32 cell = static_cast<Int32>(std::lround((middle - start.x) / (kCell * size)));
		if (!run.empty() && cell != runCell)
			finishRun();
		runCell = cell;
		run.push_back(line);
	}
	finishRun();
	return cells;
}

// The symbols of consecutive cells from cell 0, or a description of what is out of place.
std::string TextOf(std::vector<Cell> cells)
{
	std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.index < b.index; });
	std::string text;
	for (size_t i = 0; i < cells.size(); ++i)
	{
		if (cells[i].index != static_cast<Int32>(i))
			return text + "<gap before cell " + std::to_string(cells[i].index) + ">";
		text += cells[i].symbol;
	}
	return text;
}

class StrokeNumbersTest : public strokes_test::StrokesTest
{
protected:
	host::Viewport m_viewport;
};
} // namespace

TEST_F(StrokeNumbersTest, EachGlyphHasItsStrokesExtentAndChains)
{
	const Vector origin(100.0, 50.0, 7.0);
	const Float64 size = 2.0;
	for (const GlyphCase& glyph : kGlyphs)
	{
		SCOPED_TRACE(glyph.name);
		m_viewport.ClearLines();
		glyph.draw(&m_viewport, origin, size);
		const auto& lines = m_viewport.Lines();
		ASSERT_EQ(lines.size(), glyph.strokes);
		Float64 minDx = INFINITY, maxDx = -INFINITY, minDy = INFINITY, maxDy = -INFINITY;
		size_t chains = 0;
		for (size_t i = 0; i < lines.size(); ++i)
		{
			EXPECT_EQ(lines[i].flags, 0);
			if (i == 0 || !Near(lines[i].p1, lines[i - 1].p2))
				++chains;
			for (const Vector& p : {lines[i].p1, lines[i].p2})
			{
				EXPECT_EQ(p.z, origin.z);
				const Float64 dx = (p.x - origin.x) / size, dy = (p.y - origin.y) / size;
				EXPECT_EQ(dx, std::round(dx));
				EXPECT_EQ(dy, std::round(dy));
				minDx = std::min(minDx, dx);
				maxDx = std::max(maxDx, dx);
				minDy = std::min(minDy, dy);
				maxDy = std::max(maxDy, dy);
			}
		}
		EXPECT_EQ(chains, glyph.chains);
		EXPECT_EQ(minDx, glyph.minDx);
		EXPECT_EQ(maxDx, glyph.maxDx);
		EXPECT_EQ(minDy, glyph.minDy);
		EXPECT_EQ(maxDy, glyph.maxDy);
	}
	// All glyphs differ, so a drawn number reads back unambiguously.
	for (const GlyphCase& a : kGlyphs)
	{
		for (const GlyphCase& b : kGlyphs)
		{
			if (&a != &b)
			{
				EXPECT_FALSE(SameLines(Reference(a.draw), Reference(b.draw))) << a.name << " " << b.name;
			}
		}
	}
}

TEST_F(StrokeNumbersTest, SevenIsItsTwoStrokesAndLeavesPosOneCellLeft)
{
	Vector pos(0.0, 0.0, 0.0);
	DrawNumber(7, &m_viewport, pos, 1.0);
	const std::vector<Line> expected = {
		{Vector(3, -5, 0), Vector(-1, 4, 0), 0},
		{Vector(-3, -5, 0), Vector(3, -5, 0), 0},
	};
	EXPECT_TRUE(SameLines(m_viewport.Lines(), expected));
	EXPECT_EQ(pos.x, -10.0);
}

TEST_F(StrokeNumbersTest, IntegersDrawnRightToLeftFromTheUnits)
{
	const struct
	{
		Int32 value;
		const char* digits;
	} cases[] = {
		{0, "0"},
		{7, "7"},
		{-1, "1"},
		{-42, "42"},
		{10, "10"},
		{100, "100"},
		{999, "999"},
		{1000, "1000"},
		{2147483647, "2147483647"},
		{std::numeric_limits<Int32>::min(), "2147483648"},
	};
	const Float64 size = 2.0;
	const Vector start(100.0, 50.0, 3.0);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		m_viewport.ClearLines();
		Vector pos = start;
		DrawNumber(c.value, &m_viewport, pos, size);
		std::vector<Line> lines = m_viewport.Lines();
		if (c.value < 0)
		{
			// The minus is one stroke left of the first digit's cell, not a glyph of its own.
			ASSERT_FALSE(lines.empty());
			const Line minus{Vector(start.x - 3 * size, start.y, start.z), Vector(start.x - 7 * size, start.y, start.z), 0};
			EXPECT_TRUE(SameLines({lines.front()}, {minus}));
			lines.erase(lines.begin());
		}
		const std::vector<Cell> cells = ReadCells(lines, start, size);
		EXPECT_EQ(TextOf(cells), c.digits);
		for (size_t i = 1; i < cells.size(); ++i)
			EXPECT_LT(cells[i].index, cells[i - 1].index) << "drawn from the units leftward";
		// 0 leaves pos alone; every other value leaves it one cell left of the first digit.
		EXPECT_EQ(pos.x, c.value == 0 ? start.x : start.x - kCell * size);
		EXPECT_EQ(pos.y, start.y);
		EXPECT_EQ(pos.z, start.z);
	}
}

TEST_F(StrokeNumbersTest, RealsWithThreeTruncatedDecimalsLeftToRight)
{
	const struct
	{
		Float64 value;
		const char* text;
	} cases[] = {
		{2.0, "2.000"},
		{-0.5, "-0.500"},
		{3.14159, "3.141"},
		{105.05, "105.049"},  // the binary value is just below 105.05
		{0.0, "0.000"},
		{-0.0, "0.000"},
		{0.05, "0.050"},
		{0.9999, "0.999"},
		{-7.25, "-7.250"},
		{1000.0, "1000.000"},
		{4294967296.25, "4294967296.250"},
		{1e19, "10000000000000000000.000"},
	};
	const Float64 size = 0.5;
	const Vector start(-20.0, 8.0, 1.0);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		m_viewport.ClearLines();
		Vector pos = start;
		EXPECT_TRUE(DrawNumber(c.value, &m_viewport, pos, size));
		const std::vector<Cell> cells = ReadCells(m_viewport.Lines(), start, size);
		EXPECT_EQ(TextOf(cells), c.text);
		for (size_t i = 1; i < cells.size(); ++i)
			EXPECT_GT(cells[i].index, cells[i - 1].index) << "drawn left to right";
		const Float64 length = static_cast<Float64>(std::string(c.text).size());
		EXPECT_EQ(pos.x, start.x + length * kCell * size);
		EXPECT_EQ(pos.y, start.y);
	}
}

TEST_F(StrokeNumbersTest, RealsWithoutDigitsToDrawAreRefused)
{
	const Float64 refused[] = {
		std::numeric_limits<Float64>::quiet_NaN(), std::numeric_limits<Float64>::infinity(),
		-std::numeric_limits<Float64>::infinity(), 18446744073709551616.0, -18446744073709551616.0, 1e300,
	};
	for (Float64 value : refused)
	{
		SCOPED_TRACE(value);
		Vector pos(5.0, 6.0, 7.0);
		EXPECT_FALSE(DrawNumber(value, &m_viewport, pos, 1.0));
		EXPECT_TRUE(m_viewport.Lines().empty());
		EXPECT_EQ(pos, Vector(5.0, 6.0, 7.0));
	}
	// The largest magnitude below 2^64 still has its digits.
	Vector pos;
	EXPECT_TRUE(DrawNumber(18446744073709549568.0, &m_viewport, pos, 1.0));
	EXPECT_EQ(TextOf(ReadCells(m_viewport.Lines(), Vector(), 1.0)), "18446744073709549568.000");
}

TEST_F(StrokeNumbersTest, WithoutViewportNothingIsDrawnAndPosStillMoves)
{
	Vector pos(0.0, 3.0, 4.0);
	DrawNumber(-42, nullptr, pos, 1.0);
	EXPECT_EQ(pos, Vector(-10.0, 3.0, 4.0));
	DrawNumber(0, nullptr, pos, 1.0);
	EXPECT_EQ(pos, Vector(-10.0, 3.0, 4.0));
	pos = Vector();
	EXPECT_TRUE(DrawNumber(1.5, nullptr, pos, 1.0));
	EXPECT_EQ(pos, Vector(50.0, 0.0, 0.0));
	EXPECT_FALSE(DrawNumber(std::numeric_limits<Float64>::quiet_NaN(), nullptr, pos, 1.0));
	EXPECT_EQ(pos, Vector(50.0, 0.0, 0.0));
	// A single glyph moves nothing: the origin it was given is where the next one goes.
	DrawDigit8(nullptr, pos, 1.0);
	EXPECT_EQ(pos, Vector(50.0, 0.0, 0.0));
	DrawComma(nullptr, pos, 1.0);
	EXPECT_EQ(pos, Vector(50.0, 0.0, 0.0));
	EXPECT_TRUE(m_viewport.Lines().empty());
}
