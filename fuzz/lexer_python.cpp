// Fuzz target for the Python lexer: the first byte picks the options, the rest is the text.
// Every byte must be styled with a style the lexer produces, and restyling from a line start
// must give what the whole pass gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/lexers/LexerTestDocument.h"
#include "LexPython.h"
#include "ProgramLexerStyles.h"

namespace {

struct Output {
  std::vector<int> styles;
  std::vector<int> levels;
  std::vector<int> indicator;
};

Output Lex(const std::string &text, uint8_t options, int restartLine) {
  Scintilla::ILexer *lexer = lmPython.Create();
  const char *tabNanny[] = {"0", "1", "2", "3", "4"};
  lexer->PropertySet(pythonTabNannyProperty, tabNanny[options % 5]);
  lexer->PropertySet("fold", "1");
  lexer->PropertySet("fold.compact", (options & 0x08) ? "1" : "0");
  lexer->PropertySet("fold.quotes.python", (options & 0x10) ? "1" : "0");
  lexer->PropertySet("lexer.python.strings.over.newline", (options & 0x20) ? "1" : "0");
  lexer->PropertySet("lexer.python.literals.binary", (options & 0x40) ? "0" : "1");
  lexer->PropertySet("lexer.python.keywords2.no.sub.identifiers", (options & 0x80) ? "1" : "0");
  // "class", "def" and "import" are left out: the context they set lasts until the next word,
  // across line ends, so a restyle that starts after such a keyword's line may colour the next
  // word differently (a text with a keyword alone on its line).
  lexer->WordListSet(0, "cdef cpdef as if");
  lexer->WordListSet(1, "open len");
  lexer->WordListSet(2, "self");
  lexer->WordListSet(5, "x");

  LexerTestDocument doc(text, 5);
  doc.Colourise(lexer, 0);
  if (restartLine > 0 && restartLine < doc.LineCount()) {
    const int start = doc.LineStart(restartLine);
    for (int i = start; i < doc.Length(); i++)
      doc.MutableStyles()[i] = 0;
    doc.Colourise(lexer, start);
  }
  lexer->Release();

  if (doc.StylingFaults() != 0 || doc.EndStyled() != doc.Length())
    std::abort();
  Output output;
  output.styles = doc.StylesOf(0, doc.Length());
  for (int style : output.styles) {
    if (style < 0 || (style > SCE_P_WORD6 && style < SCE_P_COMMENTBANG) || style > SCE_P_COMMENTUNDONE)
      std::abort();
  }
  for (int line = 0; line < doc.LineCount(); line++)
    output.levels.push_back(doc.GetLevel(line));
  const auto indicator = doc.Indicators().find(pythonTabNannyIndicator);
  if (indicator != doc.Indicators().end())
    output.indicator = indicator->second;
  output.indicator.resize(text.size(), 0);
  return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  const uint8_t options = data[0];
  const int restartLine = data[1] % 16;
  const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
  const Output whole = Lex(text, options, 0);
  const Output restyled = Lex(text, options, restartLine);
  if (whole.styles != restyled.styles || whole.levels != restyled.levels ||
      whole.indicator != restyled.indicator)
    std::abort();
  return 0;
}
