// The RegExp lexer restyles from any line start exactly as a pass over the whole text would,
// also where a line ends inside a comment group, an escape or a class.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LexRegExp.h"
#include "python_restyle_check.h"

namespace {

std::unique_ptr<LexerUnderTest> MakeRegExpLexer() {
  return std::make_unique<LexerUnderTest>(lmRegExp);
}

class RegExpRestyle : public testing::TestWithParam<std::string> {};

TEST_P(RegExpRestyle, FromEveryLineStart) {
  ExpectRestyleFromEveryLineAgrees(MakeRegExpLexer, GetParam());
}

TEST_P(RegExpRestyle, AfterEveryOneCharacterEdit) {
  ExpectSingleEditsAgree(MakeRegExpLexer, GetParam(), "\\\n()[]Q");
}

INSTANTIATE_TEST_SUITE_P(LineEnds, RegExpRestyle, testing::Values(
  // A comment group ends at its line feed.
  std::string("(?#a\nxyz\n(b)"),
  // An escaped line feed.
  std::string("a\\\nb$\nc"),
  // An escaped line feed inside a class, and a quoted run inside a class.
  std::string("[a\\\nb]c\n[\\Qa\nb\\E]c\n"),
  // Lines that end in a meta character, a group, a quantifier or an alternation.
  std::string("^a$\n(b)\nc{2,\n3}\nd|\ne*\n(?\n:x)\n\\x4\nF"),
  std::string("(?<=a)(?P=n)\\Qx\ny\\E[^a-z]\n\\d+\\1(?i)\n(*UTF8)[]a]\n\r\n")));

} // namespace
