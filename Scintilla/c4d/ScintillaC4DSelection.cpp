// The selected text as the editor's commands take it: as it stands, or as the commands that
// hand it to Python or COFFEE read it; the whole document as those read it.
#include "ScintillaC4D.h"

#include <algorithm>
#include <vector>

#include "HostBuffer.h"

using Scintilla::Selection;
using Scintilla::SelectionRange;

namespace {

// Room the host buffer keeps beyond the text and its terminating zero.
constexpr Int32 SELECTION_BUFFER_SLACK = 4;

constexpr Utf32Char BYTE_ORDER_MARK = 0xFEFF;

// Whether the component's copy of `selection` begins with the document's first character: it
// copies a rectangle's lines from the top, other ranges in the order they were made.
bool CopyStartsWithTheDocument(const Selection& selection) {
	std::vector<SelectionRange> ranges = selection.RangesCopy();
	if (selection.IsRectangular())
		std::sort(ranges.begin(), ranges.end());
	const auto first =
		std::find_if(ranges.begin(), ranges.end(), [](const SelectionRange& range) { return !range.Empty(); });
	return first != ranges.end() && first->Start().Position() == 0;
}

// Python passes over a file's leading byte-order mark, and the editor shows none; read as
// code, it fails the first line. Only a text that starts the document may begin with that
// mark: elsewhere it is a character of the text. The document keeps it: only the text handed
// on goes without.
Int32 PassOverLeadingMark(String& code, Bool startsTheDocument) {
	if (startsTheDocument && code.GetLength() > 0 && code[0] == BYTE_ORDER_MARK)
		code.Delete(0, 1);
	return code.GetLength();
}

}  // namespace

Int32 ScintillaC4D::GetSelectionTextAndLines(String& text, Int32& firstLine, Int32& lastLine) {
	const Int32 start = SelectionStart().Position();
	const Int32 end = SelectionEnd().Position();
	firstLine = pdoc->LineFromPosition(start) + 1;
	lastLine = pdoc->LineFromPosition(end) + 1;
	if (start == end)
		return 0;
	// One plain selection is read straight from the document: the component's own copy loses
	// its buffer when memory runs out half way.
	const bool plain = sel.Count() == 1 && !sel.IsRectangular();
	// The component answers the length with the terminating zero.
	const Int32 needed = plain ? end - start + 1 : static_cast<Int32>(SendThroughWrapper(SCI_GETSELTEXT, 0, 0));
	if (needed <= 1)
		return 0;
	HostBuffer buffer(needed + SELECTION_BUFFER_SLACK);
	if (!buffer.Get())
		return 0;
	if (plain)
		pdoc->GetCharRange(buffer.Get(), start, needed - 1);
	else
		SendThroughWrapper(SCI_GETSELTEXT, 0, reinterpret_cast<sptr_t>(buffer.Get()));
	text = String(buffer.Get(), needed - 1, STRINGENCODING_UTF8);
	return text.GetLength();
}

Int32 ScintillaC4D::GetSelectionToRun(String& code, Int32& firstLine, Int32& lastLine) {
	if (GetSelectionTextAndLines(code, firstLine, lastLine) == 0)
		return 0;
	return PassOverLeadingMark(code, CopyStartsWithTheDocument(sel));
}

Bool ScintillaC4D::GetDocumentToRun(String& code) {
	const Int32 length = pdoc->Length();
	HostBuffer buffer(length + SELECTION_BUFFER_SLACK);
	if (!buffer.Get())
		return false;
	pdoc->GetCharRange(buffer.Get(), 0, length);
	code = String(buffer.Get(), length, STRINGENCODING_UTF8);
	PassOverLeadingMark(code, true);
	return true;
}
