#include "PCRERegexSearch.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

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
	pcre* code = nullptr;
	const char* error = nullptr; // PCRE's message when compiling failed

	~CompiledPattern()
	{
		if (code)
			pcre_free(code);
	}
};

namespace
{

// "^" and "$" at every line end the component knows: CR, LF and CR LF.
constexpr int kCompileOptions = PCRE_UTF8 | PCRE_MULTILINE | PCRE_NEWLINE_ANYCRLF;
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

char AsciiUpper(char c)
{
	return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
	return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendUtf8(std::string& out, unsigned int codePoint)
{
	if (codePoint < 0x80) {
		out += static_cast<char>(codePoint);
	} else if (codePoint < 0x800) {
		out += static_cast<char>(0xC0 | (codePoint >> 6));
		out += static_cast<char>(0x80 | (codePoint & 0x3F));
	} else if (codePoint < 0x10000) {
		out += static_cast<char>(0xE0 | (codePoint >> 12));
		out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (codePoint & 0x3F));
	} else if (codePoint < 0x110000) {
		out += static_cast<char>(0xF0 | (codePoint >> 18));
		out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (codePoint & 0x3F));
	}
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

// The case escapes of a replacement text and how they apply to the bytes that follow.
class CaseModes
{
public:
	void UpperNext() { m_upper = Mode::Next; }
	void LowerNext() { m_lower = Mode::Next; }
	void UpperAll() { m_upper = Mode::All; m_lower = Mode::None; }
	void LowerAll() { m_lower = Mode::All; m_upper = Mode::None; }
	void End() { m_upper = m_lower = Mode::None; }
	bool NextPending() const { return m_upper == Mode::Next || m_lower == Mode::Next; }

	// Appends `count` bytes under the current modes (ASCII letters only change case). A
	// pending "next" mode is used up even when there are no bytes.
	void Append(std::string& out, const char* bytes, int count)
	{
		if (m_upper == Mode::Next) {
			m_upper = Mode::None;
			AppendFirstChanged(out, bytes, count, AsciiUpper);
		} else if (m_upper == Mode::All) {
			for (int i = 0; i < count; ++i)
				out += AsciiUpper(bytes[i]);
		} else if (m_lower == Mode::Next) {
			m_lower = Mode::None;
			AppendFirstChanged(out, bytes, count, AsciiLower);
		} else if (m_lower == Mode::All) {
			for (int i = 0; i < count; ++i)
				out += AsciiLower(bytes[i]);
		} else {
			out.append(bytes, count);
		}
	}

private:
	enum class Mode { None, Next, All };

	static void AppendFirstChanged(std::string& out, const char* bytes, int count, char (*change)(char))
	{
		if (count <= 0)
			return;
		out += change(bytes[0]);
		out.append(bytes + 1, count - 1);
	}

	Mode m_upper = Mode::None;
	Mode m_lower = Mode::None;
};

} // namespace

PCRERegexSearch::PCRERegexSearch() = default;

PCRERegexSearch::~PCRERegexSearch()
{
	Detach();
	delete m_compiled;
	if (m_utf8Checker)
		pcre_free(m_utf8Checker);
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
	const int options = kCompileOptions | (caseSensitive ? 0 : PCRE_CASELESS);
	int errorOffset = 0;
	m_compiled->code = pcre_compile(pattern.c_str(), options, &m_compiled->error, &errorOffset, nullptr);
	if (!m_compiled->code && !m_compiled->error)
		m_compiled->error = "unknown error";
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
	int execOptions = 0;
	if (end != doc->Length() && end != doc->LineEnd(doc->LineFromPosition(end)))
		execOptions |= PCRE_NOTEOL;
	if (flags & kNotEmptyAtStart)
		execOptions |= PCRE_NOTEMPTY_ATSTART | PCRE_ANCHORED;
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
		PrintToStdout(" Error %s \n", m_compiled->error);
		return kInvalidPattern;
	}

	AttachTo(doc);
	m_groupCount = 0;
	m_subjectLength = end;
	const char* text = doc->BufferPointer();

	pcre_extra extra = {};
	extra.flags = PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
	extra.match_limit = kMatchLimit;
	extra.match_limit_recursion = kRecursionLimit;
	const int result = ValidUpTo(text, start, end)
		? pcre_exec(m_compiled->code, &extra, text, end, start, execOptions | PCRE_NO_UTF8_CHECK, m_offsets,
			kOffsetVectorSize)
		: ExecInFragments(doc, text, start, end, execOptions, &extra);
	if (result == PCRE_ERROR_MATCHLIMIT || result == PCRE_ERROR_RECURSIONLIMIT)
		return kTooComplex;
	if (result < 0)
		return kNoMatch;
	m_groupCount = result == 0 ? kOffsetVectorSize / 2 : result;
	m_groupTextKept = false;

	const int matchStart = m_offsets[0];
	const int matchEnd = m_offsets[1];
	if (matchEnd > m_subjectLength) {
		PrintToStdout(" !!! %i %i \n", matchEnd, m_subjectLength);
		return kInvalidPattern;
	}
	// "\K" in a look-ahead can make a match end before it starts: nothing to report.
	if (matchEnd < matchStart)
		return kNoMatch;
	*length = matchEnd - matchStart;
	return matchStart;
}

// PCRE would check the UTF-8 of the whole subject [0, end) on every call, which makes a walk
// over all matches of a large document quadratic. The prefix known to be valid is
// remembered instead (edits shorten it), and only the rest is checked.
bool PCRERegexSearch::ValidUpTo(const char* text, int start, int end)
{
	if (end > m_validUtf8End) {
		const int invalid = FirstInvalidByte(text + m_validUtf8End, end - m_validUtf8End);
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

// PCRE only matches valid UTF-8, so text with other bytes is searched in its valid fragments,
// each a subject of its own. A fragment's edges are not line starts or ends, and
// look-behind does not reach across them: the bytes between are characters nothing matches.
int PCRERegexSearch::ExecInFragments(Document* doc, const char* text, int start, int end, int options,
	pcre_extra* extra)
{
	const std::vector<int>& invalid = InvalidBytes(doc, text);
	const int rangeNotEol = options & PCRE_NOTEOL;
	options &= ~PCRE_NOTEOL;
	// The fragment that holds the start. A start on a byte that is not UTF-8 is the end of the
	// fragment before it, unless that byte follows another such byte: then the search moves
	// on to the next fragment.
	auto next = std::lower_bound(invalid.begin(), invalid.end(), start);
	int fragmentStart = next == invalid.begin() ? 0 : *(next - 1) + 1;
	int from = start;
	if (next != invalid.end() && *next == start && start > 0 && next != invalid.begin() && *(next - 1) == start - 1) {
		if (options & PCRE_ANCHORED)
			return PCRE_ERROR_NOMATCH;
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
			return PCRE_ERROR_NOMATCH;
		// A range end inside a character ends the fragment before it.
		while (fragmentEnd > from && fragmentEnd == end && (next == invalid.end() || *next > end)
			&& IsContinuationByte(static_cast<unsigned char>(text[fragmentEnd])) && fragmentEnd < doc->Length())
			--fragmentEnd;
		int fragmentOptions = options | PCRE_NO_UTF8_CHECK;
		if (fragmentStart > 0)
			fragmentOptions |= PCRE_NOTBOL;
		fragmentOptions |= fragmentEnd < end ? PCRE_NOTEOL : rangeNotEol;
		const int result = pcre_exec(m_compiled->code, extra, text + fragmentStart, fragmentEnd - fragmentStart,
			from - fragmentStart, fragmentOptions, m_offsets, kOffsetVectorSize);
		if (result >= 0) {
			const int pairs = result == 0 ? kOffsetVectorSize / 3 : result;
			for (int i = 0; i < 2 * pairs; ++i) {
				if (m_offsets[i] >= 0)
					m_offsets[i] += fragmentStart;
			}
			return result;
		}
		if (result != PCRE_ERROR_NOMATCH || (options & PCRE_ANCHORED) || next == invalid.end() || *next >= end)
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
			const int invalid = FirstInvalidByte(text + position, length - position);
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
			if (modes.NextPending()) {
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
		if (mh.text && mh.length <= kEagerCheckBytes && IsValidUtf8(mh.text, mh.length))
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

bool PCRERegexSearch::IsValidUtf8(const char* text, int length)
{
	return length <= 0 || FirstInvalidByte(text, length) < 0;
}

int PCRERegexSearch::FirstInvalidByte(const char* text, int length)
{
	if (length <= 0)
		return -1;
	if (!m_utf8Checker) {
		const char* error = nullptr;
		int errorOffset = 0;
		m_utf8Checker = pcre_compile("", PCRE_UTF8, &error, &errorOffset, nullptr);
		if (!m_utf8Checker)
			return 0;
	}
	int offsets[3] = {};
	const int result = pcre_exec(m_utf8Checker, nullptr, text, length, 0, 0, offsets, 3);
	if (result == PCRE_ERROR_BADUTF8 || result == PCRE_ERROR_SHORTUTF8)
		return std::max(offsets[0], 0);
	return result < 0 ? 0 : -1;
}

void PCRERegexSearch::NotifyDeleted(Document* doc, void*)
{
	if (doc == m_watchedDocument) {
		KeepGroupText(doc);
		m_watchedDocument = nullptr;
		m_validUtf8End = 0;
	}
}
