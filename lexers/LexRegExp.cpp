// Lexer for regular expressions in PCRE syntax. The lexer's state is the style number itself:
// each state either passes characters or hands the current character on to another state.

#include <cassert>
#include <cstring>

#include "ILexer.h"
#include "Scintilla.h"
#include "PropSetSimple.h"
#include "WordList.h"
#include "LexAccessor.h"
#include "Accessor.h"
#include "StyleContext.h"
#include "CharacterSet.h"
#include "LexerModule.h"

#include "LexRegExp.h"
#include "ProgramLexerStyles.h"

using namespace Scintilla;

namespace {

const int styleMask = 31;

// Styles `count` characters from the cursor as `style` and goes on in state `after`.
void Take(StyleContext &sc, int count, int style, int after) {
  sc.SetState(style);
  sc.Forward(count);
  sc.SetState(after);
}

bool IsPlainEscapeLetter(int ch) {
  return ch < 0x80 && ch != 0 && std::strchr("ABDPSWXZbdswfnrt", ch) != nullptr;
}

void StyleDispatch(StyleContext &sc) {
  switch (sc.ch) {
  case '$': case '.': case '^': case '|':
    sc.SetState(SCE_REGEXP_META);
    break;
  case '(': case ')':
    sc.SetState(SCE_REGEXP_GROUP);
    break;
  case '[':
    sc.SetState(SCE_REGEXP_CLASS);
    break;
  case '\\':
    if (IsADigit(sc.chNext))
      Take(sc, 2, SCE_REGEXP_BACKREF, SCE_REGEXP_DEFAULT);
    else if (IsPlainEscapeLetter(sc.chNext))
      Take(sc, 2, SCE_REGEXP_ESCAPE, SCE_REGEXP_DEFAULT);
    else if (sc.chNext == 'Q')
      sc.SetState(SCE_REGEXP_QUOTED);
    else
      sc.SetState(SCE_REGEXP_HEXESCAPE);
    break;
  default:
    sc.SetState(SCE_REGEXP_LITERAL);
    break;
  }
}

void StyleLiteral(StyleContext &sc) {
  switch (sc.ch) {
  case '(': case ')': case '.': case '[': case '^': case '|': case '$': case '\\':
    sc.SetState(SCE_REGEXP_DEFAULT);
    break;
  case '*': case '+': case '?': case '{':
    sc.SetState(SCE_REGEXP_QUANTIFIER);
    sc.Forward();
    break;
  default:
    sc.Forward();
    break;
  }
}

void StyleQuantifier(StyleContext &sc) {
  if (sc.ch == '+' || sc.ch == '?' || sc.ch == '}') {
    sc.ForwardSetState(SCE_REGEXP_DEFAULT);
  } else if (sc.ch == ',' && (IsADigit(sc.chPrev) || IsADigit(sc.chNext))) {
    sc.Forward();
  } else if (IsADigit(sc.ch) &&
             (sc.chPrev == ',' || sc.chPrev == '{' || IsADigit(sc.chPrev)) &&
             (sc.chNext == ',' || sc.chNext == '}' || IsADigit(sc.chNext))) {
    sc.Forward();
  } else {
    sc.SetState(SCE_REGEXP_DEFAULT);
  }
}

void StyleQuoted(StyleContext &sc) {
  if (sc.Match('\\', 'Q'))
    Take(sc, 2, SCE_REGEXP_ESCAPE, SCE_REGEXP_QUOTED);
  else if (sc.Match('\\', 'E'))
    Take(sc, 2, SCE_REGEXP_ESCAPE, SCE_REGEXP_DEFAULT);
  else
    sc.Forward();
}

// Returns false when a quoted run inside the class reaches the end of the range.
bool StyleClass(StyleContext &sc) {
  const int classState = sc.state;
  if (sc.ch == '[' && sc.chNext == '^') {
    Take(sc, 1, SCE_REGEXP_NEGCLASS, SCE_REGEXP_CLASSOP);
    Take(sc, 1, SCE_REGEXP_CLASSOP, SCE_REGEXP_NEGCLASS);
  } else if (sc.ch == '[' && sc.chNext == ']') {
    Take(sc, 1, SCE_REGEXP_ERROR, SCE_REGEXP_DEFAULT);
  } else if (sc.ch == ']') {
    sc.ForwardSetState(SCE_REGEXP_DEFAULT);
  } else if (sc.Match('\\', 'Q')) {
    Take(sc, 2, SCE_REGEXP_ESCAPE, SCE_REGEXP_QUOTED);
    while (sc.More() && !sc.Match('\\', 'E'))
      sc.Forward();
    if (!sc.More())
      return false;
    sc.SetState(classState);
  } else if (sc.ch == '\\') {
    Take(sc, 2, sc.chNext == 'E' ? SCE_REGEXP_ESCAPE : SCE_REGEXP_CLASSOP, classState);
  } else if (sc.ch == '-' && sc.chPrev != '[' && sc.chNext != ']') {
    Take(sc, 1, SCE_REGEXP_CLASSOP, classState);
    sc.Forward();
  } else {
    sc.Forward();
  }
  return true;
}

struct GroupPrefix {
  const char *text;
  int marked;
  int style;
};

// The option texts after a group's '(', in the order they are tried.
const GroupPrefix groupPrefixes[] = {
  {"?P=", 3, SCE_REGEXP_BACKREF},
  {"?:", 2, SCE_REGEXP_GROUPSPECIAL},
  {"?=", 2, SCE_REGEXP_LOOKAHEAD},
  {"?!", 2, SCE_REGEXP_NEGLOOKAHEAD},
  {"?<=", 3, SCE_REGEXP_LOOKBEHIND},
  {"?<!", 3, SCE_REGEXP_NEGLOOKBEHIND},
  {"?>", 2, SCE_REGEXP_GROUPSPECIAL},
  {"?(", 1, SCE_REGEXP_GROUPSPECIAL},
  {"?<", 2, SCE_REGEXP_BACKREF},
  {"?-", 3, SCE_REGEXP_GROUPSPECIAL},
  {"?", 2, SCE_REGEXP_GROUPSPECIAL},
  {"*", 1, SCE_REGEXP_GROUPSPECIAL},
};

void StyleGroup(StyleContext &sc) {
  if (sc.Match("(?#")) {
    sc.SetState(SCE_REGEXP_COMMENT);
  } else if (sc.ch == '(') {
    sc.Forward();
    for (const GroupPrefix &prefix : groupPrefixes) {
      if (sc.Match(prefix.text)) {
        Take(sc, prefix.marked, prefix.style, SCE_REGEXP_DEFAULT);
        return;
      }
    }
    sc.SetState(SCE_REGEXP_DEFAULT);
  } else if (sc.ch == ')') {
    sc.ForwardSetState(SCE_REGEXP_DEFAULT);
  } else {
    sc.Forward();
  }
}

void StyleComment(StyleContext &sc) {
  if (sc.ch == ')' || sc.ch == '\n')
    sc.ForwardSetState(SCE_REGEXP_DEFAULT);
  else
    sc.Forward();
}

void StyleMeta(StyleContext &sc) {
  if (sc.ch == '|')
    sc.ChangeState(SCE_REGEXP_GROUP);
  sc.ForwardSetState(SCE_REGEXP_DEFAULT);
}

void StyleBackslash(StyleContext &sc) {
  if (sc.chNext == 'x') {
    if (HexDigitValue(static_cast<unsigned char>(sc.GetRelative(2))) < 0)
      Take(sc, 2, SCE_REGEXP_ERROR, SCE_REGEXP_DEFAULT);
    else if (HexDigitValue(static_cast<unsigned char>(sc.GetRelative(3))) < 0)
      Take(sc, 3, SCE_REGEXP_ERROR, SCE_REGEXP_DEFAULT);
    else
      Take(sc, 4, SCE_REGEXP_HEXESCAPE, SCE_REGEXP_DEFAULT);
  } else {
    Take(sc, 1, SCE_REGEXP_META, SCE_REGEXP_QUOTED);
    Take(sc, 1, SCE_REGEXP_QUOTED, SCE_REGEXP_DEFAULT);
  }
}

// Styles at the end of a line that do not tell the state the next line starts in: a comment
// group closed by its line feed, an escaped line end, an escape inside a class or a quoted run
// inside a class.
bool LeavesStateOpen(int style) {
  return style == SCE_REGEXP_COMMENT || style == SCE_REGEXP_QUOTED || style == SCE_REGEXP_CLASSOP;
}

// Where restyling may start so that it colours as a pass over the whole text would: the start
// of the position's line, moved further back while the line before ends in a style that does
// not tell the state.
unsigned int RestartPosition(Accessor &styler, unsigned int position) {
  int line = styler.GetLine(position);
  while (line > 0) {
    const int lineStart = styler.LineStart(line);
    if (!LeavesStateOpen(styler.StyleAt(lineStart - 1) & styleMask))
      return lineStart;
    line--;
  }
  return 0;
}

} // namespace

int HexDigitValue(unsigned char ch) {
  if (ch >= '0' && ch <= '9')
    return ch - '0';
  if (ch >= 'A' && ch <= 'F')
    return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f')
    return ch - 'a' + 10;
  return -1;
}

void ColouriseRegExpDoc(unsigned int startPos, int length, int initStyle, WordList *[],
                        Accessor &styler) {
  if (length <= 0)
    return;
  const unsigned int endPos = startPos + length;
  const unsigned int start = RestartPosition(styler, startPos);
  if (start != startPos)
    initStyle = start > 0 ? styler.StyleAt(start - 1) : SCE_REGEXP_DEFAULT;

  StyleContext sc(start, endPos - start, initStyle & styleMask, styler, styleMask);
  bool rangeLeft = true;
  while (rangeLeft && sc.More()) {
    switch (sc.state) {
    case SCE_REGEXP_DEFAULT:
      StyleDispatch(sc);
      break;
    case SCE_REGEXP_LITERAL:
      StyleLiteral(sc);
      break;
    case SCE_REGEXP_QUANTIFIER:
      StyleQuantifier(sc);
      break;
    case SCE_REGEXP_QUOTED:
      StyleQuoted(sc);
      break;
    case SCE_REGEXP_CLASS:
    case SCE_REGEXP_NEGCLASS:
      rangeLeft = StyleClass(sc);
      break;
    case SCE_REGEXP_GROUP:
      StyleGroup(sc);
      break;
    case SCE_REGEXP_COMMENT:
      StyleComment(sc);
      break;
    case SCE_REGEXP_GROUPSPECIAL:
    case SCE_REGEXP_BACKREF:
    case SCE_REGEXP_LOOKAHEAD:
    case SCE_REGEXP_NEGLOOKAHEAD:
    case SCE_REGEXP_LOOKBEHIND:
    case SCE_REGEXP_NEGLOOKBEHIND:
      sc.SetState(SCE_REGEXP_DEFAULT);
      break;
    case SCE_REGEXP_META:
      StyleMeta(sc);
      break;
    case SCE_REGEXP_HEXESCAPE:
      StyleBackslash(sc);
      break;
    default:
      sc.SetState(SCE_REGEXP_LITERAL);
      sc.Forward();
      break;
    }
  }
  sc.Complete();
}

LexerModule lmRegExp(SCLEX_REGEXP, ColouriseRegExpDoc, "RegExp", nullptr, nullptr, 5);
