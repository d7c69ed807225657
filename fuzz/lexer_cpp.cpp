// Fuzz target for the program's C/C++ lexer. The first two bytes choose the module and the
// options, the rest is the text. Checks: no crash, every byte styled in a full pass and again
// when restyling from a line inside the text, styles within 7 bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size < 2)
		return 0;
	const unsigned options = data[0] | (data[1] << 8);
	const std::string text(reinterpret_cast<const char *>(data) + 2, size - 2);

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
	if (doc.LineCount() > 1) {
		const int line = 1 + static_cast<int>(options % static_cast<unsigned>(doc.LineCount() - 1));
		doc.Colourise(lexer, doc.LineStart(line));
		CheckAllStyled(doc);
	}
	lexer->Release();
	return 0;
}
