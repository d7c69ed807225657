// Runs the program's C/C++ lexer over a text in a test document.
#ifndef CPPLEXERFIXTURE_H
#define CPPLEXERFIXTURE_H

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "LexCPP.h"
#include "LexerTestDocument.h"

struct LexerReleaser {
	void operator()(Scintilla::ILexer *lexer) const { lexer->Release(); }
};
using LexerPtr = std::unique_ptr<Scintilla::ILexer, LexerReleaser>;

inline LexerPtr MakeCppLexer(bool caseSensitive = true) {
	return LexerPtr(caseSensitive ? lmCPP.Create() : lmCPPNoCase.Create());
}

using Settings = std::initializer_list<std::pair<const char *, const char *>>;
using WordLists = std::initializer_list<std::pair<int, const char *>>;

inline void Configure(Scintilla::ILexer *lexer, Settings properties, WordLists wordLists = {}) {
	for (const auto &property : properties)
		lexer->PropertySet(property.first, property.second);
	for (const auto &list : wordLists)
		lexer->WordListSet(list.first, list.second);
}

// The whole text styled (and folded) in one pass by a fresh lexer.
struct LexedText {
	LexerPtr lexer;
	LexerTestDocument doc;

	explicit LexedText(const std::string &text, Settings properties = {}, WordLists wordLists = {},
		bool caseSensitive = true)
		: lexer(MakeCppLexer(caseSensitive)), doc(text) {
		Configure(lexer.get(), properties, wordLists);
		doc.Colourise(lexer.get(), 0);
	}
	// The style of the first character of the first occurrence of `what` (from `from`).
	int StyleOf(const std::string &what, size_t from = 0) const {
		const size_t pos = doc.Text().find(what, from);
		return pos == std::string::npos ? -1 : doc.Style(static_cast<int>(pos));
	}
	// True when every character of the first occurrence of `what` has `style`.
	bool AllStyled(const std::string &what, int style, size_t from = 0) const {
		const size_t pos = doc.Text().find(what, from);
		if (pos == std::string::npos)
			return false;
		for (size_t i = pos; i < pos + what.size(); i++) {
			if (doc.Style(static_cast<int>(i)) != style)
				return false;
		}
		return true;
	}
	int LevelOf(int line) const { return doc.GetLevel(line); }
};

#endif
