// Mark all, select all, the occurrence highlight of the selected word, and the comment test
// of the Search-In filter.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "IndicatorFill.h"
#include "MatchWalk.h"
#include "ProgramLexerStyles.h"
#include "SciLexer.h"
#include "ScintillaImpl.h"
#include "SearchOptions.h"

namespace {

// The indicator value the marks are filled with.
constexpr Int32 MARK_VALUE = 7;
// Occurrences are marked down to this many lines below the last visible one, so that a line
// scrolled into view already shows its marks.
constexpr Int32 OCCURRENCE_LINES_BELOW_VIEW = 3;
// A line up to this many bytes is searched whole, without measuring which part of it is in
// view: searching it costs less than measuring it.
constexpr Int32 OCCURRENCE_WHOLE_LINE_BYTES = 256;

// The C/C++ lexer's comment styles from 15 up: documentation line comment, documentation
// keyword and its error, and the six comment-marker styles 23 to 28. 64 bits wide, so that
// styles 32 to 63 test as no comment.
constexpr std::uint64_t CPP_COMMENT_STYLE_MASK = 0x1F868000u;
// Styles 0 to 3: default, comment, line comment, documentation comment.
constexpr Int32 CPP_FIRST_NON_COMMENT_STYLE = 4;
constexpr Int32 STYLE_MASK_BITS = 64;

bool IsOneOf(Int32 style, std::initializer_list<Int32> styles) {
	return std::find(styles.begin(), styles.end(), style) != styles.end();
}

void SetUpMarkIndicator(CScintillaImpl& editor, Int32 indicator) {
	editor.SetIndicatorCurrent(indicator);
	editor.SetIndicatorValue(MARK_VALUE);
	editor.IndicSetStyle(indicator, INDIC_ROUNDBOX);
}

void ClearIndicator(CScintillaImpl& editor, Int32 indicator) {
	editor.SetIndicatorCurrent(indicator);
	editor.IndicatorClearRange(0, editor.GetLength());
}

}  // namespace

bool IsCppCommentStyle(Int32 style) {
	if (style < 0)
		return false;
	// A comment in a section an #if leaves out is still a comment.
	if (style < 2 * SCE_C_INACTIVEFLAG)
		style &= ~SCE_C_INACTIVEFLAG;
	if (style < CPP_FIRST_NON_COMMENT_STYLE)
		return true;
	return style < STYLE_MASK_BITS && ((CPP_COMMENT_STYLE_MASK >> style) & 1u) != 0;
}

bool IsLexerCommentStyle(Int32 lexer, Int32 style) {
	switch (lexer) {
	case SCLEX_CPP:
		return IsCppCommentStyle(style);
	case SCLEX_PYTHON:
		return IsOneOf(style, {SCE_P_COMMENTLINE, SCE_P_COMMENTBLOCK, SCE_P_COMMENTBANG, SCE_P_COMMENTQUESTION,
			SCE_P_COMMENTCROSS, SCE_P_COMMENTTODO, SCE_P_COMMENTHACK, SCE_P_COMMENTUNDONE});
	case SCLEX_HTML:
		// Comments of the page and of the scripts the lexer follows inside it.
		return IsOneOf(style, {SCE_H_COMMENT, SCE_H_XCCOMMENT, SCE_H_SGML_COMMENT, SCE_H_SGML_1ST_PARAM_COMMENT,
			SCE_HJ_COMMENT, SCE_HJ_COMMENTLINE, SCE_HJ_COMMENTDOC, SCE_HJA_COMMENT, SCE_HJA_COMMENTLINE,
			SCE_HJA_COMMENTDOC, SCE_HB_COMMENTLINE, SCE_HBA_COMMENTLINE, SCE_HP_COMMENTLINE, SCE_HPA_COMMENTLINE,
			SCE_HPHP_COMMENT, SCE_HPHP_COMMENTLINE});
	case SCLEX_LUA:
		return IsOneOf(style, {SCE_LUA_COMMENT, SCE_LUA_COMMENTLINE, SCE_LUA_COMMENTDOC});
	case SCLEX_PERL:
		return style == SCE_PL_COMMENTLINE;
	case SCLEX_REGEXP:
		return style == SCE_REGEXP_COMMENT;
	case SCLEX_CONTAINER:
		// Plain text has no code: all of it is prose, as a comment is.
		return true;
	default:
		// Error lists, and any lexer whose comments are not known, have none.
		return false;
	}
}

WalkStep CScintillaImpl::WalkMatches(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action) {
	std::string text = options.findText;
	if (PrepareSearchText(text, options.useEscapes, options.regExp) == 0)
		return WalkStep::End;
	options.found = false;
	MatchWalk walk(*this, text, BuildSearchFlags(options), start, end);
	Int32 matchStart = 0;
	Int32 matchEnd = 0;
	WalkStep step = WalkStep::End;
	while ((step = walk.Next(matchStart, matchEnd)) == WalkStep::Match)
		action(matchStart, matchEnd);
	MatchWalk::Report(step, text);
	lastWalk = step;
	return step;
}

WalkStep CScintillaImpl::MarkMatchesInRange(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action) {
	return WalkMatches(start, end, options, action);
}

WalkStep CScintillaImpl::MarkOccurrencesInRange(Int32 start, Int32 end, SearchOptions& options,
	const MatchAction& action) {
	return WalkMatches(start, end, options, action);
}

WalkStep CScintillaImpl::SpellCheckMatchesInRange(Int32 start, Int32 end, SearchOptions& options,
	const MatchAction& action) {
	return WalkMatches(start, end, options, action);
}

bool CScintillaImpl::IsCommentStyle(Int32 style) const {
	return IsLexerCommentStyle(lexerId, style);
}

void CScintillaImpl::StyleUpTo(Int32 end) {
	// The component styles lazily, up to what it has painted: text below the view, or just
	// typed, may still carry no style or an old one. Style 0 counts as a comment in C/C++.
	const Int32 styled = GetEndStyled();
	if (GetLexer() == SCLEX_CONTAINER || styled >= end)
		return;
	Colourise(PositionFromLine(LineFromPosition(styled)), end);
}

bool CScintillaImpl::PassesSearchIn(Int32 position, Int32 searchIn) {
	switch (searchIn) {
	case SearchInExcludeComments:
		return !IsCommentStyle(GetStyleAt(position));
	case SearchInCommentsOnly:
		return IsCommentStyle(GetStyleAt(position));
	default:
		return true;
	}
}

void CScintillaImpl::ClearMarks() {
	for (Int32 indicator : {INDICATOR_SPELLING, INDICATOR_MARK_A, INDICATOR_MARK_B})
		ClearIndicator(*this, indicator);
}

namespace {

// The marks of a mark all, gathered during its walk and made only when the walk got through.
struct PendingMark {
	Int32 start;
	Int32 end;
	Int32 indicator;
};

void FillMarks(CScintillaImpl& editor, const std::vector<PendingMark>& marks) {
	editor.ClearMarks();
	SetUpMarkIndicator(editor, INDICATOR_MARK_B);
	SetUpMarkIndicator(editor, INDICATOR_MARK_A);
	IndicatorFill fill(editor);
	for (const PendingMark& mark : marks) {
		fill.Use(mark.indicator, MARK_VALUE);
		fill.Fill(mark.start, mark.end - mark.start);
	}
	fill.Notify();
}

}  // namespace

Int32 CScintillaImpl::MarkAll(SearchOptions& options) {
	lexerId = GetLexer();
	const Int32 length = GetLength();
	if (options.searchIn != SearchInWholeText)
		StyleUpTo(length);

	// The indicators alternate over every match, also over the ones Search-In skips.
	bool first = true;
	std::vector<PendingMark> marks;
	const WalkStep step = MarkMatchesInRange(0, length, options, [this, &options, &first, &marks](Int32 start, Int32 end) {
		const Int32 indicator = first ? INDICATOR_MARK_A : INDICATOR_MARK_B;
		first = !first;
		if (PassesSearchIn(start, options.searchIn))
			marks.push_back({start, end, indicator});
	});
	// A partial set of marks would pass for all of them.
	if (step != WalkStep::End)
		return 0;
	FillMarks(*this, marks);
	matchCount = static_cast<Int32>(marks.size());
	return matchCount;
}

Int32 CScintillaImpl::MarkRanges(const std::vector<std::pair<Int32, Int32>>& ranges) {
	std::vector<PendingMark> marks;
	for (const auto& [start, end] : ranges) {
		if (end > start)
			marks.push_back({start, end, marks.size() % 2 == 0 ? INDICATOR_MARK_A : INDICATOR_MARK_B});
	}
	FillMarks(*this, marks);
	matchCount = static_cast<Int32>(marks.size());
	return matchCount;
}

Int32 CScintillaImpl::SelectAllMatches(SearchOptions& options) {
	lexerId = GetLexer();
	const Int32 length = GetLength();
	if (options.searchIn != SearchInWholeText)
		StyleUpTo(length);

	// The walk gives the matches in order and apart, so they are made selections in one go.
	std::vector<std::pair<Int32, Int32>> selections;
	if (WalkMatches(0, length, options, [this, &options, &selections](Int32 start, Int32 end) {
			if (PassesSearchIn(start, options.searchIn))
				selections.emplace_back(start, end);
		}) != WalkStep::End)
		return 0;
	// The first match takes the place of the empty selection at 0 instead of joining it:
	// typing into the selections would otherwise also insert at the start of the text.
	SetSel(0, 0);
	editor.SetOrderedSelections(selections);
	matchCount = static_cast<Int32>(selections.size());
	return matchCount;
}

void CScintillaImpl::HighlightSelectionOccurrences() {
	ClearIndicator(*this, INDICATOR_OCCURRENCE);
	if (GetSelections() > 1)
		return;
	SelectionRange selection;
	GetSelectionRange(selection);
	if (selection.end <= selection.start || LineFromPosition(selection.start) != LineFromPosition(selection.end))
		return;
	SearchOptions options;
	options.findText = GetSelTextString();
	if (options.findText.find_first_of(" \t") != std::string::npos)
		return;

	SetIndicatorValue(MARK_VALUE);
	// Setting a style makes the component measure all text anew at the next paint (and here):
	// only when it is another.
	if (IndicGetStyle(INDICATOR_OCCURRENCE) != INDIC_ROUNDBOX)
		IndicSetStyle(INDICATOR_OCCURRENCE, INDIC_ROUNDBOX);

	// Only what is in view (and a few lines below it), so that the cost does not grow with the
	// text nor with the length of its lines: of a long line only the part in view is searched,
	// widened by the word's length less one so that a word cut by an edge is still found.
	const Int32 firstVisible = GetFirstVisibleLine();
	const Int32 firstLine = DocLineFromVisible(firstVisible);
	const Int32 lastLine = std::min(DocLineFromVisible(firstVisible + LinesOnScreen()) + OCCURRENCE_LINES_BELOW_VIEW,
		GetLineCount());
	const Int32 lastDisplayLine = firstVisible + LinesOnScreen() + OCCURRENCE_LINES_BELOW_VIEW - 1;
	const Int32 reach = static_cast<Int32>(options.findText.size()) - 1;
	options.matchCase = true;
	const MatchAction mark = [this, &selection](Int32 start, Int32 end) {
		if (start != selection.start && end != selection.end)
			IndicatorFillRange(start, end - start);
	};
	// Neighbouring lines that are searched whole are searched in one walk.
	Int32 rangeStart = -1;
	Int32 rangeEnd = -1;
	for (Int32 line = firstLine; line < lastLine; ++line) {
		const Int32 lineStart = PositionFromLine(line);
		const Int32 lineEnd = GetLineEndPosition(line);
		Int32 start = lineStart;
		Int32 end = lineEnd;
		if (lineEnd - lineStart > OCCURRENCE_WHOLE_LINE_BYTES) {
			editor.ShownPartOfLine(line, lastDisplayLine, start, end);
			if (start == end)
				continue;
			start = std::max(start - reach, lineStart);
			end = std::min(end + reach, lineEnd);
		}
		if (rangeStart >= 0 && start == lineStart && rangeEnd == PositionFromLine(line)) {
			rangeEnd = end == lineEnd ? PositionFromLine(line + 1) : end;
			continue;
		}
		if (rangeStart >= 0)
			MarkOccurrencesInRange(rangeStart, rangeEnd, options, mark);
		rangeStart = start;
		rangeEnd = end == lineEnd ? PositionFromLine(line + 1) : end;
	}
	if (rangeStart >= 0)
		MarkOccurrencesInRange(rangeStart, rangeEnd, options, mark);
}
