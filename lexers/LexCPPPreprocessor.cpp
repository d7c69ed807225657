// The C/C++ lexer's preprocessor tracking: conditional sections, definitions and the
// evaluator of "#if" conditions.
#include "LexCPP.h"
#include "LexCPPPass.h"

#include <limits.h>

using namespace Scintilla;

void LinePPState::StartSection(bool on) {
	level++;
	if (ValidLevel()) {
		if (on) {
			state &= ~LevelBit();
			ifTaken |= LevelBit();
		} else {
			state |= LevelBit();
			ifTaken &= ~LevelBit();
		}
	}
}

void LinePPState::EndSection() {
	if (ValidLevel()) {
		state &= ~LevelBit();
		ifTaken &= ~LevelBit();
	}
	level--;
}

void LinePPState::InvertCurrentLevel() {
	if (ValidLevel()) {
		state ^= LevelBit();
		ifTaken |= LevelBit();
	}
}

LinePPState PPStates::ForLine(int line) const {
	if (line > 0 && static_cast<size_t>(line) < lineStates.size())
		return lineStates[line];
	return LinePPState();
}

void PPStates::Add(int line, const LinePPState &state) {
	if (line < 0)
		return;
	lineStates.resize(line + 1);
	lineStates[line] = state;
}

std::string GetRestOfLine(LexAccessor &styler, int start, bool allowSpace) {
	std::string restOfLine;
	for (int i = start;; i++) {
		const char ch = styler.SafeGetCharAt(i, '\n');
		// A backslash before a line end joins the next line to this one.
		if (ch == '\\') {
			const char next = styler.SafeGetCharAt(i + 1, ' ');
			if (next == '\n' || next == '\r') {
				i += (next == '\r' && styler.SafeGetCharAt(i + 2, ' ') == '\n') ? 2 : 1;
				continue;
			}
		}
		if (ch == '\r' || ch == '\n')
			break;
		if (allowSpace || ch != ' ')
			restOfLine += ch;
	}
	return restOfLine;
}

std::vector<std::string> Tokenize(const std::string &text) {
	std::vector<std::string> tokens;
	std::string word;
	for (const char ch : text) {
		if (ch == ' ' || ch == '\t') {
			if (!word.empty())
				tokens.push_back(word);
			word.clear();
		} else {
			word += ch;
		}
	}
	if (!word.empty())
		tokens.push_back(word);
	return tokens;
}

void LexerCPP::RebuildStartDefinitions() {
	preprocessorDefinitionsStart.clear();
	for (int i = 0; i < ppDefinitions.len; i++) {
		const char *definition = ppDefinitions.words[i];
		const char *equals = strchr(definition, '=');
		if (equals)
			preprocessorDefinitionsStart[std::string(definition, equals)] = equals + 1;
		else
			preprocessorDefinitionsStart[definition] = "1";
	}
}

// The definitions and preprocessor state in force at the first line of a Lex call.
void LexerCPP::PrepareDefinitions(LexPass &pass) {
	if (!options.updatePreprocessor)
		ppDefineHistory.clear();
	const auto firstInvalid = std::find_if(ppDefineHistory.begin(), ppDefineHistory.end(),
		[&](const PPDefinition &definition) { return definition.line >= pass.lineCurrent; });
	if (firstInvalid != ppDefineHistory.end()) {
		ppDefineHistory.erase(firstInvalid, ppDefineHistory.end());
		pass.definitionsChanged = true;
	}
	pass.definitions = preprocessorDefinitionsStart;
	for (const PPDefinition &definition : ppDefineHistory)
		pass.definitions[definition.key] = definition.symbol;
	pass.preproc = vlls.ForLine(pass.lineCurrent);
	expansionWork = 0;
	overLimitConditions.clear();
	pass.activitySet = pass.preproc.IsInactive() ? SCE_C_INACTIVEFLAG : 0;
}

namespace {

// Cuts the comments out of a condition: "//" to the end, "/*" to "*/" (or to the end).
std::string WithoutComments(const std::string &expr) {
	std::string result;
	result.reserve(expr.size());
	for (size_t i = 0; i < expr.size(); i++) {
		if (expr.compare(i, 2, "//") == 0)
			break;
		if (expr.compare(i, 2, "/*") == 0) {
			const size_t end = expr.find("*/", i + 2);
			if (end == std::string::npos)
				break;
			result += ' ';
			i = end + 1;
			continue;
		}
		result += expr[i];
	}
	return result;
}

// The name an "#ifdef" or "#ifndef" tests: the first word after the directive, without the
// blanks and comments around it.
std::string DirectiveName(LexAccessor &styler, int start) {
	const std::vector<std::string> words = Tokenize(WithoutComments(GetRestOfLine(styler, start, true)));
	return words.empty() ? std::string() : words.front();
}

bool IsIdentifierChar(char ch) {
	return IsAlphaNumeric(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
}

std::string Trimmed(const std::string &text) {
	const size_t first = text.find_first_not_of(" \t");
	if (first == std::string::npos)
		return std::string();
	return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A "#define" of a function-like macro: the name, then '(' with no blank between, the
// parameters and ')'; the body is the rest of the line (a continued line's backslash and
// comments left out).
bool FunctionMacroDefinition(const std::string &restOfLine, std::string &name, PPSymbol &symbol) {
	size_t i = restOfLine.find_first_not_of(" \t");
	if (i == std::string::npos)
		return false;
	const size_t nameStart = i;
	while (i < restOfLine.size() && IsIdentifierChar(restOfLine[i]))
		i++;
	if (i == nameStart || i >= restOfLine.size() || restOfLine[i] != '(')
		return false;
	const size_t close = restOfLine.find(')', i);
	if (close == std::string::npos)
		return false;
	name = restOfLine.substr(nameStart, i - nameStart);
	std::vector<std::string> parameters;
	const std::string list = restOfLine.substr(i + 1, close - i - 1);
	if (!Trimmed(list).empty()) {
		size_t start = 0;
		for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
			parameters.push_back(Trimmed(list.substr(start, comma - start)));
		parameters.push_back(Trimmed(list.substr(start)));
	}
	std::string body = WithoutComments(restOfLine.substr(close + 1));
	if (!body.empty() && body.back() == '\\')
		body.pop_back();
	symbol = PPSymbol(Trimmed(body), parameters);
	return true;
}

}  // namespace

// The cursor stands on a directive word of a preprocessor line.
void LexerCPP::TrackDirective(LexPass &pass) {
	StyleContext &sc = pass.sc;
	LinePPState &preproc = pass.preproc;
	auto takeActivity = [&]() { pass.activitySet = preproc.IsInactive() ? SCE_C_INACTIVEFLAG : 0; };
	// Switches to the other branch of the current conditional; an active branch shows its
	// directive line as active.
	auto invertBranch = [&]() {
		preproc.InvertCurrentLevel();
		takeActivity();
		if (!pass.activitySet)
			sc.ChangeState(SCE_C_PREPROCESSOR);
	};
	if (sc.Match("ifdef") || sc.Match("ifndef")) {
		const bool isIfDef = sc.Match("ifdef");
		const std::string name = DirectiveName(pass.styler, sc.currentPos + (isIfDef ? 6 : 7));
		const bool found = pass.definitions.find(name) != pass.definitions.end();
		preproc.StartSection(isIfDef == found);
	} else if (sc.Match("if")) {
		const std::string condition = GetRestOfLine(pass.styler, sc.currentPos + 2, true);
		preproc.StartSection(ConditionValue(pass, condition));
	} else if (sc.Match("else")) {
		if (!preproc.CurrentIfTaken() || !preproc.IsInactive())
			invertBranch();
	} else if (sc.Match("elif")) {
		if (!preproc.CurrentIfTaken()) {
			const std::string condition = GetRestOfLine(pass.styler, sc.currentPos + 4, true);
			if (ConditionValue(pass, condition))
				invertBranch();
		} else if (!preproc.IsInactive()) {
			invertBranch();
		}
	} else if (sc.Match("endif")) {
		preproc.EndSection();
		takeActivity();
		sc.ChangeState(SCE_C_PREPROCESSOR | pass.activitySet);
	} else if (sc.Match("define")) {
		if (options.updatePreprocessor && !preproc.IsInactive()) {
			const std::string restOfLine = GetRestOfLine(pass.styler, sc.currentPos + 6, true);
			std::string key;
			PPSymbol symbol;
			if (FunctionMacroDefinition(restOfLine, key, symbol)) {
				Define(pass, key, symbol);
			} else if (restOfLine.find(')') == std::string::npos) {  // other bracketed text is left out
				const std::vector<std::string> tokens = Tokenize(restOfLine);
				if (!tokens.empty())
					Define(pass, tokens[0], tokens.size() >= 2 ? tokens[1] : "1");
			}
		}
	}
}

void LexerCPP::Define(LexPass &pass, const std::string &key, const PPSymbol &symbol) {
	pass.definitions[key] = symbol;
	overLimitConditions.clear();
	ppDefineHistory.push_back(PPDefinition{pass.lineCurrent, key, symbol});
	pass.definitionsChanged = true;
}

namespace {

// The value of one digit character in bases up to 16, or -1.
int DigitValue(char ch) {
	if (ch >= '0' && ch <= '9')
		return ch - '0';
	if (ch >= 'a' && ch <= 'f')
		return ch - 'a' + 10;
	if (ch >= 'A' && ch <= 'F')
		return ch - 'A' + 10;
	return -1;
}

// A token's number: the C integer literal it starts with (decimal, "0x" hexadecimal, "0b"
// binary or octal after a leading 0, any 'u' and 'l' suffix left behind), after an optional
// sign; 0 when it starts with no number. Values beyond int are held at its limits, where the
// reading stops; read, when given, receives a bound on the bytes looked at.
int TokenValue(std::string_view token, size_t *read = nullptr) {
	const size_t n = token.size();
	size_t i = 0;
	bool negative = false;
	if (i < n && (token[i] == '+' || token[i] == '-')) {
		negative = token[i] == '-';
		i++;
	}
	int base = 10;
	if (i + 2 < n && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X') && DigitValue(token[i + 2]) >= 0) {
		base = 16;
		i += 2;
	} else if (i + 2 < n && token[i] == '0' && (token[i + 1] == 'b' || token[i + 1] == 'B') &&
		(token[i + 2] == '0' || token[i + 2] == '1')) {
		base = 2;
		i += 2;
	} else if (i < n && token[i] == '0') {
		base = 8;
	}
	const unsigned long long limit = negative ? 1ULL + INT_MAX : static_cast<unsigned long long>(INT_MAX);
	unsigned long long value = 0;
	for (; i < n && value < limit; i++) {
		const int digit = DigitValue(token[i]);
		if (digit < 0 || digit >= base)
			break;
		value = std::min(limit, value * base + digit);  // held below the limit, so it never overflows
	}
	if (read)
		*read = std::min(n, i + 3);  // the prefix test looks up to three bytes ahead
	return static_cast<int>(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
}

}  // namespace

// The texts the reduction tells apart; any other text is "other", known by its value and
// its first character (which operator class it can stand in).
enum class PPKind : uint8_t {
	other, open, close, question, colon, defined, negation, notEqual,
	plus, minus, times, divide, modulo, less, lessEqual, greater, greaterEqual, equal, logicalOr, logicalAnd
};

// Six bytes whatever the token's text, so that a line of a million tokens needs no more
// than a few times its own size.
#pragma pack(push, 1)
struct PPToken {
	int32_t value;
	char first;  // 0 for an empty text
	PPKind kind;

	static PPToken Of(std::string_view text) {
		return PPToken{TokenValue(text), text.empty() ? '\0' : text[0], KindOf(text)};
	}
	static PPKind KindOf(std::string_view text) {
		if (text.size() == 1) {
			switch (text[0]) {
			case '(': return PPKind::open;
			case ')': return PPKind::close;
			case '?': return PPKind::question;
			case ':': return PPKind::colon;
			case '!': return PPKind::negation;
			case '+': return PPKind::plus;
			case '-': return PPKind::minus;
			case '*': return PPKind::times;
			case '/': return PPKind::divide;
			case '%': return PPKind::modulo;
			case '<': return PPKind::less;
			case '>': return PPKind::greater;
			default: return PPKind::other;
			}
		}
		if (text.size() == 2 && text[1] == '=') {
			switch (text[0]) {
			case '!': return PPKind::notEqual;
			case '<': return PPKind::lessEqual;
			case '>': return PPKind::greaterEqual;
			case '=': return PPKind::equal;
			default: return PPKind::other;
			}
		}
		if (text == "||")
			return PPKind::logicalOr;
		if (text == "&&")
			return PPKind::logicalAnd;
		return text == "defined" ? PPKind::defined : PPKind::other;
	}
	// The token a reduction leaves: a number as its decimal text would read.
	static PPToken Number(int value) { return PPToken{value, value < 0 ? '-' : '0', PPKind::other}; }
	bool Is(PPKind k) const { return kind == k; }
};
#pragma pack(pop)

namespace {

// Integer operations wrap around instead of overflowing; a divisor of 0 counts as 1.
int WrapToInt(long long value) {
	return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

int ApplyOperator(PPKind op, int a, int b) {
	const long long wideA = a;
	const long long wideB = b;
	switch (op) {
	case PPKind::plus:
		return WrapToInt(wideA + wideB);
	case PPKind::minus:
		return WrapToInt(wideA - wideB);
	case PPKind::times:
		return WrapToInt(wideA * wideB);
	case PPKind::divide:
		return WrapToInt(wideA / (b ? wideB : 1));
	case PPKind::modulo:
		return WrapToInt(wideA % (b ? wideB : 1));
	case PPKind::less:
		return a < b;
	case PPKind::lessEqual:
		return a <= b;
	case PPKind::greater:
		return a > b;
	case PPKind::greaterEqual:
		return a >= b;
	case PPKind::equal:
		return a == b;
	case PPKind::notEqual:
		return a != b;
	case PPKind::logicalOr:
		return a || b;
	case PPKind::logicalAnd:
		return a && b;
	default:
		return 0;
	}
}

bool StartsWithOneOf(const PPToken &token, const CharacterSet &set) {
	return token.first && set.Contains(static_cast<unsigned char>(token.first));
}

size_t SkipBlanks(const std::string &text, size_t i) {
	while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
		i++;
	return i;
}

bool IsConditionalMark(const PPToken &token) {
	return token.Is(PPKind::question) || token.Is(PPKind::colon);
}

// Every operator of one class standing between two tokens of [from, to), left to right: the
// three tokens become the result. One pass, writing behind the reading position; answers the
// new end of the range.
template <typename Applies>
size_t ReduceLeftToRight(std::vector<PPToken> &tokens, size_t from, size_t to, Applies applies) {
	if (to - from < 3)
		return to;
	size_t last = from;  // the token written last
	for (size_t i = from + 1; i < to; i++) {
		// '?' and ':' bind loosest of all: no operator takes one of them as its operand.
		if (i + 1 < to && applies(tokens[i]) && !IsConditionalMark(tokens[last]) && !IsConditionalMark(tokens[i + 1])) {
			tokens[last] = PPToken::Number(ApplyOperator(tokens[i].kind, tokens[last].value, tokens[i + 1].value));
			i++;
		} else if (++last != i) {
			tokens[last] = tokens[i];
		}
	}
	return last + 1;
}

// Every "C ? A : B" of [from, to) becomes A or B by the value of C. Read from the right, so
// that "a ? b : c ? d : e" and "a ? b ? c : d : e" group as C groups them; answers the new end.
// The tokens reduced so far are kept at the end of the range, the nearest first: the reading
// position never meets them, as each token read adds at most one.
size_t ReduceConditionals(std::vector<PPToken> &tokens, size_t from, size_t to) {
	if (std::none_of(tokens.begin() + from, tokens.begin() + to, [](const PPToken &t) { return t.Is(PPKind::question); }))
		return to;
	size_t nearest = to;
	for (size_t i = to; i-- > from;) {
		if (tokens[i].Is(PPKind::question) && i > from && to - nearest >= 3 && tokens[nearest + 1].Is(PPKind::colon) &&
			!IsConditionalMark(tokens[i - 1])) {
			const PPToken chosen = tokens[i - 1].value != 0 ? tokens[nearest] : tokens[nearest + 2];
			nearest += 2;
			tokens[nearest] = chosen;
			i--;  // the condition is used up
		} else {
			tokens[--nearest] = tokens[i];
		}
	}
	std::copy(tokens.begin() + nearest, tokens.begin() + to, tokens.begin() + from);
	return from + (to - nearest);
}

}  // namespace

// Negation, then the operator classes by falling precedence, over the tokens of [from, to)
// (no brackets among them); answers the new end of the range.
size_t LexerCPP::ReduceGroup(std::vector<PPToken> &tokens, size_t from, size_t to) const {
	// "!" X -> not X; any other token that begins with '!' (but "!=") takes the truth of X.
	size_t end = from;
	for (size_t j = from; j < to; j++, end++) {
		if (j + 1 < to && StartsWithOneOf(tokens[j], setNegationOp) && !tokens[j].Is(PPKind::notEqual)) {
			bool isTrue = tokens[j + 1].value != 0;
			if (tokens[j].Is(PPKind::negation))
				isTrue = !isTrue;
			tokens[end] = PPToken::Number(isTrue);
			j++;
		} else if (end != j) {
			tokens[end] = tokens[j];
		}
	}
	const CharacterSet *const classes[] = {&setArithmeticOp, &setRelOp, &setLogicalOp};
	for (const CharacterSet *operatorClass : classes) {
		end = ReduceLeftToRight(tokens, from, end,
			[operatorClass](const PPToken &op) { return StartsWithOneOf(op, *operatorClass); });
	}
	return ReduceConditionals(tokens, from, end);
}

void LexerCPP::EvaluateTokens(std::vector<PPToken> &tokens) const {
	// "defined" "(" NAME ")" -> "1"; "defined" "(" ")" -> "0" (an undefined name left no token).
	size_t end = 0;
	for (size_t i = 0; i < tokens.size(); i++, end++) {
		if (tokens[i].Is(PPKind::defined) && i + 2 < tokens.size() && tokens[i + 1].Is(PPKind::open)) {
			if (tokens[i + 2].Is(PPKind::close)) {
				tokens[end] = PPToken::Number(0);
				i += 2;
			} else if (i + 3 < tokens.size() && tokens[i + 3].Is(PPKind::close)) {
				tokens[end] = PPToken::Number(1);
				i += 3;
			} else {
				tokens[end] = PPToken::Number(0);
			}
		} else if (end != i) {
			tokens[end] = tokens[i];
		}
	}

	// Bracketed groups, innermost first: a group is reduced where it closes and its tokens take
	// the place of the group, brackets included. A bracket without a partner stays a token.
	// A reduced group keeps no operator between its tokens (a negative number aside), so only
	// the two tokens at each end can still meet the tokens around it: the ones between count
	// only as "more than one token" and one stands in for them all, which keeps deep nesting
	// linear. Each open bracket waiting for its partner holds, as its value, the place of the
	// one before it (plus one), so that nesting as deep as the line needs no table beside it.
	size_t innermostOpen = 0;  // the place of the innermost waiting bracket plus one; 0 for none
	const size_t count = end;
	end = 0;
	for (size_t i = 0; i < count; i++) {
		if (tokens[i].Is(PPKind::close) && innermostOpen) {
			const size_t open = innermostOpen - 1;
			innermostOpen = static_cast<size_t>(static_cast<uint32_t>(tokens[open].value));
			size_t groupEnd = ReduceGroup(tokens, open + 1, end);
			if (groupEnd - (open + 1) > 5) {
				tokens[open + 3] = PPToken::Of("#");
				tokens[open + 4] = tokens[groupEnd - 2];
				tokens[open + 5] = tokens[groupEnd - 1];
				groupEnd = open + 6;
			}
			std::copy(tokens.begin() + open + 1, tokens.begin() + groupEnd, tokens.begin() + open);
			end = groupEnd - 1;
			continue;
		}
		tokens[end] = tokens[i];
		if (tokens[end].Is(PPKind::open)) {
			tokens[end].value = static_cast<int32_t>(static_cast<uint32_t>(innermostOpen));
			innermostOpen = end + 1;
		}
		end++;
	}
	// The brackets left without a partner read as what their text reads as.
	while (innermostOpen) {
		PPToken &open = tokens[innermostOpen - 1];
		innermostOpen = static_cast<size_t>(static_cast<uint32_t>(open.value));
		open.value = 0;
	}
	tokens.resize(ReduceGroup(tokens, 0, end));
}

// Limits of the expansion of one condition's macros: how deep uses nest, and how many bytes
// all expansions together may scan, copy and make, so that a macro that refers to itself or
// grows with each use ends, and a line nested as deep as it is long is read without a copy of
// it for every level. The definitions' values and parameter names are charged the bytes read
// from them, as a long one may be read at every use. Once over the limit nothing more is
// expanded: the uses left read as names that are not defined.
struct LexerCPP::MacroExpansion {
	static constexpr int maxDepth = 64;
	// What a use costs besides its text (lookups and copies), so that many small uses count too.
	static constexpr size_t useCost = 32;
	std::vector<const std::string *> expanding;  // a macro is not expanded inside its own expansion
	size_t work = 0;
	int depth = 0;
	bool overLimit = false;

	// Takes bytes of work; false, and over the limit from then on, when they do not fit.
	bool Take(size_t bytes) {
		if (!overLimit && bytes <= maxExpansionWork - work) {
			work += bytes;
			return true;
		}
		overLimit = true;
		return false;
	}
	size_t WorkLeft() const { return overLimit ? 0 : maxExpansionWork - work; }
	// Names are compared as the definitions' own keys.
	bool Expanding(const std::string &name) const {
		return std::find(expanding.begin(), expanding.end(), &name) != expanding.end();
	}
	// The ')' that closes the '(' at open, scanning no further than the work left allows;
	// npos when there is none or the limit stops the scan.
	size_t ClosingBracket(std::string_view text, size_t open) {
		const size_t end = open + std::min(text.size() - open, WorkLeft());
		size_t nesting = 0;
		for (size_t i = open; i < end; i++) {
			if (text[i] == '(') {
				nesting++;
			} else if (text[i] == ')' && --nesting == 0) {
				Take(i + 1 - open);
				return i;
			}
		}
		Take(text.size() - open);
		return std::string_view::npos;
	}
	// Whether a value is one name, which then stands for the definition it names. Reads no
	// further than the work left allows.
	bool IsName(std::string_view value) {
		if (value.empty() || (value[0] >= '0' && value[0] <= '9'))
			return false;
		const size_t end = std::min(value.size(), WorkLeft());
		size_t i = 0;
		while (i < end && IsIdentifierChar(value[i]))
			i++;
		if (i < end) {  // a byte that is no part of a name ends the reading
			Take(i + 1);
			return false;
		}
		if (end < value.size()) {
			overLimit = true;
			return false;
		}
		return Take(end);
	}
	// The token a definition's value reads as, reading no further than the work left allows; a
	// value whose number goes on beyond that reads as a name that is not defined.
	PPToken ValueToken(std::string_view value) {
		const std::string_view affordable = value.substr(0, WorkLeft());
		size_t read = 0;
		const int number = TokenValue(affordable, &read);
		if ((read == affordable.size() && affordable.size() < value.size()) || !Take(read)) {
			overLimit = true;
			return PPToken::Number(0);
		}
		return PPToken{number, value.empty() ? '\0' : value[0], PPToken::KindOf(value)};
	}
};

namespace {

std::string_view TrimmedView(std::string_view text) {
	const size_t first = text.find_first_not_of(" \t");
	if (first == std::string_view::npos)
		return std::string_view();
	return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A macro's body with each parameter replaced by its argument ("__VA_ARGS__" by the arguments
// after the named ones when the last parameter is "..."). work receives what it took: the
// bytes made, and the bytes of the parameter names that each word of the body was compared
// with (long names, or a long list of them read for every word, cost as much as a long text).
// False once that would be more than the limit.
bool SubstituteArguments(const PPSymbol &macro, const std::vector<std::string> &arguments, size_t limit,
	std::string &result, size_t &work) {
	const std::vector<std::string> &parameters = macro.parameters;
	const bool variadic = !parameters.empty() && parameters.back() == "...";
	const size_t named = parameters.size() - (variadic ? 1 : 0);
	std::string rest;
	if (variadic) {
		for (size_t a = parameters.size() - 1; a < arguments.size() && rest.size() <= limit; a++)
			rest += (a + 1 > parameters.size() ? "," : "") + arguments[a];
	}
	size_t read = rest.size();
	auto fits = [&]() { return read <= limit && result.size() <= limit - read; };
	auto left = [&]() { return fits() ? limit - read - result.size() : 0; };
	const std::string none;
	// Null when the word is no parameter, or when comparing it would go over the limit.
	auto replacementOf = [&](std::string_view word) -> const std::string * {
		if (variadic && word == "__VA_ARGS__")
			return &rest;
		for (size_t p = 0; p < named; p++) {
			// A comparison reads the shorter name at most, and one byte at least.
			read += std::max<size_t>(1, std::min(parameters[p].size(), word.size()));
			if (!fits())
				return nullptr;
			if (parameters[p] == word)
				return p < arguments.size() ? &arguments[p] : &none;
		}
		return nullptr;
	};
	const std::string &body = macro.value;
	for (size_t i = 0; i < body.size() && fits();) {
		if (!IsIdentifierChar(body[i])) {
			result += body[i++];
			continue;
		}
		const size_t start = i;
		const size_t end = start + std::min(body.size() - start, left());
		while (i < end && IsIdentifierChar(body[i]))
			i++;
		if (i == end && end < body.size() && IsIdentifierChar(body[end]))
			return false;  // the word goes on beyond the limit
		// The word's bytes count in what it is compared with or in the result it joins.
		const std::string_view word = std::string_view(body).substr(start, i - start);
		const std::string *replacement = replacementOf(word);
		if (!fits())
			return false;
		if (!replacement) {
			result += word;
		} else {
			// Blanks around an argument keep it from joining the words beside it.
			if (replacement->size() + 2 > left())
				return false;
			result += ' ';
			result += *replacement;
			result += ' ';
		}
	}
	work = read + result.size();
	return fits();
}

}  // namespace

void LexerCPP::ExpandMacroUse(const std::string &name, const PPSymbol &macro, std::string_view use,
	const PPDefinitionMap &definitions, MacroExpansion &expansion, std::string &out) const {
	// As C does: the arguments (split at the commas outside inner brackets) are expanded
	// first, then the body made from them is read again with the macro itself left alone.
	std::vector<std::string> arguments;
	size_t nesting = 0;
	size_t start = 1;
	for (size_t i = 1; i < use.size() && !expansion.overLimit; i++) {
		const char ch = use[i];
		if (ch == '(') {
			nesting++;
		} else if (ch == ')' && nesting > 0) {
			nesting--;
		} else if ((ch == ',' && nesting == 0) || i + 1 == use.size()) {
			const std::string_view argument = TrimmedView(use.substr(start, i - start));
			start = i + 1;
			if (expansion.Take(argument.size() + MacroExpansion::useCost)) {
				arguments.emplace_back();
				ExpandMacros(argument, definitions, expansion, arguments.back());
			}
		}
	}
	std::string body;
	size_t substitutionWork = 0;
	if (expansion.overLimit || !SubstituteArguments(macro, arguments, expansion.WorkLeft(), body, substitutionWork) ||
		!expansion.Take(substitutionWork)) {
		expansion.overLimit = true;
		out += '0';  // a use beyond the limit reads as a name that is not defined
		return;
	}
	arguments.clear();
	expansion.expanding.push_back(&name);
	ExpandMacros(body, definitions, expansion, out);
	expansion.expanding.pop_back();
}

void LexerCPP::ExpandMacros(std::string_view text, const PPDefinitionMap &definitions, MacroExpansion &expansion,
	std::string &out) const {
	if (expansion.depth >= MacroExpansion::maxDepth) {
		out += text;
		return;
	}
	expansion.depth++;
	bool afterDefined = false;  // the name that "defined" tests is no use of a macro
	for (size_t i = 0; i < text.size();) {
		if (expansion.overLimit) {
			out += text.substr(i);
			break;
		}
		if (!IsIdentifierChar(text[i])) {
			out += text[i++];
			continue;
		}
		const size_t start = i;
		while (i < text.size() && IsIdentifierChar(text[i]))
			i++;
		if (text[start] >= '0' && text[start] <= '9') {  // a number, no name
			out += text.substr(start, i - start);
			afterDefined = false;
			continue;
		}
		std::string name(text.substr(start, i - start));
		const bool isTested = afterDefined;
		afterDefined = name == "defined";
		auto definition = isTested ? definitions.end() : definitions.find(name);
		// A value that names another definition stands for it, as C reads a value again.
		std::vector<const std::string *> named;
		while (definition != definitions.end() && !definition->second.isMacro && expansion.IsName(definition->second.value) &&
			definition->second.value != name) {
			// Looking the value up compares it with keys: charged as much again as reading it.
			if (!expansion.Take(definition->second.value.size() + MacroExpansion::useCost))
				break;
			const auto next = definitions.find(definition->second.value);
			if (next == definitions.end() || expansion.Expanding(next->first) ||
				std::find(named.begin(), named.end(), &next->first) != named.end())
				break;
			named.push_back(&definition->first);
			name = next->first;
			definition = next;
		}
		size_t bracket = i;
		while (bracket < text.size() && (text[bracket] == ' ' || text[bracket] == '\t'))
			bracket++;
		const bool used = definition != definitions.end() && definition->second.isMacro && bracket < text.size() &&
			text[bracket] == '(' && !expansion.Expanding(definition->first);
		const size_t close = used ? expansion.ClosingBracket(text, bracket) : std::string_view::npos;
		if (close == std::string_view::npos) {
			out += name;
			continue;
		}
		// Blanks keep the expansion from joining the text around it: a use's tokens stay apart.
		out += ' ';
		ExpandMacroUse(definition->first, definition->second, text.substr(bracket, close + 1 - bracket), definitions,
			expansion, out);
		out += ' ';
		i = close + 1;
	}
	expansion.depth--;
}

bool LexerCPP::EvaluateExpression(const std::string &expr, const PPDefinitionMap &definitions, size_t *work) const {
	MacroExpansion expansion;
	const bool value = Evaluate(expr, definitions, expansion);
	if (work)
		*work = expansion.work;
	return value;
}

bool LexerCPP::Evaluate(const std::string &expr, const PPDefinitionMap &definitions, MacroExpansion &expansion) const {
	std::string text;
	text.reserve(expr.size());
	ExpandMacros(WithoutComments(expr), definitions, expansion, text);
	// The partner ')' of a '(' that opens the arguments of a use that was not expanded. The
	// uses are met left to right and a use with a partner is passed whole, so the scans that
	// find one never cover the same text twice. The first scan that finds none notes every '('
	// from there on that has none, which answers the uses after it without scanning to the end
	// again; nothing is kept for the brackets that have a partner.
	size_t unmatchedFrom = std::string::npos;
	std::vector<uint32_t> unmatched;  // ascending
	auto partnerOf = [&](size_t open) -> size_t {
		if (open >= unmatchedFrom && std::binary_search(unmatched.begin(), unmatched.end(), static_cast<uint32_t>(open)))
			return std::string::npos;
		size_t nesting = 0;
		for (size_t i = open; i < text.size(); i++) {
			if (text[i] == '(') {
				nesting++;
			} else if (text[i] == ')' && --nesting == 0) {
				return i;
			}
		}
		// None: the brackets still open at the end are the ones without a partner.
		unmatchedFrom = open;
		for (size_t i = open; i < text.size(); i++) {
			if (text[i] == '(') {
				unmatched.push_back(static_cast<uint32_t>(i));
			} else if (text[i] == ')' && !unmatched.empty()) {
				unmatched.pop_back();
			}
		}
		unmatched.shrink_to_fit();
		return std::string::npos;
	};
	auto isWordCharacter = [this](unsigned char ch) { return ch && ch < 0x80 && IsWordCharacter(ch); };
	auto wordEnd = [&](size_t start) {
		while (start < text.size() && isWordCharacter(static_cast<unsigned char>(text[start])))
			start++;
		return start;
	};
	// A token is no longer than its text and needs no more room than that: the list is made
	// once, without the copies that growing it would take.
	std::vector<PPToken> tokens;
	tokens.reserve(text.size() + 1);
	std::string word;
	for (size_t i = 0; i <= text.size(); i++) {
		const unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
		if (isWordCharacter(ch)) {
			word += static_cast<char>(ch);
			continue;
		}
		const auto definition = word.empty() ? definitions.end() : definitions.find(word);
		if (definition != definitions.end() && !definition->second.isMacro) {
			tokens.push_back(expansion.ValueToken(definition->second.value));
		} else if (word == "defined") {
			// "defined NAME" and "defined ( NAME )" test NAME; other forms are left to the reduction.
			size_t nameStart = SkipBlanks(text, i);
			const bool bracketed = nameStart < text.size() && text[nameStart] == '(';
			if (bracketed)
				nameStart = SkipBlanks(text, nameStart + 1);
			const size_t nameEnd = wordEnd(nameStart);
			size_t formEnd = nameEnd;
			if (bracketed) {
				formEnd = SkipBlanks(text, nameEnd);
				formEnd = formEnd < text.size() && text[formEnd] == ')' ? formEnd + 1 : std::string::npos;
			}
			if (nameEnd > nameStart && formEnd != std::string::npos) {
				const bool found = definitions.count(text.substr(nameStart, nameEnd - nameStart)) != 0;
				tokens.push_back(PPToken::Number(found));
				word.clear();
				i = formEnd - 1;
				continue;
			}
			tokens.push_back(PPToken::Of(word));
		} else if (!word.empty()) {
			if (word[0] >= '0' && word[0] <= '9') {
				tokens.push_back(PPToken::Of(word));
			} else {
				// A name that is not defined reads as 0, and so does a use of one as a function
				// macro, arguments and all (as does a macro's use that was not expanded).
				tokens.push_back(PPToken::Number(0));
				const size_t open = SkipBlanks(text, i);
				const size_t close = open < text.size() && text[open] == '(' ? partnerOf(open) : std::string::npos;
				if (close != std::string::npos) {
					word.clear();
					i = close;
					continue;
				}
			}
		}
		word.clear();
		if (!ch)
			break;
		if (ch == ' ' || ch == '\t')
			continue;
		std::string op(1, static_cast<char>(ch));
		const unsigned char chNext = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
		if ((setRelOp.Contains(ch) && setRelOp.Contains(chNext)) ||
			(setLogicalOp.Contains(ch) && setLogicalOp.Contains(chNext))) {
			op += static_cast<char>(chNext);
			i++;
		}
		tokens.push_back(PPToken::Of(op));
	}

	EvaluateTokens(tokens);

	// One token left is the value; two or more that did not reduce count as true.
	return tokens.size() > 1 || (tokens.size() == 1 && tokens[0].value != 0);
}

// A condition whose expansion went over the limit is remembered until a definition changes,
// so that conditions like it cost nothing more: the work of a pass stays bounded.
bool LexerCPP::ConditionValue(LexPass &pass, const std::string &condition) {
	const auto known = overLimitConditions.find(condition);
	if (known != overLimitConditions.end())
		return known->second;
	MacroExpansion expansion;
	const bool value = Evaluate(condition, pass.definitions, expansion);
	expansionWork += expansion.work;
	if (expansion.overLimit)
		overLimitConditions.emplace(condition, value);
	return value;
}
