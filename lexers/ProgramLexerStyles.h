// Style numbers and lexer ids that the program's own lexers add to the editing component's
// SciLexer.h. The C/C++ and Python lexers share the comment-marker styles 23 to 28.
#ifndef PROGRAMLEXERSTYLES_H
#define PROGRAMLEXERSTYLES_H

// Line comments opened by a marker ("//! ", "//? ", "//x ", "//TODO:", "//HACK:", "//UNDONE:"
// in C/C++, the same after '#' in Python).
#define SCE_C_COMMENTBANG 23
#define SCE_C_COMMENTQUESTION 24
#define SCE_C_COMMENTCROSS 25
#define SCE_C_COMMENTTODO 26
#define SCE_C_COMMENTHACK 27
#define SCE_C_COMMENTUNDONE 28

// Added to every C/C++ style inside a preprocessor section that is not active.
#define SCE_C_INACTIVEFLAG 0x40

#endif
