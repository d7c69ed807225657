#include "SciUserArea.h"

#include "ListBoxC4D.h"
#include "ScintillaImpl.h"
#include "SurfaceC4D.h"
#include "WindowData.h"

#include <algorithm>
#include <limits>

namespace {

constexpr Int32 MSG_CORE_REACHED_AREA = FourCC("MciM");
constexpr Int32 MSG_CURSOR_INFO = FourCC("cinf");
constexpr Int32 MSG_FOCUS_GAINED = FourCC("bGFC");
constexpr Int32 MSG_FOCUS_LOST = FourCC("bLFC");
// The reason a host draw message carries under this id.
constexpr Int32 DRAW_REASON = 7;
constexpr Int32 SURFACE_TECHNOLOGY = 314;

}  // namespace

SciUserArea::SciUserArea(Int32 gadgetId, CScintillaImpl* wrapper, WindowData* windowData)
	: m_gadgetId(gadgetId), m_wrapper(wrapper), m_windowData(windowData) {}

SciUserArea::~SciUserArea() {
	delete m_surface;
}

Bool SciUserArea::ListTakesFocus() {
	ScintillaC4D& editor = m_wrapper->editor;
	return editor.AutoCompleteActive() && static_cast<ListBoxC4D*>(editor.AutoCompleteList().lb)->TakingFocus();
}

Bool SciUserArea::GetMinSize(Int32& w, Int32& h) {
	w = m_minWidth;
	h = m_minHeight;
	return true;
}

void SciUserArea::Sized(Int32 w, Int32 h) {
	if (!m_wrapper) {
		m_width = w;
		m_height = h;
		return;
	}
	// The editor reads its window's size from here: the view is taken before it changes.
	ScintillaC4D& editor = m_wrapper->editor;
	editor.ChangeLayout([&] {
		m_width = w;
		m_height = h;
		editor.SizeChanged();
	});
}

void SciUserArea::DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer&) {
	if (!m_wrapper)
		return;
	if (!m_surface) {
		m_surface = static_cast<SurfaceC4D*>(Scintilla::Surface::Allocate(SURFACE_TECHNOLOGY));
		if (!m_surface)
			return;
		m_surface->Init(m_windowData);
	}
	OffScreenOn(x1, y1, x2, y2);
	if (m_wrapper->editor.HasFlag(SCIFLAG_BUSY))
		return;
	m_wrapper->editor.PaintArea(m_surface, Scintilla::PRectangle(static_cast<Scintilla::XYPOSITION>(x1),
		static_cast<Scintilla::XYPOSITION>(y1), static_cast<Scintilla::XYPOSITION>(x2),
		static_cast<Scintilla::XYPOSITION>(y2)));
}

Bool SciUserArea::InputEvent(const BaseContainer& msg) {
	if (!m_wrapper)
		return false;
	return m_wrapper->editor.HandleInputEvent(msg, this);
}

Bool SciUserArea::CoreMessage(Int32 id, const BaseContainer& msg) {
	return GeUserArea::CoreMessage(id, msg);
}

Int32 SciUserArea::Message(const BaseContainer& msg, BaseContainer& result) {
	switch (msg.GetId()) {
	case MSG_CORE_REACHED_AREA:
		LayoutChanged();
		break;
	case MSG_CURSOR_INFO:
		if (m_wrapper)
			return m_wrapper->editor.HandleCursorInfo(msg, result, this);
		break;
	case MSG_FOCUS_GAINED:
		if (m_wrapper)
			m_wrapper->SetFocus(true);
		break;
	case MSG_FOCUS_LOST:
		// The completion list's pop-up takes the keyboard as it opens and hands the keys on: the
		// editor keeps its focus and the list. Any other loss of the keyboard ends the list.
		if (m_wrapper && !ListTakesFocus()) {
			m_wrapper->SetFocus(false);
			Redraw(false);
		}
		break;
	default:
		break;
	}
	return GeUserArea::Message(msg, result);
}

Bool ScrolUserArea::GetMinSize(Int32& w, Int32& h) {
	w = 0;
	if (!m_wrapper) {
		h = 0;
		return true;
	}
	// The rows the editor shows, wrapped rows included and folded lines left out: the rows its
	// scroll position counts. The view is rarely a whole number of rows high: its pixels below
	// the last whole row are added, so that the bar's last position shows the last row.
	const Int32 rowHeight = m_wrapper->TextHeight(0);
	const Int32 rows = m_wrapper->VisibleFromDocLine(m_wrapper->GetLineCount());
	const Scintilla::PRectangle client = m_wrapper->editor.ClientRectangle();
	const Int32 viewHeight = std::max(0, static_cast<Int32>(client.bottom - client.top));
	const Int32 belowLastRow = rowHeight > 0 ? viewHeight % rowHeight : 0;
	const Int64 height = static_cast<Int64>(rows) * rowHeight + belowLastRow;
	h = static_cast<Int32>(std::min<Int64>(height, std::numeric_limits<Int32>::max()));
	return true;
}

void ScrolUserArea::Sized(Int32 w, Int32 h) {
	const Bool heightChanged = h != m_height;
	m_width = w;
	m_height = h;
	// The editor reported its first line before the scroll group could hold it (the area had
	// not its height yet, and the bar was left at the top): report it again now.
	if (heightChanged && m_wrapper)
		m_wrapper->editor.ReportVerticalPosition();
}

void ScrolUserArea::DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) {
	if (m_wrapper && m_wrapper->editor.HasFlag(SCIFLAG_BUSY))
		return;
	const Int32 reason = msg.GetInt32(DRAW_REASON);
	if (reason == MSG_FOCUS_GAINED || reason == MSG_FOCUS_LOST)
		return;
	DrawSetPen(COLOR_BG);
	DrawRectangle(x1, y1, x2, y2);
}
