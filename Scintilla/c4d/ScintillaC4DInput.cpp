// Host input reaching the editor: mouse buttons, drags and the wheel, keys translated to the
// component's key codes, typed text, and the cursor the host asks for.
#include "ScintillaC4D.h"

#include <cmath>
#include <cstring>

#include "SciUserArea.h"
#include "ScintillaImpl.h"

using namespace Scintilla;

namespace {

constexpr Int32 CUSTOMGUI_SCINTILLA_ID = 1015694;
constexpr Int32 CHANNEL_LEFT_BUTTON = 1;
constexpr Int32 CHANNEL_RIGHT_BUTTON = 2;
constexpr Int32 CHANNEL_WHEEL = 100;
constexpr Int32 INPUT_WHEEL_AMOUNT = FourCC("ipvA");
constexpr Int32 DRAG_FLAGS = 3;
constexpr Int32 CURSOR_ANSWER_SHAPE = 1;
constexpr Int32 CURSOR_ANSWER_FLAG = 3;
constexpr Int32 CURSOR_REQUEST_X = 3;
constexpr Int32 CURSOR_REQUEST_Y = 4;
constexpr Int32 CURSOR_MARGIN = 4;

// The component's key codes of the host's navigation and editing keys, indexed from KEY_DELETE.
constexpr Int32 NAVIGATION_KEYS[] = {
	SCK_DELETE, SCK_UP, SCK_DOWN, SCK_LEFT, SCK_RIGHT,
	SCK_PRIOR, SCK_NEXT, SCK_HOME, SCK_END, SCK_INSERT,
};

struct Qualifiers {
	bool shift;
	bool ctrl;
	bool alt;
};

bool KeyIsDown(SciUserArea* area, Int32 key) {
	BaseContainer state;
	if (!area->GetInputState(BFM_INPUT_KEYBOARD, key, state))
		return false;
	return state.GetInt32(BFM_INPUT_VALUE) != 0;
}

Qualifiers SampleQualifiers(SciUserArea* area) {
	return Qualifiers{KeyIsDown(area, KEY_SHIFT), KeyIsDown(area, KEY_CONTROL), KeyIsDown(area, KEY_ALT)};
}

// Tells the parent dialog that the editor may have changed.
void NotifyParentDialog(SciUserArea* area) {
	area->LayoutChanged();
	BaseContainer action(BFM_ACTION);
	action.SetInt32(BFM_ACTION_ID, CUSTOMGUI_SCINTILLA_ID);
	area->SendParentMessage(action);
}

void RedrawAndNotify(SciUserArea* area) {
	area->Redraw(false);
	BaseContainer action(BFM_ACTION);
	action.SetInt32(BFM_ACTION_ID, CUSTOMGUI_SCINTILLA_ID);
	area->SendParentMessage(action);
}

// The key's text as UTF-8 in a zeroed 6-byte buffer; -1 when it is empty or 5 bytes or longer.
struct KeyText {
	char bytes[6] = {};
	Int32 length = -1;
};

KeyText ReadKeyText(const BaseContainer& msg) {
	KeyText text;
	const String typed = msg.GetString(BFM_INPUT_ASC);
	const Int32 length = typed.GetCStringLen(STRINGENCODING_UTF8);
	if (length >= 1 && length <= 4) {
		typed.GetCString(text.bytes, sizeof text.bytes, STRINGENCODING_UTF8);
		text.length = length;
	}
	return text;
}

}  // namespace

// The component's key code for a host key code; others pass unchanged.
Int32 TranslateHostKey(Int32 key) {
	if (key >= KEY_DELETE && key <= KEY_INSERT)
		return NAVIGATION_KEYS[key - KEY_DELETE];
	switch (key) {
	case KEY_ESC: return SCK_ESCAPE;
	case KEY_BACKSPACE: return SCK_BACK;
	case KEY_TAB: return SCK_TAB;
	case KEY_ENTER: return SCK_RETURN;
	default: return key;
	}
}

Bool ScintillaC4D::HandleInputEvent(const BaseContainer& msg, SciUserArea* area) {
	const Int32 device = msg.GetInt32(BFM_INPUT_DEVICE);
	const Int32 channel = msg.GetInt32(BFM_INPUT_CHANNEL);
	if (device == BFM_INPUT_MOUSE) {
		Int32 x = msg.GetInt32(BFM_INPUT_X);
		Int32 y = msg.GetInt32(BFM_INPUT_Y);
		area->Global2Local(&x, &y);
		const Qualifiers keys = SampleQualifiers(area);
		switch (channel) {
		case CHANNEL_LEFT_BUTTON: {
			ButtonDown(Point(x, y), GeGetTimer(), keys.shift, keys.ctrl, keys.alt);
			NotifyParentDialog(area);
			area->MouseDragStart(KEY_MLEFT, x, y, DRAG_FLAGS);
			Float dx = 0, dy = 0;
			while (area->MouseDrag(&dx, &dy, nullptr) == MOUSEDRAGRESULT_CONTINUE) {
				if (dx == 0 && dy == 0)
					continue;
				x = static_cast<Int32>(x - dx);
				y = static_cast<Int32>(y - dy);
				ButtonMove(Point(x, y));
				NotifyParentDialog(area);
			}
			if (area->MouseDragEnd() == MOUSEDRAGRESULT_FINISHED) {
				ButtonUp(Point(x, y), GeGetTimer(), keys.ctrl);
				NotifyParentDialog(area);
			}
			break;
		}
		case CHANNEL_RIGHT_BUTTON:
			// The context menu's tools are not part of this editor yet: the click only repaints.
			RedrawAndNotify(area);
			break;
		case CHANNEL_WHEEL: {
			const Float amount = msg.GetFloat(INPUT_WHEEL_AMOUNT);
			Int32 lines = static_cast<Int32>(std::fabs(amount) / 50);
			if (lines < 1)
				lines = 1;
			if (keys.ctrl) {
				if (WndProc(SCI_GETBUFFEREDDRAW, 0, 0))
					KeyCommand(amount > 0 ? SCI_ZOOMIN : SCI_ZOOMOUT);
			} else {
				ScrollTo(amount > 0 ? topLine - lines : topLine + lines);
			}
			NotifyParentDialog(area);
			break;
		}
		default:
			break;
		}
		return true;
	}
	if (device != BFM_INPUT_KEYBOARD)
		return false;

	const Qualifiers keys = SampleQualifiers(area);
	const KeyText text = ReadKeyText(msg);
	bool consumed = false;
	const int handled = KeyDown(TranslateHostKey(channel), keys.shift, keys.ctrl, keys.alt, &consumed);
	if (handled == 0 && !consumed && text.length > 0)
		AddCharUTF(const_cast<char*>(text.bytes), static_cast<unsigned int>(text.length));
	NotifyParentDialog(area);
	return true;
}

Int32 ScintillaC4D::HandleCursorInfo(const BaseContainer& msg, BaseContainer& result, SciUserArea* area) {
	Int32 x = msg.GetInt32(CURSOR_REQUEST_X);
	Int32 y = msg.GetInt32(CURSOR_REQUEST_Y);
	area->Screen2Local(&x, &y);
	result = BaseContainer(1);
	result.SetInt32(CURSOR_ANSWER_SHAPE, m_cursorId);
	if (!HasFlag(SCIFLAG_MINIMAL_MODE))
		result.SetBool(CURSOR_ANSWER_FLAG, true);
	m_mouseCapture = false;
	if (x >= CURSOR_MARGIN && x <= area->GetWidth() - CURSOR_MARGIN && y >= CURSOR_MARGIN &&
		y <= area->GetHeight() - CURSOR_MARGIN)
		ButtonMove(Point(x, y));
	return true;
}
