// Lexer and folder for Python ("python", language 2).
#ifndef LEXPYTHON_H
#define LEXPYTHON_H

#include <cstddef>

#include "ILexer.h"
#include "LexerModule.h"

namespace Scintilla {
class Accessor;
class WordList;
}

// The property that sets which indentation is marked with indicator 1: 0 none, 1 inconsistent
// with the previous line, 2 a space before a tab, 3 any space, 4 any tab.
constexpr const char *pythonTabNannyProperty = "tab.timmy.whinge.level";
constexpr int pythonTabNannyIndicator = 1;

// The string prefixes that may stand before a quote besides 'r'/'R'.
enum PyStringPrefixes { pyPrefixNone = 0, pyPrefixU = 1, pyPrefixB = 2 };

// True for a line whose indentation is followed by '#': IndentAmount then counts it as blank.
bool IsPyComment(Scintilla::Accessor &styler, int position, int length);

// True when the three characters open a string with one of the allowed prefixes.
bool IsPyStringStart(int ch, int chNext, int chNext2, int allowedPrefixes);

// The string style that the text at `position` opens; `*nextIndex` is set past the prefix and the
// opening quote or quotes (one past `position` when no quote follows, with style 0).
int GetPyStringState(Scintilla::Accessor &styler, int position, unsigned int *nextIndex,
  int allowedPrefixes);

void ColourisePyDoc(unsigned int startPos, int length, int initStyle,
  Scintilla::WordList *keywordlists[], Scintilla::Accessor &styler);
void FoldPyDoc(unsigned int startPos, int length, int initStyle,
  Scintilla::WordList *keywordlists[], Scintilla::Accessor &styler);

extern Scintilla::LexerModule lmPython;

#endif
