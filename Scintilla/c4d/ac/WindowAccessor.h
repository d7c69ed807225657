// A window of up to 4000 document bytes around the positions a command reads, refilled with one
// message whenever a position outside it is asked for, plus the per-position and per-line
// queries and a buffered way of writing style bytes. Made on the stack for one command.
#ifndef WINDOWACCESSOR_H
#define WINDOWACCESSOR_H

#include <limits>

#include "c4d.h"

class CScintilla;

class WindowAccessor {
public:
	static constexpr Int32 BufferSize = 4000;
	// How far before the asked position a refilled window starts.
	static constexpr Int32 Slop = BufferSize / 8;

	explicit WindowAccessor(CScintilla* editor) : m_editor(editor) {}
	WindowAccessor(const WindowAccessor&) = delete;
	WindowAccessor& operator=(const WindowAccessor&) = delete;

	// The byte at `position`; 0 for a position outside the document.
	char operator[](Int32 position);
	// The byte at `position`, or `defaultByte` for a position outside the document.
	char SafeGetCharAt(Int32 position, char defaultByte = ' ');

	// Refills the text window around `position`.
	void Fill(Int32 position);
	Int32 Length();
	// True when the zero-terminated `text` equals the document's bytes from `position` on; bytes
	// past the document end compare as blanks.
	bool Match(Int32 position, const char* text);

	Int32 StyleAt(Int32 position);
	Int32 GetLine(Int32 position);
	Int32 LineStart(Int32 line);
	Int32 LevelAt(Int32 line);
	Int32 GetLineState(Int32 line);
	Int32 SetLineState(Int32 line, Int32 state);
	void SetLevel(Int32 line, Int32 level);

	void StartAt(UInt32 start, char mask = 31);
	void StartSegment(UInt32 position) { m_segmentStart = position; }
	// Styles the run from the segment start to `position` (inclusive) with `style`.
	void ColourTo(UInt32 position, Int32 style);
	// Sends the buffered style bytes and forgets the text window.
	void Flush();

	Int32 WindowStart() const { return m_windowStart; }
	Int32 WindowEnd() const { return m_windowEnd; }

private:
	bool InWindow(Int32 position) const { return position >= m_windowStart && position < m_windowEnd; }

	char m_text[BufferSize + 1];
	Int32 m_windowStart = std::numeric_limits<Int32>::max();
	Int32 m_windowEnd = 0;
	Int32 m_length = -1;
	char m_styles[BufferSize];
	Int32 m_styleCount = 0;
	UInt32 m_segmentStart = 0;
	CScintilla* m_editor;
};

#endif
