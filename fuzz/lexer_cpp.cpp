// Fuzz target for the program's C/C++ lexer. The first two bytes choose the module and the
// options, the third the line to restyle from; the rest is the text. Checks: no crash, every
// byte styled within 7 bits, and restyling from a line start after a whole pass gives the
// styles and fold levels of the whole pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LexCPP.h"
#include "../tests/lexers/LexerTestDocument.h"

namespace {

const char *const booleanOptions[] = {"styling.within.preprocessor", "lexer.cpp.allow.dollars",
	"lexer.cpp.track.preprocessor", "lexer.cpp.update.preprocessor", "lexer.cpp.triplequoted.strings",
	"lexer.cpp.hashquoted.strings", "fold.compact", "fold.at.else", "fold.cpp.explicit.anywhere",
	"fold.cpp.syntax.based", "fold.comment", "fold.preprocessor"};

void Check(bool condition) {
	if (!condition)
		std::abort();
}

void CheckAllStyled(const LexerTestDocument &doc) {
	Check(doc.StylingFaults() == 0);
	Check(doc.EndStyled() == doc.Length());
	for (int i = 0; i < doc.Length(); i++)
		Check(doc.Style(i) < 0x80);
}

struct Output {
	std::vector<int> styles;
	std::vector<int> levels;
};

// A whole pass, then, for a restart line above 0, the text from that line restyled by the same
// lexer (as the editor restyles after an edit there) with its old styles wiped.
Output Lex(const std::string &text, unsigned options, int restartLine) {
	Scintilla::ILexer *lexer = (options & 0x8000) ? lmCPPNoCase.Create() : lmCPP.Create();
	lexer->PropertySet("fold", "1");
	for (size_t i = 0; i < sizeof(booleanOptions) / sizeof(booleanOptions[0]); i++)
		lexer->PropertySet(booleanOptions[i], (options >> i) & 1 ? "1" : "0");
	if (options & 0x1000) {
		lexer->PropertySet("fold.cpp.explicit.start", "{{");
		lexer->PropertySet("fold.cpp.explicit.end", "}}");
	}
	lexer->WordListSet(0, "int uuid return");
	lexer->WordListSet(2, "param");
	lexer->WordListSet(4, "A=1 B=-2147483648 C=-1 D");

	LexerTestDocument doc(text);
	doc.Colourise(lexer, 0);
	CheckAllStyled(doc);
	if (restartLine > 0 && restartLine < doc.LineCount()) {
		const int start = doc.LineStart(restartLine);
		for (int i = start; i < doc.Length(); i++)
			doc.MutableStyles()[i] = 0;
		doc.Colourise(lexer, start);
		CheckAllStyled(doc);
	}
	lexer->Release();

	Output output;
	output.styles = doc.StylesOf(0, doc.Length());
	for (int line = 0; line < doc.LineCount(); line++)
		output.levels.push_back(doc.GetLevel(line));
	return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size < 3)
		return 0;
	const unsigned options = data[0] | (data[1] << 8);
	const int restartLine = data[2] % 32;
	const std::string text(reinterpret_cast<const char *>(data) + 3, size - 3);
	const Output whole = Lex(text, options, 0);
	const Output restyled = Lex(text, options, restartLine);
	Check(whole.styles == restyled.styles);
	Check(whole.levels == restyled.levels);
	return 0;
}
