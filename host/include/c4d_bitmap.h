// BaseBitmap: an RGB image of 8 bits per channel with an optional alpha channel.
// Pixels start black; an added alpha channel starts at 0 (transparent). Without an alpha
// channel every pixel counts as opaque.
#pragma once

#include "c4d_basetypes.h"

#include "host/canvas.h"

#include <memory>

enum IMAGERESULT
{
  IMAGERESULT_OK = 1,
  IMAGERESULT_NOTEXISTING = -1,
  IMAGERESULT_WRONGTYPE = -2,
  IMAGERESULT_OUTOFMEMORY = -3,
  IMAGERESULT_FILEERROR = -4,
  IMAGERESULT_FILESTRUCTURE = -5,
  IMAGERESULT_MISC_ERROR = -6,
  IMAGERESULT_PARAM_ERROR = -7,
};

enum INITBITMAPFLAGS
{
  INITBITMAPFLAGS_0 = 0,
};

class BaseBitmap
{
public:
  // Null when memory is exhausted. Free releases the bitmap with its alpha channel and sets
  // the pointer to null; an alpha channel itself is never freed on its own.
  static BaseBitmap* Alloc();
  static void Free(BaseBitmap*& bitmap);

  // New size and depth (24 or 32; depth 32 keeps room for an alpha channel, which still has
  // to be added). Every pixel becomes black, an existing alpha channel 0. A size below 1,
  // another depth, or too large an image fails and leaves the bitmap empty.
  IMAGERESULT Init(Int32 width, Int32 height, Int32 depth = 24, INITBITMAPFLAGS flags = INITBITMAPFLAGS_0);

  Int32 GetBw() const;
  Int32 GetBh() const;
  Int32 GetBt() const;  // the depth given to Init; 0 before

  // Channel values 0..255; out-of-range values are clamped. False outside the image.
  Bool SetPixel(Int32 x, Int32 y, Int32 r, Int32 g, Int32 b);
  // Outside the image every value is 0.
  void GetPixel(Int32 x, Int32 y, UInt16* r, UInt16* g, UInt16* b) const;

  // The alpha channel: one per bitmap. `internal` and `straight` are accepted and do not
  // change anything here. A second call answers the existing channel. Null for a channel or
  // before Init.
  BaseBitmap* AddChannel(Bool internal, Bool straight);
  BaseBitmap* GetAlphaChannel() const;
  // `channel` must be this bitmap's alpha channel; values 0..255 (clamped).
  Bool SetAlphaPixel(BaseBitmap* channel, Int32 x, Int32 y, Int32 value);
  // 255 when `channel` is not this bitmap's alpha channel; 0 outside the image.
  void GetAlphaPixel(BaseBitmap* channel, Int32 x, Int32 y, UInt16* value) const;

  // Stand-in only: the pixels as RGBA (alpha 255 where there is no alpha channel).
  const host::Canvas& HostCanvas() const;
  host::Canvas& HostCanvas();

  ~BaseBitmap();
  BaseBitmap(const BaseBitmap&) = delete;
  BaseBitmap& operator=(const BaseBitmap&) = delete;

private:
  BaseBitmap();
  explicit BaseBitmap(BaseBitmap* owner);

  BaseBitmap* m_owner = nullptr;  // set on an alpha channel: the bitmap it belongs to
  std::unique_ptr<BaseBitmap> m_alpha;
  Int32 m_depth = 0;
  host::Canvas m_canvas;
};
