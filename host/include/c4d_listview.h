// List views and the selection object they use.
//
// A `SimpleListView` holds rows (an id and a container of column values) in the order they
// were first set. Clicking a row selects it and sends its dialog BFM_ACTION with 'meid' the
// list's gadget id, 'meva' LV_SIMPLE_SELECTIONCHANGED (or LV_SIMPLE_DOUBLECLICK on a double
// click) and the row id under LV_SIMPLE_ITEM_ID.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"

#include <set>
#include <utility>
#include <vector>

class GeDialog;

namespace host {
struct Gadget;
}

constexpr Int32 LV_SIMPLE_ITEM_ID = 1;
constexpr Int32 LV_SIMPLE_SELECTIONCHANGED = 102;
constexpr Int32 LV_SIMPLE_DOUBLECLICK = 104;
// Column kinds for `SimpleListView::SetLayout`.
constexpr Int32 LV_COLUMN_TEXT = 0x747874;  // "txt"
constexpr Int32 LV_COLUMN_CHECKBOX = 0x63686b;  // "chk"

// A set of selected element numbers.
class BaseSelect
{
public:
  static BaseSelect* Alloc();
  static void Free(BaseSelect*& bs);

  Int32 GetCount() const { return static_cast<Int32>(m_selected.size()); }
  Bool Select(Int32 num);
  Bool Deselect(Int32 num);
  Bool Toggle(Int32 num);
  Bool DeselectAll();
  Bool IsSelected(Int32 num) const { return m_selected.count(num) != 0; }
  Bool CopyTo(BaseSelect* dest) const;
  // The selected numbers in ascending order.
  std::vector<Int32> Elements() const { return {m_selected.begin(), m_selected.end()}; }

private:
  std::set<Int32> m_selected;
};

class GeListView
{
public:
  GeListView();
  virtual ~GeListView();
  GeListView(const GeListView&) = delete;
  GeListView& operator=(const GeListView&) = delete;

  // Binds this view to the list gadget `id` of `dlg`.
  Bool AttachListView(GeDialog* dlg, Int32 id);
  Bool IsAttached() const { return m_gadget != nullptr; }
  // Scrolls so that `line` is visible; a line outside the list is ignored.
  void ShowCell(Int32 line, Int32 col);
  void DataChanged();
  // The host's generic callback; the stand-in's simple list keeps its own rows and does not
  // call it.
  virtual void LvCallBack(Int32& res_type, void*& result, void* secret, Int32 cmd, Int32 line, Int32 col,
                          void* data);

  // Stand-in: the first visible line, and how often DataChanged was called.
  Int32 FirstVisibleLine() const { return m_firstLine; }
  Int32 DataChangedCount() const { return m_dataChanged; }
  // Called by the host when the gadget goes away.
  void Detach() { m_gadget = nullptr; }
  host::Gadget* GetGadget() const { return m_gadget; }

protected:
  void MarkDirty();

private:
  host::Gadget* m_gadget = nullptr;
  Int32 m_firstLine = 0;
  Int32 m_dataChanged = 0;
};

class SimpleListView : public GeListView
{
public:
  Bool SetLayout(Int32 columns, const BaseContainer& data);
  Bool SetItem(Int32 id, const BaseContainer& data);
  Bool GetItem(Int32 id, BaseContainer* data) const;
  Bool RemoveItem(Int32 id);
  Int32 GetItemCount() const { return static_cast<Int32>(m_rows.size()); }
  // The row at position `num`: its id and data; false past the end.
  Bool GetItemLine(Int32 num, Int32* id, BaseContainer* data) const;
  Int32 SetSelection(BaseSelect* selection);
  Int32 GetSelection(BaseSelect* selection) const;

  // Stand-in: the layout container and the row ids in order.
  const BaseContainer& Layout() const { return m_layout; }
  Int32 ColumnCount() const { return m_columns; }
  std::vector<Int32> RowIds() const;
  const BaseSelect& Selection() const { return m_selection; }
  // Where row ids live: the position of `id`, or -1.
  Int32 LineOf(Int32 id) const;

private:
  BaseContainer m_layout;
  Int32 m_columns = 0;
  std::vector<std::pair<Int32, BaseContainer>> m_rows;
  BaseSelect m_selection;
};
