// The one way every command walks the matches of a find text in a range of an editor's text:
// find next, replace all, mark all, select all and the spell check's word pass all see the
// same matches.
//
// A regular expression gives what PCRE's own global matching gives over the range: each
// search starts where the last match ended; after an empty match the search there must find
// a non-empty match that begins at that very place, and when there is none the walk moves on
// by one character (CR LF counting as one). A plain text is found with the editing component's
// word rules, reading the text in place; ignoring case, it folds letters of every script as
// the regular expression's caseless matching does, so that plain and regex search agree. The walk leaves the
// editor's target alone.
#ifndef MATCHWALK_H
#define MATCHWALK_H

#include <string>

#include "c4d.h"
#include "RegexWalkBudget.h"

class CScintillaImpl;

namespace Scintilla {
class Document;
}

// The outcome of one step of a walk.
enum class WalkStep {
	Match,
	// No further match in the range.
	End,
	// The regular expression does not compile (the hook has printed why).
	InvalidPattern,
	// The regular expression backtracks beyond the match limit on this text, or the walk's
	// searches together took more than its budget.
	TooComplex,
};

class MatchWalk {
public:
	// Walks [start, end] of the editor's text for the prepared find text with the component's
	// search flags (BuildSearchFlags).
	MatchWalk(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 start, Int32 end);
	// The same, taking its regular-expression searches from `budget`, which walks of the same
	// command share.
	MatchWalk(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 start, Int32 end,
		RegexWalkBudget& budget);

	// Goes on as if [matchStart, matchEnd) had just been found.
	void ResumeAfter(Int32 matchStart, Int32 matchEnd);

	// Where the walk stands between two steps; a walk resumed there takes the same next step.
	struct Resume {
		Int32 position;
		bool afterEmpty;
	};
	Resume Position() const { return {m_position, m_afterEmpty}; }
	void ResumeAt(const Resume& resume) {
		m_position = resume.position;
		m_afterEmpty = resume.afterEmpty;
	}

	// The next match, [matchStart, matchEnd). For a regular expression the hook holds its
	// groups for a replacement (the document's SubstituteByPosition, SCI_REPLACETARGETRE).
	WalkStep Next(Int32& matchStart, Int32& matchEnd);

	// Whether the last match was found by the retry after an empty match: a non-empty match
	// that begins where that empty one was.
	bool Retried() const { return m_retried; }

	// Says on the console why a walk ended without its matches; nothing for Match and End.
	static void Report(WalkStep step, const std::string& findText);

private:
	WalkStep SearchRegex(Int32 from, bool notEmptyAtStart, Int32& matchStart, Int32& matchEnd);
	WalkStep SearchPlain(Int32 from, Int32& matchStart, Int32& matchEnd);
	Int32 CharacterAfter(Int32 position);

	RegexWalkBudget m_ownBudget;
	RegexWalkBudget& m_budget;
	CScintillaImpl& m_editor;
	Scintilla::Document* m_document;
	const std::string& m_findText;
	Int32 m_flags;
	Int32 m_end;
	Int32 m_position;
	bool m_afterEmpty = false;
	bool m_retried = false;
	// A plain text whose case is ignored as the regular-expression hook ignores it.
	bool m_caselessLiteral = false;
	// The plain text folded as the component compares it, and its skip table.
	std::string m_folded;
	Int32 m_skip[256] = {};
};

// The last match of the walk over the text that starts before `limit` and ends at or before
// it (an empty match at `limit` itself counts with `emptyAtLimit`). A regular expression is
// walked from the start of the text, and the walk's matches are kept until the text changes,
// so that stepping up through a document stays linear; a plain text is searched backwards
// from the limit.
WalkStep FindLastMatch(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 limit,
	bool emptyAtLimit, Int32& matchStart, Int32& matchEnd, RegexWalkBudget& budget);

#endif
