#pragma once

#include <string>

#include "c4d.h"
#include "Scintilla.h"

#ifdef SCI_NAMESPACE
using Scintilla::Sci_CharacterRange;
using Scintilla::Sci_RangeToFormat;
using Scintilla::Sci_TextRange;
using Scintilla::Sci_TextToFind;
using Scintilla::SCNotification;
#endif

// A document range [start, end) as the selection and the target use it.
struct SelectionRange
{
	Int32 start;
	Int32 end;
};

// Every operation on an editor, one member per message of the editing component, all sent
// through SendEditorMessage. Also carries the default handling of the component's
// notifications and a few members built from several messages.
class CScintilla
{
public:
	static constexpr Int32 NumberedBookmarkCount = 10;
	static constexpr Int32 FoldMargin = 2;

	CScintilla();

	// Sends one message to the editor control this wrapper stands for and answers its result.
	virtual sptr_t SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam) = 0;
	virtual ~CScintilla() = default;

	// Default handling of one notification; answers the notification's code.
	virtual Int32 HandleNotification(const SCNotification& notification);

#include "CScintillaMembers.h"

	bool IsModified() const { return m_modified; }

	// Shows every line from the line of the smaller position to the line of the larger one.
	void EnsureRangeVisible(Int32 position1, Int32 position2, bool enforcePolicy);
	void SetTarget(Int32 start, Int32 end);
	void SetTargetRange(const SelectionRange& range);
	void GetSelectionRange(SelectionRange& range);
	void GotoLineEnsureVisible(Int32 line);
	void DefineMarker(Int32 marker, Int32 symbol, UInt32 fore, UInt32 back);

	// 0 box tree, 1 circle tree, 2 plus and minus, any other value arrows.
	void SetFoldMarginStyle(Int32 style);
	// Shows, hides and expands the lines under the header at `line`; leaves `line` at the first
	// line after those handled. A `level` of -1 reads each line's own fold level.
	void ExpandFold(Int32& line, bool doExpand, bool force, Int32 visibleLevels, Int32 level);
	void OnFoldLevelChanged(Int32 line, Int32 levelNow, Int32 levelPrevious);
	bool OnFoldMarginClick(Int32 position, Int32 modifiers);
	void ToggleAllFolds();

	// The plain bookmark is marker 0; numbered bookmark i is marker baseMarker + i.
	void ToggleBookmark();
	void NextBookmark();
	void PreviousBookmark();
	void SetNumberedBookmark(Int32 index, Int32 baseMarker);
	void GotoNumberedBookmark(Int32 index);
	void ClearAllBookmarks();

	// The selected text (UTF-8); empty for an empty selection.
	std::string GetSelTextString();
	// The text of [start, end), the range limited to the document; answers the bytes copied.
	Int32 GetTextRangeInto(std::string& out, Int32 start, Int32 end);
	std::string GetTextRangeString(Int32 start, Int32 end);
	// As GetTextRangeInto, into a caller's buffer of bufferSize bytes (the text is cut to fit,
	// zero-terminated). Answers the bytes copied.
	Int32 GetTextRangeToBuffer(Int32 start, Int32 end, char* buffer, Int32 bufferSize);

protected:
	// Between leaving and reaching the save point.
	bool m_modified;
	// Selection end minus start at the last SCN_UPDATEUI.
	Int32 m_selectionLength;
	// Handles of the numbered bookmarks as SCI_MARKERADD answered them; -1 = not set.
	Int32 m_bookmarkHandles[NumberedBookmarkCount];

private:
	Int32 CaretLine();
	// No line is hidden by a contracted fold.
	bool AllLinesVisible();
	// Limits [start, end) to the document; false when nothing is left.
	bool ClampToDocument(Int32& start, Int32& end);
	// SCI_GETTEXTRANGE of a range within the document into a buffer of end - start + 1 bytes.
	Int32 FetchTextRange(Int32 start, Int32 end, char* buffer);
};

// Makes everything done while it lives one undo step.
class UndoActionScope
{
public:
	explicit UndoActionScope(CScintilla& editor);
	explicit UndoActionScope(CScintilla* editor);
	~UndoActionScope();

	UndoActionScope(const UndoActionScope&) = delete;
	UndoActionScope& operator=(const UndoActionScope&) = delete;

private:
	CScintilla* m_editor;
};
