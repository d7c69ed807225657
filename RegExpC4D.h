// Regular-expression holder: one PCRE2 pattern run over host Strings, answering captured
// texts and a character position. Made as a local object for one task.
#ifndef REGEXPC4D_H__
#define REGEXPC4D_H__

#include "c4d.h"

class RegExpC4D
{
public:
	// The work one find may do over the whole subject, all start positions together: a
	// step is one pattern item tried, or one character the match moved over between two
	// items. Enough for a match anywhere in a text of about a megabyte; a pattern that
	// backtracks over the text from every start position runs out after a few dozen
	// milliseconds instead of growing with the square of the text.
	static constexpr UInt32 kSearchSteps = 10000000;

	RegExpC4D() = default;
	~RegExpC4D();
	RegExpC4D(const RegExpC4D&) = delete;
	RegExpC4D& operator=(const RegExpC4D&) = delete;

	// Compiles `pattern` (UTF-8 with Unicode properties: \w, \d and \b know every script's
	// letters and digits; "^" and "$" at line breaks with `multiline`; blanks and comments
	// ignored with `extended`). A pattern that does not compile is reported on the console
	// and answers false; an empty pattern answers false silently. A zero character is part
	// of the pattern like any other.
	Bool Compile(const String& pattern, Bool multiline, Bool extended);

	// Finds the first match in `subject` (always from its beginning): `capture` is group 1,
	// `position` the subject's length in characters less the characters after the match and
	// those of group 1. The last two arguments play no part. Answers false, outputs
	// unchanged, when nothing matches or the search ran out of steps (WasTooComplex).
	Bool FindNext(const String& subject, Int32& position, String& capture, Int32 unused = 1, void* unusedData = nullptr);
	// The same with groups 1 and 2.
	Bool FindNext(const String& subject, Int32& position, String& capture1, String& capture2);
	// The same with groups 1 to 4.
	Bool FindNext(const String& subject, Int32& position, String& capture1, String& capture2,
		String& capture3, String& capture4, Int32 unused = 1, void* unusedData = nullptr);
	// A group that did not take part, or that the pattern does not have, gives an empty String.

	// Frees the converted subject.
	void ReleaseBuffer();

	// Whether a pattern is compiled and ready to find.
	Bool IsCompiled() const { return m_compiled != nullptr; }
	// Whether the last find gave up because it ran out of steps (or of memory for its
	// backtracking) rather than because nothing matches.
	Bool WasTooComplex() const { return m_tooComplex; }
	const String& GetPatternText() const { return m_patternText; }
	const String& GetError() const { return m_error; }
	Int32 GetLastPosition() const { return m_lastPosition; }

private:
	struct Compiled;

	Bool CompileUtf8(const Char* utf8, Int32 length, const String& pattern, Bool multiline, Bool extended);
	Bool Find(const String& subject, Int32& position, String* const captures[], Int32 captureCount);
	Bool SetInput(const String& subject);
	void ReleasePattern();

	Compiled* m_compiled = nullptr;
	String m_patternText;
	Char* m_buffer = nullptr;
	Int32 m_bufferLength = 0;
	String m_error;
	Int32 m_lastPosition = 0;
	Int32 m_subjectLength = 0;
	Bool m_tooComplex = false;
};

#endif
