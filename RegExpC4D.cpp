#include "RegExpC4D.h"

#include <new>
#include <utility>

namespace
{

// Characters in UTF-8 bytes: every byte that is not a continuation byte starts one.
Int32 CountCharacters(const pcrecpp::StringPiece& bytes)
{
	Int32 count = 0;
	for (int i = 0; i < bytes.size(); ++i) {
		if ((static_cast<unsigned char>(bytes.data()[i]) & 0xC0) != 0x80)
			++count;
	}
	return count;
}

String StringFromUtf8(const pcrecpp::StringPiece& bytes)
{
	if (!bytes.data() || bytes.size() <= 0)
		return String();
	return String(bytes.data(), bytes.size(), STRINGENCODING_UTF8);
}

} // namespace

RegExpC4D::~RegExpC4D()
{
	DeleteObj(m_pattern);
	ReleaseBuffer();
}

Bool RegExpC4D::Compile(const String& pattern, Bool multiline, Bool extended)
{
	DeleteObj(m_pattern);
	ReleaseBuffer();
	if (!pattern.Content() || pattern.GetCStringLen(STRINGENCODING_UTF8) <= 0)
		return false;
	Char* utf8 = pattern.GetCStringCopy(STRINGENCODING_UTF8);
	if (!utf8)
		return false;
	Bool compiled = false;
	try {
		compiled = CompileUtf8(utf8, pattern, multiline, extended);
	} catch (const std::bad_alloc&) {
		compiled = false;
	}
	DeleteMem(utf8);
	return compiled;
}

Bool RegExpC4D::CompileUtf8(const Char* utf8, const String& pattern, Bool multiline, Bool extended)
{
	// "^" and "$" at every line end a text may have: CR, LF and CR LF.
	pcrecpp::RE_Options options(PCRE_UTF8 | PCRE_NEWLINE_ANYCRLF | (multiline ? PCRE_MULTILINE : 0)
		| (extended ? PCRE_EXTENDED : 0));
	options.set_match_limit(kMatchLimit).set_match_limit_recursion(kRecursionLimit);
	m_pattern = NewObj(pcrecpp::RE, utf8, options);
	if (!m_pattern)
		return false;

	const std::string& error = m_pattern->error();
	if (error.empty()) {
		m_patternText = pattern;
		return true;
	}
	m_error = String(error.c_str(), static_cast<Int32>(error.size()), STRINGENCODING_UTF8);
	GePrint(String(" RegExp-Error ") + String(" ") + m_error);
	return false;
}

Bool RegExpC4D::FindNext(const String& subject, Int32& position, String& capture, Int32, void*)
{
	String* const captures[] = {&capture};
	return Find(subject, position, captures, 1);
}

Bool RegExpC4D::FindNext(const String& subject, Int32& position, String& capture1, String& capture2,
	String& capture3, String& capture4, Int32, void*)
{
	String* const captures[] = {&capture1, &capture2, &capture3, &capture4};
	return Find(subject, position, captures, 4);
}

Bool RegExpC4D::Find(const String& subject, Int32& position, String* const captures[], Int32 captureCount)
{
	try {
		return FindInSubject(subject, position, captures, captureCount);
	} catch (const std::bad_alloc&) {
		// No memory: no find, and the outputs stay as they were.
		return false;
	}
}

Bool RegExpC4D::FindInSubject(const String& subject, Int32& position, String* const captures[], Int32 captureCount)
{
	if (!m_pattern)
		return false;
	// An empty subject (or one that cannot be converted) matches nothing.
	if (!SetInput(subject))
		return false;
	m_subjectLength = subject.GetLength();

	pcrecpp::StringPiece groups[4];
	const bool matched = captureCount == 1
		? m_pattern->FindAndConsume(&m_input, &groups[0])
		: m_pattern->FindAndConsume(&m_input, &groups[0], &groups[1], &groups[2], &groups[3]);
	if (!matched)
		return false;

	const Int32 remaining = CountCharacters(m_input);
	const Int32 captured = CountCharacters(groups[0]);
	String texts[4];
	for (Int32 i = 0; i < captureCount; ++i)
		texts[i] = StringFromUtf8(groups[i]);
	// Nothing below allocates: the outputs change only on success.
	position = m_subjectLength - remaining - captured;
	m_lastPosition = position;
	for (Int32 i = 0; i < captureCount; ++i)
		std::swap(*captures[i], texts[i]);
	return true;
}

Bool RegExpC4D::SetInput(const String& subject)
{
	ReleaseBuffer();
	const Int32 length = subject.GetCStringLen(STRINGENCODING_UTF8);
	if (length <= 0)
		return false;
	m_buffer = subject.GetCStringCopy(STRINGENCODING_UTF8);
	if (!m_buffer)
		return false;
	m_input.set(m_buffer, length);
	return true;
}

void RegExpC4D::ReleaseBuffer()
{
	DeleteMem(m_buffer);
	m_input.clear();
}
