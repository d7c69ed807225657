// The host's modal choosers, popup menus, clipboard, screen and mouse pointer.
//
// In the stand-in the modal calls answer from queues that tests and the demo's script fill
// (host/gui.h); every call is recorded. With nothing queued they answer "cancelled".
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"
#include "c4d_string.h"

class CDialog;

// Popup menus: entries are Strings under their command ids, sub-containers are submenus
// (their id 1 holds the title), an empty String under id 0 is a separator. Labels may carry
// "&i<icon>&", "&c&" (check mark) and "&d&" (disabled). Answers the chosen id, 0 when cancelled.
constexpr Int32 POPUP_ABOVE = 1;
constexpr Int32 POPUP_BELOW = 2;
constexpr Int32 POPUP_CENTERVERT = 4;
constexpr Int32 POPUP_LEFT = 8;
constexpr Int32 POPUP_RIGHT = 16;
constexpr Int32 POPUP_CENTERHORIZ = 32;
constexpr Int32 POPUP_EXECUTECOMMANDS = 128;
Int32 ShowPopupMenu(CDialog* parent, Int32 screenx, Int32 screeny, const BaseContainer& bc, Int32 flags = 0,
                    Int32* res_mainid = nullptr);

// The one-line input box: edits `str` in place; false when cancelled.
Bool RenameDialog(String* str);

// The colour chooser: `col` holds 0..1 components; false when cancelled.
constexpr Int32 DR_COLORFIELD_NO_BRIGHTNESS = 1;
constexpr Int32 DR_COLORFIELD_NO_COLOR = 2;
constexpr Int32 DR_COLORFIELD_BODYPAINT = 4;
constexpr Int32 DR_COLORFIELD_ICC_BASEDOC = 8;
Bool GeChooseColor(Vector* col, Int32 flags);

// The font chooser: `bc` holds a font description (String 500 display name, 508 PostScript
// name); false when cancelled.
Bool GeChooseFont(BaseContainer* bc);

// Clipboard.
constexpr Int32 CLIPBOARDTYPE_EMPTY = 0;
constexpr Int32 CLIPBOARDTYPE_STRING = 1;
constexpr Int32 CLIPBOARDTYPE_BITMAP = 2;
Int32 GetClipboardType();
Bool GetStringFromClipboard(String* txt);
Bool CopyStringToClipboard(const String& text);

// The screen (or its work area) that holds the point (x, y), inclusive corners.
Bool GetScreenDimensions(Int32 x, Int32 y, Bool whole_screen, Int32* sx1, Int32* sy1, Int32* sx2, Int32* sy2);

// Mouse pointer shapes.
constexpr Int32 MOUSE_HIDE = 0;
constexpr Int32 MOUSE_SHOW = 1;
constexpr Int32 MOUSE_NORMAL = 2;
constexpr Int32 MOUSE_BUSY = 3;
constexpr Int32 MOUSE_CROSS = 4;
constexpr Int32 MOUSE_QUESTION = 5;
constexpr Int32 MOUSE_ZOOM_IN = 6;
constexpr Int32 MOUSE_ZOOM_OUT = 7;
constexpr Int32 MOUSE_FORBIDDEN = 8;
constexpr Int32 MOUSE_DELETE = 9;
constexpr Int32 MOUSE_COPY = 10;
constexpr Int32 MOUSE_INSERTCOPY = 11;
constexpr Int32 MOUSE_INSERTCOPYDOWN = 12;
constexpr Int32 MOUSE_MOVE = 13;
constexpr Int32 MOUSE_INSERTMOVE = 14;
constexpr Int32 MOUSE_INSERTMOVEDOWN = 15;
constexpr Int32 MOUSE_ARROW_H = 16;
constexpr Int32 MOUSE_ARROW_V = 17;
constexpr Int32 MOUSE_ARROW_HV = 18;
constexpr Int32 MOUSE_POINT_HAND = 19;
constexpr Int32 MOUSE_MOVE_HAND = 20;
constexpr Int32 MOUSE_IBEAM = 21;
void GeShowMouse(Int32 v);
