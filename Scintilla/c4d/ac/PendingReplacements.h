// Regular-expression replacements of a replace all, collected while the document stays
// unchanged and made later in one forward pass.
//
// The regular-expression hook searches the document's text as one block, which the
// component provides by moving its buffer's gap to the end; an edit moves it back. A walk
// that edits between searches therefore copies the rest of the text twice per match. Walking
// with the edits held back keeps it linear, and gives the same matches as long as the text
// that a search can see before its start (look-behind, line starts, word boundaries) reads the
// same with and without them: where it does not, the held edits are made first.
#ifndef PENDINGREPLACEMENTS_H
#define PENDINGREPLACEMENTS_H

#include <string>
#include <vector>

#include "c4d.h"

class CScintillaImpl;

namespace Scintilla {
class Document;
}

class PendingReplacements {
public:
	// What of the text before a search start can change the search's result.
	enum class ContextRule {
		// Nothing: the pattern neither looks behind nor asserts a line start.
		None,
		// Whether the byte before is a line end (and which), the text start, or a word
		// character: enough for "^", "\b", "\B" and "\A".
		LineAndWordClass,
		// The bytes themselves, as many as the longest look-behind can reach.
		ExactBytes,
	};

	// Whether `pattern` and `replacement` allow held-back edits at all, and the rule with its
	// number of bytes for the pattern.
	static bool Examine(const std::string& pattern, const std::string& replacement, ContextRule& rule,
		Int32& contextBytes);

	PendingReplacements(CScintillaImpl& editor, ContextRule rule, Int32 contextBytes);

	// Holds the replacement of the match the last search found, [start, start + length) of the
	// document as it is now. Answers the replacement's length, or -1 when the substitution was
	// given up (the replacement refers to a group the match does not have).
	Int32 Add(Int32 start, Int32 length, const std::string& replacement);
	// Length change of the held edits: a position after them in the edited text minus this.
	Int32 Delta() const { return m_delta; }
	// Whether the text before `position` (of the document as it is now) reads the same, as far
	// as a search can see, once the held edits are made.
	bool ContextUnchanged(Int32 position);
	// Makes the held edits, in document order.
	void Flush();

private:
	struct Edit {
		Int32 start;
		Int32 length;
		std::string text;
	};

	std::string DocumentBytes(Int32 start, Int32 end);
	// The last `count` bytes before `position` with the held edits made.
	std::string EditedBytesBefore(Int32 position, Int32 count);

	CScintillaImpl& m_editor;
	Scintilla::Document* m_document;
	ContextRule m_rule;
	Int32 m_contextBytes;
	std::vector<Edit> m_edits;
	Int32 m_delta = 0;
};

#endif
