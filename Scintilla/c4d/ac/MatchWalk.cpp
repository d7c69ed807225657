// The walk over every match of a find text in a range: one walk for mark all, select all,
// the occurrence highlight and the spell check, so that they all find the same matches.
#include "ScintillaImpl.h"
#include "SearchOptions.h"

Int32 CScintillaImpl::WalkMatches(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action) {
	std::string text = options.findText;
	const Int32 length = PrepareSearchText(text, options.useEscapes, options.regExp);
	if (length == 0)
		return -1;
	options.found = false;

	SetSearchFlags(BuildSearchFlags(options));
	SetTarget(start, end);
	Int32 position = SearchInTarget(length, text.c_str());
	// The hook never answers an empty match, so a lone "^" is placed at the range start
	// itself, when that is a line start.
	if (options.regExp && text == "^" && PositionFromLine(LineFromPosition(start)) == start) {
		position = start;
		SetTarget(start, start);
	}

	// Any negative answer ends the walk: -1 no more matches, the others a pattern the hook
	// could not use. A search that answers a position before where it was asked to start
	// would walk forever; it ends the walk too.
	Int32 next = start;
	while (position >= next && position <= end) {
		const Int32 matchStart = GetTargetStart();
		const Int32 matchEnd = GetTargetEnd();
		action(matchStart, matchEnd);
		next = matchEnd > matchStart ? matchEnd : matchEnd + 1;
		if (next >= end)
			return -1;
		SetTarget(next, end);
		position = SearchInTarget(length, text.c_str());
	}
	return position < 0 ? position : -1;
}

Int32 CScintillaImpl::MarkMatchesInRange(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action) {
	return WalkMatches(start, end, options, action);
}

Int32 CScintillaImpl::MarkOccurrencesInRange(Int32 start, Int32 end, SearchOptions& options,
	const MatchAction& action) {
	return WalkMatches(start, end, options, action);
}

Int32 CScintillaImpl::SpellCheckMatchesInRange(Int32 start, Int32 end, SearchOptions& options,
	const MatchAction& action) {
	return WalkMatches(start, end, options, action);
}
