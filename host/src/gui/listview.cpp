// BaseSelect, GeListView and SimpleListView.
#include "gui_state.h"

#include <algorithm>

// ---- BaseSelect -----------------------------------------------------------------------------

BaseSelect* BaseSelect::Alloc() { return new (std::nothrow) BaseSelect; }

// Deleting through the reference and then nulling it makes a second Free on the same pointer
// delete nullptr, which does nothing.
void BaseSelect::Free(BaseSelect*& bs)
{
  delete bs;
  bs = nullptr;
}

Bool BaseSelect::Select(Int32 num)
{
  // Negative numbers are refused with false; selecting a number already in the set still returns
  // true, because the set keeps one copy.
  if (num < 0) return false;
  m_selected.insert(num);
  return true;
}

// Returns true only when the number was selected before the call.
Bool BaseSelect::Deselect(Int32 num) { return m_selected.erase(num) != 0; }

Bool BaseSelect::Toggle(Int32 num)
{
  if (num < 0) return false;
  // erase returns 0 when the number was absent, so absent numbers are added and present ones
  // removed; toggling 3 twice leaves the set as it was.
  if (!m_selected.erase(num)) m_selected.insert(num);
  return true;
}

Bool BaseSelect::DeselectAll()
{
  m_selected.clear();
  return true;
}

Bool BaseSelect::CopyTo(BaseSelect* dest) const
{
  if (!dest) return false;
  // The destination's selection is replaced whole, not merged.
  dest->m_selected = m_selected;
  return true;
}

// ---- GeListView -----------------------------------------------------------------------------

GeListView::GeListView() = default;

GeListView::~GeListView()
{
  // Unhooks this view from its gadget so painting no longer reaches it, and asks for a frame
  // repaint of the owning dialog.
  if (m_gadget) {
    m_gadget->listView = nullptr;
    host::MarkFrame(m_gadget->owner);
  }
}

Bool GeListView::AttachListView(GeDialog* dlg, Int32 id)
{
  if (!dlg) return false;
  host::Gadget* g = host::FindGadget(*dlg, id);
  if (!g || g->kind != host::GadgetKind::ListView) return false;
  // A view serves one gadget: the gadget it held before lets it go, and a view already on the new
  // gadget is told to Detach.
  if (m_gadget) m_gadget->listView = nullptr;
  if (g->listView) g->listView->Detach();
  g->listView = this;
  m_gadget = g;
  // A newly attached view starts scrolled to the top.
  m_firstLine = 0;
  host::MarkFrame(dlg);
  return true;
}

void GeListView::ShowCell(Int32 line, Int32)
{
  auto* simple = dynamic_cast<SimpleListView*>(this);
  // Only a SimpleListView can check lines past its end; for other views only negative lines are
  // ignored.
  if (line < 0 || (simple && line >= simple->GetItemCount())) return;
  // Row height is the font height plus 2, the same step PaintListView uses, so the scroll matches
  // what is drawn.
  Int32 rowH = host::GuiFont(FONT_DEFAULT).Height() + 2;
  // Visible rows are (box height - 2) / rowH, never fewer than 1; with box.h 102 and rowH 16 that
  // gives 6. Without a gadget it is 1.
  Int32 visible = m_gadget ? std::max<Int32>(1, (m_gadget->box.h - 2) / rowH) : 1;
  if (line < m_firstLine)
    m_firstLine = line;
  else if (line >= m_firstLine + visible)
    m_firstLine = line - visible + 1;
  MarkDirty();
}

void GeListView::DataChanged()
{
  // Only counts the change; rows are re-read at the next paint.
  ++m_dataChanged;
  MarkDirty();
}

void GeListView::LvCallBack(Int32& res_type, void*& result, void*, Int32, Int32, Int32, void*)
{
  // The default callback answers nothing: no result type and no result.
  res_type = 0;
  result = nullptr;
}

void GeListView::MarkDirty()
{
  // Does nothing while the view is not attached to a gadget.
  if (m_gadget) host::MarkFrame(m_gadget->owner);
}

// ---- SimpleListView -------------------------------------------------------------------------

Bool SimpleListView::SetLayout(Int32 columns, const BaseContainer& data)
{
  // Stored as given, without checks.
  m_columns = columns;
  m_layout = data;
  MarkDirty();
  return true;
}

Int32 SimpleListView::LineOf(Int32 id) const
{
  // Linear search in display order; the line index is also the row's position in m_rows.
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].first == id) return static_cast<Int32>(i);
  return -1;
}

Bool SimpleListView::SetItem(Int32 id, const BaseContainer& data)
{
  Int32 line = LineOf(id);
  // An existing id keeps its line and gets the new data; a new id is appended as the last line.
  if (line >= 0)
    m_rows[static_cast<size_t>(line)].second = data;
  else
    m_rows.emplace_back(id, data);
  MarkDirty();
  return true;
}

Bool SimpleListView::GetItem(Int32 id, BaseContainer* data) const
{
  Int32 line = LineOf(id);
  if (line < 0) return false;
  // A null data pointer just tests whether the id exists.
  if (data) *data = m_rows[static_cast<size_t>(line)].second;
  return true;
}

Bool SimpleListView::RemoveItem(Int32 id)
{
  Int32 line = LineOf(id);
  if (line < 0) return false;
  // Later rows move up one line; the selection is keyed by id, so the removed id is dropped from
  // it too.
  m_rows.erase(m_rows.begin() + line);
  m_selection.Deselect(id);
  MarkDirty();
  return true;
}

Bool SimpleListView::GetItemLine(Int32 num, Int32* id, BaseContainer* data) const
{
  // num is a line index, not an item id.
  if (num < 0 || num >= GetItemCount()) return false;
  const auto& row = m_rows[static_cast<size_t>(num)];
  if (id) *id = row.first;
  if (data) *data = row.second;
  return true;
}

Int32 SimpleListView::SetSelection(BaseSelect* selection)
{
  // Cleared first, so a null selection leaves nothing selected; the count returned is the new
  // size.
  m_selection.DeselectAll();
  if (selection) selection->CopyTo(&m_selection);
  MarkDirty();
  return m_selection.GetCount();
}

Int32 SimpleListView::GetSelection(BaseSelect* selection) const
{
  if (selection) m_selection.CopyTo(selection);
  return m_selection.GetCount();
}

std::vector<Int32> SimpleListView::RowIds() const
{
  std::vector<Int32> ids;
  for (auto& r : m_rows) ids.push_back(r.first);
  return ids;
}
