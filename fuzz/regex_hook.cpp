// Random patterns, replacements, subjects and edits through the document search's regular-
// expression hook. Each search in valid UTF-8 is checked against one plain PCRE2 call made
// without the hook's shortcuts (its remembered UTF-8 check, its pattern cache, its fragments),
// a search in other text for a match inside the range and its valid text, and each
// replacement must stay inside its result.
//
// Input: flags byte, range byte, pattern length byte, pattern, replacement length byte,
// replacement, edit byte, then the subject.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "PCRERegexSearch.h"

using Scintilla::Document;

namespace
{

class Reader
{
public:
	Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
	uint8_t Byte()
	{
		return m_position < m_size ? m_data[m_position++] : 0;
	}
	std::string Bytes(size_t count)
	{
		count = std::min(count, m_size - m_position);
		std::string bytes(reinterpret_cast<const char*>(m_data + m_position), count);
		m_position += count;
		return bytes;
	}
	std::string Rest() { return Bytes(m_size - m_position); }

private:
	const uint8_t* m_data;
	size_t m_size;
	size_t m_position = 0;
};

struct Reference {
	long position = PCRERegexSearch::kNoMatch;
	int length = 0;
	bool validText = true;  // the subject before the range end is valid UTF-8
};

bool IsValidUtf8(const char* text, int length)
{
	static pcre2_code* const anything = [] {
		int errorCode = 0;
		PCRE2_SIZE errorOffset = 0;
		return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(""), 0, PCRE2_UTF, &errorCode, &errorOffset, nullptr);
	}();
	static pcre2_match_data* const data = pcre2_match_data_create(1, nullptr);
	return pcre2_match(anything, reinterpret_cast<PCRE2_SPTR>(text), static_cast<PCRE2_SIZE>(length), 0, 0, data,
		nullptr) >= 0;
}

// The search as one plain PCRE2 call over the document's text from position 0 (so that "^" and
// look-behind see the text before the range), with the hook's options and limits, when the text
// before the range end is valid UTF-8 and the range starts on a character.
Reference ReferenceSearch(Document& doc, int minPos, int maxPos, const std::string& pattern, bool caseSensitive,
	int* start, int* end)
{
	Reference reference;
	*start = doc.MovePositionOutsideChar(std::min(minPos, maxPos), 1, false);
	*end = doc.MovePositionOutsideChar(std::max(minPos, maxPos), 1, false);
	uint32_t options = 0;
	if (*end != doc.Length() && *end != doc.LineEnd(doc.LineFromPosition(*end)))
		options |= PCRE2_NOTEOL;

	const std::string terminated(pattern.c_str());
	int errorCode = 0;
	PCRE2_SIZE errorOffset = 0;
	pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
	pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
	pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(terminated.c_str()), PCRE2_ZERO_TERMINATED,
		PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_NEVER_BACKSLASH_C | (caseSensitive ? 0 : PCRE2_CASELESS), &errorCode, &errorOffset,
		compileContext);
	pcre2_compile_context_free(compileContext);
	if (!code) {
		reference.position = PCRERegexSearch::kInvalidPattern;
		return reference;
	}
	const char* text = doc.BufferPointer();
	reference.validText = IsValidUtf8(text, *end)
		&& (*start >= *end || (static_cast<unsigned char>(text[*start]) & 0xC0) != 0x80);
	if (reference.validText) {
		pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
		pcre2_match_context* context = pcre2_match_context_create(nullptr);
		pcre2_set_match_limit(context, PCRERegexSearch::kMatchLimit);
		pcre2_set_heap_limit(context, PCRERegexSearch::kLargestHeapKiB);
		pcre2_jit_stack* stack = pcre2_jit_stack_create(PCRERegexSearch::kSmallestMatchStack,
			PCRERegexSearch::kLargestMatchStack, nullptr);
		pcre2_jit_stack_assign(context, nullptr, stack);
		pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
		const int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text), static_cast<PCRE2_SIZE>(*end),
			static_cast<PCRE2_SIZE>(*start), options | PCRE2_NO_UTF_CHECK, data, context);
		const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data);
		if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_JIT_STACKLIMIT || result == PCRE2_ERROR_HEAPLIMIT
			|| result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_NOMEMORY)
			reference.position = PCRERegexSearch::kTooComplex;
		else if (result >= 0 && offsets[1] >= offsets[0]) {
			reference.position = static_cast<long>(offsets[0]);
			reference.length = static_cast<int>(offsets[1] - offsets[0]);
		}
		pcre2_match_data_free(data);
		pcre2_jit_stack_free(stack);
		pcre2_match_context_free(context);
	}
	pcre2_code_free(code);
	return reference;
}

// Searches made as part of a walk, whose budget may run out first: then they answer too complex.
bool g_inWalk = false;

void CheckSearch(Document& doc, int minPos, int maxPos, const std::string& pattern, int flags)
{
	const bool caseSensitive = (flags & SCFIND_MATCHCASE) != 0;
	int length = static_cast<int>(pattern.size());
	const long found = doc.FindText(minPos, maxPos, pattern.data(), caseSensitive, false, false, true,
		flags, &length, nullptr);
	int start = 0;
	int end = 0;
	const Reference expected = ReferenceSearch(doc, minPos, maxPos, pattern, caseSensitive, &start, &end);
	// A walk's matching time may run out in one and not in the other.
	if (g_inWalk && (found == PCRERegexSearch::kTooComplex || expected.position == PCRERegexSearch::kTooComplex))
		return;
	if (expected.validText) {
		if (found != expected.position || (found >= 0 && length != expected.length))
			abort();
		return;
	}
	// Text that is not UTF-8 is searched in its valid fragments: a match lies inside the
	// range, is valid UTF-8 itself, and the pattern matches exactly there.
	if (found == PCRERegexSearch::kInvalidPattern) {
		if (expected.position != PCRERegexSearch::kInvalidPattern)
			abort();
		return;
	}
	if (found == PCRERegexSearch::kNoMatch || found == PCRERegexSearch::kTooComplex)
		return;
	if (found < start || length < 0 || found + length > end)
		abort();
	if (!IsValidUtf8(doc.BufferPointer() + found, length))
		abort();
}

void CheckSubstitution(Document& doc, const std::string& replacement)
{
	int length = static_cast<int>(replacement.size());
	const char* result = doc.SubstituteByPosition(replacement.data(), &length);
	if (!result) {
		if (length != 0)
			abort();
		return;
	}
	// Every byte of the result is readable and it is zero-terminated.
	volatile char sink = 0;
	for (int i = 0; i <= length; ++i)
		sink = static_cast<char>(sink ^ result[i]);
	if (result[length] != '\0')
		abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Reader input(data, size);
	const uint8_t flagBits = input.Byte();
	const uint8_t range = input.Byte();
	const std::string pattern = input.Bytes(input.Byte() % 48);
	const std::string replacement = input.Bytes(input.Byte() % 24);
	const uint8_t edit = input.Byte();
	const std::string subject = input.Rest();
	if (pattern.empty())
		return 0;

	int flags = SCFIND_REGEXP;
	if (flagBits & 1)
		flags |= SCFIND_MATCHCASE;
	if (flagBits & 2)
		flags |= SCFIND_WHOLEWORD;

	// As part of a walk, one whose matching time may already be spent.
	RegexWalkBudget budget;
	if (flagBits & 32)
		budget.usedMs = RegexWalkBudget::kMatchingMs + 1.0;
	std::optional<PCRERegexSearch::SearchWalk> walk;
	if (flagBits & 16)
		walk.emplace(budget);
	g_inWalk = walk.has_value();

	Document* doc = new Document();
	doc->AddRef();
	// Without the UTF-8 code page the range ends may fall inside characters.
	doc->dbcsCodePage = (flagBits & 8) ? 0 : SC_CP_UTF8;
	doc->InsertString(0, subject.data(), static_cast<int>(subject.size()));

	const int length = doc->Length();
	const int low = length ? (range & 0x0F) * length / 15 : 0;
	const int high = length ? (range >> 4) * length / 15 : 0;
	// The whole text first, so that the ranged search runs on text already checked.
	CheckSearch(*doc, 0, length, pattern, flags);
	CheckSearch(*doc, low, high, pattern, flags);
	CheckSubstitution(*doc, replacement);

	// An edit between searches: the search must see the text as it is now.
	const int position = length ? edit % (length + 1) : 0;
	if (flagBits & 4)
		doc->DeleteChars(position, std::min(1 + (edit >> 5), doc->Length() - position));
	else
		doc->InsertString(position, replacement.data(), static_cast<int>(replacement.size()));
	CheckSubstitution(*doc, replacement);
	CheckSearch(*doc, 0, doc->Length(), pattern, flags);
	CheckSearch(*doc, position, std::min(high, doc->Length()), pattern, flags);

	doc->Release();
	return 0;
}
