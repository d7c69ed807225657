// Styles of the program's C/C++ lexer, one table row per construct.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CppLexerFixture.h"

namespace {

// An expectation applies to the occurrence-th match of text. The search uses std::string::find
// from the start, then again from one past each match, so matches may overlap. In the division
// row, '/' with occurrence 1 in "x = a / b / c;" is found first at byte 6 and then at byte 10.
// Every byte of the piece from there must carry style.
struct Expect {
	const char *text;    // a piece of the input
	int style;           // the style of every character of it
	int occurrence = 0;  // which occurrence of the piece, from 0
};

// A table row. The input is lexed from byte 0 by a lexer made for this row alone, after its
// properties and then its word lists are applied. Only the pieces in expected are compared. Every
// row also requires no styling faults and styling up to the last byte.
struct StyleCase {
	// Becomes the test's name suffix, so it must stay unique in the table and hold only letters,
	// digits and underscores, as gtest requires of parameter names.
	const char *name;
	const char *input;
	// Key and value pairs for PropertySet. The row stops before lexing unless each one returns 0.
	std::vector<std::pair<const char *, const char *>> properties;
	// Index and space-separated words for WordListSet. In these rows, index 0 yields SCE_C_WORD, 1
	// SCE_C_WORD2, 2 the documentation keywords and 3 SCE_C_GLOBALCLASS.
	std::vector<std::pair<int, const char *>> wordLists;
	// Chooses the lexer MakeCppLexer builds. With false, keywords match in any case ("INT" and
	// "Int" match "int"). Comment markers and string prefixes still need the case written ('r' and
	// 'l' stay identifiers).
	bool caseSensitive;
	std::vector<Expect> expected;
};

// Lets gtest print a failing parameter by its row name instead of a dump of the struct's bytes.
std::ostream &operator<<(std::ostream &out, const StyleCase &c) {
	return out << c.name;
}

// Built on the first call and kept in a function-local static, so the instantiation below and any
// later call see the same rows.
const std::vector<StyleCase> &StyleCases() {
	static const std::vector<StyleCase> cases = {
		// Comment markers: exact, case-sensitive, at the comment's start, to the line end.
		{"todo", "a; //TODO: fix\nb", {}, {}, true, {{"//TODO: fix", SCE_C_COMMENTTODO}, {"\n", SCE_C_COMMENTTODO}, {"b", SCE_C_IDENTIFIER}}},
		{"todo_after_blank", "// TODO: fix\n", {}, {}, true, {{"// TODO: fix", SCE_C_COMMENTLINE}}},
		{"todo_without_colon", "//TODO fix\n", {}, {}, true, {{"//TODO fix", SCE_C_COMMENTLINE}}},
		{"todo_lower_case", "//todo: x\n", {}, {}, true, {{"//todo: x", SCE_C_COMMENTLINE}}},
		{"todo_nocase", "//TODO: a\n//todo: b\n", {}, {}, false,
			{{"//TODO: a", SCE_C_COMMENTTODO}, {"//todo: b", SCE_C_COMMENTLINE}}},
		{"hack", "//HACK: h\n", {}, {}, true, {{"//HACK: h", SCE_C_COMMENTHACK}}},
		{"undone", "//UNDONE: u\n", {}, {}, true, {{"//UNDONE: u", SCE_C_COMMENTUNDONE}}},
		{"cross", "//x y\n", {}, {}, true, {{"//x y", SCE_C_COMMENTCROSS}}},
		{"cross_without_blank", "//xy\n", {}, {}, true, {{"//xy", SCE_C_COMMENTLINE}}},
		{"bang", "//! x\n", {}, {}, true, {{"//! x", SCE_C_COMMENTBANG}}},
		{"bang_without_blank", "//!x\n", {}, {}, true, {{"//!x", SCE_C_COMMENTLINE}}},
		{"question", "//? q\n", {}, {}, true, {{"//? q", SCE_C_COMMENTQUESTION}}},
		{"question_before_tab", "//?\tq\n", {}, {}, true, {{"//?\tq", SCE_C_COMMENTLINE}}},
		{"doc_line", "///x\n", {}, {}, true, {{"///x", SCE_C_COMMENTLINEDOC}}},
		{"four_slashes", "////x\n", {}, {}, true, {{"////x", SCE_C_COMMENTLINE}}},
		{"doc_line_before_marker", "///TODO: x\n", {}, {}, true, {{"///TODO: x", SCE_C_COMMENTLINEDOC}}},
		{"marker_continued", "//TODO: a \\\nb\nc", {}, {}, true,
			{{"//TODO: a \\\nb\n", SCE_C_COMMENTTODO}, {"c", SCE_C_IDENTIFIER}}},
		{"marker_inactive", "#if 0\n//HACK: x\n#endif\n", {}, {}, true,
			{{"//HACK: x", SCE_C_COMMENTHACK | SCE_C_INACTIVEFLAG}}},
		// Block and documentation comments.
		{"block", "/* c */x", {}, {}, true, {{"/* c */", SCE_C_COMMENT}, {"x", SCE_C_IDENTIFIER}}},
		{"block_slash_star_slash", "/*/ a */x", {}, {}, true, {{"/*/ a */", SCE_C_COMMENT}}},
		{"doc_block_stars", "/** a */", {}, {}, true, {{"/** a */", SCE_C_COMMENTDOC}}},
		{"doc_block_bang", "/*! a */", {}, {}, true, {{"/*! a */", SCE_C_COMMENTDOC}}},
		{"doc_keyword", "/** @param x @bogus y */", {}, {{2, "param"}}, true,
			{{"@param", SCE_C_COMMENTDOCKEYWORD}, {" x ", SCE_C_COMMENTDOC}, {"@bogus", SCE_C_COMMENTDOCKEYWORDERROR},
				{" y */", SCE_C_COMMENTDOC}}},
		{"doc_keyword_backslash", "/// \\brief b\n", {}, {{2, "brief"}}, true,
			{{"\\brief", SCE_C_COMMENTDOCKEYWORD}, {" b", SCE_C_COMMENTLINEDOC}}},
		{"doc_keyword_closing_comment", "/** @param*/x", {}, {{2, "param"}}, true,
			{{"@param*/", SCE_C_COMMENTDOCKEYWORDERROR}, {"x", SCE_C_IDENTIFIER}}},
		{"doc_keyword_inactive", "#if 0\n/** @param p @x*/ q\n#endif\n", {}, {{2, "param"}}, true,
			{{"/** ", SCE_C_COMMENTDOC | SCE_C_INACTIVEFLAG}, {"@param", SCE_C_COMMENTDOCKEYWORD | SCE_C_INACTIVEFLAG},
				{" p ", SCE_C_COMMENTDOC | SCE_C_INACTIVEFLAG}, {"@x*/", SCE_C_COMMENTDOCKEYWORDERROR | SCE_C_INACTIVEFLAG},
				{"q", SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG}}},
		{"doc_keyword_nocase", "/** @PARAM x */", {}, {{2, "param"}}, false, {{"@PARAM", SCE_C_COMMENTDOCKEYWORD}}},
		// Numbers, identifiers and keyword classes.
		{"number_exponent", "1.5e+10;", {}, {}, true, {{"1.5e+10", SCE_C_NUMBER}, {";", SCE_C_OPERATOR}}},
		{"number_leading_dot", "x=.5;", {}, {}, true, {{".5", SCE_C_NUMBER}}},
		{"member_access", "a.b", {}, {}, true, {{"a", SCE_C_IDENTIFIER}, {".", SCE_C_OPERATOR}, {"b", SCE_C_IDENTIFIER}}},
		{"keyword_classes", "int size_t vector other", {}, {{0, "int"}, {1, "size_t"}, {3, "vector"}}, true,
			{{"int", SCE_C_WORD}, {"size_t", SCE_C_WORD2}, {"vector", SCE_C_GLOBALCLASS}, {"other", SCE_C_IDENTIFIER}}},
		{"case_sensitive_keywords", "INT", {}, {{1, "int"}}, true, {{"INT", SCE_C_IDENTIFIER}}},
		{"nocase_keywords", "INT Int;", {}, {{1, "int"}}, false, {{"INT", SCE_C_WORD2}, {"Int", SCE_C_WORD2}}},
		{"dollars_allowed", "$x", {}, {}, true, {{"$x", SCE_C_IDENTIFIER}}},
		{"dollars_disallowed", "$x", {{"lexer.cpp.allow.dollars", "0"}}, {}, true,
			{{"$", SCE_C_DEFAULT}, {"x", SCE_C_IDENTIFIER}}},
		{"uuid", "uuid(6B29FC40-CA47) x", {}, {{0, "uuid"}}, true,
			{{"uuid", SCE_C_WORD}, {"(", SCE_C_OPERATOR}, {"6B29FC40-CA47", SCE_C_UUID}, {")", SCE_C_OPERATOR},
				{"x", SCE_C_IDENTIFIER}}},
		// Strings and characters.
		{"string", "\"a\\\"b\" x", {}, {}, true, {{"\"a\\\"b\"", SCE_C_STRING}, {"x", SCE_C_IDENTIFIER}}},
		{"string_unterminated", "\"abc\nx", {}, {}, true, {{"\"abc\n", SCE_C_STRINGEOL}, {"x", SCE_C_IDENTIFIER}}},
		{"character", "'\\'' 'a'", {}, {}, true, {{"'\\''", SCE_C_CHARACTER}, {"'a'", SCE_C_CHARACTER}}},
		{"character_unterminated", "'ab\nx", {}, {}, true, {{"'ab\n", SCE_C_STRINGEOL}, {"x", SCE_C_IDENTIFIER}}},
		{"wide_string_prefix", "L\"s\"", {}, {}, true, {{"L\"s\"", SCE_C_STRING}}},
		{"utf8_string_prefix", "u8\"s\"", {}, {}, true, {{"u8\"s\"", SCE_C_STRING}}},
		{"u8_no_character_prefix", "u8'c'", {}, {}, true, {{"u8", SCE_C_IDENTIFIER}, {"'c'", SCE_C_CHARACTER}}},
		{"character_prefix", "U'c'", {}, {}, true, {{"U'c'", SCE_C_CHARACTER}}},
		{"other_prefix", "ab\"s\"", {}, {}, true, {{"ab", SCE_C_IDENTIFIER}, {"\"s\"", SCE_C_STRING}}},
		{"raw_string", "R\"xy(a)\"b)xy\";", {}, {}, true, {{"R\"xy(a)\"b)xy\"", SCE_C_STRINGRAW}, {";", SCE_C_OPERATOR}}},
		{"raw_string_prefixes", "LR\"(a)\" u8R\"(b)\" uR\"(c)\" UR\"(d)\"", {}, {}, true,
			{{"LR\"(a)\"", SCE_C_STRINGRAW}, {"u8R\"(b)\"", SCE_C_STRINGRAW}, {"uR\"(c)\"", SCE_C_STRINGRAW},
				{"UR\"(d)\"", SCE_C_STRINGRAW}}},
		// The case-insensitive lexer reads a literal's prefix as written: 'R' raw, 'r' not.
		{"raw_string_nocase", "const char *a = R\"(x\"y)\"; INT b;", {}, {{0, "int"}}, false,
			{{"R\"(x\"y)\"", SCE_C_STRINGRAW}, {";", SCE_C_OPERATOR}, {"INT", SCE_C_WORD}, {"b", SCE_C_IDENTIFIER}}},
		{"raw_string_prefixes_nocase", "u8R\"d(x)\"y)d\" LR\"(a)\" UR\"(b)\" L\"s\" U'c';", {}, {}, false,
			{{"u8R\"d(x)\"y)d\"", SCE_C_STRINGRAW}, {"LR\"(a)\"", SCE_C_STRINGRAW}, {"UR\"(b)\"", SCE_C_STRINGRAW},
				{"L\"s\"", SCE_C_STRING}, {"U'c'", SCE_C_CHARACTER}}},
		{"lower_case_prefixes_nocase", "r\"(x)\" l\"s\"", {}, {}, false,
			{{"r", SCE_C_IDENTIFIER}, {"\"(x)\"", SCE_C_STRING}, {"l", SCE_C_IDENTIFIER}}},
		{"raw_string_lines", "R\"(a\nb)\"\nc", {}, {}, true, {{"R\"(a\nb)\"", SCE_C_STRINGRAW}, {"c", SCE_C_IDENTIFIER}}},
		{"raw_string_invalid_delimiter", "R\"a b(x)a b\"", {}, {}, true,
			{{"R", SCE_C_IDENTIFIER}, {"\"a b(x)a b\"", SCE_C_STRING}}},
		{"raw_string_long_delimiter", "R\"12345678901234567(x)12345678901234567\"", {}, {}, true,
			{{"R", SCE_C_IDENTIFIER}, {"\"12345678901234567(", SCE_C_STRING}}},
		{"raw_string_longest_delimiter", "R\"1234567890123456(x)1234567890123456\"", {}, {}, true,
			{{"R\"1234567890123456(x)1234567890123456\"", SCE_C_STRINGRAW}}},
		{"verbatim", "@\"a\"\"b\" x", {}, {}, true, {{"@\"a\"\"b\"", SCE_C_VERBATIM}, {"x", SCE_C_IDENTIFIER}}},
		{"triple_quoted", "\"\"\"a\"b\"\"\"\" x", {{"lexer.cpp.triplequoted.strings", "1"}}, {}, true,
			{{"\"\"\"a\"b\"\"\"\"", SCE_C_TRIPLEVERBATIM}, {"x", SCE_C_IDENTIFIER}}},
		{"triple_quoted_off", "\"\"\"a", {}, {}, true, {{"\"\"", SCE_C_STRING}}},
		{"hash_quoted", "#\"a\\\"b\" x", {{"lexer.cpp.hashquoted.strings", "1"}}, {}, true,
			{{"#\"a\\\"b\"", SCE_C_HASHQUOTEDSTRING}, {"x", SCE_C_IDENTIFIER}}},
		// Regular expressions.
		{"division", "x = a / b / c;", {}, {}, true,
			{{"/", SCE_C_OPERATOR}, {"/", SCE_C_OPERATOR, 1}, {"b", SCE_C_IDENTIFIER}, {"c", SCE_C_IDENTIFIER}}},
		{"regex_after_return", "return /ab+c/gi;", {}, {}, true, {{"/ab+c/gi", SCE_C_REGEX}, {";", SCE_C_OPERATOR}}},
		{"regex_after_operator", "x = /a\\/b/;", {}, {}, true, {{"/a\\/b/", SCE_C_REGEX}}},
		{"division_after_postfix", "i++ / 2", {}, {}, true, {{"/", SCE_C_OPERATOR}}},
		{"regex_after_plus", "a + /x/", {}, {}, true, {{"/x/", SCE_C_REGEX}}},
		{"regex_ends_at_line_end", "x = /ab\ny", {}, {}, true, {{"/ab\n", SCE_C_REGEX}, {"y", SCE_C_IDENTIFIER}}},
		// A marker comment is a comment: '/' looks past it, as past a plain one.
		{"regex_after_marker_comment", "a =\n//TODO: x\n/r/;", {}, {}, true, {{"/r/", SCE_C_REGEX}}},
		{"regex_after_plain_comment", "a =\n// x\n/r/;", {}, {}, true, {{"/r/", SCE_C_REGEX}}},
		{"division_after_marker_comment", "int total = a //TODO: check the rounding:\n      / b;", {}, {}, true,
			{{"/", SCE_C_OPERATOR, 2}, {"b", SCE_C_IDENTIFIER}, {";", SCE_C_OPERATOR}}},
		{"division_after_closed_string", "x = \"a(\" / 2;", {}, {}, true, {{"/", SCE_C_OPERATOR}}},
		{"division_after_regex_flags", "x = /a/g / 2;", {}, {}, true, {{"/a/g", SCE_C_REGEX}, {"/", SCE_C_OPERATOR, 2}}},
		// Preprocessor lines.
		{"include_angle", "#  include <stdio.h>\n", {{"styling.within.preprocessor", "1"}}, {}, true,
			{{"#  include", SCE_C_PREPROCESSOR}, {"<stdio.h>", SCE_C_STRING}}},
		{"include_angle_whole_line", "#include <a.h>\n", {}, {}, true, {{"#include <a.h>", SCE_C_PREPROCESSOR}}},
		{"include_quoted", "#include \"a>b\"\n", {{"styling.within.preprocessor", "1"}}, {}, true, {{"\"a>b\"", SCE_C_STRING}}},
		{"define_whole_line", "#define X 1\ny", {}, {}, true, {{"#define X 1", SCE_C_PREPROCESSOR}, {"y", SCE_C_IDENTIFIER}}},
		{"define_comment", "#define X /* c */\n", {}, {}, true, {{"#define X ", SCE_C_PREPROCESSOR}, {"/* c */", SCE_C_COMMENT}}},
		{"styling_within_preprocessor", "#define X 1\n", {{"styling.within.preprocessor", "1"}}, {}, true,
			{{"#define", SCE_C_PREPROCESSOR}, {"X", SCE_C_IDENTIFIER}, {"1", SCE_C_NUMBER}}},
		{"preprocessor_continued", "#define X \\\n  1\ny", {}, {}, true,
			{{"#define X \\\n  1", SCE_C_PREPROCESSOR}, {"y", SCE_C_IDENTIFIER}}},
		{"directive_after_comment", "/* c */ #define X\n", {}, {}, true, {{"#define X", SCE_C_PREPROCESSOR}}},
		// A backslash before a line end splices the two lines into one, wherever it stands.
		{"splice_after_hash", "int a;\n# \\\nint b;\nint c;\n", {}, {{0, "int"}}, true,
			{{"# \\\nint b;\n", SCE_C_PREPROCESSOR}, {"int", SCE_C_WORD, 2}, {"c", SCE_C_IDENTIFIER}}},
		{"splice_in_directive_word", "#\\\n  if 0\nint a;\n#endif\n", {}, {{0, "int"}}, true,
			{{"#\\\n  if 0", SCE_C_PREPROCESSOR}, {"int", SCE_C_WORD | SCE_C_INACTIVEFLAG}}},
		{"splice_in_condition", "#if 1 \\\n && 0\nint a;\n#endif\nint b;\n", {}, {{0, "int"}}, true,
			{{"#if 1 \\\n && 0\n", SCE_C_PREPROCESSOR}, {"int", SCE_C_WORD | SCE_C_INACTIVEFLAG, 0},
				{"int", SCE_C_WORD, 1}}},
		{"splice_before_hash", "int a; \\\n#define X\n", {}, {{0, "int"}}, true,
			{{"#", SCE_C_DEFAULT}, {"define", SCE_C_IDENTIFIER}}},
		{"splice_in_keyword", "in\\\nt x;", {}, {{0, "int"}}, true, {{"in\\\nt", SCE_C_WORD}, {"x", SCE_C_IDENTIFIER}}},
		{"splice_after_uuid", "uuid\\\nR\"d(x)d\";", {}, {{0, "uuid"}}, true,
			{{"uuid\\\nR", SCE_C_IDENTIFIER}, {"\"d(x)d\"", SCE_C_STRING}, {";", SCE_C_OPERATOR}}},
		{"splice_in_raw_prefix", "u8\\\nR\"d(x)d\";", {}, {}, true,
			{{"u8\\\nR\"d(x)d\"", SCE_C_STRINGRAW}, {";", SCE_C_OPERATOR}}},
		{"splice_in_comment_opener", "/\\\n* c */ x", {}, {}, true, {{"/\\\n* c */", SCE_C_COMMENT}, {"x", SCE_C_IDENTIFIER}}},
		{"splice_in_comment_closer", "/* c *\\\n/ x", {}, {}, true, {{"/* c *\\\n/", SCE_C_COMMENT}, {"x", SCE_C_IDENTIFIER}}},
		{"splice_in_string", "\"a\\\nb\" x", {}, {}, true, {{"\"a\\\nb\"", SCE_C_STRING}, {"x", SCE_C_IDENTIFIER}}},
		{"splice_in_escape", "\"a\\\\\n\"b\" x", {}, {}, true, {{"\"a\\\\\n\"b\"", SCE_C_STRING}, {"x", SCE_C_IDENTIFIER}}},
		{"string_unterminated_over_splice", "\"a\\\nb\nx", {}, {}, true, {{"\"a\\\nb\n", SCE_C_STRINGEOL}, {"x", SCE_C_IDENTIFIER}}},
		{"include_over_splice", "#include \\\n<a.h>\n", {{"styling.within.preprocessor", "1"}}, {}, true,
			{{"<a.h>", SCE_C_STRING}}},
		{"hash_after_code", "x #y", {}, {}, true, {{"#", SCE_C_DEFAULT}, {"y", SCE_C_IDENTIFIER}}},
		{"operators", "{}[]()<>=!~?:;,.%^&*|+-", {}, {}, true, {{"{}[]()<>=!~?:;,.%^&*|+-", SCE_C_OPERATOR}}},
	};
	// Row order has no effect, since each row gets its own lexer and document in the test below.
	return cases;
}

// Empty fixture; TestWithParam supplies GetParam, which returns the current row.
class CppStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(CppStyles, StylesTheConstruct) {
	const StyleCase &c = GetParam();
	// A fresh lexer per row keeps one row's properties and word lists from reaching another.
	LexerPtr lexer = MakeCppLexer(c.caseSensitive);
	// ASSERT ends the row at the first property whose set call does not return 0, naming its key,
	// before any lexing.
	for (const auto &property : c.properties)
		ASSERT_EQ(lexer->PropertySet(property.first, property.second), 0) << property.first;
	// Word lists go in after the properties; WordListSet's return is not checked.
	for (const auto &list : c.wordLists)
		lexer->WordListSet(list.first, list.second);
	LexerTestDocument doc(c.input);
	// Lexing from position 0 styles the whole input in one pass, as the expectations assume.
	doc.Colourise(lexer.get(), 0);
	// Any fault the document records during Colourise fails the row, even when every listed piece
	// has the right style.
	EXPECT_EQ(doc.StylingFaults(), 0);
	// EndStyled equal to Length means styling reached the last byte. The piece checks alone would
	// miss an unstyled tail after the last listed piece.
	EXPECT_EQ(doc.EndStyled(), doc.Length());
	for (const Expect &e : c.expected) {
		size_t pos = doc.Text().find(e.text);
		// The npos test in the condition matters. npos + 1 wraps to 0 in size_t, so searching on
		// after a failed find would restart at the text's start and could match the wrong
		// occurrence.
		for (int n = 0; n < e.occurrence && pos != std::string::npos; n++)
			pos = doc.Text().find(e.text, pos + 1);
		// A missing piece ends the row here, since pos would be npos and unusable as an offset.
		ASSERT_NE(pos, std::string::npos) << e.text;
		const std::string piece(e.text);
		// Comparing whole vectors makes a failure print every byte's style. The offsets are
		// narrowed to int for StylesOf, which the short inputs allow.
		EXPECT_EQ(doc.StylesOf(static_cast<int>(pos), static_cast<int>(piece.size())),
			std::vector<int>(piece.size(), e.style))
			<< "styles of \"" << piece << "\"";
	}
}

INSTANTIATE_TEST_SUITE_P(Table, CppStyles, ::testing::ValuesIn(StyleCases()),
	[](const ::testing::TestParamInfo<StyleCase> &info) { return std::string(info.param.name); });

// Inside an inactive section a comment counts as visible text: the '#' after it opens no
// directive, so "#endif" there does not end the section.
TEST(CppStylesInactive, CommentBeforeHashHidesDirective) {
	// Trace: "#if 0" opens the inactive section. The first "#endif" follows a comment, so x stays
	// hidden. The second "#endif" starts its line and closes the section, so y is active. In
	// active code a directive after a comment still counts, as directive_after_comment shows.
	LexedText t("#if 0\n/* c */ #endif\nx\n#endif\ny\n");
	// The expected style fits only the "#endif" after the comment; the closing one is a directive.
	EXPECT_EQ(t.StyleOf("#endif"), SCE_C_DEFAULT | SCE_C_INACTIVEFLAG);
	EXPECT_EQ(t.StyleOf("x"), SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG);
	// y comes after the second "#endif", so it must carry no inactive flag.
	EXPECT_EQ(t.StyleOf("y"), SCE_C_IDENTIFIER);
}

// Turning '$' off (and on again) on a live lexer changes what an identifier is.
TEST(CppStylesOptions, DollarOptionRebuildsWordCharacters) {
	// One lexer and one document serve all three passes, so each result depends on the property
	// state the lexer holds at that moment.
	LexerPtr lexer = MakeCppLexer();
	LexerTestDocument doc("a$b");
	doc.Colourise(lexer.get(), 0);
	// 11 and 0 are the values the table writes as SCE_C_IDENTIFIER and SCE_C_DEFAULT. With dollars
	// allowed, "a$b" is one identifier.
	EXPECT_EQ(doc.StylesOf(0, 3), (std::vector<int>{11, 11, 11}));
	ASSERT_EQ(lexer->PropertySet("lexer.cpp.allow.dollars", "0"), 0);
	// Relexing the same text from 0 after the change splits it into a, a default '$' and b.
	doc.Colourise(lexer.get(), 0);
	EXPECT_EQ(doc.StylesOf(0, 3), (std::vector<int>{11, 0, 11}));
	// The option must also work back the other way on a live lexer: all three bytes become
	// identifier again.
	ASSERT_EQ(lexer->PropertySet("lexer.cpp.allow.dollars", "1"), 0);
	doc.Colourise(lexer.get(), 0);
	EXPECT_EQ(doc.StylesOf(0, 3), (std::vector<int>{11, 11, 11}));
}

}  // namespace
