/*
 * Fills indicator ranges straight in the document's decorations and tells its watchers once. Use
 * sets the current indicator and value, each Fill widens the remembered span by the part that
 * really changed, and Notify sends one indicator-change modification over that span to every
 * watcher and forgets the span.
 */
#include "IndicatorFill.h"

#include <algorithm>

#include "ScintillaImpl.h"

IndicatorFill::IndicatorFill(CScintillaImpl& editor)
	: m_document(reinterpret_cast<Scintilla::Document*>(editor.GetDocPointer())) {
}

void IndicatorFill::Use(Int32 indicator, Int32 value) {
	m_document->decorations.SetCurrentIndicator(indicator);
	m_document->decorations.SetCurrentValue(value);
}

void IndicatorFill::Fill(Int32 start, Int32 length) {
	// The decorations trim the range to what really changes.
	int position = start;
	int fillLength = length;
	// FillRange narrows position and fillLength to the changed part and answers whether anything
	// changed.
	if (m_document->decorations.FillRange(position, m_document->decorations.GetCurrentValue(), fillLength)) {
		m_changedStart = std::min(m_changedStart, position);
		m_changedEnd = std::max(m_changedEnd, position + fillLength);
	}
}

void IndicatorFill::Notify() {
	if (m_changedStart >= m_changedEnd)
		return;
	const Scintilla::DocModification change(SC_MOD_CHANGEINDICATOR | SC_PERFORMED_USER, m_changedStart,
		m_changedEnd - m_changedStart);
	m_changedStart = std::numeric_limits<Int32>::max();
	m_changedEnd = 0;
	const Scintilla::Document::WatcherWithUserData* watchers = m_document->GetWatchers();
	for (int i = 0; i < m_document->GetLenWatchers(); ++i)
		watchers[i].watcher->NotifyModified(m_document, change, watchers[i].userData);
}
