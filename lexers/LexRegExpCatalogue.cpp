// Links the program's added lexer modules into the component's catalogue.

#include <cstddef>

#include "ILexer.h"
#include "Scintilla.h"
#include "LexerModule.h"
#include "Catalogue.h"

#include "LexRegExp.h"

using namespace Scintilla;

void LinkProgramLexers() {
  // The catalogue answers the first module of an id, and the component's ECL lexer also uses
  // 105: "RegExp" has to be in the catalogue before the component links its own modules.
  static bool added = false;
  if (!added) {
    added = true;
    Catalogue::AddLexerModule(&lmRegExp);
  }
  Scintilla_LinkLexers();
}
