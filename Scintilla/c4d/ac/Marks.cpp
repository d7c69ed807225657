// Mark all, select all, the occurrence highlight of the selected word, and the comment test
// of the Search-In filter.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "IndicatorFill.h"
#include "MatchWalk.h"
#include "SciLexer.h"
#include "ScintillaImpl.h"
#include "SearchOptions.h"

namespace {

// The indicator value the marks are filled with.
constexpr Int32 MARK_VALUE = 7;
// Occurrences are marked down to this many lines below the last visible one, so that a line
// scrolled into view already shows its marks.
constexpr Int32 OCCURRENCE_LINES_BELOW_VIEW = 3;

// The C/C++ lexer's comment styles from 15 up: documentation line comment, documentation
// keyword and its error, and the six comment-marker styles 23 to 28. 64 bits wide, so that
// styles 32 to 63 test as no comment.
constexpr std::uint64_t CPP_COMMENT_STYLE_MASK = 0x1F868000u;
// Styles 0 to 3: default, comment, line comment, documentation comment.
constexpr Int32 CPP_FIRST_NON_COMMENT_STYLE = 4;
constexpr Int32 STYLE_MASK_BITS = 64;
// With every other lexer only this style is a comment.
constexpr Int32 OTHER_COMMENT_STYLE = 1;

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

// The C/C++ comment set, also the spell check's for every lexer.
bool IsCppCommentStyle(Int32 style) {
	if (style < 0)
		return false;
	if (style < CPP_FIRST_NON_COMMENT_STYLE)
		return true;
	return style < STYLE_MASK_BITS && ((CPP_COMMENT_STYLE_MASK >> style) & 1u) != 0;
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
	if (lexerId == SCLEX_CPP)
		return IsCppCommentStyle(style);
	return style == OTHER_COMMENT_STYLE;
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
	IndicSetStyle(INDICATOR_OCCURRENCE, INDIC_ROUNDBOX);

	// Only the lines in view and a few below them, so that the cost does not grow with the text.
	const Int32 firstVisible = GetFirstVisibleLine();
	const Int32 firstLine = DocLineFromVisible(firstVisible);
	const Int32 lastLine = std::min(DocLineFromVisible(firstVisible + LinesOnScreen()) + OCCURRENCE_LINES_BELOW_VIEW,
		GetLineCount());
	options.matchCase = true;
	MarkOccurrencesInRange(PositionFromLine(firstLine), PositionFromLine(lastLine), options,
		[this, &selection](Int32 start, Int32 end) {
			if (start != selection.start && end != selection.end)
				IndicatorFillRange(start, end - start);
		});
}
