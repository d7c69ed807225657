/*
 * Forwards every message to the embedded editor control and reacts to its notifications.
 * HandleNotification lets the base class handle a notification first, then runs the typing aids,
 * bracket and occurrence highlighting, margin resizing or call tips for the code it answers.
 * SetAutoCompleteDefaults resets the call-tip and completion state that the typing aids read
 * later.
 */
#include "ScintillaImpl.h"

#include <hunspell/hunspell.hxx>

namespace {

// The characters of identifiers, in the order the typing aids were always given them.
constexpr const char* IDENTIFIER_CHARACTERS =
	"_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The line-number margin's width beyond its digits.
constexpr Int32 LINE_NUMBER_MARGIN_PADDING = 4;

}  // namespace

CScintillaImpl::CScintillaImpl() : editor(this), wordProvider(false, true) {}

CScintillaImpl::~CScintillaImpl() {
	DeleteObj(spellChecker);
}

sptr_t CScintillaImpl::SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam) {
	return editor.WndProc(message, wParam, lParam);
}

void CScintillaImpl::SetKeyWords(Int32 set, const char* list) {
	wordProvider.AddKeywords(set, list);
	if (set >= 0)
		CScintilla::SetKeyWords(set, list);
}

void CScintillaImpl::SetAutoCompleteDefaults(bool enabled, Int32 minChars) {
	completionMinChars = minChars;
	completionAutoStart = enabled;
	// The word provider keeps case-sensitive and enabled, as it was made.
	completionEnabled = true;
	callTipDepth = 0;
	callTipNameOffset = 0;
	callTipOverload = 0;
	callTipOverloadCount = 256;
	callTipName.clear();
	callTipText.clear();
	callTipCloseChars = ")";
	callTipOpenChars = "(";
	callTipArgSeparators = ",;";
	completionKeepChars = IDENTIFIER_CHARACTERS;
	completionStartChars = IDENTIFIER_CHARACTERS;
	identChars = IDENTIFIER_CHARACTERS;
	wordProvider.ClearPrototypes();
}

Int32 CScintillaImpl::HandleNotification(const SCNotification& notification) {
	const Int32 code = CScintilla::HandleNotification(notification);
	switch (code) {
	case SCN_CHARADDED:
		CharacterAdded(notification.ch);
		break;
	case SCN_UPDATEUI:
		UpdateBraceHighlight();
		// Occurrences are highlighted only while modification events are delivered and the option
		// is on.
		if (GetModEventMask() != 0 && editor.m_highlightOccurrences)
			HighlightSelectionOccurrences();
		break;
	case SCN_MODIFIED:
		// Only a change in line count can need more or fewer digits, and only a showing margin is
		// resized.
		if (notification.linesAdded != 0 && GetMarginWidthN(0) > 0)
			UpdateLineNumberMarginWidth();
		break;
	case SCN_DWELLSTART:
		ShowDwellWord(notification.position);
		break;
	case SCN_DWELLEND:
		CallTipCancel();
		break;
	case SCN_ZOOM:
		UpdateLineNumberMarginWidth();
		break;
	case SCN_CALLTIPCLICK:
		StepCallTipOverload(notification.position);
		break;
	default:
		break;
	}
	return code;
}

void CScintillaImpl::UpdateLineNumberMarginWidth() {
	// A hidden margin stays hidden: its width is set back to zero, not widened.
	if (GetMarginWidthN(0) <= 0) {
		SetMarginWidthN(0, 0);
		return;
	}
	Int32 digits = 1;
	// Counts the digits of the line count, e.g. 1234 lines: 1234, 123, 12 each add one, giving 4
	// digits and a width of four "9"s plus the padding.
	for (Int32 lines = GetLineCount(); lines >= 10; lines /= 10)
		++digits;
	SetMarginWidthN(0, digits * TextWidth(STYLE_LINENUMBER, "9") + LINE_NUMBER_MARGIN_PADDING);
}

Int32 CScintillaImpl::GetCaretColumnBytes() {
	const Int32 caret = GetCurrentPos();
	// A byte offset from the line start, e.g. caret 57 on a line starting at 50 gives 7, however
	// wide tabs or multibyte characters show.
	return caret - PositionFromLine(LineFromPosition(caret));
}

void CScintillaImpl::InsertChar(Int32 position, char character) {
	const char text[2] = {character, 0};
	InsertText(position, text);
}

void CScintillaImpl::DocumentBegin(DocumentPosition& out) {
	out.position = 0;
	out.end = GetLength();
	out.wrapper = this;
}

void CScintillaImpl::DocumentEnd(DocumentPosition& out) {
	// Position and end coincide, so nothing lies ahead of this position.
	out.position = GetLength();
	out.end = out.position;
	out.wrapper = this;
}
