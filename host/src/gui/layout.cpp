// The layout pass: minimum sizes bottom-up, then rectangles top-down. A window with a menu
// shows its menu bar above the layout.
//
// Groups are grids (columns given, or derived from the rows). A column or row takes the
// widest or tallest minimum of its cells; extra space goes to columns holding a gadget with
// BFH_SCALE and rows holding one with BFV_SCALE (in a single column or row, the column or row
// always takes the whole group). Inside its cell a gadget fills with *_FIT, else keeps its
// minimum and aligns left/right/top/bottom or centres. Hidden gadgets take no space. A scroll
// group is as large as its initial size asks, with a vertical scroll bar at its right edge;
// its content is as large as the content needs (at least the visible area) and shifted by
// the offsets. A scroll group given no initial width is a bar beside its row's other
// gadgets: it spans its row's height and takes extra width only when no other column of its
// row scales.
#include "gui_state.h"

#include <algorithm>

namespace host {
namespace {

constexpr Int32 kTitleGap = 4;
constexpr Int32 kBorder = 2;

std::vector<Gadget*> Visible(Gadget& g)
{
  std::vector<Gadget*> out;
  for (auto& c : g.children)
    if (!c->hidden) out.push_back(c.get());
  return out;
}

struct Grid {
  Int32 cols = 1, rows = 0;
  std::vector<Int32> colW, rowH;
  std::vector<Gadget*> cells;
};

Int32 TextWidth(const String& s, Int32 fontId = FONT_DEFAULT) { return GuiFont(fontId).Width(Utf8(s)); }
Int32 FontHeight() { return GuiFont(FONT_DEFAULT).Height(); }

void MinSize(Gadget& g);

Grid MakeGrid(Gadget& g)
{
  Grid grid;
  grid.cells = Visible(g);
  Int32 n = static_cast<Int32>(grid.cells.size());
  if (g.columns > 0)
    grid.cols = g.columns;
  else if (g.rows > 0)
    grid.cols = std::max<Int32>(1, (n + g.rows - 1) / g.rows);
  else
    grid.cols = 1;
  grid.rows = (n + grid.cols - 1) / grid.cols;
  grid.colW.assign(grid.cols, 0);
  grid.rowH.assign(grid.rows, 0);
  for (Int32 i = 0; i < n; ++i) {
    Gadget* c = grid.cells[i];
    MinSize(*c);
    grid.colW[i % grid.cols] = std::max(grid.colW[i % grid.cols], c->minW);
    grid.rowH[i / grid.cols] = std::max(grid.rowH[i / grid.cols], c->minH);
  }
  return grid;
}

Int32 Sum(const std::vector<Int32>& v, Int32 gap)
{
  Int32 total = 0;
  for (Int32 x : v) total += x;
  if (!v.empty()) total += gap * static_cast<Int32>(v.size() - 1);
  return total;
}

// Space taken around a group's cells: border space, border line and title.
void Padding(const Gadget& g, Int32* l, Int32* t, Int32* r, Int32* b)
{
  Int32 edge = g.borderStyle != 0 ? kBorder : 0;
  *l = g.borderSpace[0] + edge;
  *t = g.borderSpace[1] + edge;
  *r = g.borderSpace[2] + edge;
  *b = g.borderSpace[3] + edge;
  if (g.title.GetLength() > 0) *t += FontHeight() + kTitleGap;
}

void MinSize(Gadget& g)
{
  Int32 w = 0, h = 0;
  const Int32 fh = FontHeight();
  switch (g.kind) {
    case GadgetKind::Root:
    case GadgetKind::Group: {
      Grid grid = MakeGrid(g);
      Int32 l, t, r, b;
      Padding(g, &l, &t, &r, &b);
      w = Sum(grid.colW, g.spaceX) + l + r;
      h = Sum(grid.rowH, g.spaceY) + t + b;
      if (g.title.GetLength() > 0) w = std::max(w, TextWidth(g.title) + l + r + 8);
      break;
    }
    case GadgetKind::ScrollGroup: {
      Grid grid = MakeGrid(g);
      Int32 l, t, r, b;
      Padding(g, &l, &t, &r, &b);
      w = (g.initW > 0 ? 0 : Sum(grid.colW, g.spaceX)) + l + r + kScrollBarWidth;
      h = (g.initH > 0 ? 0 : std::min<Int32>(Sum(grid.rowH, g.spaceY), 100)) + t + b;
      break;
    }
    case GadgetKind::SubDialog:
      if (g.subDialog) {
        Gadget& root = *g.subDialog->State().root;
        MinSize(root);
        w = root.minW;
        h = root.minH;
      }
      break;
    case GadgetKind::StaticText:
      w = g.text.GetLength() > 0 ? TextWidth(g.text) + 4 : 0;
      h = fh + 4;
      break;
    case GadgetKind::Button:
      w = TextWidth(g.text) + 16;
      h = fh + 8;
      break;
    case GadgetKind::Checkbox:
      w = TextWidth(g.text) + 20;
      h = fh + 4;
      break;
    case GadgetKind::ComboBox:
    case GadgetKind::PopupButton: {
      Int32 widest = 0;
      if (g.kind == GadgetKind::ComboBox)
        for (auto& e : g.entries) widest = std::max(widest, TextWidth(e.second));
      w = widest + 24;
      h = fh + 8;
      break;
    }
    case GadgetKind::EditText:
      w = 80;
      h = fh + 8;
      break;
    case GadgetKind::Separator:
      if (g.columns == 0) {
        w = 4;
        h = 0;
      } else {
        w = 0;
        h = 4;
      }
      break;
    case GadgetKind::UserArea:
      if (g.area) {
        Int32 aw = 0, ah = 0;
        if (g.area->GetMinSize(aw, ah)) {
          w = std::max<Int32>(0, aw);
          h = std::max<Int32>(0, ah);
        }
      }
      break;
    case GadgetKind::ListView:
      w = 20;
      h = 20;
      break;
  }
  g.minW = std::max(w, g.initW);
  g.minH = std::max(h, g.initH);
}

Box Intersect(const Box& a, const Box& b)
{
  Int32 x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
  Int32 x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
  if (x2 <= x1 || y2 <= y1) return Box{x1, y1, 0, 0};
  return Box{x1, y1, x2 - x1, y2 - y1};
}

void Place(Gadget& g, const Box& box, const Box& clip);

// A scroll group without an initial width: the scroll bar of what stands beside it.
bool IsBar(const Gadget& g) { return g.kind == GadgetKind::ScrollGroup && g.initW == 0; }

// Extra space for the tracks (columns or rows) marked as scaling; all of them when none is.
void Distribute(std::vector<Int32>& tracks, const std::vector<bool>& scaling, Int32 extra, bool single)
{
  if (extra <= 0 || tracks.empty()) return;
  std::vector<size_t> targets;
  for (size_t i = 0; i < tracks.size(); ++i)
    if (scaling[i] || single) targets.push_back(i);
  if (targets.empty()) return;
  Int32 share = extra / static_cast<Int32>(targets.size());
  Int32 rest = extra - share * static_cast<Int32>(targets.size());
  for (size_t i : targets) tracks[i] += share;
  tracks[targets.back()] += rest;
}

void PlaceCell(Gadget& c, Int32 x, Int32 y, Int32 w, Int32 h, const Box& clip)
{
  Int32 hf = c.flags & BFH_MASK;
  Int32 vf = (c.flags & BFV_MASK) >> 3;
  Int32 cw = (hf & 3) == 3 ? w : std::min(w, c.minW);
  Int32 ch = (vf & 3) == 3 || IsBar(c) ? h : std::min(h, c.minH);
  Int32 cx = x, cy = y;
  if ((hf & 3) == BFH_RIGHT)
    cx = x + w - cw;
  else if ((hf & 3) == BFH_CENTER)
    cx = x + (w - cw) / 2;
  if ((vf & 3) == 2)
    cy = y + h - ch;
  else if ((vf & 3) == 0)
    cy = y + (h - ch) / 2;
  Place(c, Box{cx, cy, cw, ch}, clip);
}

void PlaceGrid(Gadget& g, const Box& inner, const Box& clip)
{
  Grid grid = MakeGrid(g);
  if (grid.cells.empty()) return;
  std::vector<bool> scaleCol(grid.cols, false), scaleRow(grid.rows, false), barCol(grid.cols, false);
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    const Gadget& cell = *grid.cells[i];
    if (cell.flags & BFH_SCALE) (IsBar(cell) ? barCol : scaleCol)[i % grid.cols] = true;
    if (cell.flags & BFV_SCALE) scaleRow[i / grid.cols] = true;
  }
  if (std::find(scaleCol.begin(), scaleCol.end(), true) == scaleCol.end()) scaleCol = barCol;
  Distribute(grid.colW, scaleCol, inner.w - Sum(grid.colW, g.spaceX), grid.cols == 1);
  Distribute(grid.rowH, scaleRow, inner.h - Sum(grid.rowH, g.spaceY), grid.rows == 1);
  Int32 y = inner.y;
  for (Int32 r = 0; r < grid.rows; ++r) {
    Int32 x = inner.x;
    for (Int32 c = 0; c < grid.cols; ++c) {
      size_t i = static_cast<size_t>(r * grid.cols + c);
      if (i < grid.cells.size()) PlaceCell(*grid.cells[i], x, y, grid.colW[c], grid.rowH[r], clip);
      x += grid.colW[c] + g.spaceX;
    }
    y += grid.rowH[r] + g.spaceY;
  }
}

void Place(Gadget& g, const Box& box, const Box& clip)
{
  g.box = box;
  g.clip = Intersect(box, clip);
  Int32 l, t, r, b;
  switch (g.kind) {
    case GadgetKind::Root:
    case GadgetKind::Group:
      Padding(g, &l, &t, &r, &b);
      PlaceGrid(g, Box{box.x + l, box.y + t, std::max(0, box.w - l - r), std::max(0, box.h - t - b)}, g.clip);
      break;
    case GadgetKind::ScrollGroup: {
      Padding(g, &l, &t, &r, &b);
      g.viewport = Box{box.x + l, box.y + t, std::max(0, box.w - l - r - kScrollBarWidth), std::max(0, box.h - t - b)};
      Grid grid = MakeGrid(g);
      g.contentW = std::max(g.viewport.w, Sum(grid.colW, g.spaceX));
      g.contentH = std::max(g.viewport.h, Sum(grid.rowH, g.spaceY));
      g.offsetX = std::clamp<Int32>(g.offsetX, 0, g.contentW - g.viewport.w);
      g.offsetY = std::clamp<Int32>(g.offsetY, 0, g.contentH - g.viewport.h);
      Box content{g.viewport.x - g.offsetX, g.viewport.y - g.offsetY, g.contentW, g.contentH};
      PlaceGrid(g, content, Intersect(g.viewport, g.clip));
      break;
    }
    case GadgetKind::SubDialog:
      if (g.subDialog) Place(*g.subDialog->State().root, box, g.clip);
      break;
    default:
      break;
  }
}

// Tells every attached area whose size changed; answers whether any did.
bool NotifySizes(Gadget& root)
{
  std::vector<GeUserArea*> changed;
  std::vector<Gadget*> stack{&root};
  while (!stack.empty()) {
    Gadget* g = stack.back();
    stack.pop_back();
    if (g->area && !g->hidden) {
      AreaState& a = g->area->State();
      if (!a.sized || a.width != g->box.w || a.height != g->box.h) {
        a.sized = true;
        a.width = g->box.w;
        a.height = g->box.h;
        a.dirty = true;
        changed.push_back(g->area);
      }
    }
    for (auto& c : g->children) stack.push_back(c.get());
    if (g->subDialog) stack.push_back(g->subDialog->State().root.get());
  }
  for (GeUserArea* area : changed) area->Sized(area->State().width, area->State().height);
  return !changed.empty();
}

void AnnounceLayouts(GeDialog* dlg)
{
  DialogState& s = dlg->State();
  std::vector<GeDialog*> subs;
  s.root->ForEach([&](Gadget& g) {
    if (g.subDialog) subs.push_back(g.subDialog);
  });
  if (s.announceLayout) {
    s.announceLayout = false;
    BaseContainer msg(BFM_LAYOUT_CHANGED);
    BaseContainer result;
    dlg->Message(msg, result);
  }
  for (GeDialog* sub : subs) AnnounceLayouts(sub);
}

}  // namespace

Int32 MenuBarHeight(const GeDialog& dlg)
{
  const DialogState& s = dlg.State();
  return s.parent || s.menu.empty() ? 0 : FontHeight() + 6;
}

void LayoutWindow(GeDialog* dlg)
{
  DialogState& s = dlg->State();
  const Int32 bar = MenuBarHeight(*dlg);
  // Sized may change minimum sizes again (a text area re-wraps); a few rounds settle it.
  for (int round = 0; round < 8 && s.layoutDirty; ++round) {
    s.layoutDirty = false;
    Gadget& root = *s.root;
    MinSize(root);
    // Shrinks again when its content does (a group emptied and laid out smaller).
    if (!s.userSized) {
      s.window.w = std::max(s.openW, root.minW);
      s.window.h = std::max(s.openH, root.minH + bar);
    }
    Box all{0, bar, s.window.w, std::max<Int32>(0, s.window.h - bar)};
    Place(root, all, all);
    s.frameDirty = true;
    NotifySizes(root);
  }
  AnnounceLayouts(dlg);
}

}  // namespace host
