/*
 * Keeps a bitmap's pixels in a host::Canvas, together with an optional alpha channel object that
 * owns no pixels of its own and instead reads and writes the alpha byte of its owner's canvas.
 * Init sizes the canvas. AddChannel creates the channel, which GetAlphaChannel then answers and
 * SetAlphaPixel and GetAlphaPixel accept as a key. HostCanvas gives drawing code the owner's
 * canvas whether it is called on the bitmap or on its channel.
 */
#include "c4d_bitmap.h"

#include <algorithm>
#include <new>

namespace {

// Larger images are refused rather than attempted (256 MB of pixels).
constexpr long long kMaxPixels = 1LL << 26;

// Channel values are clamped rather than wrapped: 300 becomes 255 and -4 becomes 0.
std::uint8_t ClampChannel(Int32 v) { return static_cast<std::uint8_t>(std::clamp<Int32>(v, 0, 255)); }

}  // namespace

BaseBitmap::BaseBitmap() = default;
BaseBitmap::BaseBitmap(BaseBitmap* owner) : m_owner(owner) {}
BaseBitmap::~BaseBitmap() = default;

BaseBitmap* BaseBitmap::Alloc() { return new (std::nothrow) BaseBitmap(); }

void BaseBitmap::Free(BaseBitmap*& bitmap) {
  // Free on a channel does nothing and leaves the caller's pointer as it was; the owner's m_alpha
  // deletes the channel together with the bitmap.
  if (bitmap && bitmap->m_owner) return;  // a channel lives and dies with its bitmap
  delete bitmap;
  bitmap = nullptr;
}

IMAGERESULT BaseBitmap::Init(Int32 width, Int32 height, Int32 depth, INITBITMAPFLAGS) {
  if (m_owner) return IMAGERESULT_WRONGTYPE;
  // The canvas and depth are emptied before the checks, so a failed Init leaves an empty bitmap
  // rather than the old pixels.
  m_canvas.Resize(0, 0);
  m_depth = 0;
  if (width < 1 || height < 1 || (depth != 24 && depth != 32)) return IMAGERESULT_PARAM_ERROR;
  if (static_cast<long long>(width) * height > kMaxPixels) return IMAGERESULT_OUTOFMEMORY;
  try {
    // A bitmap that already has an alpha channel starts fully transparent (alpha 0); one without
    // starts opaque (255).
    m_canvas.Resize(width, height, host::Rgba{0, 0, 0, static_cast<std::uint8_t>(m_alpha ? 0 : 255)});
  } catch (const std::bad_alloc&) {
    m_canvas.Resize(0, 0);
    return IMAGERESULT_OUTOFMEMORY;
  }
  m_depth = depth;
  return IMAGERESULT_OK;
}

Int32 BaseBitmap::GetBw() const { return m_owner ? m_owner->GetBw() : m_canvas.Width(); }
Int32 BaseBitmap::GetBh() const { return m_owner ? m_owner->GetBh() : m_canvas.Height(); }
// A channel always reports a depth of 8; its width and height are read from its owner.
Int32 BaseBitmap::GetBt() const { return m_owner ? 8 : m_depth; }

Bool BaseBitmap::SetPixel(Int32 x, Int32 y, Int32 r, Int32 g, Int32 b) {
  if (m_owner || x < 0 || y < 0 || x >= m_canvas.Width() || y >= m_canvas.Height()) return false;
  host::Rgba& p = m_canvas.Pixels()[static_cast<size_t>(y) * m_canvas.Width() + x];
  // Only the colour is written; the pixel keeps the alpha byte that the alpha channel manages.
  p = host::Rgba{ClampChannel(r), ClampChannel(g), ClampChannel(b), p.a};
  return true;
}

void BaseBitmap::GetPixel(Int32 x, Int32 y, UInt16* r, UInt16* g, UInt16* b) const {
  // A channel answers black, and so does any position outside the canvas, because PixelAt returns
  // a default Rgba there.
  const host::Rgba p = m_owner ? host::Rgba{} : m_canvas.PixelAt(x, y);
  if (r) *r = p.r;
  if (g) *g = p.g;
  if (b) *b = p.b;
}

BaseBitmap* BaseBitmap::AddChannel(Bool, Bool) {
  if (m_owner || m_depth == 0) return nullptr;
  // Asking a second time answers the existing channel and leaves the alpha bytes untouched.
  if (m_alpha) return m_alpha.get();
  BaseBitmap* channel = new (std::nothrow) BaseBitmap(this);
  if (!channel) return nullptr;
  m_alpha.reset(channel);
  // A new channel makes every pixel transparent, the same start that a later Init gives.
  for (host::Rgba& p : m_canvas.Pixels()) p.a = 0;
  return channel;
}

BaseBitmap* BaseBitmap::GetAlphaChannel() const { return m_alpha.get(); }

Bool BaseBitmap::SetAlphaPixel(BaseBitmap* channel, Int32 x, Int32 y, Int32 value) {
  // Only this bitmap's own channel is accepted; a channel belonging to another bitmap answers
  // false.
  if (!channel || channel != m_alpha.get()) return false;
  if (x < 0 || y < 0 || x >= m_canvas.Width() || y >= m_canvas.Height()) return false;
  m_canvas.Pixels()[static_cast<size_t>(y) * m_canvas.Width() + x].a = ClampChannel(value);
  return true;
}

void BaseBitmap::GetAlphaPixel(BaseBitmap* channel, Int32 x, Int32 y, UInt16* value) const {
  if (!value) return;
  if (!channel || channel != m_alpha.get()) {
    *value = 255;
    return;
  }
  *value = m_canvas.PixelAt(x, y).a;
}

const host::Canvas& BaseBitmap::HostCanvas() const { return m_owner ? m_owner->m_canvas : m_canvas; }
host::Canvas& BaseBitmap::HostCanvas() { return m_owner ? m_owner->m_canvas : m_canvas; }
