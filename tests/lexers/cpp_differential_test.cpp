// The program's C/C++ lexer against the editing component's stock C/C++ lexer on the C++
// standard library headers. The intended differences are taken out of the comparison:
// - marker comments ("//! ", "//TODO:", ...) have styles 23 to 28 where the stock lexer has 2;
// - "//!" opens a documentation comment only in the stock lexer: the corpus spells it "//=";
// - a documentation keyword closed by "*/" in inactive text keeps the inactive flag;
// - "cppnocase" reads a literal's prefix as written: the stock one reads it lowered, so "L" or
//   "U" before a quote stays an identifier there;
// - "#if" conditions: undefined names read as 0 (a use as a function macro too), "defined NAME"
//   works without brackets, comments are ignored, "!=" is no negation, brackets nest and
//   integer literals read as in C (prefixes, suffixes); so preprocessor tracking is
//   compared on the headers whose conditions read the same under both rules;
// - a name that a backslash continues onto the next line is read without the backslash and
//   line end, so "const\" at the end of a macro's line is a keyword (the stock lexer reads
//   the backslash and line end into the name, which then matches no word list).
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <set>

#include "CppLexerFixture.h"
#include "LexerDifferential.h"

namespace {

using namespace differential;

const char *const cppKeywords =
	"alignas alignof and asm auto bool break case catch char char16_t char32_t class const constexpr "
	"const_cast continue decltype default delete do double dynamic_cast else enum explicit export extern "
	"false float for friend goto if inline int long mutable namespace new noexcept not nullptr operator or "
	"private protected public register reinterpret_cast return short signed sizeof static static_assert "
	"static_cast struct switch template this thread_local throw true try typedef typeid typename union "
	"unsigned using virtual void volatile wchar_t while uuid";
const char *const secondaryWords = "size_t ptrdiff_t std __glibcxx_assert _GLIBCXX_NOEXCEPT";
const char *const docKeywords = "param return brief tparam throw throws pre post note see since deprecated";
const char *const globalClasses = "vector string basic_string allocator pair tuple iterator";
const char *const trackingDefinitions =
	"__cplusplus=201703L _GLIBCXX_HOSTED=1 __STDC_HOSTED__=1 __GNUC__=12 _GLIBCXX_USE_CXX11_ABI=1 "
	"_GLIBCXX_USE_WCHAR_T _GLIBCXX_USE_C99_STDIO=1 __cpp_exceptions=199711 __cpp_rtti=199711 "
	"_GLIBCXX_USE_DEPRECATED=1 _GLIBCXX_DEBUG=0 __GXX_EXPERIMENTAL_CXX0X__";

struct Configuration {
	std::string name;
	std::string lexer;
	std::vector<std::pair<std::string, std::string>> properties;
	std::vector<std::pair<int, std::string>> wordLists;
	bool onlyMatchingConditions;
};

const std::vector<Configuration> &Configurations() {
	static const std::vector<Configuration> configurations = {
		{"cpp, folding, no tracking", "cpp",
			{{"lexer.cpp.track.preprocessor", "0"}, {"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"},
				{"fold.preprocessor", "1"}, {"fold.at.else", "1"}},
			{{0, cppKeywords}, {1, secondaryWords}, {2, docKeywords}, {3, globalClasses}}, false},
		{"cppnocase, every other option", "cppnocase",
			{{"lexer.cpp.track.preprocessor", "0"}, {"lexer.cpp.update.preprocessor", "0"},
				{"styling.within.preprocessor", "1"}, {"lexer.cpp.allow.dollars", "0"},
				{"lexer.cpp.triplequoted.strings", "1"}, {"lexer.cpp.hashquoted.strings", "1"}, {"fold", "1"},
				{"fold.cpp.syntax.based", "0"}, {"fold.comment", "1"}, {"fold.cpp.comment.multiline", "0"},
				{"fold.cpp.explicit.anywhere", "1"}, {"fold.preprocessor", "1"}},
			{{0, cppKeywords}, {1, "SIZE_T STD"}, {2, docKeywords}, {3, "VECTOR"}}, false},
		{"cpp, preprocessor tracking", "cpp",
			{{"fold", "1"}, {"fold.comment", "1"}, {"fold.preprocessor", "1"},
				{"fold.cpp.explicit.start", "@{"}, {"fold.cpp.explicit.end", "@}"}},
			{{0, cppKeywords}, {1, secondaryWords}, {2, docKeywords}, {3, globalClasses}, {4, trackingDefinitions}},
			true},
	};
	return configurations;
}

// Styles that differ by design: marker comments, and a documentation keyword closed by "*/" in
// inactive text (the stock lexer drops the inactive flag there).
bool EquivalentStyles(int ours, int stock) {
	if (ours == stock)
		return true;
	const int flag = ours & SCE_C_INACTIVEFLAG;
	const int base = ours & ~SCE_C_INACTIVEFLAG;
	if (base >= SCE_C_COMMENTBANG && base <= SCE_C_COMMENTUNDONE)
		return stock == (SCE_C_COMMENTLINE | flag);
	return ours == (SCE_C_COMMENTDOCKEYWORDERROR | SCE_C_INACTIVEFLAG) && stock == SCE_C_COMMENTDOCKEYWORDERROR;
}

bool EquivalentStylesNoCase(int ours, int stock) {
	const int flag = ours & SCE_C_INACTIVEFLAG;
	const int base = ours & ~SCE_C_INACTIVEFLAG;
	const bool prefixed = base == SCE_C_STRING || base == SCE_C_CHARACTER || base == SCE_C_STRINGRAW;
	return (prefixed && stock == (SCE_C_IDENTIFIER | flag)) || EquivalentStyles(ours, stock);
}

bool IsSplice(const std::string &text, size_t pos) {
	return pos + 1 < text.size() && text[pos] == '\\' && (text[pos + 1] == '\n' || text[pos + 1] == '\r');
}

// True when the name around pos holds a backslash and line end.
bool InSplicedName(const std::string &text, size_t pos) {
	auto nameChar = [&](size_t i) { return std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$'; };
	// The line end of a splice belongs to the name with its backslash.
	while (pos > 0 && (text[pos] == '\n' || text[pos] == '\r') && (text[pos - 1] == '\\' || text[pos - 1] == '\r'))
		pos--;
	bool spliced = false;
	size_t end = pos;
	while (end < text.size()) {
		if (IsSplice(text, end)) {
			spliced = true;
			end += text[end + 1] == '\r' && end + 2 < text.size() && text[end + 2] == '\n' ? 3 : 2;
		} else if (nameChar(end)) {
			end++;
		} else {
			break;
		}
	}
	for (size_t start = pos; start > 0 && !spliced;) {
		start--;
		if (nameChar(start))
			continue;
		if (text[start] == '\n' || text[start] == '\r') {
			size_t backslash = start;
			if (text[start] == '\n' && backslash > 0 && text[backslash - 1] == '\r')
				backslash--;
			if (backslash > 0 && IsSplice(text, backslash - 1)) {
				spliced = true;
				break;
			}
		}
		break;
	}
	return spliced;
}

// A keyword that the stock lexer misses because a backslash and line end split it.
bool SplicedKeyword(const std::string &text, size_t pos, int ours, int stock) {
	const int flag = ours & SCE_C_INACTIVEFLAG;
	const int base = ours & ~SCE_C_INACTIVEFLAG;
	return (base == SCE_C_WORD || base == SCE_C_WORD2 || base == SCE_C_GLOBALCLASS) &&
		stock == (SCE_C_IDENTIFIER | flag) && InSplicedName(text, pos);
}

bool IsNameStart(char ch) {
	return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
}

bool IsNameChar(char ch) {
	return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || ch == '.';
}

// True when a condition evaluates the same under the stock rules: no comment, no "!=", no
// nested brackets, no long number or one with a leading 0, "defined" always with brackets,
// and every other name among `defined`.
bool ConditionReadsTheSame(const std::string &condition, const std::set<std::string> &defined) {
	if (condition.find("//") != std::string::npos || condition.find("/*") != std::string::npos ||
		condition.find("!=") != std::string::npos)
		return false;
	int depth = 0;
	std::string previousName;
	for (size_t i = 0; i < condition.size();) {
		const char ch = condition[i];
		if (ch == '(') {
			if (++depth > 1)
				return false;
		} else if (ch == ')') {
			depth--;
		}
		if (std::isdigit(static_cast<unsigned char>(ch))) {
			size_t end = i;
			while (end < condition.size() && IsNameChar(condition[end]))
				end++;
			// The stock rules read only decimal digits: "0x10" and "010" read 0 there, and "0L"
			// alone is true.
			if (end - i > 9 || (ch == '0' && end - i > 1))
				return false;
			i = end;
			continue;
		}
		if (IsNameStart(ch)) {
			size_t end = i;
			while (end < condition.size() && IsNameChar(condition[end]))
				end++;
			const std::string name = condition.substr(i, end - i);
			if (name == "defined") {
				size_t next = end;
				while (next < condition.size() && (condition[next] == ' ' || condition[next] == '\t'))
					next++;
				if (next >= condition.size() || condition[next] != '(')
					return false;
			} else if (previousName != "defined" && !defined.count(name)) {
				return false;
			}
			previousName = name;
			i = end;
			continue;
		}
		if (ch != ' ' && ch != '\t' && ch != '(')
			previousName.clear();
		i++;
	}
	return true;
}

bool ConditionsReadTheSame(const std::string &text, const std::set<std::string> &defined) {
	std::istringstream lines(text);
	std::string line;
	while (std::getline(lines, line)) {
		size_t i = line.find_first_not_of(" \t");
		if (i == std::string::npos || line[i] != '#')
			continue;
		i = line.find_first_not_of(" \t", i + 1);
		if (i == std::string::npos)
			continue;
		size_t wordLength = 0;
		if (line.compare(i, 4, "elif") == 0)
			wordLength = 4;
		else if (line.compare(i, 2, "if") == 0 && line.compare(i, 5, "ifdef") != 0 && line.compare(i, 6, "ifndef") != 0)
			wordLength = 2;
		if (wordLength && !ConditionReadsTheSame(line.substr(i + wordLength), defined))
			return false;
	}
	return true;
}

std::set<std::string> DefinedNames(const std::string &definitions) {
	std::set<std::string> names;
	std::istringstream words(definitions);
	std::string word;
	while (words >> word)
		names.insert(word.substr(0, word.find('=')));
	return names;
}

// The C++ headers, copied with "//!" spelt "//=" (the copies are what both lexers read).
const std::vector<std::string> &Corpus() {
	static const std::vector<std::string> corpus = [] {
		const std::string folder = std::string(QUENZIL_BINARY_DIR) + "/lexer_corpus";
		MakeFolder(folder);
		MakeFolder(folder + "/cpp");
		std::vector<std::string> sources = FilesIn("/usr/include/c++/12", [](const std::string &) { return true; });
		for (const std::string &file : FilesIn("/usr/include/c++/12/bits", [](const std::string &name) {
				 return name.size() > 2 && (name.substr(name.size() - 2) == ".h" || name.find(".tcc") != std::string::npos);
			 }))
			sources.push_back(file);
		std::vector<std::string> copies;
		for (const std::string &source : sources) {
			std::string text;
			if (!ReadFile(source, text))
				continue;
			for (size_t pos = text.find("//!"); pos != std::string::npos; pos = text.find("//!", pos))
				text[pos + 2] = '=';
			std::string name = source.substr(std::string("/usr/include/c++/12/").size());
			std::replace(name.begin(), name.end(), '/', '_');
			const std::string copy = folder + "/cpp/" + name;
			if (WriteFile(copy, text))
				copies.push_back(copy);
		}
		return copies;
	}();
	return corpus;
}

class CppDifferential : public ::testing::TestWithParam<size_t> {};

TEST_P(CppDifferential, AgreesWithTheStockLexerOnTheStandardHeaders) {
	const Configuration &configuration = Configurations()[GetParam()];
	ASSERT_FALSE(Corpus().empty()) << "no C++ headers found under /usr/include/c++/12";
	const std::set<std::string> defined = DefinedNames(trackingDefinitions);

	std::vector<std::string> files;
	std::map<std::string, std::string> texts;
	for (const std::string &file : Corpus()) {
		std::string text;
		ASSERT_TRUE(ReadFile(file, text)) << file;
		if (configuration.onlyMatchingConditions && !ConditionsReadTheSame(text, defined))
			continue;
		files.push_back(file);
		texts[file] = text;
	}
	ASSERT_FALSE(files.empty());

	std::vector<std::string> args = {ComparisonTool(), configuration.lexer};
	for (const auto &property : configuration.properties) {
		args.push_back("-p");
		args.push_back(property.first + "=" + property.second);
	}
	for (const auto &list : configuration.wordLists) {
		args.push_back("-k");
		args.push_back(std::to_string(list.first) + "=" + list.second);
	}
	args.insert(args.end(), files.begin(), files.end());
	int status = 0;
	const std::map<std::string, DocumentRecord> stock = ParseRecords(RunCommand(args, status));
	ASSERT_EQ(status, 0) << "the comparison tool failed: " << ComparisonTool();

	std::cout << "[ compared ] " << configuration.name << ": " << files.size() << " files\n";
	int differing = 0;
	for (const std::string &file : files) {
		std::cout << "    " << file.substr(file.rfind('/') + 1) << "\n";
		LexerPtr lexer(configuration.lexer == "cpp" ? lmCPP.Create() : lmCPPNoCase.Create());
		for (const auto &property : configuration.properties)
			lexer->PropertySet(property.first.c_str(), property.second.c_str());
		for (const auto &list : configuration.wordLists)
			lexer->WordListSet(list.first, list.second.c_str());
		LexerTestDocument doc(texts[file]);
		doc.Colourise(lexer.get(), 0);
		const auto stockRecord = stock.find(file);
		ASSERT_NE(stockRecord, stock.end()) << file;
		const std::string &text = texts[file];
		const auto equivalent = configuration.lexer == "cppnocase" ? EquivalentStylesNoCase : EquivalentStyles;
		const std::string difference = FirstDifference(text, RecordOf(doc), stockRecord->second,
			[&](size_t pos, int ours, int stock) { return equivalent(ours, stock) || SplicedKeyword(text, pos, ours, stock); });
		if (!difference.empty()) {
			differing++;
			ADD_FAILURE() << file << " " << difference;
		}
	}
	EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Configurations, CppDifferential, ::testing::Range<size_t>(0, 3));

}  // namespace
