// Host input reaching the editor: mouse buttons, drags and the wheel, keys translated to the
// component's key codes, typed text, and the cursor the host asks for.
#include "ScintillaC4D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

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
// One scrolled line per this much wheel amount.
constexpr Float WHEEL_STEP = 50;
// Never more lines per wheel event than a document can hold.
constexpr Float WHEEL_MOST_LINES = 1e9;
constexpr Int32 LANGUAGE_CPP = 3;
constexpr Int32 LANGUAGE_COFFEE = 102;
// The shortcut letters arrive as their upper-case key codes.
constexpr Int32 SHORTCUT_FIND = 'F';
constexpr Int32 SHORTCUT_GO_TO_LINE = 'G';
constexpr Int32 SHORTCUT_REPLACE = 'H';
constexpr Int32 SHORTCUT_COLOUR_REPORT = 'Q';
// The component's own buffer for the chosen completion word.
constexpr int COMPLETION_WORD_BUFFER = 1000;
// Room the selected text's buffer gets beyond its terminating zero.
constexpr Int32 SELECTION_BUFFER_SLACK = 4;

// The component's key codes of the host's navigation and editing keys, indexed from KEY_DELETE.
constexpr Int32 NAVIGATION_KEYS[] = {
	SCK_DELETE, SCK_UP, SCK_DOWN, SCK_LEFT, SCK_RIGHT,
	SCK_PRIOR, SCK_NEXT, SCK_HOME, SCK_END, SCK_INSERT,
};

// A key code the component's key map binds to nothing.
constexpr Int32 NO_COMPONENT_KEY = 0;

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

void SendAction(SciUserArea* area) {
	BaseContainer action(BFM_ACTION);
	action.SetInt32(BFM_ACTION_ID, CUSTOMGUI_SCINTILLA_ID);
	action.SetInt32(SCIREPORT_ACTION_GADGET, area->GetId());
	area->SendParentMessage(action);
}

// Tells the parent dialog that the editor may have changed.
void NotifyParentDialog(SciUserArea* area) {
	area->LayoutChanged();
	SendAction(area);
}

void RedrawAndNotify(SciUserArea* area) {
	area->Redraw(false);
	SendAction(area);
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

// Text a key may put into the document: a Ctrl or Alt combination that the key map did not
// take can carry a control character, which must not land in the text.
bool IsInsertableText(const KeyText& text) {
	if (text.length < 1)
		return false;
	for (Int32 i = 0; i < text.length; ++i) {
		const unsigned char c = static_cast<unsigned char>(text.bytes[i]);
		if ((c < 0x20 && c != '\t') || c == 0x7F)
			return false;
	}
	return true;
}

// Lines one wheel event scrolls: the amount over the step, at least 1. A vast amount is held
// to what an Int32 can take; a NaN moves as little as an amount of 0.
Int32 WheelLines(Float amount) {
	const Float steps = std::fabs(amount) / WHEEL_STEP;
	if (std::isnan(steps))
		return 1;
	if (steps >= WHEEL_MOST_LINES)
		return static_cast<Int32>(WHEEL_MOST_LINES);
	return std::max<Int32>(1, static_cast<Int32>(steps));
}

// Marks the changes made while it lives as typed; the mark it found comes back after it.
class TypingScope {
public:
	explicit TypingScope(Bool& typing) : m_typing(typing), m_outer(typing) { m_typing = true; }
	~TypingScope() { m_typing = m_outer; }
	TypingScope(const TypingScope&) = delete;
	TypingScope& operator=(const TypingScope&) = delete;

private:
	Bool& m_typing;
	const Bool m_outer;
};

// Keys that wrap a selection in every language, with the texts put before and after it.
struct WrapPair {
	char key;
	const char* before;
	const char* after;
};

constexpr WrapPair WRAP_PAIRS[] = {
	{'"', "\"", "\""}, {'\'', "'", "'"}, {'(', "(", ")"}, {'<', "<", ">"}, {'[', "[", "]"},
};

// The marker set for one key typed over a selection, and how the key toggles or wraps.
enum class TypingAid { None, SlashComment, StarComment, HashComment, Wrap };

// `lineEnd` is the document's: a brace around lines puts itself on lines of its own.
TypingAid AidFor(char typed, Int32 language, bool oneLine, const std::string& lineEnd, CommentMarkers& markers) {
	const bool cStyle = language == LANGUAGE_CPP || language == LANGUAGE_COFFEE;
	switch (typed) {
	case '/':
	case '*':
		if (!cStyle)
			return TypingAid::None;
		CommentMarkers::Set(markers.lineComment, "//");
		CommentMarkers::Set(markers.streamStart, "/*");
		CommentMarkers::Set(markers.streamEnd, "*/");
		CommentMarkers::Set(markers.boxMiddle, "*");
		CommentMarkers::Set(markers.boxStart, "/*");
		CommentMarkers::Set(markers.boxEnd, "*/");
		return typed == '/' ? TypingAid::SlashComment : TypingAid::StarComment;
	case '#':
		CommentMarkers::Set(markers.lineComment, "#");
		CommentMarkers::Set(markers.boxMiddle, "#");
		return TypingAid::HashComment;
	case '{':
		CommentMarkers::Set(markers.streamStart, oneLine ? "{ " : ("{" + lineEnd).c_str());
		CommentMarkers::Set(markers.streamEnd, oneLine ? " }" : (lineEnd + "}").c_str());
		return TypingAid::Wrap;
	default:
		for (const WrapPair& pair : WRAP_PAIRS) {
			if (pair.key == typed) {
				CommentMarkers::Set(markers.streamStart, pair.before);
				CommentMarkers::Set(markers.streamEnd, pair.after);
				return TypingAid::Wrap;
			}
		}
		return TypingAid::None;
	}
}

}  // namespace

// The component's key code for a host key code; others pass unchanged, except a character
// whose code equals one of the component's own keys (U+012C to U+013B are letters that would
// read as the arrows, Home, End, Delete or Insert): that key is no editing key and goes on as
// its text only.
Int32 TranslateHostKey(Int32 key) {
	if (key >= KEY_DELETE && key <= KEY_INSERT)
		return NAVIGATION_KEYS[key - KEY_DELETE];
	switch (key) {
	case KEY_ESC: return SCK_ESCAPE;
	case KEY_BACKSPACE: return SCK_BACK;
	case KEY_TAB: return SCK_TAB;
	case KEY_ENTER: return SCK_RETURN;
	case SCK_ESCAPE:
	case SCK_BACK:
	case SCK_TAB:
	case SCK_RETURN:
		return NO_COMPONENT_KEY;
	default:
		return key >= SCK_DOWN && key <= SCK_MENU ? NO_COMPONENT_KEY : key;
	}
}

LineAnswer LineOfAnswer(const String& answer, Int32& line) {
	Bool notNumber = true;
	const Int32 number = answer.ToInt32(&notNumber);
	if (!notNumber) {
		line = static_cast<Int32>(std::max<Int64>(static_cast<Int64>(number) - 1, std::numeric_limits<Int32>::min()));
		return LineAnswer::Number;
	}
	// Not an Int32: still a number when it is a sign and digits between blanks, only too large.
	Int32 first = 0, end = answer.GetLength();
	auto blank = [&answer](Int32 i) { return answer[i] == ' ' || answer[i] == '\t'; };
	while (first < end && blank(first))
		++first;
	while (end > first && blank(end - 1))
		--end;
	const bool negative = first < end && answer[first] == '-';
	if (first < end && (answer[first] == '-' || answer[first] == '+'))
		++first;
	if (first == end)
		return LineAnswer::NotANumber;
	for (Int32 i = first; i < end; ++i)
		if (answer[i] < '0' || answer[i] > '9')
			return LineAnswer::NotANumber;
	line = negative ? std::numeric_limits<Int32>::min() : std::numeric_limits<Int32>::max();
	return LineAnswer::Number;
}

Bool ScintillaC4D::HandleInputEvent(const BaseContainer& msg, SciUserArea* area) {
	// Nothing thrown while the component handles the event may unwind into the host.
	try {
		return DispatchInputEvent(msg, area);
	} catch (const std::exception& error) {
		GePrint(String("Quenzil: input event failed: ") + String(error.what()));
	} catch (...) {
		GePrint(String("Quenzil: input event failed"));
	}
	return true;
}

Bool ScintillaC4D::DispatchInputEvent(const BaseContainer& msg, SciUserArea* area) {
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
			// The pointer is followed in floating point and truncated only for each call, so
			// that fractional steps add up instead of being dropped one by one.
			Float pointerX = x, pointerY = y;
			Float dx = 0, dy = 0;
			while (area->MouseDrag(&dx, &dy, nullptr) == MOUSEDRAGRESULT_CONTINUE) {
				if (dx == 0 && dy == 0)
					continue;
				pointerX -= dx;
				pointerY -= dy;
				x = static_cast<Int32>(pointerX);
				y = static_cast<Int32>(pointerY);
				ButtonMove(Point(x, y));
				NotifyParentDialog(area);
			}
			if (area->MouseDragEnd() == MOUSEDRAGRESULT_FINISHED) {
				ButtonUp(Point(x, y), GeGetTimer(), keys.ctrl);
				NotifyParentDialog(area);
			}
			break;
		}
		case CHANNEL_RIGHT_BUTTON: {
			// (-1, -1) is how a keyboard-opened menu arrives: it opens at the caret.
			if (x == -1 && y == -1) {
				const Point caret = PointMainCaret();
				x = static_cast<Int32>(caret.x);
				y = static_cast<Int32>(caret.y);
			}
			area->Local2Screen(&x, &y);
			ShowContextMenu(x, y);
			RedrawAndNotify(area);
			break;
		}
		case CHANNEL_WHEEL: {
			const Float amount = msg.GetFloat(INPUT_WHEEL_AMOUNT);
			const Int32 lines = WheelLines(amount);
			if (keys.ctrl) {
				if (WndProc(SCI_GETBUFFEREDDRAW, 0, 0))
					KeyCommand(amount > 0 ? SCI_ZOOMIN : SCI_ZOOMOUT);
			} else {
				ScrollTo(amount > 0 ? std::max<Int32>(0, topLine - lines) : static_cast<Int32>(std::min<Int64>(
					static_cast<Int64>(topLine) + lines, std::numeric_limits<Int32>::max())));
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
	// A shortcut carried out (Goto behind its input box, a find in its dialog) is followed up
	// as any other key: the parent hears of it and the view is drawn again.
	if (keys.ctrl && !keys.alt && !keys.shift && HandleShortcut(channel, msg) == 1) {
		NotifyParentDialog(area);
		return true;
	}
	if (ApplyTypingAid(text.bytes[0])) {
		RedrawAndNotify(area);
		return true;
	}
	bool consumed = false;
	const int handled = KeyDown(TranslateHostKey(channel), keys.shift, keys.ctrl, keys.alt, &consumed);
	if (handled == 0 && !consumed && IsInsertableText(text))
		AddCharUTF(const_cast<char*>(text.bytes), static_cast<unsigned int>(text.length));
	NotifyParentDialog(area);
	return true;
}

Bool ScintillaC4D::ApplyTypingAid(char typed) {
	if (!m_wrapper)
		return false;
	CScintillaImpl& editor = *m_wrapper;
	// The selection as it is now: a key that collapsed it since the last paint has not been
	// painted yet.
	::SelectionRange range;
	editor.GetSelectionRange(range);
	if (range.start == range.end || editor.SelectionIsRectangle())
		return false;
	const bool oneLine = editor.LineFromPosition(range.start) == editor.LineFromPosition(range.end);
	CommentMarkers markers;
	switch (AidFor(typed, m_language, oneLine, StringFromEOLMode(pdoc->eolMode), markers)) {
	case TypingAid::SlashComment:
		if (editor.Uncomment(markers) == 0)
			return true;
		return (oneLine ? editor.StreamComment(markers) : editor.CommentLines(markers)) == 0;
	case TypingAid::StarComment:
		return editor.Uncomment(markers) == 0 || editor.StreamComment(markers) == 0;
	case TypingAid::HashComment:
		return editor.Uncomment(markers) == 0 || editor.CommentLines(markers) == 0;
	case TypingAid::Wrap:
		return editor.StreamComment(markers) == 0;
	case TypingAid::None:
		break;
	}
	return false;
}

int ScintillaC4D::KeyCommand(unsigned int iMessage) {
	switch (iMessage) {
	case SCI_NEWLINE:
		if (ac.Active() && EnterEndsCompletionList())
			AutoCompleteCancel();
		return ScintillaBase::KeyCommand(iMessage);
	case SCI_TAB:
	case SCI_BACKTAB:
	case SCI_DELETEBACK:
	case SCI_DELETEBACKNOTLINE: {
		// The language's choice is the default for a text that shows none yet; it comes back
		// after the key, also when the key fails.
		struct UseTabsFor {
			Scintilla::Document* document;
			bool languageDefault;
			~UseTabsFor() { document->useTabs = languageDefault; }
		} restore{pdoc, pdoc->useTabs};
		pdoc->useTabs = IndentsWithTabs(restore.languageDefault);
		const TypingScope typing(m_typing);
		return ScintillaBase::KeyCommand(iMessage);
	}
	case SCI_ZOOMIN:
	case SCI_ZOOMOUT: {
		int result = 0;
		ChangeLayout([&] { result = ScintillaBase::KeyCommand(iMessage); });
		return result;
	}
	default:
		return ScintillaBase::KeyCommand(iMessage);
	}
}

void ScintillaC4D::AddCharUTF(char* s, unsigned int len, bool treatAsDBCS) {
	// A character that replaces a selection is no part of the word the list follows: its
	// deletion of the selection would otherwise count as typing.
	if (ac.Active() && !sel.Empty())
		AutoCompleteCancel();
	const TypingScope typing(m_typing);
	ScintillaBase::AddCharUTF(s, len, treatAsDBCS);
}

void ScintillaC4D::NotifyModified(Scintilla::Document* document, Scintilla::DocModification mh, void* userData) {
	ScintillaBase::NotifyModified(document, mh, userData);
	if (ac.Active() && !m_typing && (mh.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) != 0)
		AutoCompleteCancel();
}

void ScintillaC4D::ClaimSelection() {
	if (ac.Active() && !m_typing)
		AutoCompleteCancel();
}

bool ScintillaC4D::EnterEndsCompletionList() {
	const int caret = sel.MainCaret();
	if (m_wrapper && m_wrapper->IsProseBefore(caret))
		return true;
	const int item = ac.lb->GetSelection();
	if (item < 0)
		return true;
	// The range the component would replace with the chosen word, and that word.
	char chosen[COMPLETION_WORD_BUFFER];
	ac.lb->GetValue(item, chosen, sizeof chosen);
	const int first = ac.posStart - ac.startLen;
	const int end = ac.dropRestOfWord ? pdoc->ExtendWordSelect(caret, 1, true) : caret;
	const int length = static_cast<int>(std::strlen(chosen));
	if (first < 0 || end - first != length)
		return false;
	for (int i = 0; i < length; ++i) {
		if (pdoc->CharAt(first + i) != chosen[i])
			return false;
	}
	return true;
}

bool ScintillaC4D::IndentsWithTabs(bool languageDefault) {
	// A line tells only when its indentation is code: the blanks that open the lines of a
	// block comment or a multi-line string say nothing.
	auto lineIndentsWith = [this](int line, bool& tabs) {
		const int start = pdoc->LineStart(line);
		const char first = pdoc->CharAt(start);
		if (first != '\t' && first != ' ')
			return false;
		if (m_wrapper && m_wrapper->IsProseBefore(start + 1))
			return false;
		tabs = first == '\t';
		return true;
	};
	const int caretLine = pdoc->LineFromPosition(sel.MainCaret());
	bool tabs = languageDefault;
	for (int line = caretLine; line >= 0; --line) {
		if (lineIndentsWith(line, tabs))
			return tabs;
	}
	const int lines = pdoc->LinesTotal();
	for (int line = caretLine + 1; line < lines; ++line) {
		if (lineIndentsWith(line, tabs))
			return tabs;
	}
	return languageDefault;
}

Int32 ScintillaC4D::HandleShortcut(Int32 key, const BaseContainer&) {
	if (HasFlag(SCIFLAG_MINIMAL_MODE) || key == KEY_ENTER || !m_wrapper)
		return 0;
	switch (key) {
	case SHORTCUT_FIND:
	case SHORTCUT_REPLACE:
		// Taken also when the dialog cannot be made.
		OpenSearchReplaceDialog(key == SHORTCUT_FIND ? 0 : 1);
		return 1;
	case SHORTCUT_GO_TO_LINE:
		GoToLineAsked();
		return 1;
	case SHORTCUT_COLOUR_REPORT:
		ReportSelectionColor();
		return 1;
	case KEY_SPACE:
		CompleteAtCaret();
		return 1;
	default:
		return 0;
	}
}

void ScintillaC4D::GoToLineAsked() {
	CScintillaImpl& editor = *m_wrapper;
	const Int32 caretLine = editor.LineFromPosition(editor.GetCurrentPos());
	String answer = String::IntToString(caretLine + 1);
	if (!RenameDialog(&answer))
		return;
	Int32 line = -1;
	if (LineOfAnswer(answer, line) == LineAnswer::Number && line >= 0 && line < editor.GetLineCount())
		editor.GotoLineEnsureVisible(line);
}

void ScintillaC4D::CompleteAtCaret() {
	CScintillaImpl& editor = *m_wrapper;
	if (SelectionStart().Position() != SelectionEnd().Position()) {
		const Int32 size = editor.GetSelText(nullptr);
		char* buffer = size > 0 ? NewMemClear(char, size + SELECTION_BUFFER_SLACK) : nullptr;
		if (buffer) {
			editor.GetSelText(buffer);
			const String selected(buffer, size - 1, STRINGENCODING_UTF8);
			DeleteMem(buffer);
			Bool notNumber = true;
			const Int32 value = selected.Content() ? selected.ToInt32(&notNumber) : 0;
			if (selected.Content() && !notNumber) {
				ListCoffeeSymbolsWithValue(value);
				return;
			}
		}
	}
	editor.ShowAutoComplete(true);
}

void ScintillaC4D::ListCoffeeSymbolsWithValue(Int32 value) {
	LoadCoffeeSymbols();
	std::string names;
	for (const CoffeeSymbol& symbol : m_coffeeSymbols) {
		if (symbol.value != value)
			continue;
		names += symbol.name.ToUtf8();
		names += ' ';
	}
	if (!names.empty())
		m_wrapper->AutoCShow(0, names.c_str());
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
