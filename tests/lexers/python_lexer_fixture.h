// Runs the program's Python and RegExp lexers over texts in the shared test document.
#ifndef PYTHON_LEXER_FIXTURE_H
#define PYTHON_LEXER_FIXTURE_H

#include <vector>

#include "LexerTestDocument.h"
#include "LexerModule.h"

// Both lexers need 5 style bits: the document masks the initial style as the component would.
constexpr int pythonStyleBits = 5;

// A lexer instance made by a module, with its properties and keyword lists.
class LexerUnderTest {
public:
  explicit LexerUnderTest(const Scintilla::LexerModule &module) : lexer_(module.Create()) {}
  ~LexerUnderTest() { lexer_->Release(); }
  LexerUnderTest(const LexerUnderTest &) = delete;
  LexerUnderTest &operator=(const LexerUnderTest &) = delete;

  LexerUnderTest &Property(const char *key, const char *value) {
    lexer_->PropertySet(key, value);
    return *this;
  }
  LexerUnderTest &Keywords(int list, const char *words) {
    lexer_->WordListSet(list, words);
    return *this;
  }

  // Lexes and folds from the start of start's line to the end, as the component does.
  void Colourise(LexerTestDocument &document, int start = 0) {
    document.Colourise(lexer_, start);
  }

  Scintilla::ILexer *Get() { return lexer_; }

private:
  Scintilla::ILexer *lexer_;
};

inline std::vector<int> StylesOf(const LexerTestDocument &document) {
  return document.StylesOf(0, document.Length());
}

inline std::vector<int> LevelsOf(const LexerTestDocument &document) {
  std::vector<int> levels;
  for (int line = 0; line < document.LineCount(); line++)
    levels.push_back(document.GetLevel(line));
  return levels;
}

// The value of an indicator at every position (0 where it was never filled).
inline std::vector<int> IndicatorOf(const LexerTestDocument &document, int indicator) {
  std::vector<int> values(document.Length(), 0);
  const auto found = document.Indicators().find(indicator);
  if (found != document.Indicators().end())
    for (size_t i = 0; i < values.size() && i < found->second.size(); i++)
      values[i] = found->second[i];
  return values;
}

#endif
