// The code of a Python text without its comments and string literals, for searches that must
// only see what Python runs.
#ifndef PYTHONCODETEXT_H
#define PYTHONCODETEXT_H

#include <string>

// `utf8` with every character of a comment, of a string literal (quotes included, prefix
// letters kept) and of a line continuation's backslash replaced by one blank; line ends stay,
// so lines and character positions are those of the text. Formatted string literals are
// blanked whole, with the literals nested in their replacement fields.
std::string PythonCodeText(const std::string& utf8);

#endif
