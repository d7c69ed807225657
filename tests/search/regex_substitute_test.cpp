// Replacement texts expanded against the last regular-expression match of a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "search_document.h"

namespace
{

struct SubstituteCase
{
	const char* name;
	std::string text;
	std::string pattern;
	std::string replacement;
	// Compared with what SearchDocument::Substitute returns. It gives the literal "<null>" when
	// the component hands back no text, and a case expecting that also expects a length of zero.
	std::string expected; // "<null>": abandoned
};

class RegexSubstitute : public ::testing::TestWithParam<SubstituteCase>
{
};

// The whole document is searched first so the component holds a last match, and only then is the
// replacement expanded. The ASSERT_GE stops a case whose pattern found nothing, since its
// expansion would describe no match.
TEST_P(RegexSubstitute, ExpandsTheReplacement)
{
	const SubstituteCase& c = GetParam();
	SearchDocument doc(c.text);
	ASSERT_GE(doc.FindAll(c.pattern).position, 0) << c.name;
	// Starts at -1 so the check below shows that Substitute really wrote the length.
	int length = -1;
	EXPECT_EQ(doc.Substitute(c.replacement, &length), c.expected) << c.name;
	// Zero for an abandoned case, otherwise the byte count of the expected text, e.g. 4 for
	// "cdab".
	EXPECT_EQ(length, c.expected == "<null>" ? 0 : static_cast<int>(c.expected.size())) << c.name;
}

// Worked example: "(ab)(cd)" over "abcd" sets group 1 to "ab" and group 2 to "cd", so "\\2\\1"
// gives "cdab". A group that took no part adds nothing, while a number past the last group
// abandons the whole replacement.
INSTANTIATE_TEST_SUITE_P(Groups, RegexSubstitute, ::testing::Values(
	SubstituteCase{"groups in order", "abcd", "(ab)(cd)", "\\2\\1", "cdab"},
	SubstituteCase{"whole match", "xhello", "hel+o", "[\\0]", "[hello]"},
	SubstituteCase{"group past the last one abandons", "ab", "(a)(b)", "x\\3", "<null>"},
	SubstituteCase{"group that did not take part adds nothing", "b", "(a)?(b)", "[\\1]\\2", "[]b"},
	SubstituteCase{"group that did not take part, numbered last, adds nothing", "a", "(a)(b)?", "[\\1\\2]", "[a]"},
	SubstituteCase{"alternative that did not take part adds nothing", "b", "(a)|(b)", "[\\1\\2]", "[b]"},
	SubstituteCase{"optional group of a key without a value", "y;", "(\\w+)(?:=(\\d+))?", "\\1:\\2", "y:"},
	SubstituteCase{"group in a look-behind", "ab", "(?<=(a))b", "\\1\\0", "ab"},
	SubstituteCase{"multi-byte group", "x\xC3\xA9y", "x(.)y", "<\\1>", "<\xC3\xA9>"}
));

INSTANTIATE_TEST_SUITE_P(CaseEscapes, RegexSubstitute, ::testing::Values(
	SubstituteCase{"upper all then end", "abcd", "(ab)(cd)", "\\U\\1\\E-\\2", "AB-cd"},
	SubstituteCase{"upper next on a group", "hello", "hello", "\\u\\0", "Hello"},
	SubstituteCase{"lower all on a group", "ABC", "ABC", "\\L\\0", "abc"},
	SubstituteCase{"lower next on a group", "ABC", "ABC", "\\l\\0", "aBC"},
	SubstituteCase{"upper next on plain text", "a", "a", "\\uabc", "Abc"},
	SubstituteCase{"upper all on plain text", "a", "a", "\\Uab\\Ecd", "ABcd"},
	SubstituteCase{"upper next before lower all capitalises", "hELLO", "\\w+", "\\u\\L\\0", "Hello"},
	SubstituteCase{"upper next after lower all capitalises", "hELLO", "\\w+", "\\L\\u\\0", "Hello"},
	SubstituteCase{"lower next before upper all", "Hello", "\\w+", "\\l\\U\\0", "hELLO"},
	SubstituteCase{"upper next then lower all on plain text", "a", "a", "\\L\\uHELLO", "Hello"},
	SubstituteCase{"upper next is used up by an empty group", "b", "(x?)(b)", "\\u\\1\\2", "b"},
	SubstituteCase{"unset group leaves upper next pending", "b", "(a)?(b)", "\\u\\1\\2", "B"},
	SubstituteCase{"upper next on a non-ASCII character", "a", "a", "\\u\xC3\xA9" "a", "\xC3\x89" "a"},
	SubstituteCase{"upper all on letters of every script", "a", "a", "\\U\xC3\xA9" "a1", "\xC3\x89" "A1"},
	SubstituteCase{"upper all on a non-ASCII group", "\xC3\xA9", "\xC3\xA9", "\\U\\0", "\xC3\x89"},
	SubstituteCase{"upper all on Greek", "\xCE\xB1\xCE\xB2", "\\w+", "\\U\\0", "\xCE\x91\xCE\x92"},
	SubstituteCase{"lower next on Cyrillic", "\xD0\x96\xD0\xA3", "\\w+", "\\l\\0", "\xD0\xB6\xD0\xA3"},
	SubstituteCase{"escaped characters are not cased", "a", "a", "\\U\\n\\qx", "\nqX"}
));

// \x takes exactly two hex digits, and values 0x80 to 0xFF come out as two UTF-8 bytes, e.g. 0xe9
// gives C3 A9. With a non-hex digit or too few digits, the escape yields a plain "x" and the rest
// is copied as it stands.
INSTANTIATE_TEST_SUITE_P(CharacterEscapes, RegexSubstitute, ::testing::Values(
	SubstituteCase{"tab", "a", "a", "x\\ty", "x\ty"},
	SubstituteCase{"line ends", "a", "a", "\\r\\n", "\r\n"},
	SubstituteCase{"backslash", "a", "a", "\\\\1", "\\1"},
	SubstituteCase{"dollar", "a", "a", "\\$5", "$5"},
	SubstituteCase{"hex below 0x80", "a", "a", "\\x41\\x7a", "Az"},
	SubstituteCase{"hex 0x80 to 0xFF in UTF-8", "a", "a", "\\xe9\\xFF", "\xC3\xA9\xC3\xBF"},
	SubstituteCase{"hex with a non-hex character", "a", "a", "\\xg1", "xg1"},
	SubstituteCase{"hex with one digit at the end", "a", "a", "\\x4", "x4"},
	SubstituteCase{"hex at the very end", "a", "a", "\\x", "x"},
	SubstituteCase{"other escaped character", "a", "a", "\\q", "q"},
	SubstituteCase{"escaped multi-byte character", "a", "a", "\\\xC3\xA9", "\xC3\xA9"},
	SubstituteCase{"backslash at the very end", "a", "a", "ab\\", "ab\\"},
	SubstituteCase{"code point beyond U+10FFFF dropped", "a", "a", "x\xF4\x90\x80\x80y", "xy"},
	SubstituteCase{"stray continuation byte kept", "a", "a", "x\x80y", "x\x80y"}
));

// A failed search clears the last match: a group reference then abandons, while a replacement
// without references still comes back as written.
TEST(RegexSubstituteAfterFailedSearch, GroupReferencesAreAbandoned)
{
	SearchDocument doc("abc");
	ASSERT_EQ(doc.FindAll("(b)").position, 1);
	ASSERT_LT(doc.FindAll("(z)").position, 0);
	EXPECT_EQ(doc.Substitute("\\0"), "<null>");
	EXPECT_EQ(doc.Substitute("plain"), "plain");
}

TEST(RegexSubstituteTags, GroupTextIsZeroTerminated)
{
	// The component copies a group's text with its terminating zero.
	SearchDocument doc("key=value");
	ASSERT_EQ(doc.FindAll("(\\w+)=(\\w+)").position, 0);
	int length = 2;
	// Called on the document directly to see the raw pointer; EXPECT_STREQ reads up to the zero,
	// so it also checks that one follows the five bytes of "value".
	const char* tag = doc.Get()->SubstituteByPosition("\\2", &length);
	ASSERT_NE(tag, nullptr);
	EXPECT_EQ(length, 5);
	EXPECT_STREQ(tag, "value");
}

TEST(RegexSubstituteBounds, ReplacementIsReadOnlyUpToItsLength)
{
	SearchDocument doc("ab");
	ASSERT_EQ(doc.FindAll("(a)").position, 0);
	// Exactly sized buffers without a terminating zero, each ending in an unfinished escape
	// or character.
	for (const std::string& text : {std::string("x\\"), std::string("\\x4"), std::string("a\xC3"),
		     std::string("\xF0\x9F\x98"), std::string("\\1\\")}) {
		// Heap buffers exactly the text's size, so a read past the given length would leave the
		// allocation; each result must still be non-empty and zero-terminated at result[length].
		std::unique_ptr<char[]> buffer(new char[text.size()]);
		memcpy(buffer.get(), text.data(), text.size());
		int length = static_cast<int>(text.size());
		const char* result = doc.Get()->SubstituteByPosition(buffer.get(), &length);
		ASSERT_NE(result, nullptr) << text;
		EXPECT_GE(length, 1) << text;
		EXPECT_EQ(result[length], '\0') << text;
	}
}

// Groups keep the text of the match they came from, even when the document changes (or its
// storage moves) between the search and the replacement.
TEST(RegexSubstituteAfterEdits, GroupsKeepTheMatchedText)
{
	SearchDocument doc("xx abbbc yy");
	ASSERT_EQ(doc.FindAll("a(b+)c").position, 3);
	doc.Delete(0, doc.Get()->Length());
	doc.Insert(0, std::string(100000, 'z'));
	// "bbb" is group 1 and "abbbc" the whole match from before the edits, although the document
	// now holds only 'z'.
	EXPECT_EQ(doc.Substitute("\\1-\\0"), "bbb-abbbc");
}

TEST(RegexSubstituteAfterEdits, ReplacingTheMatchUsesItsGroups)
{
	SearchDocument doc("name: value");
	const FoundText found = doc.FindAll("(\\w+): (\\w+)");
	ASSERT_EQ(found, (FoundText{0, 11}));
	const std::string replacementText = "\\2=\\u\\1";
	int length = static_cast<int>(replacementText.size());
	const char* replacement = doc.Get()->SubstituteByPosition(replacementText.c_str(), &length);
	ASSERT_NE(replacement, nullptr);
	const std::string text(replacement, static_cast<size_t>(length));
	doc.Delete(0, found.length);
	doc.Insert(0, text);
	EXPECT_EQ(doc.Get()->Length(), 10);
	EXPECT_EQ(doc.FindAll("value=Name"), (FoundText{0, 10}));
}

} // namespace
