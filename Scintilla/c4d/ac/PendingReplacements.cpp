/*
 * Collects many replacements without touching the document: Add expands each one at once and keeps
 * it at its unedited position, and Flush applies them all in one pass. Examine decides, from the
 * pattern's look-behind and "^", how much text before a match a pending edit could change.
 * ContextUnchanged compares that text as edited with the document as it still is, so a match found
 * in the unedited text can be checked before it is used.
 */
#include "PendingReplacements.h"

#include <algorithm>

#include "PCRERegexSearch.h"
#include "ScintillaImpl.h"

namespace {

bool IsValidUtf8(const std::string& text) {
	const char* error = nullptr;
	int errorOffset = 0;
	// An empty pattern matches anywhere, so pcre_exec's result only tells whether the subject
	// failed its UTF-8 check.
	pcre* checker = pcre_compile("", PCRE_UTF8, &error, &errorOffset, nullptr);
	if (!checker)
		return false;
	int offsets[3] = {};
	const int result = pcre_exec(checker, nullptr, text.data(), static_cast<int>(text.size()), 0, 0, offsets, 3);
	pcre_free(checker);
	return result != PCRE_ERROR_BADUTF8 && result != PCRE_ERROR_SHORTUTF8;
}

// Whether the pattern may hold a "^" assertion: any "^" that is not escaped and does not
// open a negated character class counts.
bool MayAssertLineStart(const std::string& pattern) {
	for (size_t i = 0; i < pattern.size(); ++i) {
		if (pattern[i] == '\\') {
			++i;
			continue;
		}
		// A "^" right after an unescaped "[" negates a class rather than asserting; escaped
		// characters were already skipped above.
		const bool opensNegatedClass = i > 0 && pattern[i - 1] == '[' && !(i > 1 && pattern[i - 2] == '\\');
		if (pattern[i] == '^' && !opensNegatedClass)
			return true;
	}
	return false;
}

bool HasLookBehindGroup(const std::string& pattern) {
	return pattern.find("(?<=") != std::string::npos || pattern.find("(?<!") != std::string::npos;
}

// The class of the byte before a search start: none (the text start), line feed, carriage
// return, word character (as PCRE's default tables see it) or other.
int ClassBefore(const std::string& bytes) {
	if (bytes.empty())
		return 0;
	const unsigned char last = static_cast<unsigned char>(bytes.back());
	if (last == '\n')
		return 1;
	if (last == '\r')
		return 2;
	// Only ASCII letters, digits and underscore count, so a UTF-8 continuation byte is "other"
	// (4).
	const bool word = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9')
		|| last == '_';
	return word ? 3 : 4;
}

}  // namespace

bool PendingReplacements::Examine(const std::string& pattern, const std::string& replacement, ContextRule& rule,
	Int32& contextBytes) {
	const char* error = nullptr;
	int errorOffset = 0;
	pcre* code = pcre_compile(pattern.c_str(), PCRE_UTF8 | PCRE_MULTILINE, &error, &errorOffset, nullptr);
	if (!code)
		return false;
	int lookBehindCharacters = 0;
	const bool known = pcre_fullinfo(code, nullptr, PCRE_INFO_MAXLOOKBEHIND, &lookBehindCharacters) == 0;
	pcre_free(code);
	// A replacement of valid UTF-8 keeps the text valid, as searches expect it.
	if (!known || !IsValidUtf8(replacement))
		return false;
	// Look-behind is counted in characters, and a UTF-8 character takes up to 4 bytes: one
	// character, as "\b" needs, gives 4 context bytes.
	contextBytes = std::max(1, 4 * lookBehindCharacters);
	// An explicit look-behind group or a longer look-behind must see exact bytes; one character or
	// a possible "^" only depends on the previous byte's class.
	if (HasLookBehindGroup(pattern) || lookBehindCharacters > 1)
		rule = ContextRule::ExactBytes;
	else if (lookBehindCharacters == 1 || MayAssertLineStart(pattern))
		rule = ContextRule::LineAndWordClass;
	else
		rule = ContextRule::None;
	return true;
}

PendingReplacements::PendingReplacements(CScintillaImpl& editor, ContextRule rule, Int32 contextBytes)
	: m_editor(editor),
	  m_document(reinterpret_cast<Scintilla::Document*>(editor.GetDocPointer())),
	  m_rule(rule),
	  m_contextBytes(contextBytes) {}

Int32 PendingReplacements::Add(Int32 start, Int32 length, const std::string& replacement) {
	int size = static_cast<int>(replacement.size());
	// Expands against the document's last match; null means the replacement names a group that
	// match lacks, answered as -1.
	const char* text = m_document->SubstituteByPosition(replacement.c_str(), &size);
	if (!text)
		return -1;
	// Start and length stay positions in the unedited document, and m_delta tracks the total size
	// change.
	m_edits.push_back({start, length, std::string(text, static_cast<size_t>(size))});
	m_delta += size - length;
	return size;
}

bool PendingReplacements::ContextUnchanged(Int32 position) {
	if (m_edits.empty() || m_rule == ContextRule::None)
		return true;
	// ExactBytes compares m_contextBytes bytes; LineAndWordClass compares the class of just one
	// byte.
	const Int32 count = m_rule == ContextRule::ExactBytes ? m_contextBytes : 1;
	const std::string edited = EditedBytesBefore(position, count);
	const std::string original = DocumentBytes(std::max(0, position - count), position);
	if (m_rule == ContextRule::ExactBytes)
		return edited == original;
	return ClassBefore(edited) == ClassBefore(original);
}

void PendingReplacements::Flush() {
	Int32 shift = 0;
	// Edits are applied in the order they were added, each shifted by the earlier ones' size
	// changes: replacing [10,13) with 5 bytes shifts a later edit at 20 to 22.
	for (const Edit& edit : m_edits) {
		m_editor.SetTarget(edit.start + shift, edit.start + shift + edit.length);
		m_editor.ReplaceTarget(static_cast<Int32>(edit.text.size()), edit.text.data());
		shift += static_cast<Int32>(edit.text.size()) - edit.length;
	}
	m_edits.clear();
	m_delta = 0;
}

std::string PendingReplacements::DocumentBytes(Int32 start, Int32 end) {
	return start < end ? m_editor.GetTextRangeString(start, end) : std::string();
}

std::string PendingReplacements::EditedBytesBefore(Int32 position, Int32 count) {
	std::string bytes;
	Int32 from = position;
	size_t index = m_edits.size();
	while (static_cast<Int32>(bytes.size()) < count) {
		const size_t needed = static_cast<size_t>(count) - bytes.size();
		// The latest earlier edit ending exactly at `from` supplies the tail of its replacement
		// text; e.g. edit [8,10) to "xy" with position 10 and count 4 gives "xy", then document
		// bytes [6,8).
		if (index > 0 && m_edits[index - 1].start + m_edits[index - 1].length == from) {
			const Edit& edit = m_edits[--index];
			const size_t taken = std::min(needed, edit.text.size());
			bytes.insert(0, edit.text, edit.text.size() - taken, taken);
			from = edit.start;
			continue;
		}
		if (from == 0)
			break;
		// Document bytes are taken only back to the end of the previous edit, so replaced bytes
		// are never read from the document.
		const Int32 floor = index > 0 ? m_edits[index - 1].start + m_edits[index - 1].length : 0;
		const Int32 pieceStart = std::max(floor, from - static_cast<Int32>(needed));
		bytes.insert(0, DocumentBytes(pieceStart, from));
		from = pieceStart;
	}
	return bytes;
}
