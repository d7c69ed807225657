// The smoke dialog: a titled group holding a static text and a user area that draws text in
// both default fonts, a line, a filled rectangle and an alpha-blended bitmap. The picture's
// geometry is fixed here so that tests can check the PNG structurally.
#pragma once

#include "c4d.h"

namespace smoke {

// The user area, in its own coordinates.
constexpr Int32 kAreaWidth = 400;
constexpr Int32 kAreaHeight = 150;
// Background of the area: pure (0, 0, 96), found again in the PNG to locate the area.
constexpr Int32 kBackgroundBlue = 96;
// Text rows: "iiiiiiii" and "WWWWWWWW" in the proportional font, then in the monospaced
// one, each at x = kTextX; labels naming the font follow at x = kLabelX.
constexpr Int32 kTextX = 10;
constexpr Int32 kLabelX = 125;
constexpr Int32 kRowSansNarrow = 8;
constexpr Int32 kRowSansWide = 28;
constexpr Int32 kRowMonoNarrow = 48;
constexpr Int32 kRowMonoWide = 68;
constexpr const char* kNarrow = "iiiiiiii";
constexpr const char* kWide = "WWWWWWWW";
// A red line from (kLineX1, kLineY1) to (kLineX2, kLineY2), both ends drawn.
constexpr Int32 kLineX1 = 260, kLineY1 = 10, kLineX2 = 390, kLineY2 = 75;
// A green filled rectangle (inclusive corners).
constexpr Int32 kRectX1 = 260, kRectY1 = 90, kRectX2 = 320, kRectY2 = 140;
// A white bitmap with alpha 128 drawn over part of the rectangle and the background.
constexpr Int32 kAlphaX = 290, kAlphaY = 100, kAlphaW = 70, kAlphaH = 30;
constexpr Int32 kAlpha = 128;

class SmokeArea : public GeUserArea
{
public:
  Bool GetMinSize(Int32& w, Int32& h) override;
  void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) override;
};

class SmokeDialog : public GeDialog
{
public:
  Bool CreateLayout() override;

private:
  SmokeArea m_area;
};

}  // namespace smoke
