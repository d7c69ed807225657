// Internal state of the stand-in's dialogs, user areas and event loop.
#pragma once

#include "c4d_gui.h"
#include "c4d_listview.h"
#include "host/canvas.h"
#include "host/font.h"
#include "host/gui.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDialog
{
public:
  GeDialog* dialog = nullptr;
};

namespace host {

struct DialogState {
  explicit DialogState(GeDialog* owner);

  GeDialog* self;
  CDialog handle;
  std::unique_ptr<Gadget> root;
  std::vector<Gadget*> buildStack;  // where Add calls go
  String title;
  Int32 id = 0;

  // Embedding: the dialog that holds this one, and the gadget it sits in.
  GeDialog* parent = nullptr;
  Gadget* hostGadget = nullptr;

  // Window (top-level dialogs only).
  bool open = false;
  bool created = false;  // CreateLayout has run for the current window
  bool destroyPending = false;
  Int32 dlgType = 0;
  Box window;
  bool userSized = false;
  // The size the window was opened with: a window the user has not sized fits its content
  // but never gets smaller than this.
  Int32 openW = 0;
  Int32 openH = 0;
  Canvas canvas;
  bool layoutDirty = true;
  bool frameDirty = true;
  bool announceLayout = false;  // BFM_LAYOUT_CHANGED due after the next layout
  Gadget* focus = nullptr;
  // The user area that had the focus when its gadget was removed by a layout rebuild: it
  // keeps the focus when it is attached again.
  GeUserArea* refocusArea = nullptr;

  // Menus.
  std::vector<MenuEntry> menu;
  std::vector<std::vector<MenuEntry>*> menuStack;

  // Timer.
  Int32 timerMs = 0;
  Int64 nextTimer = 0;
};

struct AreaState {
  explicit AreaState(GeUserArea* owner) : self(owner) {}

  GeUserArea* self;
  Gadget* gadget = nullptr;
  Int32 attachFlags = 0;
  Int32 width = 0, height = 0;
  bool sized = false;
  bool dirty = true;
  Int32 drawReason = 0;
  Int32 paintCount = 0;
  Int32 timerMs = 0;
  Int64 nextTimer = 0;

  // Drawing state; the canvas is set only while the host runs DrawMsg.
  Canvas* canvas = nullptr;
  Box drawBox;   // the area in window coordinates
  Box drawClip;  // what of it may be painted
  bool userClip = false;
  Rgba pen{0, 0, 0, 255};
  Rgba textFg{255, 255, 255, 255};
  Rgba textBg{0, 0, 0, 255};
  bool textBgNone = true;
  Int32 fontId = 0;

  // Drag loop.
  bool dragging = false;
  size_t dragStep = 0;
  Float dragX = 0, dragY = 0;
};

// The whole GUI world of the stand-in.
struct GuiWorld {
  std::vector<GeDialog*> windows;  // open top-level dialogs, oldest first
  GeDialog* active = nullptr;
  std::deque<GeDialog*> destroyQueue;
  std::vector<GeUserArea*> areas;  // every live user area

  std::deque<std::pair<bool, PopupChoice>> popupAnswers;
  std::deque<std::pair<bool, String>> renameAnswers;
  std::deque<std::pair<bool, Vector>> colorAnswers;
  std::deque<std::pair<bool, BaseContainer>> fontAnswers;
  std::vector<ModalRecord> records;

  bool clipboardHasString = false;
  String clipboard;
  Int32 screenW = 1920, screenH = 1080;
  Int32 mouseShape = 1;
  Int32 cursorAnswer = 0;
  std::map<Int32, Rgba> colorOverrides;
  std::vector<Int32> failingColors;
  std::vector<BaseContainer> unparented;

  std::vector<std::pair<Float, Float>> dragPath;  // window coordinates
  Int32 dragEnd = MOUSEDRAGRESULT_FINISHED;
  Int32 qualifiers = 0;  // held during the current input event
};

GuiWorld& World();

// Width of a scroll group's scroll bar (at its right edge, beside the visible area).
constexpr Int32 kScrollBarWidth = 12;

// Helpers shared by the GUI sources.
std::string Utf8(const String& s);
String FromUtf8(const std::string& s);
GeDialog* WindowOf(const GeDialog* dlg);  // the top-level dialog that shows `dlg`
DialogState& WindowState(const GeDialog* dlg);
Gadget* FindIn(Gadget* root, Int32 id);
void MarkLayout(GeDialog* dlg);
void MarkFrame(GeDialog* dlg);
void DetachArea(Gadget& g);
void DetachSubtree(Gadget& g);
// Gadgets below `g` are about to be removed from `dlg`'s window: a focus among them is let go.
void ReleaseFocusBelow(GeDialog* dlg, Gadget& g);
const FontFace& GuiFont(Int32 fontId);
Rgba InterfaceColor(Int32 id, bool* ok);
void LayoutWindow(GeDialog* dlg);
void PaintWindow(GeDialog* dlg, bool frame);
void RunDestroyQueue();
// Lays out and paints what changed in the open windows (the painting part of Pump).
void PaintOpenWindows();
void SetFocus(GeDialog* window, Gadget* g);
// A modal input box, chooser or menu holds the keyboard while it lives: the active window's
// focused gadget loses the focus when it opens and has it back when it closes.
class ModalFocus {
 public:
  ModalFocus();
  ~ModalFocus();
  ModalFocus(const ModalFocus&) = delete;
  ModalFocus& operator=(const ModalFocus&) = delete;
};
void SetQualifierKeys(Int32 qualifiers);

}  // namespace host
