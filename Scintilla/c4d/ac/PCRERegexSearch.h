// Regular-expression engine of the editing component's document search: PCRE2 (8-bit, UTF-8,
// Unicode properties) matching directly on the document's text, and the expansion of
// regular-expression replacement texts.
#ifndef PCREREGEXSEARCH_H__
#define PCREREGEXSEARCH_H__

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include "Platform.h"
#include "ILexer.h"
#include "Scintilla.h"
#include "SplitVector.h"
#include "Partitioning.h"
#include "RunStyles.h"
#include "CellBuffer.h"
#include "CharClassify.h"
#include "Decoration.h"
#include "Document.h"

#include "RegexWalkBudget.h"

// printf-style output to the process's standard output (not the host console).
void PrintToStdout(const char* format, ...);

class PCRERegexSearch : public Scintilla::RegexSearchBase, private Scintilla::DocWatcher
{
public:
	// Limits on the work of one match attempt at one start position: a pattern that
	// backtracks beyond them on the text is reported as too complex (kTooComplex), quickly.
	// kMatchLimit is PCRE2's own default. Backtracking never lives on the machine stack: the
	// compiled matcher keeps it on a stack of its own that grows on demand up to
	// kLargestMatchStack, and the interpreter (for a pattern the compiler does not take) on the
	// heap, up to kLargestHeapKiB.
	static constexpr uint32_t kMatchLimit = 10000000;
	static constexpr size_t kSmallestMatchStack = 32 * 1024;
	static constexpr size_t kLargestMatchStack = 64 * 1024 * 1024;
	static constexpr uint32_t kLargestHeapKiB = 64 * 1024;
	// A search, and a walk over many matches as a whole, is bounded by the matching time of its
	// budget (RegexWalkBudget), as many start positions each within the limit above can still
	// add up to minutes. Every call of the matcher runs a copy of the pattern with a callout in
	// front, so that the clock is read at every start it tries, whatever the path.

	// Makes the searches (FindText) made during its lifetime part of a walk with `budget`.
	class SearchWalk {
	public:
		explicit SearchWalk(RegexWalkBudget& budget) : m_previous(s_walk) { s_walk = &budget; }
		~SearchWalk() { s_walk = m_previous; }
		SearchWalk(const SearchWalk&) = delete;
		SearchWalk& operator=(const SearchWalk&) = delete;

	private:
		RegexWalkBudget* m_previous;
	};
	// PCRE's offset vector: pairs of start and end offsets (pair 0 the whole match).
	static constexpr int kOffsetVectorSize = 51;
	// Results of FindText besides a position.
	static constexpr long kNoMatch = -1;
	static constexpr long kInvalidPattern = -2;
	static constexpr long kNoPatternObject = -3;
	static constexpr long kTooComplex = -4;
	// Search flag beside the component's own: the last match of a walk was empty at the range
	// start, so the match wanted now begins exactly there and is not empty (the retry of
	// PCRE's global matching). It is not part of the compiled pattern's cache key.
	static constexpr int kNotEmptyAtStart = 0x40000000;

	PCRERegexSearch();
	~PCRERegexSearch() override;
	PCRERegexSearch(const PCRERegexSearch&) = delete;
	PCRERegexSearch& operator=(const PCRERegexSearch&) = delete;

	// Searches [min(minPos, maxPos), max(minPos, maxPos)] for the first match of the pattern
	// (its first *length bytes, up to a zero byte), as PCRE finds it from the range start in
	// the document's whole text: look-behind, "^" and "\\b" see the text before the range.
	// A match may be empty. "$" and "^" know CR, LF and CR LF; bytes that are not UTF-8 are
	// characters that nothing matches, so matching goes on around them. Answers the match
	// start with its length written through `length`, or kNoMatch, kInvalidPattern,
	// kNoPatternObject or kTooComplex.
	long FindText(Scintilla::Document* doc, int minPos, int maxPos, const char* pattern,
		bool caseSensitive, bool word, bool wordStart, int flags, int* length) override;

	// Expands the replacement text (*length bytes) against the last match: group references
	// "\0" to "\9", case escapes "\u \l \U \L \E" and "\n \r \t \\ \$ \xHH". Answers the
	// zero-terminated result with its length, or null with length 0 when the text refers to a
	// group the last match does not have.
	const char* SubstituteByPosition(Scintilla::Document* doc, const char* text, int* length) override;

	// Number of groups a replacement may refer to after the last match: the pattern's capture
	// count plus the whole match (0 after a search that found nothing).
	int GroupCount() const { return m_groupCount; }
	// PCRE2's message for the last pattern that did not compile, in any document.
	static const std::string& LastCompileError();
	// How often a pattern has been compiled (a changed pattern text or flags compiles again).
	int CompileCount() const { return m_compileCount; }

private:
	struct CompiledPattern;
	void Recompile(const std::string& pattern, int flags, bool caseSensitive);
	// The one call of the matcher: the first match from `from` in text[0, length) (at `from`
	// only when `anchored`) into m_offsets, with the clock read at each start, within `budget`.
	int Exec(bool anchored, const char* text, int length, int from, uint32_t options, RegexWalkBudget& budget);
	struct TimedMatch;
	static int CheckClock(pcre2_callout_block*, void* timed);
	// Whether [0, end) is known to be valid UTF-8 (checking what is not known yet) and a
	// search of it may begin at `start`.
	bool ValidUpTo(const char* text, int start, int end);
	// One search of [start, end) split at the bytes that are not UTF-8: fragment after fragment
	// until one holds a match. Answers pcre2_match's result; offsets are document positions.
	int ExecInFragments(Scintilla::Document* doc, const char* text, int start, int end, uint32_t options,
		bool anchored, RegexWalkBudget& budget);
	// The positions of the bytes that are not UTF-8, for the document as it is now.
	const std::vector<int>& InvalidBytes(Scintilla::Document* doc, const char* text);
	// Copies the bytes that groups 0 to 9 of the last match cover out of the document, once.
	void KeepGroupText(Scintilla::Document* doc);
	bool GroupBytes(int group, const char** bytes, int* count) const;

	void AttachTo(Scintilla::Document* doc);
	void Detach();

	// Within the valid prefix: whether `position` starts a character, and the start of the
	// character that holds it.
	bool IsCharacterStart(Scintilla::Document* doc, int position) const;
	int CharacterStart(Scintilla::Document* doc, int position) const;

	// DocWatcher: an edit moves the end of the text known to be valid UTF-8.
	void NotifyModifyAttempt(Scintilla::Document*, void*) override {}
	void NotifySavePoint(Scintilla::Document*, void*, bool) override {}
	void NotifyModified(Scintilla::Document* doc, Scintilla::DocModification mh, void*) override;
	void NotifyDeleted(Scintilla::Document* doc, void*) override;
	void NotifyStyleNeeded(Scintilla::Document*, void*, int) override {}
	void NotifyLexerChanged(Scintilla::Document*, void*) override {}
	void NotifyErrorOccurred(Scintilla::Document*, void*, int) override {}

	CompiledPattern* m_compiled = nullptr;
	int m_groupCount = 0;
	int m_offsets[kOffsetVectorSize] = {};
	int m_subjectLength = 0;
	// Copy of the document bytes that groups 0 to 9 of the last match cover, so that a later
	// edit of the document cannot change or move them. Taken when a replacement needs them or
	// just before the document changes, not at every match: a walk over many matches that
	// replaces none (mark all, the spell check) would pay a copy for each.
	std::string m_groupText;
	int m_groupTextStart = 0;
	bool m_groupTextKept = true;
	std::string m_substitution;
	std::string m_cachedPattern;
	int m_cachedFlags = -1;
	bool m_cachedCaseSensitive = true;
	int m_compileCount = 0;

	// The document whose text [0, m_validUtf8End) is known to be valid UTF-8.
	Scintilla::Document* m_watchedDocument = nullptr;
	int m_validUtf8End = 0;
	// Every byte that is not UTF-8, while m_invalidBytesKnown (an edit forgets them).
	std::vector<int> m_invalidBytes;
	bool m_invalidBytesKnown = false;
	static inline RegexWalkBudget* s_walk = nullptr;
	pcre2_match_context* m_matchContext = nullptr;
	pcre2_jit_stack* m_matchStack = nullptr;
};

#endif
