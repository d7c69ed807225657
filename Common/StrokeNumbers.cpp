#include "StrokeNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace
{
constexpr Int32 kPlainLine = 0;
constexpr Float64 kCellWidth = 10.0;
constexpr Int32 kThousandths = 1000;
// The first magnitude whose integer part no longer fits 64 bits.
constexpr Float64 kTwoTo64 = 18446744073709551616.0;

// A glyph point in units of `size`, dy downward.
struct Offset
{
	Int32 dx;
	Int32 dy;
};

Vector At(const Vector& origin, Float64 size, const Offset& offset)
{
	return Vector(origin.x + offset.dx * size, origin.y + offset.dy * size, origin.z);
}

// A chain p - q - r is the strokes p to q and q to r, drawn in that order and direction.
void DrawChain(BaseDraw* bd, const Vector& origin, Float64 size, std::initializer_list<Offset> chain)
{
	if (bd == nullptr)
		return;
	for (const Offset* from = chain.begin(); from + 1 < chain.end(); ++from)
		bd->DrawLine(At(origin, size, from[0]), At(origin, size, from[1]), kPlainLine);
}

using GlyphRoutine = void (*)(BaseDraw*, const Vector&, Float64);
constexpr GlyphRoutine kDigitGlyphs[10] = {DrawDigit0, DrawDigit1, DrawDigit2, DrawDigit3, DrawDigit4,
                                           DrawDigit5, DrawDigit6, DrawDigit7, DrawDigit8, DrawDigit9};

// The largest power of ten not above the value (1 for 0). Counted in integers: a logarithm can
// land just below a whole number at an exact power of ten.
UInt64 LeadingDigitDivisor(UInt64 value)
{
	UInt64 divisor = 1;
	while (value / divisor >= 10)
		divisor *= 10;
	return divisor;
}

// Digits of the value less one (0 for 0 to 9).
Int32 DigitsAfterFirst(UInt64 value)
{
	Int32 count = 0;
	for (; value >= 10; value /= 10)
		++count;
	return count;
}

// Draws the decimal digits of the value left to right, one cell each, starting at pos; pos ends
// one cell past the last digit.
void DrawDigitsRightward(UInt64 value, BaseDraw* bd, Vector& pos, Float64 size)
{
	for (UInt64 divisor = LeadingDigitDivisor(value); divisor > 0; divisor /= 10)
	{
		kDigitGlyphs[(value / divisor) % 10](bd, pos, size);
		pos.x += kCellWidth * size;
	}
}
} // namespace

void DrawDigit0(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{0, -5}, {-2, -4}, {-3, -2}, {-3, 1}, {-2, 3}, {0, 4}, {2, 3}, {3, 1}, {3, -2}, {2, -4}, {0, -5}});
}

void DrawDigit1(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{-2, -3}, {0, -5}, {0, 4}});
}

void DrawDigit2(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{-3, -4}, {-1, -5}, {1, -5}, {3, -4}, {3, -2}, {2, 0}, {-3, 4}, {3, 4}});
}

void DrawDigit3(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{-3, -4}, {-1, -5}, {1, -5}, {3, -4}, {3, -2}, {1, -1}});
	DrawChain(bd, origin, size, {{0, -1}, {1, -1}, {3, 0}, {3, 3}, {1, 4}, {-1, 4}, {-3, 3}});
}

void DrawDigit4(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{1, -5}, {1, 4}});
	DrawChain(bd, origin, size, {{1, -5}, {-4, 1}, {4, 1}});
}

void DrawDigit5(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{-2, -5}, {-3, -1}, {-1, -2}, {0, -2}, {2, -1}, {3, 1}, {2, 3}, {0, 4}, {-1, 4}, {-3, 3}});
	DrawChain(bd, origin, size, {{-2, -5}, {2, -5}});
}

void DrawDigit6(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{2, -5}, {0, -5}, {-2, -4}, {-3, -2}, {-3, 1}, {-2, 3}, {0, 4}, {2, 3}, {3, 1}, {2, -1}, {0, -2}, {-2, -1}, {-3, 1}});
}

void DrawDigit7(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{3, -5}, {-1, 4}});
	DrawChain(bd, origin, size, {{-3, -5}, {3, -5}});
}

void DrawDigit8(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{-1, -5}, {-3, -4}, {-3, -2}, {-1, -1}, {1, -1}, {3, -2}, {3, -4}, {1, -5}, {-1, -5}});
	DrawChain(bd, origin, size, {{-1, -1}, {-3, 0}, {-3, 3}, {-1, 4}, {1, 4}, {3, 3}, {3, 0}, {1, -1}});
}

void DrawDigit9(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{3, -2}, {2, 0}, {0, 1}, {-2, 0}, {-3, -2}, {-2, -4}, {0, -5}, {2, -4}, {3, -2}, {3, 1}, {2, 3}, {0, 4}, {-2, 4}});
}

void DrawMinus(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{-4, 0}, {4, 0}});
}

void DrawDecimalPoint(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{0, 3}, {0, 4}, {1, 4}, {1, 3}, {0, 3}});
}

void DrawComma(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{1, 4}, {0, 4}, {0, 3}, {1, 3}, {1, 5}, {0, 7}});
}

void DrawApostrophe(BaseDraw* bd, const Vector& origin, Float64 size)
{
	DrawChain(bd, origin, size, {{0, -5}, {0, -1}});
}

void DrawNumber(Int32 value, BaseDraw* bd, Vector& pos, Float64 size)
{
	if (value == 0)
	{
		DrawDigit0(bd, pos, size);
		return;
	}
	const Float64 cell = kCellWidth * size;
	const Float64 x0 = pos.x;
	// In 64 bits: the smallest Int32 has no positive counterpart.
	UInt64 magnitude = static_cast<UInt64>(std::abs(static_cast<Int64>(value)));
	if (value < 0)
		DrawChain(bd, Vector(x0, pos.y, pos.z), size, {{-3, 0}, {-7, 0}});

	// Right to left from the units, whose cell is found by counting digits in integers.
	Float64 x = x0 + DigitsAfterFirst(magnitude) * cell;
	while (magnitude > 0)
	{
		pos.x = x;
		kDigitGlyphs[magnitude % 10](bd, pos, size);
		x = pos.x - cell;
		magnitude /= 10;
	}
	pos.x = x;
}

Bool DrawNumber(Float64 value, BaseDraw* bd, Vector& pos, Float64 size)
{
	if (!std::isfinite(value) || std::fabs(value) >= kTwoTo64)
		return false;
	const Float64 cell = kCellWidth * size;
	Float64 magnitude = value;
	if (value < 0.0)
	{
		magnitude = -value;
		DrawMinus(bd, pos, size);
		pos.x += cell;
	}
	const Float64 whole = std::floor(magnitude);
	DrawDigitsRightward(static_cast<UInt64>(whole), bd, pos, size);

	DrawDecimalPoint(bd, pos, size);
	pos.x += cell;

	// Truncated from the binary value: 105.05 shows 105.049.
	const UInt64 thousandths =
		std::min<UInt64>(kThousandths - 1, static_cast<UInt64>((magnitude - whole) * kThousandths));
	// Leading zeros, so that the decimals always take three cells.
	for (UInt64 limit = 10; limit < kThousandths; limit *= 10)
	{
		if (thousandths < limit)
		{
			DrawDigit0(bd, pos, size);
			pos.x += cell;
		}
	}
	DrawDigitsRightward(thousandths, bd, pos, size);
	return true;
}
