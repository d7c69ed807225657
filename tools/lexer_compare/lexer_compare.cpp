// lexer_compare: styles files with one of the editing component's stock lexers and prints, per
// file, what the lexer left in the document (styles, fold levels, line states, indicators).
//
//   lexer_compare LEXER [-p NAME=VALUE]... [-k N=WORDS]... [-b STYLEBITS] FILE...
//
// LEXER is "cpp", "cppnocase" or "python". Each file is printed as a line "== FILE" followed
// by DumpLexerState's record. Exit status 2 on a usage error or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ILexer.h"
#include "LexerTestDocument.h"
#include "Scintilla.h"
#include "WordList.h"
#include "LexerModule.h"

#ifdef SCI_NAMESPACE
using namespace Scintilla;
#endif

extern LexerModule lmCPP;
extern LexerModule lmCPPNoCase;
extern LexerModule lmPython;

namespace {

const LexerModule *ModuleNamed(const std::string &name) {
	if (name == "cpp")
		return &lmCPP;
	if (name == "cppnocase")
		return &lmCPPNoCase;
	if (name == "python")
		return &lmPython;
	return nullptr;
}

int Usage(const char *message) {
	std::fprintf(stderr, "lexer_compare: %s\n"
		"usage: lexer_compare cpp|cppnocase|python [-p NAME=VALUE]... [-k N=WORDS]... [-b STYLEBITS] FILE...\n",
		message);
	return 2;
}

bool ReadFile(const std::string &path, std::string &text) {
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream content;
	content << in.rdbuf();
	text = content.str();
	return true;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc < 2)
		return Usage("no lexer named");
	const LexerModule *module = ModuleNamed(argv[1]);
	if (!module)
		return Usage("unknown lexer");
	std::vector<std::pair<std::string, std::string>> properties;
	std::vector<std::pair<int, std::string>> wordLists;
	std::vector<std::string> files;
	int styleBits = module->GetStyleBitsNeeded();
	for (int i = 2; i < argc; i++) {
		const std::string arg = argv[i];
		if ((arg == "-p" || arg == "-k" || arg == "-b") && i + 1 < argc) {
			const std::string value = argv[++i];
			const size_t equals = value.find('=');
			if (arg == "-b") {
				styleBits = std::atoi(value.c_str());
			} else if (equals == std::string::npos) {
				return Usage("expected NAME=VALUE");
			} else if (arg == "-p") {
				properties.emplace_back(value.substr(0, equals), value.substr(equals + 1));
			} else {
				wordLists.emplace_back(std::atoi(value.substr(0, equals).c_str()), value.substr(equals + 1));
			}
		} else {
			files.push_back(arg);
		}
	}
	if (styleBits < 5 || styleBits > 8)
		return Usage("style bits must be 5 to 8");
	for (const std::string &path : files) {
		std::string text;
		if (!ReadFile(path, text)) {
			std::fprintf(stderr, "lexer_compare: cannot read %s\n", path.c_str());
			return 2;
		}
		ILexer *lexer = module->Create();
		for (const auto &property : properties)
			lexer->PropertySet(property.first.c_str(), property.second.c_str());
		for (const auto &list : wordLists)
			lexer->WordListSet(list.first, list.second.c_str());
		LexerTestDocument doc(text, styleBits);
		doc.Colourise(lexer, 0);
		lexer->Release();
		std::printf("== %s\n%s", path.c_str(), DumpLexerState(doc).c_str());
	}
	return 0;
}
