// The stroke picture: integers and reals drawn with DrawNumber and a line of text drawn with the
// stroke vector font, all through one viewport (x to the right, y downward, in pixels).
#pragma once

#include "c4d.h"
#include "host/viewport.h"

#include <string>

namespace strokes
{
constexpr Int32 kWidth = 720;
constexpr Int32 kHeight = 220;
constexpr const char* kDefaultText = "Stroke font: Quenzil 0123456789 (A+B)";

// The integers and the reals of the picture, drawn in this order.
constexpr Int32 kIntegers[] = {-42, 1000};
constexpr Float64 kReals[] = {3.14159, -0.5};

// Draws the numbers, then `text` (8-bit bytes) with the stroke font. False, with a line on the
// standard error, when the font cannot be made.
bool DrawPicture(BaseDraw* bd, const std::string& text);

// Paints the viewport's lines in black on a white bitmap of kWidth x kHeight and writes it as a
// PNG. False, with a line on the standard error, when that fails.
bool WritePicture(const host::Viewport& viewport, const std::string& path);
}  // namespace strokes
