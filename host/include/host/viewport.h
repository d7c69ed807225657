// A viewport for tests and tools: plugin code draws into it through BaseDraw, and the caller
// reads back every line in order or paints them into a bitmap.
#pragma once

#include "c4d_basedraw.h"
#include "c4d_bitmap.h"
#include "host/canvas.h"

#include <vector>

namespace host {

class Viewport : public BaseDraw
{
public:
  using BaseDraw::Line;

  Viewport() = default;

  const std::vector<Line>& Lines() const { return m_lines; }
  void ClearLines() { m_lines.clear(); }

  // Paints every line one pixel wide in `colour`, ends included, each end rounded to the
  // nearest pixel; what falls outside the bitmap is clipped. A bitmap without pixels is left
  // alone.
  void PaintLines(BaseBitmap& bitmap, Rgba colour) const;
};

}  // namespace host
