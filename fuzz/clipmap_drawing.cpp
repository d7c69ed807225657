// Drives a clip map with arbitrary operations and coordinates: nothing may crash, overflow or
// write outside the image, whatever a painter passes.
#include "c4d.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Decodes the fuzz input into bytes and coordinates, returning zeros once the input is used up so
// that decoding never reads past it.
class Reader {
 public:
  Reader(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Done() const { return m_pos >= m_size; }
  std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // Mostly small coordinates around the image, sometimes the extremes.
  Int32 Coordinate() {
    const std::uint8_t kind = Byte();
    // 200 of the 256 kind values give a coordinate from -64 to 191 around the image; for example a
    // next byte of 10 gives -54.
    if (kind < 200) return static_cast<Int32>(Byte()) - 64;
    Int32 v = 0;
    // Otherwise four bytes, high byte first, make a full-range value; the shift is done unsigned
    // so that it stays defined, and bytes 00 00 01 00 give 256.
    for (int i = 0; i < 4; ++i) v = static_cast<Int32>((static_cast<std::uint32_t>(v) << 8) | Byte());
    return v;
  }

 private:
  const std::uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  Reader in(data, size);
  GeClipMap* map = GeClipMap::Alloc();
  GeClipMap* other = GeClipMap::Alloc();
  if (!map || !other) return 0;
  // Sizes start at 1, so the images are never empty: the drawn one is up to 96 by 64 pixels at 32
  // or 24 bits.
  map->Init(1 + in.Byte() % 96, 1 + in.Byte() % 64, in.Byte() % 2 ? 32 : 24);
  other->Init(1 + in.Byte() % 32, 1 + in.Byte() % 32, 32);
  BaseContainer font;
  GeClipMap::GetDefaultFont(in.Byte() % 2, &font);
  map->SetFont(&font, in.Byte() % 60);
  map->BeginDraw();
  // Each operation reads its code and four coordinates; a truncated tail reads as zeros.
  while (!in.Done()) {
    const std::uint8_t op = in.Byte() % 14;
    const Int32 a = in.Coordinate(), b = in.Coordinate(), c = in.Coordinate(), d = in.Coordinate();
    switch (op) {
      case 0: map->SetColor(a, b, c, d); break;
      case 1: map->SetPixel(a, b); break;
      case 2: map->Line(a, b, c, d); break;
      case 3: map->Rect(a, b, c, d); break;
      case 4: map->FillRect(a, b, c, d); break;
      case 5: map->Ellipse(a, b, c, d); break;
      case 6: map->FillEllipse(a, b, c, d); break;
      case 7: {
        std::vector<GE_POINT2D> points(1 + in.Byte() % 9);
        for (GE_POINT2D& p : points) p = GE_POINT2D{in.Coordinate(), in.Coordinate()};
        // Any odd a, negative too (a % 2 is -1 then), draws a line instead of filling.
        if (a % 2) map->PolyLine(static_cast<Int32>(points.size()), points.data());
        else map->FillPolygon(static_cast<Int32>(points.size()), points.data());
        break;
      }
      case 8: map->Blit(a, b, *other, c, d, in.Coordinate(), in.Coordinate()); break;
      // A blit from the image into itself, so source and destination may overlap.
      case 9: map->Blit(a, b, *map, c, d, in.Coordinate(), in.Coordinate()); break;
      case 10: {
        char text[8] = {};
        for (char& ch : text) ch = static_cast<char>(in.Byte());
        // The eight arbitrary bytes have no terminating zero and may be invalid UTF-8, so the
        // length is passed as well.
        map->TextAt(a, b, String(text, static_cast<Int32>(sizeof text), STRINGENCODING_UTF8));
        break;
      }
      case 11: map->SetOffset(a, b); break;
      // Sizes from -99 to 99, including zero and negative ones.
      case 12: map->SetFont(&font, static_cast<Float>(a % 100)); break;
      case 13: {
        Int32 r, g, bl, al;
        map->GetPixelRGBA(a, b, &r, &g, &bl, &al);
        break;
      }
    }
  }
  map->EndDraw();
  GeClipMap::Free(other);
  GeClipMap::Free(map);
  return 0;
}
