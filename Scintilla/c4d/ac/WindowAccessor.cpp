#include "WindowAccessor.h"

#include <algorithm>

#include "CScintilla.h"

namespace {

// The style buffer is sent before it would reach its size.
constexpr Int64 STYLE_FLUSH_LIMIT = WindowAccessor::BufferSize - 1;

}  // namespace

char WindowAccessor::operator[](Int32 position) {
	return SafeGetCharAt(position, 0);
}

char WindowAccessor::SafeGetCharAt(Int32 position, char defaultByte) {
	if (!InWindow(position))
		Fill(position);
	// A position the refill could not bring in lies outside the document.
	if (!InWindow(position))
		return defaultByte;
	return m_text[position - m_windowStart];
}

void WindowAccessor::Fill(Int32 position) {
	const Int64 length = Length();
	// Near the end the window is placed to end at the document end, so that reading on towards
	// the end needs no second refill.
	Int64 start = static_cast<Int64>(position) - Slop;
	if (static_cast<Int64>(position) + BufferSize - Slop > length)
		start = length - BufferSize;
	start = std::max<Int64>(start, 0);
	const Int64 end = std::min<Int64>(start + BufferSize, length);
	m_windowStart = static_cast<Int32>(start);
	m_windowEnd = static_cast<Int32>(std::max(start, end));
	m_text[0] = '\0';
	Sci_TextRange range;
	range.chrg.cpMin = m_windowStart;
	range.chrg.cpMax = m_windowEnd;
	range.lpstrText = m_text;
	m_editor->SendEditorMessage(SCI_GETTEXTRANGE, 0, reinterpret_cast<sptr_t>(&range));
}

Int32 WindowAccessor::Length() {
	if (m_length == -1)
		m_length = static_cast<Int32>(m_editor->SendEditorMessage(SCI_GETTEXTLENGTH, 0, 0));
	return m_length;
}

bool WindowAccessor::Match(Int32 position, const char* text) {
	for (Int64 i = 0; text[i] != '\0'; ++i) {
		const Int64 at = position + i;
		const char byte = at > std::numeric_limits<Int32>::max() ? ' ' : SafeGetCharAt(static_cast<Int32>(at), ' ');
		if (byte != text[i])
			return false;
	}
	return true;
}

Int32 WindowAccessor::StyleAt(Int32 position) {
	return static_cast<Int32>(m_editor->SendEditorMessage(SCI_GETSTYLEAT, static_cast<uptr_t>(position), 0));
}

Int32 WindowAccessor::GetLine(Int32 position) {
	return static_cast<Int32>(m_editor->SendEditorMessage(SCI_LINEFROMPOSITION, static_cast<uptr_t>(position), 0));
}

Int32 WindowAccessor::LineStart(Int32 line) {
	return static_cast<Int32>(m_editor->SendEditorMessage(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line), 0));
}

Int32 WindowAccessor::LevelAt(Int32 line) {
	return static_cast<Int32>(m_editor->SendEditorMessage(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line), 0));
}

Int32 WindowAccessor::GetLineState(Int32 line) {
	return static_cast<Int32>(m_editor->SendEditorMessage(SCI_GETLINESTATE, static_cast<uptr_t>(line), 0));
}

Int32 WindowAccessor::SetLineState(Int32 line, Int32 state) {
	return static_cast<Int32>(m_editor->SendEditorMessage(SCI_SETLINESTATE, static_cast<uptr_t>(line), state));
}

void WindowAccessor::SetLevel(Int32 line, Int32 level) {
	m_editor->SendEditorMessage(SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), level);
}

void WindowAccessor::StartAt(UInt32 start, char mask) {
	m_editor->SendEditorMessage(SCI_STARTSTYLING, start, static_cast<signed char>(mask));
}

void WindowAccessor::ColourTo(UInt32 position, Int32 style) {
	const Int64 run = static_cast<Int64>(position) - m_segmentStart + 1;
	// A position behind the segment start styles nothing and leaves the segment where it is,
	// so that the bytes buffered so far keep their places.
	if (run < 0)
		return;
	if (run > 0) {
		if (m_styleCount + run > STYLE_FLUSH_LIMIT)
			Flush();
		if (m_styleCount + run > STYLE_FLUSH_LIMIT) {
			m_editor->SendEditorMessage(SCI_SETSTYLING, static_cast<uptr_t>(run), style);
		} else {
			std::fill_n(m_styles + m_styleCount, run, static_cast<char>(style));
			m_styleCount += static_cast<Int32>(run);
		}
	}
	m_segmentStart = position + 1;
}

void WindowAccessor::Flush() {
	m_windowStart = std::numeric_limits<Int32>::max();
	m_windowEnd = 0;
	m_length = -1;
	if (m_styleCount > 0) {
		m_editor->SendEditorMessage(SCI_SETSTYLINGEX, static_cast<uptr_t>(m_styleCount), reinterpret_cast<sptr_t>(m_styles));
		m_styleCount = 0;
	}
}
