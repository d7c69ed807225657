// Random patterns, replacements, subjects and edits through the document search's regular-
// expression hook. Each search in valid UTF-8 is checked against one plain PCRE call made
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

long Outcome(int result, const int* offsets)
{
	if (result == PCRE_ERROR_MATCHLIMIT || result == PCRE_ERROR_RECURSIONLIMIT)
		return PCRERegexSearch::kTooComplex;
	if (result < 0 || offsets[1] < offsets[0])
		return PCRERegexSearch::kNoMatch;
	return offsets[0];
}

// The search as one plain PCRE call over the document's text from position 0 (so that "^" and
// look-behind see the text before the range), with PCRE checking the UTF-8 itself.
Reference ReferenceSearch(Document& doc, int minPos, int maxPos, const std::string& pattern, bool caseSensitive,
	int* start, int* end)
{
	Reference reference;
	*start = doc.MovePositionOutsideChar(std::min(minPos, maxPos), 1, false);
	*end = doc.MovePositionOutsideChar(std::max(minPos, maxPos), 1, false);
	int options = 0;
	if (*end != doc.Length() && *end != doc.LineEnd(doc.LineFromPosition(*end)))
		options |= PCRE_NOTEOL;

	const char* error = nullptr;
	int errorOffset = 0;
	const std::string terminated(pattern.c_str());
	pcre* code = pcre_compile(terminated.c_str(),
		PCRE_UTF8 | PCRE_MULTILINE | PCRE_NEWLINE_ANYCRLF | (caseSensitive ? 0 : PCRE_CASELESS), &error, &errorOffset,
		nullptr);
	if (!code) {
		reference.position = PCRERegexSearch::kInvalidPattern;
		return reference;
	}
	pcre_extra extra = {};
	extra.flags = PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
	extra.match_limit = PCRERegexSearch::kMatchLimit;
	extra.match_limit_recursion = PCRERegexSearch::kRecursionLimit;
	int offsets[PCRERegexSearch::kOffsetVectorSize];
	const int result = pcre_exec(code, &extra, doc.BufferPointer(), *end, *start, options, offsets,
		PCRERegexSearch::kOffsetVectorSize);
	pcre_free(code);
	reference.validText = result != PCRE_ERROR_BADUTF8 && result != PCRE_ERROR_BADUTF8_OFFSET;
	reference.position = Outcome(result, offsets);
	if (reference.position >= 0)
		reference.length = offsets[1] - offsets[0];
	return reference;
}

bool IsValidUtf8(const char* text, int length)
{
	int offsets[3];
	static pcre* const anything = [] {
		const char* error = nullptr;
		int errorOffset = 0;
		return pcre_compile("", PCRE_UTF8, &error, &errorOffset, nullptr);
	}();
	return pcre_exec(anything, nullptr, text, length, 0, 0, offsets, 3) >= 0;
}

void CheckSearch(Document& doc, int minPos, int maxPos, const std::string& pattern, int flags)
{
	const bool caseSensitive = (flags & SCFIND_MATCHCASE) != 0;
	int length = static_cast<int>(pattern.size());
	const long found = doc.FindText(minPos, maxPos, pattern.data(), caseSensitive, false, false, true,
		flags, &length, nullptr);
	int start = 0;
	int end = 0;
	const Reference expected = ReferenceSearch(doc, minPos, maxPos, pattern, caseSensitive, &start, &end);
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
