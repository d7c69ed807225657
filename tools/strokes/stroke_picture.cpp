/*
 * DrawPicture draws the header's integers and reals with DrawNumber, then passes the text to the
 * stroke font. ViewportSink turns each of the font's strokes into a line on the viewport.
 * WritePicture later paints every line the viewport collected onto a white bitmap and writes it as
 * a PNG. The viewport is the state they share, so DrawPicture must run first.
 */
#include "stroke_picture.h"

#include "StrokeNumbers.h"
#include "VectorFont.h"

#include <cstdio>

namespace strokes
{
namespace
{
constexpr Float64 kNumberSize = 3.0;  // a digit is 9 units high: 27 pixels
// Both number loops index this array with the same i, so kIntegers and kReals may hold at most two
// entries each.
constexpr Float64 kNumberColumns[] = {60.0, 300.0};
constexpr Float64 kIntegerRow = 40.0;
constexpr Float64 kRealRow = 100.0;
constexpr Float32 kTextScale = 90.0f;  // capitals 0.21 font units high: 19 pixels
constexpr Float64 kTextLeft = 20.0;
constexpr Float64 kTextBaseline = 175.0;

// Strokes of the font (y upward) into the viewport (y downward), from a pen origin on the
// baseline.
class ViewportSink : public VECTOR_FONT::LineSink
{
public:
  ViewportSink(BaseDraw* bd, Float64 left, Float64 baseline) : m_bd(bd), m_left(left), m_baseline(baseline) {}

  // Glyph boundaries are ignored; only strokes produce lines.
  void BeginGlyph(Int32) override {}
  void Stroke(Float32 x1, Float32 y1, Float32 x2, Float32 y2) override
  {
    // The font's upward y is flipped against the baseline: font point (5, 10) lands at (25, 165)
    // with left 20 and baseline 175.
    m_bd->DrawLine(Vector(m_left + x1, m_baseline - y1, 0.0), Vector(m_left + x2, m_baseline - y2, 0.0), 0);
  }
  void EndGlyph() override {}

private:
  BaseDraw* m_bd;
  Float64 m_left;
  Float64 m_baseline;
};
}  // namespace

bool DrawPicture(BaseDraw* bd, const std::string& text)
{
  for (size_t i = 0; i < sizeof kIntegers / sizeof kIntegers[0]; ++i) {
    Vector pos(kNumberColumns[i], kIntegerRow, 0.0);
    DrawNumber(kIntegers[i], bd, pos, kNumberSize);
  }
  for (size_t i = 0; i < sizeof kReals / sizeof kReals[0]; ++i) {
    Vector pos(kNumberColumns[i], kRealRow, 0.0);
    DrawNumber(kReals[i], bd, pos, kNumberSize);
  }

  ViewportSink sink(bd, kTextLeft, kTextBaseline);
  // The font draws through the sink, which must outlive it; both end within this function.
  VECTOR_FONT::MyVectorFont* font = VECTOR_FONT::VectorFont::Alloc(sink);
  if (font == nullptr) {
    std::fprintf(stderr, "quenzil-strokes: no memory for the stroke font\n");
    return false;
  }
  font->DrawMultiLine(kTextScale, false, text.c_str());
  VECTOR_FONT::VectorFont::Free(font);
  return true;
}

bool WritePicture(const host::Viewport& viewport, const std::string& path)
{
  AutoAlloc<BaseBitmap> bitmap;
  if (!bitmap || bitmap->Init(kWidth, kHeight) != IMAGERESULT_OK) {
    std::fprintf(stderr, "quenzil-strokes: no memory for the picture\n");
    return false;
  }
  // Clearing first gives an opaque white background under the black lines.
  bitmap->HostCanvas().Clear(host::Rgba{255, 255, 255, 255});
  viewport.PaintLines(*bitmap, host::Rgba{0, 0, 0, 255});
  // The PNG is written from the bitmap's canvas after the lines are painted onto it.
  if (!host::WritePng(bitmap->HostCanvas(), path)) {
    std::fprintf(stderr, "quenzil-strokes: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
}  // namespace strokes
