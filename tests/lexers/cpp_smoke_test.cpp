/*
 * Lexes one line of C and checks a comment's style and fault count.
 */
#include <gtest/gtest.h>

#include "CppLexerFixture.h"

TEST(CppLexerSmoke, StylesEveryByte) {
	LexedText t("int x = 1; // c\n");
	EXPECT_EQ(t.StyleOf("// c"), SCE_C_COMMENTLINE);
	EXPECT_EQ(t.doc.StylingFaults(), 0);
}
