// After an edit the hook keeps what it knows of the text's UTF-8 only where the edit cannot
// have broken it: an edit between characters that inserts valid text.
#include <gtest/gtest.h>

#include <string>

#include "search_document.h"

namespace
{

struct EditCase
{
	const char* name;
	std::string text;
	int position;
	std::string inserted; // inserted when not empty, else `deleted` bytes are removed
	int deleted;
	FoundText expected; // of ".*b" over the whole text after the edit: from the last invalid byte
};

std::ostream& operator<<(std::ostream& out, const EditCase& c)
{
	return out << c.name;
}

class RegexFindAfterEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(RegexFindAfterEdit, SeesWhetherTheEditedTextIsValid)
{
	const EditCase& c = GetParam();
	SearchDocument doc(c.text);
	ASSERT_GE(doc.FindAll("b").position, 0) << c.name; // the whole text is known valid now
	if (!c.inserted.empty())
		doc.Insert(c.position, c.inserted);
	else
		doc.Delete(c.position, c.deleted);
	EXPECT_EQ(doc.FindAll(".*b"), c.expected) << c.name;
}

const std::string kText = "\xC3\xA9" "a\xC3\xA9" "b"; // é a é b

INSTANTIATE_TEST_SUITE_P(Cases, RegexFindAfterEdit, ::testing::Values(
	EditCase{"valid text between characters", kText, 3, "\xC3\xBC", 0, {0, 8}},
	EditCase{"lead byte alone between characters", kText, 2, "\xC3", 0, {3, 4}},
	EditCase{"valid text ending in a lead byte", kText, 3, "\xC3\xBC\xC3", 0, {6, 3}},
	EditCase{"continuation byte between characters", kText, 3, "\xA9", 0, {4, 3}},
	EditCase{"valid text inside a character", kText, 1, "x", 0, {3, 4}},
	EditCase{"whole character deleted", kText, 3, "", 2, {0, 4}},
	EditCase{"lead byte deleted", kText, 0, "", 1, {1, 4}},
	EditCase{"continuation byte deleted", kText, 1, "", 1, {1, 4}},
	EditCase{"deletion ending inside a character", kText, 2, "", 2, {3, 1}},
	EditCase{"deletion of a character's end and the next", "a\xC3\xA9" "cb", 2, "", 2, {2, 1}}
), [](const ::testing::TestParamInfo<EditCase>& info) {
	std::string name;
	for (const char* c = info.param.name; *c; ++c)
		name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	return name;
});

TEST(RegexFindAfterEdits, ManyValidEditsKeepTheTextSearchable)
{
	SearchDocument doc;
	std::string text;
	for (int i = 0; i < 50; ++i)
		text += "\xC3\xA9" "a ";
	text += "b";
	doc.SetText(text);
	ASSERT_EQ(doc.FindAll("b").position, static_cast<long>(text.size()) - 1);
	int expected = static_cast<int>(text.size()) - 1;
	for (int i = 0; i < 50; ++i) {
		// Record i is 4 bytes at 4 * i: its "a" becomes a "\xC3\xBC", its blank goes.
		doc.Delete(4 * i + 2, 1);
		doc.Insert(4 * i + 2, "\xC3\xBC");
		ASSERT_EQ(doc.FindAll("b"), (FoundText{expected + 1, 1})) << i;
		doc.Delete(4 * i + 4, 1);
		ASSERT_EQ(doc.FindAll("b"), (FoundText{expected, 1})) << i;
	}
	doc.Insert(0, "\xFF");
	EXPECT_EQ(doc.FindAll(".*b"), (FoundText{1, expected + 1}));
}

} // namespace
