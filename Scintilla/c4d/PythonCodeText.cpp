#include "PythonCodeText.h"

#include <vector>

namespace {

// Formatted literals nest in each other's replacement fields; Python itself stops far below
// this, and a deeper text (which cannot be valid) is blanked to its end.
constexpr int MAX_NESTING = 200;

bool IsLineEnd(char c) {
	return c == '\n' || c == '\r';
}

bool IsQuote(char c) {
	return c == '\'' || c == '"';
}

bool IsAsciiLetter(char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Any byte of a name: ASCII letters, digits, "_" and every byte of a non-ASCII character.
bool IsNameByte(char c) {
	return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || (static_cast<unsigned char>(c) & 0x80) != 0;
}

class CodeScanner {
public:
	explicit CodeScanner(const std::string& text) : m_text(text), m_blank(text.size(), false) {}

	std::string Run() {
		const size_t n = m_text.size();
		size_t i = 0;
		while (i < n) {
			const char c = m_text[i];
			if (c == '#') {
				size_t end = i;
				while (end < n && !IsLineEnd(m_text[end]))
					++end;
				Blank(i, end);
				i = end;
			} else if (c == '\\' && i + 1 < n && IsLineEnd(m_text[i + 1])) {
				Blank(i, i + 1);
				++i;
			} else if (IsQuote(c)) {
				const size_t end = Literal(i, 0);
				Blank(i, end);
				i = end;
			} else {
				++i;
			}
		}
		return Result();
	}

private:
	// The index after the string literal whose opening quote is at `quote`; the text's end
	// when it is not closed.
	size_t Literal(size_t quote, int nesting) {
		const size_t n = m_text.size();
		bool raw = false;
		bool formatted = false;
		Prefix(quote, raw, formatted);
		const char q = m_text[quote];
		const bool triple = quote + 2 < n && m_text[quote + 1] == q && m_text[quote + 2] == q;
		size_t i = quote + (triple ? 3 : 1);
		while (i < n) {
			const char c = m_text[i];
			if (c == '\\') {
				const char next = i + 1 < n ? m_text[i + 1] : '\0';
				if (formatted && (next == '{' || next == '}')) {
					// The brace keeps its meaning after a backslash.
					++i;
				} else if (formatted && !raw && next == 'N' && i + 2 < n && m_text[i + 2] == '{') {
					// A character named \N{...}: its braces are no replacement field.
					i += 3;
					while (i < n && m_text[i] != '}' && m_text[i] != q && !IsLineEnd(m_text[i]))
						++i;
					if (i < n && m_text[i] == '}')
						++i;
				} else if (next == '\r' && i + 2 < n && m_text[i + 2] == '\n') {
					i += 3;  // a continuation: CR LF is one line end
				} else {
					i += 2;
				}
				continue;
			}
			if (c == q && (!triple || (i + 2 < n && m_text[i + 1] == q && m_text[i + 2] == q)))
				return i + (triple ? 3 : 1);
			if (!triple && IsLineEnd(c))
				return i;
			if (formatted && (c == '{' || c == '}')) {
				if (i + 1 < n && m_text[i + 1] == c)
					i += 2;  // a doubled brace is the brace itself
				else if (c == '{')
					i = nesting < MAX_NESTING ? Replacement(i, nesting + 1) : n;
				else
					++i;
				continue;
			}
			++i;
		}
		return n;
	}

	// The index after the replacement field that opens at `open`: an expression (whose own
	// string literals may use any quote), then an optional format part after a colon, which holds
	// plain characters and further replacement fields.
	size_t Replacement(size_t open, int nesting) {
		const size_t n = m_text.size();
		int depth = 0;
		bool inFormatPart = false;
		size_t i = open + 1;
		while (i < n) {
			const char c = m_text[i];
			if (inFormatPart) {
				if (c == '}')
					return i + 1;
				i = c == '{' ? (nesting < MAX_NESTING ? Replacement(i, nesting + 1) : n) : i + 1;
				continue;
			}
			if (IsQuote(c)) {
				i = nesting < MAX_NESTING ? Literal(i, nesting + 1) : n;
				continue;
			}
			if (c == '(' || c == '[' || c == '{') {
				++depth;
			} else if (c == ')' || c == ']') {
				--depth;
			} else if (c == '}') {
				if (depth <= 0)
					return i + 1;
				--depth;
			} else if (c == ':' && depth <= 0) {
				inFormatPart = true;
			}
			++i;
		}
		return n;
	}

	// A literal's prefix: the letters right before its quote when they stand alone and make
	// one (any case): r, u, b, f, br, rb, fr or rf. Other letters are a word of their own
	// (`if'a'`).
	void Prefix(size_t quote, bool& raw, bool& formatted) const {
		size_t start = quote;
		while (start > 0 && quote - start < 3 && IsAsciiLetter(m_text[start - 1]))
			--start;
		if (quote - start > 2 || (start > 0 && IsNameByte(m_text[start - 1])))
			return;
		std::string prefix;
		for (size_t i = start; i < quote; ++i)
			prefix += static_cast<char>(m_text[i] | 0x20);
		static const char* const PREFIXES[] = {"r", "u", "b", "f", "br", "rb", "fr", "rf"};
		for (const char* known : PREFIXES) {
			if (prefix == known) {
				raw = prefix.find('r') != std::string::npos;
				formatted = prefix.find('f') != std::string::npos;
				return;
			}
		}
	}

	void Blank(size_t from, size_t to) {
		for (size_t i = from; i < to && i < m_blank.size(); ++i)
			m_blank[i] = true;
	}

	// One blank for each blanked character (its first byte), line ends kept.
	std::string Result() const {
		std::string code;
		code.reserve(m_text.size());
		for (size_t i = 0; i < m_text.size(); ++i) {
			const char c = m_text[i];
			if (!m_blank[i] || IsLineEnd(c))
				code += c;
			else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
				code += ' ';
		}
		return code;
	}

	const std::string& m_text;
	std::vector<bool> m_blank;
};

}  // namespace

std::string PythonCodeText(const std::string& utf8) {
	return CodeScanner(utf8).Run();
}
