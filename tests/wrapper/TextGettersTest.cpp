// Text getters: the selected text and text ranges, also with ranges outside the document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordingEditor.h"

namespace
{

// Answers the text messages over a byte string the way the component does: SCI_GETTEXTRANGE
// copies cpMax - cpMin bytes and a terminating zero (cpMax -1 meaning the end), SCI_GETSELTEXT
// answers the selection's length plus one and fills the buffer when one is given.
class TextEditor : public RecordingEditor
{
public:
	// The text the fake answers from; the selection is the bytes from selectionStart up to, but
	// not including, selectionEnd.
	std::string text;
	Int32 selectionStart = 0;
	Int32 selectionEnd = 0;

	explicit TextEditor(std::string content) : text(std::move(content))
	{
		// Only these three messages are answered; every other message gives 0.
		responder = [this](UInt32 message, uptr_t, sptr_t lParam) -> sptr_t {
			switch (message)
			{
				case SCI_GETLENGTH: return static_cast<sptr_t>(text.size());
				case SCI_GETSELTEXT:
				{
					// With lParam 0 the call only reports the size needed, the selection length
					// plus one for the terminator; with a buffer it also copies the bytes and the
					// terminator.
					const std::string selected = text.substr(selectionStart, selectionEnd - selectionStart);
					if (lParam)
						std::memcpy(reinterpret_cast<char*>(lParam), selected.c_str(), selected.size() + 1);
					return static_cast<sptr_t>(selected.size() + 1);
				}
				case SCI_GETTEXTRANGE:
				{
					auto* range = reinterpret_cast<Sci_TextRange*>(lParam);
					// The fake does no bounds checks of its own, so the range tests expect only
					// ranges inside the text to reach it.
					const long end = range->chrg.cpMax == -1 ? static_cast<long>(text.size()) : range->chrg.cpMax;
					const long length = end - range->chrg.cpMin;
					std::memcpy(range->lpstrText, text.data() + range->chrg.cpMin, length);
					range->lpstrText[length] = '\0';
					return length;
				}
				default: return 0;
			}
		};
	}
};

// One requested range and the text expected from "abcdefg".
struct RangeCase
{
	Int32 start;
	Int32 end;
	const char* expected;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
	*os << "[" << c.start << ", " << c.end << ")";
}

// Ranges inside the document, and the ones a caller gets wrong: reversed, past either end.
const RangeCase g_rangeCases[] = {
	{2, 5, "cde"}, {0, 7, "abcdefg"}, {3, 3, ""}, {5, 2, ""}, {-4, 2, "ab"},
	{4, 99, "efg"}, {0, -1, ""}, {9, 12, ""}, {-5, -1, ""},
};

class TextRanges : public testing::TestWithParam<RangeCase>
{
};

}  // namespace

TEST_P(TextRanges, AreLimitedToTheDocument)
{
	const RangeCase& c = GetParam();
	TextEditor editor("abcdefg");
	const Int32 expectedLength = static_cast<Int32>(std::strlen(c.expected));

	// Starts non-empty, so the test sees the old contents replaced rather than kept or appended
	// to.
	std::string out = "old";
	EXPECT_EQ(editor.GetTextRangeInto(out, c.start, c.end), expectedLength);
	EXPECT_EQ(out, c.expected);
	EXPECT_EQ(editor.GetTextRangeString(c.start, c.end), c.expected);

	char buffer[16];
	// Filled with 'x', so a missing terminator would show in the string comparison.
	std::memset(buffer, 'x', sizeof buffer);
	EXPECT_EQ(editor.GetTextRangeToBuffer(c.start, c.end, buffer, sizeof buffer), expectedLength);
	EXPECT_STREQ(buffer, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TextRanges, testing::ValuesIn(g_rangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) {
	                         // A minus sign is not allowed in a test name, so negatives get an
	                         // "m": the range -4 to 2 is named "m4_2".
	                         auto number = [](Int32 v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v); };
	                         return number(info.param.start) + "_" + number(info.param.end);
                         });

TEST(TextRanges, AreCutToTheCallersBuffer)
{
	TextEditor editor("abcdefg");
	char buffer[4];
	// A four-byte buffer holds three characters and the terminator, so the range 1 to 7 is cut to
	// "bcd" and 3 is returned.
	EXPECT_EQ(editor.GetTextRangeToBuffer(1, 7, buffer, sizeof buffer), 3);
	EXPECT_STREQ(buffer, "bcd");
	// A one-byte buffer fits only the terminator; a size of 0 and a null buffer also return 0.
	EXPECT_EQ(editor.GetTextRangeToBuffer(1, 7, buffer, 1), 0);
	EXPECT_STREQ(buffer, "");
	EXPECT_EQ(editor.GetTextRangeToBuffer(1, 7, buffer, 0), 0);
	EXPECT_EQ(editor.GetTextRangeToBuffer(1, 7, nullptr, 4), 0);
}

TEST(TextRanges, AskTheComponentForTheClampedRange)
{
	TextEditor editor("abcdefg");
	std::string out;
	// Expects the length query and then one text-range query, nothing more.
	editor.GetTextRangeInto(out, 2, 5);
	ASSERT_EQ(editor.sent.size(), 2u);
	EXPECT_EQ(editor.sent[0].message, static_cast<UInt32>(SCI_GETLENGTH));
	EXPECT_EQ(editor.sent[1].message, static_cast<UInt32>(SCI_GETTEXTRANGE));
}

TEST(SelectedText, IsReturnedWhole)
{
	TextEditor editor("hello w\xC3\xB6rld");
	// The selection is bytes 6 to 9, four bytes, fetched with two messages: the size query and the
	// filling call.
	editor.selectionStart = 6;
	editor.selectionEnd = 10;
	EXPECT_EQ(editor.GetSelTextString(), "w\xC3\xB6r");
	EXPECT_EQ(editor.sent.size(), 2u);
}

TEST(SelectedText, EmptySelectionAsksOnce)
{
	TextEditor editor("hello");
	// An empty selection answers 1, room only for the terminator, so no second call with a buffer
	// follows.
	editor.selectionStart = editor.selectionEnd = 3;
	EXPECT_EQ(editor.GetSelTextString(), "");
	EXPECT_EQ(editor.sent, (std::vector<SentMessage>{{SCI_GETSELTEXT, 0, 0}}));
}

TEST(SelectedText, NothingFilledGivesEmptyText)
{
	RecordingEditor editor;
	int calls = 0;
	// The first answer claims six bytes, five plus the terminator, but the second call fills
	// nothing; the member must still return empty text after exactly two calls.
	editor.responder = [&calls](UInt32, uptr_t, sptr_t) -> sptr_t { return ++calls == 1 ? 6 : 0; };
	EXPECT_EQ(editor.GetSelTextString(), "");
	EXPECT_EQ(calls, 2);
}
