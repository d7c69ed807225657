#include "CoffeeFunctionFinder.h"

#include <cstring>

namespace {

// Words that take brackets and a block but never name a function: `if (x) { }` is no
// definition of "if".
const char* const KEYWORDS[] = {"if", "while", "for", "switch", "catch", "function", "return"};

bool IsLineEnd(char c) {
	return c == '\n' || c == '\r';
}

bool IsBlank(char c) {
	return c == ' ' || c == '\t' || c == '\f' || c == '\v' || IsLineEnd(c);
}

bool IsDigit(char c) {
	return c >= '0' && c <= '9';
}

// A byte of a word: letters, digits, "_", "$" and every byte of a non-ASCII character, so that
// a word is always read whole and a keyword is only found as a word of its own.
bool IsWordByte(char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '$' ||
		(static_cast<unsigned char>(c) & 0x80) != 0;
}

// A piece of the text: [start, end).
struct Span {
	size_t start = 0;
	size_t end = 0;
};

class FunctionScanner {
public:
	explicit FunctionScanner(const std::string& text) : m_text(text) {}

	bool Run(CoffeeFunctionHeader& found) {
		const size_t n = m_text.size();
		size_t i = 0;
		while (i < n) {
			const char c = m_text[i];
			if (IsBlank(c)) {
				++i;
			} else if (c == '/' && i + 1 < n && m_text[i + 1] == '/') {
				while (i < n && !IsLineEnd(m_text[i]))
					++i;
			} else if (c == '/' && i + 1 < n && m_text[i + 1] == '*') {
				const size_t close = m_text.find("*/", i + 2);
				// The rest is comment: a body still open never closes, and no definition follows.
				if (close == std::string::npos)
					return false;
				i = close + 2;
			} else if (c == '\'' || c == '"') {
				i = AfterLiteral(i);
				Other();
			} else if (IsWordByte(c)) {
				Span word{i, i};
				while (word.end < n && IsWordByte(m_text[word.end]))
					++word.end;
				i = word.end;
				Word(word);
			} else {
				++i;
				if (Punctuation(c)) {
					Take(found);
					return true;
				}
			}
		}
		return false;
	}

private:
	// Where the definition's header has got to; only read at the top level.
	enum class Header { NONE, NAME, OPEN, PARAMETER, COMMA, CLOSE };

	// The index after the literal whose quote is at `quote`. Like the engine, a literal ends at its
	// closing quote or before the end of its line; a backslash takes the next byte with it.
	size_t AfterLiteral(size_t quote) const {
		const size_t n = m_text.size();
		const char q = m_text[quote];
		size_t i = quote + 1;
		while (i < n && m_text[i] != q && !IsLineEnd(m_text[i]))
			i += m_text[i] == '\\' && i + 1 < n ? 2 : 1;
		return i < n && m_text[i] == q ? i + 1 : i;
	}

	bool IsName(const Span& word) const {
		return !IsDigit(m_text[word.start]);
	}

	bool IsKeyword(const Span& word) const {
		const size_t length = word.end - word.start;
		for (const char* keyword : KEYWORDS)
			if (std::strlen(keyword) == length && m_text.compare(word.start, length, keyword) == 0)
				return true;
		return false;
	}

	// A word where a header may start: a definition's name, or nothing.
	void StartAt(const Span& word) {
		m_parameterCount = 0;
		if (IsName(word) && !IsKeyword(word)) {
			m_name = word;
			m_header = Header::NAME;
		} else {
			m_header = Header::NONE;
		}
	}

	void Word(const Span& word) {
		if (m_depth > 0)
			return;
		const bool expectsParameter = m_header == Header::OPEN || m_header == Header::COMMA;
		if (expectsParameter && IsName(word) && m_parameterCount < COFFEE_CALL_PARAMETERS) {
			m_parameters[m_parameterCount++] = word;
			m_header = Header::PARAMETER;
		} else {
			StartAt(word);
		}
	}

	// A literal or a character that has no place in a header.
	void Other() {
		if (m_depth == 0)
			m_header = Header::NONE;
	}

	// True when `c` closes the body of the definition whose header came before it.
	bool Punctuation(char c) {
		if (c == '{') {
			if (m_depth++ == 0) {
				m_bodyOpen = m_header == Header::CLOSE;
				m_header = Header::NONE;
			}
			return false;
		}
		if (c == '}') {
			if (m_depth == 0)
				m_header = Header::NONE;
			else if (--m_depth == 0)
				return m_bodyOpen;
			return false;
		}
		if (m_depth > 0)
			return false;
		if (c == '(' && m_header == Header::NAME) {
			m_header = Header::OPEN;
		} else if (c == '(' && m_header == Header::PARAMETER) {
			// `f(g(x) { }`: the last parameter was the name of a header of its own.
			StartAt(m_parameters[m_parameterCount - 1]);
			m_header = m_header == Header::NAME ? Header::OPEN : Header::NONE;
		} else if (c == ',' && m_header == Header::PARAMETER) {
			m_header = Header::COMMA;
		} else if (c == ')' && (m_header == Header::OPEN || m_header == Header::PARAMETER)) {
			m_header = Header::CLOSE;
		} else {
			m_header = Header::NONE;
		}
		return false;
	}

	void Take(CoffeeFunctionHeader& found) const {
		found.name = Text(m_name);
		for (int i = 0; i < COFFEE_CALL_PARAMETERS; ++i)
			found.parameters[i] = i < m_parameterCount ? Text(m_parameters[i]) : std::string();
	}

	std::string Text(const Span& span) const {
		return m_text.substr(span.start, span.end - span.start);
	}

	const std::string& m_text;
	// Brace blocks open at the current place; unmatched closing braces at the top level are
	// passed over.
	size_t m_depth = 0;
	Header m_header = Header::NONE;
	Span m_name;
	Span m_parameters[COFFEE_CALL_PARAMETERS];
	int m_parameterCount = 0;
	// The top-level block now open is the body of a definition.
	bool m_bodyOpen = false;
};

}  // namespace

bool FindCoffeeFunction(const std::string& utf8, CoffeeFunctionHeader& found) {
	return FunctionScanner(utf8).Run(found);
}
