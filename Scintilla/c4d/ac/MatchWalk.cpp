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

// The component's case folding for a search that ignores case: ASCII letters only.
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

}  // namespace

MatchWalk::MatchWalk(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 start, Int32 end)
	: m_editor(editor),
	  m_document(DocumentOf(editor)),
	  m_findText(findText),
	  m_flags(flags),
	  m_end(std::min(end, editor.GetLength())),
	  m_position(std::max(start, 0)) {
	if (m_flags & SCFIND_REGEXP)
		return;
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

// One character on, as PCRE's global matching moves after an empty match: CR LF is one, and
// so is a whole UTF-8 character; a byte that starts none is one alone.
Int32 MatchWalk::CharacterAfter(Int32 position) {
	const unsigned char lead = static_cast<unsigned char>(m_editor.GetCharAt(position));
	if (lead == '\r' && position + 1 < m_end && m_editor.GetCharAt(position + 1) == '\n')
		return position + 2;
	const Int32 size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
	Int32 next = position + 1;
	while (next < position + size && next < m_end && IsContinuationByte(static_cast<char>(m_editor.GetCharAt(next))))
		++next;
	return next;
}

void MatchWalk::Report(WalkStep step, const std::string& findText) {
	if (step == WalkStep::TooComplex)
		PrintString("Search: the regular expression is too complex for this text (it backtracks too much):",
			findText.c_str());
}

namespace {

// The last plain match that ends at or before `limit`, searched backwards in place.
WalkStep FindLastPlainMatch(CScintillaImpl& editor, const std::string& findText, Int32 flags, Int32 limit,
	Int32& matchStart, Int32& matchEnd) {
	const bool matchCase = (flags & SCFIND_MATCHCASE) != 0;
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
	std::vector<WalkMemory::Step>& steps, Int32& coveredUpTo) {
	MatchWalk walk(editor, findText, flags, 0, editor.GetLength());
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
	bool emptyAtLimit, Int32& matchStart, Int32& matchEnd) {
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
		const WalkStep step = WalkFromTheStart(editor, findText, flags, limit, walked, coveredUpTo);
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
			MatchWalk again(editor, findText, flags, 0, editor.GetLength());
			again.ResumeAt(candidate->before);
			return again.Next(matchStart, matchEnd);
		}
	}
	return WalkStep::End;
}
