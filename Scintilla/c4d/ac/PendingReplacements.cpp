#include "PendingReplacements.h"

#include <algorithm>

#include "PCRERegexSearch.h"
#include "ScintillaImpl.h"

namespace {

bool IsValidUtf8(const std::string& text) {
	const char* error = nullptr;
	int errorOffset = 0;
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
		const bool opensNegatedClass = i > 0 && pattern[i - 1] == '[' && !(i > 1 && pattern[i - 2] == '\\');
		if (pattern[i] == '^' && !opensNegatedClass)
			return true;
	}
	return false;
}

}  // namespace

bool PendingReplacements::Examine(const std::string& pattern, const std::string& replacement, Int32& contextBytes,
	bool& carriageReturnOnly) {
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
	carriageReturnOnly = lookBehindCharacters == 0 && !MayAssertLineStart(pattern);
	contextBytes = std::max(1, 4 * lookBehindCharacters);
	return true;
}

PendingReplacements::PendingReplacements(CScintillaImpl& editor, Int32 contextBytes, bool carriageReturnOnly)
	: m_editor(editor),
	  m_document(reinterpret_cast<Scintilla::Document*>(editor.GetDocPointer())),
	  m_contextBytes(contextBytes),
	  m_carriageReturnOnly(carriageReturnOnly) {}

Int32 PendingReplacements::Add(Int32 start, Int32 length, const std::string& replacement) {
	int size = static_cast<int>(replacement.size());
	const char* text = m_document->SubstituteByPosition(replacement.c_str(), &size);
	if (!text)
		return -1;
	m_edits.push_back({start, length, std::string(text, static_cast<size_t>(size))});
	m_delta += size - length;
	return size;
}

bool PendingReplacements::ContextUnchanged(Int32 position) {
	if (m_edits.empty())
		return true;
	const std::string edited = EditedBytesBefore(position, m_contextBytes);
	const std::string original = DocumentBytes(std::max(0, position - m_contextBytes), position);
	if (!m_carriageReturnOnly)
		return edited == original;
	const bool editedCr = !edited.empty() && edited.back() == '\r';
	const bool originalCr = !original.empty() && original.back() == '\r';
	return editedCr == originalCr;
}

void PendingReplacements::Flush() {
	Int32 shift = 0;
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
		if (index > 0 && m_edits[index - 1].start + m_edits[index - 1].length == from) {
			const Edit& edit = m_edits[--index];
			const size_t taken = std::min(needed, edit.text.size());
			bytes.insert(0, edit.text, edit.text.size() - taken, taken);
			from = edit.start;
			continue;
		}
		if (from == 0)
			break;
		const Int32 floor = index > 0 ? m_edits[index - 1].start + m_edits[index - 1].length : 0;
		const Int32 pieceStart = std::max(floor, from - static_cast<Int32>(needed));
		bytes.insert(0, DocumentBytes(pieceStart, from));
		from = pieceStart;
	}
	return bytes;
}
