#include "PCRERegexSearch.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "UnicodeCase.h"
#include "Utf8Check.h"

using Scintilla::Document;

void PrintToStdout(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	vprintf(format, arguments);
	va_end(arguments);
	fflush(stdout);
}

// The component's factory hook: one search object per document, owned and deleted by it.
// Running out of memory here throws, as the component's own allocations do, because the
// document uses the object without checking it.
Scintilla::RegexSearchBase* Scintilla::CreateRegexSearch(CharClassify*)
{
	return new PCRERegexSearch();
}

struct PCRERegexSearch::CompiledPattern
{
	// The pattern with a callout at each start (WithStartCallout).
	pcre2_code* code = nullptr;
	bool crlfIsNewline = true;
	pcre2_match_data* matchData = nullptr;
	std::string error; // PCRE2's message when compiling failed
	uint32_t options = 0;
	int captureCount = 0;

	~CompiledPattern()
	{
		pcre2_match_data_free(matchData);
		pcre2_code_free(code);
	}
};

namespace
{

// "\w", "\d", "\s" and "\b" know the letters and digits of every script, as caseless
// matching knows their cases. "^" and "$" match at every line end the component knows: CR,
// LF and CR LF (the compile context's newline convention). "\C" is refused: it matches one
// byte, and a match must begin and end on characters.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_NEVER_BACKSLASH_C;
// Only groups "\0" to "\9" can be referred to in a replacement.
constexpr int kReferableGroups = 10;

bool IsContinuationByte(unsigned char byte)
{
	return (byte & 0xC0) == 0x80;
}

bool IsHexDigit(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return c - 'A' + 10;
}

void AppendUtf8(std::string& out, unsigned int codePoint)
{
	if (codePoint >= 0x110000)
		return;
	char bytes[4];
	out.append(bytes, unicode_case::EncodeUtf8(codePoint, bytes));
}

// An inserted text up to this long is checked for UTF-8 at once, so that the known valid
// prefix of the text survives typing and replacing match after match.
constexpr int kEagerCheckBytes = 64 * 1024;

// One character of a replacement text: its bytes and, when they form a UTF-8 sequence, its
// code point. A byte that starts no complete sequence stands alone, so the walk never reads
// past the text.
struct Utf8Char
{
	int size = 1;
	unsigned int codePoint = 0;
	bool decoded = false;
};

Utf8Char ReadChar(const char* text, int remaining)
{
	Utf8Char result;
	const unsigned char lead = static_cast<unsigned char>(text[0]);
	int size = 1;
	unsigned int codePoint = lead;
	if (lead >= 0xC0 && lead < 0xE0) {
		size = 2;
		codePoint = lead & 0x1F;
	} else if (lead >= 0xE0 && lead < 0xF0) {
		size = 3;
		codePoint = lead & 0x0F;
	} else if (lead >= 0xF0 && lead < 0xF8) {
		size = 4;
		codePoint = lead & 0x07;
	} else if (lead >= 0x80) {
		return result; // a stray continuation byte or an invalid lead byte
	}
	if (size > remaining)
		return result;
	for (int i = 1; i < size; ++i) {
		const unsigned char byte = static_cast<unsigned char>(text[i]);
		if (!IsContinuationByte(byte))
			return result;
		codePoint = (codePoint << 6) | (byte & 0x3F);
	}
	result.size = size;
	result.codePoint = codePoint;
	result.decoded = true;
	return result;
}

// The case escapes of a replacement text and how they apply to the characters that follow:
// "\u" or "\l" changes the next character only, also inside "\L" or "\U" and whichever
// comes first, so that "\L\u" and "\u\L" both capitalise.
class CaseModes
{
public:
	void UpperNext() { m_next = Mode::Upper; }
	void LowerNext() { m_next = Mode::Lower; }
	void UpperAll() { m_all = Mode::Upper; }
	void LowerAll() { m_all = Mode::Lower; }
	void End() { m_next = m_all = Mode::None; }
	bool Changes() const { return m_next != Mode::None || m_all != Mode::None; }

	// Appends `count` bytes under the current modes. A pending "next" mode is used up even
	// when there are no bytes; bytes that are not UTF-8 stay as they are.
	void Append(std::string& out, const char* bytes, int count)
	{
		if (!Changes()) {
			out.append(bytes, static_cast<size_t>(count));
			return;
		}
		Mode next = m_next;
		m_next = Mode::None;
		for (int i = 0; i < count;) {
			const Utf8Char c = ReadChar(bytes + i, count - i);
			const Mode mode = next != Mode::None ? next : m_all;
			next = Mode::None;
			if (!c.decoded || mode == Mode::None)
				out.append(bytes + i, static_cast<size_t>(c.size));
			else
				AppendUtf8(out, mode == Mode::Upper ? unicode_case::Upper(c.codePoint) : unicode_case::Lower(c.codePoint));
			i += c.size;
		}
	}

private:
	enum class Mode { None, Upper, Lower };

	Mode m_next = Mode::None;
	Mode m_all = Mode::None;
};

} // namespace

PCRERegexSearch::PCRERegexSearch() = default;

PCRERegexSearch::~PCRERegexSearch()
{
	Detach();
	delete m_compiled;
	pcre2_match_context_free(m_matchContext);
	pcre2_jit_stack_free(m_matchStack);
}

namespace
{

pcre2_code* CompileWithLineEnds(const std::string& pattern, uint32_t options, int* errorCode, bool jit)
{
	pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
	if (!context) {
		*errorCode = PCRE2_ERROR_NOMEMORY;
		return nullptr;
	}
	pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
	PCRE2_SIZE errorOffset = 0;
	pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
		errorCode, &errorOffset, context);
	pcre2_compile_context_free(context);
	// Without the compiled matcher (a platform that has none) the interpreter matches, on the heap.
	if (code && jit)
		pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
	return code;
}

std::string ErrorMessage(int errorCode)
{
	PCRE2_UCHAR buffer[256];
	if (pcre2_get_error_message(errorCode, buffer, sizeof buffer) < 0)
		return "unknown error";
	return reinterpret_cast<const char*>(buffer);
}

std::string& LastError()
{
	static std::string error;
	return error;
}

// The settings that PCRE2 takes only at the very start of a pattern.
bool IsStartOfPatternSetting(const std::string& name)
{
	static const char* const settings[] = {"UTF", "UCP", "CR", "LF", "CRLF", "ANYCRLF", "ANY", "NUL", "BSR_ANYCRLF",
		"BSR_UNICODE", "NO_AUTO_POSSESS", "NO_DOTSTAR_ANCHOR", "NO_JIT", "NO_START_OPT", "NOTEMPTY",
		"NOTEMPTY_ATSTART", "LIMIT_MATCH=", "LIMIT_DEPTH=", "LIMIT_HEAP=", "LIMIT_RECURSION="};
	for (const char* setting : settings) {
		if (name == setting)
			return true;
	}
	return false;
}

// The pattern in a group with a callout in front, after the settings that must lead it
// ("(*UTF)", "(*LF)", "(*LIMIT_MATCH=10)"...): every start the matcher tries, in every
// alternative, passes the callout first, and the group keeps the numbers of the pattern's own
// groups. A verb such as "(*SKIP)" or "(*F)" stays inside, as it belongs to the match.
std::string WithStartCallout(const std::string& pattern)
{
	size_t at = 0;
	while (pattern.compare(at, 2, "(*") == 0) {
		size_t end = at + 2;
		while (end < pattern.size() && ((pattern[end] >= 'A' && pattern[end] <= 'Z') || pattern[end] == '_'))
			++end;
		if (end < pattern.size() && pattern[end] == '=')
			++end;
		const std::string name = pattern.substr(at + 2, end - at - 2);
		while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
			++end;
		if (end >= pattern.size() || pattern[end] != ')' || !IsStartOfPatternSetting(name))
			break;
		at = end + 1;
	}
	return pattern.substr(0, at) + "(?C)(?:" + pattern.substr(at) + ")";
}

bool ExceedsLimits(int result)
{
	return result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT
		|| result == PCRE2_ERROR_JIT_STACKLIMIT || result == PCRE2_ERROR_NOMEMORY;
}

} // namespace

const std::string& PCRERegexSearch::LastCompileError()
{
	return LastError();
}

void PCRERegexSearch::Recompile(const std::string& pattern, int flags, bool caseSensitive)
{
	m_cachedPattern = pattern;
	m_cachedFlags = flags;
	m_cachedCaseSensitive = caseSensitive;
	delete m_compiled;
	m_compiled = new (std::nothrow) CompiledPattern();
	if (!m_compiled)
		return;
	++m_compileCount;
	m_compiled->options = kCompileOptions | (caseSensitive ? 0 : PCRE2_CASELESS);
	// The pattern as given tells its error and its groups.
	int errorCode = 0;
	pcre2_code* plain = CompileWithLineEnds(pattern, m_compiled->options, &errorCode, false);
	if (!plain) {
		m_compiled->error = ErrorMessage(errorCode);
		return;
	}
	uint32_t captures = 0;
	pcre2_pattern_info(plain, PCRE2_INFO_CAPTURECOUNT, &captures);
	m_compiled->captureCount = static_cast<int>(captures);
	// A "(*LF)" or "(*CR)" at the pattern's start sets its own convention.
	uint32_t newline = PCRE2_NEWLINE_ANYCRLF;
	pcre2_pattern_info(plain, PCRE2_INFO_NEWLINE, &newline);
	pcre2_code_free(plain);
	m_compiled->crlfIsNewline
		= newline == PCRE2_NEWLINE_ANY || newline == PCRE2_NEWLINE_ANYCRLF || newline == PCRE2_NEWLINE_CRLF;
	m_compiled->code = CompileWithLineEnds(WithStartCallout(pattern), m_compiled->options, &errorCode, true);
	uint32_t wrappedCaptures = 0;
	if (m_compiled->code)
		pcre2_pattern_info(m_compiled->code, PCRE2_INFO_CAPTURECOUNT, &wrappedCaptures);
	// A pattern whose end swallows the group's closing parenthesis (a "\Q" quote, an extended
	// "#" comment) gets a callout at each item instead.
	if (!m_compiled->code || wrappedCaptures != captures) {
		pcre2_code_free(m_compiled->code);
		m_compiled->code = CompileWithLineEnds(pattern, m_compiled->options | PCRE2_AUTO_CALLOUT, &errorCode, true);
	}
	if (m_compiled->code)
		m_compiled->matchData = pcre2_match_data_create_from_pattern(m_compiled->code, nullptr);
	if (!m_compiled->matchData) {
		pcre2_code_free(m_compiled->code);
		m_compiled->code = nullptr;
		m_compiled->error = ErrorMessage(PCRE2_ERROR_NOMEMORY);
	}
}

// The matching time of one call of the matcher, charged to its budget.
struct PCRERegexSearch::TimedMatch
{
	RegexWalkBudget& budget;
	Float64 enteredAt = 0.0;
	bool atFirstCallout = true;

	explicit TimedMatch(RegexWalkBudget& walkBudget) : budget(walkBudget) {}
	bool Spent(Float64 now) const { return budget.usedMs + (now - enteredAt) > RegexWalkBudget::kMatchingMs; }
};

// Called at each start of every call, and at the pattern's own callouts; within one start the
// match limit bounds the work. The first comes right after the call read the clock and checked
// the budget, so it needs no reading of its own: a walk over many matches mostly finds each at
// its first start.
int PCRERegexSearch::CheckClock(pcre2_callout_block*, void* data)
{
	TimedMatch* timed = static_cast<TimedMatch*>(data);
	if (timed->atFirstCallout) {
		timed->atFirstCallout = false;
		return 0;
	}
	return timed->Spent(GeGetMilliSeconds()) ? PCRE2_ERROR_MATCHLIMIT : 0;
}

int PCRERegexSearch::Exec(bool anchored, const char* text, int length, int from, uint32_t options,
	RegexWalkBudget& budget)
{
	if (budget.usedMs > RegexWalkBudget::kMatchingMs)
		return PCRE2_ERROR_MATCHLIMIT;
	if (!m_matchContext) {
		m_matchContext = pcre2_match_context_create(nullptr);
		if (!m_matchContext)
			return PCRE2_ERROR_NOMEMORY;
		pcre2_set_heap_limit(m_matchContext, kLargestHeapKiB);
		pcre2_set_match_limit(m_matchContext, kMatchLimit);
		m_matchStack = pcre2_jit_stack_create(kSmallestMatchStack, kLargestMatchStack, nullptr);
		if (m_matchStack)
			pcre2_jit_stack_assign(m_matchContext, nullptr, m_matchStack);
	}
	TimedMatch timed(budget);
	pcre2_set_callout(m_matchContext, CheckClock, &timed);
	// The retry after an empty match is anchored at match time, as PCRE2's own global matching
	// does it: the interpreter runs it, where a skip beyond the start is no match.
	if (anchored)
		options |= PCRE2_ANCHORED;
	timed.enteredAt = GeGetMilliSeconds();
	const int result = pcre2_match(m_compiled->code, reinterpret_cast<PCRE2_SPTR>(text),
		static_cast<PCRE2_SIZE>(length), static_cast<PCRE2_SIZE>(from), options | PCRE2_NO_UTF_CHECK,
		m_compiled->matchData, m_matchContext);
	budget.usedMs += GeGetMilliSeconds() - timed.enteredAt;
	// A search that outlasted its budget answers nothing, as the walk it belongs to cannot go on.
	if (budget.usedMs > RegexWalkBudget::kMatchingMs)
		return PCRE2_ERROR_MATCHLIMIT;
	if (result < 0)
		return result;
	// Every group the pattern has, those that did not take part (after the last that did too)
	// as -1.
	const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_compiled->matchData);
	const int pairs = std::min(m_compiled->captureCount + 1, kOffsetVectorSize / 2);
	for (int i = 0; i < 2 * pairs; ++i) {
		const bool taken = i / 2 < result && vector[i] != PCRE2_UNSET;
		m_offsets[i] = taken ? static_cast<int>(vector[i]) : -1;
	}
	return pairs;
}

long PCRERegexSearch::FindText(Document* doc, int minPos, int maxPos, const char* pattern,
	bool caseSensitive, bool, bool, int flags, int* length)
{
	if (!doc || !pattern || !length)
		return kNoMatch;

	// Range: low end to high end, off the inside of multi-byte characters. The subject is the
	// text from position 0, so "^" and look-behind see the real text before the start.
	const int start = doc->MovePositionOutsideChar(std::min(minPos, maxPos), 1, false);
	const int end = doc->MovePositionOutsideChar(std::max(minPos, maxPos), 1, false);
	uint32_t execOptions = 0;
	if (end != doc->Length() && end != doc->LineEnd(doc->LineFromPosition(end)))
		execOptions |= PCRE2_NOTEOL;
	const bool retry = (flags & kNotEmptyAtStart) != 0;
	if (retry)
		execOptions |= PCRE2_NOTEMPTY_ATSTART;
	flags &= ~kNotEmptyAtStart;

	// The pattern is the given number of bytes; a zero byte ends it earlier. Compared in place:
	// a walk asks with the same pattern for every match.
	const size_t patternLength = strnlen(pattern, static_cast<size_t>(std::max(*length, 0)));
	const bool samePattern = patternLength == m_cachedPattern.size()
		&& memcmp(pattern, m_cachedPattern.data(), patternLength) == 0;
	if (!m_compiled || !samePattern || flags != m_cachedFlags || caseSensitive != m_cachedCaseSensitive)
		Recompile(std::string(pattern, patternLength), flags, caseSensitive);
	if (!m_compiled) {
		// Nothing is cached, so that the next search tries again.
		m_cachedFlags = -1;
		PrintToStdout(" Error 3 \n");
		return kNoPatternObject;
	}
	if (!m_compiled->code) {
		PrintToStdout(" Error %s \n", m_compiled->error.c_str());
		LastError() = m_compiled->error;
		return kInvalidPattern;
	}

	AttachTo(doc);
	m_groupCount = 0;
	m_subjectLength = end;
	const char* text = doc->BufferPointer();

	// A search outside a walk has a budget of its own.
	RegexWalkBudget ownBudget;
	RegexWalkBudget& budget = s_walk ? *s_walk : ownBudget;
	budget.crlfIsNewline = m_compiled->crlfIsNewline;
	const int result = ValidUpTo(text, start, end)
		? Exec(retry, text, end, start, execOptions, budget)
		: ExecInFragments(doc, text, start, end, execOptions, retry, budget);
	if (ExceedsLimits(result))
		return kTooComplex;
	if (result < 0)
		return kNoMatch;
	m_groupCount = result;
	m_groupTextKept = false;

	const int matchStart = m_offsets[0];
	const int matchEnd = m_offsets[1];
	if (matchEnd > m_subjectLength) {
		PrintToStdout(" !!! %i %i \n", matchEnd, m_subjectLength);
		LastError() = "a match beyond the end of the text";
		return kInvalidPattern;
	}
	// Only "\K" in an assertion can make a match end before it starts, and compiling refuses it.
	if (matchEnd < matchStart) {
		PrintToStdout(" !!! %i %i \n", matchStart, matchEnd);
		LastError() = "a match that ends before it starts";
		return kInvalidPattern;
	}
	*length = matchEnd - matchStart;
	return matchStart;
}

// Matching would check the UTF-8 of the subject on every call, which makes a walk over all
// matches of a large document quadratic. The prefix known to be valid is remembered instead
// (edits shorten it), and only the rest is checked.
bool PCRERegexSearch::ValidUpTo(const char* text, int start, int end)
{
	if (end > m_validUtf8End) {
		const int invalid = utf8_check::FirstInvalidByte(text + m_validUtf8End, end - m_validUtf8End);
		if (invalid >= 0) {
			m_validUtf8End += invalid;
			return false;
		}
		m_validUtf8End = end;
	}
	// The subject must end after a whole character (a longer prefix is known to be valid) and
	// the search must begin on a character.
	if (end < m_validUtf8End && IsContinuationByte(static_cast<unsigned char>(text[end])))
		return false;
	return start >= end || !IsContinuationByte(static_cast<unsigned char>(text[start]));
}

// UTF-8 mode only matches valid UTF-8, so text with other bytes is searched in its valid
// fragments, each a subject of its own. A fragment's edges are not line starts or ends, and
// look-behind does not reach across them: the bytes between are characters nothing matches.
int PCRERegexSearch::ExecInFragments(Document* doc, const char* text, int start, int end, uint32_t options,
	bool anchored, RegexWalkBudget& budget)
{
	const std::vector<int>& invalid = InvalidBytes(doc, text);
	const uint32_t rangeNotEol = options & PCRE2_NOTEOL;
	options &= ~PCRE2_NOTEOL;
	// The fragment that holds the start. A start on a byte that is not UTF-8 is the end of the
	// fragment before it, unless that byte follows another such byte: then the search moves
	// on to the next fragment.
	auto next = std::lower_bound(invalid.begin(), invalid.end(), start);
	int fragmentStart = next == invalid.begin() ? 0 : *(next - 1) + 1;
	int from = start;
	if (next != invalid.end() && *next == start && start > 0 && next != invalid.begin() && *(next - 1) == start - 1) {
		if (anchored)
			return PCRE2_ERROR_NOMATCH;
		while (next != invalid.end() && *next == from) {
			++next;
			++from;
		}
		fragmentStart = from;
	}
	for (;;) {
		int fragmentEnd = next == invalid.end() ? end : std::min(*next, end);
		// A start inside a character moves past it.
		while (from < fragmentEnd && IsContinuationByte(static_cast<unsigned char>(text[from])))
			++from;
		if (fragmentEnd < from)
			return PCRE2_ERROR_NOMATCH;
		// A range end inside a character ends the fragment before that character.
		if (fragmentEnd == end && (next == invalid.end() || *next > end)) {
			while (fragmentEnd > from && fragmentEnd < doc->Length()
				&& IsContinuationByte(static_cast<unsigned char>(text[fragmentEnd])))
				--fragmentEnd;
		}
		uint32_t fragmentOptions = options;
		if (fragmentStart > 0)
			fragmentOptions |= PCRE2_NOTBOL;
		fragmentOptions |= fragmentEnd < end ? PCRE2_NOTEOL : rangeNotEol;
		const int result
			= Exec(anchored, text + fragmentStart, fragmentEnd - fragmentStart, from - fragmentStart, fragmentOptions,
				budget);
		if (result >= 0) {
			for (int i = 0; i < 2 * result; ++i) {
				if (m_offsets[i] >= 0)
					m_offsets[i] += fragmentStart;
			}
			return result;
		}
		if (result != PCRE2_ERROR_NOMATCH || anchored || next == invalid.end() || *next >= end)
			return result;
		// On to the next fragment, over the run of bytes that are not UTF-8.
		from = *next + 1;
		++next;
		while (next != invalid.end() && *next == from) {
			++next;
			++from;
		}
		fragmentStart = from;
	}
}

const std::vector<int>& PCRERegexSearch::InvalidBytes(Document* doc, const char* text)
{
	if (!m_invalidBytesKnown) {
		m_invalidBytes.clear();
		const int length = doc->Length();
		int position = m_validUtf8End;
		while (position < length) {
			const int invalid = utf8_check::FirstInvalidByte(text + position, length - position);
			if (invalid < 0)
				break;
			m_invalidBytes.push_back(position + invalid);
			position += invalid + 1;
		}
		m_invalidBytesKnown = true;
	}
	return m_invalidBytes;
}

void PCRERegexSearch::KeepGroupText(Document* doc)
{
	if (m_groupTextKept)
		return;
	m_groupTextKept = true;
	int low = m_subjectLength;
	int high = 0;
	const int groups = std::min(m_groupCount, kReferableGroups);
	for (int group = 0; group < groups; ++group) {
		const int groupStart = m_offsets[2 * group];
		const int groupEnd = m_offsets[2 * group + 1];
		if (groupStart < 0 || groupEnd < 0)
			continue;
		low = std::min(low, std::min(groupStart, groupEnd));
		high = std::max(high, std::max(groupStart, groupEnd));
	}
	high = std::min(high, m_subjectLength);
	if (low >= high) {
		m_groupText.clear();
		m_groupTextStart = 0;
		return;
	}
	m_groupText.resize(static_cast<size_t>(high - low));
	doc->GetCharRange(&m_groupText[0], low, high - low);
	m_groupTextStart = low;
}

bool PCRERegexSearch::GroupBytes(int group, const char** bytes, int* count) const
{
	const int groupStart = m_offsets[2 * group];
	const int groupEnd = m_offsets[2 * group + 1];
	if (groupStart < 0 || groupEnd < 0)
		return false;
	const int textEnd = m_groupTextStart + static_cast<int>(m_groupText.size());
	const int from = std::clamp(groupStart, m_groupTextStart, textEnd);
	const int to = std::clamp(groupEnd, from, textEnd);
	*bytes = m_groupText.data() + (from - m_groupTextStart);
	*count = to - from;
	return true;
}

const char* PCRERegexSearch::SubstituteByPosition(Document*, const char* text, int* length)
{
	if (m_watchedDocument)
		KeepGroupText(m_watchedDocument);
	m_substitution.clear();
	if (!length)
		return nullptr;
	int textLength = *length;
	if (!text)
		textLength = 0;
	else if (textLength < 0)
		textLength = static_cast<int>(strlen(text));

	if (!m_compiled) {
		// No regular-expression search has run: the text as it is.
		m_substitution.assign(text ? text : "", static_cast<size_t>(textLength));
		return m_substitution.c_str();
	}

	CaseModes modes;
	int i = 0;
	while (i < textLength) {
		if (static_cast<unsigned char>(text[i]) < 0x80 && text[i] != '\\') {
			// A run of ASCII characters other than the backslash stands for itself; a pending
			// "next" mode takes its characters one at a time.
			if (modes.Changes()) {
				modes.Append(m_substitution, text + i, 1);
				++i;
				continue;
			}
			int run = i + 1;
			while (run < textLength && static_cast<unsigned char>(text[run]) < 0x80 && text[run] != '\\')
				++run;
			modes.Append(m_substitution, text + i, run - i);
			i = run;
			continue;
		}
		if (text[i] != '\\') {
			const Utf8Char c = ReadChar(text + i, textLength - i);
			if (c.decoded && c.codePoint >= 0x110000)
				modes.Append(m_substitution, nullptr, 0);
			else
				modes.Append(m_substitution, text + i, c.size);
			i += c.size;
			continue;
		}
		++i;
		if (i >= textLength) {
			m_substitution += '\\'; // a lone backslash at the very end stays
			break;
		}
		const char escape = text[i];
		if (escape >= '0' && escape <= '9') {
			const int group = escape - '0';
			if (group >= m_groupCount) {
				m_substitution.clear();
				*length = 0;
				return nullptr;
			}
			const char* bytes = nullptr;
			int count = 0;
			if (GroupBytes(group, &bytes, &count))
				modes.Append(m_substitution, bytes, count);
			++i;
			continue;
		}
		switch (escape) {
		case 'u': modes.UpperNext(); break;
		case 'l': modes.LowerNext(); break;
		case 'U': modes.UpperAll(); break;
		case 'L': modes.LowerAll(); break;
		case 'E': modes.End(); break;
		case 'n': m_substitution += '\n'; break;
		case 'r': m_substitution += '\r'; break;
		case 't': m_substitution += '\t'; break;
		case 'x':
			if (i + 2 < textLength && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
				const int value = HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]);
				AppendUtf8(m_substitution, static_cast<unsigned int>(value));
				i += 2;
			} else {
				m_substitution += 'x';
			}
			break;
		default: {
			// Any other character stands for itself ("\\" and "\$" included).
			const Utf8Char c = ReadChar(text + i, textLength - i);
			m_substitution.append(text + i, static_cast<size_t>(c.size));
			i += c.size - 1;
			break;
		}
		}
		++i;
	}
	*length = static_cast<int>(m_substitution.size());
	return m_substitution.c_str();
}

void PCRERegexSearch::AttachTo(Document* doc)
{
	if (doc == m_watchedDocument)
		return;
	Detach();
	doc->AddWatcher(this, nullptr);
	m_watchedDocument = doc;
	m_validUtf8End = 0;
	m_invalidBytesKnown = false;
}

void PCRERegexSearch::Detach()
{
	if (m_watchedDocument) {
		KeepGroupText(m_watchedDocument);
		m_watchedDocument->RemoveWatcher(this, nullptr);
	}
	m_watchedDocument = nullptr;
	m_validUtf8End = 0;
	m_invalidBytesKnown = false;
}

void PCRERegexSearch::NotifyModified(Document* doc, Scintilla::DocModification mh, void*)
{
	if (doc != m_watchedDocument)
		return;
	// The document tells of every change of its text before making it.
	if (mh.modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
		KeepGroupText(doc);
	if (mh.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
		m_invalidBytesKnown = false;
	if (mh.position >= m_validUtf8End)
		return;
	// An edit at character starts that inserts valid text keeps the whole prefix valid, so
	// that walking the matches of a text while replacing them stays linear; any other edit
	// keeps only the characters before it.
	const int type = mh.modificationType;
	if (type & SC_MOD_BEFOREINSERT) {
		if (!IsCharacterStart(doc, mh.position))
			m_validUtf8End = CharacterStart(doc, mh.position);
	} else if (type & SC_MOD_INSERTTEXT) {
		// A long text (a replace all inserts the document anew) is left for the next search
		// to check, as no search may follow.
		if (mh.text && mh.length <= kEagerCheckBytes
			&& utf8_check::FirstInvalidByte(mh.text, mh.length) < 0)
			m_validUtf8End += mh.length;
		else
			m_validUtf8End = mh.position;
	} else if (type & SC_MOD_BEFOREDELETE) {
		const int end = mh.position + mh.length;
		if (end <= m_validUtf8End && IsCharacterStart(doc, mh.position) && IsCharacterStart(doc, end))
			m_validUtf8End -= mh.length;
		else
			m_validUtf8End = CharacterStart(doc, mh.position);
	}
}

bool PCRERegexSearch::IsCharacterStart(Document* doc, int position) const
{
	return position >= m_validUtf8End || !IsContinuationByte(static_cast<unsigned char>(doc->CharAt(position)));
}

int PCRERegexSearch::CharacterStart(Document* doc, int position) const
{
	while (position > 0 && IsContinuationByte(static_cast<unsigned char>(doc->CharAt(position))))
		--position;
	return position;
}

void PCRERegexSearch::NotifyDeleted(Document* doc, void*)
{
	if (doc == m_watchedDocument) {
		KeepGroupText(doc);
		m_watchedDocument = nullptr;
		m_validUtf8End = 0;
	}
}
