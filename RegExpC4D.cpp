#include "RegExpC4D.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>
#include <utility>

namespace
{

// Backtracking never lives on the machine stack, so a long subject is safe on a thread with
// a small stack: the compiled matcher keeps it on a stack of its own that grows on demand,
// the interpreter (for a pattern the compiler does not take) on the heap.
constexpr PCRE2_SIZE kSmallestMatchStack = 32 * 1024;
constexpr PCRE2_SIZE kLargestMatchStack = 64 * 1024 * 1024;
constexpr uint32_t kLargestHeapKiB = 64 * 1024;

void* HostAllocate(PCRE2_SIZE size, void*)
{
	return HostAlloc(static_cast<Int64>(size), __FILE__, __LINE__);
}

void HostRelease(void* block, void*)
{
	HostFree(block);
}

// Characters in UTF-8 bytes: every byte that is not a continuation byte starts one.
Int32 CountCharacters(const Char* bytes, PCRE2_SIZE length)
{
	Int32 count = 0;
	for (PCRE2_SIZE i = 0; i < length; ++i) {
		if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
			++count;
	}
	return count;
}

String ErrorText(int errorCode)
{
	PCRE2_UCHAR buffer[256];
	if (pcre2_get_error_message(errorCode, buffer, sizeof buffer) < 0)
		return String("unknown error");
	return String(reinterpret_cast<const Char*>(buffer));
}

// The steps left to one find. Every pattern item the matcher tries calls in (the pattern is
// compiled with a callout before each item); its cost is one step plus the characters the
// match moved over since the previous item, so that a long run of one repeated item, which
// calls in once, costs what it scans.
struct StepBudget
{
	UInt32 left = 0;
	PCRE2_SIZE start = 0;
	PCRE2_SIZE position = 0;

	void Reset()
	{
		left = RegExpC4D::kSearchSteps;
		start = position = 0;
	}
};

int TakeStep(pcre2_callout_block* block, void* data)
{
	StepBudget& budget = *static_cast<StepBudget*>(data);
	// Going back to a new start position is free: the characters were paid for going forward.
	if (block->start_match != budget.start) {
		budget.start = block->start_match;
		budget.position = block->start_match;
	}
	const PCRE2_SIZE here = block->current_position;
	const PCRE2_SIZE moved = here > budget.position ? here - budget.position : budget.position - here;
	budget.position = here;
	const UInt64 cost = 1 + static_cast<UInt64>(moved);
	if (cost >= budget.left) {
		budget.left = 0;
		return PCRE2_ERROR_MATCHLIMIT;
	}
	budget.left -= static_cast<UInt32>(cost);
	return 0;
}

bool OutOfSteps(int result)
{
	return result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT
		|| result == PCRE2_ERROR_JIT_STACKLIMIT || result == PCRE2_ERROR_NOMEMORY;
}

} // namespace

// Everything the library made for one pattern, on the host's memory.
struct RegExpC4D::Compiled
{
	pcre2_general_context* general = nullptr;
	pcre2_code* code = nullptr;
	pcre2_match_data* matchData = nullptr;
	pcre2_match_context* matchContext = nullptr;
	pcre2_jit_stack* matchStack = nullptr;
	StepBudget budget;

	Compiled() = default;
	Compiled(const Compiled&) = delete;
	Compiled& operator=(const Compiled&) = delete;
	~Compiled()
	{
		pcre2_jit_stack_free(matchStack);
		pcre2_match_context_free(matchContext);
		pcre2_match_data_free(matchData);
		pcre2_code_free(code);
		pcre2_general_context_free(general);
	}
};

RegExpC4D::~RegExpC4D()
{
	ReleasePattern();
	ReleaseBuffer();
}

void RegExpC4D::ReleasePattern()
{
	DeleteObj(m_compiled);
}

Bool RegExpC4D::Compile(const String& pattern, Bool multiline, Bool extended)
{
	ReleasePattern();
	ReleaseBuffer();
	const Int32 length = pattern.GetCStringLen(STRINGENCODING_UTF8);
	if (!pattern.Content() || length <= 0)
		return false;
	Char* utf8 = pattern.GetCStringCopy(STRINGENCODING_UTF8);
	if (!utf8)
		return false;
	Bool compiled = false;
	try {
		compiled = CompileUtf8(utf8, length, pattern, multiline, extended);
	} catch (const std::bad_alloc&) {
		ReleasePattern();
		compiled = false;
	}
	DeleteMem(utf8);
	return compiled;
}

Bool RegExpC4D::CompileUtf8(const Char* utf8, Int32 length, const String& pattern, Bool multiline, Bool extended)
{
	Compiled* compiled = NewObj(Compiled);
	if (!compiled)
		return false;
	compiled->general = pcre2_general_context_create(HostAllocate, HostRelease, nullptr);
	pcre2_compile_context* context = compiled->general ? pcre2_compile_context_create(compiled->general) : nullptr;
	if (!context) {
		DeleteObj(compiled);
		return false;
	}
	// "^" and "$" at every line end a text may have: CR, LF and CR LF.
	pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
	const uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_AUTO_CALLOUT | (multiline ? PCRE2_MULTILINE : 0)
		| (extended ? PCRE2_EXTENDED : 0);
	int errorCode = 0;
	PCRE2_SIZE errorOffset = 0;
	// The whole length: a zero character does not end the pattern.
	compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8), static_cast<PCRE2_SIZE>(length), options,
		&errorCode, &errorOffset, context);
	pcre2_compile_context_free(context);
	if (!compiled->code) {
		DeleteObj(compiled);
		// No memory is no fault of the pattern: no message, as for the holder's own memory.
		if (errorCode == PCRE2_ERROR_HEAP_FAILED || errorCode == PCRE2_ERROR_NOMEMORY)
			return false;
		m_error = ErrorText(errorCode);
		GePrint(String(" RegExp-Error ") + String(" ") + m_error);
		return false;
	}
	// Without the compiled matcher (no memory for it, or a platform that has none) the
	// interpreter matches, with the same answers.
	pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);

	compiled->matchData = pcre2_match_data_create_from_pattern(compiled->code, compiled->general);
	compiled->matchContext = pcre2_match_context_create(compiled->general);
	if (!compiled->matchData || !compiled->matchContext) {
		DeleteObj(compiled);
		return false;
	}
	pcre2_set_match_limit(compiled->matchContext, kSearchSteps);
	pcre2_set_heap_limit(compiled->matchContext, kLargestHeapKiB);
	pcre2_set_callout(compiled->matchContext, TakeStep, &compiled->budget);
	compiled->matchStack = pcre2_jit_stack_create(kSmallestMatchStack, kLargestMatchStack, compiled->general);
	if (!compiled->matchStack) {
		DeleteObj(compiled);
		return false;
	}
	pcre2_jit_stack_assign(compiled->matchContext, nullptr, compiled->matchStack);

	m_compiled = compiled;
	m_patternText = pattern;
	return true;
}

Bool RegExpC4D::FindNext(const String& subject, Int32& position, String& capture, Int32, void*)
{
	String* const captures[] = {&capture};
	return Find(subject, position, captures, 1);
}

Bool RegExpC4D::FindNext(const String& subject, Int32& position, String& capture1, String& capture2)
{
	String* const captures[] = {&capture1, &capture2};
	return Find(subject, position, captures, 2);
}

Bool RegExpC4D::FindNext(const String& subject, Int32& position, String& capture1, String& capture2,
	String& capture3, String& capture4, Int32, void*)
{
	String* const captures[] = {&capture1, &capture2, &capture3, &capture4};
	return Find(subject, position, captures, 4);
}

Bool RegExpC4D::Find(const String& subject, Int32& position, String* const captures[], Int32 captureCount)
{
	m_tooComplex = false;
	if (!m_compiled)
		return false;
	try {
		// An empty subject (or one that cannot be converted) matches nothing.
		if (!SetInput(subject))
			return false;
		m_subjectLength = subject.GetLength();

		m_compiled->budget.Reset();
		const int result = pcre2_match(m_compiled->code, reinterpret_cast<PCRE2_SPTR>(m_buffer),
			static_cast<PCRE2_SIZE>(m_bufferLength), 0, 0, m_compiled->matchData, m_compiled->matchContext);
		if (result < 0) {
			m_tooComplex = OutOfSteps(result);
			return false;
		}
		// Pairs of start and end offsets, pair 0 the whole match; only the groups up to the
		// last that took part are set.
		const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(m_compiled->matchData);
		const Int32 pairs = static_cast<Int32>(pcre2_get_ovector_count(m_compiled->matchData));
		String texts[4];
		PCRE2_SIZE capturedBytes[2] = {0, 0};
		for (Int32 i = 0; i < captureCount; ++i) {
			const Int32 group = i + 1;
			if (group >= result || group >= pairs || offsets[2 * group] == PCRE2_UNSET)
				continue;
			const PCRE2_SIZE start = offsets[2 * group];
			const PCRE2_SIZE end = offsets[2 * group + 1];
			if (end > start)
				texts[i] = String(m_buffer + start, static_cast<Int32>(end - start), STRINGENCODING_UTF8);
			if (i == 0) {
				capturedBytes[0] = start;
				capturedBytes[1] = end;
			}
		}
		const PCRE2_SIZE matchEnd = offsets[1];
		const Int32 remaining = CountCharacters(m_buffer + matchEnd, static_cast<PCRE2_SIZE>(m_bufferLength) - matchEnd);
		const Int32 captured = capturedBytes[1] > capturedBytes[0]
			? CountCharacters(m_buffer + capturedBytes[0], capturedBytes[1] - capturedBytes[0])
			: 0;
		// Nothing below allocates: the outputs change only on success.
		position = m_subjectLength - remaining - captured;
		m_lastPosition = position;
		for (Int32 i = 0; i < captureCount; ++i)
			std::swap(*captures[i], texts[i]);
		return true;
	} catch (const std::bad_alloc&) {
		// No memory: no find, and the outputs stay as they were.
		return false;
	}
}

Bool RegExpC4D::SetInput(const String& subject)
{
	ReleaseBuffer();
	const Int32 length = subject.GetCStringLen(STRINGENCODING_UTF8);
	if (length <= 0) {
		m_bufferLength = -1;
		return false;
	}
	m_buffer = subject.GetCStringCopy(STRINGENCODING_UTF8);
	if (!m_buffer)
		return false;
	m_bufferLength = length;
	return true;
}

void RegExpC4D::ReleaseBuffer()
{
	DeleteMem(m_buffer);
	m_bufferLength = 0;
}
