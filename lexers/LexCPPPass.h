// What one call of the C/C++ lexer's Lex carries from character to character; shared by the
// lexer's styling and preprocessor-tracking sources.
#ifndef LEXCPPPASS_H
#define LEXCPPPASS_H

#include "LexCPP.h"

// The per-character steps of Lex are inlined into its loop.
#if defined(_MSC_VER)
#define LEXCPP_STEP __forceinline
#else
#define LEXCPP_STEP inline __attribute__((always_inline))
#endif

// Everything one call of Lex carries from character to character.
struct LexerCPP::LexPass {
	Scintilla::LexAccessor &styler;
	// Held here rather than referred to, so that the steps reach it at a fixed place beside
	// the rest of the pass and not through a pointer read again after every call.
	Scintilla::StyleContext sc;
	int lineCurrent;
	LinePPState preproc;
	int activitySet = 0;
	PPDefinitionMap definitions;
	bool definitionsChanged = false;
	int visibleChars = 0;
	bool lastWordWasUUID = false;
	bool isIncludePreprocessor = false;
	bool continuationLine = false;
	// The last character passed that a '/' after it would follow: neither blank, nor a
	// line-continuing backslash, nor in a comment.
	int chPrevOperand = ' ';
	int styleBeforeDCKeyword = SCE_C_DEFAULT;
	std::string rawStringTerminator;
	Scintilla::SparseState<std::string> rawSTNew;

	LexPass(Scintilla::LexAccessor &styler_, unsigned int startPos, int length, int initStyle, char styleMask, int line)
		: styler(styler_), sc(startPos, length, initStyle, styler_, styleMask), lineCurrent(line), rawSTNew(line) {
	}
	// Switches to a state inside the current section (inactive text keeps the flag).
	void SetState(int state) { sc.SetState(state | activitySet); }
	void ChangeState(int state) { sc.ChangeState(state | activitySet); }
	void ForwardSetState(int state) {
		NoteOperand();
		sc.ForwardSetState(state | activitySet);
	}
	// Every move of the cursor goes through here, so that the character a '/' follows is known
	// without reading back styles (which would flush the styler and lose its read buffer).
	LEXCPP_STEP void Forward() {
		NoteOperand();
		sc.Forward();
	}
	void Forward(int count) {
		for (int i = 0; i < count; i++)
			Forward();
	}
	// The character under the cursor is passed in the current state, the style it keeps.
	LEXCPP_STEP void NoteOperand() {
		if (!Scintilla::IsASpace(sc.ch) && !IsCommentForOperand(sc.state))
			NoteOperandCharacter();
	}
	// The same for a character already known to be visible (neither blank nor space-equivalent),
	// as the main loop knows it.
	LEXCPP_STEP void NoteVisible() {
		if (sc.state < SCE_C_COMMENTBANG || sc.state > SCE_C_COMMENTUNDONE)
			NoteOperandCharacter();
	}
	LEXCPP_STEP void NoteOperandCharacter() {
		if (!(sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')))
			chPrevOperand = sc.ch;
	}
	// A line end was passed: the next line starts with the current preprocessor state.
	void NextLine(PPStates &vlls) {
		lineCurrent++;
		vlls.Add(lineCurrent, preproc);
	}
	// The line that just ended, plain or continued, leaves an open raw string to the next one,
	// so that a restyle from there knows its terminator.
	void KeepRawStringOpen() {
		if (!rawStringTerminator.empty())
			rawSTNew.Set(lineCurrent - 1, rawStringTerminator);
	}
};

#endif
