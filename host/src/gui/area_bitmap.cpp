// GeUserArea::DrawBitmap: a bitmap's rectangle into the area, scaled, copied or blended.
#include "gui_state.h"

#include "c4d_bitmap.h"

// Nothing is drawn without a canvas, a bitmap and positive sizes on both sides. Equal source and
// target sizes take a plain blit; otherwise the source rectangle is scaled into the target.
// BMP_ALLOWALPHA selects blending over copying.
void GeUserArea::DrawBitmap(BaseBitmap* bmp, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x, Int32 y, Int32 w, Int32 h,
                            Int32 mode)
{
  host::Canvas* canvas = m_state->canvas;
  if (!canvas || !bmp || ww <= 0 || wh <= 0 || w <= 0 || h <= 0) return;
  const host::Canvas* pixels = &bmp->HostCanvas();
  host::BlitMode blit = (mode & BMP_ALLOWALPHA) ? host::BlitMode::Blend : host::BlitMode::Copy;
  host::Rect from = host::Rect::FromSize(x, y, w, h);
  if (ww == w && wh == h)
    canvas->Blit(*pixels, from, wx, wy, blit);
  else
    canvas->BlitScaled(*pixels, from, host::Rect::FromSize(wx, wy, ww, wh), blit);
}
