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
	PPStates &vlls;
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
	// The identifier that just ended before a double quote is a sound raw-string prefix.
	bool rawPrefix = false;
	std::string rawStringTerminator;
	Scintilla::SparseState<std::string> rawSTNew;

	LexPass(Scintilla::LexAccessor &styler_, PPStates &vlls_, unsigned int startPos, int length, int initStyle,
		char styleMask, int line)
		: styler(styler_), vlls(vlls_), sc(startPos, length, initStyle, styler_, styleMask), lineCurrent(line),
		  rawSTNew(line) {
	}
	// Switches to a state inside the current section (inactive text keeps the flag).
	void SetState(int state) { sc.SetState(state | activitySet); }
	void ChangeState(int state) { sc.ChangeState(state | activitySet); }
	void ForwardSetState(int state) {
		NoteOperand();
		sc.ForwardSetState(state | activitySet);
		if (sc.ch == '\\')
			PassSplices();
	}
	bool AtSplice() const { return sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r'); }
	// Passes backslash-line-end pairs in the current state. The line after one goes on with the
	// line before it: the character before the cursor is the one before the backslash.
	void PassSplices() {
		while (AtSplice()) {
			const int before = sc.chPrev;
			NextLine();
			KeepRawStringOpen();
			sc.Forward();
			if (sc.ch == '\r' && sc.chNext == '\n')
				sc.Forward();
			sc.Forward();
			sc.chPrev = before;
			continuationLine = true;
		}
	}
	// The position of the first character at or after pos that is not part of a splice.
	int PastSplices(int pos) const {
		while (styler.SafeGetCharAt(pos) == '\\') {
			const char next = styler.SafeGetCharAt(pos + 1);
			if (next == '\n')
				pos += 2;
			else if (next == '\r')
				pos += styler.SafeGetCharAt(pos + 2) == '\n' ? 3 : 2;
			else
				break;
		}
		return pos;
	}
	// The character after the cursor in the spliced text.
	LEXCPP_STEP int Next() const {
		if (sc.chNext != '\\')
			return sc.chNext;
		return static_cast<unsigned char>(styler.SafeGetCharAt(PastSplices(sc.currentPos + 1)));
	}
	bool Match(char ch0, char ch1) const { return sc.ch == static_cast<unsigned char>(ch0) && Next() == static_cast<unsigned char>(ch1); }
	// True when the spliced text at the cursor starts with s.
	bool Match(const char *s) {
		if (sc.Match(s))
			return true;
		if (sc.ch != static_cast<unsigned char>(*s))
			return false;
		int pos = sc.currentPos;
		while (*++s) {
			pos = PastSplices(pos + 1);
			if (styler.SafeGetCharAt(pos) != *s)
				return false;
		}
		return true;
	}
	// Every move of the cursor goes through here, so that the character a '/' follows is known
	// without reading back styles (which would flush the styler and lose its read buffer).
	// A backslash before a line end splices the two lines into one, so the cursor never rests
	// on it: whatever a step reads or passes, it reads and passes the spliced text.
	LEXCPP_STEP void Forward() {
		NoteOperand();
		sc.Forward();
		if (sc.ch == '\\')
			PassSplices();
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
	void NextLine() {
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
