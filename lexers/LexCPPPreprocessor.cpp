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
		pass.definitions[definition.key] = definition.value;
	pass.preproc = vlls.ForLine(pass.lineCurrent);
	pass.activitySet = pass.preproc.IsInactive() ? SCE_C_INACTIVEFLAG : 0;
}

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
		const std::string name = GetRestOfLine(pass.styler, sc.currentPos + (isIfDef ? 6 : 7), false);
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
			if (restOfLine.find(')') == std::string::npos) {  // macros with arguments are left out
				const std::vector<std::string> tokens = Tokenize(restOfLine);
				if (!tokens.empty()) {
					const std::string &key = tokens[0];
					const std::string value = tokens.size() >= 2 ? tokens[1] : "1";
					pass.definitions[key] = value;
					ppDefineHistory.push_back(PPDefinition{pass.lineCurrent, key, value});
					pass.definitionsChanged = true;
				}
			}
		}
	}
}

namespace {

// A token's number: its leading decimal integer with an optional sign (0 without one),
// limited to the range of int.
int TokenValue(const std::string &token) {
	const long long value = strtoll(token.c_str(), nullptr, 10);
	return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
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

}  // namespace

void LexerCPP::EvaluateTokens(std::vector<std::string> &tokens) const {
	// "defined" "(" NAME ")" -> "1"; "defined" "(" ")" -> "0" (an undefined name left no token).
	for (size_t i = 0; i + 2 < tokens.size();) {
		if (tokens[i] == "defined" && tokens[i + 1] == "(") {
			const char *value = "0";
			if (tokens[i + 2] == ")") {
				tokens.erase(tokens.begin() + i + 1, tokens.begin() + i + 3);
			} else if (i + 3 < tokens.size() && tokens[i + 3] == ")") {
				tokens.erase(tokens.begin() + i + 1, tokens.begin() + i + 4);
				value = "1";
			}
			tokens[i] = value;
		} else {
			i++;
		}
	}

	// Innermost bracketed groups first.
	for (;;) {
		size_t open = tokens.size();
		size_t close = tokens.size();
		for (size_t i = 0; i < tokens.size(); i++) {
			if (tokens[i] == "(") {
				open = i;
			} else if (tokens[i] == ")" && open < tokens.size()) {
				close = i;
				break;
			}
		}
		if (close == tokens.size())
			break;
		std::vector<std::string> inner(tokens.begin() + open + 1, tokens.begin() + close);
		EvaluateTokens(inner);
		tokens.erase(tokens.begin() + open, tokens.begin() + close + 1);
		tokens.insert(tokens.begin() + open, inner.begin(), inner.end());
	}

	// Negation: "!" X -> not X.
	for (size_t j = 0; j + 1 < tokens.size();) {
		if (!tokens[j].empty() && setNegationOp.Contains(static_cast<unsigned char>(tokens[j][0])) &&
			tokens[j] != "!=") {
			bool isTrue = TokenValue(tokens[j + 1]) != 0;
			if (tokens[j] == "!")
				isTrue = !isTrue;
			tokens.erase(tokens.begin() + j, tokens.begin() + j + 2);
			tokens.insert(tokens.begin() + j, isTrue ? "1" : "0");
		} else {
			j++;
		}
	}

	// Binary operators by falling precedence, each class left to right.
	const CharacterSet *const classes[] = {&setArithmeticOp, &setRelOp, &setLogicalOp};
	for (const CharacterSet *operatorClass : classes) {
		for (size_t k = 0; k + 2 < tokens.size();) {
			const std::string &op = tokens[k + 1];
			if (!op.empty() && operatorClass->Contains(static_cast<unsigned char>(op[0]))) {
				const int result = ApplyOperator(op, TokenValue(tokens[k]), TokenValue(tokens[k + 2]));
				tokens.erase(tokens.begin() + k, tokens.begin() + k + 3);
				tokens.insert(tokens.begin() + k, std::to_string(result));
			} else {
				k++;
			}
		}
	}
}

bool LexerCPP::EvaluateExpression(const std::string &expr, const PPDefinitionMap &definitions) const {
	const std::string text = WithoutComments(expr);
	auto isWordCharacter = [this](unsigned char ch) { return ch && ch < 0x80 && IsWordCharacter(ch); };
	std::vector<std::string> tokens;
	// The operand of "defined" leaves no token of its own when it is not defined.
	auto isDefinedOperand = [&tokens]() {
		const size_t n = tokens.size();
		return (n >= 1 && tokens[n - 1] == "defined") || (n >= 2 && tokens[n - 1] == "(" && tokens[n - 2] == "defined");
	};
	std::string word;
	for (size_t i = 0; i <= text.size(); i++) {
		const unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
		if (isWordCharacter(ch)) {
			word += static_cast<char>(ch);
			continue;
		}
		const auto definition = word.empty() ? definitions.end() : definitions.find(word);
		if (definition != definitions.end()) {
			tokens.push_back(definition->second);
		} else if (word == "defined") {
			// "defined NAME" without brackets tests NAME like "defined(NAME)".
			size_t nameStart = i;
			while (nameStart < text.size() && (text[nameStart] == ' ' || text[nameStart] == '\t'))
				nameStart++;
			size_t nameEnd = nameStart;
			while (nameEnd < text.size() && isWordCharacter(static_cast<unsigned char>(text[nameEnd])))
				nameEnd++;
			if (nameEnd > nameStart) {
				const bool found = definitions.count(text.substr(nameStart, nameEnd - nameStart)) != 0;
				tokens.push_back(found ? "1" : "0");
				word.clear();
				i = nameEnd - 1;
				continue;
			}
			tokens.push_back(word);
		} else if (!word.empty()) {
			if (word[0] >= '0' && word[0] <= '9')
				tokens.push_back(word);
			else if (!isDefinedOperand())
				tokens.push_back("0");  // an identifier that is not defined reads as 0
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

	const bool isFalse = tokens.empty() || (tokens.size() == 1 && (tokens[0].empty() || tokens[0] == "0"));
	return !isFalse;
}
