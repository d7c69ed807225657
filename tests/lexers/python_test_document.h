// An in-memory document for driving lexers directly: text, styles, fold levels, line states and
// the values of indicator 1.
#ifndef PYTHON_TEST_DOCUMENT_H
#define PYTHON_TEST_DOCUMENT_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ILexer.h"
#include "Scintilla.h"
#include "LexerModule.h"

// Keeps one style byte per text position and one fold level and line state per line. SetText
// resets all of them, so a caller that needs earlier values must save them first, as Replace does.
class LexerTestDocument : public Scintilla::IDocument {
public:
  // The default empty text still has one line, starting at 0.
  explicit LexerTestDocument(std::string text = std::string()) { SetText(std::move(text)); }

  void SetText(std::string text) {
    text_ = std::move(text);
    styles_.assign(text_.size(), 0);
    lineStarts_.assign(1, 0);
    for (size_t i = 0; i < text_.size(); i++) {
      // A CR directly followed by LF counts as one line end, taken at the LF, and a lone CR or LF
      // ends a line. For example, "a\r\nb" gives line starts 0 and 3, and "a\rb" gives 0 and 2.
      const bool crlf = text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n';
      if ((text_[i] == '\r' && !crlf) || text_[i] == '\n')
        lineStarts_.push_back(static_cast<int>(i + 1));
    }
    // One level and one line state per line start, reset to SC_FOLDLEVELBASE and 0; indicator
    // values are dropped.
    levels_.assign(lineStarts_.size(), SC_FOLDLEVELBASE);
    lineStates_.assign(lineStarts_.size(), 0);
    indicators_.clear();
  }

  // Replaces [position, position + removed) by `inserted` as the component would: the styles,
  // levels and indicator values of the text around the edit stay, new text has style 0.
  void Replace(int position, int removed, const std::string &inserted) {
    // Everything is edited on copies because SetText below overwrites styles, indicators and
    // levels; the copies are put back afterwards. For example, replacing 1 byte at 2 of "abcd" by
    // "xy" keeps the styles of a, b and d and gives x and y style 0.
    std::string text = text_;
    text.replace(position, removed, inserted);
    std::vector<char> styles = styles_;
    styles.erase(styles.begin() + position, styles.begin() + position + removed);
    styles.insert(styles.begin() + position, inserted.size(), 0);
    std::map<int, std::vector<int>> indicators = indicators_;
    for (auto &entry : indicators) {
      entry.second.erase(entry.second.begin() + position,
                         entry.second.begin() + position + removed);
      entry.second.insert(entry.second.begin() + position, inserted.size(), 0);
    }
    const std::vector<int> levels = levels_;
    SetText(text);
    styles_ = styles;
    indicators_ = indicators;
    // Levels are put back by line index, only as far as both the old and the new line counts
    // reach. Lines added by the edit keep SC_FOLDLEVELBASE, and line states stay at the 0 that
    // SetText gave them.
    for (size_t line = 0; line < levels_.size() && line < levels.size(); line++)
      levels_[line] = levels[line];
  }

  const std::string &Text() const { return text_; }
  const std::vector<char> &Styles() const { return styles_; }
  const std::vector<int> &Levels() const { return levels_; }
  // The cast through unsigned char makes stored bytes above 127 read back as 128 to 255 rather
  // than negative.
  int Style(int position) const { return static_cast<unsigned char>(styles_[position]); }
  int Lines() const { return static_cast<int>(lineStarts_.size()); }

  // The values of one indicator per position (all 0 when it was never filled).
  std::vector<int> Indicator(int indicator) const {
    auto found = indicators_.find(indicator);
    // Returns a copy; an indicator never filled gives zeros of the text length.
    return found == indicators_.end() ? std::vector<int>(text_.size(), 0) : found->second;
  }

  void FillStyles(char style) { styles_.assign(text_.size(), style); }

  int SCI_METHOD Version() const override { return Scintilla::dvOriginal; }
  void SCI_METHOD SetErrorStatus(int) override {}
  int SCI_METHOD Length() const override { return static_cast<int>(text_.size()); }
  void SCI_METHOD GetCharRange(char *buffer, int position, int length) const override {
    text_.copy(buffer, length, position);
  }
  char SCI_METHOD StyleAt(int position) const override {
    // Positions outside the text read as style 0, so a lexer may look one before its start or past
    // the end.
    return position >= 0 && position < Length() ? styles_[position] : 0;
  }
  int SCI_METHOD LineFromPosition(int position) const override {
    int line = 0;
    while (line + 1 < Lines() && lineStarts_[line + 1] <= position)
      line++;
    return line;
  }
  int SCI_METHOD LineStart(int line) const override {
    if (line < 0)
      return 0;
    // Lines past the last one map to Length(), so LineStart(Lines()) is the document end.
    return line < Lines() ? lineStarts_[line] : Length();
  }
  int SCI_METHOD GetLevel(int line) const override {
    return line >= 0 && line < Lines() ? levels_[line] : SC_FOLDLEVELBASE;
  }
  int SCI_METHOD SetLevel(int line, int level) override {
    // Out-of-range writes change nothing and report SC_FOLDLEVELBASE as the previous level.
    if (line < 0 || line >= Lines())
      return SC_FOLDLEVELBASE;
    const int previous = levels_[line];
    levels_[line] = level;
    return previous;
  }
  int SCI_METHOD GetLineState(int line) const override {
    return line >= 0 && line < Lines() ? lineStates_[line] : 0;
  }
  int SCI_METHOD SetLineState(int line, int state) override {
    if (line < 0 || line >= Lines())
      return 0;
    const int previous = lineStates_[line];
    lineStates_[line] = state;
    return previous;
  }
  // Sets where the next SetStyle writes and which bits of each byte it may change.
  void SCI_METHOD StartStyling(int position, char mask) override {
    stylingPosition_ = position;
    stylingMask_ = mask;
  }
  bool SCI_METHOD SetStyleFor(int length, char style) override {
    for (int i = 0; i < length; i++)
      SetStyle(style);
    return true;
  }
  bool SCI_METHOD SetStyles(int length, const char *styles) override {
    for (int i = 0; i < length; i++)
      SetStyle(styles[i]);
    return true;
  }
  void SCI_METHOD DecorationSetCurrentIndicator(int indicator) override {
    currentIndicator_ = indicator;
  }
  void SCI_METHOD DecorationFillRange(int position, int value, int fillLength) override {
    // The vector is created on the first fill of an indicator and sized to the text, and the loop
    // stops at Length(). For example, a fill of 10 positions from 3 on a 5-byte text sets only
    // positions 3 and 4.
    std::vector<int> &values = indicators_[currentIndicator_];
    values.resize(text_.size(), 0);
    for (int i = position; i < position + fillLength && i < Length(); i++)
      values[i] = value;
  }
  void SCI_METHOD ChangeLexerState(int, int) override {}
  int SCI_METHOD CodePage() const override { return SC_CP_UTF8; }
  bool SCI_METHOD IsDBCSLeadByte(char) const override { return false; }
  const char *SCI_METHOD BufferPointer() override { return text_.c_str(); }
  // Counts a space as one column and moves a tab to the next multiple of 8, stopping at the first
  // other byte. For example, "  \t x" goes to 2, then 8, then 9.
  int SCI_METHOD GetLineIndentation(int line) override {
    int indentation = 0;
    for (int pos = LineStart(line); pos < Length(); pos++) {
      if (text_[pos] == ' ')
        indentation++;
      else if (text_[pos] == '\t')
        indentation = (indentation / 8 + 1) * 8;
      else
        break;
    }
    return indentation;
  }

  // Number of styles written outside the document (must stay 0).
  int stylesPastEnd = 0;

private:
  void SetStyle(char style) {
    // Writes outside [0, Length()) are counted rather than stored. The position still advances, so
    // every later write of the same run also counts.
    if (stylingPosition_ < 0 || stylingPosition_ >= Length()) {
      stylesPastEnd++;
    } else {
      char &slot = styles_[stylingPosition_];
      // Only bits set in the mask change. For example, slot 0x85, style 0x03 and mask 0x1F give
      // (0x85 & ~0x1F) | 0x03 = 0x83.
      slot = static_cast<char>((slot & ~stylingMask_) | (style & stylingMask_));
    }
    stylingPosition_++;
  }

  std::string text_;
  std::vector<char> styles_;
  std::vector<int> lineStarts_;
  std::vector<int> levels_;
  std::vector<int> lineStates_;
  std::map<int, std::vector<int>> indicators_;
  int currentIndicator_ = 0;
  int stylingPosition_ = 0;
  char stylingMask_ = 0x7F;
};

// A lexer instance made by a module, with its properties and keyword lists.
class LexerUnderTest {
public:
  // Owns the lexer made by module.Create() and releases it in the destructor. Copying is deleted
  // so the lexer is released exactly once.
  explicit LexerUnderTest(const Scintilla::LexerModule &module) : lexer_(module.Create()) {}
  ~LexerUnderTest() { lexer_->Release(); }
  LexerUnderTest(const LexerUnderTest &) = delete;
  LexerUnderTest &operator=(const LexerUnderTest &) = delete;

  // Property and Keywords return *this so calls chain, as MakePythonLexer does.
  LexerUnderTest &Property(const char *key, const char *value) {
    lexer_->PropertySet(key, value);
    return *this;
  }
  LexerUnderTest &Keywords(int list, const char *words) {
    lexer_->WordListSet(list, words);
    return *this;
  }

  // Lexes and folds [start, end of document) as the component does after an edit at `start`.
  void Colourise(LexerTestDocument &document, int start = 0) {
    // The initial style is the low five bits of the byte just before start, or 0 at the document
    // start. For example, start 10 with byte 0x25 at 9 gives 0x25 & 31 = 5. An empty range does
    // nothing, and Fold runs after Lex so it reads the styles just written.
    const int length = document.Length() - start;
    const int initStyle = start > 0 ? static_cast<unsigned char>(document.StyleAt(start - 1)) & 31 : 0;
    if (length > 0) {
      lexer_->Lex(start, length, initStyle, &document);
      lexer_->Fold(start, length, initStyle, &document);
    }
  }

  // Raw access for tests that call Lex with their own initial style; ownership stays with this
  // object.
  Scintilla::ILexer *Get() { return lexer_; }

private:
  Scintilla::ILexer *lexer_;
};

#endif
