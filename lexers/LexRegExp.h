// Lexer for regular expressions in PCRE syntax ("RegExp", language 105).
#ifndef LEXREGEXP_H
#define LEXREGEXP_H

#include <cstddef>

#include "ILexer.h"
#include "LexerModule.h"

namespace Scintilla {
class Accessor;
class WordList;
}

// The value of one hexadecimal digit, or -1 for any other byte.
int HexDigitValue(unsigned char ch);

// Styles [startPos, startPos + length) of a regular expression; the keyword lists are ignored.
void ColouriseRegExpDoc(unsigned int startPos, int length, int initStyle,
  Scintilla::WordList *keywordlists[], Scintilla::Accessor &styler);

extern Scintilla::LexerModule lmRegExp;

// Puts the program's added lexer modules into the component's lexer catalogue, ahead of the
// component's own modules, and then links the catalogue. Safe to call any number of times;
// the editor calls it before it selects its first lexer.
void LinkProgramLexers();

#endif
