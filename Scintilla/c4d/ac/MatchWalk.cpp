#include "MatchWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PCRERegexSearch.h"
#include "ScintillaImpl.h"
#include "String4DHelper.h"

namespace {

bool IsContinuationByte(char c) {
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// ASCII case folding, for find texts whose letters have only ASCII case partners.
char FoldCase(char c) {
	return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The component's word rules for a whole-word match of [start, end): each end lies on a
// change between character classes, and the match's own edge characters are word or
// punctuation characters.
bool IsWordStartAt(Scintilla::Document* doc, const char* text, Int32 position) {
	if (position <= 0)
		return true;
	const Scintilla::CharClassify::cc here = doc->WordCharClass(static_cast<unsigned char>(text[position]));
	return (here == Scintilla::CharClassify::ccWord || here == Scintilla::CharClassify::ccPunctuation)
		&& here != doc->WordCharClass(static_cast<unsigned char>(text[position - 1]));
}

bool IsWordEndAt(Scintilla::Document* doc, const char* text, Int32 length, Int32 position) {
	if (position >= length)
		return true;
	const Scintilla::CharClassify::cc before = doc->WordCharClass(static_cast<unsigned char>(text[position - 1]));
	return (before == Scintilla::CharClassify::ccWord || before == Scintilla::CharClassify::ccPunctuation)
		&& before != doc->WordCharClass(static_cast<unsigned char>(text[position]));
}

// Whether `folded` (already folded when the case is ignored) is at `position` as the component
// finds a plain text: from a character's start, in whole words with `wholeWord`.
bool PlainMatchAt(Scintilla::Document* doc, const char* text, Int32 length, Int32 position, const std::string& folded,
	bool matchCase, bool wholeWord) {
	const Int32 size = static_cast<Int32>(folded.size());
	if (IsContinuationByte(text[position]))
		return false;
	if (matchCase) {
		if (memcmp(text + position, folded.data(), folded.size()) != 0)
			return false;
	} else {
		for (Int32 i = 0; i < size; ++i) {
			if (FoldCase(text[position + i]) != folded[i])
				return false;
		}
	}
	return !wholeWord || (IsWordStartAt(doc, text, position) && IsWordEndAt(doc, text, length, position + size));
}

Scintilla::Document* DocumentOf(CScintillaImpl& editor) {
	return reinterpret_cast<Scintilla::Document*>(editor.GetDocPointer());
}

// Whether a plain text ignoring case must be compared as the regular expression's caseless
// matching compares it: non-ASCII letters have case partners of every script, some of another
// length in bytes, and "k" and "s" have non-ASCII ones (the Kelvin sign, the long s). Any
// other ASCII letter's only partner is its ASCII other case, which the byte scan folds.
bool NeedsUnicodeFolding(const std::string& text) {
	for (const char c : text) {
		if (static_cast<unsigned char>(c) >= 0x80 || c == 'k' || c == 'K' || c == 's' || c == 'S')
			return true;
	}
	return false;
}

// A plain text found with its case ignored as the regular-expression hook ignores it: a
// literal compiled with Unicode caseless matching. Text that is not UTF-8 is matched around.
// The last one is kept, as find next makes a walk for every step.
class CaselessLiteral {
public:
	~CaselessLiteral() { Release(); }

	// The compiled literal for `text`, or null when it cannot be one (`text` is not UTF-8).
	static CaselessLiteral* For(const std::string& text) {
		static CaselessLiteral last;
		if (!last.m_code || last.m_text != text) {
			last.Release();
			last.m_text = text;
			int errorCode = 0;
			PCRE2_SIZE errorOffset = 0;
			last.m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
				PCRE2_LITERAL | PCRE2_CASELESS | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
			if (!last.m_code)
				return nullptr;
			pcre2_jit_compile(last.m_code, PCRE2_JIT_COMPLETE);
			last.m_matchData = pcre2_match_data_create(1, nullptr);
			if (!last.m_matchData) {
				last.Release();
				return nullptr;
			}
		}
		return &last;
	}

	// The first occurrence in subject[from, length).
	bool Find(const char* subject, Int32 length, Int32 from, Int32& start, Int32& end) {
		if (from > length)
			return false;
		const int result = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject), static_cast<PCRE2_SIZE>(length),
			static_cast<PCRE2_SIZE>(from), 0, m_matchData, nullptr);
		if (result < 0)
			return false;
		const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_matchData);
		start = static_cast<Int32>(vector[0]);
		end = static_cast<Int32>(vector[1]);
		return true;
	}

private:
	void Release() {
		pcre2_match_data_free(m_matchData);
		pcre2_code_free(m_code);
		m_matchData = nullptr;
		m_code = nullptr;
	}

	std::string m_text;
	pcre2_code* m_code = nullptr;
	pcre2_match_data* m_matchData = nullptr;
};

// The first whole-word-checked occurrence of the literal in [from, end).
bool FindCaseless(Scintilla::Document* doc, CaselessLiteral& literal, const char* text, Int32 length, Int32 from, Int32 end,
	bool wholeWord, Int32& matchStart, Int32& matchEnd) {
	while (literal.Find(text, end, from, matchStart, matchEnd)) {
		if (matchEnd > matchStart
			&& (!wholeWord || (IsWordStartAt(doc, text, matchStart) && IsWordEndAt(doc, text, length, matchEnd))))
			return true;
		from = matchStart + 1;
	}
	return false;
}

}  // namespace

MatchWalk::MatchWalk(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 start, Int32 end)
	: MatchWalk(editor, findText, flags, start, end, m_ownBudget) {}

MatchWalk::MatchWalk(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 start, Int32 end,
	RegexWalkBudget& budget)
	: m_budget(budget),
	  m_editor(editor),
	  m_document(DocumentOf(editor)),
	  m_findText(findText),
	  m_flags(flags),
	  m_end(std::min(end, editor.GetLength())),
	  m_position(std::max(start, 0)) {
	if (m_flags & SCFIND_REGEXP)
		return;
	if (!(m_flags & SCFIND_MATCHCASE) && NeedsUnicodeFolding(findText) && CaselessLiteral::For(findText)) {
		m_caselessLiteral = true;
		return;
	}
	// Horspool's skip table over the folded bytes: a fast scan that still compares every
	// candidate as the component would.
	const bool matchCase = (m_flags & SCFIND_MATCHCASE) != 0;
	m_folded = findText;
	if (!matchCase)
		std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), FoldCase);
	const Int32 size = static_cast<Int32>(m_folded.size());
	std::fill(std::begin(m_skip), std::end(m_skip), size);
	for (Int32 i = 0; i + 1 < size; ++i) {
		const unsigned char c = static_cast<unsigned char>(m_folded[i]);
		m_skip[c] = size - 1 - i;
		if (!matchCase && c >= 'a' && c <= 'z')
			m_skip[c - 'a' + 'A'] = size - 1 - i;
	}
}

void MatchWalk::ResumeAfter(Int32 matchStart, Int32 matchEnd) {
	m_position = matchEnd;
	m_afterEmpty = matchStart == matchEnd;
}

WalkStep MatchWalk::Next(Int32& matchStart, Int32& matchEnd) {
	if (m_findText.empty())
		return WalkStep::End;
	if (!(m_flags & SCFIND_REGEXP)) {
		const WalkStep step = SearchPlain(m_position, matchStart, matchEnd);
		if (step == WalkStep::Match)
			m_position = matchEnd;
		return step;
	}
	m_retried = false;
	for (;;) {
		const Int32 from = m_position;
		WalkStep step = WalkStep::End;
		if (m_afterEmpty) {
			m_afterEmpty = false;
			step = SearchRegex(from, true, matchStart, matchEnd);
			m_retried = step == WalkStep::Match;
			if (step == WalkStep::End) {
				m_position = CharacterAfter(from);
				continue;
			}
		} else {
			if (from > m_end)
				return WalkStep::End;
			step = SearchRegex(from, false, matchStart, matchEnd);
		}
		if (step != WalkStep::Match)
			return step;
		if (matchStart < from) {
			// "\K" in a look-behind made the match begin before the search did: it overlaps
			// what the walk has passed, so the walk moves on instead.
			m_retried = false;
			m_position = CharacterAfter(from);
			continue;
		}
		m_position = matchEnd;
		m_afterEmpty = matchStart == matchEnd;
		return step;
	}
}

// The component's document search with the regular-expression hook, asked directly: the
// target search would make a case folder for every call, which a walk over many matches
// pays for each of them.
WalkStep MatchWalk::SearchRegex(Int32 from, bool notEmptyAtStart, Int32& matchStart, Int32& matchEnd) {
	if (from > m_end)
		return WalkStep::End;
	int length = static_cast<int>(m_findText.size());
	const int flags = notEmptyAtStart ? m_flags | PCRERegexSearch::kNotEmptyAtStart : m_flags;
	PCRERegexSearch::SearchWalk walk(m_budget);
	const long position = m_document->FindText(from, m_end, m_findText.c_str(), (m_flags & SCFIND_MATCHCASE) != 0,
		(m_flags & SCFIND_WHOLEWORD) != 0, (m_flags & SCFIND_WORDSTART) != 0, true, flags, &length, nullptr);
	if (position >= 0) {
		matchStart = static_cast<Int32>(position);
		matchEnd = matchStart + length;
		return WalkStep::Match;
	}
	if (position == PCRERegexSearch::kTooComplex)
		return WalkStep::TooComplex;
	return position == PCRERegexSearch::kNoMatch ? WalkStep::End : WalkStep::InvalidPattern;
}

WalkStep MatchWalk::SearchPlain(Int32 from, Int32& matchStart, Int32& matchEnd) {
	if (m_caselessLiteral) {
		CaselessLiteral* literal = CaselessLiteral::For(m_findText);
		const char* text = reinterpret_cast<const char*>(m_editor.SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0));
		const bool found = literal && FindCaseless(m_document, *literal, text, m_editor.GetLength(), from, m_end,
			(m_flags & SCFIND_WHOLEWORD) != 0, matchStart, matchEnd);
		return found ? WalkStep::Match : WalkStep::End;
	}
	const Int32 size = static_cast<Int32>(m_folded.size());
	const Int32 length = m_editor.GetLength();
	const char* text = reinterpret_cast<const char*>(m_editor.SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0));
	const bool matchCase = (m_flags & SCFIND_MATCHCASE) != 0;
	const bool wholeWord = (m_flags & SCFIND_WHOLEWORD) != 0;
	const char last = m_folded[size - 1];
	for (Int32 position = from; position + size <= m_end;) {
		const char c = text[position + size - 1];
		if ((matchCase ? c : FoldCase(c)) == last
			&& PlainMatchAt(m_document, text, length, position, m_folded, matchCase, wholeWord)) {
			matchStart = position;
			matchEnd = position + size;
			return WalkStep::Match;
		}
		position += m_skip[static_cast<unsigned char>(c)];
	}
	return WalkStep::End;
}

// One character on, as PCRE's global matching moves after an empty match: CR LF is one when
// the pattern's newline convention takes it as one line end, and so is a whole UTF-8
// character; a byte that starts none is one alone.
Int32 MatchWalk::CharacterAfter(Int32 position) {
	const unsigned char lead = static_cast<unsigned char>(m_editor.GetCharAt(position));
	if (lead == '\r' && m_budget.crlfIsNewline && position + 1 < m_end && m_editor.GetCharAt(position + 1) == '\n')
		return position + 2;
	const Int32 size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
	Int32 next = position + 1;
	while (next < position + size && next < m_end && IsContinuationByte(static_cast<char>(m_editor.GetCharAt(next))))
		++next;
	return next;
}

void MatchWalk::Report(WalkStep step, const std::string& findText) {
	if (step == WalkStep::InvalidPattern)
		PrintString(("Search: the regular expression is invalid (" + PCRERegexSearch::LastCompileError() + "):").c_str(),
			findText.c_str());
	if (step == WalkStep::TooComplex)
		PrintString("Search: the regular expression is too complex for this text (it backtracks too much):",
			findText.c_str());
}

namespace {

// The last caseless occurrence that ends at or before `limit`: a forward search of a window
// before the limit, twice as large each time it holds none, so that the cost stays in
// proportion to the distance to that occurrence.
WalkStep FindLastCaseless(CScintillaImpl& editor, CaselessLiteral& literal, Int32 flags, Int32 limit, Int32& matchStart,
	Int32& matchEnd) {
	const char* text = reinterpret_cast<const char*>(editor.SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0));
	const Int32 length = editor.GetLength();
	limit = std::min(limit, length);
	Scintilla::Document* doc = DocumentOf(editor);
	for (Int32 window = 256;; window *= 2) {
		Int32 windowStart = std::max(limit - window, 0);
		while (windowStart > 0 && IsContinuationByte(text[windowStart]))
			--windowStart;
		Int32 from = windowStart;
		Int32 start = 0;
		Int32 end = 0;
		bool found = false;
		while (FindCaseless(doc, literal, text, length, from, limit, (flags & SCFIND_WHOLEWORD) != 0, start, end)) {
			matchStart = start;
			matchEnd = end;
			found = true;
			from = start + 1;
		}
		if (found)
			return WalkStep::Match;
		if (windowStart == 0)
			return WalkStep::End;
	}
}

// The last plain match that ends at or before `limit`, searched backwards in place.
WalkStep FindLastPlainMatch(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 limit,
	Int32& matchStart, Int32& matchEnd) {
	const bool matchCase = (flags & SCFIND_MATCHCASE) != 0;
	CaselessLiteral* literal = !matchCase && NeedsUnicodeFolding(findText) ? CaselessLiteral::For(findText) : nullptr;
	if (literal)
		return FindLastCaseless(editor, *literal, flags, limit, matchStart, matchEnd);
	std::string folded = findText;
	if (!matchCase)
		std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
	const Int32 size = static_cast<Int32>(folded.size());
	const Int32 length = editor.GetLength();
	const char* text = reinterpret_cast<const char*>(editor.SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0));
	Scintilla::Document* doc = DocumentOf(editor);
	for (Int32 position = std::min(limit, length) - size; position >= 0; --position) {
		const char c = text[position];
		if ((matchCase ? c : FoldCase(c)) == folded[0]
			&& PlainMatchAt(doc, text, length, position, folded, matchCase, (flags & SCFIND_WHOLEWORD) != 0)) {
			matchStart = position;
			matchEnd = position + size;
			return WalkStep::Match;
		}
	}
	return WalkStep::End;
}

}  // namespace

namespace {

// The matches the last walk from the start of a text met, for one find text and flags, so that
// stepping up through a document costs one walk rather than one per step. Any change to the
// document's text makes them stale.
class WalkMemory : private Scintilla::DocWatcher {
public:
	struct Step {
		MatchWalk::Resume before;  // where the walk stood when it found the match
		Int32 start;
		Int32 end;
	};

	~WalkMemory() override { Detach(); }

	// The steps of the walk over `document` for `findText` and `flags`, each match that starts
	// at or before `limit` among them, or null when none are kept.
	const std::vector<Step>* Recall(Scintilla::Document* document, const std::string& findText, Int32 flags,
		Int32 limit) const {
		const bool kept = m_current && document == m_document && findText == m_findText && flags == m_flags
			&& limit <= m_coveredUpTo;
		return kept ? &m_steps : nullptr;
	}

	// Keeps `steps` (taking them) for later walks and answers them, or answers null and leaves
	// them where they are when they are too many to keep.
	const std::vector<Step>* Keep(Scintilla::Document* document, const std::string& findText, Int32 flags,
		Int32 coveredUpTo, std::vector<Step>& steps) {
		m_current = false;
		m_steps.clear();
		// A pattern that matches nearly everywhere in a large text is walked again instead.
		if (steps.size() > kMostSteps)
			return nullptr;
		if (document != m_document) {
			Detach();
			if (!document->AddWatcher(this, nullptr))
				return nullptr;
			m_document = document;
		}
		m_findText = findText;
		m_flags = flags;
		m_coveredUpTo = coveredUpTo;
		m_steps.swap(steps);
		m_current = true;
		return &m_steps;
	}

private:
	static constexpr size_t kMostSteps = 1u << 20;

	void Detach() {
		if (m_document)
			m_document->RemoveWatcher(this, nullptr);
		m_document = nullptr;
		m_current = false;
		m_steps.clear();
	}

	// Only marked stale here: the document is walking its watchers.
	void NotifyModified(Scintilla::Document*, Scintilla::DocModification mh, void*) override {
		if (mh.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
			m_current = false;
	}
	void NotifyDeleted(Scintilla::Document*, void*) override {
		m_document = nullptr;
		m_current = false;
		m_steps.clear();
	}
	void NotifyModifyAttempt(Scintilla::Document*, void*) override {}
	void NotifySavePoint(Scintilla::Document*, void*, bool) override {}
	void NotifyStyleNeeded(Scintilla::Document*, void*, int) override {}
	void NotifyLexerChanged(Scintilla::Document*, void*) override {}
	void NotifyErrorOccurred(Scintilla::Document*, void*, int) override {}

	Scintilla::Document* m_document = nullptr;
	bool m_current = false;
	std::string m_findText;
	Int32 m_flags = 0;
	Int32 m_coveredUpTo = 0;
	std::vector<Step> m_steps;
};

WalkMemory g_walkMemory;

// The walk of the whole text from its start, up to its first match that starts after `limit`.
WalkStep WalkFromTheStart(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 limit,
	std::vector<WalkMemory::Step>& steps, Int32& coveredUpTo, RegexWalkBudget& budget) {
	MatchWalk walk(editor, findText, flags, 0, editor.GetLength(), budget);
	MatchWalk::Resume before = walk.Position();
	Int32 start = 0;
	Int32 end = 0;
	WalkStep step;
	while ((step = walk.Next(start, end)) == WalkStep::Match && start <= limit) {
		steps.push_back({before, start, end});
		before = walk.Position();
	}
	// Every match that starts up to here has been met.
	coveredUpTo = step == WalkStep::Match ? limit : INT32_MAX;
	return step;
}

}  // namespace

WalkStep FindLastMatch(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 limit,
	bool emptyAtLimit, Int32& matchStart, Int32& matchEnd, RegexWalkBudget& budget) {
	if (findText.empty())
		return WalkStep::End;
	if (!(flags & SCFIND_REGEXP))
		return FindLastPlainMatch(editor, findText, flags, limit, matchStart, matchEnd);
	// Walked from the start of the text: which matches a walk sees depends on where it began,
	// as a match that began further back may cover the ones a later start would find, so no
	// later start is safe for every pattern.
	Scintilla::Document* document = DocumentOf(editor);
	std::vector<WalkMemory::Step> walked;
	const std::vector<WalkMemory::Step>* steps = g_walkMemory.Recall(document, findText, flags, limit);
	if (!steps) {
		Int32 coveredUpTo = 0;
		const WalkStep step = WalkFromTheStart(editor, findText, flags, limit, walked, coveredUpTo, budget);
		if (step != WalkStep::Match && step != WalkStep::End)
			return step;
		steps = g_walkMemory.Keep(document, findText, flags, coveredUpTo, walked);
		if (!steps)
			steps = &walked;
	}
	// The last match that starts before the limit and ends by it.
	auto candidate = std::upper_bound(steps->begin(), steps->end(), limit,
		[](Int32 position, const WalkMemory::Step& s) { return position < s.start; });
	while (candidate != steps->begin()) {
		--candidate;
		if (candidate->end <= limit && (candidate->start < limit || (emptyAtLimit && candidate->start == limit))) {
			// The one search that finds it again, so that the hook's groups are those of that match.
			MatchWalk again(editor, findText, flags, 0, editor.GetLength(), budget);
			again.ResumeAt(candidate->before);
			return again.Next(matchStart, matchEnd);
		}
	}
	return WalkStep::End;
}
