// The editing component's stock Python lexer, compiled from the fetched component under another
// name so that it can share a program with the program's own lexer (the loading benchmark's
// baseline). Nothing of the stock source is kept in the repository.
#define lmPython stock_lmPython
#include "LexPython.cxx"
