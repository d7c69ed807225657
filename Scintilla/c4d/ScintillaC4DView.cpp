// The view across a change that measures the text again (the font, monospace, zoom). The
// horizontal offset is in pixels: left alone, wider text carries the caret off to the right and
// narrower text leaves the view blank, with no scroll bar to bring the text back.
#include "ScintillaC4D.h"

#include <algorithm>
#include <cmath>

using namespace Scintilla;

ScintillaC4D::CaretPlace ScintillaC4D::CaretPlaceInView() {
	CaretPlace place;
	// Before the first paint the window may not be laid out yet, and measuring now would keep
	// the metrics of a font the settings are still choosing.
	if (!m_painted)
		return place;
	place.known = true;
	place.point = LocationFromPosition(sel.RangeMain().caret);
	const PRectangle text = GetTextRectangle();
	place.shown = place.point.x >= text.left && place.point.x < text.right && place.point.y >= text.top &&
		place.point.y + vs.lineHeight <= text.bottom;
	return place;
}

void ScintillaC4D::KeepCaretPlace(const CaretPlace& before) {
	if (!before.known)
		return;
	// The caret's row comes from the wrapping in the new measures.
	if (wrapState != eWrapNone)
		WrapLines(true, -1);
	const Point now = LocationFromPosition(sel.RangeMain().caret);
	XYScrollPosition place(xOffset, topLine);
	// A caret that the unscrolled view shows needs no scrolling, and short lines stay in view;
	// one further right keeps its column, so that the text before it stays in view.
	if (wrapState == eWrapNone) {
		const XYPOSITION unscrolled = now.x + xOffset;
		place.xOffset = unscrolled < GetTextRectangle().right
			? 0 : std::max(0, xOffset + static_cast<int>(std::lround(now.x - before.point.x)));
	}
	SetXYScroll(place);
	if (before.shown)
		EnsureCaretVisible();
}

void ScintillaC4D::ChangeFont(const std::function<void()>& change) {
	const Int32 monospace = m_monospace;
	const Bool customFont = HasFlag(SCIFLAG_CUSTOM_FONT);
	const BaseContainer description = m_fontDescription;
	const CaretPlace caret = CaretPlaceInView();
	change();
	if (m_monospace == monospace && HasFlag(SCIFLAG_CUSTOM_FONT) == customFont &&
		(!customFont || m_fontDescription == description))
		return;
	// Every width changes: the laid-out lines and the cached widths of their pieces are
	// measured again, wrapped or not.
	InvalidateStyleRedraw();
	KeepCaretPlace(caret);
}
