// Folding of the program's C/C++ lexer: one table row per fold option.
#include <gtest/gtest.h>

#include <ostream>

#include "CppLexerFixture.h"

namespace {

// Short names keep each table row on one line; each stands for the fold-level constant it is
// initialized from.
constexpr int B = SC_FOLDLEVELBASE;
constexpr int H = SC_FOLDLEVELHEADERFLAG;
constexpr int W = SC_FOLDLEVELWHITEFLAG;

// A stored fold level: the line's level, the level the next line starts with, and flags.
constexpr int L(int level, int next, int flags = 0) {
	// Packs a row's expected value: the line's level in the low 16 bits, the next line's level
	// shifted 16 bits up, and flags ORed over both; L(B, B + 1, H) is B | (B + 1) << 16 | H, a
	// header line whose next line starts one level deeper.
	return level | (next << 16) | flags;
}

struct FoldCase {
	const char *name;
	const char *text;
	std::vector<std::pair<const char *, const char *>> properties;
	// For "f() {\n  x;\n}\n" the three line ends give four lines, so the row lists four levels.
	std::vector<int> levels;  // one per line, the empty line after the last line end included
};

// Lets the test framework print a failing row by its name.
std::ostream &operator<<(std::ostream &out, const FoldCase &c) {
	return out << c.name;
}

// More closing braces than the base level allows.
const std::string manyClosingBraces = std::string(B + 3, '}') + "\n{\n";

class CppFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(CppFold, SetsLevels) {
	const FoldCase &c = GetParam();
	LexerPtr lexer = MakeCppLexer();
	// Folding is on for every row before its own properties are applied, so rows only add options
	// on top of it.
	lexer->PropertySet("fold", "1");
	// Each row property must make PropertySet return 0, so any option for which it returns
	// something else fails the row and names the option.
	for (const auto &property : c.properties)
		ASSERT_EQ(lexer->PropertySet(property.first, property.second), 0) << property.first;
	LexerTestDocument doc(c.text);
	doc.Colourise(lexer.get(), 0);
	std::vector<int> levels;
	// Reads every stored level, the empty last line included, and compares the whole list at once,
	// so one failure shows all lines.
	for (int line = 0; line < doc.LineCount(); line++)
		levels.push_back(doc.GetLevel(line));
	EXPECT_EQ(levels, c.levels);
}

// In the last row B + 3 closing braces would push the level below zero: the expected levels stop
// at 0, and the '{' on the next line makes that line a header rising to 1. Braces inside "#if 0"
// still fold, as the inactive_code_folds row expects.
INSTANTIATE_TEST_SUITE_P(Table, CppFold,
	::testing::Values(
		FoldCase{"braces", "f() {\n  x;\n}\n", {}, {L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"braces_without_syntax_folding", "f() {\n}\n", {{"fold.cpp.syntax.based", "0"}},
			{L(B, B), L(B, B), L(B, B, W)}},
		FoldCase{"else_line", "if (a) {\n} else {\n}\n", {},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"else_line_at_else", "if (a) {\n} else {\n}\n", {{"fold.at.else", "1"}},
			{L(B, B + 1, H), L(B, B + 1, H), L(B + 1, B), L(B, B, W)}},
		FoldCase{"blank_line", "{\n\n}\n", {}, {L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"blank_line_compact", "{\n\n}\n", {{"fold.compact", "1"}},
			{L(B, B + 1, H), L(B + 1, B + 1, W), L(B + 1, B), L(B, B, W)}},
		FoldCase{"comment_not_folded_by_default", "/*\n a\n*/\n", {}, {L(B, B), L(B, B), L(B, B), L(B, B, W)}},
		FoldCase{"multi_line_comment", "/*\n a\n*/\n", {{"fold.comment", "1"}},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"multi_line_comment_switched_off", "/**\n a\n*/\n",
			{{"fold.comment", "1"}, {"fold.cpp.comment.multiline", "0"}}, {L(B, B), L(B, B), L(B, B), L(B, B, W)}},
		FoldCase{"explicit_points", "//{\nx\n//}\n", {{"fold.comment", "1"}},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"explicit_points_switched_off", "//{\nx\n//}\n",
			{{"fold.comment", "1"}, {"fold.cpp.comment.explicit", "0"}}, {L(B, B), L(B, B), L(B, B), L(B, B, W)}},
		FoldCase{"user_markers", "// {{\nx\n// }}\n",
			{{"fold.comment", "1"}, {"fold.cpp.explicit.start", "{{"}, {"fold.cpp.explicit.end", "}}"}},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"user_markers_not_in_marker_comments", "//TODO: {{\nx\n//TODO: }}\n",
			{{"fold.comment", "1"}, {"fold.cpp.explicit.start", "{{"}, {"fold.cpp.explicit.end", "}}"}},
			{L(B, B), L(B, B), L(B, B), L(B, B, W)}},
		FoldCase{"user_markers_anywhere", "//TODO: {{\nx\n//TODO: }}\n",
			{{"fold.comment", "1"}, {"fold.cpp.explicit.start", "{{"}, {"fold.cpp.explicit.end", "}}"},
				{"fold.cpp.explicit.anywhere", "1"}},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"standard_points_anywhere", "x; //{\ny; //}\n", {{"fold.comment", "1"}, {"fold.cpp.explicit.anywhere", "1"}},
			{L(B, B + 1, H), L(B + 1, B), L(B, B, W)}},
		FoldCase{"preprocessor_not_folded_by_default", "#ifdef A\nx\n#endif\n", {},
			{L(B, B), L(B, B), L(B, B), L(B, B, W)}},
		FoldCase{"preprocessor", "#ifdef A\nx\n#else\ny\n#endif\n", {{"fold.preprocessor", "1"}},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B + 1), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"region", "# region r\nx\n#endregion\n", {{"fold.preprocessor", "1"}},
			{L(B, B + 1, H), L(B + 1, B + 1), L(B + 1, B), L(B, B, W)}},
		FoldCase{"inactive_code_folds", "#if 0\nf() {\n}\n#endif\n", {},
			{L(B, B), L(B, B + 1, H), L(B + 1, B), L(B, B), L(B, B, W)}},
		FoldCase{"no_final_line_end", "{\n}", {}, {L(B, B + 1, H), L(B + 1, B)}},
		FoldCase{"unbalanced_closing_braces_stay_in_range", manyClosingBraces.c_str(), {},
			{L(B, 0), L(0, 1, H), L(1, 1, W)}}));

// Without the "fold" property the brace changes nothing: each line, the empty last one included,
// keeps the base level with no flags.
TEST(CppFoldOff, LeavesLevelsAlone) {
	LexerPtr lexer = MakeCppLexer();
	LexerTestDocument doc("f() {\n}\n");
	doc.Colourise(lexer.get(), 0);
	for (int line = 0; line < doc.LineCount(); line++)
		EXPECT_EQ(doc.GetLevel(line), B);
}

}  // namespace
