#include "c4d_basedraw.h"

#include "host/viewport.h"

#include <cmath>
#include <limits>

namespace {

// Ends far outside any bitmap are pinned to a range the integer line walk can handle; the part
// of such a line that could show is then clipped as usual.
constexpr double kFarthest = 1 << 24;

int ToPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::fmax(-kFarthest, std::fmin(kFarthest, v))));
}

}  // namespace

void BaseDraw::DrawLine(const Vector& p1, const Vector& p2, Int32 flags) {
  m_lines.push_back(Line{p1, p2, flags});
}

namespace host {

void Viewport::PaintLines(BaseBitmap& bitmap, Rgba colour) const {
  Canvas& canvas = bitmap.HostCanvas();
  if (canvas.Width() == 0 || canvas.Height() == 0) return;
  for (const Line& line : m_lines)
    canvas.Line(ToPixel(line.p1.x), ToPixel(line.p1.y), ToPixel(line.p2.x), ToPixel(line.p2.y), colour);
}

}  // namespace host
