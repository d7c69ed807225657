// BaseDraw: the viewport the host hands to drawing code. The stand-in's viewport looks straight
// down its z axis with one unit per pixel: x grows to the right, y downward, and z does not move
// a point on screen. It keeps every line it is given; host/viewport.h reads them back and paints
// them into a bitmap.
#pragma once

#include "c4d_basetypes.h"

#include <vector>

class BaseDraw
{
public:
  // One straight line from p1 to p2, both ends included. `flags` 0 draws a plain line.
  void DrawLine(const Vector& p1, const Vector& p2, Int32 flags);

  BaseDraw(const BaseDraw&) = delete;
  BaseDraw& operator=(const BaseDraw&) = delete;

protected:
  // Only the host makes viewports.
  BaseDraw() = default;
  ~BaseDraw() = default;

  struct Line
  {
    Vector p1;
    Vector p2;
    Int32 flags = 0;
  };
  std::vector<Line> m_lines;  // in the order they were drawn
};
