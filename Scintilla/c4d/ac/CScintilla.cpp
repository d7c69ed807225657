/*
 * Builds editor behaviour that takes several component messages. Notifications keep the modified
 * flag and the selection length current, and they drive the fold handlers when levels change or
 * the fold margin is clicked. ExpandFold walks a header's lines with a line cursor it shares with
 * its recursive calls. Plain and numbered bookmarks are markers, and numbered ones are tracked by
 * the handles SCI_MARKERADD answers. Text fetches limit each range to the document and size their
 * buffers to hold the terminator.
 */
#include "CScintilla.h"

#include <algorithm>

namespace
{

constexpr Int32 BookmarkMarker = 0;
// This is the bit of marker 0 in the masks that MarkerGet, MarkerNext and MarkerPrevious take.
constexpr Int32 BookmarkMask = 1 << BookmarkMarker;
// Numbered bookmarks use markers baseMarker .. baseMarker + 9, all within the 32 markers.
constexpr Int32 HighestBookmarkBase = 31 - (CScintilla::NumberedBookmarkCount - 1);

bool IsHeader(Int32 level)
{
	return (level & SC_FOLDLEVELHEADERFLAG) != 0;
}

Int32 LevelNumber(Int32 level)
{
	return level & SC_FOLDLEVELNUMBERMASK;
}

// Pairs one fold marker with the symbol it gets in each of the four styles that SetFoldMarginStyle
// picks by column.
struct FoldMarkerStyle
{
	Int32 marker;
	Int32 symbol[4];  // box tree, circle tree, plus and minus, arrows
};

// In the order the markers are defined.
constexpr FoldMarkerStyle FoldMarkerStyles[] = {
	{SC_MARKNUM_FOLDEROPEN, {SC_MARK_BOXMINUS, SC_MARK_CIRCLEMINUS, SC_MARK_MINUS, SC_MARK_ARROWDOWN}},
	{SC_MARKNUM_FOLDER, {SC_MARK_BOXPLUS, SC_MARK_CIRCLEPLUS, SC_MARK_PLUS, SC_MARK_ARROW}},
	{SC_MARKNUM_FOLDERSUB, {SC_MARK_VLINE, SC_MARK_VLINE, SC_MARK_EMPTY, SC_MARK_EMPTY}},
	{SC_MARKNUM_FOLDERTAIL, {SC_MARK_LCORNER, SC_MARK_LCORNERCURVE, SC_MARK_EMPTY, SC_MARK_EMPTY}},
	{SC_MARKNUM_FOLDEREND,
	 {SC_MARK_BOXPLUSCONNECTED, SC_MARK_CIRCLEPLUSCONNECTED, SC_MARK_EMPTY, SC_MARK_EMPTY}},
	{SC_MARKNUM_FOLDEROPENMID,
	 {SC_MARK_BOXMINUSCONNECTED, SC_MARK_CIRCLEMINUSCONNECTED, SC_MARK_EMPTY, SC_MARK_EMPTY}},
	{SC_MARKNUM_FOLDERMIDTAIL, {SC_MARK_TCORNER, SC_MARK_TCORNERCURVE, SC_MARK_EMPTY, SC_MARK_EMPTY}},
};

constexpr UInt32 White = 0xFFFFFF;
constexpr UInt32 Black = 0x000000;

}  // namespace

CScintilla::CScintilla() : m_modified(false), m_selectionLength(0)
{
	// A handle of -1 means unset; GotoNumberedBookmark, SetNumberedBookmark and ClearAllBookmarks
	// test for it.
	std::fill(std::begin(m_bookmarkHandles), std::end(m_bookmarkHandles), -1);
}

Int32 CScintilla::HandleNotification(const SCNotification& notification)
{
	const Int32 code = static_cast<Int32>(notification.nmhdr.code);
	switch (code)
	{
		case SCN_SAVEPOINTREACHED:
			m_modified = false;
			break;
		case SCN_SAVEPOINTLEFT:
			m_modified = true;
			break;
		case SCN_UPDATEUI:
		{
			const Int32 end = GetSelectionEnd();
			const Int32 start = GetSelectionStart();
			// Selection start is the lower position, so the stored length is never negative.
			m_selectionLength = end - start;
			break;
		}
		case SCN_MODIFIED:
			// Only fold-level changes are handled here; all other modifications pass through.
			if (notification.modificationType & SC_MOD_CHANGEFOLD)
				OnFoldLevelChanged(notification.line, notification.foldLevelNow, notification.foldLevelPrev);
			break;
		case SCN_MARGINCLICK:
			// Only clicks on margin 2 fold or unfold; clicks on other margins change nothing here.
			if (notification.margin == FoldMargin)
				OnFoldMarginClick(notification.position, notification.modifiers);
			break;
		case SCN_NEEDSHOWN:
		{
			// The length may be negative, so min and max order the span. Position 120 with length
			// -40 shows every line from that of 80 to that of 120.
			const Int32 first = LineFromPosition(std::min(notification.position, notification.position + notification.length));
			const Int32 last = LineFromPosition(std::max(notification.position, notification.position + notification.length));
			for (Int32 line = first; line <= last; ++line)
				EnsureVisible(line);
			break;
		}
		default:
			break;
	}
	// The code is answered for every notification, whether it was handled here or not.
	return code;
}

void CScintilla::EnsureRangeVisible(Int32 position1, Int32 position2, bool enforcePolicy)
{
	const Int32 first = LineFromPosition(std::min(position1, position2));
	const Int32 last = LineFromPosition(std::max(position1, position2));
	for (Int32 line = first; line <= last; ++line)
	{
		if (enforcePolicy)
			EnsureVisibleEnforcePolicy(line);
		else
			EnsureVisible(line);
	}
}

void CScintilla::SetTarget(Int32 start, Int32 end)
{
	SetTargetStart(start);
	SetTargetEnd(end);
}

void CScintilla::SetTargetRange(const SelectionRange& range)
{
	SetTarget(range.start, range.end);
}

void CScintilla::GetSelectionRange(SelectionRange& range)
{
	range.start = GetSelectionStart();
	range.end = GetSelectionEnd();
}

void CScintilla::GotoLineEnsureVisible(Int32 line)
{
	EnsureVisibleEnforcePolicy(line);
	GotoLine(line);
}

void CScintilla::DefineMarker(Int32 marker, Int32 symbol, UInt32 fore, UInt32 back)
{
	MarkerDefine(marker, symbol);
	MarkerSetFore(marker, fore);
	MarkerSetBack(marker, back);
}

void CScintilla::SetFoldMarginStyle(Int32 style)
{
	// Any style outside 0..2 takes column 3, the arrows; for example, style 7 gives arrows.
	const Int32 column = (style >= 0 && style <= 2) ? style : 3;
	for (const FoldMarkerStyle& entry : FoldMarkerStyles)
	{
		UInt32 fore = White;
		UInt32 back = Black;
		// Box tree gets a mid-grey back and circle tree a dark grey back. Plus/minus keeps white
		// on black. Arrows draw the four markers other than the connected ones black on black.
		if (column == 0)
			back = 0x808080;
		else if (column == 1)
			back = 0x404040;
		else if (column == 3 && entry.marker != SC_MARKNUM_FOLDEREND && entry.marker != SC_MARKNUM_FOLDEROPENMID
		         && entry.marker != SC_MARKNUM_FOLDERMIDTAIL)
			fore = Black;
		DefineMarker(entry.marker, entry.symbol[column], fore, back);
	}
}

void CScintilla::ExpandFold(Int32& line, bool doExpand, bool force, Int32 visibleLevels, Int32 level)
{
	// lastChild ends this header's fold. Each recursive call advances the shared cursor past its
	// nested fold, so this loop never visits those lines twice.
	const Int32 lastChild = GetLastChild(line, level & SC_FOLDLEVELNUMBERMASK);
	++line;
	while (line <= lastChild)
	{
		// A forced walk shows or hides every line by visibleLevels alone, whatever the nested
		// headers' own states are.
		if (force)
		{
			if (visibleLevels > 0)
				ShowLines(line, line);
			else
				HideLines(line, line);
		}
		else if (doExpand)
		{
			ShowLines(line, line);
		}

		// With level -1, each line's own fold level decides whether it heads a nested fold.
		const Int32 lineLevel = (level == -1) ? GetFoldLevel(line) : level;
		if (!IsHeader(lineLevel))
		{
			++line;
			continue;
		}
		if (force)
		{
			// A nested header stays expanded only while more than one level remains. A shift-click
			// passes 100 and so expands every depth; a ctrl-contract passes 0, hiding and
			// contracting everything below.
			SetFoldExpanded(line, visibleLevels > 1);
			ExpandFold(line, doExpand, true, visibleLevels - 1, -1);
		}
		else if (doExpand)
		{
			// An unforced expansion first marks a contracted nested header expanded, so the
			// recursion shows its lines.
			if (!GetFoldExpanded(line))
				SetFoldExpanded(line, true);
			ExpandFold(line, true, false, visibleLevels - 1, -1);
		}
		else
		{
			// Without expanding or forcing, the recursion only moves the cursor past the nested
			// fold, leaving its lines as they are.
			ExpandFold(line, false, false, visibleLevels - 1, -1);
		}
	}
}

void CScintilla::OnFoldLevelChanged(Int32 line, Int32 levelNow, Int32 levelPrevious)
{
	const bool headerAdded = IsHeader(levelNow) && !IsHeader(levelPrevious);
	const bool headerRemoved = !IsHeader(levelNow) && IsHeader(levelPrevious);
	// A new header, or a removed header that was contracted, is marked expanded and its following
	// lines are shown, so no line stays hidden under it.
	if (headerAdded || (headerRemoved && !GetFoldExpanded(line)))
	{
		SetFoldExpanded(line, true);
		ExpandFold(line, true, false, 0, levelPrevious);
	}

	// Showing the line can only matter while some line is hidden; finding the fold parent walks
	// back to the enclosing header, which would make folding a large text quadratic.
	if (!(levelNow & SC_FOLDLEVELWHITEFLAG) && LevelNumber(levelPrevious) > LevelNumber(levelNow) && !AllLinesVisible())
	{
		// Fold levels start at the base, so a line there has no fold parent; asking the component
		// would walk back over every line before it.
		const Int32 parent = LevelNumber(levelNow) <= SC_FOLDLEVELBASE ? -1 : GetFoldParent(line);
		// The line is shown when no header encloses it, or when its enclosing header is expanded
		// and itself visible.
		if (parent < 0 || (GetFoldExpanded(parent) && GetLineVisible(parent)))
			ShowLines(line, line);
	}
}

bool CScintilla::AllLinesVisible()
{
	return SendEditorMessage(SCI_GETALLLINESVISIBLE, 0, 0) != 0;
}

bool CScintilla::OnFoldMarginClick(Int32 position, Int32 modifiers)
{
	Int32 line = LineFromPosition(position);
	const bool shift = (modifiers & SCMOD_SHIFT) != 0;
	const bool ctrl = (modifiers & SCMOD_CTRL) != 0;
	// Shift and ctrl together toggle every top-level fold, whatever line was clicked.
	if (shift && ctrl)
	{
		ToggleAllFolds();
		return true;
	}

	const Int32 level = GetFoldLevel(line);
	// A click beside a non-header line is consumed and changes nothing.
	if (!IsHeader(level))
		return true;

	// Shift, or ctrl on a contracted header, expands the fold and all nested folds. Ctrl on an
	// expanded header contracts it and hides all its lines. A plain click toggles only this fold.
	if (shift || (ctrl && !GetFoldExpanded(line)))
	{
		SetFoldExpanded(line, true);
		ExpandFold(line, true, true, 100, level);
	}
	else if (ctrl)
	{
		SetFoldExpanded(line, false);
		ExpandFold(line, false, true, 0, level);
	}
	else
	{
		ToggleFold(line);
	}
	return true;
}

void CScintilla::ToggleAllFolds()
{
	// Styling the whole text (end -1) first makes every line's fold level current before the
	// levels are read.
	Colourise(0, -1);
	const Int32 lineCount = GetLineCount();

	// The first header in the text sets the direction. If it is contracted, all top-level folds
	// expand; otherwise they all contract.
	bool expanding = true;
	for (Int32 line = 0; line < lineCount; ++line)
	{
		if (IsHeader(GetFoldLevel(line)))
		{
			expanding = !GetFoldExpanded(line);
			break;
		}
	}

	Int32 line = 0;
	while (line < lineCount)
	{
		const Int32 level = GetFoldLevel(line);
		// Only headers at the base level are acted on; nested headers are handled through their
		// top-level fold.
		if (!IsHeader(level) || LevelNumber(level) != SC_FOLDLEVELBASE)
		{
			++line;
			continue;
		}
		if (expanding)
		{
			SetFoldExpanded(line, true);
			// ExpandFold leaves the cursor after the fold's last line.
			ExpandFold(line, true, false, 0, level);
		}
		else
		{
			// The cursor moves one line only, but the hidden lines below are skipped by the level
			// test above.
			const Int32 lastChild = GetLastChild(line, -1);
			SetFoldExpanded(line, false);
			if (lastChild > line)
				HideLines(line + 1, lastChild);
			++line;
		}
	}
}

Int32 CScintilla::CaretLine()
{
	return LineFromPosition(GetCurrentPos());
}

void CScintilla::ToggleBookmark()
{
	const Int32 line = CaretLine();
	if (MarkerGet(line) & BookmarkMask)
		MarkerDelete(line, BookmarkMarker);
	else
		MarkerAdd(line, BookmarkMarker);
}

void CScintilla::NextBookmark()
{
	const Int32 caretLine = CaretLine();
	// The search starts below the caret and wraps to the top, so the caret's own line is found
	// last. With no bookmark at all, the caret stays.
	Int32 target = MarkerNext(caretLine + 1, BookmarkMask);
	if (target < 0)
		target = MarkerNext(0, BookmarkMask);
	if (target < 0)
		return;
	GotoLineEnsureVisible(target);
}

void CScintilla::PreviousBookmark()
{
	const Int32 caretLine = CaretLine();
	// The search starts above the caret and wraps from the end. A bookmark on the caret line alone
	// leaves the caret where it is.
	Int32 target = MarkerPrevious(caretLine - 1, BookmarkMask);
	if (target < 0)
		target = MarkerPrevious(GetLineCount(), BookmarkMask);
	if (target < 0 || target == caretLine)
		return;
	GotoLineEnsureVisible(target);
}

void CScintilla::SetNumberedBookmark(Int32 index, Int32 baseMarker)
{
	if (index < 0 || index >= NumberedBookmarkCount)
		return;
	// Markers baseMarker through baseMarker + 9 must lie within 0..31, so the highest base
	// accepted is 22.
	if (baseMarker < 0 || baseMarker > HighestBookmarkBase)
		return;

	Int32 previousLine = -1;
	// The index's old marker is removed and its line remembered, so setting the same index again
	// on that line clears it.
	if (m_bookmarkHandles[index] != -1)
	{
		previousLine = MarkerLineFromHandle(m_bookmarkHandles[index]);
		MarkerDeleteHandle(m_bookmarkHandles[index]);
		m_bookmarkHandles[index] = -1;
	}

	const Int32 line = CaretLine();
	const UInt32 markers = static_cast<UInt32>(MarkerGet(line));
	// Every numbered bookmark already on the caret line is removed and its handle cleared, so the
	// line ends with at most one.
	for (Int32 k = 0; k < NumberedBookmarkCount; ++k)
	{
		if (markers & (1u << (baseMarker + k)))
		{
			MarkerDelete(line, baseMarker + k);
			m_bookmarkHandles[k] = -1;
		}
	}

	if (line != previousLine)
		m_bookmarkHandles[index] = MarkerAdd(line, baseMarker + index);
}

void CScintilla::GotoNumberedBookmark(Int32 index)
{
	if (index < 0 || index >= NumberedBookmarkCount || m_bookmarkHandles[index] == -1)
		return;
	// The line comes from the handle, so the jump reaches the marked line even after text above it
	// changed.
	GotoLineEnsureVisible(MarkerLineFromHandle(m_bookmarkHandles[index]));
}

void CScintilla::ClearAllBookmarks()
{
	// Plain bookmarks are removed in one message; numbered ones go by handle below.
	MarkerDeleteAll(BookmarkMarker);
	for (Int32 i = 0; i < NumberedBookmarkCount; ++i)
	{
		if (m_bookmarkHandles[i] == -1)
			continue;
		MarkerDeleteHandle(m_bookmarkHandles[i]);
		m_bookmarkHandles[i] = -1;
		MarkerDeleteAll(i + 1);
	}
}

std::string CScintilla::GetSelTextString()
{
	// The answer is taken as the needed size including the terminator. So 1 or less means an empty
	// selection, and an answer of 6 yields 5 bytes.
	const Int32 size = GetSelText(nullptr);
	if (size <= 1)
		return std::string();
	std::string text(static_cast<size_t>(size), '\0');
	const Int32 written = GetSelText(&text[0]);
	// The clamp keeps the string within its buffer even if the second answer differs from the
	// first.
	text.resize(static_cast<size_t>(std::clamp(written - 1, 0, size - 1)));
	return text;
}

bool CScintilla::ClampToDocument(Int32& start, Int32& end)
{
	const Int32 length = GetLength();
	// For a 100-byte document, start -5 and end 120 become 0 and 100.
	start = std::clamp(start, 0, length);
	end = std::clamp(end, 0, length);
	return start < end;
}

Int32 CScintilla::FetchTextRange(Int32 start, Int32 end, char* buffer)
{
	Sci_TextRange range;
	range.chrg.cpMin = start;
	range.chrg.cpMax = end;
	range.lpstrText = buffer;
	// The answer is clamped to the range, so the terminator stays inside the end - start + 1 byte
	// buffer.
	const Int32 copied = std::clamp(GetTextRange(&range), 0, end - start);
	buffer[copied] = '\0';
	return copied;
}

Int32 CScintilla::GetTextRangeInto(std::string& out, Int32 start, Int32 end)
{
	if (!ClampToDocument(start, end))
	{
		out.clear();
		return 0;
	}
	// One byte more for the terminator, which the resize below drops again.
	out.assign(static_cast<size_t>(end - start) + 1, '\0');
	const Int32 copied = FetchTextRange(start, end, &out[0]);
	out.resize(static_cast<size_t>(copied));
	return copied;
}

std::string CScintilla::GetTextRangeString(Int32 start, Int32 end)
{
	std::string text;
	GetTextRangeInto(text, start, end);
	return text;
}

Int32 CScintilla::GetTextRangeToBuffer(Int32 start, Int32 end, char* buffer, Int32 bufferSize)
{
	if (!buffer || bufferSize <= 0)
		return 0;
	buffer[0] = '\0';
	if (!ClampToDocument(start, end))
		return 0;
	// The range is cut to bufferSize - 1 bytes so the zero fits. Start 10, end 50 with a 16-byte
	// buffer fetches 10..25.
	end = std::min(end, start + (bufferSize - 1));
	if (start >= end)
		return 0;
	return FetchTextRange(start, end, buffer);
}

// The reference form always begins an undo step.
UndoActionScope::UndoActionScope(CScintilla& editor) : m_editor(&editor)
{
	m_editor->BeginUndoAction();
}

// A null editor makes the scope do nothing at either end.
UndoActionScope::UndoActionScope(CScintilla* editor) : m_editor(editor)
{
	if (m_editor)
		m_editor->BeginUndoAction();
}

// Each step ends only when one was begun, pairing each BeginUndoAction with one EndUndoAction.
UndoActionScope::~UndoActionScope()
{
	if (m_editor)
		m_editor->EndUndoAction();
}
