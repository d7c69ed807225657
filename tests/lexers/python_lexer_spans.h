// Expected lexer output written as runs of text with their style: the runs joined are the input.
#ifndef PYTHON_LEXER_SPANS_H
#define PYTHON_LEXER_SPANS_H

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

struct StyledRun {
  std::string text;
  int style;
};

struct StyledText {
  std::string text;
  std::vector<int> styles;

  StyledText(std::initializer_list<StyledRun> runs) {
    for (const StyledRun &run : runs) {
      text += run.text;
      styles.insert(styles.end(), run.text.size(), run.style);
    }
  }
};

// "text" with one style per character, readable in a failure message.
inline std::string DescribeStyles(const std::string &text, const std::vector<int> &styles) {
  std::ostringstream out;
  for (size_t i = 0; i < text.size() && i < styles.size(); i++) {
    if (i == 0 || styles[i] != styles[i - 1])
      out << (i ? "] " : "") << styles[i] << "[";
    const char ch = text[i];
    if (ch == '\n')
      out << "\\n";
    else if (ch == '\r')
      out << "\\r";
    else if (ch == '\t')
      out << "\\t";
    else
      out << ch;
  }
  if (!text.empty())
    out << "]";
  return out.str();
}

#endif
