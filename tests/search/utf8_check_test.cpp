// The search's own UTF-8 check gives the answer PCRE2's UTF mode gives, byte for byte.
#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>
#include <vector>

#include "Utf8Check.h"

namespace
{

// PCRE2's answer: the start of the first character its UTF check refuses, or -1.
class Pcre2Check
{
public:
	Pcre2Check()
	{
		int errorCode = 0;
		PCRE2_SIZE errorOffset = 0;
		m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(""), 0, PCRE2_UTF, &errorCode, &errorOffset, nullptr);
		m_data = pcre2_match_data_create(1, nullptr);
	}
	~Pcre2Check()
	{
		pcre2_match_data_free(m_data);
		pcre2_code_free(m_code);
	}
	int FirstInvalidByte(const std::string& text) const
	{
		const int result = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, m_data,
			nullptr);
		return result >= 0 ? -1 : static_cast<int>(pcre2_get_startchar(m_data));
	}

private:
	pcre2_code* m_code = nullptr;
	pcre2_match_data* m_data = nullptr;
};

int OwnCheck(const std::string& text)
{
	return utf8_check::FirstInvalidByte(text.data(), static_cast<int>(text.size()));
}

TEST(Utf8Check, NamedCases)
{
	struct Case {
		const char* name;
		std::string text;
		int expected;
	};
	const Case cases[] = {
		{"empty", "", -1},
		{"ASCII", "plain text", -1},
		{"two-byte letter", "caf\xC3\xA9", -1},
		{"four-byte emoji", "\xF0\x9F\x98\x80", -1},
		{"highest code point", "\xF4\x8F\xBF\xBF", -1},
		{"lone continuation byte", "ab\x9B", 2},
		{"0xFF", "\xFF", 0},
		{"overlong slash", "a\xC0\xAF", 1},
		{"overlong three-byte form", "\xE0\x80\xAF", 0},
		{"surrogate", "x\xED\xA0\x80", 1},
		{"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
		{"five-byte lead", "\xF8\x88\x80\x80\x80", 0},
		{"cut short at the end", "ab\xE9\x9B", 2},
		{"cut short by ASCII", "\xE9\x9B" "a", 0},
	};
	const Pcre2Check pcre2;
	for (const Case& c : cases) {
		EXPECT_EQ(OwnCheck(c.text), c.expected) << c.name;
		EXPECT_EQ(pcre2.FirstInvalidByte(c.text), c.expected) << c.name << " (PCRE2)";
	}
}

TEST(Utf8Check, EveryShortSequenceAsPcre2)
{
	const Pcre2Check pcre2;
	// Every one- and two-byte text.
	for (int first = 0; first < 256; ++first) {
		for (int second = -1; second < 256; ++second) {
			std::string text(1, static_cast<char>(first));
			if (second >= 0)
				text += static_cast<char>(second);
			ASSERT_EQ(OwnCheck(text), pcre2.FirstInvalidByte(text)) << first << " " << second;
		}
	}
	// Every lead byte with the continuation bytes at the edges of each range, cut at every length.
	const std::vector<int> edges{0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
	for (int lead = 0x80; lead < 256; ++lead) {
		for (int second : edges) {
			for (int third : edges) {
				for (int fourth : edges) {
					const std::string full{static_cast<char>(lead), static_cast<char>(second),
						static_cast<char>(third), static_cast<char>(fourth)};
					for (size_t length = 1; length <= full.size(); ++length) {
						const std::string text = "ab" + full.substr(0, length);
						ASSERT_EQ(OwnCheck(text), pcre2.FirstInvalidByte(text))
							<< lead << " " << second << " " << third << " " << fourth << " length " << length;
					}
				}
			}
		}
	}
}

// The check skips ASCII in words of eight bytes: an invalid byte is found at every place
// within and after such a word.
TEST(Utf8Check, InvalidByteAtEveryOffsetOfAnAsciiRun)
{
	for (int offset = 0; offset < 40; ++offset) {
		std::string text(40, 'a');
		text[static_cast<size_t>(offset)] = '\x80';
		EXPECT_EQ(OwnCheck(text), offset);
		text[static_cast<size_t>(offset)] = '\xC3';
		text.insert(static_cast<size_t>(offset) + 1, 1, '\xA9');
		EXPECT_EQ(OwnCheck(text), -1) << offset;
	}
}

} // namespace
