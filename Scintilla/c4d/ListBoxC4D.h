// The component's auto-completion list as a small host pop-up below the caret. The pop-up
// talks back to the editor only through host input sent to the editor's drawing area: a
// choice becomes a Tab key, and keys typed in the pop-up go on to the editor.
#ifndef LISTBOXC4D_H
#define LISTBOXC4D_H

#include <string>
#include <vector>

#include "c4d.h"

#include "Platform.h"

class SciUserArea;

// The rows the component gave the list: texts with their image types.
class ListItemStore {
public:
	struct Item {
		std::string text;
		Int32 type;
	};

	void Clear();
	void Append(const char* text, Int32 type);
	// Splits `list` at `separator`; the digits after a `typeSeparator` give an item's type.
	void SetList(const char* list, char separator, char typeSeparator);

	Int32 Count() const { return static_cast<Int32>(m_items.size()); }
	const Item* At(Int32 row) const;
	// Byte length of the longest item (the first of equally long ones); 0 when there is none.
	Int32 LongestLength() const { return m_longest; }

private:
	void Add(std::string text, Int32 type);

	std::vector<Item> m_items;
	Int32 m_longest = 0;
};

// The row the list scrolls to when the selection moves from `previous` to `next`: three rows
// beyond the selection in the direction of travel, or three rows from the end it nears.
Int32 ListScrollTarget(Int32 previous, Int32 next, Int32 count);

class MyListView : public SimpleListView {
public:
	void LvCallBack(Int32& resType, void*& result, void* secret, Int32 cmd, Int32 line, Int32 col,
		void* data) override;
};

class ListBoxDialog : public SubDialog {
public:
	ListBoxDialog();
	~ListBoxDialog() override;

	Bool CreateLayout() override;
	Bool InitValues() override;
	Bool CoreMessage(Int32 id, const BaseContainer& msg) override;
	Bool Command(Int32 id, const BaseContainer& msg) override;
	Bool AskClose() override;
	Int32 Message(const BaseContainer& msg, BaseContainer& result) override;
	Bool InputCheck(const BaseContainer& msg);

	// Hands a key to the editor's drawing area, as if typed there.
	Bool SendKeyToEditor(Int32 key);
	// A Tab: the editor completes with the selected row.
	Bool SendTabToEditor();

	SciUserArea* m_userArea = nullptr;
	// Set while the pop-up opens and takes the keyboard from the editor, which lends it.
	Bool m_opening = false;
	MyListView m_listView;
	BaseSelect* m_selection;
	const ListItemStore* m_items = nullptr;
	Int32 m_selectedRow = 0;
	Int32 m_itemLength = 0;
	Int32 m_charWidth = 11;
	Int32 m_created = 0;
};

// The pop-up's list is 100 pixels high, room for five whole rows of the interface font.
constexpr Int32 LIST_VISIBLE_ROWS = 5;

class ListBoxC4D : public Scintilla::ListBox {
public:
	ListBoxC4D();
	~ListBoxC4D() override;

	bool Created() const override { return m_popup.m_created != 0; }
	void Destroy() override;
	void Show(bool show = true) override;
	void SetFont(Scintilla::Font& font) override;
	void Create(Scintilla::Window& parent, int ctrlID, Scintilla::Point location, int lineHeight,
		bool unicodeMode, int technology) override;
	void SetAverageCharWidth(int width) override;
	void SetVisibleRows(int rows) override;
	int GetVisibleRows() const override { return m_visibleRows; }
	Scintilla::PRectangle GetDesiredRect() override;
	int CaretFromEdge() override { return 0; }
	void Clear() override;
	void Append(char* s, int type = -1) override;
	int Length() override { return m_items.Count(); }
	void Select(int n) override;
	int GetSelection() override { return m_popup.m_selectedRow; }
	int Find(const char* prefix) override;
	void GetValue(int n, char* value, int len) override;
	void RegisterImage(int type, const char* xpmData) override;
	void RegisterRGBAImage(int type, int width, int height, const unsigned char* pixels) override;
	void ClearRegisteredImages() override;
	void SetDoubleClickAction(Scintilla::CallBackAction action, void* data) override;
	void SetList(const char* list, char separator, char typeSeparator) override;

	ListBoxDialog& Popup() { return m_popup; }
	// Whether the keyboard the editor is losing goes to this list's pop-up as it opens.
	Bool TakingFocus() const { return m_popup.m_opening; }
	Int32 PopupX() const { return m_x; }
	Int32 PopupY() const { return m_y; }

private:
	ListItemStore m_items;
	ListBoxDialog m_popup;
	// What Page Up and Page Down move by: the whole rows the pop-up's list shows at once.
	Int32 m_visibleRows = LIST_VISIBLE_ROWS;
	Int32 m_x = 0;
	Int32 m_y = 0;
};

#endif
