// The editing component's stock C/C++ lexer, compiled from the fetched component under other
// names so that it can share a program with the program's own lexer (the lexer benchmark's
// baseline). Nothing of the stock source is kept in the repository.
#define PPDefinition StockPPDefinition
#define LinePPState StockLinePPState
#define PPStates StockPPStates
#define OptionsCPP StockOptionsCPP
#define OptionSetCPP StockOptionSetCPP
#define LexerCPP StockLexerCPP
#define After StockAfter
#define lmCPP stock_lmCPP
#define lmCPPNoCase stock_lmCPPNoCase
#include "LexCPP.cxx"
