// Fuzz target for the RegExp lexer: the first byte picks a line to restyle from, the rest is the
// pattern text. Every byte must be styled, none keeps style 0 or 9, and restyling from the line
// must give what the whole pass gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/lexers/LexerTestDocument.h"
#include "LexRegExp.h"
#include "ProgramLexerStyles.h"

namespace {

std::vector<int> Lex(const std::string &text, int restartLine) {
  Scintilla::ILexer *lexer = lmRegExp.Create();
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
  return doc.StylesOf(0, doc.Length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  const std::vector<int> whole = Lex(text, 0);
  for (int style : whole) {
    if (style == SCE_REGEXP_DEFAULT || style == 9 || style > SCE_REGEXP_NEGLOOKBEHIND)
      std::abort();
  }
  if (Lex(text, data[0] % 16) != whole)
    std::abort();
  return 0;
}
