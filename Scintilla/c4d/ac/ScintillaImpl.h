// The one implementation of the message wrapper: it embeds the editor control, sends every
// message to it, and keeps the state of the editing commands (search, marks, typing aids,
// completion words, spell checker).
#ifndef SCINTILLAIMPL_H
#define SCINTILLAIMPL_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "c4d.h"

#include "CScintilla.h"
#include "DefaultAutoComplete.h"
#include "MatchWalk.h"
#include "ScintillaC4D.h"
#include "SearchOptions.h"

class Hunspell;

// The indicators of the marking commands.
constexpr Int32 INDICATOR_MARK_A = 8;      // "Mark All" matches 1, 3, 5 ...
constexpr Int32 INDICATOR_MARK_B = 9;      // "Mark All" matches 2, 4, 6 ...
constexpr Int32 INDICATOR_OCCURRENCE = 10; // other occurrences of the selected word
constexpr Int32 INDICATOR_SPELLING = 13;   // misspelt words

// Whether `style` is one of the C/C++ lexer's comment styles: default, the comments, the
// documentation keywords and the comment markers, with or without the inactive-section flag.
bool IsCppCommentStyle(Int32 style);
// Whether `style` is comment text for the lexer `lexer` (SCI_GETLEXER): each lexer's own
// comment styles; all of a plain text (no lexer).
bool IsLexerCommentStyle(Int32 lexer, Int32 style);

// The options of the context menu's spell check: words of letters of any script, in
// comments only.
SearchOptions SpellCheckOptions();

// What a walk over the matches of a range does with each match [start, end).
using MatchAction = std::function<void(Int32 start, Int32 end)>;

// The marker texts of one comment or wrapping command; an empty text is an absent marker.
struct CommentMarkers {
	static constexpr size_t MarkerSize = 11;

	char lineComment[MarkerSize] = {};
	char streamStart[MarkerSize] = {};
	char streamEnd[MarkerSize] = {};
	char boxMiddle[MarkerSize] = {};
	char boxStart[MarkerSize] = {};
	char boxEnd[MarkerSize] = {};

	// Copies at most 10 bytes of `text` into `marker`.
	static void Set(char (&marker)[MarkerSize], const char* text);
};

// True for the bytes of a word under the resting mouse: everything but white space, ASCII
// punctuation other than the underscore, and zero.
bool IsDwellWordChar(char character);

class IndicatorFill;

// What a spell check carries from word to word.
struct SpellingPass {
	Int32 searchIn;
	// The document's bytes, read in place.
	const char* text;
	// The misspelt words, marked only when the walk got through.
	std::vector<std::pair<Int32, Int32>> rejected;
	// Reused for every word, so that a word needs no allocation of its own.
	std::string word;
	Int32 checked = 0;
};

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

	// Comment toggling and wrapping of the selection. Results: 0 done, -1 nothing to do (a
	// marker is absent or nothing is selected), -2 not commented (Uncomment only). Each edit
	// is one undo step.
	Int32 CommentLines(const CommentMarkers& markers);
	Int32 StreamComment(const CommentMarkers& markers);
	Int32 Uncomment(const CommentMarkers& markers);
	bool StreamUncomment(const CommentMarkers& markers);
	Int32 BoxComment(const CommentMarkers& markers);
	bool RemoveTextAt(const char* text, Int32 line);
	bool RemoveTextAtLineIndent(const char* text);

	// Completion for the word before the caret: false when completion is off or the word is
	// too short for a list that opens by itself (force false); true when the words were asked for.
	bool ShowAutoComplete(bool force);
	bool ShowCompletionList();
	// Whether the character before `position` lies in a comment or a string, where words are
	// not code: no completion list opens there by itself, and Enter breaks the line.
	bool IsProseBefore(Int32 position);
	// The whole text of `line` (the caret's line when negative), line end included.
	void GetCaretLineText(std::string& out, Int32 line);
	void ShowCallTip();
	void UpdateCallTipHighlight();
	void AutoIndent(char character);
	// Gives `line` the indentation `indentation`, moving the selection with the line's text.
	void SetLineIndentKeepSelection(Int32 line, Int32 indentation);

	// Brackets around the caret.
	void UpdateBraceHighlight();
	bool FindBraceAtCaret(Int32& brace);
	bool FindBraceMatch(Int32& brace, Int32& match);
	Int32 FindEnclosingBracket();
	Int32 FindUnmatchedBracket(bool forward);
	void GoToMatchingBrace();
	Int32 LeastIndentedLine(Int32 firstLine, Int32 lastLine);

	// Folds.
	void ToggleFoldAtCaret();
	void CollapseTopLevelFolds();
	void ExpandTopLevelFolds();

	// Copies [start, end) into `buffer` (at most size - 1 bytes, zero-terminated); with
	// start == end and a character test the range first widens over the characters it accepts,
	// never beyond `limit`. With `trimLineEnd` one trailing line end is cut. Answers the bytes kept.
	Int32 GetWordTextAt(char* buffer, Int32 size, Int32 start, Int32 end, Int32 limit,
		bool (*isWordChar)(char), bool trimLineEnd);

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
	// The selection's length as the last display update saw it.
	Int32 CachedSelectionLength() const { return m_selectionLength; }

	// Marks every match that Search-In lets count, alternating two indicators, in place of the
	// old marks (spelling marks included). Answers the number marked; a pattern that cannot be
	// used (see lastWalk) marks nothing and leaves the old marks.
	Int32 MarkAll(SearchOptions& options);
	// Makes every counted match one selection (caret at its start); answers their number. A
	// pattern that cannot be used (see lastWalk) leaves the selection as it was.
	Int32 SelectAllMatches(SearchOptions& options);
	// Marks the ranges [start, end) as MarkAll marks matches, in place of the old marks; empty
	// ranges take no mark. Answers the number marked.
	Int32 MarkRanges(const std::vector<std::pair<Int32, Int32>>& ranges);
	// Marks the other occurrences of a one-line, one-word selection in and just below the view.
	void HighlightSelectionOccurrences();
	// Removes the spelling and "Mark All" marks.
	void ClearMarks();
	// Whether a match starting in `style` counts as in a comment, for the lexer of the last
	// mark, select or spell pass.
	bool IsCommentStyle(Int32 style) const;

	// The walk over the matches of [start, end], one member per action; answers how it ended.
	WalkStep MarkMatchesInRange(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action);
	WalkStep MarkOccurrencesInRange(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action);
	WalkStep SpellCheckMatchesInRange(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action);

	// Makes the spell checker from the plugin's dictionary on first use; false when it cannot.
	bool EnsureSpellChecker();
	// Marks the words that the dictionary rejects among those Search-In lets count; answers the
	// number of words checked, or -3 without a checker (old marks kept).
	Int32 SpellCheck(SearchOptions& options);
	// The spell check's action for one word [start, end) of its pass.
	void CheckWordSpelling(Int32 start, Int32 end, SpellingPass& pass);
	// Offers the dictionary's suggestions for the selected word as a completion list; answers
	// 0 without a checker, else 1.
	Int32 ShowSpellingSuggestions();

	ScintillaC4D editor;
	std::string lastFindText;
	Int32 searchStartPos = 0;
	Int32 lastMatchPos = 0;
	Int32 lastSearchFlags = 0;
	Int32 lastResult = 0;
	Int32 matchCount = 0;
	// How the walk of the last replace all, mark all or select all ended: InvalidPattern and
	// TooComplex say why it changed nothing.
	WalkStep lastWalk = WalkStep::End;
	// The replacements the last ReplaceOnce or ReplaceAll gave up, their text naming a group
	// the match does not have; and where the last ReplaceOnce's or ReplaceAll's replacements are
	// in the text now (empty when it replaced nothing).
	Int32 abandonedReplacements = 0;
	std::vector<std::pair<Int32, Int32>> replacedRanges;
	bool lastSearchDown = true;
	// Where the caret stood when a find reported its return to the first match with an empty
	// match selected (-1 otherwise): the next find goes on behind that empty match.
	Int32 reachedStartAt = -1;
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

private:
	// Each match of the prepared find text in [start, end] (the shared MatchWalk) goes to
	// `action`; a pattern that cannot be used is reported on the console.
	WalkStep WalkMatches(Int32 start, Int32 end, SearchOptions& options, const MatchAction& action);
	// EnsureSpellChecker's work; lets the host allocator's failures through.
	bool MakeSpellChecker();
	// Makes sure the lexer has styled the text up to `end`, so that styles can be read.
	void StyleUpTo(Int32 end);
	// Whether a match starting at `position` counts under `searchIn`, by IsCommentStyle.
	bool PassesSearchIn(Int32 position, Int32 searchIn);

	// The aids of SCN_CHARADDED for the typed code point: auto-indent after a line end, then
	// call-tip tracking and the completion triggers.
	void CharacterAdded(int typed);
	// Puts the selection `range` read before a line's indentation changed where the text it
	// held now is: positions from the old text start (`before`) move with it to `after`.
	void KeepSelectionAcrossIndent(const SelectionRange& range, Int32 before, Int32 after);
	// The word under the resting mouse as a call tip.
	void ShowDwellWord(Int32 position);
	// A click on a call tip's arrow (1 up, 2 down).
	void StepCallTipOverload(Int32 arrow);
};

#endif
