// The component's platform layer on the host: window handles lead to the editor's WindowData
// record; fonts and menus are never realised; the component's own invalidation is ignored
// because the port drives repainting itself.
#include <cstdarg>

#include "c4d.h"

#include "Platform.h"
#include "Scintilla.h"

#include "SciUserArea.h"
#include "String4DHelper.h"
#include "ScintillaC4D.h"
#include "WindowData.h"

using namespace Scintilla;

namespace {

// Only ShowAssertionPopUps reads and writes this flag, swapping in the new setting and handing
// back the old one.
bool assertionPopUps = true;

// Host mouse-cursor ids by the component's cursor kind.
constexpr Int32 CURSOR_IDS[] = {
	2,   // invalid
	21,  // text
	2,   // arrow
	17,  // up arrow
	3,   // wait
	16,  // horizontal resize
	17,  // vertical resize
	2,   // reverse arrow
	19,  // hand
};

// The rectangle starts at 0,0 and has the area's own width and height; a null area gives an empty
// rectangle.
PRectangle AreaRectangle(GeUserArea* area) {
	if (!area)
		return PRectangle(0, 0, 0, 0);
	return PRectangle(0, 0, static_cast<XYPOSITION>(area->GetWidth()),
		static_cast<XYPOSITION>(area->GetHeight()));
}

}  // namespace

Point Point::FromLong(long lpoint) {
	// The low 16 bits give x and the next 16 give y, each cast to short so the sign is kept:
	// 0x0005FFFF gives x -1 and y 5.
	return Point(static_cast<short>(lpoint & 0xFFFF), static_cast<short>(lpoint >> 16));
}

Font::Font() : fid(0) {}

Font::~Font() {}

void Font::Create(const FontParameters&) {
	// Fonts are never realised here, so creating one only resets its id to 0.
	Release();
}

void Font::Release() {
	fid = 0;
}

Window::~Window() {}

void Window::Destroy() {}

bool Window::HasFocus() {
	WindowData* record = WindowDataOf(wid);
	// The answer is true only when the handle leads to a record that has a user area holding the
	// keyboard.
	return record && record->user_area && record->user_area->HasFocus();
}

PRectangle Window::GetPosition() {
	WindowData* record = WindowDataOf(wid);
	return AreaRectangle(record ? record->user_area : nullptr);
}

void Window::SetPosition(PRectangle rc) {
	PrintString("Window::SetPosition ", rc.left, rc.top, rc.right, rc.bottom);
	WindowData* record = WindowDataOf(wid);
	if (!record)
		return;
	// The rectangle is stored in the record as left, top, right, bottom; no host gadget is moved
	// here.
	record->position[0] = rc.left;
	record->position[1] = rc.top;
	record->position[2] = rc.right;
	record->position[3] = rc.bottom;
}

void Window::SetPositionRelative(PRectangle rc, Window relativeTo) {
	WindowData* record = WindowDataOf(wid);
	if (!record)
		return;
	PRectangle relative = relativeTo.GetPosition();
	record->position[0] = rc.left;
	record->position[1] = rc.top;
	// Only right and bottom grow, by the other window's width and height: rc (10,20,110,70) beside
	// an area 300 by 200 is stored as 10,20,410,270.
	record->position[2] = rc.right + relative.Width();
	record->position[3] = rc.bottom + relative.Height();
}

PRectangle Window::GetClientPosition() {
	WindowData* record = WindowDataOf(wid);
	if (!record) {
		GePrint(String(" ! wd"));
		return PRectangle(0, 0, 100, 100);
	}
	if (!record->user_area) {
		GePrint(String(" ! user_area"));
		return PRectangle(0, 0, 100, 100);
	}
	// The size comes from m_width and m_height, which the area's Sized sets, and not from the
	// host's GetWidth and GetHeight; without a record or user area the answer is a fixed 100 by
	// 100, after a console note.
	return PRectangle(0, 0, static_cast<XYPOSITION>(record->user_area->m_width),
		static_cast<XYPOSITION>(record->user_area->m_height));
}

void Window::Show(bool) {}

void Window::InvalidateAll() {
	GePrint(String("Window::InvalidateAll"));
}

void Window::InvalidateRectangle(PRectangle) {}

void Window::SetFont(Font&) {
	GePrint(String("Window::SetFont"));
}

void Window::SetCursor(Cursor kind) {
	WindowData* record = WindowDataOf(wid);
	if (!record || !record->editor)
		return;
	const int index = static_cast<int>(kind);
	// The bound is the table's entry count, 9, so an unknown kind leaves the editor's cursor id as
	// it was; the hand, kind 8, gives host id 19.
	if (index < 0 || index >= static_cast<int>(sizeof(CURSOR_IDS) / sizeof(CURSOR_IDS[0])))
		return;
	record->editor->m_cursorId = CURSOR_IDS[index];
}

void Window::SetTitle(const char*) {}

PRectangle Window::GetMonitorRect(Point) {
	Int32 left = 0, top = 0, right = 0, bottom = 0;
	// The point is not used: the answer is the screen area the host reports for position 0,0.
	GetScreenDimensions(0, 0, false, &left, &top, &right, &bottom);
	return PRectangle(static_cast<XYPOSITION>(left), static_cast<XYPOSITION>(top),
		static_cast<XYPOSITION>(right), static_cast<XYPOSITION>(bottom));
}

ListBox::ListBox() {}

ListBox::~ListBox() {}

Menu::Menu() : mid(0) {}

void Menu::CreatePopUp() {
	mid = 0;
}

void Menu::Destroy() {
	mid = 0;
}

void Menu::Show(Point, Window&) {
	mid = 0;
}

ElapsedTime::ElapsedTime() : bigBit(0), littleBit(0), startTime(GeGetMilliSeconds()) {}

double ElapsedTime::Duration(bool reset) {
	// The duration is in milliseconds, and a reset restarts the count from a second clock reading.
	const double elapsed = GeGetMilliSeconds() - startTime;
	if (reset)
		startTime = GeGetMilliSeconds();
	return elapsed;
}

DynamicLibrary* DynamicLibrary::Load(const char*) {
	return nullptr;
}

ColourDesired Platform::Chrome() {
	return ColourDesired(0x646464);
}

ColourDesired Platform::ChromeHighlight() {
	return ColourDesired(0x505050);
}

const char* Platform::DefaultFont() {
	return "Verdana";
}

int Platform::DefaultFontSize() {
	return 12;
}

unsigned int Platform::DoubleClickTime() {
	return 250;
}

bool Platform::MouseButtonBounce() {
	return false;
}

void Platform::DebugDisplay(const char* s) {
	String text;
	// A null message prints as an empty one.
	text.SetCString(s ? s : "", -1, STRINGENCODING_8BIT);
	PrintString(" DebugDisplay ", text);
}

bool Platform::IsKeyDown(int key) {
	PrintString(" Platform::IsKeyDown ", key);
	BaseContainer state;
	// A key counts as down only when the host answers the query and its input value is nonzero.
	if (!GetInputState(BFM_INPUT_KEYBOARD, key, state))
		return false;
	return state.GetInt32(BFM_INPUT_VALUE) != 0;
}

long Platform::SendScintilla(WindowID, unsigned int, unsigned long, long) {
	GePrint(String(" Platform::SendScintilla "));
	return 0;
}

long Platform::SendScintillaPointer(WindowID, unsigned int, unsigned long, void*) {
	GePrint(String(" Platform::SendScintillaPointer "));
	return 0;
}

bool Platform::IsDBCSLeadByte(int, char) {
	return false;
}

int Platform::DBCSCharLength(int, const char*) {
	return 0;
}

int Platform::DBCSCharMaxLength() {
	return 2;
}

int Platform::Minimum(int a, int b) {
	return a < b ? a : b;
}

int Platform::Maximum(int a, int b) {
	return a > b ? a : b;
}

void Platform::DebugPrintf(const char*, ...) {}

bool Platform::ShowAssertionPopUps(bool assertionPopUps_) {
	const bool previous = assertionPopUps;
	assertionPopUps = assertionPopUps_;
	// The caller gets the previous setting so it can restore it later.
	return previous;
}

void Platform::Assert(const char*, const char* file, int line) {
	String fileName;
	fileName.SetCString(file ? file : "", -1, STRINGENCODING_8BIT);
	PrintString(" Assert ", fileName, line);
}

int Platform::Clamp(int val, int minVal, int maxVal) {
	// The maximum is applied before the minimum, so when minVal exceeds maxVal the result is
	// minVal: Clamp(5, 10, 3) becomes 3 and then 10.
	if (val > maxVal)
		val = maxVal;
	if (val < minVal)
		val = minVal;
	return val;
}
