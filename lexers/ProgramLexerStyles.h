// Lexer and style numbers that the program's lexers add to the component's own.
#ifndef PROGRAMLEXERSTYLES_H
#define PROGRAMLEXERSTYLES_H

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

// Regular expressions.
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
