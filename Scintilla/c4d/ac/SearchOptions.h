// The option record of every search command, the results of a find step, and the
// preparation of find and replace texts (optional backslash-escape decoding).
#ifndef SEARCHOPTIONS_H
#define SEARCHOPTIONS_H

#include <string>

#include "c4d.h"

// Which text may match, judged by the style at a match's first position.
enum SearchIn : Int32 {
	SearchInWholeText = 0,
	SearchInExcludeComments = 1,
	SearchInCommentsOnly = 2,
};

// The outcome of one find step.
enum FindResult : Int32 {
	FindNotFound = 0,
	FindFound = 1,
	// Back at the match the search began with; nothing is selected anew.
	FindReachedStart = 2,
	FindInvalidRegex = 3,
	// The prepared find text is empty.
	FindInvalidSearch = 4,
	// The regular expression backtracks beyond the match limit on this text; the console says so.
	FindTooComplex = 5,
};

struct SearchOptions {
	std::string findText;
	bool wholeWord = false;
	bool matchCase = false;
	bool regExp = false;
	bool searchDown = true;
	bool wrap = true;
	// Output of a find step: the selection holds a match.
	bool found = false;
	bool useEscapes = false;
	bool keepSelection = false;
	Int32 searchIn = SearchInWholeText;
	std::string replaceText;
	bool inSelection = false;
};

// The editing component's search flags for the options: whole word, match case, regular
// expression, and nothing else.
Int32 BuildSearchFlags(const SearchOptions& options);

// Decodes "\0oo" (a backslash, the digit 0 and two octal digits) into the byte of the two
// octal digits, in place in a zero-terminated buffer; answers the bytes written.
Int32 UnescapeOctalPairs(char* buffer);

// Decodes the C-style escapes \a \b \f \n \r \t \v, octal (up to three digits) and \x (up to
// two hex digits) in place in a zero-terminated buffer; any other escaped character stands
// for itself. Answers the bytes written.
Int32 UnescapeString(char* buffer);

// Prepares a find or replace text in place: with `useEscapes` it decodes the octal pairs only
// (regular expressions keep their own escapes) or all escapes. The text ends at its first
// zero byte; answers its length (0: nothing to search for).
Int32 PrepareSearchText(std::string& text, bool useEscapes, bool regExp);

#endif
