// Find and replace in one editor, through the editing component's target search.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "PendingReplacements.h"
#include "ScintillaImpl.h"
#include "SearchOptions.h"
#include "String4DHelper.h"

namespace {

Int32 OctalDigit(char c) {
	return (c >= '0' && c <= '7') ? c - '0' : -1;
}

Int32 HexDigit(char c) {
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// The byte of a one-letter escape such as "\n"; -1 for any other letter.
Int32 ControlEscape(char c) {
	switch (c) {
	case 'a': return 7;
	case 'b': return 8;
	case 'f': return 12;
	case 'n': return 10;
	case 'r': return 13;
	case 't': return 9;
	case 'v': return 11;
	default: return -1;
	}
}

// Decodes the escape whose backslash is at `in`; writes its byte to `out` and answers the
// number of characters it took, backslash included.
Int32 DecodeEscape(const char* in, char& out) {
	const char first = in[1];
	if (first == '\0') {
		out = '\0';
		return 1;
	}
	const Int32 control = ControlEscape(first);
	if (control >= 0) {
		out = static_cast<char>(control);
		return 2;
	}
	if (OctalDigit(first) >= 0) {
		Int32 value = 0;
		Int32 digits = 0;
		while (digits < 3 && OctalDigit(in[1 + digits]) >= 0) {
			value = value * 8 + OctalDigit(in[1 + digits]);
			++digits;
		}
		out = static_cast<char>(value % 256);
		return 1 + digits;
	}
	if (first == 'x') {
		Int32 value = 0;
		Int32 digits = 0;
		while (digits < 2 && HexDigit(in[2 + digits]) >= 0) {
			value = value * 16 + HexDigit(in[2 + digits]);
			++digits;
		}
		out = static_cast<char>(value);
		return 2 + digits;
	}
	out = first;
	return 2;
}

// Searches the target [from, to] (backwards when from > to) with the flags already set.
// Answers the match start with its end in `matchEnd`, or the search's negative answer.
Int32 SearchTarget(CScintillaImpl& editor, const std::string& text, Int32 from, Int32 to, Int32& matchEnd) {
	editor.SetTarget(from, to);
	const Int32 position = editor.SearchInTarget(static_cast<Int32>(text.size()), text.c_str());
	matchEnd = position >= 0 ? editor.GetTargetEnd() : position;
	return position;
}

// The regular-expression hook searches any range from its low end, so the last match that
// ends at or before `limit` is the last of the forward matches in a window before it. The
// window starts at a line start and grows until it holds a match or reaches the text's start.
Int32 FindLastRegexMatch(CScintillaImpl& editor, const std::string& pattern, Int32 limit, Int32& matchEnd) {
	constexpr Int32 FIRST_WINDOW_BYTES = 4096;
	Int32 span = FIRST_WINDOW_BYTES;
	for (;;) {
		const Int32 windowStart = editor.PositionFromLine(editor.LineFromPosition(std::max(0, limit - span)));
		Int32 last = -1;
		Int32 lastFrom = 0;
		Int32 from = windowStart;
		while (from < limit) {
			Int32 end = 0;
			const Int32 position = SearchTarget(editor, pattern, from, limit, end);
			if (position < 0) {
				if (last < 0 && position != -1) {
					matchEnd = position;
					return position;
				}
				break;
			}
			last = position;
			lastFrom = from;
			from = std::max(end, position + 1);
		}
		// Searched once more, so that the target and the hook hold this match.
		if (last >= 0)
			return SearchTarget(editor, pattern, lastFrom, limit, matchEnd);
		if (windowStart == 0) {
			matchEnd = -1;
			return -1;
		}
		span = span > std::numeric_limits<Int32>::max() / 2 ? limit : span * 2;
	}
}

// One search from `from` to the end of the text in the options' direction.
Int32 SearchFrom(CScintillaImpl& editor, const std::string& text, const SearchOptions& options, Int32 from,
	Int32& matchEnd) {
	if (options.searchDown)
		return SearchTarget(editor, text, from, editor.GetLength(), matchEnd);
	if (options.regExp)
		return FindLastRegexMatch(editor, text, from, matchEnd);
	return SearchTarget(editor, text, from, 0, matchEnd);
}

// Whether the selection is exactly a match of the prepared find text. Leaves the target (and
// for a regular expression the hook's groups) at that match.
bool SelectionIsMatch(CScintillaImpl& editor, const std::string& findText, const SearchOptions& options,
	const SelectionRange& selection) {
	if (findText.empty() || selection.end <= selection.start)
		return false;
	editor.SetSearchFlags(BuildSearchFlags(options));
	Int32 end = 0;
	if (SearchTarget(editor, findText, selection.start, selection.end, end) == selection.start && end == selection.end)
		return true;
	if (!options.regExp)
		return false;
	// A regular expression may need the text after the selection (a look-ahead, "$").
	const Int32 length = editor.GetLength();
	if (SearchTarget(editor, findText, selection.start, length, end) == selection.start && end == selection.end)
		return true;
	// A search that starts at a line end begins on the next line, so a match there is found
	// from the character before it.
	const Int32 lineEnd = editor.GetLineEndPosition(editor.LineFromPosition(selection.start));
	if (selection.start < lineEnd || selection.start == 0)
		return false;
	const Int32 before = editor.PositionBefore(selection.start);
	return SearchTarget(editor, findText, before, length, end) == selection.start && end == selection.end;
}

// Replaces the target. Answers the inserted length, or -1 when a regular-expression
// replacement was given up (it refers to a group the match does not have) and nothing changed.
Int32 ReplaceTargetWith(CScintillaImpl& editor, const std::string& replacement, bool regExp) {
	const Int32 length = static_cast<Int32>(replacement.size());
	if (!regExp)
		return editor.ReplaceTarget(length, replacement.c_str());
	const Int32 matchLength = editor.GetTargetEnd() - editor.GetTargetStart();
	const Int32 inserted = editor.ReplaceTargetRE(length, replacement.c_str());
	if (inserted == 0 && matchLength > 0 && editor.GetTargetEnd() - editor.GetTargetStart() == matchLength)
		return -1;
	return inserted;
}

void ReportAbandonedReplacements(Int32 count) {
	PrintString("Replace: the replacement refers to a group the match does not have; matches left unchanged:",
		count);
}

bool IsLineStart(CScintillaImpl& editor, Int32 position) {
	return editor.PositionFromLine(editor.LineFromPosition(position)) == position;
}

}  // namespace

Int32 BuildSearchFlags(const SearchOptions& options) {
	Int32 flags = 0;
	if (options.wholeWord)
		flags |= SCFIND_WHOLEWORD;
	if (options.matchCase)
		flags |= SCFIND_MATCHCASE;
	if (options.regExp)
		flags |= SCFIND_REGEXP;
	return flags;
}

Int32 UnescapeOctalPairs(char* buffer) {
	const char* in = buffer;
	char* out = buffer;
	while (*in) {
		if (in[0] == '\\' && in[1] == '0' && OctalDigit(in[2]) >= 0 && OctalDigit(in[3]) >= 0) {
			*out++ = static_cast<char>(OctalDigit(in[2]) * 8 + OctalDigit(in[3]));
			in += 4;
		} else {
			*out++ = *in++;
		}
	}
	*out = '\0';
	return static_cast<Int32>(out - buffer);
}

Int32 UnescapeString(char* buffer) {
	const char* in = buffer;
	char* out = buffer;
	while (*in) {
		if (*in == '\\') {
			in += DecodeEscape(in, *out++);
		} else {
			*out++ = *in++;
		}
	}
	*out = '\0';
	return static_cast<Int32>(out - buffer);
}

Int32 PrepareSearchText(std::string& text, bool useEscapes, bool regExp) {
	if (text.empty())
		return 0;
	if (useEscapes) {
		if (regExp)
			UnescapeOctalPairs(&text[0]);
		else
			UnescapeString(&text[0]);
	}
	text.resize(strlen(text.c_str()));
	return static_cast<Int32>(text.size());
}

void CScintillaImpl::ResetLastSearch() {
	lastFindText.clear();
	searchStartPos = 0;
	lastMatchPos = 0;
	lastResult = FindNotFound;
	lastSearchFlags = 0;
	lastSearchDown = true;
}

FindResult CScintillaImpl::FindNext(SearchOptions& options) {
	std::string findText = options.findText;
	if (PrepareSearchText(findText, options.useEscapes, options.regExp) == 0)
		return FindInvalidSearch;

	options.found = false;
	SelectionRange selection;
	GetSelectionRange(selection);
	const Int32 flags = BuildSearchFlags(options);

	bool continuing = false;
	if (options.findText == lastFindText && flags == lastSearchFlags && options.searchDown == lastSearchDown) {
		continuing = lastMatchPos == selection.start;
	} else {
		lastFindText = options.findText;
		lastSearchFlags = flags;
		lastResult = FindNotFound;
		lastMatchPos = -1;
		lastSearchDown = options.searchDown;
	}

	// Down from the selection end; up from the selection start, so that a match ending just
	// there is found (the component steps back over one character itself).
	SetSearchFlags(flags);
	Int32 matchEnd = 0;
	Int32 position = SearchFrom(*this, findText, options,
		options.searchDown ? selection.end : selection.start, matchEnd);
	if (position == -1 && options.wrap)
		position = SearchFrom(*this, findText, options, options.searchDown ? 0 : GetLength(), matchEnd);

	// Every negative answer other than "no match" means the expression could not be used.
	FindResult result = FindNotFound;
	if (position >= 0) {
		if (continuing && lastResult == FindFound && position == searchStartPos) {
			options.found = true;
			lastResult = FindReachedStart;
			lastMatchPos = position;
			return FindReachedStart;
		}
		EnsureRangeVisible(position, matchEnd, true);
		SetSel(position, matchEnd);
		options.found = true;
		result = FindFound;
	} else if (position != -1) {
		result = FindInvalidRegex;
	}

	lastResult = result;
	lastMatchPos = position;
	if (!continuing) {
		GetSelectionRange(selection);
		searchStartPos = selection.start;
	}
	return result;
}

Int32 CScintillaImpl::ReplaceOnce(SearchOptions& options) {
	if (options.found) {
		options.found = false;
		// Only a selection that is still a match is replaced: the flag may be left over from a
		// search in another editor or before the selection moved. Searching it again also
		// gives a regular-expression replacement the groups of this very match.
		std::string findText = options.findText;
		PrepareSearchText(findText, options.useEscapes, options.regExp);
		SelectionRange selection;
		GetSelectionRange(selection);
		if (!GetReadOnly() && SelectionIsMatch(*this, findText, options, selection)) {
			std::string replacement = options.replaceText;
			PrepareSearchText(replacement, options.useEscapes, options.regExp);
			SetTarget(selection.start, selection.end);
			const Int32 inserted = ReplaceTargetWith(*this, replacement, options.regExp);
			if (inserted >= 0)
				SetSel(selection.start + inserted, selection.start);
			else
				ReportAbandonedReplacements(1);
		}
	}
	const FindResult result = FindNext(options);
	return (result == FindFound || result == FindReachedStart) ? 1 : 0;
}

Int32 CScintillaImpl::ReplaceAll(SearchOptions& options) {
	std::string findText = options.findText;
	const Int32 findLength = PrepareSearchText(findText, options.useEscapes, options.regExp);
	if (findLength == 0 || GetReadOnly())
		return 0;

	SelectionRange selection;
	GetSelectionRange(selection);
	const Int32 rangeStart = options.inSelection ? selection.start : (options.wrap ? 0 : selection.start);
	Int32 rangeEnd = options.inSelection ? selection.end : GetLength();
	if (options.inSelection && selection.end <= selection.start)
		return 0;

	std::string replacement = options.replaceText;
	PrepareSearchText(replacement, options.useEscapes, options.regExp);

	SetSearchFlags(BuildSearchFlags(options));
	Int32 matchEnd = 0;
	Int32 position = SearchTarget(*this, findText, rangeStart, rangeEnd, matchEnd);
	// The hook never answers an empty match, so a lone "^" is placed at the range start
	// itself, when that is a line start.
	if (options.regExp && findText == "^" && IsLineStart(*this, rangeStart)) {
		position = rangeStart;
		SetTarget(rangeStart, rangeStart);
	}
	if (position < 0 || position > rangeEnd)
		return 0;

	// Regular-expression replacements are held back while the walk goes on (see
	// PendingReplacements); positions below are those of the text with every edit made.
	std::unique_ptr<PendingReplacements> pending;
	PendingReplacements::ContextRule contextRule = PendingReplacements::ContextRule::ExactBytes;
	Int32 contextBytes = 1;
	if (options.regExp && PendingReplacements::Examine(findText, replacement, contextRule, contextBytes))
		pending = std::make_unique<PendingReplacements>(*this, contextRule, contextBytes);

	const bool anchored = findText.find_first_of("^$") != std::string::npos;
	Int32 count = 0;
	Int32 abandoned = 0;
	Int32 next = position;
	{
		UndoActionScope undo(this);
		while (position >= 0) {
			const Int32 matchStart = GetTargetStart();  // in the document as it is now
			const Int32 matchLength = GetTargetEnd() - matchStart;
			const Int32 inserted = pending ? pending->Add(matchStart, matchLength, replacement)
				: ReplaceTargetWith(*this, replacement, options.regExp);
			if (inserted < 0) {
				// Left as it is; the search goes on behind it.
				++abandoned;
				next = position + std::max(matchLength, 1);
			} else {
				if (matchLength != 0 || inserted != 0)
					++count;
				Int32 step = 0;
				bool last = false;
				if (matchLength == 0) {
					const Int32 behind = GetCharAt(pending ? matchStart : GetTargetEnd());
					if ((next == position && inserted == 0) || behind == '\n' || behind == '\r')
						step = 1;
					last = options.regExp && !anchored;
				}
				if (last)
					break;
				rangeEnd += inserted - matchLength;
				next = position + inserted + step;
			}
			if (next >= rangeEnd)
				break;
			if (pending && !pending->ContextUnchanged(next - pending->Delta()))
				pending->Flush();
			const Int32 shift = pending ? pending->Delta() : 0;
			position = SearchTarget(*this, findText, next - shift, rangeEnd - shift, matchEnd);
			if (position >= 0)
				position += shift;
		}
		if (pending)
			pending->Flush();
		if (!options.keepSelection) {
			if (options.inSelection)
				SetSel(rangeStart, rangeEnd);
			else
				SetSel(next, next);
		}
	}
	if (abandoned > 0)
		ReportAbandonedReplacements(abandoned);
	return count;
}
