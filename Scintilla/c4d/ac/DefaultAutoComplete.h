#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "AsciiString.h"
#include "IWordProvider.h"

// The position of the last character of an entry's name: the name ends before the first
// "(" or else before the first `stopChar` (when not 0) or at the end; trailing white space
// is not part of it, the first character always is.
Int32 PrototypeNameLength(const char* text, char stopChar);

// The word provider of every editor: sorted keyword and prototype lists without repeats,
// merged lazily and searched by prefix.
class DefaultAutoComplete : public IWordProvider
{
public:
	using WordList = std::vector<std::string>;
	using CompareFunction = int (*)(const char*, const char*, size_t);

	DefaultAutoComplete(bool ignoreCase, bool enabled);

	void AddKeywords(Int32 set, const char* list) override;
	void AddPrototype(const char* prototype, const char* name) override;
	void ClearPrototypes() override;
	void ClearAll() override;
	void GetWords(AsciiString& out, const char* prefix, Int32 length, bool withArguments, char separator) override;
	void GetPrototypes(AsciiString& out, char separator, const char* word, Int32 length) override;
	// Brings the merged list up to date after a change; answers 0.
	virtual Int32 Rebuild();

	// Inserts `word` into the sorted `list` unless it is empty or already there.
	void InsertSorted(WordList& list, const std::string& word) const;
	// Appends the entries of `list` that match `prefix` on `length` bytes; answers the index
	// where the walk stopped, or -1 when nothing matched.
	Int32 CollectMatches(AsciiString& out, const WordList& list, const char* prefix, Int32 length,
	                     CompareFunction compare, char stopChar, bool withArguments, bool wholeName,
	                     char separator) const;
	// The same with the case choice given instead of the provider's.
	Int32 CollectMatches(AsciiString& out, const WordList& list, const char* prefix, Int32 length,
	                     bool ignoreCase, char stopChar, bool withArguments, bool wholeName,
	                     char separator) const;
	// The merged list's order.
	bool WordLess(const std::string& a, const std::string& b) const;
	// Removes every blank-separated word of `buffer` that equals the word before it.
	void RemoveRepeatedWords(AsciiString& buffer) const;

	const WordList& Prototypes() const { return m_prototypes; }
	const WordList& Keywords() const { return m_keywords; }

private:
	CompareFunction PrefixCompare() const;

	WordList m_prototypes;
	WordList m_keywords;
	WordList m_merged;
	bool m_ignoreCase;
	bool m_enabled;
	bool m_prototypesChanged;
	bool m_keywordsChanged;
};
