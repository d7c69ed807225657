// GeUserArea: the host's defaults, coordinates, drag loop and drawing into the window canvas.
#include "gui_state.h"

#include "c4d_general.h"

#include <algorithm>
#include <cmath>

using host::AreaState;
using host::Gadget;

GeUserArea::GeUserArea() : m_state(std::make_unique<AreaState>(this)) { host::World().areas.push_back(this); }

// Destruction unhooks the area from everything that points at it: the gadget it is attached to,
// that window's focus, each window's pending refocus and the world's area list. The owner's frame
// is marked so the empty slot is redrawn.
GeUserArea::~GeUserArea()
{
  if (m_state->gadget) {
    m_state->gadget->area = nullptr;
    host::MarkFrame(m_state->gadget->owner);
    host::DialogState& w = host::WindowState(m_state->gadget->owner);
    if (w.focus == m_state->gadget) w.focus = nullptr;
  }
  // A window may remember this area as the one to refocus after a rebuild; clearing it keeps
  // AttachUserArea from handing focus to a destroyed area.
  for (GeDialog* window : host::World().windows)
    if (window->State().refocusArea == this) window->State().refocusArea = nullptr;
  auto& areas = host::World().areas;
  areas.erase(std::remove(areas.begin(), areas.end(), this), areas.end());
}

// Default hooks: setup succeeds, GetMinSize states no size preference, InputEvent leaves the event
// unconsumed, CoreMessage accepts and Message answers 0.
Bool GeUserArea::Init() { return true; }
Bool GeUserArea::InitValues() { return true; }
Bool GeUserArea::GetMinSize(Int32&, Int32&) { return false; }
void GeUserArea::Sized(Int32, Int32) {}
void GeUserArea::Draw(Int32, Int32, Int32, Int32) {}
// The message container is dropped, so an area that only overrides Draw is still painted through
// DrawMsg.
void GeUserArea::DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer&) { Draw(x1, y1, x2, y2); }
Bool GeUserArea::InputEvent(const BaseContainer&) { return false; }
Bool GeUserArea::CoreMessage(Int32, const BaseContainer&) { return true; }
void GeUserArea::Timer(const BaseContainer&) {}
Int32 GeUserArea::Message(const BaseContainer&, BaseContainer&) { return 0; }

// Nothing is painted here; the area is only flagged dirty, and the draw reason is reset to 0.
void GeUserArea::Redraw(Bool)
{
  m_state->dirty = true;
  m_state->drawReason = 0;
}

// A detached area has no layout to change. Otherwise the owner's layout and frame are marked dirty
// and the dialog is told to announce the change.
void GeUserArea::LayoutChanged()
{
  if (!m_state->gadget) return;
  GeDialog* owner = m_state->gadget->owner;
  host::MarkLayout(owner);
  owner->State().announceLayout = true;
}

Int32 GeUserArea::GetWidth() const { return m_state->width; }
Int32 GeUserArea::GetHeight() const { return m_state->height; }
// A detached area reports id 0 and no dialog.
Int32 GeUserArea::GetId() const { return m_state->gadget ? m_state->gadget->id : 0; }
GeDialog* GeUserArea::GetDialog() const { return m_state->gadget ? m_state->gadget->owner : nullptr; }
// An area counts as enabled only while attached, and only if neither its gadget nor any gadget
// above it is disabled, including the gadget that hosts a sub-dialog.
Bool GeUserArea::IsEnabled() const { return m_state->gadget && host::EffectivelyEnabled(*m_state->gadget); }

// Focus is kept by the outermost window, so a sub-dialog's area asks that window. Both conditions
// must hold: that window is the active one, and its focused gadget is this area's gadget.
Bool GeUserArea::HasFocus() const
{
  if (!m_state->gadget) return false;
  GeDialog* window = host::WindowOf(m_state->gadget->owner);
  return host::World().active == window && window->State().focus == m_state->gadget;
}

// The owner's answer is discarded; an attached area always reports true.
Bool GeUserArea::SendParentMessage(const BaseContainer& msg)
{
  if (!m_state->gadget) return false;
  BaseContainer result;
  m_state->gadget->owner->Message(msg, result);
  return true;
}

// Negative intervals become 0. The next firing is measured from now: SetTimer(250) at timer 1000
// gives nextTimer 1250.
void GeUserArea::SetTimer(Int32 milliseconds)
{
  m_state->timerMs = std::max<Int32>(0, milliseconds);
  m_state->nextTimer = GeGetTimer() + m_state->timerMs;
}

Bool GeUserArea::GetColorRGB(Int32 colorid, Int32& r, Int32& g, Int32& b) { return GetInterfaceColor(colorid, r, g, b); }

Bool GeUserArea::GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res)
{
  return ::GetInputState(askdevice, askchannel, res);
}

// ---- Coordinates ----------------------------------------------------------------------------

namespace host {

// The box is the gadget's place within its dialog. A detached area gets a default-constructed Box.
Box AreaBox(const GeUserArea& area)
{
  const AreaState& a = area.State();
  return a.gadget ? a.gadget->box : Box{};
}

}  // namespace host

// Here "global" means dialog coordinates, so the gadget box origin is subtracted. A detached area
// is still converted, against the default box, but the call returns false.
Bool GeUserArea::Global2Local(Int32* x, Int32* y) const
{
  host::Box b = host::AreaBox(*this);
  if (x) *x -= b.x;
  if (y) *y -= b.y;
  return m_state->gadget != nullptr;
}

Bool GeUserArea::Local2Global(Int32* x, Int32* y) const
{
  host::Box b = host::AreaBox(*this);
  if (x) *x += b.x;
  if (y) *y += b.y;
  return m_state->gadget != nullptr;
}

// Screen coordinates add the window origin on top of the gadget box. With a box at (10,20) and the
// window at (100,50), local (5,5) becomes screen (115,75).
Bool GeUserArea::Local2Screen(Int32* x, Int32* y) const
{
  if (!m_state->gadget) return false;
  host::Box w = host::WindowState(m_state->gadget->owner).window;
  Local2Global(x, y);
  if (x) *x += w.x;
  if (y) *y += w.y;
  return true;
}

// This is the inverse of Local2Screen: the window origin is subtracted first, then the gadget box.
Bool GeUserArea::Screen2Local(Int32* x, Int32* y) const
{
  if (!m_state->gadget) return false;
  host::Box w = host::WindowState(m_state->gadget->owner).window;
  if (x) *x -= w.x;
  if (y) *y -= w.y;
  return Global2Local(x, y);
}

// ---- Drag loop ------------------------------------------------------------------------------

Bool GeUserArea::MouseDragStart(Int32, Float mx, Float my, Int32)
{
  // The drag replays the world's scripted path from its first point, and the start position
  // becomes the last known local position.
  m_state->dragging = true;
  m_state->dragStep = 0;
  m_state->dragX = mx;
  m_state->dragY = my;
  return true;
}

// Each call consumes one path point. Outside a drag the deltas are zero and the result is
// finished. Once the path is used up, the world's scripted end result is returned.
Int32 GeUserArea::MouseDrag(Float* dx, Float* dy, BaseContainer* channels)
{
  host::GuiWorld& world = host::World();
  if (dx) *dx = 0;
  if (dy) *dy = 0;
  if (!m_state->dragging) return MOUSEDRAGRESULT_FINISHED;
  if (m_state->dragStep >= world.dragPath.size()) return world.dragEnd;
  // The script gives window positions; the area tracks local ones.
  auto [wx, wy] = world.dragPath[m_state->dragStep++];
  // Global2Local on (0,0) yields minus the box origin, so adding it converts a window point to a
  // local one. A box at (10,20) and a path point (30,25) give local (20,5).
  Int32 originX = 0, originY = 0;
  Global2Local(&originX, &originY);
  const Float lx = wx + originX, ly = wy + originY;
  Float moveX = lx - m_state->dragX, moveY = ly - m_state->dragY;
  m_state->dragX = lx;
  m_state->dragY = ly;
  // Deltas are previous minus current. Moving from local (20,5) to (24,5) gives dx -4, so a caller
  // doing mx -= dx lands on 24.
  if (dx) *dx = -moveX;
  if (dy) *dy = -moveY;
  // The channels carry the path point as given, not the local one.
  if (channels) {
    channels->SetId(BFM_INPUT);
    channels->SetInt32(BFM_INPUT_X, static_cast<Int32>(wx));
    channels->SetInt32(BFM_INPUT_Y, static_cast<Int32>(wy));
  }
  return MOUSEDRAGRESULT_CONTINUE;
}

// The scripted end result counts only if the drag ran through the whole path; otherwise the drag
// ends as finished. The path and end result are reset either way, so a later drag starts without a
// script.
Int32 GeUserArea::MouseDragEnd()
{
  host::GuiWorld& world = host::World();
  bool scripted = m_state->dragging && m_state->dragStep >= world.dragPath.size();
  Int32 result = scripted ? world.dragEnd : MOUSEDRAGRESULT_FINISHED;
  m_state->dragging = false;
  world.dragPath.clear();
  world.dragEnd = MOUSEDRAGRESULT_FINISHED;
  return result;
}

// ---- Drawing --------------------------------------------------------------------------------

namespace {

// Each unit-range component becomes a channel value, with alpha fully opaque.
host::Rgba FromVector(const Vector& v)
{
  return host::Rgba{host::ChannelFromUnit(v.x), host::ChannelFromUnit(v.y), host::ChannelFromUnit(v.z), 255};
}

// An unknown colour id falls back to opaque black.
host::Rgba FromId(Int32 id)
{
  bool ok = false;
  host::Rgba c = host::InterfaceColor(id, &ok);
  return ok ? c : host::Rgba{0, 0, 0, 255};
}

}  // namespace

// Off-screen drawing is accepted without effect; drawing goes straight to the canvas.
Bool GeUserArea::OffScreenOn() { return true; }
Bool GeUserArea::OffScreenOn(Int32, Int32, Int32, Int32) { return true; }

// Only one user clip is kept at a time. An earlier one is popped before the new rectangle is
// pushed, so repeated calls never stack. Negative sizes give an empty rectangle, and without a
// canvas the call is ignored.
void GeUserArea::SetClippingRegion(Int32 x, Int32 y, Int32 w, Int32 h)
{
  host::Canvas* canvas = m_state->canvas;
  if (!canvas) return;
  if (m_state->userClip) canvas->PopClip();
  canvas->PushClip(host::Rect::FromSize(x, y, std::max<Int32>(0, w), std::max<Int32>(0, h)));
  m_state->userClip = true;
}

// Only a clip this area pushed is popped, so clips pushed by the canvas's owner survive.
void GeUserArea::ClearClippingRegion()
{
  if (m_state->canvas && m_state->userClip) m_state->canvas->PopClip();
  m_state->userClip = false;
}

void GeUserArea::DrawSetPen(const Vector& color) { m_state->pen = FromVector(color); }
void GeUserArea::DrawSetPen(Int32 colorid) { m_state->pen = FromId(colorid); }

// Lines and rectangles use the current pen and are skipped when no canvas is attached.
void GeUserArea::DrawLine(Int32 x1, Int32 y1, Int32 x2, Int32 y2)
{
  if (m_state->canvas) m_state->canvas->Line(x1, y1, x2, y2, m_state->pen);
}

void GeUserArea::DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2)
{
  if (m_state->canvas) m_state->canvas->FillRect(x1, y1, x2, y2, m_state->pen);
}

void GeUserArea::DrawSetFont(Int32 fontid) { m_state->fontId = fontid; }

void GeUserArea::DrawSetTextCol(const Vector& fg, const Vector& bg)
{
  m_state->textFg = FromVector(fg);
  m_state->textBg = FromVector(bg);
  m_state->textBgNone = false;
}

// A COLOR_TRANS background turns the fill off and leaves the old background colour stored.
void GeUserArea::DrawSetTextCol(const Vector& fg, Int32 bgcolorid)
{
  m_state->textFg = FromVector(fg);
  m_state->textBgNone = bgcolorid == COLOR_TRANS;
  if (!m_state->textBgNone) m_state->textBg = FromId(bgcolorid);
}

void GeUserArea::DrawSetTextCol(Int32 fgcolorid, const Vector& bg)
{
  m_state->textFg = FromId(fgcolorid);
  m_state->textBg = FromVector(bg);
  m_state->textBgNone = false;
}

void GeUserArea::DrawSetTextCol(Int32 fgcolorid, Int32 bgcolorid)
{
  m_state->textFg = FromId(fgcolorid);
  m_state->textBgNone = bgcolorid == COLOR_TRANS;
  if (!m_state->textBgNone) m_state->textBg = FromId(bgcolorid);
}

// Alignment reads the low two bits of flags. Text 40 wide at x=100 starts at 80 when centred and
// at 60 when right-aligned. The background box, as wide as the text and as high as the font, is
// filled before the text is drawn; empty text fills nothing.
void GeUserArea::DrawText(const String& text, Int32 x, Int32 y, Int32 flags)
{
  host::Canvas* canvas = m_state->canvas;
  if (!canvas) return;
  const host::FontFace& font = host::GuiFont(m_state->fontId);
  std::string utf8 = host::Utf8(text);
  Int32 w = font.Width(utf8);
  if ((flags & 3) == DRAWTEXT_HALIGN_CENTER)
    x -= w / 2;
  else if ((flags & 3) == DRAWTEXT_HALIGN_RIGHT)
    x -= w;
  if (!m_state->textBgNone && w > 0) canvas->FillRect(x, y, x + w - 1, y + font.Height() - 1, m_state->textBg);
  canvas->Text(font, x, y, utf8, m_state->textFg);
}

// Measurements use the font chosen by DrawSetFont, and the baseline is the font's ascent.
Int32 GeUserArea::DrawGetTextWidth(const String& text) { return host::GuiFont(m_state->fontId).Width(host::Utf8(text)); }
Int32 GeUserArea::DrawGetFontHeight() { return host::GuiFont(m_state->fontId).Height(); }
Int32 GeUserArea::DrawGetFontBaseLine() { return host::GuiFont(m_state->fontId).Ascent(); }
