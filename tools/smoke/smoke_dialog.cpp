/*
 * SmokeDialog lays out one group holding a static text and a user area bound to its SmokeArea
 * member, which asks for a fixed minimum size and paints a fixed test picture from the header's
 * constants. The picture is drawn off-screen in layers: a dark blue background, text rows in both
 * fonts, a red line, a green rectangle, then a half-transparent white bitmap over part of it.
 */
#include "smoke_dialog.h"

namespace smoke {

Bool SmokeArea::GetMinSize(Int32& w, Int32& h)
{
  w = kAreaWidth;
  h = kAreaHeight;
  return true;
}

void SmokeArea::DrawMsg(Int32, Int32, Int32, Int32, const BaseContainer&)
{
  OffScreenOn();
  // The blue component is 96 / 256 = 0.375; red and green stay zero so the background can be found
  // by colour.
  DrawSetPen(Vector(0.0, 0.0, kBackgroundBlue / 256.0));
  // Corners are inclusive, so the last pixel is size minus one.
  DrawRectangle(0, 0, GetWidth() - 1, GetHeight() - 1);

  const Vector white(1.0, 1.0, 1.0);
  DrawSetTextCol(white, COLOR_TRANS);
  DrawSetFont(FONT_DEFAULT);
  DrawText(kNarrow, kTextX, kRowSansNarrow);
  DrawText(kWide, kTextX, kRowSansWide);
  DrawText("DejaVu Sans", kLabelX, kRowSansNarrow);
  DrawSetFont(FONT_MONOSPACED);
  DrawText(kNarrow, kTextX, kRowMonoNarrow);
  DrawText(kWide, kTextX, kRowMonoWide);
  DrawText("DejaVu Sans Mono", kLabelX, kRowMonoNarrow);

  DrawSetPen(Vector(1.0, 0.0, 0.0));
  DrawLine(kLineX1, kLineY1, kLineX2, kLineY2);
  DrawSetPen(Vector(0.0, 1.0, 0.0));
  DrawRectangle(kRectX1, kRectY1, kRectX2, kRectY2);

  // The bitmap is freed at the end whether or not Init succeeded; it is drawn only after a
  // successful Init.
  BaseBitmap* bitmap = BaseBitmap::Alloc();
  if (bitmap && bitmap->Init(kAlphaW, kAlphaH, 32) == IMAGERESULT_OK) {
    BaseBitmap* alpha = bitmap->AddChannel(true, false);
    for (Int32 y = 0; y < kAlphaH; ++y) {
      for (Int32 x = 0; x < kAlphaW; ++x) {
        bitmap->SetPixel(x, y, 255, 255, 255);
        // Alpha is set only when a channel was added.
        if (alpha) bitmap->SetAlphaPixel(alpha, x, y, kAlpha);
      }
    }
    DrawBitmap(bitmap, kAlphaX, kAlphaY, kAlphaW, kAlphaH, 0, 0, kAlphaW, kAlphaH, BMP_ALLOWALPHA);
  }
  BaseBitmap::Free(bitmap);
}

Bool SmokeDialog::CreateLayout()
{
  SetTitle("Quenzil smoke");
  GroupBegin(1000, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, "Stand-in", 0);
  GroupBorder(BORDER_GROUP_IN);
  GroupBorderSpace(6, 6, 6, 6);
  AddStaticText(1001, BFH_LEFT, 0, 0, "Dialogs, user areas, text and blending", BORDER_NONE);
  C4DGadget* area = AddUserArea(1002, BFH_SCALEFIT | BFV_SCALEFIT, kAreaWidth, kAreaHeight);
  // The SmokeArea is attached only when the gadget exists.
  if (area) AttachUserArea(m_area, area);
  GroupEnd();
  return true;
}

}  // namespace smoke
