// Checks that restyling part of a document gives what a pass over the whole document gives: the
// component restyles from the line of an edit, and continues later from any line start.
#ifndef PYTHON_RESTYLE_CHECK_H
#define PYTHON_RESTYLE_CHECK_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "python_lexer_spans.h"
#include "python_lexer_fixture.h"

struct LexerOutput {
  std::vector<int> styles;
  std::vector<int> levels;
  std::vector<int> indicator;
};

inline LexerOutput OutputOf(const LexerTestDocument &document) {
  LexerOutput output;
  output.styles = StylesOf(document);
  output.levels = LevelsOf(document);
  output.indicator = IndicatorOf(document, 1);
  return output;
}

// Makes a lexer configured for the test.
using LexerFactory = std::function<std::unique_ptr<LexerUnderTest>()>;

inline LexerOutput WholePass(const LexerFactory &makeLexer, const std::string &text) {
  LexerTestDocument document(text, pythonStyleBits);
  makeLexer()->Colourise(document);
  return OutputOf(document);
}

// Where a restyled document first differs from the whole pass, as a readable message; empty
// when they agree.
inline std::string FirstDifference(const LexerOutput &expected, const LexerOutput &actual,
                                   const std::string &text) {
  for (size_t i = 0; i < expected.styles.size(); i++) {
    if (expected.styles[i] != actual.styles[i]) {
      const size_t from = i > 20 ? i - 20 : 0;
      return "style at " + std::to_string(i) + ": whole pass " +
             DescribeStyles(text.substr(from, 40),
                            std::vector<int>(expected.styles.begin() + from, expected.styles.end())) +
             "\n restyled " +
             DescribeStyles(text.substr(from, 40),
                            std::vector<int>(actual.styles.begin() + from, actual.styles.end()));
    }
    if (expected.indicator[i] != actual.indicator[i])
      return "indicator 1 at " + std::to_string(i);
  }
  for (size_t line = 0; line < expected.levels.size(); line++) {
    if (expected.levels[line] != actual.levels[line])
      return "fold level of line " + std::to_string(line) + ": whole pass " +
             std::to_string(expected.levels[line]) + ", restyled " +
             std::to_string(actual.levels[line]);
  }
  return std::string();
}

// Restyles from every line start (short of the document end, where the component has nothing
// to restyle) after the styles, levels and, for a lexer that draws it, indicator 1 from there on
// were made stale, and compares with the whole pass.
inline void ExpectRestyleFromEveryLineAgrees(const LexerFactory &makeLexer,
                                             const std::string &text,
                                             bool lexerDrawsIndicator = false) {
  const LexerOutput expected = WholePass(makeLexer, text);
  const int lines = LexerTestDocument(text).LineCount();
  for (int line = 1; line < lines; line++) {
    LexerTestDocument restyled(text, pythonStyleBits);
    auto lexer = makeLexer();
    lexer->Colourise(restyled);
    const int start = restyled.LineStart(line);
    if (start >= restyled.Length())
      break;
    restyled.StartStyling(start, 0x7F);
    restyled.SetStyleFor(restyled.Length() - start, 31);
    if (lexerDrawsIndicator) {
      restyled.DecorationSetCurrentIndicator(1);
      restyled.DecorationFillRange(start, 1, restyled.Length() - start);
    }
    for (int later = line; later < restyled.LineCount(); later++)
      restyled.SetLevel(later, SC_FOLDLEVELBASE);
    lexer->Colourise(restyled, start);
    const std::string difference = FirstDifference(expected, OutputOf(restyled), text);
    EXPECT_EQ(difference, "") << "restyled from line " << line;
    if (!difference.empty())
      return;
  }
}

// Applies each edit to the whole-pass result of `text` and restyles from the line of the edit,
// as the component does; the result must equal a whole pass over the edited text.
struct TextEdit {
  int position;
  int removed;
  std::string inserted;
};

inline void ExpectEditRestyleAgrees(const LexerFactory &makeLexer, const std::string &text,
                                    const TextEdit &edit) {
  LexerTestDocument document(text, pythonStyleBits);
  auto lexer = makeLexer();
  lexer->Colourise(document);
  document.Delete(edit.position, edit.removed);
  document.Insert(edit.position, edit.inserted);
  const std::string edited = document.Text();
  lexer->Colourise(document, document.LineStart(document.LineFromPosition(edit.position)));
  const LexerOutput expected = WholePass(makeLexer, edited);
  EXPECT_EQ(FirstDifference(expected, OutputOf(document), edited), "")
    << "after replacing " << edit.removed << " bytes at " << edit.position << " by \""
    << edit.inserted << "\"";
}

// Every edit of one character: a deletion at each position and an insertion of each of
// `insertions` before each position.
inline void ExpectSingleEditsAgree(const LexerFactory &makeLexer, const std::string &text,
                                   const std::string &insertions) {
  for (int pos = 0; pos <= static_cast<int>(text.size()); pos++) {
    if (pos < static_cast<int>(text.size()))
      ExpectEditRestyleAgrees(makeLexer, text, TextEdit{pos, 1, ""});
    for (char ch : insertions)
      ExpectEditRestyleAgrees(makeLexer, text, TextEdit{pos, 0, std::string(1, ch)});
    if (testing::Test::HasFailure())
      return;
  }
}

#endif
