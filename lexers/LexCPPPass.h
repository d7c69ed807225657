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
	Scintilla::StyleContext &sc;
	int lineCurrent;
	LinePPState preproc;
	int activitySet = 0;
	PPDefinitionMap definitions;
	bool definitionsChanged = false;
	int visibleChars = 0;
	bool lastWordWasUUID = false;
	bool isIncludePreprocessor = false;
	bool continuationLine = false;
	int styleBeforeDCKeyword = SCE_C_DEFAULT;
	std::string rawStringTerminator;
	Scintilla::SparseState<std::string> rawSTNew;

	LexPass(Scintilla::LexAccessor &styler_, Scintilla::StyleContext &sc_, int line)
		: styler(styler_), sc(sc_), lineCurrent(line), rawSTNew(line) {
	}
	// Switches to a state inside the current section (inactive text keeps the flag).
	void SetState(int state) { sc.SetState(state | activitySet); }
	void ChangeState(int state) { sc.ChangeState(state | activitySet); }
	void ForwardSetState(int state) { sc.ForwardSetState(state | activitySet); }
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
