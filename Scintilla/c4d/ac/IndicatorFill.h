// Many indicator fills with one change notice. Through the component's fill message every
// fill tells the document's watchers on its own: each view invalidates the range's rectangle
// and its container hears of the change. For mark all's hundred thousand matches that cost
// more than finding them, so the fills here go straight into the document's decorations and
// the watchers hear once, of the whole span that changed.
#ifndef INDICATORFILL_H
#define INDICATORFILL_H

#include <limits>

#include "c4d.h"

class CScintillaImpl;

namespace Scintilla {
class Document;
}

class IndicatorFill {
public:
	explicit IndicatorFill(CScintillaImpl& editor);
	IndicatorFill(const IndicatorFill&) = delete;
	IndicatorFill& operator=(const IndicatorFill&) = delete;

	// Makes `indicator` the document's current one, filling with `value`, as the messages
	// that set the current indicator and its value do (a value of 0 fills with 1).
	void Use(Int32 indicator, Int32 value);
	// Fills [start, start + length) of the current indicator with its value; nothing for a
	// range that is empty or reaches past the text.
	void Fill(Int32 start, Int32 length);
	// Tells the document's watchers of the span the fills changed, as one fill over it
	// would; nothing when no fill changed anything.
	void Notify();

private:
	Scintilla::Document* m_document;
	Int32 m_changedStart = std::numeric_limits<Int32>::max();
	Int32 m_changedEnd = 0;
};

#endif
