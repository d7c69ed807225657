// Regular-expression searches of a document through the component's document search.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search_document.h"

namespace
{

constexpr FoundText kNone{-1, -1};

struct FindCase
{
	const char* name;
	std::string text;
	std::string pattern;
	int minPos;
	int maxPos; // -1: the end of the text
	int flags;
	FoundText expected;
};

class RegexFind : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(RegexFind, AnswersTheFirstMatchOfTheRange)
{
	const FindCase& c = GetParam();
	SearchDocument doc(c.text);
	const int maxPos = c.maxPos < 0 ? static_cast<int>(c.text.size()) : c.maxPos;
	EXPECT_EQ(doc.Find(c.pattern, c.minPos, maxPos, c.flags), c.expected) << c.name;
}

const int R = SCFIND_REGEXP;
const int RC = SCFIND_REGEXP | SCFIND_MATCHCASE;
const int NE = PCRERegexSearch::kNotEmptyAtStart;

INSTANTIATE_TEST_SUITE_P(Cases, RegexFind, ::testing::Values(
	// Ranges and direction.
	FindCase{"forward", "ab ab ab", "ab", 1, -1, R, {3, 2}},
	FindCase{"high to low reports the first match, not the nearest", "ab ab ab", "ab", 10, 0, R, {0, 2}},
	FindCase{"high to low inside the text", "ab ab ab", "ab", 7, 2, R, {3, 2}},
	FindCase{"equal ends find no non-empty match", "ab ab ab", "ab", 3, 3, R, kNone},
	FindCase{"range end clamped to the text", "xab", "ab", 0, 100, R, {1, 2}},
	FindCase{"negative range start clamped to 0", "ab", "ab", -5, 2, R, {0, 2}},
	FindCase{"match must end inside the range", "abc", "abc", 0, 2, R, kNone},
	// Line starts and ends.
	FindCase{"forward start at a line end keeps the line end", "ab\nxy", "\\n?x", 2, -1, R, {2, 2}},
	FindCase{"forward start at an empty line's end", "a\n\n\nb", "\\n", 2, -1, R, {2, 1}},
	FindCase{"forward start between CR and LF", "ab\r\nxy", "\\n?x", 3, -1, R, {3, 2}},
	FindCase{"^ at the next line's start", "ab\nxy", "^x", 2, -1, R, {3, 1}},
	FindCase{"high to low start at a line end stays", "ab\nxy", "\\n?x", 5, 2, R, {2, 2}},
	FindCase{"^ does not match in mid-line", "ab", "^b", 1, -1, R, kNone},
	FindCase{"^ matches at a later line start", "ab\nb", "^b", 1, -1, R, {3, 1}},
	FindCase{"$ not at a range end in mid-line", "ab b", "b$", 0, 2, R, kNone},
	FindCase{"$ before a line feed inside the range", "ab\nab b", "b$", 0, 5, R, {1, 1}},
	FindCase{"$ at the end of the text", "ab\nab", "b$", 3, -1, R, {4, 1}},
	FindCase{"look-behind sees the text before the start", "ab", "(?<=a)b", 1, -1, R, {1, 1}},
	// CR LF line ends.
	FindCase{"$ before CR LF", "ab\r\ncd\r\n", "d$", 0, -1, R, {5, 1}},
	FindCase{"$ before a lone CR", "ab\rcd", "b$", 0, -1, R, {1, 1}},
	FindCase{"^ after CR LF", "ab\r\ncd", "^c", 0, -1, R, {4, 1}},
	FindCase{"dot does not take a CR", "a\r\nb", "a.", 0, -1, R, kNone},
	// Empty matches are matches.
	FindCase{"lone ^", "abc", "^", 0, -1, R, {0, 0}},
	FindCase{"lone $", "abc", "$", 0, -1, R, {3, 0}},
	FindCase{"word boundary", "abc", "\\b", 0, -1, R, {0, 0}},
	FindCase{"look-ahead", "abc", "(?=a)", 0, -1, R, {0, 0}},
	FindCase{"x* finds the empty match first", "abx", "x*", 0, -1, R, {0, 0}},
	FindCase{"empty match at the range end", "ab", "$", 2, 2, R, {2, 0}},
	// The retry after an empty match: not empty, and where the empty one was.
	FindCase{"not empty at the start", "aab", "a*", 0, -1, R | NE, {0, 2}},
	FindCase{"not empty takes a longer lazy match", "ab", "a??", 0, -1, R | NE, {0, 1}},
	FindCase{"not empty and nothing there", "aab", "a*", 2, -1, R | NE, kNone},
	// A match could end before it starts: such patterns are refused.
	FindCase{"\\K in a look-ahead", "ab", "(?=ab\\K)", 0, -1, R, {PCRERegexSearch::kInvalidPattern, -1}},
	FindCase{"\\K in a look-behind", "ab", "(?<=\\Ka)b", 0, -1, R, {PCRERegexSearch::kInvalidPattern, -1}},
	// Case.
	FindCase{"case-sensitive", "a", "A", 0, -1, RC, kNone},
	FindCase{"caseless", "xa", "A", 0, -1, R, {1, 1}},
	FindCase{"caseless beyond ASCII", "x\xC3\xA9", "\xC3\x89", 0, -1, R, {1, 2}},
	FindCase{"case-sensitive beyond ASCII", "x\xC3\xA9", "\xC3\x89", 0, -1, RC, kNone},
	FindCase{"caseless Kelvin sign", "x\xE2\x84\xAA", "k", 0, -1, R, {1, 3}},
	// Classes know every script.
	FindCase{"\\w takes letters of every script", "h\xC3\xA9llo w", "\\w+", 0, -1, R, {0, 6}},
	FindCase{"\\b inside a word of another script", "\xC3\xA9" "cole", "\\bcole\\b", 0, -1, R, kNone},
	FindCase{"\\d takes digits of every script", "x\xD9\xA3", "\\d", 0, -1, R, {1, 2}},
	FindCase{"\\s takes a no-break space", "a\xC2\xA0" "b", "\\s", 0, -1, R, {1, 2}},
	FindCase{"\\W does not take a Cyrillic letter", "\xD0\x96!", "\\W", 0, -1, R, {2, 1}},
	// UTF-8.
	FindCase{"dot takes a whole character", "a\xC3\xA9" "c", "a.c", 0, -1, R, {0, 4}},
	FindCase{"repeated multi-byte character", "a\xC3\xA9\xC3\xA9 b", "\xC3\xA9+", 0, -1, R, {1, 4}},
	FindCase{"start inside a character moves past it", "\xC3\xA9" "a", ".", 1, -1, R, {2, 1}},
	FindCase{"four-byte character", "\xF0\x9F\x98\x80x", "\\x{1F600}", 0, -1, R, {0, 4}},
	FindCase{"whole word flag has no effect", "abc", "b", 0, -1, R | SCFIND_WHOLEWORD, {1, 1}},
	// Bytes that are not UTF-8: characters nothing matches, with matching going on around them.
	FindCase{"invalid byte before the match", "ab\xFF" "ab", "ab", 3, -1, R, {3, 2}},
	FindCase{"invalid byte after the range", "ab\xFF" "ab", "ab", 0, 2, R, {0, 2}},
	FindCase{"truncated character at the range end", "ab\xC3", "ab", 0, -1, R, {0, 2}},
	FindCase{"surrogate code point", "\xED\xA0\x80" "ab", "ab", 0, -1, R, {3, 2}},
	FindCase{"dot does not take an invalid byte", "a\xFF" "b", "a.b", 0, -1, R, kNone},
	FindCase{"negated class does not take an invalid byte", "a\xFF" "b", "a[^x]", 0, -1, R, kNone},
	FindCase{"no line start after an invalid byte", "\xFF" "a", "^a", 0, -1, R, kNone},
	FindCase{"no line end before an invalid byte", "a\xFF", "a$", 0, -1, R, kNone},
	FindCase{"look-behind does not reach across", "a\xFF" "b", "(?<=a.)b", 0, -1, R, kNone},
	FindCase{"word boundary at an invalid byte", "x\xFF" "ab", "\\bab", 0, -1, R, {2, 2}},
	FindCase{"search starting on an invalid byte", "\xFF\xFE" "ab", "ab", 0, -1, R, {2, 2}},
	FindCase{"search starting on an invalid byte, anchored", "\xFF" "ab", "ab", 0, -1, R | NE, kNone},
	FindCase{"line starts after the invalid byte's line", "\xFF\nab", "^ab", 0, -1, R, {2, 2}}
), [](const ::testing::TestParamInfo<FindCase>& info) { return "case" + std::to_string(info.index); });

// Reads its result as the component does: only on success is the length written.
TEST(RegexFindResult, LengthIsWrittenOnlyOnSuccess)
{
	SearchDocument doc("abc");
	int length = 1;
	EXPECT_EQ(doc.Get()->FindText(0, 3, "z", false, false, false, true, SCFIND_REGEXP, &length, nullptr), -1);
	EXPECT_EQ(length, 1);
}

TEST(RegexFindLimits, CatastrophicBacktrackingIsTooComplex)
{
	constexpr FoundText kTooComplex{PCRERegexSearch::kTooComplex, -1};
	// Without the step limit this would try about 2^40 ways to split the "a"s.
	SearchDocument doc(std::string(40, 'a') + "cb");
	EXPECT_EQ(doc.FindAll("(a+)+b"), kTooComplex);

	// A long line: the same pattern over 100,000 characters.
	SearchDocument longLine(std::string(100000, 'a') + "c\nab");
	EXPECT_EQ(longLine.FindAll("(a+)+b"), kTooComplex);
	// The usual example of a pattern that explodes: refused well before the match limit's time.
	SearchDocument dollar(std::string(40, 'a') + "b");
	EXPECT_EQ(dollar.FindAll("(a+)+$"), kTooComplex);
	// The limit does not stick: a cheap search on the same document still works.
	EXPECT_EQ(longLine.FindAll("b"), (FoundText{100003, 1}));
}

TEST(RegexFindLimits, LongButLinearMatchesAreFound)
{
	// A lazy repeat takes one step per character.
	SearchDocument lazy("x" + std::string(6000, '.') + "foo");
	EXPECT_EQ(lazy.FindAll("x.*?foo"), (FoundText{0, 6004}));
	SearchDocument longLine("a" + std::string(20000, 'b') + "z");
	EXPECT_EQ(longLine.FindAll("a.*?z"), (FoundText{0, 20002}));
	// Each start in the long word backtracks over the rest of it before the match after it.
	SearchDocument word(std::string(6000, 'w') + " end");
	EXPECT_EQ(word.FindAll("\\w+d"), (FoundText{6001, 3}));
}

// Patterns that repeat a group once per character keep one backtracking point per repeat: a
// matcher that keeps them on the machine stack had to refuse these texts.
std::string Repeat(const std::string& piece, int times)
{
	std::string text;
	for (int i = 0; i < times; ++i)
		text += piece;
	return text;
}

TEST(RegexFindLimits, RepeatedGroupsOverLongTextsAreFound)
{
	const int kMegabyte = 1000 * 1000;
	const std::string words = Repeat("word ", 2000);
	const struct {
		const char* pattern;
		std::string text;
		FoundText expected;
	} cases[] = {
		{"\"(?:[^\"\\\\]|\\\\.)*\"", "x = \"" + std::string(2600, 'a') + "\";", {4, 2602}},
		{"\"(?:[^\"\\\\]|\\\\.)*\"", "x = \"" + std::string(kMegabyte, 'a') + "\";", {4, kMegabyte + 2}},
		{"(?:a|b)+", Repeat("ab", 1300), {0, 2600}},
		{"(\\w+\\s?)+", words, {0, static_cast<int>(words.size())}},
		{"(?:ab)*c", Repeat("ab", 15000) + "c", {0, 30001}},
	};
	for (const auto& c : cases) {
		SearchDocument doc(c.text);
		EXPECT_EQ(doc.FindAll(c.pattern), c.expected) << c.pattern << " over " << c.text.size() << " bytes";
	}
}

TEST(RegexFindErrors, BadPatternIsReportedOnStandardOutputEachTime)
{
	SearchDocument doc("a(b");
	for (int attempt = 0; attempt < 2; ++attempt) {
		testing::internal::CaptureStdout();
		EXPECT_EQ(doc.FindAll("a(b"), (FoundText{-2, -1}));
		EXPECT_EQ(testing::internal::GetCapturedStdout(), " Error missing closing parenthesis \n");
	}
	// Another pattern compiles and matches again.
	testing::internal::CaptureStdout();
	EXPECT_EQ(doc.FindAll("a\\(b"), (FoundText{0, 3}));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(RegexFindErrors, InvalidUtf8PatternIsABadPattern)
{
	SearchDocument doc("ab");
	testing::internal::CaptureStdout();
	EXPECT_EQ(doc.FindAll("a\xFF"), (FoundText{-2, -1}));
	EXPECT_EQ(testing::internal::GetCapturedStdout().rfind(" Error ", 0), 0u);
}

TEST(RegexFindPattern, OnlyTheGivenLengthOfThePatternIsRead)
{
	SearchDocument doc("abX abY");
	// A pattern that is not zero-terminated: exactly its bytes, nothing after them.
	const std::string text = "abY";
	std::unique_ptr<char[]> pattern(new char[text.size()]);
	memcpy(pattern.get(), text.data(), text.size());
	int length = static_cast<int>(text.size());
	EXPECT_EQ(doc.Get()->FindText(0, 7, pattern.get(), false, false, false, true, SCFIND_REGEXP, &length, nullptr), 4);
	EXPECT_EQ(length, 3);

	// A shorter length cuts the pattern: "ab" matches at 0.
	length = 2;
	EXPECT_EQ(doc.Get()->FindText(0, 7, "abY", false, false, false, true, SCFIND_REGEXP, &length, nullptr), 0);
	EXPECT_EQ(length, 2);
}

// Searching repeatedly from the end of each match, as replace all and mark all do.
std::vector<FoundText> AllMatches(SearchDocument& doc, const std::string& pattern)
{
	std::vector<FoundText> matches;
	int position = 0;
	const int end = doc.Get()->Length();
	for (;;) {
		const FoundText found = doc.Find(pattern, position, end);
		if (found.position < 0)
			break;
		matches.push_back(found);
		position = static_cast<int>(found.position) + found.length;
	}
	return matches;
}

TEST(RegexFindSequence, WalksAllMatchesInOrder)
{
	// \w takes the letters of every script: the word "\xC3\xA9t\xC3\xA9" is one match.
	SearchDocument doc("one two\nthree \xC3\xA9t\xC3\xA9 four");
	const std::vector<FoundText> expected{{0, 3}, {4, 3}, {8, 5}, {14, 5}, {20, 4}};
	EXPECT_EQ(AllMatches(doc, "\\w+"), expected);
}

// Without the UTF-8 code page the component does not move range ends off the inside of a
// character: the search does, so that PCRE never starts or ends inside one.
TEST(RegexFindCodePage, RangeEndsInsideACharacter)
{
	SearchDocument doc("a\xC3\xA9" "b\xC3\xA9");
	doc.Get()->dbcsCodePage = 0;
	EXPECT_EQ(doc.FindAll("b"), (FoundText{3, 1}));
	EXPECT_EQ(doc.Find("a.", 0, 2), kNone);
	EXPECT_EQ(doc.Find("a", 0, 2), (FoundText{0, 1}));
	EXPECT_EQ(doc.Find("b", 2, 6), (FoundText{3, 1}));
	EXPECT_EQ(doc.Find("^.", 2, 6), kNone);
	EXPECT_EQ(doc.Find("a", 0, 3), (FoundText{0, 1}));

	// The same in text with bytes that are not UTF-8, where the range end may lie more than one
	// byte into a three-byte character.
	SearchDocument mixed("\xFF\xE9\x9B\x9B\xFF");
	mixed.Get()->dbcsCodePage = 0;
	EXPECT_EQ(mixed.Find(".+", 1, 3), kNone);
	EXPECT_EQ(mixed.Find(".+", 1, 4), (FoundText{1, 3}));
}

// The text between searches changes; each search must see the text as it is now.
TEST(RegexFindAfterEdits, InvalidTextInsertedSplitsTheText)
{
	SearchDocument doc("abc abc");
	EXPECT_EQ(doc.FindAll("abc"), (FoundText{0, 3}));
	doc.Insert(1, "\xFF");
	EXPECT_EQ(doc.FindAll("abc"), (FoundText{5, 3}));
	EXPECT_EQ(doc.FindAll("a.bc"), kNone);
	doc.Delete(1, 1);
	EXPECT_EQ(doc.FindAll("abc"), (FoundText{0, 3}));
}

TEST(RegexFindAfterEdits, InvalidTextRemovedOrReplacedIsSearchedAgain)
{
	SearchDocument doc("x\xFF" "abc");
	EXPECT_EQ(doc.FindAll(".abc"), kNone);
	doc.Delete(1, 1);
	EXPECT_EQ(doc.FindAll(".abc"), (FoundText{0, 4}));

	// Cutting a character in two, then joining it again.
	SearchDocument split("\xC3\xA9\xC3\xA9 abc");
	EXPECT_EQ(split.FindAll("^.+ abc"), (FoundText{0, 8}));
	split.Delete(2, 1);
	EXPECT_EQ(split.FindAll("^.+ abc"), kNone);
	EXPECT_EQ(split.FindAll("abc"), (FoundText{4, 3}));
	split.Insert(2, "\xC3");
	EXPECT_EQ(split.FindAll("^.+ abc"), (FoundText{0, 8}));
}

TEST(RegexFindAfterEdits, UndoRestoresWhatWasSearchable)
{
	SearchDocument doc("abc");
	EXPECT_EQ(doc.FindAll("^a"), (FoundText{0, 1}));
	doc.Insert(0, "\xFF");
	EXPECT_EQ(doc.FindAll("^a"), kNone);
	doc.Get()->Undo();
	EXPECT_EQ(doc.FindAll("^a"), (FoundText{0, 1}));
	doc.Get()->Redo();
	EXPECT_EQ(doc.FindAll("^a"), kNone);
}

} // namespace
