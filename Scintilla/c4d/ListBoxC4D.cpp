/*
 * Shows the editor engine's completion list as a pop-up dialog that holds a list view. ListBoxC4D
 * collects the engine's entries in a ListItemStore, and the pop-up's InitValues turns them into
 * rows when Show opens it at the screen point that Create worked out below the caret line. While
 * open, the pop-up hands keyboard input and its loss of focus back to the editor's user area. A
 * double click or OK becomes a Tab sent to the editor, and Cancel becomes an Escape. The m_created
 * flag decides whether the pop-up may close and whether a lost focus is reported.
 */
#include "ListBoxC4D.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "SciUserArea.h"
#include "ScintillaC4D.h"
#include "String4DHelper.h"
#include "WindowData.h"

using namespace Scintilla;

namespace {

constexpr Int32 CUSTOMGUI_SCINTILLA_ID = 1015694;
constexpr Int32 GROUP_ID = 5000;
constexpr Int32 LIST_VIEW_ID = 5003;
constexpr Int32 POPUP_DIALOG_TYPE = 22;
constexpr Int32 GROUP_LAYOUT_FLAGS = 63;
constexpr Int32 LIST_LAYOUT_FLAGS = 56;
constexpr Int32 GROUP_BORDER_STYLE = 15;
constexpr Int32 LIST_HEIGHT = 100;
constexpr Int32 LIST_EXTRA_WIDTH = 40;
constexpr Int32 MAX_SHOWN_ROWS = 4000;
constexpr Int32 TEXT_COLUMN = FourCC("name");
constexpr Int32 TEXT_COLUMN_KIND = 0x747874;
constexpr Int32 ACTION_OK = 1;
constexpr Int32 ACTION_CANCEL = 2;
constexpr Int32 SHOW_ROWS_AHEAD = 3;

constexpr Int32 NO_ITEM_TYPE = -1;

// The decimal type number in [digits, end); a text that is not a number, or one too large
// for an Int32, gives no type.
Int32 ParseItemType(const char* digits, const char* end) {
	// An empty digit run, as in "abc?" with nothing after the mark, leaves the loop unentered and
	// gives type 0, not NO_ITEM_TYPE.
	Int32 type = 0;
	for (const char* digit = digits; digit < end; ++digit) {
		if (*digit < '0' || *digit > '9')
			return NO_ITEM_TYPE;
		const Int32 value = *digit - '0';
		// Keeps type * 10 + value within Int32: with digit 7, type may be at most 214748364, so
		// "2147483647" passes and "2147483648" fails at its last digit.
		if (type > (std::numeric_limits<Int32>::max() - value) / 10)
			return NO_ITEM_TYPE;
		type = type * 10 + value;
	}
	return type;
}

}  // namespace

void ListItemStore::Clear() {
	m_items.clear();
	m_longest = 0;
}

const ListItemStore::Item* ListItemStore::At(Int32 row) const {
	if (row < 0 || row >= Count())
		return nullptr;
	return &m_items[row];
}

// m_longest is a byte length, and Show uses it to size the list's width.
void ListItemStore::Add(std::string text, Int32 type) {
	const Int32 length = static_cast<Int32>(text.size());
	m_items.push_back(Item{std::move(text), type});
	if (length > m_longest)
		m_longest = length;
}

void ListItemStore::Append(const char* text, Int32 type) {
	Add(text ? text : "", type);
}

void ListItemStore::SetList(const char* list, char separator, char typeSeparator) {
	Clear();
	if (!list)
		list = "";
	const char* start = list;
	const char* typeMark = nullptr;
	auto addItem = [&](const char* end) {
		// Everything before the item's type mark is its text, and the digits after it are its
		// type.
		const char* textEnd = typeMark ? typeMark : end;
		const Int32 type = typeMark ? ParseItemType(typeMark + 1, end) : NO_ITEM_TYPE;
		Add(std::string(start, textEnd), type);
		typeMark = nullptr;
	};
	const char* p = list;
	for (; *p; ++p) {
		if (*p == typeSeparator) {
			// The latest type separator within an item wins: with '?' as the separator, "a?b?3"
			// keeps the text "a?b" and type 3.
			typeMark = p;
		} else if (*p == separator) {
			addItem(p);
			start = p + 1;
		}
	}
	// The last item is always added, so an empty or null list yields one empty item and a trailing
	// separator yields an empty last item.
	addItem(p);
}

void MyListView::LvCallBack(Int32& resType, void*&, void* secret, Int32 cmd, Int32 line, Int32 col,
	void*) {
	PrintString(" LvCallBack ", resType, secret, cmd, line, col);
}

ListBoxDialog::ListBoxDialog() : m_selection(BaseSelect::Alloc()) {}

ListBoxDialog::~ListBoxDialog() {
	BaseSelect::Free(m_selection);
}

Bool ListBoxDialog::CreateLayout() {
	const Bool result = SubDialog::CreateLayout();
	GroupBegin(GROUP_ID, GROUP_LAYOUT_FLAGS, 1, 0, String(), 0);
	GroupBorder(GROUP_BORDER_STYLE);
	GroupBorderSpace(0, 0, 0, 0);
	// Width comes from the longest item, for example 10 bytes × 11 + 40 = 150.
	AddListView(LIST_VIEW_ID, LIST_LAYOUT_FLAGS, m_itemLength * m_charWidth + LIST_EXTRA_WIDTH,
		LIST_HEIGHT);
	m_listView.AttachListView(this, LIST_VIEW_ID);
	GroupEnd();
	return result;
}

Bool ListBoxDialog::InitValues() {
	if (!SubDialog::InitValues())
		return false;
	BaseContainer layout;
	layout.SetInt32(TEXT_COLUMN, TEXT_COLUMN_KIND);
	m_listView.SetLayout(2, layout);
	// Without a store, only the column layout is set and no rows change.
	if (!m_items)
		return true;
	// Every row of the previous opening goes, whatever its id: empty items leave gaps in the
	// ids, so counting ids from 0 would keep some of them.
	for (Int32 id = 0; m_listView.GetItemLine(0, &id, nullptr);)
		m_listView.RemoveItem(id);
	// Entries past MAX_SHOWN_ROWS stay in the store but get no row.
	const Int32 shown = std::min(m_items->Count(), MAX_SHOWN_ROWS);
	for (Int32 i = 0; i < shown; ++i) {
		const std::string& item = m_items->At(i)->text;
		const String text = ByteStringToString(item.data(), item.size());
		// Skipped rows keep their index free, which is how the ids come to have gaps.
		if (!text.Content())
			continue;
		BaseContainer row;
		row.SetString(TEXT_COLUMN, text);
		// A row's id is its index in the store, so a selected id maps straight back to At(id).
		m_listView.SetItem(i, row);
	}
	// The list takes the keyboard, so that the pop-up hears when the keyboard goes elsewhere.
	Activate(LIST_VIEW_ID);
	// The first row starts selected each time the pop-up opens, if the selection could be
	// allocated.
	if (m_selection) {
		m_selection->DeselectAll();
		m_selection->Select(0);
		m_listView.SetSelection(m_selection);
	}
	m_listView.DataChanged();
	return true;
}

Bool ListBoxDialog::CoreMessage(Int32, const BaseContainer&) {
	return true;
}

// Hands the editor's user area a keyboard event for `key`, as if it were typed there; false
// without a user area.
Bool ListBoxDialog::SendKeyToEditor(Int32 key) {
	if (!m_userArea)
		return false;
	BaseContainer input(BFM_INPUT);
	input.SetInt32(BFM_INPUT_DEVICE, BFM_INPUT_KEYBOARD);
	input.SetInt32(BFM_INPUT_CHANNEL, key);
	return m_userArea->InputEvent(input);
}

Bool ListBoxDialog::SendTabToEditor() {
	return SendKeyToEditor(KEY_TAB);
}

Bool ListBoxDialog::Command(Int32 id, const BaseContainer& msg) {
	if (id == LIST_VIEW_ID) {
		switch (msg.GetInt32(BFM_ACTION_VALUE)) {
		case LV_SIMPLE_SELECTIONCHANGED:
			// Only the row is remembered; a double click also sends Tab, which the engine takes as
			// choosing the entry.
			m_selectedRow = msg.GetInt32(LV_SIMPLE_ITEM_ID);
			break;
		case LV_SIMPLE_DOUBLECLICK:
			m_selectedRow = msg.GetInt32(LV_SIMPLE_ITEM_ID);
			return SendTabToEditor();
		default:
			break;
		}
	}
	return SubDialog::Command(id, msg);
}

Bool ListBoxDialog::AskClose() {
	// Closing is allowed only while m_created is nonzero; BFM_CHECKCLOSE answers with this.
	return m_created != 0;
}

Bool ListBoxDialog::InputCheck(const BaseContainer& msg) {
	msg.GetInt32(BFM_INPUT_DEVICE);
	msg.GetInt32(BFM_INPUT_CHANNEL);
	return true;
}

Int32 ListBoxDialog::Message(const BaseContainer& msg, BaseContainer& result) {
	const Int32 id = msg.GetId();
	// Core messages and 'stab' are answered with false here and never reach SubDialog.
	if (id == BFM_CORE_MESSAGE || id == FourCC("stab"))
		return false;
	if (id == BFM_CHECKCLOSE)
		return AskClose();
	// The keyboard the editor lent the pop-up went elsewhere (another window, an input box, a
	// menu): the editor has lost it. Not when the pop-up closes as its list ends.
	if (id == BFM_LOSTFOCUS && m_created && IsOpen() && m_userArea) {
		BaseContainer lost(BFM_LOSTFOCUS);
		BaseContainer answer;
		m_userArea->Message(lost, answer);
		return true;
	}
	if (id == BFM_ACTION) {
		const Int32 gadget = msg.GetInt32(BFM_ACTION_ID);
		if (gadget == ACTION_OK)
			return SendTabToEditor();
		if (gadget == ACTION_CANCEL) {
			// The editor ends its list first (an Escape, as if typed): it would otherwise stay
			// active behind a closed pop-up, since it only ends a list the pop-up still shows.
			if (m_created)
				SendKeyToEditor(KEY_ESC);
			m_created = 0;
			Close();
			// ACTION_CANCEL is not LIST_VIEW_ID, so this only passes the cancel on to
			// SubDialog::Command.
			Command(ACTION_CANCEL, msg);
			return true;
		}
		Command(gadget, msg);
		return true;
	}
	if (id == BFM_INPUT) {
		InputCheck(msg);
		// Typing keeps editing the text while the pop-up holds the keyboard; mouse input stays
		// with the list.
		if (msg.GetInt32(BFM_INPUT_DEVICE) != BFM_INPUT_MOUSE && m_userArea)
			return m_userArea->InputEvent(msg);
	}
	return SubDialog::Message(msg, result);
}

// The row to scroll to, SHOW_ROWS_AHEAD rows past the selection in the direction it moved. In 20
// rows, moving down to 5 gives 8 and down to 18 gives 17 (21 would pass the end). Moving up to 1
// gives 3, not -2.
Int32 ListScrollTarget(Int32 previous, Int32 next, Int32 count) {
	if (count <= 0)
		count = 1;
	if (previous < next) {
		const Int32 target = next + SHOW_ROWS_AHEAD;
		return target >= count ? count - SHOW_ROWS_AHEAD : target;
	}
	const Int32 target = next - SHOW_ROWS_AHEAD;
	return target < 0 ? SHOW_ROWS_AHEAD : target;
}

ListBox* ListBox::Allocate() {
	// nothrow makes a failed allocation return nullptr to the engine instead of throwing.
	return new (std::nothrow) ListBoxC4D();
}

ListBoxC4D::ListBoxC4D() {
	// The pop-up reads this object's own store, so entries appended here are what InitValues
	// shows.
	m_popup.m_items = &m_items;
}

ListBoxC4D::~ListBoxC4D() {
	if (m_popup.m_created)
		m_popup.Close();
	m_popup.m_created = 0;
}

void ListBoxC4D::Destroy() {
	m_popup.m_created = 0;
	m_popup.Close();
}

void ListBoxC4D::Show(bool show) {
	// An empty store leaves the pop-up as it is, neither opened nor closed.
	if (m_items.Count() == 0)
		return;
	if (show) {
		m_popup.m_charWidth = 11;
		m_popup.m_itemLength = m_items.LongestLength();
		m_popup.m_opening = true;
		m_popup.Open(POPUP_DIALOG_TYPE, CUSTOMGUI_SCINTILLA_ID, m_x, m_y, 0, 0, 0);
		m_popup.m_opening = false;
	} else {
		// Hidden as the list ends: the keyboard the pop-up gives up is no loss to the editor.
		m_popup.m_created = 0;
		m_popup.Close();
	}
	m_popup.m_created = 1;
}

void ListBoxC4D::SetFont(Font&) {}

void ListBoxC4D::Create(Window& parent, int, Point location, int lineHeight, bool, int) {
	// The parent's window record supplies the editor's user area; without one, nothing here
	// changes.
	WindowData* record = WindowDataOf(parent.GetID());
	if (!record) {
		GePrint(String(" !!! "));
		return;
	}
	m_popup.m_userArea = record->user_area;
	m_x = static_cast<Int32>(location.x);
	// One line height below `location`, so the list opens under the line being completed; it is
	// made a screen point only when there is a user area.
	m_y = static_cast<Int32>(location.y + lineHeight);
	if (record->user_area)
		record->user_area->Local2Screen(&m_x, &m_y);
}

void ListBoxC4D::SetAverageCharWidth(int) {}

void ListBoxC4D::SetVisibleRows(int rows) {
	m_visibleRows = rows;
	PrintString(" ListBoxC4D::SetVisibleRows ", rows);
}

PRectangle ListBoxC4D::GetDesiredRect() {
	return PRectangle(0, 0, 100, 100);
}

void ListBoxC4D::Clear() {
	m_items.Clear();
}

void ListBoxC4D::Append(char* s, int type) {
	String text;
	text.SetCString(s ? s : "", -1, STRINGENCODING_8BIT);
	PrintString(" ListBoxC4D::Append ", text);
	m_items.Append(s, type);
}

void ListBoxC4D::Select(int n) {
	// The old row is read before it is overwritten so that ListScrollTarget knows which way the
	// selection moved.
	const Int32 previous = m_popup.m_selectedRow;
	m_popup.m_selectedRow = n;
	if (m_popup.m_selection) {
		m_popup.m_selection->DeselectAll();
		m_popup.m_selection->Select(n);
		m_popup.m_listView.SetSelection(m_popup.m_selection);
	}
	const Int32 target = ListScrollTarget(previous, n, m_items.Count());
	m_popup.m_listView.ShowCell(target, 0);
	m_popup.m_listView.DataChanged();
}

int ListBoxC4D::Find(const char*) {
	// No entry is ever reported as found.
	return -1;
}

void ListBoxC4D::GetValue(int n, char* value, int len) {
	if (!value || len <= 0)
		return;
	const ListItemStore::Item* item = m_items.At(n);
	const std::string& text = item ? item->text : std::string();
	// At most `len` bytes are copied and the rest is zero-filled. The last byte is always zeroed,
	// so "abc" with len 3 comes out as "ab". A row out of range gives an empty value.
	const size_t copied = std::min(text.size(), static_cast<size_t>(len));
	std::memcpy(value, text.data(), copied);
	std::memset(value + copied, 0, static_cast<size_t>(len) - copied);
	value[len - 1] = 0;
}

void ListBoxC4D::RegisterImage(int, const char*) {}

void ListBoxC4D::RegisterRGBAImage(int, int, int, const unsigned char*) {}

void ListBoxC4D::ClearRegisteredImages() {}

void ListBoxC4D::SetDoubleClickAction(CallBackAction, void*) {}

void ListBoxC4D::SetList(const char* list, char separator, char typeSeparator) {
	m_items.SetList(list, separator, typeSeparator);
}
