// Find and replace in one editor, through the editing component's target search.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "MatchWalk.h"
#include "PCRERegexSearch.h"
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

// Whether the selection is exactly the match a walk from its start finds first. For a regular
// expression the hook then holds that match's groups.
bool SelectionIsMatch(CScintillaImpl& editor, const std::string& findText, const SearchOptions& options,
	const SelectionRange& selection) {
	if (findText.empty() || selection.end < selection.start)
		return false;
	MatchWalk walk(editor, findText, BuildSearchFlags(options), selection.start, editor.GetLength());
	Int32 start = 0;
	Int32 end = 0;
	// An empty match there may come first and the selected one after it, from the same place.
	for (int step = 0; step < 2 && walk.Next(start, end) == WalkStep::Match && start == selection.start; ++step) {
		if (end == selection.end)
			return true;
	}
	return false;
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

// The number of line ends in `length` bytes at `text`, as the component counts them: LF,
// CR LF and a lone CR.
Int32 CountLineEnds(const char* text, Int32 length) {
	Int32 count = 0;
	for (Int32 i = 0; i < length; ++i) {
		if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == length || text[i + 1] != '\n')))
			++count;
	}
	return count;
}

// The replacements of a replace all, gathered while the walk reads the unchanged text and
// made afterwards as few edits: consecutive replacements join into one chunk that one edit
// replaces whole, text between them included, so that a large replace all costs about a copy
// of the text rather than an edit per match. A chunk never reaches across the start of a line
// that holds markers or is folded away or folded up: such a line would lose them when its line
// start is deleted and inserted again.
class ChunkedReplacement {
public:
	// With `keepSelections` the selections besides the main one are left to the edits to move,
	// so no edit takes more text than the matches need; nor with lines that keep line state,
	// as the whole text replaced would lose all of it.
	ChunkedReplacement(CScintillaImpl& editor, Scintilla::Document* document, Int32 rangeEnd, bool keepSelections)
		: m_editor(editor),
		  m_document(document),
		  m_text(document->BufferPointer()),
		  m_rangeEnd(rangeEnd),
		  m_allLinesVisible(editor.SendEditorMessage(SCI_GETALLLINESVISIBLE, 0, 0) != 0),
		  m_wholeTextAllowed(!keepSelections && !HasLineState()),
		  m_topLine(editor.GetFirstVisibleLine()),
		  m_topLineStart(editor.PositionFromLine(editor.DocLineFromVisible(m_topLine))) {}

	// Replaces [start, end) of the unchanged text by `length` bytes at `text`.
	void Add(Int32 start, Int32 end, const char* text, Int32 length) {
		++m_count;
		m_replaced.push_back({start, end, length});
		if (start < m_topLineStart)
			m_linesAddedAboveView += CountLineEnds(text, length) - CountLineEnds(m_text + start, end - start);
		if (!m_chunks.empty()) {
			Chunk& chunk = m_chunks.back();
			if (!KeepsLineState(chunk.end, start)) {
				chunk.text.append(m_text + chunk.end, static_cast<size_t>(start - chunk.end));
				chunk.text.append(text, static_cast<size_t>(length));
				chunk.end = end;
				return;
			}
		}
		// A first chunk of a text without line state to keep takes the text before it along
		// when that is short, so that it may become the whole text (Apply).
		const Int32 before = m_chunks.empty() && m_wholeTextAllowed && start <= (m_rangeEnd - start) / WHOLE_TEXT_SHARE
			? start
			: 0;
		m_chunks.push_back({start - before, end, std::string()});
		// Room for the rest of the text and some growth: a chunk usually runs to the end.
		const size_t rest = static_cast<size_t>(std::max(m_rangeEnd - start, 0));
		m_chunks.back().text.reserve(static_cast<size_t>(before) + rest + rest / 8 + static_cast<size_t>(length));
		m_chunks.back().text.append(m_text, static_cast<size_t>(before));
		m_chunks.back().text.append(text, static_cast<size_t>(length));
	}

	// Makes the edits, first to last; answers how much longer the text became. One chunk that
	// covers nearly all the text becomes a replacement of the whole text, which the component
	// makes without looking for the line ends of the text it removes.
	Int32 Apply() {
		const Int32 length = m_editor.GetLength();
		if (m_chunks.size() == 1 && m_chunks[0].start == 0 && m_wholeTextAllowed) {
			Chunk& chunk = m_chunks[0];
			if (length - chunk.end <= chunk.end / WHOLE_TEXT_SHARE) {
				chunk.text.append(m_text + chunk.end, static_cast<size_t>(length - chunk.end));
				chunk.end = length;
			}
		}
		const std::vector<IndicatorRun> runs = IndicatorsBetweenMatches();
		Int32 shift = 0;
		for (const Chunk& chunk : m_chunks) {
			m_editor.SetTarget(chunk.start + shift, chunk.end + shift);
			m_editor.ReplaceTarget(static_cast<Int32>(chunk.text.size()), chunk.text.data());
			shift += static_cast<Int32>(chunk.text.size()) - (chunk.end - chunk.start);
		}
		RestoreIndicators(runs);
		return shift;
	}

	// Scrolls the view back to the text it showed: an edit above the view moves the view's
	// first line by the lines it adds, which an edit per match does, but one edit across the
	// view's first line would move it elsewhere.
	void RestoreView() {
		m_editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, std::max(0, m_topLine + m_linesAddedAboveView), 0);
	}

	Int32 Count() const { return m_count; }

	// Where each replacement is in the text after Apply, in order.
	std::vector<std::pair<Int32, Int32>> ReplacedRanges() const {
		std::vector<std::pair<Int32, Int32>> ranges;
		ranges.reserve(m_replaced.size());
		Int32 shift = 0;
		for (const Replaced& replaced : m_replaced) {
			ranges.emplace_back(replaced.start + shift, replaced.start + shift + replaced.length);
			shift += replaced.length - (replaced.end - replaced.start);
		}
		return ranges;
	}

	// Where a position of the unchanged text is after the replacements, as the component
	// moves it when each match is replaced by an edit of its own: a position inside a match
	// or at its end goes to the match's start.
	Int32 MovedPosition(Int32 position) const {
		Int32 shift = 0;
		for (const Replaced& replaced : m_replaced) {
			if (position <= replaced.start)
				break;
			if (position <= replaced.end)
				return replaced.start + shift;
			shift += replaced.length - (replaced.end - replaced.start);
		}
		return position + shift;
	}

private:
	struct Chunk {
		Int32 start;
		Int32 end;
		std::string text;
	};
	struct Replaced {
		Int32 start;
		Int32 end;
		Int32 length;
	};
	// The next line at or after some line that holds a marker (or is a contracted fold
	// header), kept as its line start, so that most checks compare positions only.
	struct NextLine {
		Int32 line = -1;
		Int32 start = -1;
	};

	// An indicator's run of one value over text that no match touches, where it is after the
	// replacements.
	struct IndicatorRun {
		Int32 indicator;
		Int32 value;
		Int32 start;
		Int32 end;
	};

	// The indicators (marks, spelling) over the text between the matches of each chunk, which
	// an edit per match would leave where they are but the chunk's edit removes.
	std::vector<IndicatorRun> IndicatorsBetweenMatches() {
		std::vector<IndicatorRun> runs;
		for (Int32 indicator = 0; indicator <= INDIC_MAX; ++indicator) {
			size_t replaced = 0;
			Int32 shift = 0;
			for (const Chunk& chunk : m_chunks) {
				for (Int32 position = chunk.start; position < chunk.end;) {
					const Int32 runEnd = std::min(chunk.end, static_cast<Int32>(m_editor.SendEditorMessage(
						SCI_INDICATOREND, static_cast<uptr_t>(indicator), position)));
					if (runEnd <= position)
						break;
					const Int32 value = static_cast<Int32>(
						m_editor.SendEditorMessage(SCI_INDICATORVALUEAT, static_cast<uptr_t>(indicator), position));
					if (value != 0)
						AddUnchangedPieces(indicator, value, position, runEnd, replaced, shift, runs);
					position = runEnd;
				}
			}
		}
		return runs;
	}

	// The pieces of [start, end) outside the replaced matches, moved as those replacements move
	// them. `replaced` and `shift` follow the matches as the runs go forwards.
	void AddUnchangedPieces(Int32 indicator, Int32 value, Int32 start, Int32 end, size_t& replaced, Int32& shift,
		std::vector<IndicatorRun>& runs) const {
		Int32 from = start;
		while (from < end) {
			while (replaced < m_replaced.size() && m_replaced[replaced].end <= from) {
				shift += m_replaced[replaced].length - (m_replaced[replaced].end - m_replaced[replaced].start);
				++replaced;
			}
			const Int32 pieceEnd = replaced < m_replaced.size() ? std::min(end, m_replaced[replaced].start) : end;
			if (pieceEnd > from)
				runs.push_back({indicator, value, from + shift, pieceEnd + shift});
			if (replaced >= m_replaced.size())
				return;
			from = std::max(pieceEnd, m_replaced[replaced].end);
		}
	}

	void RestoreIndicators(const std::vector<IndicatorRun>& runs) {
		if (runs.empty())
			return;
		const Int32 current = static_cast<Int32>(m_editor.SendEditorMessage(SCI_GETINDICATORCURRENT, 0, 0));
		const Int32 currentValue = static_cast<Int32>(m_editor.SendEditorMessage(SCI_GETINDICATORVALUE, 0, 0));
		for (const IndicatorRun& run : runs) {
			m_editor.SetIndicatorCurrent(run.indicator);
			m_editor.SetIndicatorValue(run.value);
			m_editor.IndicatorFillRange(run.start, run.end - run.start);
		}
		m_editor.SetIndicatorCurrent(current);
		m_editor.SetIndicatorValue(currentValue);
	}

	// Whether any line must keep its line state; then every chunk stays between such lines.
	bool HasLineState() {
		return !m_allLinesVisible || m_editor.MarkerNext(0, ALL_MARKERS) >= 0
			|| m_editor.SendEditorMessage(SCI_CONTRACTEDFOLDNEXT, 0, 0) >= 0;
	}

	// Whether a line starts in (from, to] that must keep its line state.
	bool KeepsLineState(Int32 from, Int32 to) {
		if (Holds(m_nextMarked, SCI_MARKERNEXT, ALL_MARKERS, from, to)
			|| Holds(m_nextContracted, SCI_CONTRACTEDFOLDNEXT, 0, from, to))
			return true;
		if (m_allLinesVisible)
			return false;
		const Int32 lastLine = m_document->LineFromPosition(to);
		for (Int32 line = m_document->LineFromPosition(from) + 1; line <= lastLine; ++line) {
			if (!m_editor.GetLineVisible(line))
				return true;
		}
		return false;
	}

	// Whether the next line that `message` finds from the line after `from` starts at or
	// before `to`. Checks go forwards through the text, so the answer is found again only when
	// the walk has passed it.
	bool Holds(NextLine& next, UInt32 message, Int32 mask, Int32 from, Int32 to) {
		if (next.line == NONE)
			return false;
		if (next.start <= from) {
			const Int32 line = static_cast<Int32>(
				m_editor.SendEditorMessage(message, static_cast<uptr_t>(m_document->LineFromPosition(from) + 1), mask));
			if (line < 0) {
				next.line = NONE;
				return false;
			}
			next.line = line;
			next.start = m_editor.PositionFromLine(line);
		}
		return next.start <= to;
	}

	static constexpr Int32 NONE = std::numeric_limits<Int32>::max();
	static constexpr Int32 ALL_MARKERS = -1;
	// The text outside the matches that a replacement of the whole text may take along: at
	// most this share of it.
	static constexpr Int32 WHOLE_TEXT_SHARE = 4;

	CScintillaImpl& m_editor;
	Scintilla::Document* m_document;
	// The unchanged text, which the walk reads in place too.
	const char* m_text;
	Int32 m_rangeEnd;
	bool m_allLinesVisible;
	bool m_wholeTextAllowed;
	Int32 m_topLine;
	Int32 m_topLineStart;
	Int32 m_linesAddedAboveView = 0;
	std::vector<Chunk> m_chunks;
	std::vector<Replaced> m_replaced;
	Int32 m_count = 0;
	NextLine m_nextMarked;
	NextLine m_nextContracted;
};

void ReportAbandonedReplacements(Int32 count) {
	PrintString("Replace: the replacement refers to a group the match does not have; matches left unchanged:",
		count);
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
	reachedStartAt = -1;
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

	// Down from the selection end, going on behind the match found last (an empty one is not
	// found again); up to the selection start, so that a match ending just there is found.
	Int32 matchStart = 0;
	Int32 matchEnd = 0;
	WalkStep step = WalkStep::End;
	// A non-empty match where the empty one just found was is another match, even at the
	// position the cycle began with.
	bool retried = false;
	// One budget for the search and its wrap to the other end.
	RegexWalkBudget budget;
	if (options.searchDown) {
		MatchWalk walk(*this, findText, flags, selection.end, GetLength(), budget);
		// After the return to the first match was reported with an empty match selected, the
		// next step goes on behind that match, as it does behind a non-empty one.
		const bool behindReachedStart = lastResult == FindReachedStart && selection.start == selection.end
			&& selection.start == reachedStartAt;
		if ((continuing && (lastResult == FindFound || lastResult == FindReachedStart)) || behindReachedStart)
			walk.ResumeAfter(selection.start, selection.end);
		step = walk.Next(matchStart, matchEnd);
		retried = walk.Retried();
		if (step == WalkStep::End && options.wrap) {
			MatchWalk fromStart(*this, findText, flags, 0, GetLength(), budget);
			step = fromStart.Next(matchStart, matchEnd);
		}
	} else {
		step = FindLastMatch(*this, findText, flags, selection.start, false, matchStart, matchEnd, budget);
		if (step == WalkStep::End && options.wrap)
			step = FindLastMatch(*this, findText, flags, GetLength(), true, matchStart, matchEnd, budget);
	}

	FindResult result = FindNotFound;
	Int32 position = -1;
	switch (step) {
	case WalkStep::Match:
		position = matchStart;
		if (continuing && lastResult == FindFound && position == searchStartPos && !retried) {
			options.found = true;
			lastResult = FindReachedStart;
			lastMatchPos = position;
			reachedStartAt = selection.start == selection.end ? selection.start : -1;
			return FindReachedStart;
		}
		EnsureRangeVisible(matchStart, matchEnd, true);
		SetSel(matchStart, matchEnd);
		options.found = true;
		result = FindFound;
		break;
	case WalkStep::End:
		break;
	case WalkStep::InvalidPattern:
		position = PCRERegexSearch::kInvalidPattern;
		result = FindInvalidRegex;
		break;
	case WalkStep::TooComplex:
		MatchWalk::Report(step, findText);
		position = PCRERegexSearch::kTooComplex;
		result = FindTooComplex;
		break;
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
	abandonedReplacements = 0;
	replacedRanges.clear();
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
			if (inserted >= 0) {
				SetSel(selection.start + inserted, selection.start);
				replacedRanges.emplace_back(selection.start, selection.start + inserted);
			} else {
				abandonedReplacements = 1;
				ReportAbandonedReplacements(1);
			}
		}
	}
	const FindResult result = FindNext(options);
	return (result == FindFound || result == FindReachedStart) ? 1 : 0;
}

Int32 CScintillaImpl::ReplaceAll(SearchOptions& options) {
	lastWalk = WalkStep::End;
	abandonedReplacements = 0;
	replacedRanges.clear();
	std::string findText = options.findText;
	const Int32 findLength = PrepareSearchText(findText, options.useEscapes, options.regExp);
	if (findLength == 0 || GetReadOnly())
		return 0;

	SelectionRange selection;
	GetSelectionRange(selection);
	const Int32 rangeStart = options.inSelection ? selection.start : (options.wrap ? 0 : selection.start);
	const Int32 rangeEnd = options.inSelection ? selection.end : GetLength();
	if (options.inSelection && selection.end <= selection.start)
		return 0;

	std::string replacement = options.replaceText;
	PrepareSearchText(replacement, options.useEscapes, options.regExp);

	// Every match is found in the text as it is, as PCRE's global matching finds them, with its
	// replacement expanded at once; the edits are made after the walk.
	Scintilla::Document* document = reinterpret_cast<Scintilla::Document*>(GetDocPointer());
	const bool oneSelection = SendEditorMessage(SCI_GETSELECTIONS, 0, 0) == 1;
	ChunkedReplacement edits(*this, document, rangeEnd, options.keepSelection && !oneSelection);
	Int32 abandoned = 0;
	Int32 walkedEnd = -1;
	MatchWalk walk(*this, findText, BuildSearchFlags(options), rangeStart, rangeEnd);
	Int32 matchStart = 0;
	Int32 matchEnd = 0;
	WalkStep step;
	while ((step = walk.Next(matchStart, matchEnd)) == WalkStep::Match) {
		walkedEnd = matchEnd;
		if (!options.regExp) {
			edits.Add(matchStart, matchEnd, replacement.data(), static_cast<Int32>(replacement.size()));
			continue;
		}
		int length = static_cast<int>(replacement.size());
		const char* substituted = document->SubstituteByPosition(replacement.c_str(), &length);
		if (!substituted)
			++abandoned;  // left as it is
		else if (length > 0 || matchEnd > matchStart)
			edits.Add(matchStart, matchEnd, substituted, length);
	}
	if (step != WalkStep::End) {
		MatchWalk::Report(step, findText);
		lastWalk = step;
		return 0;
	}
	abandonedReplacements = abandoned;
	if (walkedEnd < 0)
		return 0;

	{
		UndoActionScope undo(this);
		const Int32 anchor = GetAnchor();
		const Int32 caret = GetCurrentPos();
		const Int32 shift = edits.Apply();
		edits.RestoreView();
		if (!options.keepSelection) {
			if (options.inSelection)
				SetSel(rangeStart, rangeEnd + shift);
			else
				SetSel(walkedEnd + shift, walkedEnd + shift);
		} else if (oneSelection) {
			// As the replacements leave it one by one, which the few edits that make them would
			// not; like them without scrolling to it.
			SendEditorMessage(SCI_SETSELECTION, static_cast<uptr_t>(edits.MovedPosition(caret)), edits.MovedPosition(anchor));
		}
	}
	replacedRanges = edits.ReplacedRanges();
	if (abandoned > 0)
		ReportAbandonedReplacements(abandoned);
	return edits.Count();
}
