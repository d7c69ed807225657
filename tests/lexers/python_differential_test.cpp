// The program's Python lexer against the editing component's stock Python lexer on the Python
// standard library modules. The intended differences are taken out of the comparison:
// - comments opened by a marker ("#! ", "#TODO:", ...) have styles 23 to 28 where the stock
//   lexer has 1;
// - identifiers of keyword lists 2 to 5 have styles 16 to 19 where the stock lexer has 11;
// - the tab-nanny indicator: the stock lexer counts lines as it passes line ends, and loses
//   count after a backslash that ends a line inside a triple-quoted string, and it skips the
//   check of the line after a string left open at its line end; the program checks every line.
//   In the files where either occurs the indicator is left out of the comparison (the files
//   are listed); styles and fold levels are compared in every file.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LexerDifferential.h"
#include "LexPython.h"
#include "ProgramLexerStyles.h"
#include "SciLexer.h"
#include "python_lexer_fixture.h"

namespace {

using namespace differential;

const char *const keywords =
  "and as assert async await break class continue def del elif else except finally for from "
  "global if import in is lambda nonlocal not or pass raise return try while with yield False "
  "None True cdef cpdef cimport";
const char *const builtins =
  "abs all any bool dict enum filter float getattr hasattr int isinstance len list map max min "
  "open print range repr set setattr sorted str sum super tuple type zip";

struct Configuration {
  std::string name;
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<std::pair<int, std::string>> wordLists;
};

const std::vector<Configuration> &Configurations() {
  static const std::vector<Configuration> configurations = {
    {"editor set-up: tab nanny 4, folding compact",
     {{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment.python", "1"},
      {pythonTabNannyProperty, "4"}, {"lexer.python.keywords2.no.sub.identifiers", "0"}},
     {{0, keywords}, {1, builtins}, {2, "self cls"}, {4, "object Exception ValueError"},
      {5, "__init__ __name__ os sys"}}},
    {"tab nanny 1, quotes fold, every string option changed",
     {{"fold", "1"}, {"fold.quotes.python", "1"}, {pythonTabNannyProperty, "1"},
      {"lexer.python.keywords2.no.sub.identifiers", "1"}, {"lexer.python.literals.binary", "0"},
      {"lexer.python.strings.u", "0"}, {"lexer.python.strings.b", "0"},
      {"lexer.python.strings.over.newline", "1"}},
     {{0, keywords}, {1, builtins}, {3, "self"}}},
    {"tab nanny 3, quotes fold compact",
     {{"fold", "1"}, {"fold.compact", "1"}, {"fold.quotes.python", "1"},
      {pythonTabNannyProperty, "3"}},
     {{0, keywords}, {1, builtins}, {2, "re"}}},
  };
  return configurations;
}

bool EquivalentStyles(int ours, int stock) {
  if (ours == stock)
    return true;
  if (ours >= SCE_P_COMMENTBANG && ours <= SCE_P_COMMENTUNDONE)
    return stock == SCE_P_COMMENTLINE;
  if (ours >= SCE_P_WORD3 && ours <= SCE_P_WORD6)
    return stock == SCE_P_IDENTIFIER;
  return false;
}

// True where the stock lexer's line count or line check goes astray (see the top of the file).
bool StockLosesLineCount(const LexerTestDocument &doc) {
  const std::string &text = doc.Text();
  for (int i = 0; i < doc.Length(); i++) {
    const int style = doc.Style(i);
    if (style == SCE_P_STRINGEOL)
      return true;
    if (text[i] == '\\' && (style == SCE_P_TRIPLE || style == SCE_P_TRIPLEDOUBLE) &&
        i + 1 < doc.Length() &&
        (text[i + 1] == '\n' || (text[i + 1] == '\r' && (i + 2 >= doc.Length() || text[i + 2] != '\n'))))
      return true;
  }
  return false;
}

std::vector<std::string> Corpus() {
  return FilesIn("/usr/lib/python3.11", [](const std::string &name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".py") == 0;
  });
}

class PythonDifferential : public testing::TestWithParam<size_t> {};

TEST_P(PythonDifferential, AgreesWithTheStockLexerOnTheStandardLibrary) {
  const Configuration &configuration = Configurations()[GetParam()];
  const std::vector<std::string> files = Corpus();
  ASSERT_FALSE(files.empty()) << "no Python modules found under /usr/lib/python3.11";

  std::vector<std::string> args = {ComparisonTool(), "python"};
  for (const auto &property : configuration.properties) {
    args.push_back("-p");
    args.push_back(property.first + "=" + property.second);
  }
  for (const auto &list : configuration.wordLists) {
    args.push_back("-k");
    args.push_back(std::to_string(list.first) + "=" + list.second);
  }
  args.insert(args.end(), files.begin(), files.end());
  int status = 0;
  const std::map<std::string, DocumentRecord> stock = ParseRecords(RunCommand(args, status));
  ASSERT_EQ(status, 0) << "the comparison tool failed: " << ComparisonTool();

  std::cout << "[ compared ] " << configuration.name << ": " << files.size() << " files\n";
  int differing = 0;
  for (const std::string &file : files) {
    std::string text;
    ASSERT_TRUE(ReadFile(file, text)) << file;
    LexerUnderTest lexer(lmPython);
    for (const auto &property : configuration.properties)
      lexer.Property(property.first.c_str(), property.second.c_str());
    for (const auto &list : configuration.wordLists)
      lexer.Keywords(list.first, list.second.c_str());
    LexerTestDocument doc(text, pythonStyleBits);
    lexer.Colourise(doc);
    EXPECT_EQ(doc.StylingFaults(), 0) << file;

    const auto stockRecord = stock.find(file);
    ASSERT_NE(stockRecord, stock.end()) << file;
    DocumentRecord ours = RecordOf(doc);
    DocumentRecord theirs = stockRecord->second;
    const bool indicatorCompared = !StockLosesLineCount(doc);
    if (!indicatorCompared) {
      ours.indicatorRuns.clear();
      theirs.indicatorRuns.clear();
    }
    std::cout << "    " << file.substr(file.rfind('/') + 1)
              << (indicatorCompared ? "\n" : " (indicator not compared)\n");
    const std::string difference = FirstDifference(text, ours, theirs, EquivalentStyles);
    if (!difference.empty()) {
      differing++;
      ADD_FAILURE() << file << " " << difference;
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Configurations, PythonDifferential,
                         testing::Range<size_t>(0, Configurations().size()));

} // namespace
