// An in-memory document for driving the editing component's lexers directly: text, styles,
// fold levels, line states and indicators, with the component's rules for styling a range.
// Header-only, so that the lexer comparison tool can use it as well as the tests.
#ifndef LEXERTESTDOCUMENT_H
#define LEXERTESTDOCUMENT_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ILexer.h"
#include "Scintilla.h"

class LexerTestDocument : public Scintilla::IDocument {
public:
	explicit LexerTestDocument(std::string text = std::string(), int styleBits = 8) : styleBitsMask((1 << styleBits) - 1) {
		SetText(std::move(text));
	}

	// Replaces the text; styles, levels, line states and indicators start afresh.
	void SetText(std::string text) {
		text_ = std::move(text);
		styles_.assign(text_.size(), 0);
		levels_.clear();
		lineStates_.clear();
		indicators_.clear();
		RebuildLines();
		endStyled_ = 0;
	}

	// Inserts text as an edit would: styles of the new text are 0, lines after the edited
	// line lose their levels, and styling restarts at the edited line.
	void Insert(int position, const std::string &inserted) {
		const int line = LineFromPosition(position);
		text_.insert(position, inserted);
		styles_.insert(styles_.begin() + position, inserted.size(), 0);
		AfterEdit(line);
	}

	void Delete(int position, int length) {
		const int line = LineFromPosition(position);
		text_.erase(position, length);
		styles_.erase(styles_.begin() + position, styles_.begin() + position + length);
		AfterEdit(line);
	}

	// Styles [start, end) the way the component does: from the start of start's line, with
	// the style before it (masked by the document's style bits) as the initial style, then folds.
	void Colourise(Scintilla::ILexer *lexer, int start, int end = -1) {
		start = LineStart(LineFromPosition(start));
		if (end < 0)
			end = Length();
		const int initStyle = start > 0 ? (static_cast<unsigned char>(styles_[start - 1]) & styleBitsMask) : 0;
		if (end > start) {
			lexer->Lex(start, end - start, initStyle, this);
			lexer->Fold(start, end - start, initStyle, this);
		}
	}

	const std::string &Text() const { return text_; }
	const std::vector<char> &Styles() const { return styles_; }
	std::vector<char> &MutableStyles() { return styles_; }
	int Style(int position) const { return static_cast<unsigned char>(styles_.at(position)); }
	int LineCount() const { return static_cast<int>(lineStarts_.size()); }
	const std::vector<std::pair<int, int>> &LexerStateChanges() const { return lexerStateChanges_; }
	void ClearLexerStateChanges() { lexerStateChanges_.clear(); }
	// Writes outside the document or styling started out of range: a lexer fault.
	int StylingFaults() const { return stylingFaults_; }
	int EndStyled() const { return endStyled_; }
	const std::map<int, std::vector<int>> &Indicators() const { return indicators_; }

	// The styles of a range as a vector of ints (handy for table tests).
	std::vector<int> StylesOf(int start, int length) const {
		std::vector<int> result;
		for (int i = start; i < start + length; i++)
			result.push_back(Style(i));
		return result;
	}

	// IDocument
	int SCI_METHOD Version() const override { return Scintilla::dvOriginal; }
	void SCI_METHOD SetErrorStatus(int) override {}
	int SCI_METHOD Length() const override { return static_cast<int>(text_.size()); }
	void SCI_METHOD GetCharRange(char *buffer, int position, int lengthRetrieve) const override {
		if (position < 0 || lengthRetrieve < 0 || position + lengthRetrieve > Length()) {
			stylingFaults_++;
			return;
		}
		std::copy(text_.begin() + position, text_.begin() + position + lengthRetrieve, buffer);
	}
	char SCI_METHOD StyleAt(int position) const override {
		if (position < 0 || position >= Length())
			return 0;
		return styles_[position];
	}
	int SCI_METHOD LineFromPosition(int position) const override {
		if (position <= 0)
			return 0;
		const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
		return static_cast<int>(it - lineStarts_.begin()) - 1;
	}
	int SCI_METHOD LineStart(int line) const override {
		if (line < 0)
			return 0;
		if (line >= LineCount())
			return Length();
		return lineStarts_[line];
	}
	int SCI_METHOD GetLevel(int line) const override {
		if (line >= 0 && line < static_cast<int>(levels_.size()))
			return levels_[line];
		return SC_FOLDLEVELBASE;
	}
	int SCI_METHOD SetLevel(int line, int level) override {
		if (line < 0 || line >= LineCount())
			return 0;
		if (levels_.size() < lineStarts_.size())
			levels_.resize(lineStarts_.size(), SC_FOLDLEVELBASE);
		const int previous = levels_[line];
		levels_[line] = level;
		return previous;
	}
	int SCI_METHOD GetLineState(int line) const override {
		if (line < 0 || line >= static_cast<int>(lineStates_.size()))
			return 0;
		return lineStates_[line];
	}
	int SCI_METHOD SetLineState(int line, int state) override {
		if (line < 0)
			return 0;
		if (line >= static_cast<int>(lineStates_.size()))
			lineStates_.resize(line + 1, 0);
		const int previous = lineStates_[line];
		lineStates_[line] = state;
		return previous;
	}
	void SCI_METHOD StartStyling(int position, char mask) override {
		if (position < 0 || position > Length())
			stylingFaults_++;
		endStyled_ = position;
		stylingMask_ = mask;
	}
	bool SCI_METHOD SetStyleFor(int length, char style) override {
		for (int i = 0; i < length; i++)
			SetStyleAtEnd(style);
		return true;
	}
	bool SCI_METHOD SetStyles(int length, const char *styles) override {
		for (int i = 0; i < length; i++)
			SetStyleAtEnd(styles[i]);
		return true;
	}
	void SCI_METHOD DecorationSetCurrentIndicator(int indicator) override { currentIndicator_ = indicator; }
	void SCI_METHOD DecorationFillRange(int position, int value, int fillLength) override {
		std::vector<int> &values = indicators_[currentIndicator_];
		values.resize(text_.size(), 0);
		for (int i = std::max(0, position); i < position + fillLength && i < Length(); i++)
			values[i] = value;
	}
	void SCI_METHOD ChangeLexerState(int start, int end) override { lexerStateChanges_.emplace_back(start, end); }
	int SCI_METHOD CodePage() const override { return SC_CP_UTF8; }
	bool SCI_METHOD IsDBCSLeadByte(char) const override { return false; }
	const char *SCI_METHOD BufferPointer() override { return text_.c_str(); }
	int SCI_METHOD GetLineIndentation(int line) override {
		int indent = 0;
		for (int i = LineStart(line); i < Length(); i++) {
			if (text_[i] == ' ')
				indent++;
			else if (text_[i] == '\t')
				indent = (indent / 8 + 1) * 8;
			else
				break;
		}
		return indent;
	}

private:
	void RebuildLines() {
		lineStarts_.assign(1, 0);
		for (size_t i = 0; i < text_.size(); i++) {
			const char ch = text_[i];
			if (ch == '\n' || (ch == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')))
				lineStarts_.push_back(static_cast<int>(i + 1));
		}
	}
	void AfterEdit(int line) {
		RebuildLines();
		if (static_cast<int>(levels_.size()) > line + 1)
			levels_.resize(line + 1);
		for (auto &indicator : indicators_)
			indicator.second.resize(text_.size(), 0);
		endStyled_ = std::min(endStyled_, LineStart(line));
	}
	void SetStyleAtEnd(char style) {
		if (endStyled_ < 0 || endStyled_ >= Length()) {
			stylingFaults_++;
			return;
		}
		styles_[endStyled_] = static_cast<char>((styles_[endStyled_] & ~stylingMask_) | (style & stylingMask_));
		endStyled_++;
	}

	int styleBitsMask;
	std::string text_;
	std::vector<char> styles_;
	std::vector<int> lineStarts_;
	std::vector<int> levels_;
	std::vector<int> lineStates_;
	std::map<int, std::vector<int>> indicators_;
	std::vector<std::pair<int, int>> lexerStateChanges_;
	int currentIndicator_ = 0;
	int endStyled_ = 0;
	char stylingMask_ = 0x1F;
	mutable int stylingFaults_ = 0;
};

// A printable record of what a lexer left in a document: per line its level, line state and
// styles (hex), then the runs of each indicator. Two lexers agree when their dumps are equal.
inline std::string DumpLexerState(const LexerTestDocument &doc) {
	std::string out;
	char buffer[64];
	for (int line = 0; line < doc.LineCount(); line++) {
		std::snprintf(buffer, sizeof(buffer), "%d %08X %X |", line + 1, static_cast<unsigned>(doc.GetLevel(line)),
			static_cast<unsigned>(doc.GetLineState(line)));
		out += buffer;
		for (int i = doc.LineStart(line); i < doc.LineStart(line + 1); i++) {
			std::snprintf(buffer, sizeof(buffer), " %02X", static_cast<unsigned>(doc.Style(i)));
			out += buffer;
		}
		out += '\n';
	}
	for (const auto &indicator : doc.Indicators()) {
		const std::vector<int> &values = indicator.second;
		for (size_t i = 0; i < values.size();) {
			size_t end = i;
			while (end < values.size() && values[end] == values[i])
				end++;
			if (values[i] != 0) {
				std::snprintf(buffer, sizeof(buffer), "indicator %d %zu %zu %d\n", indicator.first, i, end - i, values[i]);
				out += buffer;
			}
			i = end;
		}
	}
	return out;
}

#endif
