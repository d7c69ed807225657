// Preparation of find and replace texts: the two escape rules and the search flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchOptions.h"

#include "Scintilla.h"

namespace {

// One case of preparation: the text as typed, the two switches, and the bytes expected afterwards.
// The expected length is taken from `prepared.size()`, so a case whose escape yields a zero byte
// lists only the bytes before that zero.
struct PrepareCase {
	const char* text;
	bool useEscapes;
	bool regExp;
	std::string prepared;
};

std::ostream& operator<<(std::ostream& out, const PrepareCase& c) {
	return out << "'" << c.text << "' escapes " << c.useEscapes << " regExp " << c.regExp;
}

class PrepareSearchTextTest : public ::testing::TestWithParam<PrepareCase> {};

// PrepareSearchText rewrites the string in place and answers the new length. A zero byte written
// by an escape cuts the string there, so the string and the length both stop before it.
TEST_P(PrepareSearchTextTest, RewritesTheTextAndAnswersItsLength) {
	const PrepareCase& c = GetParam();
	std::string text = c.text;
	const Int32 length = PrepareSearchText(text, c.useEscapes, c.regExp);
	EXPECT_EQ(text, c.prepared);
	EXPECT_EQ(length, static_cast<Int32>(c.prepared.size()));
}

// With escapes on and no regular expression, every backslash sequence is rewritten. "\\777" is
// 511, and 511 modulo 256 is 255, so it yields 0xFF.
const std::vector<PrepareCase> kPlainEscapes = {
	{"\\a", true, false, "\x07"},
	{"\\b", true, false, "\x08"},
	{"\\f", true, false, "\x0C"},
	{"\\n", true, false, "\n"},
	{"\\r", true, false, "\r"},
	{"\\t", true, false, "\t"},
	{"\\v", true, false, "\x0B"},
	{"x\\ty\\nz", true, false, "x\ty\nz"},
	// Octal: one to three digits, as many as follow, modulo 256.
	{"\\101", true, false, "A"},
	{"\\1012", true, false, "A2"},
	{"\\7", true, false, "\x07"},
	{"\\12x", true, false, "\nx"},
	{"\\18", true, false, "\x01" "8"},
	{"\\777", true, false, "\xFF"},
	{"a\\400b", true, false, "a"},  // 256 modulo 256 is a zero byte, which ends the text
	{"\\0", true, false, ""},
	// Hexadecimal: one or two digits.
	{"\\x41\\x42", true, false, "AB"},
	{"\\x41Z", true, false, "AZ"},
	{"\\x414", true, false, "A4"},
	{"\\x4", true, false, "\x04"},
	{"\\xfF", true, false, "\xFF"},
	{"ab\\xZ", true, false, "ab"},  // no digit: a zero byte
	// Anything else stands for itself.
	{"\\\\", true, false, "\\"},
	{"\\q\\.", true, false, "q."},
	{"\\\\n", true, false, "\\n"},
	{"ab\\", true, false, "ab"},  // a backslash at the very end: a zero byte
	{"caf\xC3\xA9\\t", true, false, "caf\xC3\xA9\t"},
};

// With a regular expression, only a backslash followed by exactly three octal digits is rewritten.
// Any other sequence, "\\n" included, stays as typed for the pattern to read. For example, "\\077"
// is 63, which is '?'.
const std::vector<PrepareCase> kRegexEscapes = {
	{"\\012", true, true, "\n"},
	{"a\\0123", true, true, "a\n3"},
	{"\\077\\060", true, true, "?0"},
	{"\\n", true, true, "\\n"},
	{"\\t\\x41\\101", true, true, "\\t\\x41\\101"},
	{"\\01", true, true, "\\01"},    // three characters only
	{"\\018", true, true, "\\018"},  // 8 is no octal digit
	{"\\\\012", true, true, "\\\n"}, // a doubled backslash is not seen as one
	{"x\\000y", true, true, "x"},
};

// With escapes off nothing is rewritten, even for a regular expression. An empty text stays empty,
// with length 0.
const std::vector<PrepareCase> kUnchanged = {
	{"", true, false, ""},
	{"", false, true, ""},
	{"\\t\\x41", false, false, "\\t\\x41"},
	{"\\012", false, true, "\\012"},
	{"plain", true, false, "plain"},
};

// All three tables run through the same parameterized test. The first argument of each
// instantiation prefixes the generated test names.
INSTANTIATE_TEST_SUITE_P(UnescapeString, PrepareSearchTextTest, ::testing::ValuesIn(kPlainEscapes));
INSTANTIATE_TEST_SUITE_P(UnescapeOctalPairs, PrepareSearchTextTest, ::testing::ValuesIn(kRegexEscapes));
INSTANTIATE_TEST_SUITE_P(WithoutEscapes, PrepareSearchTextTest, ::testing::ValuesIn(kUnchanged));

// The count covers every byte written, including a zero written by an escape, but not the
// terminator. "ab\\xZcd" gives a, b, zero, Z, c, d: six bytes. The buffer is read as six raw bytes
// because a C string would stop at the zero.
TEST(UnescapeTest, AnswersTheBytesWrittenIncludingAnEndingZero) {
	char hex[] = "ab\\xZcd";
	EXPECT_EQ(UnescapeString(hex), 6);
	EXPECT_EQ(std::string(hex, 6), std::string("ab\0Zcd", 6));

	char octal[] = "\\012\\012";
	EXPECT_EQ(UnescapeOctalPairs(octal), 2);
	EXPECT_STREQ(octal, "\n\n");
}

// Only wholeWord, matchCase and regExp set SCFIND bits. Direction, wrap, escapes and the selection
// options add nothing, each flag adding its own bit.
TEST(SearchFlagsTest, OnlyWholeWordMatchCaseAndRegExp) {
	SearchOptions options;
	options.searchDown = true;
	options.wrap = true;
	options.useEscapes = true;
	options.keepSelection = true;
	options.inSelection = true;
	EXPECT_EQ(BuildSearchFlags(options), 0);
	options.wholeWord = true;
	EXPECT_EQ(BuildSearchFlags(options), SCFIND_WHOLEWORD);
	options.matchCase = true;
	EXPECT_EQ(BuildSearchFlags(options), SCFIND_WHOLEWORD | SCFIND_MATCHCASE);
	options.regExp = true;
	EXPECT_EQ(BuildSearchFlags(options), SCFIND_WHOLEWORD | SCFIND_MATCHCASE | SCFIND_REGEXP);
}

// A default-constructed SearchOptions searches down with wrap, over the whole text, with every
// other switch off and both texts empty.
TEST(SearchOptionsTest, StartsSearchingDownWithWrapAndEverythingElseOff) {
	const SearchOptions options;
	EXPECT_TRUE(options.searchDown);
	EXPECT_TRUE(options.wrap);
	EXPECT_FALSE(options.wholeWord || options.matchCase || options.regExp || options.found || options.useEscapes
		|| options.keepSelection || options.inSelection);
	EXPECT_EQ(options.searchIn, SearchInWholeText);
	EXPECT_TRUE(options.findText.empty());
	EXPECT_TRUE(options.replaceText.empty());
}

}  // namespace
