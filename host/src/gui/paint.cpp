// Painting windows: the gadgets' frame, then every user area through its DrawMsg.
// Also the interface colour table (a dark theme) and the GUI fonts.
#include "gui_state.h"

#include "c4d_general.h"

#include <algorithm>
#include <exception>

namespace host {
namespace {

// Size passed to FontFace::Open for every GUI font face.
constexpr int kGuiFontSize = 12;

// One entry of the interface colour table: a colour id and its RGBA value.
struct ThemeColor {
  Int32 id;
  Rgba color;
};

// The dark theme: dialog background, edit fields, edges, texts, buttons and selections, and
// the caret and syntax colours the code editor reads by number (light on the dark edit
// background; selected text dark on the light text colour).
const ThemeColor kTheme[] = {
    {COLOR_BG, {68, 68, 68, 255}},
    {COLOR_BG_DARK1, {54, 54, 54, 255}},
    {COLOR_BG_DARK2, {40, 40, 40, 255}},
    {COLOR_TEXT, {204, 204, 204, 255}},
    {COLOR_TEXTFOCUS, {255, 255, 255, 255}},
    {1005, {78, 78, 78, 255}},
    {COLOR_EDGELT, {96, 96, 96, 255}},
    {COLOR_EDGEDK, {30, 30, 30, 255}},
    {COLOR_BUTTON, {84, 84, 84, 255}},
    {COLOR_BUTTON_TEXT, {220, 220, 220, 255}},
    {COLOR_SELECTION, {72, 96, 140, 255}},
    {COLOR_BGFOCUS, {58, 64, 74, 255}},
    {COLOR_BGEDIT, {43, 43, 43, 255}},
    {COLOR_TEXT_DISABLED, {120, 120, 120, 255}},
    {COLOR_TEXT_SELECTED, {255, 170, 60, 255}},
    {1134, {235, 235, 235, 255}},
    {1152, {120, 180, 255, 255}},
    {1153, {255, 200, 90, 255}},
    {1154, {140, 220, 140, 255}},
    {1155, {230, 120, 120, 255}},
    {1156, {200, 160, 230, 255}},
    {1200, {230, 190, 110, 255}},
    {1201, {110, 200, 230, 255}},
    {1202, {160, 200, 120, 255}},
    {1231, {190, 196, 206, 255}},
};

// Unknown ids, and ids listed as failing, give a fixed fallback colour instead of the zero Rgba
// that InterfaceColor returns.
Rgba Color(Int32 id)
{
  bool ok = false;
  Rgba c = InterfaceColor(id, &ok);
  return ok ? c : Rgba{255, 0, 255, 255};
}

Rect ToRect(const Box& b) { return Rect::FromSize(b.x, b.y, b.w, b.h); }

void TextIn(Canvas& canvas, const Box& box, const String& text, Rgba color, bool centred)
{
  const FontFace& font = GuiFont(FONT_DEFAULT);
  std::string utf8 = Utf8(text);
  Int32 w = font.Width(utf8);
  // Centred text gets half the leftover width: box.x 10, box.w 100 and text width 40 give x 40;
  // otherwise the text is inset 2 pixels.
  Int32 x = centred ? box.x + (box.w - w) / 2 : box.x + 2;
  // The text is always centred vertically.
  Int32 y = box.y + (box.h - font.Height()) / 2;
  canvas.Text(font, x, y, utf8, color);
}

String SelectedEntry(const Gadget& g)
{
  // A combo box's value is an entry id; the first entry with that id gives the text, or an empty
  // string when none matches.
  Int32 v = g.value.GetInt32();
  for (auto& e : g.entries)
    if (e.first == v) return e.second;
  return String();
}

void PaintListView(Canvas& canvas, const Gadget& g, bool enabled)
{
  // The background is filled even when no list view is attached.
  canvas.FillRect(g.box.x, g.box.y, g.box.x + g.box.w - 1, g.box.y + g.box.h - 1, Color(COLOR_BGEDIT));
  auto* list = dynamic_cast<SimpleListView*>(g.listView);
  // Only a SimpleListView has rows to draw.
  if (!list) return;
  const FontFace& font = GuiFont(FONT_DEFAULT);
  Int32 rowH = font.Height() + 2;
  Int32 y = g.box.y + 1;
  // Rows start at the view's scroll line and stop at the last item or below the box; the last row
  // may overrun, and the gadget clip cuts it.
  for (Int32 line = list->FirstVisibleLine(); line < list->GetItemCount() && y < g.box.y + g.box.h; ++line) {
    Int32 id = 0;
    BaseContainer row;
    list->GetItemLine(line, &id, &row);
    // Selection is by item id, so the highlight follows the item, not the line.
    if (list->Selection().IsSelected(id))
      canvas.FillRect(g.box.x + 1, y, g.box.x + g.box.w - 2, y + rowH - 1, Color(COLOR_SELECTION));
    String text;
    // Entries are walked by index until NOTOK; the first string entry is the row's label, other
    // columns are ignored, and a row with no string draws empty text.
    for (Int32 i = 0; row.GetIndexId(i) != NOTOK; ++i) {
      const GeData* d = row.GetIndexData(i);
      if (d && d->GetType() == DA_STRING) {
        text = d->GetString();
        break;
      }
    }
    canvas.Text(font, g.box.x + 4, y + 1, Utf8(text), Color(enabled ? COLOR_TEXT : COLOR_TEXT_DISABLED));
    y += rowH;
  }
}

// The bar beside the visible area, its thumb showing which part of the content is visible.
void PaintScrollBar(Canvas& canvas, const Gadget& g)
{
  const Box& v = g.viewport;
  if (v.h <= 0) return;
  // The bar lies just right of the viewport, kScrollBarWidth pixels wide.
  Int32 x1 = v.x + v.w, x2 = x1 + kScrollBarWidth - 1;
  canvas.FillRect(x1, v.y, x2, v.y + v.h - 1, Color(COLOR_BG_DARK2));
  // Content is at least the viewport height, so the thumb never outgrows the bar.
  Int32 content = std::max(g.contentH, v.h);
  // Thumb height is v.h * v.h / content, at least 6: v.h 100 and contentH 400 give 25, and offsetY
  // 300 puts the thumb 75 below v.y. Int64 keeps the products from overflowing.
  Int32 thumbH = std::max<Int32>(6, static_cast<Int32>(static_cast<Int64>(v.h) * v.h / content));
  Int32 thumbY = v.y + static_cast<Int32>(static_cast<Int64>(g.offsetY) * v.h / content);
  // Keeps the 6-pixel minimum thumb inside the bar at the bottom.
  thumbY = std::min(thumbY, v.y + v.h - thumbH);
  canvas.FillRect(x1 + 2, thumbY, x2 - 2, thumbY + thumbH - 1, Color(COLOR_EDGELT));
}

void PaintGadget(Canvas& canvas, const Gadget& g)
{
  // A gadget with an empty clip is not drawn at all.
  if (g.clip.w <= 0 || g.clip.h <= 0) return;
  // Reset before pushing, so each gadget's clip stands alone and does not nest in the previous
  // one.
  canvas.ResetClip();
  canvas.PushClip(ToRect(g.clip));
  const bool enabled = EffectivelyEnabled(g);
  const Rgba text = Color(enabled ? COLOR_TEXT : COLOR_TEXT_DISABLED);
  const Box& b = g.box;
  const Int32 x2 = b.x + b.w - 1, y2 = b.y + b.h - 1;
  switch (g.kind) {
    case GadgetKind::ScrollGroup:
      PaintScrollBar(canvas, g);
      // A scroll group draws its bar, then its border and title as a plain group does.
      [[fallthrough]];
    case GadgetKind::Group:
      if (g.borderStyle != 0) canvas.Rectangle(b.x, b.y, x2, y2, Color(COLOR_EDGEDK));
      if (g.title.GetLength() > 0)
        TextIn(canvas, Box{b.x + 4, b.y + 2, b.w - 8, GuiFont(FONT_DEFAULT).Height()}, g.title, text, false);
      break;
    case GadgetKind::StaticText:
      if (g.borderStyle != 0) canvas.Rectangle(b.x, b.y, x2, y2, Color(COLOR_EDGEDK));
      TextIn(canvas, b, g.text, text, false);
      break;
    case GadgetKind::Button:
      canvas.FillRect(b.x, b.y, x2, y2, Color(COLOR_BUTTON));
      canvas.Rectangle(b.x, b.y, x2, y2, Color(COLOR_EDGELT));
      TextIn(canvas, b, g.text, enabled ? Color(COLOR_BUTTON_TEXT) : text, true);
      break;
    case GadgetKind::Checkbox: {
      // A 12-pixel box centred vertically in the gadget.
      Int32 top = b.y + (b.h - 12) / 2;
      canvas.FillRect(b.x + 1, top, b.x + 12, top + 11, Color(COLOR_BGEDIT));
      canvas.Rectangle(b.x + 1, top, b.x + 12, top + 11, Color(COLOR_EDGELT));
      if (g.value.GetInt32() != 0) {
        // A tick, two pixels thick: down to the bottom left, then up to the top right.
        for (Int32 thick = 0; thick < 2; ++thick) {
          canvas.Line(b.x + 3, top + 5 + thick, b.x + 5, top + 7 + thick, text);
          canvas.Line(b.x + 5, top + 7 + thick, b.x + 10, top + 2 + thick, text);
        }
      }
      // The label starts 18 pixels in, past the box.
      TextIn(canvas, Box{b.x + 18, b.y, b.w - 18, b.h}, g.text, text, false);
      break;
    }
    case GadgetKind::ComboBox:
    case GadgetKind::PopupButton: {
      canvas.FillRect(b.x, b.y, x2, y2, Color(COLOR_BGEDIT));
      canvas.Rectangle(b.x, b.y, x2, y2, Color(COLOR_EDGELT));
      // Only the combo box shows its chosen entry; its text box ends 20 pixels early to leave room
      // for the arrow.
      if (g.kind == GadgetKind::ComboBox) TextIn(canvas, Box{b.x + 2, b.y, b.w - 20, b.h}, SelectedEntry(g), text, false);
      Int32 cx = x2 - 9, cy = b.y + b.h / 2;
      canvas.FillPolygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}}, text);
      break;
    }
    case GadgetKind::EditText:
      canvas.FillRect(b.x, b.y, x2, y2, Color(COLOR_BGEDIT));
      canvas.Rectangle(b.x, b.y, x2, y2, Color(COLOR_EDGEDK));
      TextIn(canvas, Box{b.x + 2, b.y, b.w - 4, b.h}, g.text, text, false);
      break;
    case GadgetKind::Separator:
      // columns 0 draws a vertical line through the middle; any other value draws a horizontal
      // one.
      if (g.columns == 0)
        canvas.Line(b.x + b.w / 2, b.y, b.x + b.w / 2, y2, Color(COLOR_EDGEDK));
      else
        canvas.Line(b.x, b.y + b.h / 2, x2, b.y + b.h / 2, Color(COLOR_EDGEDK));
      break;
    case GadgetKind::ListView:
      PaintListView(canvas, g, enabled);
      break;
    default:
      break;
  }
  // Leaves the canvas unclipped for whatever draws next.
  canvas.ResetClip();
}

// Every gadget of the window in painting order (parents first), sub-dialogs included.
void Collect(Gadget& g, std::vector<Gadget*>& out)
{
  // A hidden gadget hides its whole subtree, sub-dialogs included.
  if (g.hidden) return;
  out.push_back(&g);
  for (auto& c : g.children) Collect(*c, out);
  // A sub-dialog's gadgets come after the holder's children, so they are painted over them.
  if (g.subDialog) Collect(*g.subDialog->State().root, out);
}

// The titles of the window's menus side by side; disabled entries only show when opened.
void PaintMenuBar(Canvas& canvas, const GeDialog& dlg)
{
  const Int32 bar = MenuBarHeight(dlg);
  if (bar <= 0) return;
  canvas.FillRect(0, 0, canvas.Width() - 1, bar - 1, Color(COLOR_BG_DARK1));
  canvas.Line(0, bar - 1, canvas.Width() - 1, bar - 1, Color(COLOR_EDGEDK));
  Int32 x = 6;
  for (const MenuEntry& menu : DialogMenu(dlg)) {
    TextIn(canvas, Box{x, 0, canvas.Width() - x, bar}, menu.text, Color(COLOR_TEXT), false);
    // The next title starts 16 pixels after this one's text width.
    x += GuiFont(FONT_DEFAULT).Width(Utf8(menu.text)) + 16;
  }
}

void PaintArea(Canvas& canvas, Gadget& g)
{
  GeUserArea* area = g.area;
  AreaState& a = area->State();
  Int32 reason = a.drawReason;
  // Dirty state is cleared before the clip test, so an area clipped away is not tried again until
  // something marks it.
  a.dirty = false;
  a.drawReason = 0;
  if (g.clip.w <= 0 || g.clip.h <= 0) return;
  // The area's drawing calls reach this canvas through its state only for the span of DrawMsg.
  a.canvas = &canvas;
  a.drawBox = g.box;
  a.drawClip = g.clip;
  a.userClip = false;
  canvas.ResetClip();
  canvas.SetOrigin(0, 0);
  // The clip is pushed in window coordinates before the origin moves, so the area draws with its
  // own top left at 0,0.
  canvas.PushClip(ToRect(g.clip));
  canvas.SetOrigin(g.box.x, g.box.y);
  BaseContainer msg;
  msg.SetInt32(BFM_DRAW_REASON, reason);
  ++a.paintCount;
  // An exception from DrawMsg is printed, and painting carries on with the other areas.
  try {
    area->DrawMsg(0, 0, g.box.w, g.box.h, msg);
  } catch (const std::exception& e) {
    GePrint(String("! DrawMsg failed: ") + FromUtf8(e.what()));
  }
  // The area may have been destroyed by its own drawing; only touch what the host owns.
  canvas.ResetClip();
  canvas.SetOrigin(0, 0);
  if (g.area == area) a.canvas = nullptr;
}

}  // namespace

const FontFace& GuiFont(Int32 fontId)
{
  // Each face is opened on first use and kept for the rest of the process.
  static std::shared_ptr<const FontFace> sans, mono, bold;
  auto open = [](std::shared_ptr<const FontFace>& face, const FontInfo& info) -> const FontFace& {
    if (!face) face = FontFace::Open(info, kGuiFontSize);
    // Without a GUI font nothing can be drawn, so the process ends.
    if (!face) {
      fprintf(stderr, "host: no GUI font %s\n", info.file.c_str());
      std::terminate();
    }
    return *face;
  };
  if (fontId == FONT_MONOSPACED) return open(mono, DefaultFont(DefaultFontKind::Mono));
  // Bold and big bold share one face; when FindFont fails it is tried again on each call, and the
  // text falls back to the sans face.
  if (fontId == FONT_BOLD || fontId == FONT_BIG_BOLD) {
    FontInfo info;
    if (!bold && FindFont("DejaVuSans-Bold", &info)) return open(bold, info);
    if (bold) return *bold;
  }
  return open(sans, DefaultFont(DefaultFontKind::Sans));
}

Rgba InterfaceColor(Int32 id, bool* ok)
{
  // Failing ids are checked first, so they win over overrides, and overrides win over the theme;
  // *ok stays false when nothing matches.
  GuiWorld& world = World();
  *ok = false;
  if (std::find(world.failingColors.begin(), world.failingColors.end(), id) != world.failingColors.end())
    return Rgba{};
  auto over = world.colorOverrides.find(id);
  if (over != world.colorOverrides.end()) {
    *ok = true;
    return over->second;
  }
  for (const ThemeColor& t : kTheme) {
    if (t.id == id) {
      *ok = true;
      return t.color;
    }
  }
  return Rgba{};
}

void PaintWindow(GeDialog* dlg, bool frame)
{
  DialogState& s = dlg->State();
  Canvas& canvas = s.canvas;
  // The canvas follows the window size, and a resize forces a full frame repaint.
  if (canvas.Width() != s.window.w || canvas.Height() != s.window.h) {
    canvas.Resize(s.window.w, s.window.h, Color(COLOR_BG));
    frame = true;
  }
  std::vector<Gadget*> gadgets;
  Collect(*s.root, gadgets);
  // A frame repaint clears the canvas, then draws the menu bar and every gadget, parents first.
  if (frame) {
    canvas.ResetClip();
    canvas.SetOrigin(0, 0);
    canvas.Clear(Color(COLOR_BG));
    PaintMenuBar(canvas, *dlg);
    for (Gadget* g : gadgets) PaintGadget(canvas, *g);
  }
  // Areas are collected before any is drawn, because drawing may change the world's area list.
  std::vector<GeUserArea*> due;
  for (Gadget* g : gadgets)
    if (g->area && (frame || g->area->State().dirty)) due.push_back(g->area);
  for (GeUserArea* area : due) {
    // Drawing one area may detach or destroy another: paint only what is still attached.
    auto& areas = World().areas;
    if (std::find(areas.begin(), areas.end(), area) == areas.end()) continue;
    Gadget* g = area->State().gadget;
    // Skips areas that became hidden, lost their gadget or moved to another window while earlier
    // areas drew.
    if (!g || EffectivelyHidden(*g) || WindowOf(g->owner) != dlg) continue;
    PaintArea(canvas, *g);
  }
}

}  // namespace host

Bool GetInterfaceColor(Int32 colorid, Int32& r, Int32& g, Int32& b)
{
  bool ok = false;
  host::Rgba c = host::InterfaceColor(colorid, &ok);
  // On failure r, g and b are left untouched.
  if (!ok) return false;
  // Only the colour channels are passed back; alpha is dropped.
  r = c.r;
  g = c.g;
  b = c.b;
  return true;
}
