// The view across a change that lays the text out again (fonts, zoom, wrapping, margins, the
// window's size). The component keeps its horizontal offset in pixels and its first line as a
// display row: left alone, new measures carry the caret out of view, and a view that did not
// show it drifts to other text.
//
// A series of such changes with no scroll, click, caret move or edit in between keeps the place
// taken before its first change, so that every step lays out from the same text and a change
// undone returns the view it started from.
#include "ScintillaC4D.h"

#include <algorithm>
#include <cmath>

using namespace Scintilla;

namespace {

// Counts how deep the layout changes are nested, also when an exception leaves the change.
class NestingScope {
public:
	explicit NestingScope(Int32& depth) : m_depth(depth) { ++m_depth; }
	~NestingScope() { --m_depth; }
	NestingScope(const NestingScope&) = delete;
	NestingScope& operator=(const NestingScope&) = delete;

private:
	Int32& m_depth;
};

}  // namespace

void ScintillaC4D::ChangeLayout(const std::function<void()>& change) {
	// Before the first paint the user has seen no view to keep, and the window may not be laid
	// out yet.
	if (m_layoutChangeDepth > 0 || !m_painted) {
		change();
		return;
	}
	if (!m_seriesPlaceKept || !(CurrentViewShown() == m_seriesEnd)) {
		m_seriesPlace = TakeViewPlace();
		m_seriesPlaceKept = true;
	}
	{
		NestingScope inside(m_layoutChangeDepth);
		change();
	}
	RestoreViewPlace(m_seriesPlace);
	m_seriesEnd = CurrentViewShown();
}

bool ScintillaC4D::ViewShown::operator==(const ViewShown& other) const {
	return topLine == other.topLine && xOffset == other.xOffset && topLeft == other.topLeft &&
		caret == other.caret && anchor == other.anchor && selections == other.selections &&
		length == other.length && lines == other.lines;
}

ScintillaC4D::ViewShown ScintillaC4D::CurrentViewShown() {
	ViewShown shown;
	shown.topLine = topLine;
	shown.xOffset = xOffset;
	const PRectangle text = GetTextRectangle();
	shown.topLeft = SPositionFromLocation(Point(text.left, text.top), false, true, false).Position();
	shown.caret = sel.MainCaret();
	shown.anchor = sel.MainAnchor();
	shown.selections = static_cast<Int32>(sel.Count());
	shown.length = pdoc->Length();
	shown.lines = pdoc->LinesTotal();
	return shown;
}

XYPOSITION ScintillaC4D::TextX(Int32 position) {
	return LocationFromPosition(position).x - vs.fixedColumnWidth + xOffset;
}

ScintillaC4D::ViewPlace ScintillaC4D::TakeViewPlace() {
	ViewPlace place;
	PRectangle text = GetTextRectangle();
	place.topLeft = SPositionFromLocation(Point(text.left, text.top), false, true, false).Position();
	if (wrapState == eWrapNone && xOffset > 0) {
		// The topmost row long enough to reach the left edge says which text is there.
		const Int32 rows = static_cast<Int32>(std::ceil(text.Height() / vs.lineHeight));
		for (Int32 row = 0; row < rows && place.leftEdge == INVALID_POSITION; ++row) {
			const Point edge(text.left, text.top + static_cast<XYPOSITION>(row * vs.lineHeight));
			place.leftEdge = SPositionFromLocation(edge, true, true, false).Position();
		}
		if (place.leftEdge != INVALID_POSITION) {
			const XYPOSITION start = TextX(place.leftEdge);
			const XYPOSITION end = TextX(pdoc->NextPosition(place.leftEdge, 1));
			place.leftEdgeInside = end > start ? (xOffset - start) / (end - start) : 0;
		} else {
			place.leftColumns = xOffset / vs.aveCharWidth;
		}
	}
	const Point caret = LocationFromPosition(sel.RangeMain().caret);
	place.caretShown = caret.x >= text.left && caret.x < text.right && caret.y >= text.top &&
		caret.y + vs.lineHeight <= text.bottom;
	return place;
}

void ScintillaC4D::RestoreViewPlace(const ViewPlace& before) {
	// Rows are counted in the new measures: wrap now rather than at the next paint.
	WrapLines(true, -1);
	const PRectangle text = GetTextRectangle();
	XYScrollPosition place(0, topLine);
	const XYPOSITION topLeftY = LocationFromPosition(before.topLeft).y - text.top;
	place.topLine = std::clamp(topLine + static_cast<int>(std::lround(topLeftY / vs.lineHeight)), 0, MaxScrollPos());
	if (wrapState == eWrapNone && before.leftEdge != INVALID_POSITION) {
		const XYPOSITION start = TextX(before.leftEdge);
		const XYPOSITION end = TextX(pdoc->NextPosition(before.leftEdge, 1));
		place.xOffset = static_cast<int>(std::lround(start + before.leftEdgeInside * (end - start)));
	} else if (wrapState == eWrapNone) {
		place.xOffset = static_cast<int>(std::lround(before.leftColumns * vs.aveCharWidth));
	}
	SetXYScroll(place);
	if (!before.caretShown)
		return;

	// The least scrolling that shows the caret whole again.
	const Point caret = LocationFromPosition(sel.RangeMain().caret);
	const int row = static_cast<int>(std::floor((caret.y - text.top) / vs.lineHeight));
	const int rows = LinesOnScreen();
	if (row < 0)
		place.topLine += row;
	else if (rows > 0 && row >= rows)
		place.topLine += row - rows + 1;
	if (wrapState == eWrapNone) {
		if (caret.x < text.left)
			place.xOffset -= static_cast<int>(std::ceil(text.left - caret.x));
		else if (caret.x >= text.right)
			place.xOffset += static_cast<int>(std::floor(caret.x - text.right)) + 1;
		place.xOffset = std::max(place.xOffset, 0);
	}
	SetXYScroll(place);
}

void ScintillaC4D::ChangeFont(const std::function<void()>& change) {
	ChangeLayout([&] {
		const Int32 monospace = m_monospace;
		const Bool customFont = HasFlag(SCIFLAG_CUSTOM_FONT);
		const BaseContainer description = m_fontDescription;
		change();
		if (m_monospace == monospace && HasFlag(SCIFLAG_CUSTOM_FONT) == customFont &&
			(!customFont || m_fontDescription == description))
			return;
		// Every width changes: the laid-out lines and the cached widths of their pieces are
		// measured again, wrapped or not.
		InvalidateStyleRedraw();
	});
}
