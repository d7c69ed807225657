// The program's C/C++ lexer: the editing component's object lexer for "cpp" (id 3) and
// "cppnocase" (id 35), with comment-marker styles, preprocessor tracking and folding.
#ifndef LEXCPP_H
#define LEXCPP_H

#include <stdint.h>

#include <memory>
#include <string_view>

#include "LexerFramework.h"

// The preprocessor state in force at the start of one line: one bit per conditional level.
class LinePPState {
public:
	bool IsInactive() const { return state != 0; }
	bool CurrentIfTaken() const { return ValidLevel() && (ifTaken & LevelBit()) != 0; }
	int Level() const { return level; }
	void StartSection(bool on);
	void EndSection();
	void InvertCurrentLevel();

private:
	static constexpr int trackedLevels = 32;
	bool ValidLevel() const { return level >= 0 && level < trackedLevels; }
	uint32_t LevelBit() const { return uint32_t(1) << level; }

	uint32_t state = 0;    // bit n set: level n is inactive
	uint32_t ifTaken = 0;  // bit n set: a branch of level n has been taken
	int level = -1;        // innermost open conditional, -1 outside any
};

// Preprocessor states indexed by line.
class PPStates {
public:
	LinePPState ForLine(int line) const;
	void Add(int line, const LinePPState &state);

private:
	std::vector<LinePPState> lineStates;
};

// What a name is defined as: a value, or for a function-like macro its parameters and body.
struct PPSymbol {
	std::string value;  // a function-like macro's body
	bool isMacro = false;
	std::vector<std::string> parameters;

	PPSymbol() = default;
	PPSymbol(const std::string &value_) : value(value_) {}
	PPSymbol(const char *value_) : value(value_) {}
	PPSymbol(const std::string &body, const std::vector<std::string> &parameters_)
		: value(body), isMacro(true), parameters(parameters_) {}
	bool operator==(const PPSymbol &other) const {
		return value == other.value && isMacro == other.isMacro && parameters == other.parameters;
	}
};

// A "#define" met in the text.
struct PPDefinition {
	int line;
	std::string key;
	PPSymbol symbol;
};

using PPDefinitionMap = std::map<std::string, PPSymbol>;

// One token of a condition as the evaluator reduces it.
struct PPToken;

// The text from position up to the line end, continued lines joined without their backslash
// and line end; spaces are left out unless allowed.
std::string GetRestOfLine(Scintilla::LexAccessor &styler, int start, bool allowSpace);
// The runs of text between spaces and tabs.
std::vector<std::string> Tokenize(const std::string &text);

struct OptionsCPP {
	bool stylingWithinPreprocessor = false;
	bool identifiersAllowDollars = true;
	bool trackPreprocessor = true;
	bool updatePreprocessor = true;
	bool triplequotedStrings = false;
	bool hashquotedStrings = false;
	bool fold = false;
	bool foldSyntaxBased = true;
	bool foldComment = false;
	bool foldCommentMultiline = true;
	bool foldCommentExplicit = true;
	std::string foldExplicitStart;
	std::string foldExplicitEnd;
	bool foldExplicitAnywhere = false;
	bool foldPreprocessor = false;
	bool foldCompact = false;
	bool foldAtElse = false;
};

class OptionSetCPP : public Scintilla::OptionSet<OptionsCPP> {
public:
	OptionSetCPP();
};

bool IsLineCommentStyle(int style);
bool IsSpaceEquiv(int style);
// True for the styles that a '/' looks past to find what it follows: the space-equivalent
// ones and the comment markers (a marker comment is a comment, whatever its colour). Asked
// for every character, so one bit test.
inline bool IsCommentForOperand(int style) {
	constexpr uint64_t commentStyles = (1u << SCE_C_DEFAULT) | (1u << SCE_C_COMMENT) | (1u << SCE_C_COMMENTLINE) |
		(1u << SCE_C_COMMENTDOC) | (1u << SCE_C_COMMENTLINEDOC) | (1u << SCE_C_COMMENTDOCKEYWORD) |
		(1u << SCE_C_COMMENTDOCKEYWORDERROR) | (1u << SCE_C_COMMENTBANG) | (1u << SCE_C_COMMENTQUESTION) |
		(1u << SCE_C_COMMENTCROSS) | (1u << SCE_C_COMMENTTODO) | (1u << SCE_C_COMMENTHACK) | (1u << SCE_C_COMMENTUNDONE);
	return style >= 0 && style < 64 && ((commentStyles >> style) & 1) != 0;
}

class LexerCPP final : public Scintilla::ILexer {
public:
	explicit LexerCPP(bool caseSensitive);
	LexerCPP(const LexerCPP &) = delete;
	LexerCPP &operator=(const LexerCPP &) = delete;

	static Scintilla::ILexer *LexerFactoryCPP();
	static Scintilla::ILexer *LexerFactoryCPPInsensitive();

	int SCI_METHOD Version() const override;
	void SCI_METHOD Release() override;
	const char *SCI_METHOD PropertyNames() override;
	int SCI_METHOD PropertyType(const char *name) override;
	const char *SCI_METHOD DescribeProperty(const char *name) override;
	int SCI_METHOD PropertySet(const char *key, const char *val) override;
	const char *SCI_METHOD DescribeWordListSets() override;
	int SCI_METHOD WordListSet(int n, const char *wl) override;
	void SCI_METHOD Lex(unsigned int startPos, int length, int initStyle, Scintilla::IDocument *pAccess) override;
	void SCI_METHOD Fold(unsigned int startPos, int length, int initStyle, Scintilla::IDocument *pAccess) override;
	void *SCI_METHOD PrivateCall(int operation, void *pointer) override;

	// The value of an "#if" condition under the given definitions; work, when given, receives
	// the bytes that expanding its macros scanned, copied and made, and read from the
	// definitions' values and parameter names.
	bool EvaluateExpression(const std::string &expr, const PPDefinitionMap &definitions, size_t *work = nullptr) const;
	// How many bytes expanding the macros of one condition may scan, copy, make and read.
	static constexpr size_t maxExpansionWork = 1 << 16;
	// The bytes that expanding macros in conditions took over the last Lex call.
	size_t ExpansionWork() const { return expansionWork; }

private:
	struct LexPass;

	~LexerCPP() = default;
	void BuildWordCharacters();
	void RebuildStartDefinitions();
	void PrepareDefinitions(LexPass &pass);
	void TrackDirective(LexPass &pass);
	void Define(LexPass &pass, const std::string &key, const PPSymbol &symbol);
	bool ConditionValue(LexPass &pass, const std::string &condition);
	void ClassifyIdentifier(LexPass &pass);
	void SkipPlainText(LexPass &pass);
	void EndState(LexPass &pass);
	void StartState(LexPass &pass);
	// True when a '/' at the cursor opens a regular expression rather than dividing.
	bool OpensRegex(const LexPass &pass) const;
	bool IsWordCharacter(int ch) const { return setWord->Contains(ch); }
	size_t ReduceGroup(std::vector<PPToken> &tokens, size_t from, size_t to) const;
	// Reduces a condition's token list in place, in time linear in its length.
	void EvaluateTokens(std::vector<PPToken> &tokens) const;
	struct MacroExpansion;
	bool Evaluate(const std::string &expr, const PPDefinitionMap &definitions, MacroExpansion &expansion) const;
	// Appends the text with every use of a macro replaced by its expansion.
	void ExpandMacros(std::string_view text, const PPDefinitionMap &definitions, MacroExpansion &expansion,
		std::string &out) const;
	// Appends the expansion of one use; use is its bracketed arguments.
	void ExpandMacroUse(const std::string &name, const PPSymbol &macro, std::string_view use,
		const PPDefinitionMap &definitions, MacroExpansion &expansion, std::string &out) const;

	const bool caseSensitive;
	std::unique_ptr<Scintilla::CharacterSet> setWord;
	std::unique_ptr<Scintilla::CharacterSet> setWordStart;
	Scintilla::CharacterSet setNegationOp;
	Scintilla::CharacterSet setArithmeticOp;
	Scintilla::CharacterSet setRelOp;
	Scintilla::CharacterSet setLogicalOp;
	Scintilla::CharacterSet setOKBeforeRE;
	Scintilla::CharacterSet setCouldBePostOp;
	Scintilla::CharacterSet setDoxygen;
	PPStates vlls;
	std::vector<PPDefinition> ppDefineHistory;
	Scintilla::WordList keywords;
	Scintilla::WordList keywords2;
	Scintilla::WordList keywords3;
	Scintilla::WordList keywords4;
	Scintilla::WordList ppDefinitions;
	PPDefinitionMap preprocessorDefinitionsStart;
	size_t expansionWork = 0;
	std::map<std::string, bool> overLimitConditions;  // in the definitions in force
	OptionsCPP options;
	OptionSetCPP osCPP;
	Scintilla::SparseState<std::string> rawStringTerminators;
};

extern Scintilla::LexerModule lmCPP;
extern Scintilla::LexerModule lmCPPNoCase;

#endif
