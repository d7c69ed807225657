// Lexer and folder for Python: comments (with six marker styles), numbers, four kinds of string,
// six keyword lists, class and function names, operators and decorators; indentation that the
// tab-nanny level rejects is marked with indicator 1. Folding follows indentation.

#include <cassert>
#include <cstring>

#include "ILexer.h"
#include "Scintilla.h"
#include "SciLexer.h"
#include "PropSetSimple.h"
#include "WordList.h"
#include "LexAccessor.h"
#include "Accessor.h"
#include "StyleContext.h"
#include "CharacterSet.h"
#include "LexerModule.h"

#include "LexPython.h"
#include "ProgramLexerStyles.h"

using namespace Scintilla;

namespace {

// Keeps the low five bits of a style byte. Every StyleAt read here is masked with it, and
// StyleContext gets it too, so higher bits never change a comparison. For example, a stored 0x25
// compares as 5.
const int styleMask = 31;

// The kind of the last keyword, which decides how the next identifier is styled.
enum class KeywordContext { other, classDef, functionDef, import, cdef, cpdef };

// Built once per colouring call from document properties. The defaults are tab nanny 0 (no check),
// binary literals on, u and b prefixes on, strings over newline off, and dotted words from the
// second list still styled.
struct PythonOptions {
  int tabNannyLevel;
  bool binaryLiterals;
  // A bit set of pyPrefixU and pyPrefixB. The r and R prefixes are accepted whatever this holds.
  int allowedPrefixes;
  bool stringsOverNewline;
  bool keywords2NoSubIdentifiers;

  explicit PythonOptions(Accessor &styler)
    : tabNannyLevel(styler.GetPropertyInt(pythonTabNannyProperty, 0)),
      binaryLiterals(styler.GetPropertyInt("lexer.python.literals.binary", 1) != 0),
      allowedPrefixes((styler.GetPropertyInt("lexer.python.strings.u", 1) ? pyPrefixU : 0) |
                      (styler.GetPropertyInt("lexer.python.strings.b", 1) ? pyPrefixB : 0)),
      stringsOverNewline(styler.GetPropertyInt("lexer.python.strings.over.newline", 0) != 0),
      keywords2NoSubIdentifiers(
        styler.GetPropertyInt("lexer.python.keywords2.no.sub.identifiers", 0) != 0) {}
};

// Comments that open with a marker take a style of their own; the marker is matched exactly.
struct CommentMarker {
  const char *text;
  int style;
};

// CommentStyleAt takes the first marker that matches. The three markers ending in a space need
// that space, so "#!x" stays a plain line comment.
const CommentMarker commentMarkers[] = {
  {"#! ", SCE_P_COMMENTBANG},
  {"#? ", SCE_P_COMMENTQUESTION},
  {"#x ", SCE_P_COMMENTCROSS},
  {"#TODO:", SCE_P_COMMENTTODO},
  {"#HACK:", SCE_P_COMMENTHACK},
  {"#UNDONE:", SCE_P_COMMENTUNDONE},
  {"##", SCE_P_COMMENTBLOCK},
};

// Every value from SCE_P_COMMENTBANG through SCE_P_COMMENTUNDONE counts as a comment, as do the
// plain line and block styles.
bool IsCommentState(int state) {
  return state == SCE_P_COMMENTLINE || state == SCE_P_COMMENTBLOCK ||
         (state >= SCE_P_COMMENTBANG && state <= SCE_P_COMMENTUNDONE);
}

// SCE_P_STRINGEOL is included so that ColouringStart also steps back over a line whose last
// character was styled as an unterminated string.
bool IsSingleLineString(int style) {
  return style == SCE_P_STRING || style == SCE_P_CHARACTER || style == SCE_P_STRINGEOL;
}

bool IsTripleQuoted(int style) {
  return style == SCE_P_TRIPLE || style == SCE_P_TRIPLEDOUBLE;
}

bool IsAsciiAlnum(int ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Characters that continue a number or a decorator.
bool IsWordChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '.' || ch == '_';
}

bool IsIdentifierChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '_';
}

bool IsPrefixAllowed(int ch, int allowedPrefixes) {
  if (ch == 'u' || ch == 'U')
    return (allowedPrefixes & pyPrefixU) != 0;
  if (ch == 'b' || ch == 'B')
    return (allowedPrefixes & pyPrefixB) != 0;
  return false;
}

bool IsQuote(int ch) {
  return ch == '"' || ch == '\'';
}

bool IsRawPrefix(int ch) {
  return ch == 'r' || ch == 'R';
}

// Three shapes open a string. A bare quote does. An allowed u/b prefix does when followed by a
// quote ("b'") or by r and a quote ("br'"). An r prefix does when followed by a quote. With b
// disallowed, "b'x'" returns false here, so b is lexed as an identifier and the quote then opens
// the string on its own.
inline bool StringStarts(int ch, int chNext, int chNext2, int allowedPrefixes) {
  if (IsQuote(ch))
    return true;
  if (IsPrefixAllowed(ch, allowedPrefixes)) {
    if (IsQuote(chNext))
      return true;
    if (IsRawPrefix(chNext) && IsQuote(chNext2))
      return true;
  }
  return IsRawPrefix(ch) && IsQuote(chNext);
}

// spaceFlags comes from Accessor::IndentAmount. Levels 1 to 4 each reject one flag, and any other
// level accepts every line.
bool IndentationGood(int tabNannyLevel, int spaceFlags) {
  switch (tabNannyLevel) {
  case 1: return (spaceFlags & wsInconsistent) == 0;
  case 2: return (spaceFlags & wsSpaceTab) == 0;
  case 3: return (spaceFlags & wsSpace) == 0;
  case 4: return (spaceFlags & wsTab) == 0;
  default: return true;
  }
}

// Where colouring starts: the start of the line before the range, and further back while the
// line before ends inside a single-line string (continued with a backslash).
unsigned int ColouringStart(Accessor &styler, unsigned int startPos) {
  int line = styler.GetLine(startPos);
  if (line == 0)
    return startPos;
  line--;
  while (line > 0 && IsSingleLineString(styler.StyleAt(styler.LineStart(line) - 1) & styleMask))
    line--;
  return styler.LineStart(line);
}

// The style of the identifier that ends at the cursor.
int ClassifyIdentifier(StyleContext &sc, Accessor &styler, WordList *keywordlists[],
                       const PythonOptions &options, KeywordContext context, const char *word) {
  // After import or cimport, "as" is a keyword even when the first list lacks it.
  if (context == KeywordContext::import && std::strcmp(word, "as") == 0)
    return SCE_P_WORD;
  if (keywordlists[0]->InList(word))
    return SCE_P_WORD;
  if (context == KeywordContext::classDef)
    return SCE_P_CLASSNAME;
  if (context == KeywordContext::functionDef)
    return SCE_P_DEFNAME;
  // The scan skips spaces, tabs and line breaks after the name. A '(' makes it a function name and
  // a ':' makes it a class name. Anything else, including the '\0' returned past the end, makes it
  // a plain identifier. For example, in "cdef int x" the word "int" is followed by 'x', so it
  // becomes an identifier.
  if (context == KeywordContext::cdef || context == KeywordContext::cpdef) {
    for (int pos = sc.currentPos;; pos++) {
      const char ch = styler.SafeGetCharAt(pos, '\0');
      if (ch == '(')
        return SCE_P_DEFNAME;
      if (ch == ':')
        return SCE_P_CLASSNAME;
      if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
        return SCE_P_IDENTIFIER;
    }
  }
  if (keywordlists[1]->InList(word)) {
    // This is the character just before the word's segment. With the option set, "os.path" styles
    // path as an identifier even if path is in the second list.
    const int before = static_cast<int>(styler.GetStartSegment()) - 1;
    if (options.keywords2NoSubIdentifiers && before >= 0 &&
        styler.SafeGetCharAt(before, '\0') == '.')
      return SCE_P_IDENTIFIER;
    return SCE_P_WORD2;
  }
  // Lists 2 to 5 map in order to the styles WORD3 through WORD6. This reads keywordlists entries
  // up to index 5.
  static const int extraWordStyles[] = {SCE_P_WORD3, SCE_P_WORD4, SCE_P_WORD5, SCE_P_WORD6};
  for (int list = 2; list <= 5; list++) {
    if (keywordlists[list]->InList(word))
      return extraWordStyles[list - 2];
  }
  return SCE_P_IDENTIFIER;
}

// A keyword from the first list sets the context that styles the next identifier. Any other
// identifier returns the context to other, except that cdef and cpdef contexts persist. For
// example, "def f" sets functionDef, styles f as DEFNAME, and then goes back to other.
KeywordContext ContextAfter(KeywordContext context, int style, const char *word) {
  const bool inCdef = context == KeywordContext::cdef || context == KeywordContext::cpdef;
  if (style == SCE_P_WORD) {
    if (std::strcmp(word, "class") == 0)
      return KeywordContext::classDef;
    if (std::strcmp(word, "def") == 0)
      return KeywordContext::functionDef;
    if (std::strcmp(word, "import") == 0 || std::strcmp(word, "cimport") == 0)
      return KeywordContext::import;
    if (std::strcmp(word, "cdef") == 0)
      return KeywordContext::cdef;
    if (std::strcmp(word, "cpdef") == 0)
      return KeywordContext::cpdef;
  }
  return inCdef ? context : KeywordContext::other;
}

int CommentStyleAt(StyleContext &sc) {
  for (const CommentMarker &marker : commentMarkers) {
    if (sc.Match(marker.text))
      return marker.style;
  }
  return SCE_P_COMMENTLINE;
}

// The fold-level view of a line: blank (white flag) or a comment line fold into their
// surroundings; a line that starts inside a triple-quoted string is a quote line.
bool IsCommentLine(Accessor &styler, int line) {
  // A line counts as a comment line when its first character other than a space or tab is '#'. A
  // blank line, whose first such character is a line end, does not count.
  const int end = styler.Length();
  for (int pos = styler.LineStart(line); pos < end; pos++) {
    const char ch = styler[pos];
    if (ch == '#')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

// Decided by the style of the line's first character, so only a line that begins inside a
// triple-quoted string counts.
bool IsQuoteLine(Accessor &styler, int line) {
  return IsTripleQuoted(styler.StyleAt(styler.LineStart(line)) & styleMask);
}

} // namespace

// Passed to IndentAmount as its comment test. The length check keeps an empty line from being
// read.
bool IsPyComment(Accessor &styler, int position, int length) {
  return length > 0 && styler[position] == '#';
}

bool IsPyStringStart(int ch, int chNext, int chNext2, int allowedPrefixes) {
  return StringStarts(ch, chNext, chNext2, allowedPrefixes);
}

// Returns the string style that starts at position and stores the index just past the opening
// quotes in nextIndex. An r prefix skips one character. An allowed u/b prefix skips one, or two
// when it is followed by r. For "br'''x" the quote sits at position+2, it is triple, and nextIndex
// becomes position+5. With no quote found the result is DEFAULT and nextIndex is position+1.
int GetPyStringState(Accessor &styler, int position, unsigned int *nextIndex,
                     int allowedPrefixes) {
  char ch = styler.SafeGetCharAt(position);
  if (IsRawPrefix(ch)) {
    position++;
  } else if (IsPrefixAllowed(static_cast<unsigned char>(ch), allowedPrefixes)) {
    position += IsRawPrefix(styler.SafeGetCharAt(position + 1)) ? 2 : 1;
  }
  ch = styler.SafeGetCharAt(position);
  if (!IsQuote(ch)) {
    *nextIndex = position + 1;
    return SCE_P_DEFAULT;
  }
  if (styler.SafeGetCharAt(position + 1) == ch && styler.SafeGetCharAt(position + 2) == ch) {
    *nextIndex = position + 3;
    return ch == '"' ? SCE_P_TRIPLEDOUBLE : SCE_P_TRIPLE;
  }
  *nextIndex = position + 1;
  return ch == '"' ? SCE_P_STRING : SCE_P_CHARACTER;
}

void ColourisePyDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                    Accessor &styler) {
  // The end is fixed before the start is moved back, so the re-lexed lines are added before the
  // range and the range's end stays where it was.
  const unsigned int endPos = startPos + length;
  if (startPos > 0) {
    startPos = ColouringStart(styler, startPos);
    initStyle = startPos > 0 ? styler.StyleAt(startPos - 1) : SCE_P_DEFAULT;
  }
  initStyle &= styleMask;
  // An unterminated string ended at its own line, so the next line starts outside it.
  if (initStyle == SCE_P_STRINGEOL)
    initStyle = SCE_P_DEFAULT;

  const PythonOptions options(styler);
  KeywordContext context = KeywordContext::other;
  // Set for hex, octal and binary literals so that '+' or '-' after an 'e' digit ends the number.
  // "0x1e+5" ends before '+', while "1e+5" stays one number.
  bool baseNNumber = false;
  // Set when a backslash comes right before a line end. It lets a single-line string survive
  // exactly one line end.
  bool continuedString = false;
  bool indentGood = true;
  int spaceFlags = 0;

  StyleContext sc(startPos, endPos - startPos, initStyle, styler, styleMask);
  // The start of the text not yet given an indicator value. Each IndicatorFill covers the stretch
  // from here to the cursor and then moves this forward.
  unsigned int indicatorStart = sc.currentPos;
  // Lines are counted where they start, so that a line end passed inside a string (an escaped
  // line end in a triple-quoted string) still counts.
  int lineCurrent = styler.GetLine(startPos) - (sc.atLineStart ? 1 : 0);

  // The indentation check of the line the cursor has just reached.
  auto startLine = [&]() {
    // The text before this line's start is filled with 0. The flagged stretch is then filled with
    // 1 at the first non-blank character (see below).
    lineCurrent++;
    styler.IndentAmount(lineCurrent, &spaceFlags, IsPyComment);
    indentGood = IndentationGood(options.tabNannyLevel, spaceFlags);
    if (!indentGood) {
      styler.IndicatorFill(indicatorStart, sc.currentPos, pythonTabNannyIndicator, 0);
      indicatorStart = sc.currentPos;
    }
  };

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart)
      startLine();

    // At the end of a single-line string line that was neither continued nor allowed to run on,
    // the string becomes STRINGEOL and the cursor moves to the next line start. The atLineStart
    // check of this pass has already run, so the new line's indentation check is called by hand.
    if (sc.atLineEnd && (sc.state == SCE_P_STRING || sc.state == SCE_P_CHARACTER)) {
      if (continuedString || options.stringsOverNewline) {
        continuedString = false;
      } else {
        sc.ChangeState(SCE_P_STRINGEOL);
        sc.ForwardSetState(SCE_P_DEFAULT);
        if (!sc.More())
          break;
        // The cursor now stands at the start of the next line.
        startLine();
      }
    }

    bool stringEnded = false;
    switch (sc.state) {
    case SCE_P_OPERATOR:
      // Any operator ends a pending class, def, import or cdef context. So in "class (" no class
      // name follows.
      context = KeywordContext::other;
      sc.SetState(SCE_P_DEFAULT);
      break;
    case SCE_P_NUMBER: {
      // A sign after e or E in a decimal number is part of the exponent, as in "1e-3".
      const bool exponentSign = !baseNNumber && (sc.ch == '+' || sc.ch == '-') &&
                                (sc.chPrev == 'e' || sc.chPrev == 'E');
      // Letters, digits, '.' and '_' continue a number, so "1.5j", "0xFF" and "1_000" stay whole.
      if (!IsWordChar(sc.ch) && !exponentSign)
        sc.SetState(SCE_P_DEFAULT);
      break;
    }
    case SCE_P_IDENTIFIER:
      if (sc.ch == '.' || !IsIdentifierChar(sc.ch)) {
        char word[100];
        sc.GetCurrent(word, sizeof(word));
        // ChangeState restyles the whole identifier just read. SetState then starts DEFAULT at the
        // current character, which the code below looks at in this same pass.
        const int style = ClassifyIdentifier(sc, styler, keywordlists, options, context, word);
        sc.ChangeState(style);
        sc.SetState(SCE_P_DEFAULT);
        context = ContextAfter(context, style, word);
      }
      break;
    case SCE_P_DECORATOR:
      if (!IsWordChar(sc.ch))
        sc.SetState(SCE_P_DEFAULT);
      break;
    case SCE_P_STRING:
    case SCE_P_CHARACTER:
      // For a CR LF pair, one step is taken so the check sees LF. A backslash before a line end
      // marks the string continued. Otherwise the escaped character is skipped, so in "a\"b" the
      // escaped quote does not close the string.
      if (sc.ch == '\\') {
        if (sc.chNext == '\r' && sc.GetRelative(2) == '\n')
          sc.Forward();
        if (sc.chNext == '\n' || sc.chNext == '\r')
          continuedString = true;
        else
          sc.Forward();
      } else if (sc.ch == (sc.state == SCE_P_STRING ? '"' : '\'')) {
        sc.ForwardSetState(SCE_P_DEFAULT);
        stringEnded = true;
      }
      break;
    case SCE_P_TRIPLE:
    case SCE_P_TRIPLEDOUBLE:
      // Skipping the escaped character means a backslash followed by three quotes cannot close the
      // string at those quotes.
      if (sc.ch == '\\') {
        sc.Forward();
      } else if (sc.Match(sc.state == SCE_P_TRIPLE ? "'''" : "\"\"\"")) {
        // Two steps and then ForwardSetState move past all three closing quotes.
        sc.Forward(2);
        sc.ForwardSetState(SCE_P_DEFAULT);
        stringEnded = true;
      }
      break;
    default:
      // A comment ends at the line break character, and the break itself is styled DEFAULT.
      if (IsCommentState(sc.state) && (sc.ch == '\r' || sc.ch == '\n'))
        sc.SetState(SCE_P_DEFAULT);
      break;
    }

    // At the first non-space, non-tab character of a rejected line, the indentation just passed
    // gets indicator value 1. Only leading whitespace is marked.
    if (!indentGood && !IsASpaceOrTab(sc.ch)) {
      styler.IndicatorFill(indicatorStart, sc.currentPos, pythonTabNannyIndicator, 1);
      indicatorStart = sc.currentPos;
      indentGood = true;
    }

    // A cdef or cpdef keyword colours the names of its own line only.
    if ((context == KeywordContext::cdef || context == KeywordContext::cpdef) && sc.atLineEnd)
      context = KeywordContext::other;

    // A string that closes at the very end of the range stops the loop before a new token is
    // started.
    if (stringEnded && !sc.More())
      break;

    // New tokens start only from DEFAULT, including where a token ended earlier in this pass.
    if (sc.state != SCE_P_DEFAULT)
      continue;
    // A dot followed by a digit starts a number, as in ".5".
    if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
      const bool hex = sc.ch == '0' && (sc.chNext == 'x' || sc.chNext == 'X');
      const bool octalOrBinary = sc.ch == '0' && (sc.chNext == 'o' || sc.chNext == 'O' ||
                                                  sc.chNext == 'b' || sc.chNext == 'B');
      // With binary literals off, only the '0' is a number and the rest becomes an identifier.
      // "0b101" is styled as "0" and then "b101".
      if (octalOrBinary && !options.binaryLiterals) {
        sc.SetState(SCE_P_NUMBER);
        sc.ForwardSetState(SCE_P_IDENTIFIER);
      } else {
        baseNNumber = hex || octalOrBinary;
        sc.SetState(SCE_P_NUMBER);
      }
    } else if ((sc.ch < 0x80 && isoperator(static_cast<char>(sc.ch))) || sc.ch == '`') {
      sc.SetState(SCE_P_OPERATOR);
    } else if (sc.ch == '#') {
      sc.SetState(CommentStyleAt(sc));
    } else if (sc.ch == '@') {
      sc.SetState(SCE_P_DECORATOR);
    } else if (StringStarts(sc.ch, sc.chNext, sc.GetRelative(2), options.allowedPrefixes)) {
      unsigned int nextIndex = 0;
      // The cursor moves until it stands on the last opening quote, so the loop's Forward lands on
      // the first character of the string body. For "r'x'", nextIndex is position+2, so one step
      // here reaches the quote.
      sc.SetState(GetPyStringState(styler, sc.currentPos, &nextIndex, options.allowedPrefixes));
      while (nextIndex > sc.currentPos + 1 && sc.More())
        sc.Forward();
    } else if (IsIdentifierChar(sc.ch)) {
      sc.SetState(SCE_P_IDENTIFIER);
    }
  }
  // The text from the last fill to the end gets value 0, which clears the indicator there.
  styler.IndicatorFill(indicatorStart, sc.currentPos, pythonTabNannyIndicator, 0);
  sc.Complete();
}

void FoldPyDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const int maxPos = startPos + length;
  // If the range reaches the document end, that position is used. Otherwise the range's last
  // character is used, so a range that ends right at a line start does not add that line.
  const int lastLineAsked = styler.GetLine(maxPos == styler.Length() ? maxPos : maxPos - 1);
  const int lastLine = styler.GetLine(styler.Length());
  // Both properties count as off unless set to a non-zero value.
  const bool foldQuotes = styler.GetPropertyInt("fold.quotes.python") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact") != 0;

  // Start at least one line back, at a line that is neither blank, a comment nor in a quote,
  // so that blank lines and strings get the indentation of the code around them.
  int spaceFlags = 0;
  int lineCurrent = styler.GetLine(startPos);
  int indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
  // The loop steps back at least one line while it can, and stops at a line that is not blank, not
  // a comment and not inside a quote. That line supplies the base indentation for the lines that
  // follow it.
  while (lineCurrent > 0) {
    lineCurrent--;
    indentCurrent = styler.IndentAmount(lineCurrent, &spaceFlags, nullptr);
    if (!(indentCurrent & SC_FOLDLEVELWHITEFLAG) && !IsCommentLine(styler, lineCurrent) &&
        !IsQuoteLine(styler, lineCurrent))
      break;
  }
  int levelCurrent = indentCurrent & SC_FOLDLEVELNUMBERMASK;

  const int lineStartPos = styler.LineStart(lineCurrent);
  // True when the starting line begins right after triple-quoted text, so that quote's lines are
  // treated as its continuation.
  bool prevQuote = foldQuotes && lineCurrent > 0 &&
                   IsTripleQuoted(styler.StyleAt(lineStartPos - 1) & styleMask);

  // Folding runs past the requested range while a quote is open, so every line of the quote gets
  // its level.
  while (lineCurrent <= lastLine && (lineCurrent <= lastLineAsked || prevQuote)) {
    int level = indentCurrent;
    int lineNext = lineCurrent + 1;
    int indentNext = indentCurrent;
    bool quote = false;
    if (lineNext <= lastLine) {
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
      const int nextStart = styler.LineStart(lineNext);
      // A line that starts at the document end has no character of its own, so the last
      // character's style is used instead.
      const int lookAt = nextStart == styler.Length() ? styler.Length() - 1 : nextStart;
      quote = foldQuotes && IsTripleQuoted(styler.StyleAt(lookAt) & styleMask);
    }
    const bool quoteStart = quote && !prevQuote;
    const bool quoteContinue = quote && prevQuote;
    if (!quoteContinue)
      levelCurrent = indentCurrent & SC_FOLDLEVELNUMBERMASK;
    // A quote's lines take the level of the line the quote started on. The lines after its first
    // are placed one deeper.
    if (quote)
      indentNext = levelCurrent;
    if (indentNext & SC_FOLDLEVELWHITEFLAG)
      indentNext = SC_FOLDLEVELWHITEFLAG | levelCurrent;

    if (quoteStart)
      level |= SC_FOLDLEVELHEADERFLAG;
    else if (prevQuote)
      level++;

    // Blank lines and comment lines fold with the code around them: skip them to find the
    // indentation that follows.
    while (!quote && lineNext < lastLine &&
           ((indentNext & SC_FOLDLEVELWHITEFLAG) || IsCommentLine(styler, lineNext))) {
      lineNext++;
      indentNext = styler.IndentAmount(lineNext, &spaceFlags, nullptr);
    }
    const int levelAfterComments = indentNext & SC_FOLDLEVELNUMBERMASK;
    // The deeper of the current level and the following level.
    const int levelBeforeComments = Maximum(levelCurrent, levelAfterComments);

    // The skipped lines, from the last back: the level after them until one is indented
    // deeper, and the level before them from there on.
    int skipLevel = levelAfterComments;
    // The loop walks the skipped lines backward. They keep the following level until one is
    // indented deeper than that level, and from then on they take the earlier level. So a comment
    // indented with a block stays in it, while outdented trailing comments join the next code.
    for (int skipLine = lineNext - 1; skipLine > lineCurrent; skipLine--) {
      const int skipIndent = styler.IndentAmount(skipLine, &spaceFlags, nullptr);
      const bool deeper = (skipIndent & SC_FOLDLEVELNUMBERMASK) > levelAfterComments;
      if (foldCompact) {
        if (deeper)
          skipLevel = levelBeforeComments;
        styler.SetLevel(skipLine, skipLevel | (skipIndent & SC_FOLDLEVELWHITEFLAG));
      } else {
        // Without compact folding, these lines are given no white flag.
        if (deeper && !(skipIndent & SC_FOLDLEVELWHITEFLAG) && !IsCommentLine(styler, skipLine))
          skipLevel = levelBeforeComments;
        styler.SetLevel(skipLine, skipLevel);
      }
    }

    // A non-blank line outside a quote becomes a fold header when the next code line is indented
    // deeper.
    if (!quote && !(indentCurrent & SC_FOLDLEVELWHITEFLAG) &&
        (indentCurrent & SC_FOLDLEVELNUMBERMASK) < (indentNext & SC_FOLDLEVELNUMBERMASK))
      level |= SC_FOLDLEVELHEADERFLAG;

    prevQuote = quote;
    // Without compact folding, the white flag is cleared on the line itself as well.
    styler.SetLevel(lineCurrent, foldCompact ? level : level & ~SC_FOLDLEVELWHITEFLAG);
    indentCurrent = indentNext;
    lineCurrent = lineNext;
  }
}

// Names only the first two lists, ending with nullptr.
static const char *const pythonWordListDescriptions[] = {
  "Keywords",
  "Highlighted identifiers",
  nullptr,
};

// Registers the colouriser and the folder under SCLEX_PYTHON with the name "python".
LexerModule lmPython(SCLEX_PYTHON, ColourisePyDoc, "python", FoldPyDoc,
                     pythonWordListDescriptions, 5);
