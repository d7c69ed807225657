// Comment markers put into the text and taken out again, and the same stream operation wrapping
// a selection in quotes or brackets.
#include <cstring>

#include "ScintillaImpl.h"
#include "WindowAccessor.h"

namespace {

Int32 MarkerLength(const char* marker) {
	return static_cast<Int32>(std::strlen(marker));
}

bool Present(const char* marker) {
	return marker[0] != '\0';
}

// True when the document's bytes from `position` on begin with `text`; positions outside the
// document read as zero, so a marker never matches there.
bool TextAt(WindowAccessor& accessor, Int32 position, const char* text) {
	for (Int32 i = 0; text[i] != '\0'; ++i)
		if (accessor[position + i] != text[i])
			return false;
	return true;
}

// Each edit answers whether the text took it: a read-only document refuses every change,
// and a command that changed nothing must neither report success nor move the selection.
bool InsertAt(CScintilla& editor, Int32 position, const char* text) {
	const Int32 lengthBefore = editor.GetLength();
	editor.SetTarget(position, position);
	editor.ReplaceTarget(MarkerLength(text), text);
	return editor.GetLength() != lengthBefore;
}

bool RemoveAt(CScintilla& editor, Int32 position, Int32 length) {
	const Int32 lengthBefore = editor.GetLength();
	editor.SetTarget(position, position + length);
	editor.ReplaceTarget(0, "");
	return editor.GetLength() != lengthBefore;
}

// The lines a selection covers. A selection that ends at the very start of a later line does
// not reach into that line: commenting and uncommenting agree on which lines they touch.
void SelectedLines(CScintilla& editor, const SelectionRange& range, Int32& first, Int32& last) {
	first = editor.LineFromPosition(range.start);
	last = editor.LineFromPosition(range.end);
	if (last > first && range.end == editor.PositionFromLine(last))
		--last;
}

const char* LineEndFor(Int32 eolMode) {
	switch (eolMode) {
	case SC_EOL_CRLF: return "\r\n";
	case SC_EOL_CR: return "\r";
	default: return "\n";
	}
}

}  // namespace

void CommentMarkers::Set(char (&marker)[MarkerSize], const char* text) {
	size_t i = 0;
	for (; text && text[i] != '\0' && i < MarkerSize - 1; ++i)
		marker[i] = text[i];
	marker[i] = '\0';
}

Int32 CScintillaImpl::CommentLines(const CommentMarkers& markers) {
	if (!Present(markers.lineComment))
		return -1;
	UndoActionScope undo(this);
	// The selection is read as it is now, not as the last paint saw it: keys that moved the
	// caret since then have not painted yet.
	SelectionRange range;
	GetSelectionRange(range);
	Int32 first = LineFromPosition(GetCurrentPos());
	Int32 last = first;
	if (range.start != range.end)
		SelectedLines(*this, range, first, last);
	bool changed = false;
	for (Int32 line = first; line <= last; ++line)
		changed = InsertAt(*this, PositionFromLine(line), markers.lineComment) || changed;
	return changed ? 0 : -1;
}

Int32 CScintillaImpl::StreamComment(const CommentMarkers& markers) {
	SelectionRange range;
	GetSelectionRange(range);
	if (range.start == range.end || !Present(markers.streamStart) || !Present(markers.streamEnd))
		return -1;
	UndoActionScope undo(this);
	const Int32 startLength = MarkerLength(markers.streamStart);
	if (!InsertAt(*this, range.start, markers.streamStart))
		return -1;
	InsertAt(*this, range.end + startLength, markers.streamEnd);
	SetSel(range.start, range.end + startLength + MarkerLength(markers.streamEnd));
	return 0;
}

Int32 CScintillaImpl::Uncomment(const CommentMarkers& markers) {
	SelectionRange range;
	GetSelectionRange(range);
	Int32 first = 0, last = 0;
	SelectedLines(*this, range, first, last);
	bool commented = Present(markers.lineComment);
	if (commented) {
		WindowAccessor accessor(this);
		commented = TextAt(accessor, GetLineIndentPosition(first), markers.lineComment);
	}
	if (!commented) {
		if (range.start == range.end)
			return -1;
		if (Present(markers.streamStart) && Present(markers.streamEnd) && StreamUncomment(markers))
			return 0;
		return -2;
	}
	UndoActionScope undo(this);
	const Int32 length = MarkerLength(markers.lineComment);
	bool changed = false;
	for (Int32 line = first; line <= last; ++line) {
		// A fresh window for every line: the removal before has moved the text.
		WindowAccessor accessor(this);
		const Int32 position = GetLineIndentPosition(line);
		if (TextAt(accessor, position, markers.lineComment)) {
			UndoActionScope one(this);
			changed = RemoveAt(*this, position, length) || changed;
		}
	}
	return changed ? 0 : -1;
}

bool CScintillaImpl::StreamUncomment(const CommentMarkers& markers) {
	SelectionRange range;
	GetSelectionRange(range);
	const Int32 startLength = MarkerLength(markers.streamStart);
	const Int32 endLength = MarkerLength(markers.streamEnd);
	if (range.end - range.start < startLength + endLength)
		return false;
	WindowAccessor accessor(this);
	if (!TextAt(accessor, range.start, markers.streamStart) ||
		!TextAt(accessor, range.end - endLength, markers.streamEnd))
		return false;
	UndoActionScope undo(this);
	if (!RemoveAt(*this, range.start, startLength))
		return false;
	// The end marker now stands startLength earlier.
	RemoveAt(*this, range.end - startLength - endLength, endLength);
	return true;
}

Int32 CScintillaImpl::BoxComment(const CommentMarkers& markers) {
	if (!Present(markers.boxStart) || !Present(markers.boxEnd) || !Present(markers.boxMiddle))
		return -1;
	UndoActionScope undo(this);
	SelectionRange range;
	GetSelectionRange(range);
	Int32 first = 0, last = 0;
	SelectedLines(*this, range, first, last);

	const Int32 indentation = GetLineIndentation(LeastIndentedLine(first, last));
	std::string indent;
	if (GetUseTabs()) {
		const Int32 tabWidth = GetTabWidth();
		const Int32 tabs = tabWidth > 0 ? indentation / tabWidth : 0;
		indent.assign(static_cast<size_t>(tabs), '\t');
		indent.append(static_cast<size_t>(indentation - tabs * tabWidth), ' ');
	} else {
		indent.assign(static_cast<size_t>(indentation), ' ');
	}
	const std::string lineEnd = LineEndFor(GetEOLMode());

	if (!InsertAt(*this, PositionFromLine(first), (indent + markers.boxStart + lineEnd).c_str()))
		return -1;
	for (Int32 line = first + 1; line <= last + 1; ++line)
		InsertAt(*this, PositionFromLine(line), markers.boxMiddle);
	// The box closes after the last boxed line, never inside it.
	InsertAt(*this, GetLineEndPosition(last + 1), (lineEnd + indent + markers.boxEnd).c_str());
	return 0;
}

bool CScintillaImpl::RemoveTextAt(const char* text, Int32 line) {
	const Int32 position = GetLineIndentPosition(line);
	WindowAccessor accessor(this);
	if (!TextAt(accessor, position, text))
		return false;
	UndoActionScope undo(this);
	// An empty text is always there, and removing it is no change.
	return RemoveAt(*this, position, MarkerLength(text)) || !Present(text);
}

bool CScintillaImpl::RemoveTextAtLineIndent(const char* text) {
	return RemoveTextAt(text, LineFromPosition(GetSelectionStart()));
}
