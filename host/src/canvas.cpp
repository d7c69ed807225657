/*
 * Software rasteriser for host::Canvas, a grid of RGBA pixels with an origin offset and a stack of
 * clip rectangles. Each drawing call moves its local coordinates by the origin through Shift,
 * limits its work to Clip() (the top of the stack or the whole canvas), and writes pixels through
 * Plot or FillSpan, both of which blend with BlendOver. Outlines and polygons first gather their
 * pixels in a PixelMask, so a translucent colour is blended only once where edges meet. Blit and
 * BlitScaled copy between canvases with nearest-neighbour scaling, and DecodeUtf8 turns UTF-8 into
 * code points for Text.
 */
#include "host/canvas.h"

#include "host/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace host {

namespace {

// Coordinates are kept within this range after the origin is added, so that no arithmetic on
// them can overflow; anything beyond is far outside every canvas anyway.
constexpr long kCoordinateLimit = 1L << 29;

// The sum is formed in long and then clamped. For example, v = 2000000000 with origin 10 gives 1
// << 29 (536870912), so every later difference or doubling still fits.
int Shift(long v, long origin) {
  const long sum = v + origin;
  return static_cast<int>(std::clamp(sum, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

// Scales by 256 and floors, with the top capped at 255: 0.5 gives 128, and 0.999 and 1.0 both give
// 255, while negative values and NaN give 0.
std::uint8_t ChannelFromUnit(double v) {
  if (!(v > 0.0)) return 0;  // also NaN
  const double scaled = std::floor(v * 256.0);
  return scaled >= 255.0 ? 255 : static_cast<std::uint8_t>(scaled);
}

// Source-over compositing with rounding. For example, red 255 at alpha 128 over opaque black mixes
// red to (255*128 + 0*127 + 127) / 255 = 128, and the alpha becomes 128 + (255*127 + 127) / 255 =
// 255.
Rgba BlendOver(Rgba dst, Rgba src) {
  if (src.a == 255) return src;
  if (src.a == 0) return dst;
  const int a = src.a;
  const int inv = 255 - a;
  auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * a + d * inv + 127) / 255); };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
          static_cast<std::uint8_t>(a + (dst.a * inv + 127) / 255)};
}

// Disjoint rectangles give left > right or top > bottom, which callers detect with Empty().
Rect Rect::Intersect(const Rect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

Canvas::Canvas(int width, int height, Rgba fill) { Resize(width, height, fill); }

// Negative sizes become 0. Every pixel is set to fill, so the old content is lost, and the origin
// and clip stack are reset as well.
void Canvas::Resize(int width, int height, Rgba fill) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_pixels.assign(static_cast<size_t>(m_width) * m_height, fill);
  m_originX = m_originY = 0;
  m_clips.clear();
}

// Clear ignores the clip and the origin and refills every pixel.
void Canvas::Clear(Rgba fill) { std::fill(m_pixels.begin(), m_pixels.end(), fill); }

Rgba Canvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Canvas::PushClip(const Rect& r) {
  // The rectangle is in local coordinates. It is moved by the origin and intersected with the
  // current clip, so the stack only ever narrows. An empty result clips everything away until it
  // is popped.
  m_clips.push_back(Clip().Intersect(Absolute(r.left, r.top, r.right, r.bottom)));
}

void Canvas::PopClip() {
  // Popping an empty stack does nothing.
  if (!m_clips.empty()) m_clips.pop_back();
}

void Canvas::ResetClip() { m_clips.clear(); }

// Without a pushed clip the whole canvas is answered inclusively; a 0×0 canvas gives {0, 0, -1,
// -1}, which is empty.
Rect Canvas::Clip() const {
  // Every pushed clip already lies inside the canvas and inside the clip below it.
  return m_clips.empty() ? Rect{0, 0, m_width - 1, m_height - 1} : m_clips.back();
}

Rect Canvas::Absolute(int x1, int y1, int x2, int y2) const {
  return {Shift(x1, m_originX), Shift(y1, m_originY), Shift(x2, m_originX), Shift(y2, m_originY)};
}

// The clip test is the only bounds check before indexing, so Plot relies on every clip lying
// inside the canvas.
void Canvas::Plot(int absX, int absY, Rgba c) {
  if (!Clip().Contains(absX, absY)) return;
  Rgba& p = m_pixels[static_cast<size_t>(absY) * m_width + absX];
  p = BlendOver(p, c);
}

// The span is inclusive at both ends. A fully transparent colour returns early, and an opaque
// colour is filled directly without blending.
void Canvas::FillSpan(int absY, int absX1, int absX2, Rgba c) {
  const Rect clip = Clip();
  if (absY < clip.top || absY > clip.bottom) return;
  const int from = std::max(absX1, clip.left);
  const int to = std::min(absX2, clip.right);
  if (from > to || c.a == 0) return;
  Rgba* row = m_pixels.data() + static_cast<size_t>(absY) * m_width;
  if (c.a == 255) {
    std::fill(row + from, row + to + 1, c);
    return;
  }
  for (int x = from; x <= to; ++x) row[x] = BlendOver(row[x], c);
}

namespace {

// Visits the pixels of a line from (x1,y1) to (x2,y2), both ends included, each once.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  // Integer Bresenham walk, with the differences taken in long. From (0,0) to (3,1), dx = 3, dy =
  // -1 and err starts at 2, and the walk visits (0,0), (1,0), (2,1) and (3,1).
  const long dx = std::labs(static_cast<long>(x2) - x1);
  const long dy = -std::labs(static_cast<long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    visit(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

// A set of pixels inside a bounding rectangle, so that a shape touches each pixel once.
class PixelMask {
 public:
  // Storage covers the inclusive area of the bounds; empty bounds hold nothing.
  explicit PixelMask(const Rect& bounds)
      : m_bounds(bounds),
        m_bits(bounds.Empty() ? 0
                              : static_cast<size_t>(bounds.right - bounds.left + 1) *
                                    (bounds.bottom - bounds.top + 1)) {}
  void Add(int x, int y) {
    // Pixels outside the bounds are dropped silently, so callers can walk lines past the visible
    // area.
    if (m_bounds.Contains(x, y)) m_bits[Index(x, y)] = 1;
  }
  template <typename Visit>
  void ForEach(Visit visit) const {
    // Pixels are visited top to bottom and then left to right, each one once.
    if (m_bounds.Empty()) return;
    for (int y = m_bounds.top; y <= m_bounds.bottom; ++y)
      for (int x = m_bounds.left; x <= m_bounds.right; ++x)
        if (m_bits[Index(x, y)]) visit(x, y);
  }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - m_bounds.top) * (m_bounds.right - m_bounds.left + 1) +
           (x - m_bounds.left);
  }
  Rect m_bounds;
  std::vector<std::uint8_t> m_bits;
};

// Copy replaces all four channels, CopyColour keeps the destination's alpha, and Blend composites
// the source over the destination.
void Put(Rgba& d, Rgba s, BlitMode mode) {
  switch (mode) {
    case BlitMode::Copy: d = s; break;
    case BlitMode::CopyColour: d = Rgba{s.r, s.g, s.b, d.a}; break;
    case BlitMode::Blend: d = s.a == 255 ? s : BlendOver(d, s); break;
  }
}

// One row of source pixels onto `count` destination pixels. Opaque runs of a blend are copied
// whole, which is what most blends of finished images are.
void PutRow(Rgba* d, const Rgba* s, int count, BlitMode mode) {
  if (mode == BlitMode::Copy) {
    std::copy(s, s + count, d);
    return;
  }
  if (mode == BlitMode::CopyColour) {
    for (int i = 0; i < count; ++i) Put(d[i], s[i], mode);
    return;
  }
  // Runs of opaque source pixels are copied in one go; every other pixel is blended on its own,
  // and an alpha of 0 leaves the destination as it was.
  int i = 0;
  while (i < count) {
    int opaqueEnd = i;
    while (opaqueEnd < count && s[opaqueEnd].a == 255) ++opaqueEnd;
    if (opaqueEnd > i) {
      std::copy(s + i, s + opaqueEnd, d + i);
      i = opaqueEnd;
      continue;
    }
    d[i] = BlendOver(d[i], s[i]);
    ++i;
  }
}

// Lines much longer than the canvas are first cut to the clip rectangle (Liang-Barsky), so
// that walking them stays cheap; ordinary lines are walked exactly as given.
template <typename Visit>
void WalkClippedLine(int x1, int y1, int x2, int y2, const Rect& clip, Visit visit) {
  // The cut applies only when the line spans more than four times the clip's width plus height. A
  // 100×50 clip gives a limit of 600, so a line spanning 601 pixels is cut first.
  if (clip.Empty()) return;
  const long span = std::max(std::labs(static_cast<long>(x2) - x1), std::labs(static_cast<long>(y2) - y1));
  const long limit = 4L * ((clip.right - clip.left + 1) + (clip.bottom - clip.top + 1));
  if (span > limit) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    // The line is cut against the clip grown by one pixel on every side, so rounding the cut ends
    // cannot lose edge pixels; the extra pixels are then rejected by Plot or by the mask.
    const double q[4] = {x1 - (clip.left - 1.0), (clip.right + 1.0) - x1, y1 - (clip.top - 1.0),
                         (clip.bottom + 1.0) - y1};
    for (int i = 0; i < 4; ++i) {
      // A line parallel to one side of the clip and outside it draws nothing.
      if (p[i] == 0.0) {
        if (q[i] < 0.0) return;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0.0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    // When t0 passes t1 the line misses the grown clip entirely.
    if (t0 > t1) return;
    // The cut ends are rounded to whole pixels, so the walk can differ by a pixel from a walk
    // along the full, uncut line.
    const int nx1 = static_cast<int>(std::lround(x1 + t0 * dx)), ny1 = static_cast<int>(std::lround(y1 + t0 * dy));
    const int nx2 = static_cast<int>(std::lround(x1 + t1 * dx)), ny2 = static_cast<int>(std::lround(y1 + t1 * dy));
    x1 = nx1; y1 = ny1; x2 = nx2; y2 = ny2;
  }
  WalkLine(x1, y1, x2, y2, visit);
}

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Clamps a drawing box (absolute coordinates) to what can be visible, so huge shapes stay cheap.
Rect Visible(const Rect& box, const Rect& clip) { return box.Intersect(clip); }

// Whether the pixel (x, y) belongs to the ellipse inscribed in a box with centre (cx, cy) and
// half sizes rx, ry (half the inclusive box plus half a pixel). Tested by row and by column,
// each keeping at least its centre pixel, so that even very thin ellipses reach every side.
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  // For a box from 0 to 4, cx = 2 and rx = 2.5. In row 0, dy = 2 and ny = 0.8, so the half width
  // is 2.5 * 0.6 = 1.5 and only x = 1 to 3 are inside.
  const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
  // Rejecting points outside the half sizes first keeps the square roots non-negative.
  if (dx > rx || dy > ry) return false;
  const double ny = dy / ry, nx = dx / rx;
  // The 0.5 floor keeps the centre pixel of each row and each column, so an ellipse one pixel wide
  // still reaches its top and bottom.
  return dx <= std::max(rx * std::sqrt(1.0 - ny * ny), 0.5) ||
         dy <= std::max(ry * std::sqrt(1.0 - nx * nx), 0.5);
}

}  // namespace

void Canvas::SetPixel(int x, int y, Rgba c) { Plot(Shift(x, m_originX), Shift(y, m_originY), c); }

// Endpoints are moved by the origin first. A line whose bounding box misses the clip draws
// nothing, and horizontal and vertical lines take direct paths instead of the walk.
void Canvas::Line(int x1, int y1, int x2, int y2, Rgba c) {
  const int ax1 = Shift(x1, m_originX), ay1 = Shift(y1, m_originY);
  const int ax2 = Shift(x2, m_originX), ay2 = Shift(y2, m_originY);
  const Rect clip = Clip();
  const Rect box{std::min(ax1, ax2), std::min(ay1, ay2), std::max(ax1, ax2), std::max(ay1, ay2)};
  if (box.Intersect(clip).Empty()) return;
  // FillSpan clips the row itself, so box.left and box.right can pass in unclipped.
  if (ay1 == ay2) return FillSpan(ay1, box.left, box.right, c);
  if (ax1 == ax2) {
    const Rect column = box.Intersect(clip);
    // Only the visible rows of a vertical line are visited, however long the line is.
    for (int y = column.top; y <= column.bottom; ++y) Plot(ax1, y, c);
    return;
  }
  WalkClippedLine(ax1, ay1, ax2, ay2, clip, [&](int x, int y) { Plot(x, y, c); });
}

// The top and bottom rows are drawn as spans, and the sides cover only the rows between them, so
// no corner is blended twice. A rectangle one pixel high or wide also touches each pixel once.
void Canvas::Rectangle(int x1, int y1, int x2, int y2, Rgba c) {
  Order(x1, x2);
  Order(y1, y2);
  const int ax1 = Shift(x1, m_originX), ax2 = Shift(x2, m_originX);
  const int ay1 = Shift(y1, m_originY), ay2 = Shift(y2, m_originY);
  FillSpan(ay1, ax1, ax2, c);
  if (ay2 != ay1) FillSpan(ay2, ax1, ax2, c);
  const Rect clip = Clip();
  // The side loop is limited to the clip's rows, so a huge rectangle costs only its visible rows.
  for (int y = std::max(ay1 + 1, clip.top); y <= std::min(ay2 - 1, clip.bottom); ++y) {
    Plot(ax1, y, c);
    if (ax2 != ax1) Plot(ax2, y, c);
  }
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, Rgba c) {
  Order(x1, x2);
  Order(y1, y2);
  // The box is inclusive and is clipped before the loop, so only visible rows are filled.
  const Rect area = Visible(Absolute(x1, y1, x2, y2), Clip());
  for (int y = area.top; y <= area.bottom; ++y) FillSpan(y, area.left, area.right, c);
}

void Canvas::FillEllipse(int x1, int y1, int x2, int y2, Rgba c) {
  Order(x1, x2);
  Order(y1, y2);
  const Rect box = Absolute(x1, y1, x2, y2);
  const double cx = (static_cast<double>(box.left) + box.right) / 2;
  const double cy = (static_cast<double>(box.top) + box.bottom) / 2;
  // The extra half pixel makes the radius cover the outer half of the edge pixels: a box from 0 to
  // 4 gives cx = 2 and rx = 2.5.
  const double rx = (static_cast<double>(box.right) - box.left) / 2 + 0.5;
  const double ry = (static_cast<double>(box.bottom) - box.top) / 2 + 0.5;
  const Rect area = Visible(box, Clip());
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x)
      if (InEllipse(x, y, cx, cy, rx, ry)) Plot(x, y, c);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2, Rgba c) {
  Order(x1, x2);
  Order(y1, y2);
  const Rect box = Absolute(x1, y1, x2, y2);
  const double cx = (static_cast<double>(box.left) + box.right) / 2;
  const double cy = (static_cast<double>(box.top) + box.bottom) / 2;
  const double rx = (static_cast<double>(box.right) - box.left) / 2 + 0.5;
  const double ry = (static_cast<double>(box.bottom) - box.top) / 2 + 0.5;
  // A pixel belongs to the outline when it is inside and at least one of its four neighbours is
  // not. The neighbour test uses the unclipped box, so the clip edge never produces a false
  // outline.
  auto inside = [&](int x, int y) { return box.Contains(x, y) && InEllipse(x, y, cx, cy, rx, ry); };
  const Rect area = Visible(box, Clip());
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x)
      if (inside(x, y) &&
          (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
        Plot(x, y, c);
}

namespace {

// The smallest rectangle (inclusive) holding every point; `points` is not empty.
Rect BoundsOf(const std::vector<IntPoint>& points) {
  // The bounds are in local coordinates and are moved by the origin afterwards.
  Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const IntPoint& p : points) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.right = std::max(bounds.right, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  return bounds;
}

}  // namespace

void Canvas::PolyLine(const std::vector<IntPoint>& points, bool closed, Rgba c) {
  if (points.empty()) return;
  const Rect bounds = BoundsOf(points);
  const Rect clip = Clip();
  // The mask covers only the visible part of the bounds; walked pixels outside it are dropped by
  // Add.
  PixelMask mask(Visible(Absolute(bounds.left, bounds.top, bounds.right, bounds.bottom), clip));
  auto edge = [&](const IntPoint& a, const IntPoint& b) {
    WalkClippedLine(Shift(a.x, m_originX), Shift(a.y, m_originY), Shift(b.x, m_originX),
                    Shift(b.y, m_originY), clip, [&](int x, int y) { mask.Add(x, y); });
  };
  // Vertices shared by neighbouring edges are added twice but plotted once.
  for (size_t i = 0; i + 1 < points.size(); ++i) edge(points[i], points[i + 1]);
  // A single point draws a single pixel.
  if (points.size() == 1) edge(points[0], points[0]);
  // Only three or more points get a closing edge, because with two points it would only repeat the
  // one segment.
  if (closed && points.size() > 2) edge(points.back(), points.front());
  mask.ForEach([&](int x, int y) { Plot(x, y, c); });
}

void Canvas::FillPolygon(const std::vector<IntPoint>& points, Rgba c) {
  if (points.empty()) return;
  const Rect bounds = BoundsOf(points);
  const Rect clip = Clip();
  const Rect area = Visible(Absolute(bounds.left, bounds.top, bounds.right, bounds.bottom), clip);
  PixelMask mask(area);
  const size_t n = points.size();
  std::vector<double> crossings;
  // Each visible row is converted back to local coordinates through sy, and the crossing spans are
  // filled by the even-odd rule.
  for (int y = area.top; y <= area.bottom; ++y) {
    // Even-odd crossings of the scanline through the pixel centres (local coordinates).
    const double sy = static_cast<double>(y) - m_originY;
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const IntPoint& a = points[i];
      const IntPoint& b = points[(i + 1) % n];
      // An edge counts only when one end is at or above sy and the other below it. A vertex lying
      // on the row is then counted once, and horizontal edges never.
      if ((a.y <= sy) == (b.y <= sy)) continue;
      crossings.push_back(a.x + (sy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A span covers the pixels whose centres lie between two crossings: crossings at 1.2 and 4.0
      // give local pixels 2 to 4, before the origin is added.
      const double from = std::max<double>(area.left, std::ceil(crossings[i]) + m_originX);
      const double to = std::min<double>(area.right, std::floor(crossings[i + 1]) + m_originX);
      if (from > to) continue;  // also keeps both inside the area, so the casts are exact
      for (int x = static_cast<int>(from); x <= static_cast<int>(to); ++x) mask.Add(x, y);
    }
  }
  // The outline is added to the mask as well, so thin polygons and edges that fall exactly on
  // pixel centres still show their border pixels.
  for (size_t i = 0; i < n; ++i) {
    const IntPoint& a = points[i];
    const IntPoint& b = points[(i + 1) % n];
    WalkClippedLine(Shift(a.x, m_originX), Shift(a.y, m_originY), Shift(b.x, m_originX),
                    Shift(b.y, m_originY), clip, [&](int x, int y) { mask.Add(x, y); });
  }
  mask.ForEach([&](int x, int y) { Plot(x, y, c); });
}

// Glyphs are placed from the baseline, which is y plus the font's ascent. The answer is the
// advance in pixels, including any tail that was measured but not drawn.
int Canvas::Text(const FontFace& font, int x, int y, std::u32string_view text, Rgba c) {
  const int startX = Shift(x, m_originX);
  long penX = startX;
  const int baseline = Shift(y, m_originY) + font.Ascent();
  const Rect clip = Clip();
  for (size_t i = 0; i < text.size(); ++i) {
    // Once the pen passes the clip's right edge, the remaining text is only measured, with
    // font.Width.
    if (penX > clip.right) {  // the rest is measured, not drawn
      penX += font.Width(text.substr(i));
      break;
    }
    const Glyph& g = font.GetGlyph(text[i]);
    const long gx = penX + g.left;
    const int gy = baseline - g.top;
    for (int row = 0; row < g.rows; ++row) {
      const int py = gy + row;
      if (py < clip.top || py > clip.bottom) continue;
      for (int col = 0; col < g.width; ++col) {
        const long px = gx + col;
        if (px < clip.left || px > clip.right) continue;
        const int coverage = g.coverage[static_cast<size_t>(row) * g.width + col];
        if (coverage == 0) continue;
        Rgba ink = c;
        // Coverage is scaled by the colour's alpha: coverage 128 with alpha 255 gives (128*255 +
        // 127) / 255 = 128.
        ink.a = static_cast<std::uint8_t>((coverage * c.a + 127) / 255);
        // Both px and py have passed the clip test, and the clip lies inside the canvas, so the
        // index is within the pixels.
        Rgba& p = m_pixels[static_cast<size_t>(py) * m_width + static_cast<size_t>(px)];
        p = BlendOver(p, ink);
      }
    }
    penX += g.advance;
  }
  return static_cast<int>(penX - startX);
}

int Canvas::Text(const FontFace& font, int x, int y, std::string_view utf8, Rgba c) {
  return Text(font, x, y, std::u32string_view(DecodeUtf8(utf8)), c);
}

void Canvas::Blit(const Canvas& src, const Rect& from, int dx, int dy, BlitMode mode) {
  // The source rectangle is cut to the source canvas, and the destination moves by as much as the
  // left or top was cut: from.left = -3 gives part.left = 0 and x = dx + 3.
  const Rect part = from.Intersect({0, 0, src.m_width - 1, src.m_height - 1});
  if (part.Empty()) return;
  const int x = Shift(dx, static_cast<long>(part.left) - from.left);
  const int y = Shift(dy, static_cast<long>(part.top) - from.top);
  BlitScaled(src, part, {x, y, Shift(x, part.right - part.left), Shift(y, part.bottom - part.top)}, mode);
}

void Canvas::BlitScaled(const Canvas& src, const Rect& from, const Rect& to, BlitMode mode) {
  if (from.Empty() || to.Empty()) return;
  // A canvas copied onto itself is copied first, so overlapping areas read the original pixels.
  if (&src == this) {
    const Canvas copy = src;
    return BlitScaled(copy, from, to, mode);
  }
  const long srcW = static_cast<long>(from.right) - from.left + 1;
  const long srcH = static_cast<long>(from.bottom) - from.top + 1;
  const long dstW = static_cast<long>(to.right) - to.left + 1;
  const long dstH = static_cast<long>(to.bottom) - to.top + 1;
  const Rect dst = Absolute(to.left, to.top, to.right, to.bottom);
  const Rect area = Visible(dst, Clip());
  if (area.Empty()) return;
  const bool unscaled = srcW == dstW && srcH == dstH;
  for (int y = area.top; y <= area.bottom; ++y) {
    // Source rows are picked nearest-neighbour: with srcH = 2 and dstH = 4, destination rows 0 to
    // 3 read source rows 0, 0, 1 and 1.
    const long sy = from.top + (static_cast<long>(y - dst.top) * srcH) / dstH;
    // The source rectangle may reach past the source canvas when BlitScaled is called directly;
    // such rows are skipped.
    if (sy < 0 || sy >= src.m_height) continue;
    Rgba* row = m_pixels.data() + static_cast<size_t>(y) * m_width;
    const Rgba* srcRow = src.m_pixels.data() + static_cast<size_t>(sy) * src.m_width;
    if (unscaled) {
      // One source pixel per destination pixel: only the columns inside the source remain.
      const long shift = static_cast<long>(from.left) - dst.left;
      // These columns keep x + shift within 0 and src.m_width - 1, so PutRow reads only source
      // pixels.
      const int x1 = static_cast<int>(std::max<long>(area.left, -shift));
      const int x2 = static_cast<int>(std::min<long>(area.right, src.m_width - 1 - shift));
      if (x1 <= x2) PutRow(row + x1, srcRow + x1 + shift, x2 - x1 + 1, mode);
      continue;
    }
    for (int x = area.left; x <= area.right; ++x) {
      // Columns are scaled the same way as rows, and columns outside the source are skipped one by
      // one.
      const long sx = from.left + (static_cast<long>(x - dst.left) * srcW) / dstW;
      if (sx < 0 || sx >= src.m_width) continue;
      Put(row[x], srcRow[sx], mode);
    }
  }
}

// Each malformed sequence becomes U+FFFD. Lead bytes C0, C1 and F5 to FF, as well as stray
// continuation bytes, are replaced one byte at a time; overlong forms (cp < min), surrogates and
// values above 0x10FFFF are rejected too.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) { out.push_back(b0); ++i; continue; }
    if (b0 >= 0xC2 && b0 <= 0xDF) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
    else { out.push_back(0xFFFD); ++i; continue; }
    size_t j = 1;
    // The loop stops at the first byte that is not a continuation byte, so that byte is decoded
    // again as the next lead. A truncated "\xE2\x82" therefore gives a single U+FFFD for both
    // bytes.
    for (; j <= static_cast<size_t>(extra) && i + j < s.size(); ++j) {
      const unsigned char b = static_cast<unsigned char>(s[i + j]);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (j != static_cast<size_t>(extra) + 1 || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += j;  // the lead byte and the continuation bytes that belonged to it
      continue;
    }
    out.push_back(cp);
    i += j;
  }
  return out;
}

}  // namespace host
