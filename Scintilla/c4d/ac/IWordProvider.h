#pragma once

#include "c4d.h"

class AsciiString;

// Collects words (keyword lists, symbol names, prototypes) and answers, for the first
// characters of a word, every known word that starts with them.
class IWordProvider
{
public:
	virtual ~IWordProvider() = default;
	// `list`: words separated by single blanks.
	virtual void AddKeywords(Int32 set, const char* list) = 0;
	// Keeps `name` followed by the argument list of `prototype`.
	virtual void AddPrototype(const char* prototype, const char* name) = 0;
	virtual void ClearPrototypes() = 0;
	virtual void ClearAll() = 0;
	// Appends to `out` the names of the words starting with the first `length` bytes of
	// `prefix`, separated by `separator`.
	virtual void GetWords(AsciiString& out, const char* prefix, Int32 length, bool withArguments, char separator) = 0;
	// Appends to `out` the full prototypes whose name is `word`.
	virtual void GetPrototypes(AsciiString& out, char separator, const char* word, Int32 length) = 0;
};
