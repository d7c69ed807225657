#include "ScintillaC4D.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "ScintillaImpl.h"
#include "SearchReplaceDialog.h"
#include "String4DHelper.h"
#include "UnicodeCase.h"

using namespace Scintilla;

namespace {

constexpr Int32 CLIPBOARD_HOLDS_STRING = 1;
constexpr Int32 BUSY_CURSOR_ABOVE_CHARACTERS = 20000;
// The bytes of a line measured first when looking for the part of it in view: about what an
// ordinary view shows of a line; a wider view or a scrolled one has more measured.
constexpr Int32 SHOWN_PART_FIRST_MEASURE = 128;

// Host icons of the component's standard popup items, by command number.
Int32 PopupIconFor(int command) {
	switch (command) {
	case 10: return 12105;  // Undo
	case 11: return 12297;  // Redo
	case 12: return 12106;  // Cut
	case 13: return 12107;  // Copy
	case 14: return 12108;  // Paste
	case 15: return 12109;  // Delete
	case 16: return 200;    // Select All
	default: return 0;
	}
}

// Sets a flag for the lifetime of a scope, also when an exception leaves it.
class FlagScope {
public:
	FlagScope(Int32& flags, Int32 flag) : m_flags(flags), m_flag(flag) { m_flags |= m_flag; }
	~FlagScope() { m_flags &= ~m_flag; }
	FlagScope(const FlagScope&) = delete;
	FlagScope& operator=(const FlagScope&) = delete;

private:
	Int32& m_flags;
	Int32 m_flag;
};

// One undo group on a document, closed also when an exception leaves the scope.
class DocumentUndoGroup {
public:
	explicit DocumentUndoGroup(Document* doc) : m_doc(doc) { m_doc->BeginUndoAction(); }
	~DocumentUndoGroup() { m_doc->EndUndoAction(); }
	DocumentUndoGroup(const DocumentUndoGroup&) = delete;
	DocumentUndoGroup& operator=(const DocumentUndoGroup&) = delete;

private:
	Document* m_doc;
};

// The host clipboard holds one string and nothing about the selection it came from. The
// editors keep the last text they put there from a rectangular selection, in UTF-8 as it reads
// back: while the clipboard still holds that text it pastes as a column. Any other copy, in an
// editor or in another program, leaves the clipboard a text that pastes as it is.
std::string g_columnCopy;

// The text with each line end (CR LF, CR or LF) made the document's. The component's own
// conversion stops at the first zero byte, which would drop the rest of a pasted text.
std::string WithLineEnds(const char* text, Int32 length, int eolMode) {
	const char* eol = eolMode == SC_EOL_CRLF ? "\r\n" : (eolMode == SC_EOL_CR ? "\r" : "\n");
	std::string converted;
	converted.reserve(static_cast<size_t>(length));
	for (Int32 i = 0; i < length; ++i) {
		const char ch = text[i];
		if (ch != '\r' && ch != '\n') {
			converted += ch;
			continue;
		}
		converted += eol;
		if (ch == '\r' && i + 1 < length && text[i + 1] == '\n')
			++i;
	}
	return converted;
}

// The notifications a paste still forwards, at once, as they speak of the document as it is at
// that moment: the save point, lines that must be shown, fold levels that wrapping sets when it
// restyles the text mid-paste. The rest are dropped, so the typing aids never see pasted text;
// Paste brings the line-number margin up to date itself.
bool KeepsDocumentStateDuringPaste(const SCNotification& scn) {
	switch (scn.nmhdr.code) {
	case SCN_SAVEPOINTREACHED:
	case SCN_SAVEPOINTLEFT:
	case SCN_NEEDSHOWN:
		return true;
	case SCN_MODIFIED:
		return (scn.modificationType & SC_MOD_CHANGEFOLD) != 0;
	default:
		return false;
	}
}

// Messages that set the caret or the selection in the component without its report of the move.
bool SetsSelectionUnclaimed(unsigned int message) {
	switch (message) {
	case SCI_CLEARSELECTIONS:
	case SCI_SETSELECTION:
	case SCI_ADDSELECTION:
	case SCI_SETMAINSELECTION:
	case SCI_SETSELECTIONNCARET:
	case SCI_SETSELECTIONNANCHOR:
	case SCI_SETSELECTIONNCARETVIRTUALSPACE:
	case SCI_SETSELECTIONNANCHORVIRTUALSPACE:
	case SCI_SETSELECTIONNSTART:
	case SCI_SETSELECTIONNEND:
	case SCI_SETRECTANGULARSELECTIONCARET:
	case SCI_SETRECTANGULARSELECTIONANCHOR:
	case SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE:
	case SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE:
	case SCI_SETSELECTIONMODE:
	case SCI_ROTATESELECTION:
	case SCI_SWAPMAINANCHORCARET:
		return true;
	default:
		return false;
	}
}

}  // namespace

SearchReplaceDialog* g_searchReplaceDialog = nullptr;

namespace {

// A dialog whose window is gone, waiting to be freed.
SearchReplaceDialog* g_retiredSearchReplaceDialog = nullptr;

void FreeRetiredSearchReplaceDialog() {
	SearchReplaceDialog* retired = g_retiredSearchReplaceDialog;
	g_retiredSearchReplaceDialog = nullptr;
	delete retired;
}

constexpr Int32 SEARCH_DIALOG_WIDTH = 400;
constexpr Int32 SEARCH_DIALOG_HEIGHT = 100;
constexpr Int32 SEARCH_MODE_FIND = 0;

}  // namespace

void ResetSearchReplaceDialog() {
	g_searchReplaceDialog = nullptr;
	g_retiredSearchReplaceDialog = nullptr;
}

Int32 FreeSearchReplaceDialog() {
	FreeRetiredSearchReplaceDialog();
	if (!g_searchReplaceDialog)
		return 0;
	// Cleared first: the fields' editors look at the shared dialog while they are destroyed.
	SearchReplaceDialog* dialog = g_searchReplaceDialog;
	g_searchReplaceDialog = nullptr;
	dialog->m_isOpen = 0;
	delete dialog;
	return 1;
}

void RetireSearchReplaceDialog(SearchReplaceDialog* dialog) {
	if (!dialog || dialog == g_retiredSearchReplaceDialog)
		return;
	if (g_searchReplaceDialog == dialog)
		g_searchReplaceDialog = nullptr;
	FreeRetiredSearchReplaceDialog();
	g_retiredSearchReplaceDialog = dialog;
}

ScintillaC4D::ScintillaC4D(CScintillaImpl* wrapper) : m_wrapper(wrapper) {
	for (Int32 i = 0; i < 255; ++i) {
		m_swatchStart[i] = -1;
		m_swatchEnd[i] = -1;
	}
}

ScintillaC4D::~ScintillaC4D() {
	// Only the dialog's own target is taken from it; other editors come and go unnoticed.
	if (g_searchReplaceDialog && m_wrapper && g_searchReplaceDialog->m_parent == m_wrapper)
		g_searchReplaceDialog->DetachTarget();
}

Int32 ScintillaC4D::OpenSearchReplaceDialog(Int32 mode) {
	if (HasFlag(SCIFLAG_MINIMAL_MODE))
		return 0;
	FreeRetiredSearchReplaceDialog();
	if (!g_searchReplaceDialog) {
		try {
			g_searchReplaceDialog = new (std::nothrow) SearchReplaceDialog();
		} catch (const std::bad_alloc&) {
			g_searchReplaceDialog = nullptr;
		}
		if (!g_searchReplaceDialog)
			return 0;
	}
	SearchReplaceDialog* dialog = g_searchReplaceDialog;
	dialog->m_parentDialog = m_parentDialog;
	dialog->m_parent = m_wrapper;
	dialog->m_mode = mode;
	// A window closed but not yet destroyed is opened again rather than re-laid out.
	if (dialog->m_isOpen && dialog->IsOpen()) {
		dialog->RebuildLayout();
		if (mode == SEARCH_MODE_FIND)
			dialog->Command(SRD_FIND_NEXT, BaseContainer());
		return 0;
	}
	dialog->m_isOpen = 0;
	if (dialog->Open(DLG_TYPE_ASYNC, 0, -1, -1, SEARCH_DIALOG_WIDTH, SEARCH_DIALOG_HEIGHT, 0))
		dialog->m_isOpen = 1;
	return 0;
}

sptr_t ScintillaC4D::WndProc(unsigned int message, uptr_t wParam, sptr_t lParam) {
	sptr_t result = 0;
	if (LaysTextOutAgain(message, wParam, lParam))
		ChangeLayout([&] { result = ScintillaBase::WndProc(message, wParam, lParam); });
	else
		result = ScintillaBase::WndProc(message, wParam, lParam);
	if (SetsSelectionUnclaimed(message))
		ClaimSelection();
	return result;
}

bool ScintillaC4D::LaysTextOutAgain(unsigned int message, uptr_t wParam, sptr_t lParam) const {
	switch (message) {
	case SCI_SETZOOM:
	// The component sends the view back to the lines' start also for the mode it has.
	case SCI_SETWRAPMODE:
		return true;
	// The line-number margin is set again whenever lines are added, mostly to the width it has.
	case SCI_SETMARGINWIDTHN:
		return wParam < static_cast<uptr_t>(Scintilla::ViewStyle::margins) && vs.ms[wParam].width != lParam;
	default:
		return false;
	}
}

void ScintillaC4D::SetOrderedSelections(const std::vector<std::pair<Int32, Int32>>& ranges) {
	if (ranges.empty())
		return;
	sel.SetSelection(Scintilla::SelectionRange(ranges.front().first, ranges.front().second));
	for (size_t i = 1; i < ranges.size(); ++i)
		sel.AddSelectionWithoutTrim(Scintilla::SelectionRange(ranges[i].first, ranges[i].second));
	ClaimSelection();
	Redraw();
}

void ScintillaC4D::ShownPartOfLine(Int32 line, Int32 lastDisplayLine, Int32& start, Int32& end) {
	const Int32 lineStart = pdoc->LineStart(line);
	const Int32 lineLength = pdoc->LineEnd(line) - lineStart;
	const Int32 withLineEnd = pdoc->LineStart(line + 1) - lineStart;
	start = lineStart;
	end = lineStart;
	const Int32 firstDisplay = cs.DisplayFromDoc(line);
	const Int32 firstRow = std::max(topLine - firstDisplay, 0);
	const Int32 lastRow = lastDisplayLine - firstDisplay;
	if (!cs.GetVisible(line) || lastRow < firstRow)
		return;
	RefreshStyleData();
	AutoSurface surface(this);
	if (!surface) {
		end = lineStart + lineLength;
		return;
	}
	const XYPOSITION textWidth = GetTextRectangle().Width();
	const XYPOSITION left = static_cast<XYPOSITION>(xOffset);
	const XYPOSITION right = left + textWidth;
	// The width lines wrap at, also when the wrapping that the paint does next has not yet
	// taken it up (the highlight runs at the start of a paint).
	const int width = wrapState != eWrapNone ? static_cast<int>(textWidth) : wrapWidth;
	// Lay out a first part of the line, twice as long each time it ends before the shown part
	// does. A wrapped line's rows are complete up to the last one the part holds once a
	// further row has begun.
	Int32 measured = std::min(SHOWN_PART_FIRST_MEASURE, withLineEnd);
	for (;;) {
		const bool whole = measured >= withLineEnd;
		// A layout lays out its maximal length: a kept one is given the length wanted now (its
		// arrays hold more), a new one is made only to hold more.
		if (!m_shownPartLayout || measured > m_shownPartCapacity) {
			m_shownPartLayout = std::make_unique<Scintilla::LineLayout>(measured);
			m_shownPartCapacity = measured;
		}
		Scintilla::LineLayout& layout = *m_shownPartLayout;
		layout.maxLineLength = measured;
		layout.Invalidate(Scintilla::LineLayout::llInvalid);
		LayoutLine(line, surface, vs, &layout, width);
		const Int32 characters = std::min(layout.numCharsInLine, lineLength);
		const bool measureMore = wrapState != eWrapNone ? layout.lines <= lastRow + 1
			: layout.positions[layout.numCharsInLine] < right;
		if (!whole && measureMore) {
			measured = measured > withLineEnd / 2 ? withLineEnd : measured * 2;
			continue;
		}
		Int32 first = 0;
		Int32 last = characters;
		if (wrapState != eWrapNone) {
			if (firstRow >= layout.lines)
				return;
			first = layout.LineStart(firstRow);
			if (lastRow + 1 < layout.lines)
				last = std::min(layout.LineStart(lastRow + 1), characters);
		} else {
			while (first < characters && layout.positions[first + 1] <= left)
				++first;
			last = first;
			while (last < characters && layout.positions[last] < right)
				++last;
		}
		start = pdoc->MovePositionOutsideChar(lineStart + first, -1);
		end = pdoc->MovePositionOutsideChar(lineStart + last, 1);
		return;
	}
}

sptr_t ScintillaC4D::SendToWrapper(unsigned int message, uptr_t wParam, sptr_t lParam) {
	if (!m_wrapper)
		return -1;
	return m_wrapper->SendEditorMessage(message, wParam, lParam);
}

void ScintillaC4D::PaintArea(Scintilla::Surface* surface, Scintilla::PRectangle area) {
	// Lines wrapped outside painting (the caret sent to the end of a loaded text) took the text
	// width from margins measured before the line-number margin grew with the line count:
	// wrap again when the text area is no longer as wide as the lines were wrapped for.
	if (wrapState != eWrapNone) {
		RefreshStyleData();
		Scintilla::PRectangle textArea = GetClientRectangle();
		textArea.left = vs.fixedColumnWidth;
		textArea.right -= vs.rightMarginWidth;
		if (wrapWidth != static_cast<int>(textArea.Width()))
			NeedWrapping();
	}
	m_painted = true;
	Paint(surface, area);
}

void ScintillaC4D::ScrollText(int) {
	Redraw();
}

Bool ScintillaC4D::ReportToParent(const BaseContainer& report) {
	if (!m_parentDialog || HasFlag(SCIFLAG_BUSY))
		return false;
	BaseContainer answer;
	m_parentDialog->Message(report, answer);
	return true;
}

void ScintillaC4D::SetVerticalScrollPos() {
	BaseContainer report(SCIREPORT_VERTICAL_POS);
	report.SetInt32(0, topLine);
	ReportToParent(report);
}

void ScintillaC4D::SetHorizontalScrollPos() {
	BaseContainer report(SCIREPORT_HORIZONTAL_POS);
	report.SetInt32(0, xOffset);
	ReportToParent(report);
}

bool ScintillaC4D::ModifyScrollBars(int nMax, int nPage) {
	BaseContainer report(SCIREPORT_SCROLL_RANGE);
	report.SetInt32(1, nMax);
	report.SetInt32(2, nPage);
	return ReportToParent(report);
}

void ScintillaC4D::Copy() {
	if (sel.Empty())
		return;
	SelectionText selectedText;
	CopySelectionRange(&selectedText, false);
	CopyToClipboard(selectedText);
}

void ScintillaC4D::CopyToClipboard(const SelectionText& selectedText) {
	// The selection text counts its terminating zero.
	const Int32 length = selectedText.len > 0 ? selectedText.len - 1 : 0;
	String text;
	text.SetCString(selectedText.s ? selectedText.s : "", length, STRINGENCODING_UTF8);
	const Bool copied = CopyStringToClipboard(text);
	g_columnCopy = copied && selectedText.rectangular ? Utf8Of(text) : std::string();
}

void ScintillaC4D::Paste() {
	if (GetClipboardType() != CLIPBOARD_HOLDS_STRING) {
		Redraw();
		return;
	}
	const int linesBefore = pdoc->LinesTotal();
	const int topLineBefore = topLine;
	{
		FlagScope busy(m_flags, SCIFLAG_BUSY);
		String clip;
		GetStringFromClipboard(&clip);
		if (clip.GetLength() > BUSY_CURSOR_ABOVE_CHARACTERS)
			GeShowMouse(MOUSE_BUSY);

		DocumentUndoGroup undoGroup(pdoc);
		ClearSelection(false);
		const SelectionPosition insertAt = sel.IsRectangular()
			? sel.Rectangular().Start()
			: sel.Range(sel.Main()).Start();

		const Int32 bytes = clip.GetCStringLen(STRINGENCODING_UTF8);
		std::unique_ptr<char[]> utf8(new char[bytes + 1]);
		clip.GetCString(utf8.get(), bytes + 1, STRINGENCODING_UTF8);
		const Bool column = !g_columnCopy.empty() && g_columnCopy.size() == static_cast<size_t>(bytes) &&
			std::memcmp(g_columnCopy.data(), utf8.get(), g_columnCopy.size()) == 0;
		InsertClipboardText(utf8.get(), bytes, insertAt, column);
	}
	// The margin and the scroll reports the paste held back follow its lines once, for the
	// whole paste: a column paste adds its lines one by one.
	if (pdoc->LinesTotal() != linesBefore) {
		if (m_wrapper)
			m_wrapper->UpdateLineNumberMarginWidth();
		SetScrollBars();
	}
	if (topLine != topLineBefore)
		SetVerticalScrollPos();
	Redraw();
}

void ScintillaC4D::InsertClipboardText(const char* text, Int32 length, SelectionPosition at, Bool rectangular) {
	if (rectangular) {
		PasteRectangular(at, text, length);
		return;
	}
	if (!convertPastes) {
		InsertPaste(at, text, length);
		return;
	}
	const std::string converted = WithLineEnds(text, length, pdoc->eolMode);
	InsertPaste(at, converted.data(), static_cast<int>(converted.size()));
}

void ScintillaC4D::NotifyFocus(bool focus) {
	if (!focus || HasFlag(SCIFLAG_MINIMAL_MODE) || !g_searchReplaceDialog)
		return;
	g_searchReplaceDialog->RetargetTo(m_parentDialog, m_wrapper);
}

void ScintillaC4D::NotifyParent(SCNotification scn) {
	if (!m_wrapper || (HasFlag(SCIFLAG_BUSY) && !KeepsDocumentStateDuringPaste(scn)))
		return;
	// A typing aid that fails (a word list out of memory) must not unwind through the component.
	try {
		m_wrapper->HandleNotification(scn);
	} catch (const std::exception& error) {
		GePrint(String("Quenzil: notification failed: ") + String(error.what()));
	}
}

void ScintillaC4D::StartDrag() {
	inDragDrop = ddDragging;
	if (drag.len > 1)
		drag.len -= 1;
	SetMouseCapture(true);
}

void ScintillaC4D::SetTicking(bool on) {
	if (timer.ticking != on) {
		timer.ticking = on;
		if (!on)
			timer.tickerID = 0;
	}
	timer.ticksToWait = caret.period;
}

bool ScintillaC4D::SetIdle(bool on) {
	// No idle processing exists: the component does at once what it would spread over idle time.
	if (idler.state != on) {
		if (on) {
			idler.state = idler.idlerID != 0;
		} else {
			idler.idlerID = 0;
			idler.state = false;
		}
	}
	return idler.state;
}

sptr_t ScintillaC4D::DefWndProc(unsigned int message, uptr_t, sptr_t) {
	PrintString(" DefWndProc ", message);
	return 0;
}

void ScintillaC4D::CreateCallTipWindow(PRectangle) {
	GePrint(String(" CreateCallTipWindow "));
}

void ScintillaC4D::AddToPopUp(const char* label, int command, bool enabled) {
	if (command == 0) {
		m_popupMenu.InsData(0, GeData(String()));
		return;
	}
	String entry;
	entry.SetCString(label ? label : "", -1, STRINGENCODING_8BIT);
	if (const Int32 icon = PopupIconFor(command))
		entry += String("&i") + String::IntToString(icon) + "&";
	if (!enabled)
		entry += "&d&";
	m_popupMenu.SetString(SCI_POPUP_ID_BASE + command, entry);
}

namespace {

// Folds UTF-8 text character by character; a byte that starts no whole character stays as it is.
class CaseFolderUtf8 : public Scintilla::CaseFolder {
public:
	size_t Fold(char* folded, size_t sizeFolded, const char* mixed, size_t lenMixed) override {
		size_t written = 0;
		for (size_t i = 0; i < lenMixed;) {
			const unsigned char lead = static_cast<unsigned char>(mixed[i]);
			size_t size = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
			unsigned int codePoint = size == 1 ? lead : size == 2 ? lead & 0x1Fu : size == 3 ? lead & 0x0Fu : lead & 0x07u;
			for (size_t k = 1; k < size; ++k) {
				const unsigned char next = i + k < lenMixed ? static_cast<unsigned char>(mixed[i + k]) : 0;
				if ((next & 0xC0) != 0x80) {
					size = 0;
					break;
				}
				codePoint = (codePoint << 6) | (next & 0x3Fu);
			}
			char bytes[4];
			size_t count = 1;
			if (size == 0 || lead >= 0xF8) {
				bytes[0] = mixed[i];
				size = 1;
			} else {
				count = unicode_case::EncodeUtf8(unicode_case::Fold(codePoint), bytes);
			}
			if (written + count > sizeFolded)
				return 0;
			memcpy(folded + written, bytes, count);
			written += count;
			i += size;
		}
		return written;
	}

};

}  // namespace

Scintilla::CaseFolder* ScintillaC4D::CaseFolderForEncoding() {
	if (pdoc->dbcsCodePage == SC_CP_UTF8)
		return new CaseFolderUtf8();
	return Editor::CaseFolderForEncoding();
}
