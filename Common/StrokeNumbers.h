// Numbers drawn into a viewport as line strokes, one glyph per character; no font is involved.
//
// A glyph is drawn around its origin: each of its points is origin + (dx, dy, 0) * size, with dy
// growing downward. A digit spans dy -5 (its top) to 4 (the baseline) and dx -3 to 3 ('4' spans
// -4 to 4). Every character of a number takes a cell 10 * size wide, centred on its origin.
// Each stroke is one call of the viewport's line call (flags 0); a null viewport draws nothing.
#ifndef COMMON_STROKENUMBERS_H
#define COMMON_STROKENUMBERS_H

#include "c4d.h"

void DrawDigit0(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit1(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit2(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit3(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit4(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit5(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit6(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit7(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit8(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawDigit9(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawMinus(BaseDraw* bd, const Vector& origin, Float64 size);
// A small square on the baseline.
void DrawDecimalPoint(BaseDraw* bd, const Vector& origin, Float64 size);
// The decimal point's square with a tail below the baseline.
void DrawComma(BaseDraw* bd, const Vector& origin, Float64 size);
void DrawApostrophe(BaseDraw* bd, const Vector& origin, Float64 size);

// Draws the integer with its first digit's cell at pos. The digits are drawn from the units
// leftward; pos.x ends one cell left of the first digit (x0 - 10 * size), except for 0, which
// leaves pos as it was. A negative value gets a minus stroke from x0 - 3 * size to x0 - 7 * size,
// left of the first digit's cell. Every Int32 is drawn, the smallest included.
void DrawNumber(Int32 value, BaseDraw* bd, Vector& pos, Float64 size);

// Draws the real number with three decimals, left to right from the cell at pos; a negative value
// starts with a minus in a cell of its own. The decimals are truncated, never rounded, and always
// three. pos.x ends one cell past the last decimal. False, with nothing drawn and pos unchanged,
// for NaN, an infinity, or a magnitude of 2^64 or more.
Bool DrawNumber(Float64 value, BaseDraw* bd, Vector& pos, Float64 size);

#endif
