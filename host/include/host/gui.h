// The stand-in's side of dialogs and user areas: the event loop, the window list, input
// injection, the modal answer queues, the clipboard, the interface colours and the layout
// tree that tests inspect. Plugin code never includes this header.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"
#include "c4d_gedata.h"
#include "c4d_string.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class GeDialog;
class GeUserArea;
class GeListView;
class SubDialog;

namespace host {

class Canvas;

// ---- The layout tree ---------------------------------------------------------------------

enum class GadgetKind {
  Root,
  Group,
  ScrollGroup,
  SubDialog,
  StaticText,
  Button,
  Checkbox,
  ComboBox,
  PopupButton,
  EditText,
  Separator,
  UserArea,
  ListView,
};

// A rectangle by position and size, in window coordinates.
struct Box {
  Int32 x = 0, y = 0, w = 0, h = 0;
  bool Contains(Int32 px, Int32 py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// One element of a dialog's layout.
struct Gadget {
  GadgetKind kind = GadgetKind::Group;
  Int32 id = 0;
  Int32 flags = 0;
  Int32 initW = 0, initH = 0;
  GeDialog* owner = nullptr;  // the dialog whose Add call made it
  Gadget* parent = nullptr;
  std::vector<std::unique_ptr<Gadget>> children;

  // Groups.
  Int32 columns = 1, rows = 0;
  String title;
  Int32 groupFlags = 0;
  Int32 borderStyle = 0;
  Int32 borderSpace[4] = {0, 0, 0, 0};  // left, top, right, bottom
  Int32 spaceX = 4, spaceY = 4;
  // Scroll groups: flags, offsets and the content size of the last layout.
  Int32 scrollFlags = 0;
  Int32 offsetX = 0, offsetY = 0;
  Int32 contentW = 0, contentH = 0;
  Box viewport;

  // Values and state.
  String text;                                    // label, or the value of a text gadget
  GeData value;                                   // Bool, Int32 or Float value
  std::vector<std::pair<Int32, String>> entries;  // combo box and popup children
  bool enabled = true;
  bool hidden = false;

  // Attachments.
  GeUserArea* area = nullptr;
  GeListView* listView = nullptr;
  SubDialog* subDialog = nullptr;

  // Results of the last layout: the rectangle in window coordinates and what of it shows.
  Box box;
  Box clip;
  Int32 minW = 0, minH = 0;

  // Depth-first walk of this gadget and everything below it.
  template <typename F>
  void ForEach(F&& f) {
    f(*this);
    for (auto& c : children) c->ForEach(f);
  }
};

// The outermost gadget with `id` in `dlg`'s layout (sub-dialogs included), or null.
Gadget* FindGadget(const GeDialog& dlg, Int32 id);
// The layout root of `dlg`.
Gadget* LayoutRoot(const GeDialog& dlg);
// Enabled when it and all its ancestors are.
bool EffectivelyEnabled(const Gadget& g);
bool EffectivelyHidden(const Gadget& g);

// A dialog menu entry (a submenu has children and id 0).
struct MenuEntry {
  Int32 id = 0;
  String text;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuEntry> children;
};
const std::vector<MenuEntry>& DialogMenu(const GeDialog& dlg);
// Height of the bar at the top of a window that shows the titles of its menus (0 without one).
Int32 MenuBarHeight(const GeDialog& dlg);
const MenuEntry* FindMenuEntry(const GeDialog& dlg, Int32 id);
String DialogTitle(const GeDialog& dlg);

// ---- Windows and the event loop ----------------------------------------------------------

// One turn of the event loop: lays out every window that needs it (calling Sized on areas
// whose size changed), paints the frame of changed windows and every user area marked for
// redrawing (through DrawMsg), runs due timers, then destroys closed windows (DestroyWindow).
void Pump();
// Open top-level windows, oldest first, and the one that receives keys.
std::vector<GeDialog*> OpenWindows();
GeDialog* ActiveWindow();
void ActivateWindow(GeDialog* dlg);
// A window's place on the screen and its size.
Box WindowBox(const GeDialog& dlg);
bool ResizeWindow(GeDialog& dlg, Int32 w, Int32 h);
// The window's pixels as of the last pump; null when it is not open.
const Canvas* WindowCanvas(const GeDialog& dlg);
// What a user sees of the window: its pixels with the pop-ups that are open over it (a
// completion list) drawn at their places on the screen; false when it is not open.
bool WindowAsSeen(const GeDialog& dlg, Canvas& out);
// A PNG of what a user sees of the window (WindowAsSeen).
bool WriteWindowPng(const GeDialog& dlg, const std::string& path);
// Where `area` lies in its window (empty when it is not attached).
Box AreaBox(const GeUserArea& area);
// How many times DrawMsg has reached `area`.
Int32 PaintCount(const GeUserArea& area);

// ---- Input -------------------------------------------------------------------------------

// Qualifier bits for the input helpers; the keys read as down through GetInputState while
// the event is delivered.
constexpr Int32 QUALIFIER_SHIFT = 1;
constexpr Int32 QUALIFIER_CTRL = 2;
constexpr Int32 QUALIFIER_ALT = 4;

// A key to the active window: first to the Message (BFM_INPUT) of the dialog that holds the
// focus, then, unless that answers non-zero (the dialog took the key), to its focused user
// area's InputEvent. Answers false when no window is active.
bool SendKey(Int32 channel, const String& text, Int32 qualifiers = 0);
// A mouse event at window coordinates (x, y) of the active window: button 1 left, 2 right,
// 3 middle, 100 the wheel (with `wheel` as the amount). Over a user area it goes to its
// InputEvent (the area takes the focus on a button press); over a gadget it acts on it;
// a wheel not taken by an area scrolls the scroll group under the pointer.
bool SendMouse(Int32 channel, Int32 x, Int32 y, Int32 qualifiers = 0, bool doubleClick = false,
               Float wheel = 0.0);
// The path the pointer takes during the next drag loop (window coordinates), and how the
// loop ends (MOUSEDRAGRESULT_FINISHED or _ESCAPE). Without a script a drag ends at once.
void ScriptDrag(const std::vector<std::pair<Int32, Int32>>& path, Int32 endResult);
// The same for a pointer that reports positions between pixels.
void ScriptPreciseDrag(const std::vector<std::pair<Float, Float>>& path, Int32 endResult);
// Asks the area under (x, y) for its cursor ('cinf') and records the answer.
bool Hover(Int32 x, Int32 y);
// The user scrolls a scroll group to (x, y): the dialog gets 'scrs'.
bool ScrollGroupTo(GeDialog& dlg, Int32 id, Int32 x, Int32 y);
// The user picks a dialog menu entry (ignored when it is missing or disabled).
bool ChooseMenuEntry(GeDialog& dlg, Int32 id);
// The user closes a window: BFM_CHECKCLOSE first, then Close unless the dialog refused.
bool RequestClose(GeDialog& dlg);
// A core message to every open dialog and user area.
void SendCoreMessage(Int32 id, const BaseContainer& msg);

// ---- Modal answers -----------------------------------------------------------------------

enum class ModalKind { PopupMenu, Rename, ChooseColor, ChooseFont };

struct ModalRecord {
  ModalKind kind = ModalKind::PopupMenu;
  Int32 x = 0, y = 0;     // popup position
  BaseContainer menu;     // the popup menu shown
  String askedLabel;      // popup: the label the queued answer asked for (empty: by id)
  String text;            // the text offered to the input box
  Vector color;           // the colour offered to the chooser
  BaseContainer font;     // the font offered to the chooser
  bool accepted = false;  // false: cancelled
  Int32 answerId = 0;     // popup answer
};

// A queued popup answer: an id, or (when `label` is not empty) the first enabled entry whose
// label text, markers left out, is `label` (submenus searched in order). An answer that is
// not an enabled entry of the menu shown cancels it.
struct PopupChoice {
  Int32 id = 0;
  String label;
};

void QueuePopupAnswer(Int32 id);
void QueuePopupAnswerByLabel(const String& label);
void QueueRenameAnswer(const String& text);
void QueueColorAnswer(const Vector& color);
void QueueFontAnswer(const BaseContainer& font);
// Cancels the next request of that kind.
void QueueCancel(ModalKind kind);
const std::vector<ModalRecord>& ModalRecords();

// One popup-menu label taken apart: the text, and the markers "&i<icon>&", "&c&", "&d&".
struct MenuLabel {
  std::string text;  // UTF-8
  Int32 icon = 0;
  bool checked = false;
  bool disabled = false;
};
MenuLabel ParseMenuLabel(const String& label);
// A popup menu as text: first its title (id 1), then one line per entry indented by two
// blanks, "<id>  <text>" followed by "(icon N, checked, disabled, submenu)" as they apply; a
// separator is "----"; a submenu's line carries its title and its entries follow, two blanks
// further in.
std::vector<std::string> DescribeMenu(const BaseContainer& menu);

// ---- World -------------------------------------------------------------------------------

void SetClipboardString(const String& text);
void ClearClipboard();
void SetScreenSize(Int32 w, Int32 h);
// The last shape given to GeShowMouse and the last cursor a user area answered to 'cinf'.
Int32 LastMouseShape();
Int32 LastCursorAnswer();
// Interface colours: a dark theme; any id can be changed or made to fail.
void SetInterfaceColor(Int32 id, Int32 r, Int32 g, Int32 b);
void FailInterfaceColor(Int32 id);
// Messages sent with SendParentMessage by a dialog that has no parent.
const std::vector<BaseContainer>& UnparentedMessages();

// Closes every window without calling DestroyWindow, and forgets queues, clipboard,
// colours, cursor and drag script: a fresh GUI for the next test.
void ResetGui();

}  // namespace host
