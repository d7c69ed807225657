// The Python lexer restyles part of a document exactly as a pass over the whole document would:
// styles, the tab-nanny indicator and fold levels.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "LexPython.h"
#include "python_restyle_check.h"

namespace {

// Every construct the lexer knows, with the awkward cases around line ends.
const std::string sample =
  "#!/usr/bin/env python\n"
  "#TODO: tidy\n"
  "import os as o\n"
  "@decorator.name(1)\n"
  "class Foo(Base):\n"
  "    '''Doc\\\n"
  "\tstring'''\n"
  "    def bar(self, x=0x1e+5):\n"
  "\t\treturn \"abc\\\n"
  "def\" + 'open\n"
  "\tx = br\"\\\"\" + u'''a\n"
  "\n"
  "  b''' ## block\n"
  "        #x cross\n"
  "cdef int f(a):\n"
  "    s = \"\"\"one\r\n"
  "two\"\"\" #? q\r\n"
  "  \t y = 1.5e-3 + .5 `z`\n"
  "cpdef g\n"
  "(\n"
  "  #HACK: h\n"
  "#UNDONE: u\n"
  "\"unclosed\n"
  "last";

// Builds a fresh Python lexer on each call, so no lexer state carries over from one restyle to the
// next. Folding is always on, keyword lists 0, 1, 2 and 5 are filled, and the three varying
// options go to Property unchanged as strings.
std::unique_ptr<LexerUnderTest> MakePythonLexer(const char *tabNannyLevel,
                                                const char *foldQuotes, const char *compact) {
  auto lexer = std::make_unique<LexerUnderTest>(lmPython);
  lexer->Keywords(0, "class def cdef cpdef import cimport return as")
    .Keywords(1, "open len")
    .Keywords(2, "self")
    .Keywords(5, "from")
    .Property("fold", "1")
    .Property(pythonTabNannyProperty, tabNannyLevel)
    .Property("fold.quotes.python", foldQuotes)
    .Property("fold.compact", compact);
  return lexer;
}

// One combination of the tab-nanny level, fold-quotes and fold-compact values. They are kept as C
// strings because MakePythonLexer passes them straight to Property.
struct Configuration {
  const char *tabNannyLevel;
  const char *foldQuotes;
  const char *compact;
};

class PythonRestyle : public testing::TestWithParam<Configuration> {
protected:
  LexerFactory Factory() const {
    const Configuration c = GetParam();
    // The lambda captures the configuration by value. The factory therefore outlives the GetParam
    // result, and every call builds an identically configured lexer.
    return [c]() { return MakePythonLexer(c.tabNannyLevel, c.foldQuotes, c.compact); };
  }
};

TEST_P(PythonRestyle, FromEveryLineStartOfTheSample) {
  ExpectRestyleFromEveryLineAgrees(Factory(), sample, true);
}

TEST_P(PythonRestyle, AfterEveryOneCharacterEditOfTheSample) {
  // Inserted one at a time before every position: double quote, apostrophe, hash, backslash,
  // newline and tab. These are the characters that start or end Python strings, comments,
  // continuations, lines and indentation.
  ExpectSingleEditsAgree(Factory(), sample, "\"'#\\\n\t");
}

TEST_P(PythonRestyle, FromEveryLineStartOfAStandardLibraryModule) {
  // Opened in binary mode so CR and LF bytes reach the document unchanged. The ASSERT ends the
  // test with a message instead of comparing an empty text.
  std::ifstream file("/usr/lib/python3.11/textwrap.py", std::ios::binary);
  ASSERT_TRUE(file) << "the Python standard library is not installed";
  std::ostringstream text;
  text << file.rdbuf();
  ExpectRestyleFromEveryLineAgrees(Factory(), text.str(), true);
}

// Every TEST_P above runs once for each of these three configurations.
INSTANTIATE_TEST_SUITE_P(Options, PythonRestyle, testing::Values(
  Configuration{"4", "1", "0"},
  Configuration{"1", "0", "1"},
  Configuration{"2", "1", "1"}));

} // namespace
