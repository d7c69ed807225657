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
	pass.activitySet = pass.preproc.IsInactive() ? SCE_C_INACTIVEFLAG : 0;
}

namespace {

// Cuts the comments out of a condition: "//" to the end, "/*" to "*/" (or to the end).
std::string WithoutComments(const std::string &expr) {
	std::string result;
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
		preproc.StartSection(EvaluateExpression(condition, pass.definitions));
	} else if (sc.Match("else")) {
		if (!preproc.CurrentIfTaken() || !preproc.IsInactive())
			invertBranch();
	} else if (sc.Match("elif")) {
		if (!preproc.CurrentIfTaken()) {
			const std::string condition = GetRestOfLine(pass.styler, sc.currentPos + 4, true);
			if (EvaluateExpression(condition, pass.definitions))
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
// sign; 0 when it starts with no number. Values beyond int are held at its limits.
int TokenValue(const std::string &token) {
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
	for (; i < n; i++) {
		const int digit = DigitValue(token[i]);
		if (digit < 0 || digit >= base)
			break;
		value = std::min(limit, value * base + digit);  // held below the limit, so it never overflows
	}
	return static_cast<int>(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
}

// Integer operations wrap around instead of overflowing; a divisor of 0 counts as 1.
int WrapToInt(long long value) {
	return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

int ApplyOperator(const std::string &op, int a, int b) {
	const long long wideA = a;
	const long long wideB = b;
	if (op == "+")
		return WrapToInt(wideA + wideB);
	if (op == "-")
		return WrapToInt(wideA - wideB);
	if (op == "*")
		return WrapToInt(wideA * wideB);
	if (op == "/")
		return WrapToInt(wideA / (b ? wideB : 1));
	if (op == "%")
		return WrapToInt(wideA % (b ? wideB : 1));
	if (op == "<")
		return a < b;
	if (op == "<=")
		return a <= b;
	if (op == ">")
		return a > b;
	if (op == ">=")
		return a >= b;
	if (op == "==")
		return a == b;
	if (op == "!=")
		return a != b;
	if (op == "||")
		return a || b;
	if (op == "&&")
		return a && b;
	return 0;
}

bool StartsWithOneOf(const std::string &token, const CharacterSet &set) {
	return !token.empty() && set.Contains(static_cast<unsigned char>(token[0]));
}

size_t SkipBlanks(const std::string &text, size_t i) {
	while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
		i++;
	return i;
}

// For each '(' of a text the position of its partner ')', npos for one without.
std::vector<size_t> MatchingBrackets(const std::string &text) {
	std::vector<size_t> partner(text.size(), std::string::npos);
	std::vector<size_t> open;
	for (size_t i = 0; i < text.size(); i++) {
		if (text[i] == '(') {
			open.push_back(i);
		} else if (text[i] == ')' && !open.empty()) {
			partner[open.back()] = i;
			open.pop_back();
		}
	}
	return partner;
}

bool IsConditionalMark(const std::string &token) {
	return token == "?" || token == ":";
}

// Every operator of one class standing between two tokens of [from, to), left to right: the
// three tokens become the result. One pass, writing behind the reading position; answers the
// new end of the range.
template <typename Applies, typename Result>
size_t ReduceLeftToRight(std::vector<std::string> &tokens, size_t from, size_t to, Applies applies, Result result) {
	if (to - from < 3)
		return to;
	size_t last = from;  // the token written last
	for (size_t i = from + 1; i < to; i++) {
		// '?' and ':' bind loosest of all: no operator takes one of them as its operand.
		if (i + 1 < to && applies(tokens[i]) && !IsConditionalMark(tokens[last]) && !IsConditionalMark(tokens[i + 1])) {
			tokens[last] = result(tokens[i], tokens[last], tokens[i + 1]);
			i++;
		} else if (++last != i) {
			tokens[last] = std::move(tokens[i]);
		}
	}
	return last + 1;
}

// Every "C ? A : B" of [from, to) becomes A or B by the value of C. Read from the right, so
// that "a ? b : c ? d : e" and "a ? b ? c : d : e" group as C groups them; answers the new end.
size_t ReduceConditionals(std::vector<std::string> &tokens, size_t from, size_t to) {
	if (std::find(tokens.begin() + from, tokens.begin() + to, "?") == tokens.begin() + to)
		return to;
	std::vector<std::string> reduced;  // the tokens to the right, the nearest last
	for (size_t i = to; i-- > from;) {
		const size_t n = reduced.size();
		if (tokens[i] == "?" && i > from && n >= 3 && reduced[n - 2] == ":" && !IsConditionalMark(tokens[i - 1])) {
			std::string chosen = TokenValue(tokens[i - 1]) != 0 ? std::move(reduced[n - 1]) : std::move(reduced[n - 3]);
			reduced.resize(n - 3);
			reduced.push_back(std::move(chosen));
			i--;  // the condition is used up
		} else {
			reduced.push_back(std::move(tokens[i]));
		}
	}
	size_t end = from;
	for (auto it = reduced.rbegin(); it != reduced.rend(); ++it)
		tokens[end++] = std::move(*it);
	return end;
}

}  // namespace

// Negation, then the operator classes by falling precedence, over the tokens of [from, to)
// (no brackets among them); answers the new end of the range.
size_t LexerCPP::ReduceGroup(std::vector<std::string> &tokens, size_t from, size_t to) const {
	// "!" X -> not X; any other token that begins with '!' (but "!=") takes the truth of X.
	size_t end = from;
	for (size_t j = from; j < to; j++, end++) {
		if (j + 1 < to && StartsWithOneOf(tokens[j], setNegationOp) && tokens[j] != "!=") {
			bool isTrue = TokenValue(tokens[j + 1]) != 0;
			if (tokens[j] == "!")
				isTrue = !isTrue;
			tokens[end] = isTrue ? "1" : "0";
			j++;
		} else if (end != j) {
			tokens[end] = std::move(tokens[j]);
		}
	}
	auto apply = [](const std::string &op, const std::string &a, const std::string &b) {
		return std::to_string(ApplyOperator(op, TokenValue(a), TokenValue(b)));
	};
	const CharacterSet *const classes[] = {&setArithmeticOp, &setRelOp, &setLogicalOp};
	for (const CharacterSet *operatorClass : classes) {
		end = ReduceLeftToRight(tokens, from, end,
			[operatorClass](const std::string &op) { return StartsWithOneOf(op, *operatorClass); }, apply);
	}
	return ReduceConditionals(tokens, from, end);
}

void LexerCPP::EvaluateTokens(std::vector<std::string> &tokens) const {
	// "defined" "(" NAME ")" -> "1"; "defined" "(" ")" -> "0" (an undefined name left no token).
	size_t end = 0;
	for (size_t i = 0; i < tokens.size(); i++, end++) {
		if (tokens[i] == "defined" && i + 2 < tokens.size() && tokens[i + 1] == "(") {
			if (tokens[i + 2] == ")") {
				tokens[end] = "0";
				i += 2;
			} else if (i + 3 < tokens.size() && tokens[i + 3] == ")") {
				tokens[end] = "1";
				i += 3;
			} else {
				tokens[end] = "0";
			}
		} else if (end != i) {
			tokens[end] = std::move(tokens[i]);
		}
	}

	// Bracketed groups, innermost first: a group is reduced where it closes and its tokens take
	// the place of the group, brackets included. A bracket without a partner stays a token.
	// A reduced group keeps no operator between its tokens (a negative number aside), so only
	// the two tokens at each end can still meet the tokens around it: the ones between count
	// only as "more than one token" and one stands in for them all, which keeps deep nesting
	// linear.
	std::vector<size_t> openBrackets;
	const size_t count = end;
	end = 0;
	for (size_t i = 0; i < count; i++) {
		if (tokens[i] == ")" && !openBrackets.empty()) {
			const size_t open = openBrackets.back();
			openBrackets.pop_back();
			size_t groupEnd = ReduceGroup(tokens, open + 1, end);
			if (groupEnd - (open + 1) > 5) {
				tokens[open + 3] = "#";
				tokens[open + 4] = std::move(tokens[groupEnd - 2]);
				tokens[open + 5] = std::move(tokens[groupEnd - 1]);
				groupEnd = open + 6;
			}
			for (size_t k = open + 1; k < groupEnd; k++)
				tokens[k - 1] = std::move(tokens[k]);
			end = groupEnd - 1;
			continue;
		}
		if (tokens[i] == "(")
			openBrackets.push_back(end);
		if (end != i)
			tokens[end] = std::move(tokens[i]);
		end++;
	}
	tokens.resize(ReduceGroup(tokens, 0, end));
}

// Limits of the expansion of one condition's macros: how deep uses nest, and how much text
// all expansions together may make, so that a macro that refers to itself or grows with each
// use ends; uses beyond the limits read as names that are not defined.
struct LexerCPP::MacroExpansion {
	static constexpr int maxDepth = 64;
	static constexpr size_t maxText = 1 << 20;
	std::vector<std::string> expanding;  // a macro is not expanded inside its own expansion
	size_t textLeft = maxText;
	int depth = 0;
};

namespace {

// The arguments of a macro use: the text between its brackets split at the commas outside
// inner brackets, blanks around each trimmed.
std::vector<std::string> MacroArguments(const std::string &text, size_t open, size_t close) {
	std::vector<std::string> arguments;
	int depth = 0;
	size_t start = open + 1;
	for (size_t i = open + 1; i < close; i++) {
		if (text[i] == '(') {
			depth++;
		} else if (text[i] == ')') {
			depth--;
		} else if (text[i] == ',' && depth == 0) {
			arguments.push_back(Trimmed(text.substr(start, i - start)));
			start = i + 1;
		}
	}
	arguments.push_back(Trimmed(text.substr(start, close - start)));
	return arguments;
}

// A macro's body with each parameter replaced by its argument ("__VA_ARGS__" by the arguments
// after the named ones when the last parameter is "...").
std::string SubstituteArguments(const PPSymbol &macro, const std::vector<std::string> &arguments) {
	std::map<std::string, std::string> replacements;
	for (size_t p = 0; p < macro.parameters.size(); p++) {
		if (macro.parameters[p] == "..." && p + 1 == macro.parameters.size()) {
			std::string rest;
			for (size_t a = p; a < arguments.size(); a++)
				rest += (a > p ? "," : "") + arguments[a];
			replacements["__VA_ARGS__"] = rest;
		} else {
			replacements[macro.parameters[p]] = p < arguments.size() ? arguments[p] : std::string();
		}
	}
	std::string result;
	const std::string &body = macro.value;
	for (size_t i = 0; i < body.size();) {
		if (!IsIdentifierChar(body[i])) {
			result += body[i++];
			continue;
		}
		const size_t start = i;
		while (i < body.size() && IsIdentifierChar(body[i]))
			i++;
		const std::string word = body.substr(start, i - start);
		const auto replacement = replacements.find(word);
		// Blanks around an argument keep it from joining the words beside it.
		result += replacement == replacements.end() ? word : " " + replacement->second + " ";
	}
	return result;
}

}  // namespace

std::string LexerCPP::ExpandMacroUse(const std::string &name, const PPSymbol &macro, const std::string &text,
	size_t open, size_t close, const PPDefinitionMap &definitions, MacroExpansion &expansion) const {
	// As C does: the arguments are expanded first, then the body made from them is read again
	// with the macro itself left alone.
	std::vector<std::string> arguments = MacroArguments(text, open, close);
	for (std::string &argument : arguments)
		argument = ExpandMacros(argument, definitions, expansion);
	const std::string body = SubstituteArguments(macro, arguments);
	if (body.size() > expansion.textLeft)
		return "0";
	expansion.textLeft -= body.size();
	expansion.expanding.push_back(name);
	std::string expanded = ExpandMacros(body, definitions, expansion);
	expansion.expanding.pop_back();
	return expanded;
}

std::string LexerCPP::ExpandMacros(const std::string &text, const PPDefinitionMap &definitions,
	MacroExpansion &expansion) const {
	if (expansion.depth >= MacroExpansion::maxDepth || text.find('(') == std::string::npos)
		return text;
	expansion.depth++;
	const std::vector<size_t> partner = MatchingBrackets(text);
	std::string result;
	bool afterDefined = false;  // the name that "defined" tests is no use of a macro
	for (size_t i = 0; i < text.size();) {
		if (!IsIdentifierChar(text[i])) {
			result += text[i++];
			continue;
		}
		const size_t start = i;
		while (i < text.size() && IsIdentifierChar(text[i]))
			i++;
		const std::string word = text.substr(start, i - start);
		const auto definition = definitions.find(word);
		const size_t open = SkipBlanks(text, i);
		const bool used = !afterDefined && definition != definitions.end() && definition->second.isMacro &&
			open < text.size() && text[open] == '(' && partner[open] != std::string::npos &&
			std::find(expansion.expanding.begin(), expansion.expanding.end(), word) == expansion.expanding.end();
		afterDefined = word == "defined";
		if (!used) {
			result += word;
			continue;
		}
		const std::string expanded = ExpandMacroUse(word, definition->second, text, open, partner[open], definitions,
			expansion);
		// Blanks keep the expansion from joining the text around it: a use's tokens stay apart.
		result += " " + expanded + " ";
		i = partner[open] + 1;
	}
	expansion.depth--;
	return result;
}

bool LexerCPP::EvaluateExpression(const std::string &expr, const PPDefinitionMap &definitions) const {
	MacroExpansion expansion;
	const std::string text = ExpandMacros(WithoutComments(expr), definitions, expansion);
	const std::vector<size_t> partner = MatchingBrackets(text);
	auto isWordCharacter = [this](unsigned char ch) { return ch && ch < 0x80 && IsWordCharacter(ch); };
	auto wordEnd = [&](size_t start) {
		while (start < text.size() && isWordCharacter(static_cast<unsigned char>(text[start])))
			start++;
		return start;
	};
	std::vector<std::string> tokens;
	tokens.reserve(text.size() / 2 + 1);
	std::string word;
	for (size_t i = 0; i <= text.size(); i++) {
		const unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
		if (isWordCharacter(ch)) {
			word += static_cast<char>(ch);
			continue;
		}
		const auto definition = word.empty() ? definitions.end() : definitions.find(word);
		if (definition != definitions.end() && !definition->second.isMacro) {
			tokens.push_back(definition->second.value);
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
				tokens.push_back(found ? "1" : "0");
				word.clear();
				i = formEnd - 1;
				continue;
			}
			tokens.push_back(word);
		} else if (!word.empty()) {
			if (word[0] >= '0' && word[0] <= '9') {
				tokens.push_back(word);
			} else {
				// A name that is not defined reads as 0, and so does a use of one as a function
				// macro, arguments and all (as does a macro's use that was not expanded).
				tokens.push_back("0");
				const size_t open = SkipBlanks(text, i);
				if (open < text.size() && text[open] == '(' && partner[open] != std::string::npos) {
					word.clear();
					i = partner[open];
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
		tokens.push_back(op);
	}

	EvaluateTokens(tokens);

	// One token left is the value; two or more that did not reduce count as true.
	return tokens.size() > 1 || (tokens.size() == 1 && TokenValue(tokens[0]) != 0);
}
