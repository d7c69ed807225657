// Spell check of an editor's words (by default those in comments) with Hunspell and the
// English dictionary in the plugin's folder.
#include <new>
#include <string>
#include <vector>

#include <hunspell/hunspell.hxx>

#include "HostBuffer.h"
#include "IndicatorFill.h"
#include "ScintillaImpl.h"
#include "SearchOptions.h"
#include "String4DHelper.h"

namespace {

constexpr Int32 SPELLING_MARK_VALUE = 1;
constexpr UInt32 SPELLING_MARK_COLOUR = 0x0000FF;  // red, as 0xBBGGRR
// Hunspell's flag for a word it accepts only with a warning.
constexpr int SPELL_WARNING_FLAG = 0x40;
// The answer of a spell check that has no checker.
constexpr Int32 NO_SPELL_CHECKER = -3;

// A word: a letter, then letters that are no capitals (and combining marks), apostrophes only
// between them. A run of letters, digits and underscores that is no such word is an
// identifier (utf8, camelCase, HTTPServer, snake_case): it is passed over whole, so that no
// part of it is taken for a word.
std::string SpellingWordPattern() {
	const std::string wordCharacter = "[\\p{L}\\p{M}\\p{N}_]";
	const std::string notCapital = "[\\p{Ll}\\p{Lm}\\p{Lo}\\p{M}]";
	const std::string apostrophe = "['\\x{2019}]";
	const std::string word = "\\p{L}\\p{M}*+" + notCapital + "*+(?:" + apostrophe + notCapital + "++)*+(?!"
		+ wordCharacter + "|" + apostrophe + wordCharacter + ")";
	const std::string identifier = wordCharacter + "++(?:" + apostrophe + wordCharacter + "++)*+(*SKIP)(*FAIL)";
	return word + "|" + identifier;
}

constexpr const char* const DICTIONARY_FOLDER[] = {"res", "en_US"};
constexpr const char* AFFIX_FILE = "en_US.aff";
constexpr const char* DICTIONARY_FILE = "en_US.dic";

Filename DictionaryFile(const char* name) {
	Filename file = GeGetPluginPath();
	for (const char* folder : DICTIONARY_FOLDER)
		file += Filename(folder);
	return file + Filename(name);
}

// The file name as a zero-terminated UTF-8 byte string.
std::string FileNameBytes(const Filename& file) {
	const String& path = file.GetString();
	const Int32 bytes = path.GetCStringLen(STRINGENCODING_UTF8);
	// Held, so that the block goes also when the copy below finds no memory.
	const HostBuffer buffer(bytes + 1);
	if (!buffer.Get())
		return std::string();
	path.GetCString(buffer.Get(), bytes + 1, STRINGENCODING_UTF8);
	return std::string(buffer.Get(), static_cast<size_t>(bytes));
}

// Hunspell makes a checker from missing files too, which then rejects every word.
bool IsReadable(const Filename& file) {
	AutoAlloc<BaseFile> reader;
	return reader && reader->Open(file, FILEOPEN_READ) && reader->Close();
}

bool Rejects(Hunspell& checker, const std::string& word) {
	int info = 0;
	return !checker.spell(word, &info) && (info & SPELL_WARNING_FLAG) == 0;
}

// Hunspell also makes a checker from an empty or damaged dictionary, which then rejects every
// word: one that accepts none of these is no dictionary.
constexpr const char* const COMMON_WORDS[] = {"the", "and", "of", "to", "is", "in", "it", "that"};

bool AcceptsCommonWords(Hunspell& checker) {
	for (const char* word : COMMON_WORDS) {
		if (!Rejects(checker, word))
			return true;
	}
	return false;
}

void ReportNoChecker() {
	GePrint(String(" ! Hunspell "));
}

}  // namespace

SearchOptions SpellCheckOptions() {
	SearchOptions options;
	options.findText = SpellingWordPattern();
	options.wholeWord = true;
	options.matchCase = true;
	options.regExp = true;
	options.searchIn = SearchInCommentsOnly;
	return options;
}

bool CScintillaImpl::EnsureSpellChecker() {
	if (spellChecker)
		return true;
	try {
		return MakeSpellChecker();
	} catch (const std::bad_alloc&) {
		// No memory for the names or the checker (NewObj has freed the checker's block).
		spellChecker = nullptr;
		return false;
	}
}

bool CScintillaImpl::MakeSpellChecker() {
	const Filename affix = DictionaryFile(AFFIX_FILE);
	const Filename dictionary = DictionaryFile(DICTIONARY_FILE);
	if (!IsReadable(affix) || !IsReadable(dictionary))
		return false;
	const std::string affixBytes = FileNameBytes(affix);
	const std::string dictionaryBytes = FileNameBytes(dictionary);
	if (affixBytes.empty() || dictionaryBytes.empty())
		return false;
	spellChecker = NewObj(Hunspell, affixBytes.c_str(), dictionaryBytes.c_str());
	if (spellChecker && !AcceptsCommonWords(*spellChecker))
		DeleteObj(spellChecker);
	return spellChecker != nullptr;
}

void CScintillaImpl::CheckWordSpelling(Int32 start, Int32 end, SpellingPass& pass) {
	if (pass.searchIn != SearchInWholeText) {
		const bool comment = IsCommentStyle(GetStyleAt(start));
		if (comment != (pass.searchIn == SearchInCommentsOnly))
			return;
	}
	pass.word.assign(pass.text + start, static_cast<size_t>(end - start));
	if (!pass.word.empty() && Rejects(*spellChecker, pass.word))
		pass.rejected.emplace_back(start, end);
	++pass.checked;
}

Int32 CScintillaImpl::SpellCheck(SearchOptions& options) {
	if (!EnsureSpellChecker()) {
		ReportNoChecker();
		return NO_SPELL_CHECKER;
	}
	const Int32 length = GetLength();
	if (options.searchIn != SearchInWholeText)
		StyleUpTo(length);
	lexerId = GetLexer();
	// The words are read in place: nothing edits the text during the pass.
	SpellingPass pass{options.searchIn, reinterpret_cast<const char*>(SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0)),
		{}, std::string()};
	// A walk cut short would pass for a text with fewer misspelt words: the old marks stay. A
	// pattern that does not compile checks no word, and clears them.
	if (SpellCheckMatchesInRange(0, length, options, [this, &pass](Int32 start, Int32 end) {
			CheckWordSpelling(start, end, pass);
		}) == WalkStep::TooComplex)
		return 0;

	// Current after the walk's styling: a lexer may make another indicator current (Python's
	// marks of inconsistent indentation).
	SetIndicatorCurrent(INDICATOR_SPELLING);
	IndicatorClearRange(0, length);
	SetIndicatorValue(SPELLING_MARK_VALUE);
	IndicSetStyle(INDICATOR_SPELLING, INDIC_SQUIGGLE);
	IndicSetFore(INDICATOR_SPELLING, SPELLING_MARK_COLOUR);
	IndicatorFill marks(*this);
	marks.Use(INDICATOR_SPELLING, SPELLING_MARK_VALUE);
	for (const auto& [start, end] : pass.rejected)
		marks.Fill(start, end - start);
	marks.Notify();
	matchCount = pass.checked;
	return matchCount;
}

Int32 CScintillaImpl::ShowSpellingSuggestions() {
	SelectionRange selection;
	GetSelectionRange(selection);
	if (selection.end - selection.start < 2)
		return 1;
	const std::string word = GetSelTextString();
	if (word.find_first_of(" \t") != std::string::npos)
		return 1;
	if (!EnsureSpellChecker()) {
		ReportNoChecker();
		return 0;
	}
	if (!Rejects(*spellChecker, word))
		return 1;
	const std::vector<std::string> suggestions = spellChecker->suggest(word);
	if (suggestions.empty())
		return 1;
	std::string list;
	for (const std::string& suggestion : suggestions) {
		if (!list.empty())
			list += ' ';
		list += suggestion;
	}
	AutoCShow(0, list.c_str());
	return 1;
}
