/*
 * Keeps keyword and prototype lists, each sorted by WordLess without repeats, and answers prefix
 * queries from a third, merged list. AddKeywords, AddPrototype and the clearing calls only change
 * their list and set its changed flag; the next GetWords or GetPrototypes calls Rebuild, which
 * concatenates both lists and sorts them into m_merged. CollectMatches binary-searches that list
 * for one entry matching the prefix, backs up to the first match and walks forward over the run of
 * matches. m_ignoreCase governs the sort order, the repeat tests of the lists and the prefix test
 * alike.
 */
#include "DefaultAutoComplete.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{

constexpr char WordSeparator = ' ';
constexpr char ArgumentsStart = '(';

int FoldCase(char c)
{
	// The cast keeps bytes above 127 from reaching std::tolower as negative values, which it does
	// not accept.
	return std::tolower(static_cast<unsigned char>(c));
}

// Case-folding comparisons of at most `count` bytes, or of whole texts.
int CompareIgnoringCaseN(const char* a, const char* b, size_t count)
{
	for (size_t i = 0; i < count; ++i)
	{
		const int difference = FoldCase(a[i]) - FoldCase(b[i]);
		// A zero difference at a terminator of a means b ends there too, so the texts are equal
		// and the walk stops.
		if (difference != 0 || a[i] == '\0')
			return difference;
	}
	return 0;
}

int CompareIgnoringCase(const char* a, const char* b)
{
	// size_t(-1) is the largest count, so only the terminators end this comparison.
	return CompareIgnoringCaseN(a, b, static_cast<size_t>(-1));
}

bool IsWhiteSpace(char c)
{
	return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

Int32 PrototypeNameLength(const char* text, char stopChar)
{
	const char* end = std::strchr(text, ArgumentsStart);
	if (!end && stopChar != '\0')
		end = std::strchr(text, stopChar);
	const size_t endPoint = end ? static_cast<size_t>(end - text) : std::strlen(text);
	// Example: in "foo (int)" the '(' is at 4, so last starts at 3, a blank, and backs up to 2;
	// callers add 1 for a name length of 3. An empty text answers 0, and the loop never moves
	// below 0.
	Int32 last = endPoint == 0 ? 0 : static_cast<Int32>(endPoint - 1);
	while (last > 0 && IsWhiteSpace(text[last]))
		--last;
	return last;
}

DefaultAutoComplete::DefaultAutoComplete(bool ignoreCase, bool enabled)
    : m_ignoreCase(ignoreCase), m_enabled(enabled), m_prototypesChanged(false), m_keywordsChanged(false)
{
}

void DefaultAutoComplete::AddKeywords(Int32, const char* list)
{
	// The set number is not used; a disabled provider or a null list keeps nothing.
	if (!m_enabled || !list)
		return;
	// A list may hold a hundred thousand names: they are sorted once and merged into the kept
	// ones, where inserting each on its own would move the list once per name.
	WordList words;
	for (const char* word = list; *word;)
	{
		const char* end = std::strchr(word, WordSeparator);
		if (!end)
			end = word + std::strlen(word);
		if (end != word)
			words.emplace_back(word, end);
		// Consecutive blanks give empty pieces, which are skipped; after the last word, word rests
		// on the terminator and the loop ends.
		word = *end ? end + 1 : end;
	}
	// A list of only blanks adds no word but still marks the keywords changed, so the next query
	// rebuilds.
	if (*list)
		m_keywordsChanged = true;
	if (words.empty())
		return;
	const auto less = [this](const std::string& a, const std::string& b) { return WordLess(a, b); };
	const auto same = [this](const std::string& a, const std::string& b) { return !WordLess(a, b) && !WordLess(b, a); };
	// Of words that compare equal, the one kept is the one there first: the kept list's, then the
	// earliest in `list`.
	std::stable_sort(words.begin(), words.end(), less);
	words.erase(std::unique(words.begin(), words.end(), same), words.end());
	WordList merged;
	merged.reserve(m_keywords.size() + words.size());
	auto kept = m_keywords.begin();
	auto added = words.begin();
	while (kept != m_keywords.end() || added != words.end())
	{
		// Merges two lists sorted by WordLess and needs m_keywords already sorted without repeats.
		// The kept word goes first when the added one is not less; an equal added word is skipped,
		// so the kept one wins. Example: kept {"a","c"} and added {"b","c"} give "a","b","c" with
		// the kept "c".
		if (added == words.end() || (kept != m_keywords.end() && !WordLess(*added, *kept)))
		{
			if (added != words.end() && !WordLess(*kept, *added))
				++added;
			merged.push_back(std::move(*kept++));
		}
		else
		{
			merged.push_back(std::move(*added++));
		}
	}
	m_keywords.swap(merged);
}

void DefaultAutoComplete::AddPrototype(const char* prototype, const char* name)
{
	if (!prototype || !name)
		return;
	std::string entry = name;
	// Example: prototype "int f(int a) const" with name "f" keeps "f(int a)"; with no ')' after
	// the '(' everything from '(' on is kept, and with no '(' only the name.
	if (const char* open = std::strchr(prototype, ArgumentsStart))
	{
		const char* close = std::strrchr(prototype, ')');
		if (close && close > open)
			entry.append(open, close + 1);
		else
			entry.append(open);
	}
	// An entry equal, by the case rule, to one already kept is dropped, yet the changed flag is
	// set either way.
	InsertSorted(m_prototypes, entry);
	m_prototypesChanged = true;
}

void DefaultAutoComplete::ClearPrototypes()
{
	m_prototypes.clear();
	m_prototypesChanged = true;
}

void DefaultAutoComplete::ClearAll()
{
	m_merged.clear();
	m_keywords.clear();
	m_keywordsChanged = false;
	// ClearPrototypes sets m_prototypesChanged, so the next query still runs Rebuild.
	ClearPrototypes();
}

Int32 DefaultAutoComplete::Rebuild()
{
	if (!m_prototypesChanged && !m_keywordsChanged)
		return 0;
	// Nothing is removed here: a keyword "f" and a prototype "f(int)" both stay, the keyword
	// first, since it is a prefix of the other.
	m_merged.clear();
	m_merged.reserve(m_prototypes.size() + m_keywords.size());
	m_merged.insert(m_merged.end(), m_prototypes.begin(), m_prototypes.end());
	m_merged.insert(m_merged.end(), m_keywords.begin(), m_keywords.end());
	std::sort(m_merged.begin(), m_merged.end(),
	          [this](const std::string& a, const std::string& b) { return WordLess(a, b); });
	m_prototypesChanged = false;
	m_keywordsChanged = false;
	return 0;
}

void DefaultAutoComplete::GetWords(AsciiString& out, const char* prefix, Int32 length, bool withArguments,
                                   char separator)
{
	Rebuild();
	// A negative length answers nothing; a length of 0 matches every entry.
	if (m_merged.empty() || !prefix || length < 0)
		return;
	// Without arguments each match gives only its name, its first PrototypeNameLength + 1 bytes,
	// so "f(int)" gives "f".
	CollectMatches(out, m_merged, prefix, length, PrefixCompare(), ArgumentsStart, withArguments, false, separator);
	// Repeats come from a keyword that is also a prototype's name; with arguments only
	// prototypes are answered, and splitting them at blanks would cut their argument lists.
	if (!out.IsEmpty() && !withArguments)
		RemoveRepeatedWords(out);
}

void DefaultAutoComplete::GetPrototypes(AsciiString& out, char separator, const char* word, Int32 length)
{
	Rebuild();
	if (m_merged.empty() || !word || length < 0)
		return;
	// wholeName keeps only entries whose name is as long as the one in word, and only entries
	// holding a '(' are appended. Example: word "f" with length 1 matches "fa(int)" by prefix, but
	// its name length 2 is not 1, so it is skipped.
	CollectMatches(out, m_merged, word, length, PrefixCompare(), ArgumentsStart, true, true, separator);
}

DefaultAutoComplete::CompareFunction DefaultAutoComplete::PrefixCompare() const
{
	return m_ignoreCase ? CompareIgnoringCaseN : std::strncmp;
}

bool DefaultAutoComplete::WordLess(const std::string& a, const std::string& b) const
{
	return (m_ignoreCase ? CompareIgnoringCase(a.c_str(), b.c_str()) : std::strcmp(a.c_str(), b.c_str())) < 0;
}

void DefaultAutoComplete::InsertSorted(WordList& list, const std::string& word) const
{
	if (word.empty())
		return;
	auto compare = [this](const std::string& a, const std::string& b) {
		return m_ignoreCase ? CompareIgnoringCase(a.c_str(), b.c_str()) : std::strcmp(a.c_str(), b.c_str());
	};
	// A word greater than the last one is appended without a search, so words added in order cost
	// no shifting.
	if (list.empty() || compare(word, list.back()) > 0)
	{
		list.push_back(word);
		return;
	}
	const auto place = std::lower_bound(list.begin(), list.end(), word,
	                                    [&compare](const std::string& entry, const std::string& w) {
		                                    return compare(entry, w) < 0;
	                                    });
	// lower_bound gives the first entry not less than word; an equal entry there is a repeat.
	if (place != list.end() && compare(word, *place) == 0)
		return;
	list.insert(place, word);
}

Int32 DefaultAutoComplete::CollectMatches(AsciiString& out, const WordList& list, const char* prefix, Int32 length,
                                          CompareFunction compare, char stopChar, bool withArguments,
                                          bool wholeName, char separator) const
{
	// A negative length counts as 0, which makes every entry match.
	const size_t count = static_cast<size_t>(std::max(length, 0));
	auto matches = [&](size_t index) { return compare(prefix, list[index].c_str(), count) == 0; };

	Int32 low = 0;
	Int32 high = static_cast<Int32>(list.size()) - 1;
	Int32 found = -1;
	// The search stops at any matching entry, not the first; the backward walk below finds the
	// first. Both rely on the entries sharing the prefix lying together in the list's order.
	while (low <= high)
	{
		const Int32 middle = low + (high - low) / 2;
		const int order = compare(prefix, list[middle].c_str(), count);
		if (order < 0)
			high = middle - 1;
		else if (order > 0)
			low = middle + 1;
		else
		{
			found = middle;
			break;
		}
	}
	if (found < 0)
		return -1;
	while (found > 0 && matches(found - 1))
		--found;

	// The name length is measured on the whole prefix text, not on its first length bytes only.
	const Int32 prefixNameLength = PrototypeNameLength(prefix, stopChar) + 1;
	Int32 index = found;
	for (; index < static_cast<Int32>(list.size()) && matches(index); ++index)
	{
		const std::string& entry = list[index];
		const Int32 nameLength = PrototypeNameLength(entry.c_str(), stopChar) + 1;
		if (wholeName && prefixNameLength != nameLength)
			continue;
		if (!out.IsEmpty())
			out.Append(separator);
		if (withArguments)
		{
			if (entry.find(stopChar) != std::string::npos)
				out.Append(entry.c_str(), entry.size());
		}
		else
		{
			out.Append(entry.c_str(), static_cast<size_t>(nameLength));
		}
	}
	return index;
}

Int32 DefaultAutoComplete::CollectMatches(AsciiString& out, const WordList& list, const char* prefix, Int32 length,
                                          bool ignoreCase, char stopChar, bool withArguments, bool wholeName,
                                          char separator) const
{
	return CollectMatches(out, list, prefix, length, ignoreCase ? CompareIgnoringCaseN : std::strncmp, stopChar,
	                      withArguments, wholeName, separator);
}

void DefaultAutoComplete::RemoveRepeatedWords(AsciiString& buffer) const
{
	// Words are told apart by blanks. A word equal to the one after it is removed by moving the
	// rest of the text over it, and the scan goes on from the same place: "f f f g" becomes "f g".
	char* current = buffer.WritableText();
	if (!current)
		return;
	char* blank = std::strchr(current, WordSeparator);
	while (blank)
	{
		char* next = blank + 1;
		char* nextEnd = std::strchr(next, WordSeparator);
		const size_t currentLength = static_cast<size_t>(blank - current);
		const size_t nextLength = nextEnd ? static_cast<size_t>(nextEnd - next) : std::strlen(next);
		if (currentLength == nextLength && std::strncmp(current, next, currentLength) == 0)
		{
			std::memmove(current, next, std::strlen(next) + 1);
			blank = std::strchr(current, WordSeparator);
		}
		else
		{
			current = next;
			blank = nextEnd;
		}
	}
	// The text was shortened in place, so its length is brought up to date.
	buffer.UpdateLength();
}
