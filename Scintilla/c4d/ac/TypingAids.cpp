// Typing aids driven by the component's notifications: the indentation of the line before
// after a line break, completion lists and call-tip tracking while typing, the bracket at the
// caret and its partner, the line-number margin's width and the word under a resting mouse.
// Beside them the bracket and fold operations the class offers.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "ProgramLexerStyles.h"
#include "SciLexer.h"
#include "ScintillaImpl.h"
#include "WindowAccessor.h"

namespace {

constexpr const char* BRACKETS = "{[()]}";
constexpr const char* OPENING_BRACKETS = "{[(";
constexpr const char* CLOSING_BRACKETS = ")]}";
// How far the search for an enclosing bracket reads from the caret.
constexpr Int32 BRACKET_SCAN_FORWARD = 25000;
constexpr Int32 BRACKET_SCAN_BACKWARD = 25001;
// The dwell word's buffer: at most 199 bytes and the terminating zero.
constexpr Int32 DWELL_WORD_BUFFER = 200;
constexpr Int32 CALLTIP_ARROW_UP = 1;
constexpr Int32 CALLTIP_ARROW_DOWN = 2;

// The zero byte belongs to no set, and an empty set holds nothing.
bool InSet(const std::string& set, char c) {
	return c != '\0' && set.find(c) != std::string::npos;
}

bool InSet(const char* set, char c) {
	return c != '\0' && std::strchr(set, c) != nullptr;
}

// A typed character as the notification reports it, a whole code point: the sets hold
// ASCII only, so a letter of another script is in none of them.
bool InSet(const std::string& set, int codePoint) {
	return codePoint > 0 && codePoint < 0x80 && InSet(set, static_cast<char>(codePoint));
}

bool IsOneOf(Int32 style, std::initializer_list<Int32> styles) {
	return std::find(styles.begin(), styles.end(), style) != styles.end();
}

bool IsLexerStringStyle(Int32 lexer, Int32 style) {
	switch (lexer) {
	case SCLEX_CPP:
		return IsOneOf(style, {SCE_C_STRING, SCE_C_CHARACTER, SCE_C_STRINGEOL, SCE_C_VERBATIM, SCE_C_REGEX,
			SCE_C_STRINGRAW, SCE_C_TRIPLEVERBATIM, SCE_C_HASHQUOTEDSTRING});
	case SCLEX_PYTHON:
		return IsOneOf(style, {SCE_P_STRING, SCE_P_CHARACTER, SCE_P_TRIPLE, SCE_P_TRIPLEDOUBLE, SCE_P_STRINGEOL});
	case SCLEX_HTML:
		return IsOneOf(style, {SCE_H_DOUBLESTRING, SCE_H_SINGLESTRING, SCE_HJ_DOUBLESTRING, SCE_HJ_SINGLESTRING,
			SCE_HJ_STRINGEOL, SCE_HJ_REGEX, SCE_HJA_DOUBLESTRING, SCE_HJA_SINGLESTRING, SCE_HJA_STRINGEOL,
			SCE_HJA_REGEX, SCE_HB_STRING, SCE_HB_STRINGEOL, SCE_HBA_STRING, SCE_HBA_STRINGEOL, SCE_HP_STRING,
			SCE_HP_CHARACTER, SCE_HP_TRIPLE, SCE_HP_TRIPLEDOUBLE, SCE_HPA_STRING, SCE_HPA_CHARACTER,
			SCE_HPA_TRIPLE, SCE_HPA_TRIPLEDOUBLE, SCE_HPHP_HSTRING, SCE_HPHP_SIMPLESTRING,
			SCE_HPHP_HSTRING_VARIABLE});
	case SCLEX_LUA:
		return IsOneOf(style, {SCE_LUA_STRING, SCE_LUA_CHARACTER, SCE_LUA_LITERALSTRING, SCE_LUA_STRINGEOL});
	case SCLEX_PERL:
		return IsOneOf(style, {SCE_PL_STRING, SCE_PL_CHARACTER, SCE_PL_LONGQUOTE, SCE_PL_HERE_Q, SCE_PL_HERE_QQ,
			SCE_PL_HERE_QX, SCE_PL_STRING_Q, SCE_PL_STRING_QQ, SCE_PL_STRING_QX, SCE_PL_STRING_QR,
			SCE_PL_STRING_QW, SCE_PL_STRING_VAR, SCE_PL_HERE_QQ_VAR, SCE_PL_HERE_QX_VAR, SCE_PL_STRING_QQ_VAR,
			SCE_PL_STRING_QX_VAR, SCE_PL_STRING_QR_VAR});
	default:
		return false;
	}
}

// Text where a word is prose or data, not code: a comment or a string. Plain text is prose
// throughout and still completes; the C/C++ default style (the blanks between tokens) counts
// as a comment for the spell check only.
bool IsProseStyle(Int32 lexer, Int32 style) {
	if (lexer == SCLEX_CONTAINER)
		return false;
	if (lexer == SCLEX_CPP) {
		style &= ~SCE_C_INACTIVEFLAG;
		if (style == SCE_C_DEFAULT)
			return false;
	}
	return IsLexerCommentStyle(lexer, style) || IsLexerStringStyle(lexer, style);
}

bool IsBlank(char c) {
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsTopLevelHeader(Int32 level) {
	return (level & SC_FOLDLEVELHEADERFLAG) != 0 && (level & SC_FOLDLEVELNUMBERMASK) == SC_FOLDLEVELBASE;
}

bool IsUtf8Continuation(char c) {
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool IsDwellWordChar(char character) {
	const unsigned char c = static_cast<unsigned char>(character);
	if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ')
		return false;
	if (c == '_')
		return true;
	return !((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126));
}

bool CScintillaImpl::IsProseBefore(Int32 position) {
	if (position <= 0)
		return false;
	// A character just typed has no style until the lexer has seen it: the text up to it is
	// styled first, so that the test reads what the next paint will show.
	const Int32 endStyled = GetEndStyled();
	if (endStyled < position)
		Colourise(PositionFromLine(LineFromPosition(endStyled)), position);
	return IsProseStyle(GetLexer(), GetStyleAt(position - 1));
}

void CScintillaImpl::CharacterAdded(int typed) {
	if (typed == '\n' || typed == '\r')
		AutoIndent(static_cast<char>(typed));
	SelectionRange range;
	GetSelectionRange(range);
	const Int32 caret = range.start;
	if (range.start != range.end || caret <= 0 || IsProseBefore(caret))
		return;
	if (CallTipActive()) {
		if (InSet(callTipCloseChars, typed)) {
			if (--callTipDepth <= 0)
				CallTipCancel();
			else
				ShowCallTip();
		} else if (InSet(callTipOpenChars, typed)) {
			++callTipDepth;
			ShowCallTip();
		} else {
			UpdateCallTipHighlight();
		}
	} else if (AutoCActive()) {
		if (InSet(callTipOpenChars, typed)) {
			++callTipDepth;
			ShowCallTip();
		} else if (InSet(callTipCloseChars, typed)) {
			--callTipDepth;
		} else if (!InSet(completionKeepChars, typed)) {
			AutoCCancel();
			if (InSet(completionStartChars, typed))
				ShowAutoComplete(false);
		}
	} else if (InSet(callTipOpenChars, typed)) {
		callTipDepth = 1;
		ShowCallTip();
	} else if (completionAutoStart && InSet(completionStartChars, typed)) {
		ShowAutoComplete(false);
	}
}

void CScintillaImpl::ShowDwellWord(Int32 position) {
	if (position < 0)
		return;
	char word[DWELL_WORD_BUFFER];
	if (GetWordTextAt(word, DWELL_WORD_BUFFER, position, position, GetLength(), IsDwellWordChar, true) > 0)
		CallTipShow(position, word);
}

void CScintillaImpl::StepCallTipOverload(Int32 arrow) {
	if (arrow == CALLTIP_ARROW_UP && callTipOverload > 0)
		--callTipOverload;
	else if (arrow == CALLTIP_ARROW_DOWN && callTipOverload + 1 < callTipOverloadCount)
		++callTipOverload;
}

void CScintillaImpl::GetCaretLineText(std::string& out, Int32 line) {
	if (line < 0)
		line = LineFromPosition(GetCurrentPos());
	// Sized from the line itself, so that callers may index up to the caret's column.
	const Int32 length = std::max<Int32>(LineLength(line), 0);
	out.assign(static_cast<size_t>(length) + 1, '\0');
	if (length > 0)
		GetLine(line, &out[0]);
	out.resize(static_cast<size_t>(length));
}

namespace {

// The caret's byte offset in `line`, never past its end.
Int32 CaretColumnIn(const std::string& line, Int32 column) {
	return std::clamp<Int32>(column, 0, static_cast<Int32>(line.size()));
}

}  // namespace

bool CScintillaImpl::ShowAutoComplete(bool force) {
	if (!completionEnabled)
		return false;
	std::string line;
	GetCaretLineText(line, -1);
	const Int32 column = CaretColumnIn(line, GetCaretColumnBytes());
	Int32 start = column;
	while (start > 0 && (InSet(identChars, line[start - 1]) || InSet(completionStartChars, line[start - 1])))
		--start;
	const Int32 wordLength = column - start;
	if (!force && completionAutoStart && wordLength < completionMinChars)
		return false;
	AsciiString words;
	wordProvider.GetWords(words, line.c_str() + start, wordLength, false, ' ');
	if (!words.IsEmpty())
		AutoCShow(wordLength, words.Text());
	return true;
}

bool CScintillaImpl::ShowCompletionList() {
	return ShowAutoComplete(true);
}

void CScintillaImpl::ShowCallTip() {
	callTipOverload = 0;
	callTipName.clear();
	std::string line;
	GetCaretLineText(line, -1);
	Int32 column = CaretColumnIn(line, GetCaretColumnBytes());
	if (column == 0)
		return;
	for (;;) {
		// Back to the opening bracket of the argument list the caret stands in.
		Int32 depth = 0;
		while (column > 0) {
			const char c = line[column - 1];
			if (InSet(callTipCloseChars, c)) {
				++depth;
			} else if (InSet(callTipOpenChars, c)) {
				if (depth == 0)
					break;
				--depth;
			}
			--column;
		}
		if (column == 0)
			return;
		--column;
		while (column > 0 && IsBlank(line[column - 1]))
			--column;
		if (column == 0)
			return;
		if (InSet(identChars, line[column - 1]))
			break;
	}
	Int32 nameStart = column - 1;
	while (nameStart > 0 && InSet(identChars, line[nameStart - 1]))
		--nameStart;
	callTipNameOffset = std::max<Int32>(nameStart, 0);
	callTipName = line.substr(static_cast<size_t>(callTipNameOffset), static_cast<size_t>(column - callTipNameOffset));
	callTipText.clear();
}

void CScintillaImpl::UpdateCallTipHighlight() {
	std::string line;
	GetCaretLineText(line, -1);
	const Int32 column = CaretColumnIn(line, GetCaretColumnBytes());
	// The name offset may come from a longer line than this one.
	Int32 depth = 0;
	Int32 arguments = 0;
	for (Int32 i = std::max<Int32>(callTipNameOffset, 0); i < column; ++i) {
		const char c = line[i];
		if (InSet(callTipOpenChars, c))
			++depth;
		else if (InSet(callTipCloseChars, c) && depth > 0)
			--depth;
		else if (InSet(callTipArgSeparators, c) && depth == 1)
			++arguments;
	}
	const std::string& text = callTipText;
	const Int32 length = static_cast<Int32>(text.size());
	Int32 start = 0;
	for (Int32 i = 0; i < length; ++i) {
		if (InSet(callTipOpenChars, text[i])) {
			start = i + 1;
			break;
		}
	}
	for (Int32 passed = 0; start < length && passed < arguments; ++start) {
		if (InSet(callTipCloseChars, text[start]))
			break;
		if (InSet(callTipArgSeparators, text[start]))
			++passed;
	}
	if (start < length && InSet(callTipArgSeparators, text[start]))
		++start;
	Int32 end = start;
	while (end < length && !InSet(callTipArgSeparators, text[end]) && !InSet(callTipCloseChars, text[end]))
		++end;
	CallTipSetHlt(start, end);
}

void CScintillaImpl::AutoIndent(char character) {
	if (character != '\n' && character != '\r')
		return;
	const Int32 line = LineFromPosition(GetCurrentPos());
	if (line <= 0)
		return;
	const Int32 previous = GetLineIndentation(line - 1);
	if (previous <= 0 || GetLineIndentation(line) != 0)
		return;
	// The indentation is copied byte for byte: rebuilt from its width it would take the
	// editor's choice of tabs or blanks, and a Python block would mix both.
	const std::string indentation = GetTextRangeString(PositionFromLine(line - 1), GetLineIndentPosition(line - 1));
	SelectionRange range;
	GetSelectionRange(range);
	const Int32 before = GetLineIndentPosition(line);
	SetTarget(PositionFromLine(line), before);
	ReplaceTarget(static_cast<Int32>(indentation.size()), indentation.c_str());
	KeepSelectionAcrossIndent(range, before, GetLineIndentPosition(line));
}

void CScintillaImpl::SetLineIndentKeepSelection(Int32 line, Int32 indentation) {
	SelectionRange range;
	GetSelectionRange(range);
	const Int32 before = GetLineIndentPosition(line);
	SetLineIndentation(line, indentation);
	KeepSelectionAcrossIndent(range, before, GetLineIndentPosition(line));
}

void CScintillaImpl::KeepSelectionAcrossIndent(const SelectionRange& range, Int32 before, Int32 after) {
	const Int32 delta = after - before;
	auto shift = [&](Int32 position) {
		if (position >= before)
			return position + delta;
		// On a shrink, a position inside the removed indentation stays at the text's start.
		if (after < before && position >= after)
			return after;
		return position;
	};
	SetSel(shift(range.start), shift(range.end));
}

bool CScintillaImpl::FindBraceAtCaret(Int32& brace) {
	brace = -1;
	const Int32 caret = GetCurrentPos();
	if (caret > 0 && InSet(BRACKETS, static_cast<char>(GetCharAt(caret - 1))))
		brace = caret - 1;
	else if (InSet(BRACKETS, static_cast<char>(GetCharAt(caret))))
		brace = caret;
	return brace >= 0;
}

bool CScintillaImpl::FindBraceMatch(Int32& brace, Int32& match) {
	match = -1;
	if (!FindBraceAtCaret(brace))
		return false;
	match = BraceMatch(brace);
	if (match < 0)
		return false;
	const Int32 caret = GetCurrentPos();
	return (brace < caret && match > brace) || (brace == caret && match < brace);
}

void CScintillaImpl::UpdateBraceHighlight() {
	Int32 brace = -1;
	FindBraceAtCaret(brace);
	const Int32 match = BraceMatch(brace);
	if (brace == -1 || match != -1) {
		BraceHighlight(brace, match);
		SetHighlightGuide(std::min(GetColumn(brace), GetColumn(match)));
	} else {
		BraceBadLight(brace);
		SetHighlightGuide(0);
	}
}

Int32 CScintillaImpl::FindUnmatchedBracket(bool forward) {
	const Int32 caret = GetCurrentPos();
	WindowAccessor text(this);
	const Int32 length = text.Length();
	Int32 depth = 1;
	if (forward) {
		const Int32 last = std::min<Int32>(caret + BRACKET_SCAN_FORWARD, length - 1);
		for (Int32 position = caret + 1; position <= last; ++position) {
			const char c = text[position];
			if (InSet(OPENING_BRACKETS, c))
				++depth;
			else if (InSet(CLOSING_BRACKETS, c) && --depth == 0)
				return position;
		}
	} else {
		const Int32 first = std::max<Int32>(caret - BRACKET_SCAN_BACKWARD, 0);
		for (Int32 position = caret - 1; position >= first; --position) {
			const char c = text[position];
			if (InSet(CLOSING_BRACKETS, c))
				++depth;
			else if (InSet(OPENING_BRACKETS, c) && --depth == 0)
				return position;
		}
	}
	return -1;
}

Int32 CScintillaImpl::FindEnclosingBracket() {
	const Int32 closing = FindUnmatchedBracket(true);
	return closing >= 0 ? closing : FindUnmatchedBracket(false);
}

void CScintillaImpl::GoToMatchingBrace() {
	Int32 brace = -1;
	if (FindBraceAtCaret(brace)) {
		const Int32 match = BraceMatch(brace);
		if (match >= 0) {
			GotoPos(match);
			return;
		}
	}
	const Int32 enclosing = FindEnclosingBracket();
	if (enclosing >= 0)
		GotoPos(enclosing);
}

Int32 CScintillaImpl::LeastIndentedLine(Int32 firstLine, Int32 lastLine) {
	Int32 least = firstLine;
	Int32 leastIndentation = GetLineIndentation(firstLine);
	for (Int32 line = firstLine + 1; line <= lastLine; ++line) {
		const Int32 indentation = GetLineIndentation(line);
		if (indentation < leastIndentation) {
			least = line;
			leastIndentation = indentation;
		}
	}
	return least;
}

void CScintillaImpl::ToggleFoldAtCaret() {
	const Int32 line = LineFromPosition(GetCurrentPos());
	if (GetFoldLevel(line) & SC_FOLDLEVELHEADERFLAG) {
		ToggleFold(line);
		return;
	}
	const Int32 parent = GetFoldParent(line);
	if (parent >= 0)
		ToggleFold(parent);
}

void CScintillaImpl::CollapseTopLevelFolds() {
	Colourise(0, -1);
	const Int32 lines = GetLineCount();
	for (Int32 line = 0; line < lines; ++line) {
		if (!IsTopLevelHeader(GetFoldLevel(line)))
			continue;
		const Int32 last = GetLastChild(line, -1);
		SetFoldExpanded(line, false);
		if (last > line)
			HideLines(line + 1, last);
	}
}

void CScintillaImpl::ExpandTopLevelFolds() {
	Colourise(0, -1);
	const Int32 lines = GetLineCount();
	for (Int32 line = 0; line < lines;) {
		const Int32 level = GetFoldLevel(line);
		if (!IsTopLevelHeader(level)) {
			++line;
			continue;
		}
		SetFoldExpanded(line, true);
		// Leaves `line` after the lines the expansion handled.
		ExpandFold(line, true, false, 0, level);
	}
}

Int32 CScintillaImpl::GetWordTextAt(char* buffer, Int32 size, Int32 start, Int32 end, Int32 limit,
	bool (*isWordChar)(char), bool trimLineEnd) {
	if (!buffer || size < 1)
		return 0;
	buffer[0] = '\0';
	if (start == end && isWordChar) {
		while (start > 0 && isWordChar(static_cast<char>(GetCharAt(start - 1))))
			--start;
		while (end < limit && isWordChar(static_cast<char>(GetCharAt(end))))
			++end;
	}
	if (end <= start)
		return 0;
	// A cut never splits a character.
	if (end - start > size - 1) {
		end = start + size - 1;
		while (end > start && IsUtf8Continuation(static_cast<char>(GetCharAt(end))))
			--end;
	}
	Int32 length = GetTextRangeToBuffer(start, end, buffer, size);
	if (trimLineEnd && length > 0) {
		if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n')
			length -= 2;
		else if (buffer[length - 1] == '\r' || buffer[length - 1] == '\n')
			length -= 1;
		buffer[length] = '\0';
	}
	return length;
}
