// The Python lexer: styles, keyword classes, comment markers, the tab-nanny indicator and
// indentation folding.

#include <gtest/gtest.h>

#include <cassert>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LexPython.h"
#include "PropSetSimple.h"
#include "LexAccessor.h"
#include "Accessor.h"
#include "SciLexer.h"
#include "ProgramLexerStyles.h"
#include "python_lexer_spans.h"
#include "python_lexer_fixture.h"

namespace {

// Short names for the style numbers in the rows below. The KeywordClasses rows give kWord3 to
// kWord6 to words of keyword lists 2 to 5, and kWord and kWord2 to lists 0 and 1.
enum {
  kDefault = SCE_P_DEFAULT, kComment = SCE_P_COMMENTLINE, kNumber = SCE_P_NUMBER,
  kString = SCE_P_STRING, kChar = SCE_P_CHARACTER, kWord = SCE_P_WORD, kTriple = SCE_P_TRIPLE,
  kTripleDouble = SCE_P_TRIPLEDOUBLE, kClassName = SCE_P_CLASSNAME, kDefName = SCE_P_DEFNAME,
  kOperator = SCE_P_OPERATOR, kIdentifier = SCE_P_IDENTIFIER, kCommentBlock = SCE_P_COMMENTBLOCK,
  kStringEol = SCE_P_STRINGEOL, kWord2 = SCE_P_WORD2, kDecorator = SCE_P_DECORATOR,
  kWord3 = SCE_P_WORD3, kWord4 = SCE_P_WORD4, kWord5 = SCE_P_WORD5, kWord6 = SCE_P_WORD6,
  kBang = SCE_P_COMMENTBANG, kQuestion = SCE_P_COMMENTQUESTION, kCross = SCE_P_COMMENTCROSS,
  kTodo = SCE_P_COMMENTTODO, kHack = SCE_P_COMMENTHACK, kUndone = SCE_P_COMMENTUNDONE,
};

using Settings = std::vector<std::pair<std::string, std::string>>;

// Keyword lists 0 to 5 used unless a case sets its own.
const char *const defaultKeywords[6] = {
  "class def cdef cpdef import cimport if return", "open len", "self if", "cls", "True", "from",
};

// A style row whose input is the joined text of expected's runs, so a run such as "\n" changes
// what is lexed, not only what is checked. properties and keywords default to empty.
struct PythonCase {
  StyledText expected;
  Settings properties = {};
  std::vector<std::pair<int, std::string>> keywords = {};
};

// All six lists get the defaults first, then the row's own lists, then its properties. The row
// {{2, "a"}, {5, "a"}} expects kWord3, so the lower list wins. Likewise "if", in lists 0 and 2 by
// default, comes out kWord.
void Configure(LexerUnderTest &lexer, const PythonCase &c) {
  for (int list = 0; list < 6; list++)
    lexer.Keywords(list, defaultKeywords[list]);
  for (const auto &keywords : c.keywords)
    lexer.Keywords(keywords.first, keywords.second.c_str());
  for (const auto &property : c.properties)
    lexer.Property(property.first.c_str(), property.second.c_str());
}

class PythonStyles : public testing::TestWithParam<PythonCase> {};

TEST_P(PythonStyles, EveryCharacterTakesItsStyle) {
  const PythonCase &c = GetParam();
  LexerTestDocument document(c.expected.text, pythonStyleBits);
  LexerUnderTest lexer(lmPython);
  Configure(lexer, c);
  lexer.Colourise(document);
  // Comparing two DescribeStyles strings makes a failure show each run as its style number with
  // its characters in brackets, line ends and tabs escaped.
  EXPECT_EQ(DescribeStyles(c.expected.text, StylesOf(document)),
            DescribeStyles(c.expected.text, c.expected.styles));
}

INSTANTIATE_TEST_SUITE_P(CommentMarkers, PythonStyles, testing::Values(
  PythonCase{{{"#TODO: x", kTodo}}},
  PythonCase{{{"# TODO: x", kComment}}},
  PythonCase{{{"#todo: x", kComment}}},
  PythonCase{{{"#TODO x", kComment}}},
  PythonCase{{{"#x y", kCross}}},
  PythonCase{{{"#xy", kComment}}},
  PythonCase{{{"#X y", kComment}}},
  PythonCase{{{"#!/usr/bin/env python", kComment}}},
  PythonCase{{{"#! x", kBang}}},
  PythonCase{{{"#!\tx", kComment}}},
  PythonCase{{{"#? why", kQuestion}}},
  PythonCase{{{"#?x", kComment}}},
  PythonCase{{{"#HACK: h", kHack}}},
  PythonCase{{{"#Hack: h", kComment}}},
  PythonCase{{{"#UNDONE: u", kUndone}}},
  PythonCase{{{"#UNDONE u", kComment}}},
  PythonCase{{{"##TODO:", kCommentBlock}}},
  PythonCase{{{"## x", kCommentBlock}}},
  PythonCase{{{"#TODO: a", kTodo}, {"\n", kDefault}, {"b", kIdentifier}}},
  PythonCase{{{"#x y", kCross}, {"\r\n", kDefault}, {"b", kIdentifier}}},
  PythonCase{{{"a", kIdentifier}, {" ", kDefault}, {"#! b", kBang}}}));

// With lexer.python.literals.binary at 0, "0b" and "0o" no longer prefix a number, but "0x" still
// does. After a prefix, an 'e' joins the number but the sign after it does not. So "0x1e+5" is
// number, operator, number, while "1e+5" is one number.
INSTANTIATE_TEST_SUITE_P(Numbers, PythonStyles, testing::Values(
  PythonCase{{{"0b101", kNumber}}},
  PythonCase{{{"0", kNumber}, {"b101", kIdentifier}}, {{"lexer.python.literals.binary", "0"}}},
  PythonCase{{{"0", kNumber}, {"o17", kIdentifier}}, {{"lexer.python.literals.binary", "0"}}},
  PythonCase{{{"0x1F", kNumber}}, {{"lexer.python.literals.binary", "0"}}},
  PythonCase{{{"0o17", kNumber}}},
  PythonCase{{{"0x1e", kNumber}, {"+", kOperator}, {"5", kNumber}}},
  PythonCase{{{"0b1e", kNumber}, {"-", kOperator}, {"5", kNumber}}},
  PythonCase{{{"1e+5", kNumber}}},
  PythonCase{{{"1.5E-3j", kNumber}}},
  PythonCase{{{".5", kNumber}, {"+", kOperator}, {"1_000", kNumber}}},
  PythonCase{{{"x", kIdentifier}, {".", kOperator}, {"y", kIdentifier}}}));

// Prefixes r, b, u, br and ur pass in either case, but "rb" stays an identifier. A quoted string
// open at a line end becomes kStringEol, line end included ("\r\n" too). One open at the end of
// the text stays kString. A backslash before the line end, or strings.over.newline at 1, continues
// the string.
INSTANTIATE_TEST_SUITE_P(Strings, PythonStyles, testing::Values(
  PythonCase{{{"\"abc\"", kString}}},
  PythonCase{{{"'a'", kChar}}},
  PythonCase{{{"'''a\"b'''", kTriple}, {"c", kIdentifier}}},
  PythonCase{{{"\"\"\"a\nb\"\"\"", kTripleDouble}}},
  PythonCase{{{"\"\"\"a\\\"\"\"\"", kTripleDouble}}},
  PythonCase{{{"'a\\'b'", kChar}}},
  PythonCase{{{"br\"x\"", kString}}},
  PythonCase{{{"ur\"x\"", kString}}},
  PythonCase{{{"Ur'x'", kChar}}},
  PythonCase{{{"B'''x'''", kTriple}}},
  PythonCase{{{"R\"x\\\"\"", kString}}},
  PythonCase{{{"rb", kIdentifier}, {"\"x\"", kString}}},
  PythonCase{{{"b", kIdentifier}, {"\"x\"", kString}}, {{"lexer.python.strings.b", "0"}}},
  PythonCase{{{"br", kIdentifier}, {"\"x\"", kString}}, {{"lexer.python.strings.b", "0"}}},
  PythonCase{{{"u", kIdentifier}, {"'x'", kChar}}, {{"lexer.python.strings.u", "0"}}},
  PythonCase{{{"u\"x\"", kString}}, {{"lexer.python.strings.b", "0"}}},
  PythonCase{{{"\"abc\n", kStringEol}, {"y", kIdentifier}}},
  PythonCase{{{"'abc\r\n", kStringEol}, {"y", kIdentifier}}},
  PythonCase{{{"\"abc", kString}}},
  PythonCase{{{"\"ab\\\ncd\"", kString}, {"x", kIdentifier}}},
  PythonCase{{{"\"ab\\\r\ncd\"", kString}}},
  PythonCase{{{"'ab\ncd'", kChar}}, {{"lexer.python.strings.over.newline", "1"}}},
  PythonCase{{{"'''a", kTriple}}}));

// "Self" is not the listed "self", so matching keeps case. After '.', "open" stays kWord2 unless
// keywords2.no.sub.identifiers is 1. That option spares "open(" outside an attribute and leaves
// list 2 alone ("f.self" keeps kWord3).
INSTANTIATE_TEST_SUITE_P(KeywordClasses, PythonStyles, testing::Values(
  PythonCase{{{"self", kWord3}, {".", kOperator}, {"x", kIdentifier}}},
  PythonCase{{{"cls", kWord4}, {" ", kDefault}, {"True", kWord5}, {" ", kDefault},
              {"from", kWord6}, {"\n", kDefault}}},
  PythonCase{{{"if", kWord}, {" ", kDefault}}},
  // The last word of a document that ends in it is not classified.
  PythonCase{{{"if", kIdentifier}}},
  PythonCase{{{"len", kWord2}, {"(", kOperator}}},
  PythonCase{{{"f", kIdentifier}, {".", kOperator}, {"open", kIdentifier}, {"\n", kDefault}},
             {{"lexer.python.keywords2.no.sub.identifiers", "1"}}},
  PythonCase{{{"f", kIdentifier}, {".", kOperator}, {"open", kWord2}, {"\n", kDefault}}},
  PythonCase{{{"open", kWord2}, {"(", kOperator}, {"x", kIdentifier}, {")", kOperator}},
             {{"lexer.python.keywords2.no.sub.identifiers", "1"}}},
  PythonCase{{{"f", kIdentifier}, {".", kOperator}, {"self", kWord3}, {"\n", kDefault}},
             {{"lexer.python.keywords2.no.sub.identifiers", "1"}}},
  PythonCase{{{"Self", kIdentifier}}},
  PythonCase{{{"a", kWord3}, {";", kOperator}}, {}, {{2, "a"}, {5, "a"}}}));

// After class or def, the next name is a class or def name, even a listed one ("def self("). After
// cdef or cpdef, '(' gives kDefName even on the next line, and ':' gives kClassName. A second name
// passes the choice on, but not across a line end ("cdef x\nf(" leaves f plain). Right after
// import, "as" is kWord unlisted; later it needs list 0.
INSTANTIATE_TEST_SUITE_P(Definitions, PythonStyles, testing::Values(
  PythonCase{{{"class", kWord}, {" ", kDefault}, {"Foo", kClassName}, {":", kOperator}}},
  PythonCase{{{"def", kWord}, {" ", kDefault}, {"bar", kDefName}, {"(", kOperator}}},
  PythonCase{{{"def", kWord}, {" ", kDefault}, {"self", kDefName}, {"(", kOperator}}},
  PythonCase{{{"cdef", kWord}, {" ", kDefault}, {"int", kIdentifier}, {" ", kDefault},
              {"f", kDefName}, {"(", kOperator}}},
  PythonCase{{{"cpdef", kWord}, {" ", kDefault}, {"C", kClassName}, {" \t", kDefault},
              {":", kOperator}}},
  PythonCase{{{"cdef", kWord}, {" ", kDefault}, {"x", kIdentifier}, {"\n", kDefault},
              {"f", kIdentifier}, {"(", kOperator}}},
  PythonCase{{{"cdef", kWord}, {" ", kDefault}, {"g", kDefName}, {"\n", kDefault},
              {"(", kOperator}}},
  PythonCase{{{"cdef", kWord}, {" ", kDefault}, {"x", kIdentifier}}},
  PythonCase{{{"import", kWord}, {" ", kDefault}, {"os", kIdentifier}, {" ", kDefault},
              {"as", kIdentifier}, {" ", kDefault}, {"o", kIdentifier}}},
  PythonCase{{{"import", kWord}, {" ", kDefault}, {"os", kIdentifier}, {" ", kDefault},
              {"as", kWord}, {" ", kDefault}, {"o", kIdentifier}},
             {}, {{0, "import as"}}},
  PythonCase{{{"import", kWord}, {" ", kDefault}, {"as", kWord}, {" ", kDefault}}},
  PythonCase{{{"cimport", kWord}, {" ", kDefault}, {"as", kWord}, {" ", kDefault}}},
  PythonCase{{{"class", kWord}, {"(", kOperator}, {"x", kIdentifier}}}));

// A decorator run takes in the dotted name up to '('. '$' and bytes above 0x7F stay kDefault and
// do not join the neighbouring identifier.
INSTANTIATE_TEST_SUITE_P(OperatorsAndDecorators, PythonStyles, testing::Values(
  PythonCase{{{"@dec.ora", kDecorator}, {"(", kOperator}, {"x", kIdentifier}, {")", kOperator}}},
  PythonCase{{{"`", kOperator}, {"a", kIdentifier}, {"`", kOperator}}},
  PythonCase{{{"a", kIdentifier}, {"+=", kOperator}, {"~", kOperator}, {"b", kIdentifier}}},
  PythonCase{{{"$", kDefault}, {"a", kIdentifier}, {"\xC3\xA9", kDefault}}}));

// The tab-nanny indicator: value 1 over the indentation that the level rejects.
struct TabNannyCase {
  const char *level;
  std::string text;
  std::vector<std::pair<int, int>> marked;  // [start, end) ranges of value 1
};

class PythonTabNanny : public testing::TestWithParam<TabNannyCase> {};

// Every byte is expected 0 except the listed ranges. IndicatorOf also reports 0 where the
// indicator was never filled, so unmarked text needs no entry.
TEST_P(PythonTabNanny, MarksRejectedIndentation) {
  const TabNannyCase &c = GetParam();
  LexerTestDocument document(c.text, pythonStyleBits);
  LexerUnderTest lexer(lmPython);
  lexer.Property(pythonTabNannyProperty, c.level);
  lexer.Colourise(document);
  std::vector<int> expected(c.text.size(), 0);
  for (const auto &range : c.marked)
    for (int i = range.first; i < range.second; i++)
      expected[i] = 1;
  EXPECT_EQ(IndicatorOf(document, pythonTabNannyIndicator), expected);
}

// Ranges are byte offsets. In "if x:\n\tpass\n" the tab is byte 6, hence {6, 7}. At level 1, the
// eight spaces of the third line run from byte 12 to 19, hence {12, 20}. A line holding only a tab
// is marked too, as {2, 3} shows.
INSTANTIATE_TEST_SUITE_P(Levels, PythonTabNanny, testing::Values(
  TabNannyCase{"4", "if x:\n\tpass\n", {{6, 7}}},
  TabNannyCase{"0", "if x:\n\tpass\n", {}},
  TabNannyCase{"4", "if x:\n    pass\n", {}},
  TabNannyCase{"3", "if x:\n  pass\n\tx\n", {{6, 8}}},
  TabNannyCase{"2", "a\n \tb\n\t c\n", {{2, 4}}},
  TabNannyCase{"1", "if x:\n\tpass\n        pass\n", {{12, 20}}},
  TabNannyCase{"4", "a\n\t\n\tb\n", {{2, 3}, {4, 5}}},
  // The line after a string left open at its line end is checked like any other.
  TabNannyCase{"4", "s = 'abc\n\tx\n", {{9, 10}}},
  // An escaped line end inside a triple-quoted string does not shift the check to other lines.
  TabNannyCase{"4", "x = '''\\\nabc'''\n\tfoo\ny\n", {{16, 17}}}));

// Fold levels from indentation.
struct FoldCase {
  std::string text;
  Settings properties;
  // One level per line, counting the empty line after the final line end: three line ends give
  // four levels.
  std::vector<int> levels;
};

class PythonFolding : public testing::TestWithParam<FoldCase> {};

// fold is set before the row's own properties, so every row folds and only compact and quote
// folding vary.
TEST_P(PythonFolding, LevelsFollowIndentation) {
  const FoldCase &c = GetParam();
  LexerTestDocument document(c.text, pythonStyleBits);
  LexerUnderTest lexer(lmPython);
  lexer.Property("fold", "1");
  for (const auto &property : c.properties)
    lexer.Property(property.first.c_str(), property.second.c_str());
  lexer.Colourise(document);
  EXPECT_EQ(LevelsOf(document), c.levels);
}

constexpr int kBase = SC_FOLDLEVELBASE;
// ORed onto a line followed by deeper indentation; the white flag goes on blank lines under
// fold.compact.
constexpr int kHeader = SC_FOLDLEVELHEADERFLAG;
constexpr int kWhite = SC_FOLDLEVELWHITEFLAG;

// Four spaces add 4 to kBase and a tab adds 8. A column-0 comment between indented lines keeps the
// block's level. An indented comment just before a dedent falls to the next line's level unless
// fold.compact is set. With fold.quotes.python, a three-line triple-quoted string heads a fold
// with continued lines at kBase + 1.
INSTANTIATE_TEST_SUITE_P(Indentation, PythonFolding, testing::Values(
  FoldCase{"def f():\n    return 1\nx = 2\n", {},
           {kBase | kHeader, kBase + 4, kBase, kBase}},
  FoldCase{"def f():\n    a\n# c\n    b\nx\n", {},
           {kBase | kHeader, kBase + 4, kBase + 4, kBase + 4, kBase, kBase}},
  FoldCase{"def f():\n    a\n    # c\nx\n", {},
           {kBase | kHeader, kBase + 4, kBase, kBase, kBase}},
  FoldCase{"def f():\n    a\n    # c\nx\n", {{"fold.compact", "1"}},
           {kBase | kHeader, kBase + 4, kBase + 4, kBase, kBase | kWhite}},
  FoldCase{"def f():\n    a\n\n    b\nc\n", {},
           {kBase | kHeader, kBase + 4, kBase + 4, kBase + 4, kBase, kBase}},
  FoldCase{"def f():\n    a\n\n    b\nc\n", {{"fold.compact", "1"}},
           {kBase | kHeader, kBase + 4, (kBase + 4) | kWhite, kBase + 4, kBase, kBase | kWhite}},
  FoldCase{"if a:\n\tb\n", {}, {kBase | kHeader, kBase + 8, kBase + 8}},
  FoldCase{"x = '''a\nb\nc'''\ny\n", {{"fold.quotes.python", "1"}},
           {kBase | kHeader, kBase + 1, kBase + 1, kBase, kBase}},
  FoldCase{"x = '''a\nb\nc'''\ny\n", {}, {kBase, kBase, kBase, kBase, kBase}},
  FoldCase{"class A:\n    def f(self):\n        pass\n", {},
           {kBase | kHeader, (kBase + 4) | kHeader, kBase + 8, kBase + 8}}));

// Without "fold" set, none of the three lines (the last one empty) becomes a header or goes
// deeper.
TEST(PythonFolding, NothingWithoutTheFoldProperty) {
  LexerTestDocument document("def f():\n    a\n", pythonStyleBits);
  LexerUnderTest lexer(lmPython);
  lexer.Colourise(document);
  EXPECT_EQ(LevelsOf(document), std::vector<int>(3, kBase));
}

// The helpers, through an accessor over a test document.
class PythonHelpers : public testing::Test {
protected:
  // Each call replaces the shared document's text and destroys the previous accessor, so a
  // reference from an earlier call must not be used after the next call.
  Scintilla::Accessor &AccessorFor(const std::string &text) {
    document_.SetText(text);
    accessor_.reset(new Scintilla::Accessor(&document_, &properties_));
    return *accessor_;
  }

  LexerTestDocument document_;
  Scintilla::PropSetSimple properties_;
  // Declared last so it is destroyed first, before the document and property set it refers to.
  std::unique_ptr<Scintilla::Accessor> accessor_;
};

// In "  # x" the '#' is at position 2. There, a third argument of 3 gives true and 0 gives false;
// at position 4, the 'x', the result is false.
TEST_F(PythonHelpers, IsPyComment) {
  Scintilla::Accessor &styler = AccessorFor("  # x");
  EXPECT_TRUE(IsPyComment(styler, 2, 3));
  EXPECT_FALSE(IsPyComment(styler, 2, 0));
  EXPECT_FALSE(IsPyComment(styler, 4, 1));
}

// Each row passes its first three characters. A bare quote or an 'r'/'R' prefix needs no
// permission, 'u' needs pyPrefixU and 'b' needs pyPrefixB. "rb", "ub" and "uu" are refused even
// with both bits.
TEST_F(PythonHelpers, IsPyStringStart) {
  const int both = pyPrefixU | pyPrefixB;
  struct Case {
    const char *chars;
    int allowed;
    bool start;
  };
  const Case cases[] = {
    {"\"ab", both, true}, {"'ab", pyPrefixNone, true}, {"r'a", pyPrefixNone, true},
    {"R\"a", pyPrefixNone, true}, {"u'a", pyPrefixU, true}, {"u'a", pyPrefixB, false},
    {"B\"a", pyPrefixB, true}, {"b\"a", pyPrefixU, false}, {"ur'", pyPrefixU, true},
    {"bR\"", pyPrefixB, true}, {"rb\"", both, false}, {"ub'", both, false},
    {"x'a", both, false}, {"uu'", both, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsPyStringStart(c.chars[0], c.chars[1], c.chars[2], c.allowed), c.start) << c.chars;
}

// From position 4, past "x = ", nextIndex lands after the opening quotes: 5 after one, 7 after
// three, 9 for ur and three quotes. A refused prefix returns kDefault with nextIndex 5. "''" is an
// empty character string, not a triple quote.
TEST_F(PythonHelpers, GetPyStringState) {
  struct Case {
    const char *text;
    int allowed;
    int state;
    unsigned int nextIndex;
  };
  const Case cases[] = {
    {"x = \"a\"", pyPrefixU | pyPrefixB, kString, 5},
    {"x = 'a'", pyPrefixNone, kChar, 5},
    {"x = '''a'''", pyPrefixNone, kTriple, 7},
    {"x = \"\"\"a", pyPrefixNone, kTripleDouble, 7},
    {"x = r'a'", pyPrefixNone, kChar, 6},
    {"x = ur\"\"\"", pyPrefixU, kTripleDouble, 9},
    {"x = b'", pyPrefixB, kChar, 6},
    {"x = b'", pyPrefixU, kDefault, 5},
    {"x = ''", pyPrefixNone, kChar, 5},
    {"x = \"", pyPrefixNone, kString, 5},
  };
  for (const Case &c : cases) {
    unsigned int nextIndex = 0;
    EXPECT_EQ(GetPyStringState(AccessorFor(c.text), 4, &nextIndex, c.allowed), c.state) << c.text;
    EXPECT_EQ(nextIndex, c.nextIndex) << c.text;
  }
}

// The module reports 5 style bits, matching pythonStyleBits used by every document here. Its lexer
// describes two word-list sets yet accepts lists 2 to 5, each set returning 0.
TEST(PythonLexer, ModuleRecordAndKeywordLists) {
  EXPECT_EQ(lmPython.GetLanguage(), SCLEX_PYTHON);
  EXPECT_STREQ(lmPython.languageName, "python");
  EXPECT_EQ(lmPython.GetStyleBitsNeeded(), 5);
  LexerUnderTest lexer(lmPython);
  EXPECT_STREQ(lexer.Get()->DescribeWordListSets(), "Keywords\nHighlighted identifiers");
  for (int list = 2; list <= 5; list++)
    EXPECT_EQ(lexer.Get()->WordListSet(list, "word"), 0) << "list " << list;
}

} // namespace
