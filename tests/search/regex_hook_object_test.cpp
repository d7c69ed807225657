// The search object itself: its pattern cache and its life beside the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/world.h"
#include "search_document.h"

namespace
{

long Search(PCRERegexSearch& hook, SearchDocument& doc, const std::string& pattern, int flags, int* length)
{
	*length = static_cast<int>(pattern.size());
	return hook.FindText(doc.Get(), 0, doc.Get()->Length(), pattern.c_str(),
		(flags & SCFIND_MATCHCASE) != 0, false, false, flags, length);
}

TEST(RegexHookObject, FactoryMakesAFreshObject)
{
	std::unique_ptr<Scintilla::RegexSearchBase> made(Scintilla::CreateRegexSearch(nullptr));
	auto* hook = dynamic_cast<PCRERegexSearch*>(made.get());
	ASSERT_NE(hook, nullptr);
	EXPECT_EQ(hook->GroupCount(), 0);
	EXPECT_EQ(hook->CompileCount(), 0);
}

TEST(RegexHookObject, SubstitutionBeforeAnySearchReturnsTheTextUnchanged)
{
	PCRERegexSearch hook;
	SearchDocument doc("abc");
	int length = 4;
	const char* result = hook.SubstituteByPosition(doc.Get(), "\\U\\1", &length);
	ASSERT_NE(result, nullptr);
	EXPECT_EQ(std::string(result, 4), "\\U\\1");
	EXPECT_EQ(result[4], '\0');
	EXPECT_EQ(length, 4);
}

TEST(RegexHookObject, PatternIsCompiledOncePerTextAndFlags)
{
	SearchDocument doc("xA a");
	PCRERegexSearch hook;
	int length = 0;
	const int caseFlags = SCFIND_REGEXP | SCFIND_MATCHCASE;

	EXPECT_EQ(Search(hook, doc, "a", caseFlags, &length), 3);
	EXPECT_EQ(Search(hook, doc, "a", caseFlags, &length), 3);
	EXPECT_EQ(hook.CompileCount(), 1);

	// The case flag cleared: compiled again, now caseless.
	EXPECT_EQ(Search(hook, doc, "a", SCFIND_REGEXP, &length), 1);
	EXPECT_EQ(hook.CompileCount(), 2);

	// Another flag alone is part of the key too.
	EXPECT_EQ(Search(hook, doc, "a", SCFIND_REGEXP | SCFIND_WHOLEWORD, &length), 1);
	EXPECT_EQ(hook.CompileCount(), 3);

	EXPECT_EQ(Search(hook, doc, "A", SCFIND_REGEXP | SCFIND_WHOLEWORD, &length), 1);
	EXPECT_EQ(hook.CompileCount(), 4);
}

TEST(RegexHookObject, CompileFailureIsKeptUntilThePatternChanges)
{
	SearchDocument doc("a(b");
	PCRERegexSearch hook;
	int length = 0;
	testing::internal::CaptureStdout();
	EXPECT_EQ(Search(hook, doc, "a(b", SCFIND_REGEXP, &length), PCRERegexSearch::kInvalidPattern);
	EXPECT_EQ(Search(hook, doc, "a(b", SCFIND_REGEXP, &length), PCRERegexSearch::kInvalidPattern);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), " Error missing closing parenthesis \n Error missing closing parenthesis \n");
	EXPECT_EQ(hook.CompileCount(), 1);
	EXPECT_EQ(Search(hook, doc, "a\\(b", SCFIND_REGEXP, &length), 0);
	EXPECT_EQ(hook.CompileCount(), 2);
}

TEST(RegexHookObject, GroupCountDescribesTheLastSearch)
{
	SearchDocument doc("abc");
	PCRERegexSearch hook;
	int length = 0;
	EXPECT_EQ(Search(hook, doc, "(a)(b)(c)", SCFIND_REGEXP, &length), 0);
	EXPECT_EQ(hook.GroupCount(), 4);
	EXPECT_EQ(Search(hook, doc, "(z)", SCFIND_REGEXP, &length), -1);
	EXPECT_EQ(hook.GroupCount(), 0);
}

TEST(RegexHookObject, MoreGroupsThanTheOffsetVectorHolds)
{
	std::string pattern;
	for (int i = 0; i < 30; ++i)
		pattern += "(a)";
	SearchDocument doc(std::string(30, 'a'));
	PCRERegexSearch hook;
	int length = 0;
	EXPECT_EQ(Search(hook, doc, pattern, SCFIND_REGEXP, &length), 0);
	EXPECT_EQ(length, 30);
	EXPECT_EQ(hook.GroupCount(), PCRERegexSearch::kOffsetVectorSize / 2);
	length = 4;
	const char* result = hook.SubstituteByPosition(doc.Get(), "\\9\\1", &length);
	ASSERT_NE(result, nullptr);
	EXPECT_EQ(std::string(result, static_cast<size_t>(length)), "aa");
}

TEST(RegexHookObject, NoMemoryForThePatternObjectIsTriedAgainNextTime)
{
	host::ResetWorld();
	SearchDocument doc("abc");
	PCRERegexSearch hook;
	int length = 0;
	ASSERT_EQ(Search(hook, doc, "a", SCFIND_REGEXP, &length), 0);

	testing::internal::CaptureStdout();
	host::FailAllocationAfter(1);
	EXPECT_EQ(Search(hook, doc, "b", SCFIND_REGEXP, &length), PCRERegexSearch::kNoPatternObject);
	host::FailAllocationAfter(0);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), " Error 3 \n");
	// Without a pattern object a replacement is taken as it is, as before any search.
	length = 2;
	const char* replacement = hook.SubstituteByPosition(doc.Get(), "\\0", &length);
	ASSERT_NE(replacement, nullptr);
	EXPECT_STREQ(replacement, "\\0");

	// The same pattern and flags compile this time.
	EXPECT_EQ(Search(hook, doc, "b", SCFIND_REGEXP, &length), 1);
	EXPECT_EQ(length, 1);
}

TEST(RegexHookObject, NoMemoryForTheSearchObjectThrows)
{
	// The component uses the object without checking it, so the factory throws instead of
	// answering null; the document then makes one on its next search.
	host::ResetWorld();
	SearchDocument doc("abc");
	host::FailAllocationAfter(1);
	EXPECT_THROW(doc.FindAll("c"), std::bad_alloc);
	host::FailAllocationAfter(0);
	EXPECT_EQ(doc.FindAll("c"), (FoundText{2, 1}));
}

// The object watches its document for edits; either may go first without harm.
TEST(RegexHookObject, ObjectDestroyedBeforeItsDocument)
{
	SearchDocument doc("abc");
	{
		PCRERegexSearch hook;
		int length = 0;
		EXPECT_EQ(Search(hook, doc, "b", SCFIND_REGEXP, &length), 1);
	}
	doc.Insert(0, "x"); // would reach the destroyed object if it still watched
	EXPECT_EQ(doc.FindAll("b"), (FoundText{2, 1}));
}

TEST(RegexHookObject, DocumentDestroyedBeforeTheObject)
{
	PCRERegexSearch hook;
	int length = 0;
	{
		SearchDocument doc("abc");
		EXPECT_EQ(Search(hook, doc, "c", SCFIND_REGEXP, &length), 2);
	}
	// Its text is checked anew: "." never takes the byte that is not UTF-8.
	SearchDocument other("\xFF" "c");
	EXPECT_EQ(Search(hook, other, ".c", SCFIND_REGEXP, &length), -1);
}

TEST(RegexHookObject, MovingToAnotherDocumentChecksItsText)
{
	SearchDocument valid("abc");
	SearchDocument invalid("a\xFF" "c");
	PCRERegexSearch hook;
	int length = 0;
	EXPECT_EQ(Search(hook, valid, "^.", SCFIND_REGEXP, &length), 0);
	EXPECT_EQ(Search(hook, invalid, ".c", SCFIND_REGEXP, &length), -1);
	// An edit made while the object looked at the other document is still seen.
	valid.Insert(0, "\xFF");
	EXPECT_EQ(Search(hook, valid, "^.", SCFIND_REGEXP, &length), -1);
	valid.Delete(0, 1);
	EXPECT_EQ(Search(hook, valid, "^.", SCFIND_REGEXP, &length), 0);
}

} // namespace
