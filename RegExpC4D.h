// Regular-expression holder: one PCRE pattern (through PCRE's C++ wrapper) run over host
// Strings, answering captured texts and a character position. Made as a local object for
// one task.
#ifndef REGEXPC4D_H__
#define REGEXPC4D_H__

#include <pcrecpp.h>

#include "c4d.h"

class RegExpC4D
{
public:
	// Limits on the work of one find at one start position: enough for a match that runs over
	// a long line, still quick to give up on a pattern that backtracks without end.
	static constexpr Int32 kMatchLimit = 1000000;
	static constexpr Int32 kRecursionLimit = 10000;

	RegExpC4D() = default;
	~RegExpC4D();
	RegExpC4D(const RegExpC4D&) = delete;
	RegExpC4D& operator=(const RegExpC4D&) = delete;

	// Compiles `pattern` (UTF-8 mode; "^" and "$" at line breaks with `multiline`; blanks
	// and comments ignored with `extended`). A pattern that does not compile is reported on
	// the console and answers false; an empty pattern answers false silently.
	Bool Compile(const String& pattern, Bool multiline, Bool extended);

	// Finds the first match in `subject` (always from its beginning): `capture` is group 1,
	// `position` the subject's length in characters less the characters after the match and
	// those of group 1. The last two arguments play no part. Answers false, outputs
	// unchanged, when nothing matches.
	Bool FindNext(const String& subject, Int32& position, String& capture, Int32 unused = 1, void* unusedData = nullptr);
	// The same with groups 1 to 4 (a group that did not take part gives an empty String).
	Bool FindNext(const String& subject, Int32& position, String& capture1, String& capture2,
		String& capture3, String& capture4, Int32 unused = 1, void* unusedData = nullptr);

	// Frees the converted subject.
	void ReleaseBuffer();

	// For users that run the wrapper themselves on the compiled pattern: converts `subject`
	// to the input buffer and points the input view at all of it (false when the subject is
	// empty or memory ran out; the view is then empty).
	Bool SetInput(const String& subject);
	// The unconsumed part of the input; a find-and-consume moves its start past the match.
	pcrecpp::StringPiece* GetInput() { return &m_input; }
	// The compiled pattern (null when none; it may carry a compile error and match nothing).
	const pcrecpp::RE* GetPattern() const { return m_pattern; }

	const String& GetPatternText() const { return m_patternText; }
	const String& GetError() const { return m_error; }
	Int32 GetLastPosition() const { return m_lastPosition; }

private:
	Bool CompileUtf8(const Char* utf8, const String& pattern, Bool multiline, Bool extended);
	Bool Find(const String& subject, Int32& position, String* const captures[], Int32 captureCount);
	Bool FindInSubject(const String& subject, Int32& position, String* const captures[], Int32 captureCount);

	pcrecpp::RE* m_pattern = nullptr;
	String m_patternText;
	Char* m_buffer = nullptr;
	pcrecpp::StringPiece m_input;
	String m_error;
	Int32 m_lastPosition = 0;
	Int32 m_subjectLength = 0;
};

#endif
