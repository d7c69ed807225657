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

// Python: identifiers of keyword lists 2 to 5, and comments opened by a marker.
#define SCE_P_WORD3 16
#define SCE_P_WORD4 17
#define SCE_P_WORD5 18
#define SCE_P_WORD6 19
#define SCE_P_COMMENTBANG 23
#define SCE_P_COMMENTQUESTION 24
#define SCE_P_COMMENTCROSS 25
#define SCE_P_COMMENTTODO 26
#define SCE_P_COMMENTHACK 27
#define SCE_P_COMMENTUNDONE 28

// Regular expressions ("RegExp"; the component's ECL lexer also uses 105).
#define SCLEX_REGEXP 105
#define SCE_REGEXP_DEFAULT 0
#define SCE_REGEXP_COMMENT 1
#define SCE_REGEXP_LITERAL 2
#define SCE_REGEXP_QUANTIFIER 3
#define SCE_REGEXP_QUOTED 4
#define SCE_REGEXP_CLASS 5
#define SCE_REGEXP_GROUPSPECIAL 6
#define SCE_REGEXP_BACKREF 7
#define SCE_REGEXP_ESCAPE 8
#define SCE_REGEXP_GROUP 10
#define SCE_REGEXP_META 11
#define SCE_REGEXP_ERROR 12
#define SCE_REGEXP_NEGCLASS 13
#define SCE_REGEXP_CLASSOP 14
#define SCE_REGEXP_HEXESCAPE 15
#define SCE_REGEXP_LOOKAHEAD 16
#define SCE_REGEXP_NEGLOOKAHEAD 17
#define SCE_REGEXP_LOOKBEHIND 18
#define SCE_REGEXP_NEGLOOKBEHIND 19

#endif
