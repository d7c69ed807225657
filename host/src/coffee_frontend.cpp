// The COFFEE front end: splits a source into its top-level function definitions and rewrites
// each into a JavaScript function expression. It never recurses and never reads past the
// text, whatever bytes it gets.
#include <algorithm>

#include "host/coffee.h"

namespace host
{
namespace
{
constexpr const char* FUNCTION_KEYWORD = "function ";

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || IsLineBreak(c); }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
// A character of a JavaScript word: also '$' and every byte of a non-ASCII character, so that
// a word is always read whole and "return" is only found as a word of its own.
bool IsWordByte(char c) { return IsNamePart(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80; }

// Line and column of byte offsets; lines end at LF, CR or CR LF as in JavaScript.
class LineTable
{
public:
  explicit LineTable(const std::string& text) : m_text(text)
  {
    m_starts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (IsLineBreak(text[i])) m_starts.push_back(i + 1);
    }
  }

  Int32 Line(size_t offset) const
  {
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return static_cast<Int32>(after - m_starts.begin());
  }

  // Characters from the line's start, plus one: continuation bytes of UTF-8 do not count. The
  // front end asks for places in the order of the text, so the count goes on from the last
  // place asked on the same line: a line of many definitions is read once, not once for each.
  Int32 Column(size_t offset)
  {
    const size_t start = m_starts[static_cast<size_t>(Line(offset) - 1)];
    if (m_cursor < start || m_cursor > offset) {
      m_cursor = start;
      m_cursorColumn = 1;
    }
    for (; m_cursor < offset && m_cursor < m_text.size(); ++m_cursor, ++m_bytesRead)
      if ((static_cast<unsigned char>(m_text[m_cursor]) & 0xC0) != 0x80) ++m_cursorColumn;
    return m_cursorColumn;
  }

  Int64 BytesRead() const { return m_bytesRead; }

private:
  const std::string& m_text;
  std::vector<size_t> m_starts;
  size_t m_cursor = 0;  // a place on the line of the last column asked, and its column
  Int32 m_cursorColumn = 1;
  Int64 m_bytesRead = 0;
};

class Rewriter
{
public:
  explicit Rewriter(const std::string& text) : m_text(text), m_lines(text) {}

  CoffeeSource Run()
  {
    size_t at = 0;
    while (m_result.ok) {
      if (!SkipGap(at)) break;
      if (at >= m_text.size()) break;
      ReadDefinition(at);
    }
    if (!m_result.ok) m_result.definitions.clear();
    m_result.columnBytesRead = m_lines.BytesRead();
    return std::move(m_result);
  }

private:
  void Fail(size_t offset, const std::string& text)
  {
    if (!m_result.ok) return;
    m_result.ok = false;
    m_result.errorLine = m_lines.Line(offset);
    m_result.errorColumn = m_lines.Column(offset);
    m_result.errorText = "SyntaxError: " + text;
  }

  bool At(size_t at, char c) const { return at < m_text.size() && m_text[at] == c; }

  // Moves `at` past blanks and comments; false (after reporting) on an open block comment.
  bool SkipGap(size_t& at)
  {
    while (at < m_text.size()) {
      if (IsBlank(m_text[at])) {
        ++at;
      } else if (At(at, '/') && At(at + 1, '/')) {
        while (at < m_text.size() && !IsLineBreak(m_text[at])) ++at;
      } else if (At(at, '/') && At(at + 1, '*')) {
        const size_t end = m_text.find("*/", at + 2);
        if (end == std::string::npos) {
          Fail(at, "unterminated comment");
          return false;
        }
        at = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  bool ReadName(size_t& at, std::string& name)
  {
    if (at >= m_text.size() || !IsNameStart(m_text[at])) return false;
    const size_t start = at;
    while (at < m_text.size() && IsNamePart(m_text[at])) ++at;
    name = m_text.substr(start, at - start);
    return true;
  }

  void ReadDefinition(size_t& at)
  {
    CoffeeDefinition definition;
    const size_t nameStart = at;
    if (!ReadName(at, definition.name)) {
      Fail(at, "a function definition was expected");
      return;
    }
    definition.line = m_lines.Line(nameStart);
    definition.column = m_lines.Column(nameStart);
    if (!SkipGap(at)) return;
    if (!At(at, '(')) {
      Fail(at, "'(' expected after " + definition.name);
      return;
    }
    ++at;
    if (!ReadParameters(at, definition.parameters)) return;
    if (!SkipGap(at)) return;
    if (!At(at, '{')) {
      Fail(at, "'{' expected after the parameters of " + definition.name);
      return;
    }
    definition.script = FUNCTION_KEYWORD + m_text.substr(nameStart, at - nameStart);
    if (!CopyBody(at, definition)) return;
    definition.lastLine = m_lines.Line(at - 1);
    m_result.definitions.push_back(std::move(definition));
  }

  // After "(": names separated by commas, then ")".
  bool ReadParameters(size_t& at, std::vector<std::string>& parameters)
  {
    if (!SkipGap(at)) return false;
    if (At(at, ')')) {
      ++at;
      return true;
    }
    for (;;) {
      std::string name;
      if (!ReadName(at, name)) {
        Fail(at, "a parameter name was expected");
        return false;
      }
      parameters.push_back(std::move(name));
      if (!SkipGap(at)) return false;
      if (At(at, ')')) {
        ++at;
        return true;
      }
      if (!At(at, ',')) {
        Fail(at, "',' or ')' expected in the parameters");
        return false;
      }
      ++at;
      if (!SkipGap(at)) return false;
    }
  }

  // Copies the body from its "{" at `at` to the matching "}" into the definition's script.
  // Quotes and comments hide braces. A string left open at its line's end is copied as it
  // is: Duktape reports it, and a body that Duktape ends elsewhere than here is a syntax
  // error too, since each definition compiles as one function expression.
  bool CopyBody(size_t& at, CoffeeDefinition& definition)
  {
    const size_t open = at;
    std::string& out = definition.script;
    size_t copied = at;  // bytes before this are in `out`
    Int32 depth = 0;
    while (at < m_text.size()) {
      const char c = m_text[at];
      if (c == '"' || c == '\'') {
        ++at;
        while (at < m_text.size() && m_text[at] != c && !IsLineBreak(m_text[at]))
          at += (m_text[at] == '\\' && at + 1 < m_text.size()) ? 2 : 1;
        if (At(at, c)) ++at;
      } else if (c == '/' && (At(at + 1, '/') || At(at + 1, '*'))) {
        if (!SkipGap(at)) return false;
      } else if (c == '{') {
        ++depth;
        ++at;
      } else if (c == '}') {
        ++at;
        if (--depth == 0) {
          out.append(m_text, copied, at - copied);
          return true;
        }
      } else if (IsWordByte(c)) {
        const size_t start = at;
        while (at < m_text.size() && IsWordByte(m_text[at])) ++at;
        const bool member = start > 0 && m_text[start - 1] == '.';
        if (!member && m_text.compare(start, at - start, "return") == 0) {
          out.append(m_text, copied, start - copied);
          if (!CopyReturn(start, at, out)) return false;
          copied = at;
        }
      } else {
        ++at;
      }
    }
    Fail(open, "'}' missing at the end of " + definition.name);
    return false;
  }

  // True when the word starting at `at` is the keyword `return`.
  bool IsReturnAt(size_t at) const
  {
    size_t end = at;
    while (end < m_text.size() && IsWordByte(m_text[end])) ++end;
    return m_text.compare(at, end - at, "return") == 0;
  }

  // Appends the `return` that spans [start, at) and the gap after it to `out`; moves `at`
  // past the gap. The gap's line breaks go before the keyword and its comments keep no line
  // break, so that the value stays on its own line and no automatic semicolon cuts the
  // statement short.
  bool CopyReturn(size_t start, size_t& at, std::string& out)
  {
    size_t gapEnd = at;
    if (!SkipGap(gapEnd)) return false;
    if (gapEnd >= m_text.size() || m_text[gapEnd] == ';' || m_text[gapEnd] == '}' || IsReturnAt(gapEnd)) {
      Fail(start, "return needs a value");
      return false;
    }
    std::string gap;
    size_t breaks = 0;
    for (size_t i = at; i < gapEnd;) {
      // One piece of the gap: a line comment (its text becomes blanks), a block comment, or
      // one character.
      size_t end = i + 1;
      bool blank = false;
      if (m_text.compare(i, 2, "//") == 0) {
        for (end = i; end < gapEnd && !IsLineBreak(m_text[end]);) ++end;
        blank = true;
      } else if (m_text.compare(i, 2, "/*") == 0) {
        end = std::min(m_text.find("*/", i + 2) + 2, gapEnd);
      }
      for (; i < end; ++i) {
        const char c = m_text[i];
        if (IsLineBreak(c)) {
          // CR LF is one line end, as everywhere else.
          if (!(c == '\n' && i > at && m_text[i - 1] == '\r')) ++breaks;
          gap += ' ';
        } else {
          gap += blank ? ' ' : c;
        }
      }
    }
    // A line feed right after a carriage return would join it into one line end.
    if (breaks > 0 && !out.empty() && out.back() == '\r') out += ' ';
    out.append(breaks, '\n');
    out.append(m_text, start, at - start);
    out += gap;
    at = gapEnd;
    return true;
  }

  const std::string& m_text;
  LineTable m_lines;
  CoffeeSource m_result;
};
}  // namespace

CoffeeSource RewriteCoffeeSource(const std::string& utf8)
{
  return Rewriter(utf8).Run();
}
}  // namespace host
