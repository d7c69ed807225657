// Every walk over regular-expression matches against PCRE's own global matching over the
// whole text (GlobalMatches.h): find next forwards and backwards, replace all, mark all and
// select all, over a table of texts and patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GlobalMatches.h"
#include "PCRERegexSearch.h"
#include "SearchEngineFixture.h"

#include "host/world.h"

namespace {

using Span = std::pair<int, int>;

const std::vector<std::pair<const char*, std::string>>& Texts() {
	static const std::vector<std::pair<const char*, std::string>> texts = {
		{"LF", "foo  \nbar\nbaz  "},
		{"CR LF", "ab\r\ncd\r\n\r\ne ab\r\n"},
		{"lone CR", "a\rb\r\rc"},
		{"empty lines", "a\n\n\nb\n"},
		{"empty text", ""},
		{"words", "aa b aa Aab\tx_y a"},
		{"UTF-8", "caf\xC3\xA9 \xE2\x86\x92 na\xC3\xAFve\n\xC3\xA9t\xC3\xA9"},
		{"invalid UTF-8", "ab\xFF" "ab\n\xC3" "a\xE2\x82 b\xA9\n\xFF"},
		{"invalid UTF-8 at the start", "\xFF\xFE" "a\nab"},
		{"long line", std::string(3000, 'a') + " b" + std::string(2000, ' ') + "\nab"},
		{"quoted words", "say \"one two\" now\n"},
		{"two capitals", "SS"},
	};
	return texts;
}

const std::vector<const char*>& Patterns() {
	static const std::vector<const char*> patterns = {
		// Matches that may be empty.
		"a*", "x*", "a??", "^", "$", "^$", "\\b", "\\B", "(?=a)", "[ \\t]*$", "|b",
		// Anchors and look-arounds.
		"^a", "a$", "b$", "(?<=a)b", "(?<!a)b", "a(?=\\r?\\n)", "(?<=\\n)", "\\Aa",
		// Line ends.
		"\\n", "\\r\\n", "\\r?\\n", "\\R", "\\n\\n",
		// A newline convention of the pattern's own: CR and LF are separate characters to step over.
		"(*LF)(?=\\r)|$", "(*LF)^", "(*CR)$", "(*LF)\\n*",
		// Classes.
		"[ab]+", "\\w+", "[^\\n]+", ".", "\\s+", "[^a]", "\\W",
		// Where the search began decides: skipped and committed starts, "\\G".
		"^a+(*SKIP)(*FAIL)|a", "a+(*COMMIT)b", "\\Ga+",
		// A skip after an empty match: the retry at the same place is anchored there.
		"(?<!\\w)|\"[^\"]*\"(*SKIP)(*F)", "|([\\w]{2})(*SKIP)1",
	};
	return patterns;
}

class GlobalMatchingTest : public SearchEngineTest {
protected:
	std::vector<Span> Expected(const std::string& text, const char* pattern) {
		std::vector<GlobalMatch> matches;
		EXPECT_TRUE(GlobalMatches(text, pattern, true, matches)) << pattern;
		std::vector<Span> spans;
		for (const GlobalMatch& m : matches)
			spans.push_back({m.start, m.end});
		return spans;
	}

	// Find next from the start without wrap until nothing is left.
	std::vector<Span> FindAllForwards(const char* pattern) {
		Select(0, 0);
		editor.ResetLastSearch();
		SearchOptions options = Regex(pattern);
		options.wrap = false;
		std::vector<Span> found;
		for (int step = 0; step < 20000 && editor.FindNext(options) == FindFound; ++step)
			found.push_back({editor.GetSelectionStart(), editor.GetSelectionEnd()});
		return found;
	}

	std::vector<Span> FindAllBackwards(const char* pattern) {
		const Int32 end = editor.GetLength();
		Select(end, end);
		editor.ResetLastSearch();
		SearchOptions options = Regex(pattern);
		options.wrap = false;
		options.searchDown = false;
		std::vector<Span> found;
		for (int step = 0; step < 20000 && editor.FindNext(options) == FindFound; ++step)
			found.push_back({editor.GetSelectionStart(), editor.GetSelectionEnd()});
		return found;
	}
};

// Up from a caret: the last match of the global walk that starts before it and ends at or
// before it; the next step is up from that match's start.
std::vector<Span> PreviousMatches(const std::vector<Span>& matches, int length) {
	std::vector<Span> previous;
	int limit = length;
	for (;;) {
		const Span* last = nullptr;
		for (const Span& m : matches) {
			if (m.first < limit && m.second <= limit)
				last = &m;
		}
		if (!last)
			return previous;
		previous.push_back(*last);
		limit = last->first;
	}
}

TEST_F(GlobalMatchingTest, FindNextVisitsEveryMatchInOrder) {
	for (const auto& [name, text] : Texts()) {
		SetText(text);
		for (const char* pattern : Patterns()) {
			const std::vector<Span> expected = Expected(text, pattern);
			EXPECT_EQ(FindAllForwards(pattern), expected) << name << " / " << pattern;
			EXPECT_EQ(FindAllBackwards(pattern), PreviousMatches(expected, static_cast<int>(text.size())))
				<< name << " / " << pattern << " (up)";
		}
	}
}

// Up from the end of texts whose matches run across lines, so that a walk from some line
// start well before the caret would see other matches than the walk from the start of the text.
TEST_F(GlobalMatchingTest, FindUpTakesTheLastMatchOfTheWalkFromTheStart) {
	std::string shortLines;
	for (int i = 0; i < 2000; ++i)
		shortLines += "xx\n";
	const struct {
		const char* name;
		std::string text;
		const char* pattern;
	} cases[] = {
		// The walk from the start takes four characters at a time over lines of three.
		{"matches out of step with the lines", shortLines, "[^b]{4}"},
		// The match that begins at the line start before the long line covers the shorter
		// one near the caret.
		{"match from before a long line", "x\n" + std::string(5000, 'a') + "y", "^x\\na*y|a{10}y"},
		{"empty matches out of step", shortLines + "b", "(?:[^b]{4})??"},
	};
	for (const auto& c : cases) {
		SetText(c.text);
		const std::vector<Span> expected = PreviousMatches(Expected(c.text, c.pattern), static_cast<int>(c.text.size()));
		ASSERT_GE(expected.size(), 1u) << c.name;
		const Int32 end = editor.GetLength();
		Select(end, end);
		editor.ResetLastSearch();
		SearchOptions options = Regex(c.pattern);
		options.wrap = false;
		options.searchDown = false;
		for (size_t step = 0; step < std::min<size_t>(expected.size(), 3); ++step) {
			ASSERT_EQ(editor.FindNext(options), FindFound) << c.name << " step " << step;
			EXPECT_EQ((Span{editor.GetSelectionStart(), editor.GetSelectionEnd()}), expected[step])
				<< c.name << " step " << step;
		}
	}
}

// Steps up remember the walk from the start of the text: an edit, an undo, another find text
// or other flags must each be walked afresh.
TEST_F(GlobalMatchingTest, FindUpAfterAChangeSeesTheChangedText) {
	const std::string text = "ab1 ab2\nAB3 ab4\n";
	const struct {
		const char* name;
		void (*change)(CScintillaImpl& editor);
		const char* pattern;
		bool matchCase;
	} cases[] = {
		{"a match inserted", [](CScintillaImpl& e) { e.InsertText(e.GetLength(), "ab5\n"); }, "ab\\d", false},
		{"text removed", [](CScintillaImpl& e) {
			 e.SetSel(0, 8);
			 e.ReplaceSel("");
		 }, "ab\\d", false},
		{"an insert undone", [](CScintillaImpl& e) {
			 e.InsertText(0, "ab0 ");
			 e.Undo();
			 e.InsertText(e.GetLength(), "ab6");
		 }, "ab\\d", false},
		{"another find text", [](CScintillaImpl&) {}, "b\\d\\s", false},
		{"match case", [](CScintillaImpl&) {}, "ab\\d", true},
	};
	for (const auto& c : cases) {
		SetText(text);
		Select(editor.GetLength(), editor.GetLength());
		editor.ResetLastSearch();
		SearchOptions first = Regex("ab\\d");
		first.wrap = false;
		first.searchDown = false;
		ASSERT_EQ(editor.FindNext(first), FindFound) << c.name;

		c.change(editor);
		const std::string changed = Text();
		std::vector<GlobalMatch> matches;
		ASSERT_TRUE(GlobalMatches(changed, c.pattern, !c.matchCase, matches)) << c.name;
		ASSERT_FALSE(matches.empty()) << c.name;
		const Int32 end = editor.GetLength();
		Select(end, end);
		editor.ResetLastSearch();
		SearchOptions again = Regex(c.pattern);
		again.wrap = false;
		again.searchDown = false;
		again.matchCase = c.matchCase;
		ASSERT_EQ(editor.FindNext(again), FindFound) << c.name;
		EXPECT_EQ((Span{editor.GetSelectionStart(), editor.GetSelectionEnd()}), (Span{matches.back().start, matches.back().end}))
			<< c.name;
	}
}

TEST_F(GlobalMatchingTest, ReplaceAllReplacesEveryMatchOfTheOriginalText) {
	for (const auto& [name, text] : Texts()) {
		for (const char* pattern : Patterns()) {
			std::vector<GlobalMatch> matches;
			ASSERT_TRUE(GlobalMatches(text, pattern, true, matches));
			int expectedCount = 0;
			const std::string expected = ReplaceGlobally(text, matches, "<\\0>", expectedCount);
			SetText(text);
			SearchOptions options = Replace(pattern, "<\\0>", true);
			EXPECT_EQ(editor.ReplaceAll(options), expectedCount) << name << " / " << pattern;
			EXPECT_EQ(Text(), expected) << name << " / " << pattern;
		}
	}
}

// Mark all alternates its two indicators over every match, empty ones included (which fill
// nothing), and counts them all.
TEST_F(GlobalMatchingTest, MarkAllMarksEveryMatchWithAlternatingIndicators) {
	for (const auto& [name, text] : Texts()) {
		SetText(text);
		const Int32 length = static_cast<Int32>(text.size());
		for (const char* pattern : Patterns()) {
			const std::vector<Span> expected = Expected(text, pattern);
			std::vector<int> expectedA(text.size(), 0);
			std::vector<int> expectedB(text.size(), 0);
			for (size_t i = 0; i < expected.size(); ++i) {
				for (int position = expected[i].first; position < expected[i].second; ++position)
					(i % 2 == 0 ? expectedA : expectedB)[position] = 1;
			}
			SearchOptions options = Regex(pattern);
			EXPECT_EQ(editor.MarkAll(options), static_cast<Int32>(expected.size())) << name << " / " << pattern;
			std::vector<int> markedA(text.size(), 0);
			std::vector<int> markedB(text.size(), 0);
			for (Int32 position = 0; position < length; ++position) {
				markedA[position] = editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_MARK_A, position) != 0;
				markedB[position] = editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_MARK_B, position) != 0;
			}
			EXPECT_EQ(markedA, expectedA) << name << " / " << pattern << " (first, third, ... match)";
			EXPECT_EQ(markedB, expectedB) << name << " / " << pattern << " (second, fourth, ... match)";
		}
	}
}

// Select all makes one selection per match, in order, the last one the main selection.
TEST_F(GlobalMatchingTest, SelectAllSelectsEveryMatch) {
	for (const auto& [name, text] : Texts()) {
		SetText(text);
		for (const char* pattern : Patterns()) {
			const std::vector<Span> expected = Expected(text, pattern);
			SearchOptions options = Regex(pattern);
			Select(0, 0);
			EXPECT_EQ(editor.SelectAllMatches(options), static_cast<Int32>(expected.size())) << name << " / " << pattern;
			if (expected.empty())
				continue;
			std::vector<Span> selected;
			for (Int32 i = 0; i < editor.GetSelections(); ++i)
				selected.push_back({editor.GetSelectionNStart(i), editor.GetSelectionNEnd(i)});
			EXPECT_EQ(selected, expected) << name << " / " << pattern;
			EXPECT_EQ(editor.GetMainSelection(), editor.GetSelections() - 1) << name << " / " << pattern;
		}
	}
}

// The faults users met, each as it was seen.
struct UserCase {
	const char* name;
	std::string text;
	const char* pattern;
	const char* replacement;
	std::string result;
};

std::ostream& operator<<(std::ostream& out, const UserCase& c) {
	return out << c.name;
}

class UserReplaceTest : public SearchEngineTest, public ::testing::WithParamInterface<UserCase> {};

TEST_P(UserReplaceTest, ReplaceAllCoversTheWholeText) {
	const UserCase& c = GetParam();
	SetText(c.text);
	SearchOptions options = Replace(c.pattern, c.replacement, true);
	editor.ReplaceAll(options);
	EXPECT_EQ(Text(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserReplaceTest, ::testing::Values(
	UserCase{"trailing_blanks", "foo  \nbar\nbaz  ", "[ \\t]*$", "", "foo\nbar\nbaz"},
	UserCase{"empty_matches_between", "aa b aa", "a*", "X", "XX XbX XX"},
	UserCase{"comment_every_line", "a\nb\nc", "^", "// ", "// a\n// b\n// c"},
	UserCase{"line_ends", "a\nb", "$", ";", "a;\nb;"},
	UserCase{"line_feeds_of_empty_lines", "a\n\n\nb", "\\n", "", "ab"},
	UserCase{"crlf_line_end", "ab\r\ncd\r\n", "d$", "D", "ab\r\ncD\r\n"},
	UserCase{"crlf_digits", "e1\r\ne2\r\n", "e\\d$", "x", "x\r\nx\r\n"},
	UserCase{"after_invalid_byte", "a\xFF" "b cat", "cat", "dog", "a\xFF" "b dog"}
), [](const ::testing::TestParamInfo<UserCase>& info) { return std::string(info.param.name); });

// "a??" matches empty at 0 and then "a" from the same place: both are matches to replace.
TEST_F(SearchEngineTest, ReplaceOnceTakesTheMatchAfterAnEmptyOneAtTheSamePlace) {
	SetText("ab");
	SearchOptions options = Replace("a??", "X", true);
	ASSERT_EQ(editor.FindNext(options), FindFound);
	ASSERT_EQ(Selection(), (Selected{0, 0}));
	ASSERT_EQ(editor.FindNext(options), FindFound);
	ASSERT_EQ(Selection(), (Selected{0, 1}));
	editor.ReplaceOnce(options);
	EXPECT_EQ(Text(), "Xb");
}

// "\K" in an assertion could make a match end before it starts, which no walk can take: the
// pattern is refused with a console line, and no command reports nothing found instead.
// "\K" in an assertion would end a match before it starts, and "\C" would end one inside a
// character ("\xC3\xA9" is one).
TEST_F(SearchEngineTest, PatternsThatWouldMisplaceAMatchAreRefusedOnTheConsole) {
	const std::string text = "xx ab c\nc\xC3\xA9\n";
	const std::pair<const char*, const char*> refused[] = {
		{"(?=ab\\K)|c", "\\K"}, {"(?<=\\Ka)b", "\\K"}, {"c\\C|ab", "\\C"}};
	for (const auto& [pattern, item] : refused) {
		SetText(text);
		ClearConsole();
		SearchOptions mark = Regex(pattern);
		EXPECT_EQ(editor.MarkAll(mark), 0) << pattern;
		ASSERT_EQ(Console().size(), 1u) << pattern;
		EXPECT_NE(Console()[0].find("invalid"), std::string::npos) << Console()[0];
		EXPECT_NE(Console()[0].find(item), std::string::npos) << Console()[0];

		ClearConsole();
		SearchOptions replace = Replace(pattern, "Z", true);
		EXPECT_EQ(editor.ReplaceAll(replace), 0) << pattern;
		EXPECT_EQ(Text(), text);
		EXPECT_EQ(Console().size(), 1u) << pattern;

		SearchOptions find = Regex(pattern);
		EXPECT_EQ(editor.FindNext(find), FindInvalidRegex) << pattern;
	}
}

// The patterns that a matcher with its backtracking on the machine stack refused, over long
// texts, and a lazy one whose every start reads a long line: each walk gives what PCRE2's own
// global matching gives. The clock stands still, so that only the matcher's own limits could
// refuse them.
TEST_F(GlobalMatchingTest, LongTextsMatchAsPcre2Does) {
	host::SetClock(0);
	const auto repeat = [](const std::string& piece, size_t size) {
		std::string text;
		while (text.size() < size)
			text += piece;
		return text;
	};
	for (const size_t size : {size_t{1000}, size_t{100 * 1000}, size_t{1000 * 1000}}) {
		const struct {
			const char* pattern;
			std::string text;
		} cases[] = {
			{"\"(?:[^\"\\\\]|\\\\.)*\"", "x = \"" + repeat("a\\\"", size) + "\";\ny = \"b\";"},
			{"(?:a|b)+", repeat("ab", size) + " ba"},
			{"(\\w+\\s?)+", repeat("word ", size) + "\n\xC3\xA9t\xC3\xA9"},
			{"(?:ab)*c", repeat("ab", size) + "c abc"},
			{".+?\\.", repeat("The quick brown fox jumps over the lazy dog.\nThe quick brown fox jumps over the lazy dog, "
				"then runs away across the wide green field and over the hill to the river, where it rests\n", 3 * size)},
		};
		for (const auto& c : cases) {
			std::vector<GlobalMatch> matches;
			ASSERT_TRUE(GlobalMatches(c.text, c.pattern, true, matches)) << c.pattern;
			ASSERT_FALSE(matches.empty()) << c.pattern;
			std::vector<Span> expected;
			for (const GlobalMatch& m : matches)
				expected.push_back({m.start, m.end});
			SetText(c.text);
			ClearConsole();
			EXPECT_EQ(FindAllForwards(c.pattern), expected) << c.pattern << " over " << size << " bytes";
			SearchOptions mark = Regex(c.pattern);
			EXPECT_EQ(editor.MarkAll(mark), static_cast<Int32>(expected.size())) << c.pattern << " over " << size;
			int expectedCount = 0;
			const std::string replaced = ReplaceGlobally(c.text, matches, "<\\0>", expectedCount);
			SearchOptions replace = Replace(c.pattern, "<\\0>", true);
			EXPECT_EQ(editor.ReplaceAll(replace), expectedCount) << c.pattern << " over " << size;
			EXPECT_TRUE(Text() == replaced) << c.pattern << " over " << size;
			EXPECT_TRUE(Console().empty()) << c.pattern << " over " << size << ": " << Console()[0];
		}
	}
}

TEST_F(SearchEngineTest, FindNextVisitsTheLineEndOfAnEmptyLine) {
	SetText("a\n\n\nb");
	SearchOptions options = Regex("\\n");
	options.wrap = false;
	std::vector<Selected> found;
	while (editor.FindNext(options) == FindFound)
		found.push_back(Selection());
	EXPECT_EQ(found, (std::vector<Selected>{{1, 2}, {2, 3}, {3, 4}}));
}

TEST_F(SearchEngineTest, LongMatchesAreFoundAndExplodingPatternsSaySo) {
	SetText(std::string(6000, 'w') + " end");
	SearchOptions word = Regex("\\w+d");
	EXPECT_EQ(editor.FindNext(word), FindFound);
	EXPECT_EQ(Selection(), (Selected{6001, 6004}));

	SetText("x" + std::string(6000, '.') + "foo");
	SearchOptions lazy = Regex("x.*?foo");
	EXPECT_EQ(editor.FindNext(lazy), FindFound);
	EXPECT_EQ(Selection(), (Selected{0, 6004}));

	SetText(std::string(40, 'a') + "b", 2);
	ClearConsole();
	SearchOptions exploding = Regex("(a+)+$");
	EXPECT_EQ(editor.FindNext(exploding), FindTooComplex);
	EXPECT_EQ(Selection(), (Selected{2, 2}));
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_NE(Console()[0].find("too complex"), std::string::npos) << Console()[0];

	ClearConsole();
	SearchOptions replace = Replace("(a+)+$", "x", true);
	EXPECT_EQ(editor.ReplaceAll(replace), 0);
	EXPECT_EQ(Text(), std::string(40, 'a') + "b");
	EXPECT_FALSE(editor.CanUndo());
	ASSERT_EQ(Console().size(), 1u);
	EXPECT_NE(Console()[0].find("too complex"), std::string::npos) << Console()[0];

	// Every start stays under the limit of one start, but together they go past the matching
	// time of the whole search, downwards (wrapping to the start) and upwards; and so does a
	// pattern whose every start reads to the end of the text. The clock moves on at each read.
	host::StepClock(0, 100);
	std::string lines;
	for (int i = 0; i < 20; ++i)
		lines += std::string(22, 'a') + "b\n";
	SetText(lines, 2);
	for (const bool down : {true, false}) {
		ClearConsole();
		SearchOptions costly = Regex("(a+)+$");
		costly.searchDown = down;
		EXPECT_EQ(editor.FindNext(costly), FindTooComplex) << down;
		EXPECT_EQ(Selection(), (Selected{2, 2})) << down;
		ASSERT_EQ(Console().size(), 1u) << down;
		EXPECT_NE(Console()[0].find("too complex"), std::string::npos) << Console()[0];
	}
	std::string words;
	while (words.size() < 20000)
		words += "lorem ipsum dolor sit amet ";
	SetText(words, 2);
	ClearConsole();
	for (const char* pattern : {"\\w(?=[^!]*!)", "\\w(?=[^!]*!)(*SKIP)"}) {
		ClearConsole();
		SearchOptions readingFar = Regex(pattern);
		EXPECT_EQ(editor.FindNext(readingFar), FindTooComplex) << pattern;
		EXPECT_EQ(Selection(), (Selected{2, 2})) << pattern;
		ASSERT_EQ(Console().size(), 1u) << pattern;
		EXPECT_NE(Console()[0].find("too complex"), std::string::npos) << Console()[0];
	}
}

// The clock is read at every start the matcher tries, on every path: a search never goes on
// for long unseen, however far each start reads (here to the end of the text). The clock moves
// on a little at each read, so that the reads can be counted; the search still gives what
// PCRE2's own global matching gives.
TEST_F(GlobalMatchingTest, TheClockIsReadAtEveryStart) {
	constexpr Float64 kMsPerRead = 0.001;
	std::string words;
	while (words.size() < 6000)
		words += "lorem ipsum dolor sit amet\n";
	std::string brokenWords = words;
	for (size_t at = 50; at < brokenWords.size(); at += 100)
		brokenWords[at] = '\xFF';
	std::string lines;
	for (int i = 0; i < 300; ++i)
		lines += "aaaaaaaaab\n";
	const struct {
		const char* name;
		const char* pattern;
		std::string text;
		// The starts the matcher tries at least: where the first item can match.
		char startsAt;
	} cases[] = {
		{"plain", "\\w(?=[^!]*!)", words, 'w'},
		{"skipped", "\\w(?=[^!]*!)(*SKIP)", words, 'w'},
		{"a leading verb", "(*F)|\\w(?=[^!]*!)(*SKIP)", words, 'w'},
		{"a leading setting", "(*LF)(*NO_JIT)\\w(?=[^!]*!)", words, 'w'},
		{"costly starts", "(a+)+$|x(*SKIP)y", lines, 'a'},
		{"bytes that are not UTF-8", "\\w(?=[^!]*!)", brokenWords, 'w'},
		// The closing parenthesis of a group around the pattern would be part of its comment.
		{"a trailing comment", "(?x)\\w(?=[^!]*!) # a word", words, 'w'},
		{"a trailing quote", "\\w(?=[^!]*!)|x\\Qy", words, 'w'},
	};
	for (const auto& c : cases) {
		size_t starts = 0;
		for (const char ch : c.text)
			starts += c.startsAt == 'w' ? ((ch >= 'a' && ch <= 'z') ? 1 : 0) : (ch == c.startsAt ? 1 : 0);
		SetText(c.text);
		ClearConsole();
		host::StepClock(0, kMsPerRead);
		SearchOptions options = Regex(c.pattern);
		const Float64 before = GeGetMilliSeconds();
		const Int32 marked = editor.MarkAll(options);
		const double reads = (GeGetMilliSeconds() - before) / kMsPerRead;
		EXPECT_GE(reads, static_cast<double>(starts)) << c.name;
		EXPECT_EQ(marked, static_cast<Int32>(Expected(c.text, c.pattern).size())) << c.name;
		EXPECT_TRUE(Console().empty()) << c.name << ": " << Console()[0];
	}
}

// A command whose matching time runs out answers too complex and changes nothing, on every
// path through the matcher: the clock runs out at its first read after the search began, or
// part of the way through a walk over many matches.
TEST_F(GlobalMatchingTest, ACommandThatRunsOutOfTimeChangesNothing) {
	std::string pairs;
	for (int i = 0; i < 40; ++i)
		pairs += "ab ";
	const struct {
		const char* name;
		const char* pattern;
		std::string text;
	} paths[] = {
		{"plain", "ab", pairs},
		{"empty matches", "a*", pairs},
		{"skipped", "a(*SKIP)b", pairs},
		{"a leading verb", "(*F)|ab", pairs},
		{"a trailing comment", "(?x)ab # pair", pairs},
		{"bytes that are not UTF-8", "ab", "\xFF" + pairs + "\xFE" + pairs},
	};
	// At the first read of the clock within a search, and after a few searches of a walk.
	for (const Float64 msPerRead : {2000.0, 100.0}) {
		for (const auto& c : paths) {
			const std::string name = std::string(c.name) + " at " + std::to_string(msPerRead) + " ms a read";
			SetText(c.text, 1);
			host::StepClock(0, msPerRead);

			ClearConsole();
			SearchOptions mark = Regex(c.pattern);
			EXPECT_EQ(editor.MarkAll(mark), 0) << name;
			for (Int32 position = 0; position < editor.GetLength(); ++position) {
				ASSERT_EQ(editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_MARK_A, position), 0) << name;
				ASSERT_EQ(editor.SendEditorMessage(SCI_INDICATORVALUEAT, INDICATOR_MARK_B, position), 0) << name;
			}
			ASSERT_EQ(Console().size(), 1u) << name;
			EXPECT_NE(Console()[0].find("too complex"), std::string::npos) << Console()[0];

			ClearConsole();
			SearchOptions select = Regex(c.pattern);
			EXPECT_EQ(editor.SelectAllMatches(select), 0) << name;
			EXPECT_EQ(editor.GetSelections(), 1) << name;
			EXPECT_EQ(Selection(), (Selected{1, 1})) << name;
			ASSERT_EQ(Console().size(), 1u) << name;

			ClearConsole();
			SearchOptions replace = Replace(c.pattern, "<\\0>", true);
			EXPECT_EQ(editor.ReplaceAll(replace), 0) << name;
			EXPECT_EQ(Text(), c.text) << name;
			EXPECT_FALSE(editor.CanUndo()) << name;
			ASSERT_EQ(Console().size(), 1u) << name;

			// Find next takes one search of the walk, so only a clock that runs out at once stops it.
			if (msPerRead < RegexWalkBudget::kMatchingMs)
				continue;
			for (const bool down : {true, false}) {
				ClearConsole();
				Select(1, 1);
				editor.ResetLastSearch();
				SearchOptions find = Regex(c.pattern);
				find.searchDown = down;
				EXPECT_EQ(editor.FindNext(find), FindTooComplex) << name << (down ? " down" : " up");
				EXPECT_EQ(Selection(), (Selected{1, 1})) << name;
				ASSERT_EQ(Console().size(), 1u) << name;
			}
		}
	}
}

// A search never begins or ends between the CR and the LF of a line end: "^" there would be
// a line start of its own. The first line takes every length up to well past the starts a
// search could try in one go.
TEST_F(GlobalMatchingTest, LineStartsAfterEveryFirstLineLengthAreThoseOfPcre2) {
	const char* patterns[] = {"^", "^$", "^\\s*", "$", "\\R", "^\\w*$"};
	for (const char* lineEnd : {"\r\n", "\r"}) {
		for (int length = 1; length <= 300; ++length) {
			const std::string text = std::string(length, 'x') + lineEnd + "ab" + lineEnd + lineEnd + "cd" + lineEnd;
			for (const char* pattern : patterns) {
				const std::string name = std::string(pattern) + (lineEnd[1] ? " CR LF" : " CR") + " after "
					+ std::to_string(length);
				std::vector<GlobalMatch> matches;
				ASSERT_TRUE(GlobalMatches(text, pattern, true, matches));
				std::vector<Span> expected;
				for (const GlobalMatch& m : matches)
					expected.push_back({m.start, m.end});
				SetText(text);
				SearchOptions select = Regex(pattern);
				editor.SelectAllMatches(select);
				std::vector<Span> selected;
				for (Int32 i = 0; i < editor.GetSelections() && !expected.empty(); ++i)
					selected.push_back({editor.GetSelectionNStart(i), editor.GetSelectionNEnd(i)});
				ASSERT_EQ(selected, expected) << name;
				int expectedCount = 0;
				const std::string replaced = ReplaceGlobally(text, matches, "> ", expectedCount);
				SearchOptions replace = Replace(pattern, "> ", true);
				ASSERT_EQ(editor.ReplaceAll(replace), expectedCount) << name;
				ASSERT_EQ(Text(), replaced) << name;
			}
		}
	}
}

// Random texts of lines of every length with CR LF, CR and LF line ends, against PCRE2's own
// global matching, for patterns that depend on where a search begins.
TEST_F(GlobalMatchingTest, ScrambledLinesMatchAsPcre2Does) {
	const char* patterns[] = {"^", "^$", "^\\s*", "$", "\\Ga|b", "\\G\\w", "^a+(*SKIP)(*F)|a", "a+(*COMMIT)b",
		"\\w+\\K\\s", "a\\K", "(?<!\\w)|\"[^\"]*\"(*SKIP)(*F)", "|([\\w]{2})(*SKIP)1", "(*F)|^\\w", "(*CR)$",
		"(*LF)^", "x*(*SKIP)a|^", "a(*COMMIT)|b", "\\b(*SKIP)\\w\\w(*COMMIT)x|$"};
	const char* pieces[] = {"a", "b", " ", "_", "x", "\"", "aa"};
	const char* lineEnds[] = {"\r\n", "\r", "\n"};
	unsigned seed = 11;
	const auto next = [&seed](unsigned range) {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) % range;
	};
	for (int round = 0; round < 60; ++round) {
		std::string text;
		while (text.size() < 600) {
			// Most lines are short; some run up to a few hundred bytes.
			const unsigned length = next(4) == 0 ? next(300) : next(20);
			for (unsigned i = 0; i < length; ++i)
				text += pieces[next(sizeof pieces / sizeof pieces[0])];
			text += lineEnds[next(3)];
		}
		SetText(text);
		for (const char* pattern : patterns) {
			std::vector<GlobalMatch> matches;
			ASSERT_TRUE(GlobalMatches(text, pattern, true, matches)) << pattern;
			std::vector<Span> expected;
			for (const GlobalMatch& m : matches)
				expected.push_back({m.start, m.end});
			Select(0, 0);
			SearchOptions select = Regex(pattern);
			editor.SelectAllMatches(select);
			std::vector<Span> selected;
			for (Int32 i = 0; i < editor.GetSelections() && !expected.empty(); ++i)
				selected.push_back({editor.GetSelectionNStart(i), editor.GetSelectionNEnd(i)});
			ASSERT_EQ(selected, expected) << pattern << " round " << round;
			int expectedCount = 0;
			const std::string replaced = ReplaceGlobally(text, matches, "<\\0>", expectedCount);
			SearchOptions replace = Replace(pattern, "<\\0>", true);
			ASSERT_EQ(editor.ReplaceAll(replace), expectedCount) << pattern << " round " << round;
			ASSERT_EQ(Text(), replaced) << pattern << " round " << round;
			SetText(text);
		}
	}
}

}  // namespace

namespace {

// Every match of a plain text as the component's own target search finds them one after the
// other: the reference for the search that reads the text in place.
std::vector<Span> ComponentMatches(CScintillaImpl& editor, const std::string& text, Int32 flags, bool down) {
	std::vector<Span> spans;
	editor.SetSearchFlags(flags);
	Int32 from = down ? 0 : editor.GetLength();
	for (;;) {
		editor.SetTarget(from, down ? editor.GetLength() : 0);
		const Int32 position = editor.SearchInTarget(static_cast<Int32>(text.size()), text.c_str());
		if (position < 0)
			return spans;
		spans.push_back({position, editor.GetTargetEnd()});
		from = down ? editor.GetTargetEnd() : position;
	}
}

TEST_F(GlobalMatchingTest, PlainTextIsFoundAsTheComponentFindsIt) {
	const char* pieces[] = {"ab", "AB", "a", "b_", " ", "\xC3\xA9", "\xC3\x89", "\n", "x"};
	const char* needles[] = {"ab", "Ab", "a", "b", "\xC3\xA9", "a\xC3\xA9", "b_", "ab ab", "B\nA"};
	const Int32 flagSets[] = {0, SCFIND_MATCHCASE, SCFIND_WHOLEWORD, SCFIND_WHOLEWORD | SCFIND_MATCHCASE};
	unsigned seed = 7;
	for (int round = 0; round < 40; ++round) {
		std::string text;
		for (int i = 0; i < 30; ++i) {
			seed = seed * 1103515245u + 12345u;
			text += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
		}
		SetText(text);
		for (const char* needle : needles) {
			for (const Int32 flags : flagSets) {
				const std::vector<Span> expected = ComponentMatches(editor, needle, flags, true);
				Select(0, 0);
				editor.ResetLastSearch();
				SearchOptions options = Find(needle);
				options.wrap = false;
				options.matchCase = (flags & SCFIND_MATCHCASE) != 0;
				options.wholeWord = (flags & SCFIND_WHOLEWORD) != 0;
				std::vector<Span> found;
				while (editor.FindNext(options) == FindFound)
					found.push_back({editor.GetSelectionStart(), editor.GetSelectionEnd()});
				ASSERT_EQ(found, expected) << "text " << round << " needle " << needle << " flags " << flags;
				// Up from the end, as the component searches backwards.
				Select(editor.GetLength(), editor.GetLength());
				editor.ResetLastSearch();
				options.searchDown = false;
				std::vector<Span> up;
				while (editor.FindNext(options) == FindFound)
					up.push_back({editor.GetSelectionStart(), editor.GetSelectionEnd()});
				ASSERT_EQ(up, ComponentMatches(editor, needle, flags, false)) << "text " << round << " needle " << needle << " flags " << flags << " (up)";
			}
		}
	}
}

// Ignoring case, a plain text finds what the same text as a regular expression finds, in every
// script: some letters fold into partners of another length in bytes (the Kelvin sign, the
// long s). The component's own search folds alike.
TEST_F(GlobalMatchingTest, PlainAndRegexIgnoreCaseAlike) {
	const struct {
		const char* text;
		const char* needle;
		size_t count;
	} cases[] = {
		{"\xC3\x89" "COLE \xC3\xA9" "cole Ecole ecole", "\xC3\xA9" "cole", 2},
		{"\xC3\x89" "COLE \xC3\xA9" "cole Ecole ecole", "\xC3\x89" "COLE", 2},
		{"\xD0\x96\xD0\xA3\xD0\x9A \xD0\xB6\xD1\x83\xD0\xBA", "\xD0\xB6\xD1\x83\xD0\xBA", 2},
		{"\xCE\xA3\xCE\x9F\xCE\xA3 \xCF\x83\xCE\xBF\xCF\x82 \xCF\x83\xCE\xBF\xCF\x83", "\xCF\x83\xCE\xBF\xCF\x82", 3},
		{"KELVIN \xE2\x84\xAA k K", "k", 4},
		{"Stra\xC5\xBF\xC5\xBF" "e strasse", "strasse", 2},
	};
	for (const auto& c : cases) {
		SetText(c.text);
		std::vector<Span> plain;
		Select(0, 0);
		editor.ResetLastSearch();
		SearchOptions options = Find(c.needle);
		options.wrap = false;
		while (editor.FindNext(options) == FindFound)
			plain.push_back({editor.GetSelectionStart(), editor.GetSelectionEnd()});
		const std::vector<Span> regex = Expected(c.text, c.needle);
		EXPECT_EQ(plain.size(), c.count) << c.text << " / " << c.needle;
		EXPECT_EQ(plain, regex) << c.text << " / " << c.needle;
		EXPECT_EQ(ComponentMatches(editor, c.needle, 0, true), regex) << c.text << " / " << c.needle << " (component)";
		SearchOptions markPlain = Find(c.needle);
		SearchOptions markRegex = Regex(c.needle);
		EXPECT_EQ(editor.MarkAll(markPlain), editor.MarkAll(markRegex)) << c.text << " / " << c.needle;
		// Up from the end, the same matches in reverse.
		std::vector<Span> up;
		Select(editor.GetLength(), editor.GetLength());
		editor.ResetLastSearch();
		options.searchDown = false;
		while (editor.FindNext(options) == FindFound)
			up.push_back({editor.GetSelectionStart(), editor.GetSelectionEnd()});
		EXPECT_EQ(up, std::vector<Span>(regex.rbegin(), regex.rend())) << c.text << " / " << c.needle << " (up)";
	}
}

}  // namespace
