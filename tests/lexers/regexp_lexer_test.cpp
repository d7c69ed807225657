// The regular-expression lexer: the style of every character of PCRE pattern text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LexRegExp.h"
#include "ProgramLexerStyles.h"
#include "python_lexer_spans.h"
#include "python_lexer_fixture.h"

namespace {

// Lexes from position 0 with initial style 0, the Colourise default, and returns every position's
// style.
std::vector<int> ColouriseWhole(const std::string &text) {
  LexerTestDocument document(text, pythonStyleBits);
  LexerUnderTest lexer(lmRegExp);
  lexer.Colourise(document);
  return StylesOf(document);
}

// Short aliases so the expected style tables below stay readable.
enum {
  kDefault = SCE_REGEXP_DEFAULT, kComment = SCE_REGEXP_COMMENT, kLiteral = SCE_REGEXP_LITERAL,
  kQuantifier = SCE_REGEXP_QUANTIFIER, kQuoted = SCE_REGEXP_QUOTED, kClass = SCE_REGEXP_CLASS,
  kGroupSpecial = SCE_REGEXP_GROUPSPECIAL, kBackref = SCE_REGEXP_BACKREF,
  kEscape = SCE_REGEXP_ESCAPE, kGroup = SCE_REGEXP_GROUP, kMeta = SCE_REGEXP_META,
  kError = SCE_REGEXP_ERROR, kNegClass = SCE_REGEXP_NEGCLASS, kClassOp = SCE_REGEXP_CLASSOP,
  kHex = SCE_REGEXP_HEXESCAPE, kLookahead = SCE_REGEXP_LOOKAHEAD,
  kNegLookahead = SCE_REGEXP_NEGLOOKAHEAD, kLookbehind = SCE_REGEXP_LOOKBEHIND,
  kNegLookbehind = SCE_REGEXP_NEGLOOKBEHIND,
};

class RegExpStyles : public testing::TestWithParam<StyledText> {};

TEST_P(RegExpStyles, EveryCharacterTakesItsStyle) {
  const StyledText &expected = GetParam();
  const std::vector<int> styles = ColouriseWhole(expected.text);
  // Both sides go through DescribeStyles, so a failure prints the text with its styles rather than
  // two bare integer vectors.
  EXPECT_EQ(DescribeStyles(expected.text, styles),
            DescribeStyles(expected.text, expected.styles));
}

// The cases show a final "$" and a leading "^" in meta style, "|" and "||" in group style, and
// non-ASCII bytes styled as literals.
INSTANTIATE_TEST_SUITE_P(LiteralsAndMeta, RegExpStyles, testing::Values(
  StyledText{{"abc", kLiteral}, {"$", kMeta}},
  StyledText{{"^", kMeta}, {"a", kLiteral}, {".", kMeta}, {"b", kLiteral}, {"$", kMeta}},
  StyledText{{"a", kLiteral}, {"|", kGroup}, {"b", kLiteral}},
  StyledText{{"x", kLiteral}, {"||", kGroup}, {"\xC3\xA9", kLiteral}}));

// A "{" that does not begin a complete count takes quantifier style alone and the rest is literal,
// as "{x}" and "{,}" show. "{,3}" is a full count, and a "?" or "+" after a quantifier joins it.
INSTANTIATE_TEST_SUITE_P(Quantifiers, RegExpStyles, testing::Values(
  StyledText{{"a", kLiteral}, {"{2,3}?", kQuantifier}},
  StyledText{{"a", kLiteral}, {"{", kQuantifier}, {"x}", kLiteral}},
  StyledText{{"a", kLiteral}, {"**", kQuantifier}},
  StyledText{{"a", kLiteral}, {"*+", kQuantifier}},
  StyledText{{"a", kLiteral}, {"{,3}", kQuantifier}},
  StyledText{{"a", kLiteral}, {"{12}+", kQuantifier}, {"b", kLiteral}},
  StyledText{{"a", kLiteral}, {"{", kQuantifier}, {",}", kLiteral}},
  StyledText{{"a", kLiteral}, {"?", kQuantifier}, {"(", kGroup}}));

// A leading "^" gives the whole class negated-class style, with "^" and range dashes as class
// operators. A dash that is first or last stays class style, and "\Q" inside a class keeps "x]"
// from closing it.
INSTANTIATE_TEST_SUITE_P(Classes, RegExpStyles, testing::Values(
  StyledText{{"[", kNegClass}, {"^", kClassOp}, {"a", kNegClass}, {"-", kClassOp},
             {"z]", kNegClass}},
  StyledText{{"[", kError}, {"]a]", kLiteral}},
  StyledText{{"[a", kClass}, {"\\Q", kEscape}, {"x]", kQuoted}, {"\\E", kEscape}, {"]", kClass}},
  StyledText{{"[a-]", kClass}},
  StyledText{{"[-a]", kClass}},
  StyledText{{"[", kNegClass}, {"^", kClassOp}, {"-", kClassOp}, {"a]", kNegClass}},
  StyledText{{"[", kClass}, {"\\d", kClassOp}, {".]", kClass}},
  StyledText{{"[a", kClass}, {"\\E", kEscape}, {"b]", kClass}},
  StyledText{{"[a", kClass}, {"-", kClassOp}, {"\\]", kClass}, {"]", kLiteral}},
  StyledText{{"[a(", kClass}, {"[", kNegClass}, {"^", kClassOp}, {"b]", kNegClass}},
  StyledText{{"[a", kClass}, {"\\Q", kEscape}, {"b", kQuoted}}));

// "(" and ")" always take group style while the text after "?" is styled by its kind. A "(?#"
// comment runs to ")", or through a newline, or to the document end when unclosed.
INSTANTIATE_TEST_SUITE_P(Groups, RegExpStyles, testing::Values(
  StyledText{{"(", kGroup}, {"?<=", kLookbehind}, {"x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?<!", kNegLookbehind}, {"x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?=", kLookahead}, {"x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?!", kNegLookahead}, {"x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?:", kGroupSpecial}, {"x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?>", kGroupSpecial}, {"x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?i", kGroupSpecial}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?-i", kGroupSpecial}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?", kGroupSpecial}, {"(", kGroup}, {"1", kLiteral}, {")", kGroup},
             {"a", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?P=", kBackref}, {"n", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"?<", kBackref}, {"n>x", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"*", kGroupSpecial}, {"UTF8", kLiteral}, {")", kGroup}},
  StyledText{{"(", kGroup}, {"a", kLiteral}, {")", kGroup}, {"+", kQuantifier}},
  StyledText{{"(?#note)", kComment}, {"x", kLiteral}},
  StyledText{{"(?#a\n", kComment}, {"b", kLiteral}},
  StyledText{{"(?#a", kComment}}));

// "\x" takes hex style only with two hex digits; with fewer, "\x" and the digits present are
// errors and the rest is literal. After other backslashes the next byte is quoted, "\12" is a
// one-digit backreference, and a final lone backslash is meta.
INSTANTIATE_TEST_SUITE_P(Escapes, RegExpStyles, testing::Values(
  StyledText{{"\\x4F", kHex}},
  StyledText{{"\\x4", kError}, {"Gz", kLiteral}},
  StyledText{{"\\x", kError}, {"Z", kLiteral}},
  StyledText{{"\\x", kError}},
  StyledText{{"\\x4", kError}},
  StyledText{{"\\", kMeta}, {".", kQuoted}},
  StyledText{{"\\d", kEscape}},
  StyledText{{"\\n", kEscape}, {"\\P", kEscape}, {"\\Z", kEscape}},
  StyledText{{"\\", kMeta}, {"p", kQuoted}},
  StyledText{{"\\1", kBackref}, {"2", kLiteral}},
  StyledText{{"\\", kMeta}, {"E", kQuoted}, {"x", kLiteral}},
  StyledText{{"\\", kMeta}, {"\n", kQuoted}, {"b", kLiteral}},
  StyledText{{"a", kLiteral}, {"\\w", kEscape}, {"+", kQuantifier}},
  StyledText{{"\\", kMeta}}));

// "\Q" quotes up to "\E" across newlines and metacharacters. A second "\Q" takes escape style and
// quoting goes on, and a trailing backslash inside the quote stays quoted.
INSTANTIATE_TEST_SUITE_P(Quoting, RegExpStyles, testing::Values(
  StyledText{{"\\Q", kEscape}, {"a.b", kQuoted}, {"\\E", kEscape}, {"c", kLiteral}},
  StyledText{{"\\Q", kEscape}, {"a(\\", kQuoted}},
  StyledText{{"a", kLiteral}, {"\\Q", kEscape}, {"b", kQuoted}, {"\\Q", kEscape},
             {"c\n[", kQuoted}, {"\\E", kEscape}, {"$", kMeta}}));

// Covers all 256 byte values: 0 to 15 for the digits and both letter cases, -1 for every other
// byte.
TEST(RegExpHexDigitValue, ValuesOfEveryByte) {
  for (int ch = 0; ch < 256; ch++) {
    int expected = -1;
    if (ch >= '0' && ch <= '9')
      expected = ch - '0';
    else if (ch >= 'A' && ch <= 'F')
      expected = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f')
      expected = ch - 'a' + 10;
    EXPECT_EQ(HexDigitValue(static_cast<unsigned char>(ch)), expected) << "byte " << ch;
  }
}

// A range that starts at the document start in a style the lexer does not produce there.
struct InitialStyleCase {
  // Passed straight to Lex, so the masking that Colourise applies is skipped.
  int initStyle;
  StyledText expected;
};

class RegExpInitialStyle : public testing::TestWithParam<InitialStyleCase> {};

TEST_P(RegExpInitialStyle, RangeContinuesFromTheStyleBefore) {
  const InitialStyleCase &c = GetParam();
  LexerTestDocument document(c.expected.text, pythonStyleBits);
  LexerUnderTest lexer(lmRegExp);
  // Lex is called directly at position 0 so the chosen initial style is used in place of the
  // default 0.
  lexer.Get()->Lex(0, document.Length(), c.initStyle, &document);
  EXPECT_EQ(DescribeStyles(c.expected.text, StylesOf(document)),
            DescribeStyles(c.expected.text, c.expected.styles));
}

// A comment resumes up to ")", quoted text up to "\E", and a class up to "]". The escape and
// class-operator styles, 9 and 31 restart as literal text. With 32 added to the meta style, the
// first byte still takes meta style.
INSTANTIATE_TEST_SUITE_P(States, RegExpInitialStyle, testing::Values(
  InitialStyleCase{kComment, {{"a)", kComment}, {"b", kLiteral}}},
  InitialStyleCase{kQuoted, {{"a", kQuoted}, {"\\E", kEscape}, {"b", kLiteral}}},
  InitialStyleCase{kClass, {{"a]", kClass}, {"b", kLiteral}}},
  InitialStyleCase{kGroupSpecial, {{"(", kGroup}, {"a", kLiteral}}},
  InitialStyleCase{kEscape, {{"(a", kLiteral}}},
  InitialStyleCase{9, {{"(a", kLiteral}}},
  InitialStyleCase{kClassOp, {{"[a", kLiteral}}},
  InitialStyleCase{31, {{"$a", kLiteral}}},
  InitialStyleCase{kMeta | 32, {{"a", kMeta}, {"b", kLiteral}}}));

TEST(RegExpLexer, EmptyRangeWritesNoStyle) {
  LexerTestDocument document("a(b)", pythonStyleBits);
  // Every byte starts at 31 so any write by the zero-length Lex below would show.
  document.MutableStyles().assign(4, 31);
  LexerUnderTest lexer(lmRegExp);
  lexer.Get()->Lex(2, 0, 0, &document);
  EXPECT_EQ(StylesOf(document), std::vector<int>(4, 31));
}

// Five style bits means style values from 0 to 31, the same bits Colourise keeps of the initial
// style.
TEST(RegExpLexer, ModuleRecord) {
  EXPECT_EQ(lmRegExp.GetLanguage(), SCLEX_REGEXP);
  EXPECT_STREQ(lmRegExp.languageName, "RegExp");
  EXPECT_EQ(lmRegExp.GetStyleBitsNeeded(), 5);
  EXPECT_EQ(lmRegExp.GetNumWordLists(), -1);
}

} // namespace
