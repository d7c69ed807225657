// The program's C/C++ lexer as the editing component sees it: module records, properties and
// word lists.
#include <gtest/gtest.h>

#include <cstring>

#include "CppLexerFixture.h"

namespace {

// Newline-separated names compared as one string with PropertyNames(), so their order and
// separators are part of what is checked.
const char *const propertyNames =
	"styling.within.preprocessor\nlexer.cpp.allow.dollars\nlexer.cpp.track.preprocessor\n"
	"lexer.cpp.update.preprocessor\nlexer.cpp.triplequoted.strings\nlexer.cpp.hashquoted.strings\n"
	"fold\nfold.cpp.syntax.based\nfold.comment\nfold.cpp.comment.multiline\nfold.cpp.comment.explicit\n"
	"fold.cpp.explicit.start\nfold.cpp.explicit.end\nfold.cpp.explicit.anywhere\nfold.preprocessor\n"
	"fold.compact\nfold.at.else";

const char *const wordListDescriptions =
	"Primary keywords and identifiers\nSecondary keywords and identifiers\nDocumentation comment keywords\n"
	"Global classes and typedefs\nPreprocessor definitions";

TEST(CppModules, RecordsNameIdsAndStyleBits) {
	struct {
		// Held by reference, so each entry names the global module record itself.
		const Scintilla::LexerModule &module;
		int id;
		const char *name;
	} modules[] = {{lmCPP, SCLEX_CPP, "cpp"}, {lmCPPNoCase, SCLEX_CPPNOCASE, "cppnocase"}};
	for (const auto &m : modules) {
		EXPECT_EQ(m.module.GetLanguage(), m.id);
		EXPECT_STREQ(m.module.languageName, m.name);
		// Both the case-sensitive and the no-case module ask for 8 style bits and five word lists.
		EXPECT_EQ(m.module.GetStyleBitsNeeded(), 8);
		ASSERT_EQ(m.module.GetNumWordLists(), 5);
		EXPECT_STREQ(m.module.GetWordListDescription(2), "Documentation comment keywords");
		LexerPtr lexer(m.module.Create());
		ASSERT_TRUE(lexer);
		EXPECT_EQ(lexer->Version(), Scintilla::lvOriginal);
		// PrivateCall is expected to answer nullptr whatever pointer it is given.
		EXPECT_EQ(lexer->PrivateCall(1, lexer.get()), nullptr);
		EXPECT_STREQ(lexer->DescribeWordListSets(), wordListDescriptions);
	}
}

TEST(CppProperties, NamesTypesAndDescriptions) {
	LexerPtr lexer = MakeCppLexer();
	EXPECT_STREQ(lexer->PropertyNames(), propertyNames);
	EXPECT_EQ(lexer->PropertyType("fold"), SC_TYPE_BOOLEAN);
	EXPECT_EQ(lexer->PropertyType("fold.cpp.explicit.start"), SC_TYPE_STRING);
	// An unknown name still reports the boolean type, while DescribeProperty answers "" for it.
	EXPECT_EQ(lexer->PropertyType("no.such.property"), SC_TYPE_BOOLEAN);
	EXPECT_STREQ(lexer->DescribeProperty("lexer.cpp.allow.dollars"),
		"Set to 0 to disallow the '$' character in identifiers with the cpp lexer.");
	EXPECT_STREQ(lexer->DescribeProperty("fold.at.else"),
		"This option enables C++ folding on a \"} else {\" line of an if statement.");
	EXPECT_STREQ(lexer->DescribeProperty("fold"), "");
	EXPECT_STREQ(lexer->DescribeProperty("no.such.property"), "");
}

// PropertySet answers 0 when the stored value changes and -1 otherwise, unknown keys included. The
// steps run in order on one lexer, each depending on the value the earlier ones left: "fold"
// starts at 0, so "0" and "none" change nothing, "7 apples" turns it on, and "1" then keeps it on.
TEST(CppProperties, SetAnswersWhetherAnythingChanged) {
	LexerPtr lexer = MakeCppLexer();
	const struct {
		const char *key;
		const char *value;
		int expected;
	} steps[] = {
		{"no.such.property", "1", -1},
		{"fold", "0", -1},        // the default
		{"fold", "none", -1},     // no leading number reads as 0
		{"fold", "7 apples", 0},  // any other number is on
		{"fold", "1", -1},
		{"lexer.cpp.allow.dollars", "1", -1},
		{"lexer.cpp.allow.dollars", "0", 0},
		{"fold.cpp.explicit.start", "", -1},
		{"fold.cpp.explicit.start", "{{", 0},
		{"fold.cpp.explicit.start", "{{", -1},
	};
	for (const auto &step : steps)
		EXPECT_EQ(lexer->PropertySet(step.key, step.value), step.expected) << step.key << "=" << step.value;
}

TEST(CppWordLists, SetAnswersWhetherTheListChanged) {
	LexerPtr lexer = MakeCppLexer();
	// Indexes outside 0..4 answer -1, as does an empty list at first.
	EXPECT_EQ(lexer->WordListSet(5, "x"), -1);
	EXPECT_EQ(lexer->WordListSet(-1, "x"), -1);
	EXPECT_EQ(lexer->WordListSet(0, ""), -1);
	EXPECT_EQ(lexer->WordListSet(0, "int char"), 0);
	// Lists are compared by their words, so a new order or extra spaces count as no change.
	EXPECT_EQ(lexer->WordListSet(0, "char  int"), -1);  // the same words
	EXPECT_EQ(lexer->WordListSet(4, "A=1"), 0);
	EXPECT_EQ(lexer->WordListSet(4, "A=1"), -1);
}

// Word list 4: NAME=value, NAME alone meaning 1, either side of '=' may be empty.
TEST(CppWordLists, StartDefinitionsFromListFour) {
	LexerPtr lexer = MakeCppLexer();
	// "A=5 B C= =D" gives A the value 5, B the value 1, C an empty value, and an entry with an
	// empty name.
	lexer->WordListSet(4, "A=5 B C= =D");
	LexerTestDocument doc("#if A == 5 && B == 1\na\n#endif\n#ifdef C\nb\n#endif\n#if C\nc\n#endif\n");
	doc.Colourise(lexer.get(), 0);
	// find gives the newline before each letter; adding 1 moves to the letter itself.
	for (const char *name : {"\na\n", "\nb\n"})
		EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find(name)) + 1), SCE_C_IDENTIFIER) << name;
	// C's empty value is a token of its own, which counts as false.
	EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find("\nc\n")) + 1), SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG);
}

}  // namespace
