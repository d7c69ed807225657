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

TEST_P(RegexFind, AnswersTheFirstNonEmptyMatchOfTheRange)
{
	const FindCase& c = GetParam();
	SearchDocument doc(c.text);
	const int maxPos = c.maxPos < 0 ? static_cast<int>(c.text.size()) : c.maxPos;
	EXPECT_EQ(doc.Find(c.pattern, c.minPos, maxPos, c.flags), c.expected) << c.name;
}

const int R = SCFIND_REGEXP;
const int RC = SCFIND_REGEXP | SCFIND_MATCHCASE;

INSTANTIATE_TEST_SUITE_P(Cases, RegexFind, ::testing::Values(
	// Ranges and direction.
	FindCase{"forward", "ab ab ab", "ab", 1, -1, R, {3, 2}},
	FindCase{"high to low reports the first match, not the nearest", "ab ab ab", "ab", 10, 0, R, {0, 2}},
	FindCase{"high to low inside the text", "ab ab ab", "ab", 7, 2, R, {3, 2}},
	FindCase{"equal ends never match", "ab ab ab", "ab", 3, 3, R, kNone},
	FindCase{"range end clamped to the text", "xab", "ab", 0, 100, R, {1, 2}},
	FindCase{"negative range start clamped to 0", "ab", "ab", -5, 2, R, {0, 2}},
	FindCase{"match must end inside the range", "abc", "abc", 0, 2, R, kNone},
	// Line starts and ends.
	FindCase{"forward start at a line end moves to the next line", "ab\nxy", "\\n?x", 2, -1, R, {3, 1}},
	FindCase{"forward start between CR and LF", "ab\r\nxy", "\\n?x", 3, -1, R, {4, 1}},
	FindCase{"^ at the line a forward start moved to", "ab\nxy", "^x", 2, -1, R, {3, 1}},
	FindCase{"high to low start at a line end stays", "ab\nxy", "\\n?x", 5, 2, R, {2, 2}},
	FindCase{"^ does not match in mid-line", "ab", "^b", 1, -1, R, kNone},
	FindCase{"^ matches at a later line start", "ab\nb", "^b", 1, -1, R, {3, 1}},
	FindCase{"$ not at a range end in mid-line", "ab b", "b$", 0, 2, R, kNone},
	FindCase{"$ before a line feed inside the range", "ab\nab b", "b$", 0, 5, R, {1, 1}},
	FindCase{"$ at the end of the text", "ab\nab", "b$", 3, -1, R, {4, 1}},
	FindCase{"look-behind sees the text before the start", "ab", "(?<=a)b", 1, -1, R, {1, 1}},
	// Empty first matches count as no match.
	FindCase{"lone ^", "abc", "^", 0, -1, R, kNone},
	FindCase{"lone $", "abc", "$", 0, -1, R, kNone},
	FindCase{"word boundary", "abc", "\\b", 0, -1, R, kNone},
	FindCase{"look-ahead", "abc", "(?=a)", 0, -1, R, kNone},
	FindCase{"x* finds the empty match first", "abx", "x*", 0, -1, R, kNone},
	FindCase{"\\K in a look-ahead ends a match before its start", "ab", "(?=ab\\K)", 0, -1, R, kNone},
	// Case.
	FindCase{"case-sensitive", "a", "A", 0, -1, RC, kNone},
	FindCase{"caseless", "xa", "A", 0, -1, R, {1, 1}},
	FindCase{"caseless beyond ASCII", "x\xC3\xA9", "\xC3\x89", 0, -1, R, {1, 2}},
	FindCase{"case-sensitive beyond ASCII", "x\xC3\xA9", "\xC3\x89", 0, -1, RC, kNone},
	// UTF-8.
	FindCase{"dot takes a whole character", "a\xC3\xA9" "c", "a.c", 0, -1, R, {0, 4}},
	FindCase{"repeated multi-byte character", "a\xC3\xA9\xC3\xA9 b", "\xC3\xA9+", 0, -1, R, {1, 4}},
	FindCase{"start inside a character moves past it", "\xC3\xA9" "a", ".", 1, -1, R, {2, 1}},
	FindCase{"four-byte character", "\xF0\x9F\x98\x80x", "\\x{1F600}", 0, -1, R, {0, 4}},
	FindCase{"whole word flag has no effect", "abc", "b", 0, -1, R | SCFIND_WHOLEWORD, {1, 1}},
	// Text that is not valid UTF-8 before the range end.
	FindCase{"invalid byte before the match", "ab\xFF" "ab", "ab", 3, -1, R, kNone},
	FindCase{"invalid byte after the range", "ab\xFF" "ab", "ab", 0, 2, R, {0, 2}},
	FindCase{"truncated character at the range end", "ab\xC3", "ab", 0, -1, R, kNone},
	FindCase{"surrogate code point", "\xED\xA0\x80" "ab", "ab", 0, -1, R, kNone}
), [](const ::testing::TestParamInfo<FindCase>& info) { return "case" + std::to_string(info.index); });

// Reads its result as the component does: only on success is the length written.
TEST(RegexFindResult, LengthIsWrittenOnlyOnSuccess)
{
	SearchDocument doc("abc");
	int length = 1;
	EXPECT_EQ(doc.Get()->FindText(0, 3, "z", false, false, false, true, SCFIND_REGEXP, &length, nullptr), -1);
	EXPECT_EQ(length, 1);
}

TEST(RegexFindLimits, CatastrophicBacktrackingAnswersNoMatch)
{
	// Without the step limit this would try about 2^40 ways to split the "a"s.
	SearchDocument doc(std::string(40, 'a'));
	EXPECT_EQ(doc.FindAll("(a+)+b"), kNone);

	// A long line: the same pattern over 100,000 characters.
	SearchDocument longLine(std::string(100000, 'a') + "\nab");
	EXPECT_EQ(longLine.FindAll("(a+)+b"), kNone);
}

TEST(RegexFindLimits, MatchThatNeedsTooManyStepsIsNotReported)
{
	// A lazy repeat takes one step per character: short lines match, a long one is cut off.
	SearchDocument shortLine("a" + std::string(100, 'b') + "z");
	EXPECT_EQ(shortLine.FindAll("a.*?z"), (FoundText{0, 102}));

	SearchDocument longLine("a" + std::string(20000, 'b') + "z");
	EXPECT_EQ(longLine.FindAll("a.*?z"), kNone);
	// The limit does not stick: a cheap search on the same document still works.
	EXPECT_EQ(longLine.FindAll("z"), (FoundText{20001, 1}));
}

TEST(RegexFindErrors, BadPatternIsReportedOnStandardOutputEachTime)
{
	SearchDocument doc("a(b");
	for (int attempt = 0; attempt < 2; ++attempt) {
		testing::internal::CaptureStdout();
		EXPECT_EQ(doc.FindAll("a(b"), (FoundText{-2, -1}));
		EXPECT_EQ(testing::internal::GetCapturedStdout(), " Error missing ) \n");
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
	// \w is ASCII only: of the word "\xC3\xA9t\xC3\xA9" it takes the "t" alone.
	SearchDocument doc("one two\nthree \xC3\xA9t\xC3\xA9 four");
	const std::vector<FoundText> expected{{0, 3}, {4, 3}, {8, 5}, {16, 1}, {20, 4}};
	EXPECT_EQ(AllMatches(doc, "\\w+"), expected);
}

// The text between searches changes; each search must see the text as it is now.
// Without the UTF-8 code page the component does not move range ends off the inside of a
// character: a range that cuts one is not valid UTF-8, even after the whole text was found
// valid.
TEST(RegexFindCodePage, RangeEndsInsideACharacter)
{
	SearchDocument doc("a\xC3\xA9" "b\xC3\xA9");
	doc.Get()->dbcsCodePage = 0;
	EXPECT_EQ(doc.FindAll("b"), (FoundText{3, 1}));
	EXPECT_EQ(doc.Find("a", 0, 2), kNone);
	EXPECT_EQ(doc.Find("b", 2, 6), kNone);
	EXPECT_EQ(doc.Find("b", 3, 6), (FoundText{3, 1}));
	EXPECT_EQ(doc.Find("a", 0, 3), (FoundText{0, 1}));
}

TEST(RegexFindAfterEdits, InvalidTextInsertedBeforeAMatchHidesIt)
{
	SearchDocument doc("abc abc");
	EXPECT_EQ(doc.Find("abc", 4, 7), (FoundText{4, 3}));
	doc.Insert(1, "\xFF");
	EXPECT_EQ(doc.Find("abc", 5, 8), kNone);
	doc.Delete(1, 1);
	EXPECT_EQ(doc.Find("abc", 4, 7), (FoundText{4, 3}));
}

TEST(RegexFindAfterEdits, InvalidTextRemovedOrReplacedIsSearchedAgain)
{
	SearchDocument doc("x\xFF" "abc");
	EXPECT_EQ(doc.FindAll("abc"), kNone);
	doc.Delete(1, 1);
	EXPECT_EQ(doc.FindAll("abc"), (FoundText{1, 3}));

	// Cutting a character in two, then joining it again.
	SearchDocument split("\xC3\xA9\xC3\xA9 abc");
	EXPECT_EQ(split.FindAll("abc"), (FoundText{5, 3}));
	split.Delete(2, 1);
	EXPECT_EQ(split.FindAll("abc"), kNone);
	split.Insert(2, "\xC3");
	EXPECT_EQ(split.FindAll("abc"), (FoundText{5, 3}));
}

TEST(RegexFindAfterEdits, UndoRestoresWhatWasSearchable)
{
	SearchDocument doc("abc");
	EXPECT_EQ(doc.FindAll("c"), (FoundText{2, 1}));
	doc.Insert(0, "\xFF");
	EXPECT_EQ(doc.FindAll("c"), kNone);
	doc.Get()->Undo();
	EXPECT_EQ(doc.FindAll("c"), (FoundText{2, 1}));
	doc.Get()->Redo();
	EXPECT_EQ(doc.FindAll("c"), kNone);
}

} // namespace
