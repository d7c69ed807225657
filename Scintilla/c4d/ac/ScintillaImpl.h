// The one implementation of the message wrapper: it embeds the editor control, sends every
// message to it, and keeps the state of the editing commands (search, marks, typing aids,
// completion words, spell checker).
#ifndef SCINTILLAIMPL_H
#define SCINTILLAIMPL_H

#include <string>

#include "c4d.h"

#include "CScintilla.h"
#include "DefaultAutoComplete.h"
#include "ScintillaC4D.h"
#include "SearchOptions.h"

class Hunspell;

// Start and end of the document with the wrapper they belong to.
struct DocumentPosition {
	Int32 position;
	Int32 end;
	class CScintillaImpl* wrapper;
};

class CScintillaImpl : public CScintilla {
public:
	CScintillaImpl();
	~CScintillaImpl() override;
	CScintillaImpl(const CScintillaImpl&) = delete;
	CScintillaImpl& operator=(const CScintillaImpl&) = delete;

	sptr_t SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam) override;
	Int32 HandleNotification(const SCNotification& notification) override;
	// Offers every keyword list to the completion words first; a negative set is a list
	// for auto-completion only and reaches no lexer.
	void SetKeyWords(Int32 set, const char* list) override;

	// Typing-aid settings before a language is chosen.
	void SetAutoCompleteDefaults(bool enabled, Int32 minChars);

	// Keeps a showing line-number margin wide enough for the line count.
	void UpdateLineNumberMarginWidth();

	Int32 GetCaretColumnBytes();
	void InsertChar(Int32 position, char character);
	void DocumentBegin(DocumentPosition& out);
	void DocumentEnd(DocumentPosition& out);
	void ClearPrototypes() { wordProvider.ClearPrototypes(); }
	void ClearAllWords() { wordProvider.ClearAll(); }
	Int32 Nop() { return 0; }

	// One step of a find that remembers the match it began with and reports coming back to it.
	virtual FindResult FindNext(SearchOptions& options);
	// Replaces the selection while it is the match found last, then finds the next match;
	// answers 1 when that search found one.
	virtual Int32 ReplaceOnce(SearchOptions& options);
	// Replaces every match in the text or the selection as one undo step; answers the count.
	virtual Int32 ReplaceAll(SearchOptions& options);
	// The next FindNext starts a new search.
	void ResetLastSearch();

	ScintillaC4D editor;
	std::string lastFindText;
	Int32 searchStartPos = 0;
	Int32 lastMatchPos = 0;
	Int32 lastSearchFlags = 0;
	Int32 lastResult = 0;
	Int32 matchCount = 0;
	bool lastSearchDown = true;
	std::string callTipText;
	std::string callTipName;
	std::string completionStartChars;
	std::string identChars;
	std::string completionKeepChars;
	std::string callTipCloseChars;
	std::string callTipOpenChars;
	std::string callTipArgSeparators;
	bool completionEnabled = false;
	bool completionAutoStart = false;
	Int32 callTipNameOffset = 0;
	Int32 callTipOverload = 0;
	Int32 callTipOverloadCount = 0;
	Int32 callTipDepth = 0;
	Int32 completionMinChars = 0;
	Int32 lexerId = 0;
	DefaultAutoComplete wordProvider;
	Hunspell* spellChecker = nullptr;
};

#endif
