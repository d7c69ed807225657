// Regular-expression engine of the editing component's document search: PCRE (8-bit, UTF-8)
// matching directly on the document's text, and the expansion of regular-expression
// replacement texts.
#ifndef PCREREGEXSEARCH_H__
#define PCREREGEXSEARCH_H__

#include <cstring>
#include <string>

#include <pcre.h>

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

// printf-style output to the process's standard output (not the host console).
void PrintToStdout(const char* format, ...);

class PCRERegexSearch : public Scintilla::RegexSearchBase, private Scintilla::DocWatcher
{
public:
	// Limits on the work of one match: a costly pattern on long text reports no match.
	static constexpr int kMatchLimit = 5000;
	static constexpr int kRecursionLimit = 5000;
	// PCRE's offset vector: pairs of start and end offsets (pair 0 the whole match).
	static constexpr int kOffsetVectorSize = 51;
	// Results of FindText besides a position.
	static constexpr long kNoMatch = -1;
	static constexpr long kInvalidPattern = -2;
	static constexpr long kNoPatternObject = -3;

	PCRERegexSearch();
	~PCRERegexSearch() override;
	PCRERegexSearch(const PCRERegexSearch&) = delete;
	PCRERegexSearch& operator=(const PCRERegexSearch&) = delete;

	// Searches [min(minPos, maxPos), max(minPos, maxPos)] for the first non-empty match of the
	// pattern (its first *length bytes, up to a zero byte). Answers the match start with its
	// length written through `length`, or kNoMatch, kInvalidPattern or kNoPatternObject.
	long FindText(Scintilla::Document* doc, int minPos, int maxPos, const char* pattern,
		bool caseSensitive, bool word, bool wordStart, int flags, int* length) override;

	// Expands the replacement text (*length bytes) against the last match: group references
	// "\0" to "\9", case escapes "\u \l \U \L \E" and "\n \r \t \\ \$ \xHH". Answers the
	// zero-terminated result with its length, or null with length 0 when the text refers to a
	// group the last match does not have.
	const char* SubstituteByPosition(Scintilla::Document* doc, const char* text, int* length) override;

	// Number of offset pairs of the last match (0 after a search that found nothing).
	int GroupCount() const { return m_groupCount; }
	// How often a pattern has been compiled (a changed pattern text or flags compiles again).
	int CompileCount() const { return m_compileCount; }

private:
	struct CompiledPattern;
	enum class SubjectCheck { Valid, Invalid, Unchecked };

	void Recompile(const std::string& pattern, int flags, bool caseSensitive);
	SubjectCheck CheckSubject(const char* subject, int start, int end);
	void KeepGroupText(const char* subject);
	bool GroupBytes(int group, const char** bytes, int* count) const;

	void AttachTo(Scintilla::Document* doc);
	void Detach();

	// Within the valid prefix: whether `position` starts a character, and the start of the
	// character that holds it.
	bool IsCharacterStart(Scintilla::Document* doc, int position) const;
	int CharacterStart(Scintilla::Document* doc, int position) const;
	bool IsValidUtf8(const char* text, int length);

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
	// Copy of the document bytes that groups 0 to 9 of the last match cover, taken at match
	// time so that a later edit of the document cannot change or move them.
	std::string m_groupText;
	int m_groupTextStart = 0;
	std::string m_substitution;
	std::string m_cachedPattern;
	int m_cachedFlags = -1;
	bool m_cachedCaseSensitive = true;
	int m_compileCount = 0;

	// The document whose text [0, m_validUtf8End) is known to be valid UTF-8.
	Scintilla::Document* m_watchedDocument = nullptr;
	int m_validUtf8End = 0;
	pcre* m_utf8Checker = nullptr;
};

#endif
