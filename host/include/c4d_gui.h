// Dialogs, sub-dialogs and user areas: the host's GUI classes the plugin derives from.
//
// How the stand-in runs them (one thread, direct calls):
// - `GeDialog::Open` builds the window at once: `CreateLayout`, then `InitValues`, then the
//   window is the active one. Layout and painting wait for the event loop (`host::Pump`).
// - `GeDialog::Close` hides the window at once; `DestroyWindow` runs from the next pump, after
//   the command that closed the window has returned. After `DestroyWindow` the host never
//   touches the dialog object again, so a dialog may free itself there.
// - `GeUserArea::Redraw` and the `LayoutChanged` calls only mark work for the next pump.
// - Messages are BaseContainers. The default `GeDialog::Message` dispatches BFM_ACTION
//   ('bACT', gadget id in 'meid', value in 'meva') to `Command` and BFM_CHECKCLOSE to
//   `AskClose`; nothing is forwarded to the parent by default.
// - Gadget ids may repeat; every lookup by id finds the outermost gadget first (the smallest
//   nesting depth, then the earliest).
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"
#include "c4d_gedata.h"
#include "c4d_general.h"
#include "c4d_string.h"

#include <memory>

class BaseBitmap;
class GeUserArea;
class SubDialog;

namespace host {
struct Gadget;
struct DialogState;
struct AreaState;
}  // namespace host

// A gadget of a dialog's layout, as the Add calls answer it.
using C4DGadget = host::Gadget;
// The host's handle of a dialog (what `GeDialog::Get` answers and `CustomGuiData::Alloc`
// hands back).
class CDialog;

// Layout flags (BFH_* horizontal, BFV_* vertical).
constexpr Int32 BFH_CENTER = 0;
constexpr Int32 BFH_LEFT = 1;
constexpr Int32 BFH_RIGHT = 2;
constexpr Int32 BFH_FIT = 3;
constexpr Int32 BFH_SCALE = 4;
constexpr Int32 BFH_SCALEFIT = 7;
constexpr Int32 BFH_MASK = 7;
constexpr Int32 BFV_CENTER = 0;
constexpr Int32 BFV_TOP = 8;
constexpr Int32 BFV_BOTTOM = 16;
constexpr Int32 BFV_FIT = 24;
constexpr Int32 BFV_SCALE = 32;
constexpr Int32 BFV_SCALEFIT = 56;
constexpr Int32 BFV_MASK = 56;

// Border styles (GroupBorder, AddStaticText).
constexpr Int32 BORDER_NONE = 0;
constexpr Int32 BORDER_THIN_IN = 1;
constexpr Int32 BORDER_THIN_OUT = 2;
constexpr Int32 BORDER_IN = 3;
constexpr Int32 BORDER_OUT = 4;
constexpr Int32 BORDER_GROUP_IN = 5;
constexpr Int32 BORDER_GROUP_OUT = 6;
constexpr Int32 BORDER_OUT2 = 7;
constexpr Int32 BORDER_OUT3 = 8;
constexpr Int32 BORDER_BLACK = 9;
constexpr Int32 BORDER_ACTIVE_1 = 10;
constexpr Int32 BORDER_ACTIVE_2 = 11;
constexpr Int32 BORDER_ACTIVE_3 = 12;
constexpr Int32 BORDER_ACTIVE_4 = 13;
constexpr Int32 BORDER_GROUP_TOP = 14;
constexpr Int32 BORDER_ROUND = 15;
constexpr Int32 BORDER_WITH_TITLE = 0x1000;

// Scroll group flags.
constexpr Int32 SCROLLGROUP_VERT = 1;
constexpr Int32 SCROLLGROUP_HORIZ = 2;
constexpr Int32 SCROLLGROUP_NOBLIT = 4;
constexpr Int32 SCROLLGROUP_LEFT = 8;
constexpr Int32 SCROLLGROUP_BORDERIN = 16;
constexpr Int32 SCROLLGROUP_STATUSBAR = 32;
constexpr Int32 SCROLLGROUP_AUTOHORIZ = 64;
constexpr Int32 SCROLLGROUP_AUTOVERT = 128;
constexpr Int32 SCROLLGROUP_NOSCROLLER = 256;
constexpr Int32 SCROLLGROUP_NOVGAP = 512;
constexpr Int32 SCROLLGROUP_ADAPTSIZE = 2048;

// User area attachment flags.
constexpr Int32 USERAREA_TABSTOP = 1;
constexpr Int32 USERAREA_HANDLEFOCUS = 2;
constexpr Int32 USERAREA_COREMESSAGE = 4;

// Dialog types for `GeDialog::Open`. Modal types do not block in the stand-in.
constexpr Int32 DLG_TYPE_MODAL = 10;
constexpr Int32 DLG_TYPE_MODAL_RESIZEABLE = 11;
constexpr Int32 DLG_TYPE_ASYNC = 20;
constexpr Int32 DLG_TYPE_ASYNC_POPUP_RESIZEABLE = 21;
constexpr Int32 DLG_TYPE_ASYNC_POPUPEDIT = 22;

// Host messages and their entries (the input entries BFM_INPUT_* are in c4d_general.h).
constexpr Int32 BFM_INPUT = FourCC("bIPN");
constexpr Int32 BFM_INPUT_DOUBLECLICK = FourCC("ipdc");
// The wheel's amount as a signed floating value (120 per notch).
constexpr Int32 BFM_INPUT_VALUE_REAL = FourCC("ipvA");
constexpr Int32 BFM_ACTION = FourCC("bACT");
constexpr Int32 BFM_ACTION_ID = FourCC("meid");
constexpr Int32 BFM_ACTION_VALUE = FourCC("meva");
constexpr Int32 BFM_CHECKCLOSE = FourCC("bCCL");
constexpr Int32 BFM_CORE_MESSAGE = FourCC("bCoM");
constexpr Int32 BFM_CORE_ID = FourCC("cmid");
constexpr Int32 BFM_GOTFOCUS = FourCC("bGFC");
constexpr Int32 BFM_LOSTFOCUS = FourCC("bLFC");
constexpr Int32 BFM_GETCURSORINFO = FourCC("cinf");
constexpr Int32 BFM_LAYOUT_CHANGED = FourCC("bLCH");
constexpr Int32 BFM_LAYOUT_GETDATA = FourCC("layG");
constexpr Int32 BFM_SCROLLGROUP_SCROLLED = FourCC("scrs");
constexpr Int32 BFM_MARKFOCUS = FourCC("MciM");
constexpr Int32 BFM_TIMER_MESSAGE = FourCC("bTim");
// Entry 7 of the container a user area's DrawMsg receives: why it is drawn (0 for an
// ordinary redraw, BFM_GOTFOCUS or BFM_LOSTFOCUS when the focus changed).
constexpr Int32 BFM_DRAW_REASON = 7;
// 'scrs' entries: the scroll group's id, then its new offsets, negated as the host sends them.
constexpr Int32 BFM_SCROLLGROUP_ID = 0;
constexpr Int32 BFM_SCROLLGROUP_OFFSETX = 2;
constexpr Int32 BFM_SCROLLGROUP_OFFSETY = 3;
// Cursor information: the request holds the pointer's screen position, the answer the cursor.
constexpr Int32 BFM_CURSORINFO_SCREENX = 3;
constexpr Int32 BFM_CURSORINFO_SCREENY = 4;
constexpr Int32 RESULT_CURSOR = 1;

// Host command ids of dialogs.
constexpr Int32 IDC_OK = 1;
constexpr Int32 IDC_CANCEL = 2;

// Mouse drags.
constexpr Int32 MOUSEDRAGFLAGS_DONTHIDEMOUSE = 1;
constexpr Int32 MOUSEDRAGFLAGS_NOMOVE = 2;
constexpr Int32 MOUSEDRAGRESULT_ESCAPE = 1;
constexpr Int32 MOUSEDRAGRESULT_FINISHED = 2;
constexpr Int32 MOUSEDRAGRESULT_CONTINUE = 3;

// Fonts for `GeUserArea::DrawSetFont`.
constexpr Int32 FONT_DEFAULT = 0;
constexpr Int32 FONT_STANDARD = 1;
constexpr Int32 FONT_BOLD = 2;
constexpr Int32 FONT_MONOSPACED = 3;
constexpr Int32 FONT_BIG = 4;
constexpr Int32 FONT_BIG_BOLD = 5;

// `GeUserArea::DrawText` flags.
constexpr Int32 DRAWTEXT_STD = 0;
constexpr Int32 DRAWTEXT_HALIGN_LEFT = 0;
constexpr Int32 DRAWTEXT_HALIGN_CENTER = 1;
constexpr Int32 DRAWTEXT_HALIGN_RIGHT = 2;

// `GeUserArea::DrawBitmap` modes: plain copy, or blended by the bitmap's alpha channel.
constexpr Int32 BMP_NORMAL = 0;
constexpr Int32 BMP_ALLOWALPHA = 0x100;

// Interface colours (`GetColorRGB`, `DrawSetPen`, `DrawSetTextCol`). COLOR_TRANS as a text
// background means "no background". The code editor reads 1003 as its text, 1101 as its
// background, 1100 as selected text, 1134 as its caret and 1004, 1152 to 1156, 1200 to 1202
// and 1231 as syntax colours.
constexpr Int32 COLOR_TRANS = 999;
constexpr Int32 COLOR_BG = 1000;
constexpr Int32 COLOR_BG_DARK1 = 1001;
constexpr Int32 COLOR_BG_DARK2 = 1002;
constexpr Int32 COLOR_TEXT = 1003;
constexpr Int32 COLOR_TEXTFOCUS = 1004;
constexpr Int32 COLOR_EDGELT = 1010;
constexpr Int32 COLOR_EDGEDK = 1011;
constexpr Int32 COLOR_BUTTON = 1020;
constexpr Int32 COLOR_BUTTON_TEXT = 1021;
constexpr Int32 COLOR_SELECTION = 1022;
constexpr Int32 COLOR_BGFOCUS = 1100;
constexpr Int32 COLOR_BGEDIT = 1101;
constexpr Int32 COLOR_TEXT_DISABLED = 1102;
constexpr Int32 COLOR_TEXT_SELECTED = 1103;

// Shared by dialogs and user areas: the host's interface colour `colorid` as 0..255 components.
Bool GetInterfaceColor(Int32 colorid, Int32& r, Int32& g, Int32& b);

class GeDialog
{
public:
  GeDialog();
  virtual ~GeDialog();
  GeDialog(const GeDialog&) = delete;
  GeDialog& operator=(const GeDialog&) = delete;

  // The host's calls into the dialog.
  virtual Bool CreateLayout();
  virtual Bool InitValues();
  virtual Bool CoreMessage(Int32 id, const BaseContainer& msg);
  virtual Bool Command(Int32 id, const BaseContainer& msg);
  virtual Bool AskClose();
  virtual void Timer(const BaseContainer& msg);
  virtual void DestroyWindow();
  virtual Int32 Message(const BaseContainer& msg, BaseContainer& result);

  // Window.
  Bool Open(Int32 dlgtype, Int32 pluginid, Int32 xpos = -1, Int32 ypos = -1, Int32 defaultw = 0,
            Int32 defaulth = 0, Int32 subid = 0);
  Bool Close();
  Bool IsOpen() const;
  void SetTitle(const String& title);
  Int32 GetId() const;
  CDialog* Get() const;
  void SetTimer(Int32 milliseconds);
  Bool SendParentMessage(const BaseContainer& msg);
  Bool GetColorRGB(Int32 colorid, Int32& r, Int32& g, Int32& b);
  Bool GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res);

  // Layout building (between GroupBegin and GroupEnd, or inside a flushed group).
  Bool GroupBegin(Int32 id, Int32 flags, Int32 cols, Int32 rows, const String& title, Int32 groupflags,
                  Int32 initw = 0, Int32 inith = 0);
  Bool GroupEnd();
  Bool GroupBorder(UInt32 borderstyle);
  Bool GroupBorderNoTitle(UInt32 borderstyle);
  Bool GroupBorderSpace(Int32 left, Int32 top, Int32 right, Int32 bottom);
  Bool GroupSpace(Int32 spacex, Int32 spacey);
  Bool ScrollGroupBegin(Int32 id, Int32 flags, Int32 scrollflags, Int32 initw = 0, Int32 inith = 0);
  C4DGadget* AddStaticText(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name,
                           Int32 borderstyle = 0);
  C4DGadget* AddButton(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name);
  C4DGadget* AddCheckbox(Int32 id, Int32 flags, Int32 initw, Int32 inith, const String& name);
  C4DGadget* AddComboBox(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0, Bool specialalign = false);
  C4DGadget* AddPopupButton(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
  C4DGadget* AddEditText(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0, Int32 editflags = 0);
  C4DGadget* AddSeparatorH(Int32 initw, Int32 flags = BFH_FIT);
  C4DGadget* AddSeparatorV(Int32 inith, Int32 flags = BFV_FIT);
  C4DGadget* AddUserArea(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
  C4DGadget* AddListView(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
  C4DGadget* AddSubDialog(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
  // Combo box and popup button entries.
  Bool AddChild(C4DGadget* gadget, Int32 subid, const String& child);
  Bool AddChild(Int32 id, Int32 subid, const String& child);
  Bool FreeChildren(Int32 id);
  Bool AttachUserArea(GeUserArea& ua, C4DGadget* gadget, Int32 userareaflags = USERAREA_COREMESSAGE);
  Bool AttachUserArea(GeUserArea& ua, Int32 id, Int32 userareaflags = USERAREA_COREMESSAGE);
  // Embeds `dlg` at the sub-dialog gadget `id`: it becomes the parent of `dlg`, whose layout
  // is built (CreateLayout, InitValues) in place.
  Bool AttachSubDialog(SubDialog* dlg, Int32 id);

  // Layout updates: empty a group (its user areas are detached; later Add calls go inside
  // it) and announce a changed layout (relaid out by the next pump).
  Bool LayoutFlushGroup(Int32 id);
  Bool LayoutChanged(Int32 id);
  // Scroll groups: the visible part of the content, in content coordinates (x2, y2
  // exclusive). Setting it moves the offsets as far as the content allows; no 'scrs' follows.
  Bool GetVisibleArea(Int32 scrollgroupid, Int32* x1, Int32* y1, Int32* x2, Int32* y2);
  Bool SetVisibleArea(Int32 scrollgroupid, Int32 x1, Int32 y1, Int32 x2, Int32 y2);

  // Gadget state. Bool and Int32 values read either way. A menu entry answers Enable and
  // SetBool (its check mark) when no gadget has the id.
  Bool Enable(Int32 id, Bool enabled);
  Bool IsEnabled(Int32 id);
  Bool HideElement(Int32 id, Bool hide);
  Bool Activate(Int32 id);
  Bool SetString(Int32 id, const String& text);
  Bool GetString(Int32 id, String& text);
  Bool SetBool(Int32 id, Bool value);
  Bool GetBool(Int32 id, Bool& value);
  Bool SetInt32(Int32 id, Int32 value, Int32 min = -2147483647 - 1, Int32 max = 2147483647, Int32 step = 1);
  Bool GetInt32(Int32 id, Int32& value);
  Bool SetFloat(Int32 id, Float value, Float min = -1.0e300, Float max = 1.0e300, Float step = 1.0);
  Bool GetFloat(Int32 id, Float& value);

  // Dialog menus.
  Bool MenuFlushAll();
  Bool MenuSubBegin(const String& title);
  Bool MenuSubEnd();
  Bool MenuAddCommand(Int32 cmdid);
  Bool MenuAddString(Int32 id, const String& text);
  Bool MenuAddSeparator();
  Bool MenuFinished();
  Bool MenuInitString(Int32 id, Bool enabled, Bool checked);

  // The stand-in's record of this dialog (layout tree, window, links).
  host::DialogState& State() const { return *m_state; }

private:
  std::unique_ptr<host::DialogState> m_state;
};

// A dialog that lives inside another dialog's layout.
class SubDialog : public GeDialog
{
public:
  SubDialog() = default;
};

class GeUserArea
{
public:
  GeUserArea();
  virtual ~GeUserArea();
  GeUserArea(const GeUserArea&) = delete;
  GeUserArea& operator=(const GeUserArea&) = delete;

  // The host's calls into the area.
  virtual Bool Init();
  virtual Bool InitValues();
  virtual Bool GetMinSize(Int32& w, Int32& h);
  virtual void Sized(Int32 w, Int32 h);
  virtual void Draw(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  virtual void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg);
  virtual Bool InputEvent(const BaseContainer& msg);
  virtual Bool CoreMessage(Int32 id, const BaseContainer& msg);
  virtual void Timer(const BaseContainer& msg);
  virtual Int32 Message(const BaseContainer& msg, BaseContainer& result);

  // Work for the next pump.
  void Redraw(Bool threaded = false);
  void LayoutChanged();

  Int32 GetWidth() const;
  Int32 GetHeight() const;
  Int32 GetId() const;
  GeDialog* GetDialog() const;
  Bool IsEnabled() const;
  Bool HasFocus() const;
  Bool SendParentMessage(const BaseContainer& msg);
  void SetTimer(Int32 milliseconds);
  Bool GetColorRGB(Int32 colorid, Int32& r, Int32& g, Int32& b);
  Bool GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res);

  // Coordinates: local (the area's top-left is 0,0), global (the window's), screen.
  Bool Global2Local(Int32* x, Int32* y) const;
  Bool Local2Global(Int32* x, Int32* y) const;
  Bool Local2Screen(Int32* x, Int32* y) const;
  Bool Screen2Local(Int32* x, Int32* y) const;

  // The host's drag loop: between MouseDragStart and MouseDragEnd, MouseDrag answers the
  // movement since the last call (dx = previous - current) and MOUSEDRAGRESULT_CONTINUE
  // while the button is held, then MOUSEDRAGRESULT_FINISHED or _ESCAPE.
  Bool MouseDragStart(Int32 button, Float mx, Float my, Int32 flags);
  Int32 MouseDrag(Float* dx, Float* dy, BaseContainer* channels);
  Int32 MouseDragEnd();

  // Drawing; only inside DrawMsg, in local coordinates, clipped to the area. Measuring works
  // at any time.
  Bool OffScreenOn();
  Bool OffScreenOn(Int32 x, Int32 y, Int32 w, Int32 h);
  void SetClippingRegion(Int32 x, Int32 y, Int32 w, Int32 h);
  void ClearClippingRegion();
  void DrawSetPen(const Vector& color);
  void DrawSetPen(Int32 colorid);
  void DrawLine(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void DrawSetFont(Int32 fontid);
  void DrawSetTextCol(const Vector& fg, const Vector& bg);
  void DrawSetTextCol(const Vector& fg, Int32 bgcolorid);
  void DrawSetTextCol(Int32 fgcolorid, const Vector& bg);
  void DrawSetTextCol(Int32 fgcolorid, Int32 bgcolorid);
  void DrawText(const String& text, Int32 x, Int32 y, Int32 flags = DRAWTEXT_STD);
  Int32 DrawGetTextWidth(const String& text);
  Int32 DrawGetFontHeight();
  Int32 DrawGetFontBaseLine();
  void DrawBitmap(BaseBitmap* bmp, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x, Int32 y, Int32 w, Int32 h,
                  Int32 mode);

  host::AreaState& State() const { return *m_state; }

private:
  std::unique_ptr<host::AreaState> m_state;
};
