// Restyling part of a document gives the same styles and fold levels as styling it whole:
// from every line start, in chunks as the editor styles what it shows, and after edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CppLexerFixture.h"

namespace {

const Settings foldEverything = {{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"}, {"fold.preprocessor", "1"},
	{"fold.at.else", "1"}};
const WordLists someWords = {{0, "int return if else uuid"}, {1, "size_t"}, {2, "param brief"}, {3, "vector"}, {4, "ON=1"}};

const char *const sample =
	"// plain comment\n"
	"//TODO: continued \\\n"
	"still the same comment\n"
	"#include <vector>\n"
	"#define LIMIT 3\n"
	"#if LIMIT == 3\n"
	"int a = 1;\n"
	"#else\n"
	"int b = 2; //HACK: inactive\n"
	"#endif\n"
	"#\n"
	"#if 0\n"
	"/** @param inactive doc */\n"
	"#elif ON\n"
	"const char *raw = R\"xy(line one\n"
	"line \")\" two\n"
	")xy\";\n"
	"#endif\n"
	"/* block\n"
	"   comment */ int f(int x) {\n"
	"\tif (x) {\n"
	"\t\treturn /re+gex/g;\n"
	"\t} else {\n"
	"\t\treturn x++ / 2;\n"
	"\t}\n"
	"}\n"
	"\n"
	"#define MACRO(a) \\\n"
	"  ((a) + 1)\n"
	"/// \\brief doc line\n"
	"char c = 'q'; const char *s = \"unterminated\n"
	"size_t n = 1.5e+3; vector<int> v; uuid(1234-ABCD)\n"
	"//{\n"
	"#ifdef LIMIT\n"
	"int inside;\n"
	"#endif\n"
	"//}\n"
	"//TODO: a marker comment ends in an operator character:\n"
	"/ after it /;\n"
	"/** a documentation comment\n"
	"\\brief keyword at a line start */\n";

// Continued lines inside an inactive section: a restyle that starts on a continuation line
// must see the line before as continued although its style carries the inactive flag.
const char *const inactiveContinuations =
	"#if 0\n"
	"#define M(x) \\\n"
	"  { \\\n"
	"    x; \\\n"
	"  }\n"
	"// note \\\n"
	"   still the note {\n"
	"#endif\n"
	"int after;\n"
	"{\n"
	"}\n";

std::string FullPass(const std::string &text, bool caseSensitive = true) {
	LexerPtr lexer = MakeCppLexer(caseSensitive);
	Configure(lexer.get(), foldEverything, someWords);
	LexerTestDocument doc(text);
	doc.Colourise(lexer.get(), 0);
	return DumpLexerState(doc);
}

std::string WithCrLf(const std::string &text) {
	std::string result;
	for (const char ch : text) {
		if (ch == '\n')
			result += '\r';
		result += ch;
	}
	return result;
}

std::string SampleName(const ::testing::TestParamInfo<std::string> &info) {
	const char *const names[] = {"lf", "crlf", "inactive_lf", "inactive_crlf"};
	return names[info.index];
}

class CppIncremental : public ::testing::TestWithParam<std::string> {};

TEST_P(CppIncremental, RestyleFromEveryLineStartAgrees) {
	const std::string text = GetParam();
	const std::string expected = FullPass(text);
	LexerPtr lexer = MakeCppLexer();
	Configure(lexer.get(), foldEverything, someWords);
	LexerTestDocument doc(text);
	doc.Colourise(lexer.get(), 0);
	for (int line = doc.LineCount() - 1; line > 0; line--) {
		doc.Colourise(lexer.get(), doc.LineStart(line));
		ASSERT_EQ(DumpLexerState(doc), expected) << "restyled from line " << line + 1;
	}
}

TEST_P(CppIncremental, StylingInChunksAgrees) {
	const std::string text = GetParam();
	const std::string expected = FullPass(text);
	for (int linesPerChunk = 1; linesPerChunk <= 4; linesPerChunk++) {
		LexerPtr lexer = MakeCppLexer();
		Configure(lexer.get(), foldEverything, someWords);
		LexerTestDocument doc(text);
		for (int line = 0; line < doc.LineCount(); line += linesPerChunk)
			doc.Colourise(lexer.get(), doc.LineStart(line), doc.LineStart(line + linesPerChunk));
		EXPECT_EQ(DumpLexerState(doc), expected) << linesPerChunk << " lines at a time";
	}
}

// Every snippet inserted at every line start, then the document restyled from that line.
TEST_P(CppIncremental, RestyleAfterEditsAgrees) {
	const std::string text = GetParam();
	const char *const snippets[] = {"/*", "*/", "\"", "#if 0\n", "#endif\n", "#define LIMIT 4\n", "R\"(", ")\"",
		"\\\n", "//TODO: x \\", "{", "}"};
	LexerTestDocument probe(text);
	for (int line = 0; line < probe.LineCount(); line++) {
		for (const char *snippet : snippets) {
			LexerPtr lexer = MakeCppLexer();
			Configure(lexer.get(), foldEverything, someWords);
			LexerTestDocument doc(text);
			doc.Colourise(lexer.get(), 0);
			doc.Insert(doc.LineStart(line), snippet);
			doc.Colourise(lexer.get(), doc.LineStart(line));
			ASSERT_EQ(DumpLexerState(doc), FullPass(doc.Text())) << "\"" << snippet << "\" inserted at line " << line + 1;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Samples, CppIncremental,
	::testing::Values(std::string(sample), WithCrLf(sample), std::string(inactiveContinuations),
		WithCrLf(inactiveContinuations)),
	SampleName);

// A line holding only '#' ends like any other line: the states kept for later lines stay
// on their own lines, so restyling after it gives the same result.
TEST(CppIncrementalNullDirective, LaterSectionsRestyleAlike) {
	const std::string text = "#\n#if 0\nx\n#endif\ny\n";
	const std::string expected = FullPass(text);
	LexerPtr lexer = MakeCppLexer();
	Configure(lexer.get(), foldEverything, someWords);
	LexerTestDocument doc(text);
	doc.Colourise(lexer.get(), 0);
	doc.Colourise(lexer.get(), doc.LineStart(1));
	EXPECT_EQ(DumpLexerState(doc), expected);
	EXPECT_EQ(doc.Style(doc.LineStart(1)), SCE_C_PREPROCESSOR);
}

// Restyles the text from each line start, last line first, after a whole pass: each restyle
// must leave the styles and fold levels of the whole pass.
void ExpectRestyleFromEveryLineAgrees(const char *text, bool stylingWithinPreprocessor) {
	LexedText whole(text, {{"fold", "1"}, {"styling.within.preprocessor", stylingWithinPreprocessor ? "1" : "0"}});
	const std::string expected = DumpLexerState(whole.doc);
	for (int line = whole.doc.LineCount() - 1; line > 0; line--) {
		whole.doc.Colourise(whole.lexer.get(), whole.doc.LineStart(line));
		ASSERT_EQ(DumpLexerState(whole.doc), expected) << "restyled from line " << line + 1 << " of " << text;
	}
}

// Whether a '/' opens a regular expression depends on the character before it, past blanks
// and comments: a restyle from the '/' line must see the one the whole pass saw, whether it
// closed a string or a regex, or stood before a line-continuing backslash.
TEST(CppIncrementalRegexStart, RestyleFromEveryLineAgrees) {
	const struct {
		const char *text;
		bool stylingWithinPreprocessor;
	} cases[] = {
		{"#if 0\n#define M(x) \\\n  { \\\n   / n \\\n  c {\n#endif\n{\n}\n", true},
		{"#define N(x) \\\r\n  ( \\\r\n   /re/.x)\r\n", true},
		{"x = L\"+\"\n/y/;\n", false},
		{"a = b / &c/// TODO: d\n/e/ ! f\n", false},
		{"s = \"a=\" /* note */\n/ 2;\n", false},
	};
	for (const auto &c : cases)
		ExpectRestyleFromEveryLineAgrees(c.text, c.stylingWithinPreprocessor);
}

// A closed string or regex is an operand: a '/' after it divides.
TEST(CppRegexStart, SlashAfterAClosedStringOrRegexDivides) {
	for (const char *text : {"x = \"a=\" / 2;", "x = L\"+\" / 2;", "x = /a&/g / 2;"}) {
		LexedText t(text);
		EXPECT_EQ(t.StyleOf(" / 2"), SCE_C_DEFAULT) << text;
		EXPECT_EQ(t.StyleOf("/ 2"), SCE_C_OPERATOR) << text;
	}
}

// A raw string left open at a line that ends in a backslash goes on in the next line: a
// restyle from there must know its terminator.
TEST(CppIncrementalRawStrings, OpenOverContinuedLinesRestylesAlike) {
	const struct {
		const char *text;
		bool stylingWithinPreprocessor;
	} cases[] = {
		{"const char *s = R\"(one \\\ntwo \\\nthree)\";\nint after;\n", false},
		{"const char *s = R\"x(one \\\r\ntwo)x\";\r\nint after;\r\n", false},
		{"#if 0\n#define M(x) \\\n  R\"xy(a)\" \\\n)xy\" x\n#endif\nint after;\n", true},
	};
	for (const auto &c : cases)
		ExpectRestyleFromEveryLineAgrees(c.text, c.stylingWithinPreprocessor);
}

// A backslash before a line end splices two lines into one: a restyle from a line inside a run
// of continued lines reads the run as the whole pass does, with the old styles wiped. The last
// two texts are inputs the fuzzer found, with the options it chose for them.
TEST(CppIncrementalSplices, RestyleFromEveryLineAgrees) {
	static const char continuedDocComment[] =
		"/** pa@ram x \\bri\377\377\377\377ef y @efi\\\n"
		"   / n \\\n"
		"  c {\n"
		"#endif\n"
		"int a  c {\n"
		"#endif\n"
		"int after;bad*/ /// @param z\n";
	static const char continuedHash[] =
		"#define F(x) x\n"
		"#\\\n"
		" \015\015/AX(a,/ n \015/AX{ \\\n"
		"   n \\\n"
		" \015\015/AX\\\n"
		")exy n \\\n"
		" \015\015/AX(a,/ n \015/AX{ \\\n"
		"   n \\\n"
		" \015\015/AX\\\n"
		")\015\000\000\000xy\"\250 \003(q)exy n \\\n"
		" \015\015/AX(a,/ n \\\n"
		" \015\015/AX{ \\\n"
		"   n \\\n"
		" \015\015/AX \000\001\000\0003\314\034 n \\\n"
		"0\015\015/'c' \000\001\000\0003\314\034 nif F(F(0\326))\n"
		"#(b) ? (a) : (b)\n"
		"#if F(1) && MAX(1, 2) =#elif F(F(0))\n"
		"#if F(1) && M\n";
	using Properties = std::vector<std::pair<const char *, const char *>>;
	const Properties allOff = {{"styling.within.preprocessor", "0"}, {"lexer.cpp.allow.dollars", "0"},
		{"lexer.cpp.track.preprocessor", "0"}, {"lexer.cpp.update.preprocessor", "0"}, {"fold.cpp.syntax.based", "0"}};
	const Properties tracking = {{"styling.within.preprocessor", "0"}, {"lexer.cpp.allow.dollars", "0"},
		{"fold.cpp.syntax.based", "0"}};
	const struct {
		std::string text;
		Properties properties;
	} cases[] = {
		{"int a;\n# \\\nint b;\nint c;\n", {}},
		{"uuid\\\nR\"d(x)d\";\nint after;\n", {}},
		{"u8\\\nR\"d(x\n)d\";\nint after;\n", {}},
		{"#if 1 \\\n  && 0\nint a;\n#endif\nint b;\n", {}},
		{"x = 1; /* c *\\\n/ y = a\\\n/re/;\n", {}},
		{"s = \"a\\\nb\nc = 'd\\\r\ne';\r\n", {}},
		{std::string(continuedDocComment, sizeof(continuedDocComment) - 1), allOff},
		{std::string(continuedHash, sizeof(continuedHash) - 1), tracking},
	};
	for (const auto &c : cases) {
		LexerPtr lexer = MakeCppLexer();
		Configure(lexer.get(), {{"fold", "1"}, {"fold.comment", "1"}, {"fold.preprocessor", "1"}},
			{{0, "int uuid return"}, {2, "param"}, {4, "A=1 B=-2147483648 C=-1 D"}});
		for (const auto &property : c.properties)
			lexer->PropertySet(property.first, property.second);
		LexerTestDocument doc(c.text);
		doc.Colourise(lexer.get(), 0);
		const std::string expected = DumpLexerState(doc);
		for (int line = doc.LineCount() - 1; line > 0; line--) {
			std::fill(doc.MutableStyles().begin() + doc.LineStart(line), doc.MutableStyles().end(), 0);
			doc.Colourise(lexer.get(), doc.LineStart(line));
			ASSERT_EQ(doc.StylingFaults(), 0);
			ASSERT_EQ(DumpLexerState(doc), expected) << "restyled from line " << line + 1 << " of " << c.text;
		}
	}
}

// A raw string's delimiter is read up to 16 characters: an opening quote with no '(' after it
// no longer carries the rest of the document along as a terminator.
TEST(CppRawStrings, UnclosedDelimiterStaysLocal) {
	std::string text = "x = R\"";
	for (int i = 0; i < 2000; i++)
		text += "line of text\n";
	LexedText t(text);
	EXPECT_EQ(t.StyleOf("R\""), SCE_C_IDENTIFIER);
	EXPECT_TRUE(t.AllStyled("\"line of text\n", SCE_C_STRINGEOL));
	EXPECT_EQ(t.doc.Style(t.doc.LineStart(1)), SCE_C_IDENTIFIER);
	EXPECT_TRUE(t.doc.LexerStateChanges().empty());
}

}  // namespace
