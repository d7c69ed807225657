// The window accessor over a document of plain bytes: where each refill places its window,
// what reads outside the document give, and how style runs are buffered and sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../wrapper/RecordingEditor.h"
#include "WindowAccessor.h"

namespace {

// A document of `length` bytes whose byte at p is 'a' + p % 26; answers the accessor's text
// messages from it and records every message.
class ByteDocument : public RecordingEditor {
public:
	// The bytes are filled in before the responder is installed, and the responder reads them
	// through `this`, so the document must outlive every accessor that sends to it. Every message
	// other than the two text messages answers 0.
	explicit ByteDocument(Int32 length) {
		// With 30 bytes this gives "a".."z" and then "abcd", since 26 % 26 is 0 and the letters
		// start over.
		for (Int32 p = 0; p < length; ++p)
			bytes.push_back(static_cast<char>('a' + p % 26));
		responder = [this](UInt32 message, uptr_t, sptr_t lParam) -> sptr_t {
			if (message == SCI_GETTEXTLENGTH)
				return static_cast<sptr_t>(bytes.size());
			// The range is [cpMin, cpMax). Its bytes are copied and then a terminating '\0' is
			// written, so lpstrText must hold cpMax - cpMin + 1 bytes. The answer is the count
			// copied, which substr shortens when cpMax runs past the end.
			if (message == SCI_GETTEXTRANGE) {
				auto* range = reinterpret_cast<Sci_TextRange*>(lParam);
				const std::string part = bytes.substr(static_cast<size_t>(range->chrg.cpMin),
					static_cast<size_t>(range->chrg.cpMax - range->chrg.cpMin));
				part.copy(range->lpstrText, part.size());
				range->lpstrText[part.size()] = '\0';
				return static_cast<sptr_t>(part.size());
			}
			return 0;
		};
	}

	// Repeats the constructor's formula so a test can name the expected byte without the document;
	// the two must change together.
	static char ByteAt(Int32 p) { return static_cast<char>('a' + p % 26); }

	// Counts every recorded message since construction or the last `sent.clear()`, so the counts
	// in a test add up across its steps.
	int Count(UInt32 message) const {
		int count = 0;
		for (const SentMessage& m : sent)
			count += m.message == message ? 1 : 0;
		return count;
	}

	std::string bytes;
};

// The expected window is the half-open range [windowStart, windowEnd) after the first read of
// `asked`.
struct WindowCase {
	Int32 documentLength;
	Int32 asked;
	Int32 windowStart, windowEnd;
};

class AccessorWindow : public ::testing::TestWithParam<WindowCase> {};

// Exactly one text request is allowed for the first read and none for the reads that follow, so
// the window must already cover all of its positions.
TEST_P(AccessorWindow, OneRefillHoldsTheAskedPosition) {
	const WindowCase& c = GetParam();
	ByteDocument document(c.documentLength);
	WindowAccessor accessor(&document);
	EXPECT_EQ(accessor[c.asked], ByteDocument::ByteAt(c.asked));
	EXPECT_EQ(accessor.WindowStart(), c.windowStart);
	EXPECT_EQ(accessor.WindowEnd(), c.windowEnd);
	EXPECT_EQ(document.Count(SCI_GETTEXTRANGE), 1);
	// Every position of the window reads without another refill.
	for (Int32 p = c.windowStart; p < c.windowEnd; ++p)
		ASSERT_EQ(accessor[p], ByteDocument::ByteAt(p)) << p;
	EXPECT_EQ(document.Count(SCI_GETTEXTRANGE), 1);
}

// The cases expect a window of up to 4000 bytes that starts 500 before the asked position: 2000
// gives 1500..5500. A start below 0 is floored: 300 gives 0..4000. A window that would pass the
// end is pulled back: 9000 gives 6000..10000. 6499 gives 5999..9999, which just fits. A document
// of 4000 bytes or fewer is held whole.
INSTANTIATE_TEST_SUITE_P(Placement, AccessorWindow, ::testing::Values(
	WindowCase{100, 50, 0, 100},
	WindowCase{10000, 9000, 6000, 10000},
	WindowCase{10000, 2000, 1500, 5500},
	WindowCase{10000, 300, 0, 4000},
	WindowCase{10000, 6500, 6000, 10000},
	WindowCase{10000, 6499, 5999, 9999},
	WindowCase{4000, 3999, 0, 4000}));

// Position 99 is the last byte, so 100 is the first position outside the document. `operator[]`
// answers '\0' there, and SafeGetCharAt answers the default it is given.
TEST(WindowAccessorTest, ReadsOutsideTheDocumentGiveTheDefault) {
	ByteDocument document(100);
	WindowAccessor accessor(&document);
	EXPECT_EQ(accessor[100], '\0');
	EXPECT_EQ(accessor[-1], '\0');
	EXPECT_EQ(accessor[20000], '\0');
	EXPECT_EQ(accessor.SafeGetCharAt(100, '#'), '#');
	EXPECT_EQ(accessor.SafeGetCharAt(-5, '#'), '#');
	EXPECT_EQ(accessor.SafeGetCharAt(99, '#'), ByteDocument::ByteAt(99));

	ByteDocument empty(0);
	WindowAccessor none(&empty);
	EXPECT_EQ(none[0], '\0');
	EXPECT_EQ(none.Length(), 0);
}

// Position 28 holds 'c' and 29 holds 'd'. The cases expect blanks to match past the end, so "cd  "
// matches while "cde" does not, and three blanks match at 500. An empty pattern matches anywhere.
TEST(WindowAccessorTest, MatchComparesBlanksPastTheEnd) {
	ByteDocument document(30);  // "abc...z" then "abcd"
	WindowAccessor accessor(&document);
	EXPECT_TRUE(accessor.Match(0, "abc"));
	EXPECT_TRUE(accessor.Match(7, ""));
	EXPECT_FALSE(accessor.Match(1, "abc"));
	EXPECT_TRUE(accessor.Match(28, "cd"));
	EXPECT_FALSE(accessor.Match(28, "cde"));
	EXPECT_TRUE(accessor.Match(28, "cd  "));
	EXPECT_TRUE(accessor.Match(500, "   "));
}

// Reading 10 after 9000 needs a second request because the window for 9000 is 6000..10000. After
// Flush, reading 10 asks for both the length and the text again, even though 10 was inside the
// last window, so Flush drops both.
TEST(WindowAccessorTest, TheLengthIsAskedOnceUntilAFlush) {
	ByteDocument document(10000);
	WindowAccessor accessor(&document);
	accessor.Length();
	accessor[9000];
	accessor[10];
	EXPECT_EQ(document.Count(SCI_GETTEXTLENGTH), 1);
	EXPECT_EQ(document.Count(SCI_GETTEXTRANGE), 2);
	accessor.Flush();
	accessor[10];
	EXPECT_EQ(document.Count(SCI_GETTEXTLENGTH), 2);
	EXPECT_EQ(document.Count(SCI_GETTEXTRANGE), 3);
	// A flush with no styles buffered sends no style message.
	EXPECT_EQ(document.Count(SCI_SETSTYLINGEX), 0);
}

// `runs` are ColourTo calls made one after another from segment start 0. `sentBeforeFlush` lists
// the style messages those calls send by themselves.
struct RunCase {
	const char* name;
	std::vector<std::pair<Int32, Int32>> runs;  // ColourTo (position, style), from segment 0
	std::vector<SentMessage> sentBeforeFlush;
	Int32 bufferedAtFlush;                     // bytes the closing flush sends (0: none)
};

std::ostream& operator<<(std::ostream& os, const RunCase& c) {
	return os << c.name;
}

class StyleRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(StyleRuns, AreBufferedAndSentInBlocks) {
	const RunCase& c = GetParam();
	ByteDocument document(20000);
	WindowAccessor accessor(&document);
	accessor.StartSegment(0);
	for (const auto& [position, style] : c.runs)
		accessor.ColourTo(static_cast<UInt32>(position), style);
	// The lParam of SCI_SETSTYLINGEX points into the accessor's own buffer, so it is zeroed and
	// only the byte count is compared.
	std::vector<SentMessage> styling;
	for (const SentMessage& m : document.sent)
		if (m.message == SCI_SETSTYLING || m.message == SCI_SETSTYLINGEX)
			styling.push_back({m.message, m.wParam, m.message == SCI_SETSTYLING ? m.lParam : 0});
	EXPECT_EQ(styling, c.sentBeforeFlush);
	// Clearing the record keeps what the runs sent apart from what Flush sends.
	document.sent.clear();
	accessor.Flush();
	if (c.bufferedAtFlush > 0) {
		ASSERT_EQ(document.Count(SCI_SETSTYLINGEX), 1);
		EXPECT_EQ(document.sent.back().wParam, static_cast<uptr_t>(c.bufferedAtFlush));
	} else {
		EXPECT_EQ(document.Count(SCI_SETSTYLINGEX), 0);
	}
}

// ColourTo(9) from 0 covers 10 bytes, and ColourTo(19) covers 10 more, so 20 bytes are flushed. A
// run of 5000 bytes goes at once as SCI_SETSTYLING. After 3995 bytes are buffered, a further 10
// bytes do not fit, so the 3995 bytes are sent first and 10 are left. A run of 3999 bytes stays
// buffered.
INSTANTIATE_TEST_SUITE_P(Runs, StyleRuns, ::testing::Values(
	RunCase{"ShortRunsAreBuffered", {{9, 1}, {19, 2}}, {}, 20},
	RunCase{"ALongRunGoesAtOnce", {{4999, 3}}, {{SCI_SETSTYLING, 5000, 3}}, 0},
	RunCase{"AFullBufferIsSentFirst", {{3994, 1}, {4004, 2}}, {{SCI_SETSTYLINGEX, 3995, 0}}, 10},
	RunCase{"RunsUpToTheLimitStayBuffered", {{3998, 1}}, {}, 3999},
	RunCase{"AnEmptyRunOnlyMovesTheSegment", {{9, 1}, {9, 1}, {19, 2}}, {}, 20},
	// A position behind the segment styles nothing and keeps the segment.
	RunCase{"ABackwardRunIsIgnored", {{9, 1}, {3, 2}, {19, 2}}, {}, 20}),
	[](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The expected -32 is the char 0xE0 widened with its sign, so the test expects StartAt to pass its
// mask as a signed char.
TEST(WindowAccessorTest, QueriesPassTheComponentsAnswers) {
	RecordingEditor editor;
	editor.answers = {{SCI_GETSTYLEAT, 7}, {SCI_LINEFROMPOSITION, 3}, {SCI_POSITIONFROMLINE, 40},
		{SCI_GETFOLDLEVEL, 0x2401}, {SCI_GETLINESTATE, 9}};
	WindowAccessor accessor(&editor);
	EXPECT_EQ(accessor.StyleAt(5), 7);
	EXPECT_EQ(accessor.GetLine(5), 3);
	EXPECT_EQ(accessor.LineStart(3), 40);
	EXPECT_EQ(accessor.LevelAt(3), 0x2401);
	EXPECT_EQ(accessor.GetLineState(3), 9);
	accessor.StartAt(12, static_cast<char>(0xE0));
	EXPECT_EQ(editor.sent.back(), (SentMessage{SCI_STARTSTYLING, 12, -32}));
}

}  // namespace
