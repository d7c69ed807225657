// Completion words: sorted, without repeats, answered by prefix; prototypes by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DefaultAutoComplete.h"

namespace
{

// One step of filling a provider.
struct Fill
{
	enum Kind
	{
		Keywords,
		Prototype,
		ClearPrototypes,
		ClearAll
	} kind;
	// text holds what the step passes first: the keyword list for Keywords, the full prototype for
	// Prototype. The clear steps leave it at "".
	const char* text = "";
	// Only Prototype steps read name. The default lets a clear step be written as
	// {Fill::ClearPrototypes}, with just its kind.
	const char* name = "";
};

// Builds a step whose text is a blank-separated keyword list. name keeps its empty default.
Fill Keywords(const char* list)
{
	return {Fill::Keywords, list};
}

// Takes the prototype first and the name second, in the same order as AddPrototype.
Fill Prototype(const char* prototype, const char* name)
{
	return {Fill::Prototype, prototype, name};
}

// Replays the steps in order. This lets a case check ordering, such as keywords added after
// ClearAll. AddKeywords always receives 0 as its first argument here.
void Apply(IWordProvider& provider, const std::vector<Fill>& steps)
{
	for (const Fill& step : steps)
	{
		switch (step.kind)
		{
			case Fill::Keywords: provider.AddKeywords(0, step.text); break;
			case Fill::Prototype: provider.AddPrototype(step.text, step.name); break;
			case Fill::ClearPrototypes: provider.ClearPrototypes(); break;
			case Fill::ClearAll: provider.ClearAll(); break;
		}
	}
}

struct WordsCase
{
	const char* name;
	std::vector<Fill> fill;
	const char* prefix;
	// Any value other than Whole is passed on unchanged, so 0, -1 and a shorter length are tested
	// as given. For example, "alphabet" with 2 only matches on "al".
	Int32 length;  // -2: the whole prefix
	const char* expected;
	// Passed to GetWords. The with-arguments case expects the stored prototype text instead of the
	// name.
	bool withArguments = false;
	char separator = ' ';
	// The cases expect a non-empty answer to be appended after this text with a separator, as in
	// "x" then "alpha" giving "x alpha".
	const char* before = "";  // what `out` holds before the query
	// Passed as the constructor's second argument. The disabled case expects AddKeywords to add
	// nothing.
	bool enabled = true;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const WordsCase& c, std::ostream* os)
{
	*os << c.name;
}

// -2 keeps the marker apart from -1, which one case passes as a real negative length.
constexpr Int32 Whole = -2;

const std::vector<WordsCase>& WordsCases()
{
	// Built once as a function-local static, so ValuesIn reads a vector that lives for the whole
	// run. Case names must stay unique once their non-alphanumeric bytes become '_', because they
	// become the test names. The "foo foo! foo" case expects repeats to be dropped only when they
	// are adjacent.
	static const std::vector<WordsCase> cases = {
		{"one word answers its prefix", {Keywords("alpha")}, "al", Whole, "alpha"},
		{"empty prefix answers everything sorted without repeats",
		 {Keywords("int char int"), Keywords("char float")}, "", 0, "char float int"},
		{"two blanks add no empty word", {Keywords("a  b")}, "", 0, "a b"},
		{"tab belongs to the word", {Keywords("a\tb")}, "", 0, "a\tb"},
		{"line end belongs to the word", {Keywords("x\ny z")}, "x", Whole, "x\ny"},
		{"only the first length bytes count", {Keywords("alpha beta alps")}, "alphabet", 2, "alpha alps"},
		{"no match", {Keywords("a c")}, "b", Whole, ""},
		{"prefix beyond every word", {Keywords("a c")}, "z", Whole, ""},
		{"prefix before every word", {Keywords("m n")}, "a", Whole, ""},
		{"matches at both ends of the list", {Keywords("ab ac b c da db")}, "d", Whole, "da db"},
		{"prototype answers its name", {Prototype("int foo(int a, int b)", "foo")}, "fo", Whole, "foo"},
		{"case matters: Fo does not find foo", {Keywords("foo")}, "Fo", Whole, ""},
		{"Foo and foo are two words, Foo first", {Keywords("foo Foo")}, "", 0, "Foo foo"},
		{"disabled provider ignores keywords", {Keywords("int char")}, "", 0, "", false, ' ', "", false},
		{"cleared prototypes are not offered, keywords are",
		 {Keywords("alpha"), Prototype("void alps(int)", "alps"), {Fill::ClearPrototypes}}, "al", Whole, "alpha"},
		{"clear all forgets everything", {Keywords("alpha"), Prototype("f(x)", "alps"), {Fill::ClearAll}}, "", 0,
		 ""},
		{"keywords after clear all", {Keywords("alpha"), {Fill::ClearAll}, Keywords("beta")}, "", 0, "beta"},
		{"keyword that is a prototype's name once", {Keywords("foo"), Prototype("int foo(x)", "foo")}, "f", Whole,
		 "foo"},
		{"a word between the two keeps the repeat",
		 {Keywords("foo foo!"), Prototype("int foo(x)", "foo")}, "f", Whole, "foo foo! foo"},
		{"separator before the first word of a non-empty answer", {Keywords("alpha")}, "al", Whole, "x alpha",
		 false, ' ', "x"},
		{"chosen separator", {Keywords("ab ac")}, "a", Whole, "ab,ac", false, ','},
		{"with arguments: whole prototypes, keywords add nothing",
		 {Keywords("h"), Prototype("int h(x, x, x)", "h")}, "h", Whole, "h(x, x, x)", true},
		{"negative length answers nothing", {Keywords("alpha")}, "al", -1, ""},
		{"empty name gives the word (", {Prototype("(x)", "")}, "", 0, "("},
		{"name ends before blanks ahead of the arguments", {Prototype("f (x)", "bar ")}, "b", Whole, "bar"},
	};
	return cases;
}

// Empty fixture; it only fixes the parameter type.
class CompletionWords : public testing::TestWithParam<WordsCase>
{
};

}  // namespace

TEST_P(CompletionWords, AnswerThePrefix)
{
	const WordsCase& c = GetParam();
	// A false first argument keeps case significant. The IgnoringCase test below passes true to
	// ignore it.
	DefaultAutoComplete provider(false, c.enabled);
	Apply(provider, c.fill);

	AsciiString out;
	out.Append(c.before);
	// For example, prefix "al" with Whole gives a length of 2.
	const Int32 length = c.length == Whole ? static_cast<Int32>(std::strlen(c.prefix)) : c.length;
	provider.GetWords(out, c.prefix, length, c.withArguments, c.separator);
	EXPECT_STREQ(out.Text(), c.expected);
	// Checks that the buffer's stored length agrees with its terminated text, so no stray count or
	// hidden byte is left behind.
	EXPECT_EQ(out.Length(), std::strlen(c.expected));
}

// Names each test after its case, turning every non-alphanumeric byte into '_', so "no match"
// becomes "no_match".
INSTANTIATE_TEST_SUITE_P(Provider, CompletionWords, testing::ValuesIn(WordsCases()),
                         [](const testing::TestParamInfo<WordsCase>& info) {
	                         std::string name;
	                         for (const char* c = info.param.name; *c; ++c)
		                         name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	                         return name;
                         });

TEST(CompletionWords, ManyWordsInAnyOrderAreAllFound)
{
	std::vector<std::string> words;
	// i % 3 == 0 gives "v", otherwise "w", followed by 1000 + 7i, so the numbers run from 1000 to
	// 3093 with no repeats. Prefix "w1" covers i from 0 to 142 that are not multiples of 3, which
	// is 95 words.
	for (int i = 0; i < 300; ++i)
		words.push_back((i % 3 == 0 ? "v" : "w") + std::to_string(1000 + i * 7));
	std::vector<std::string> shuffled = words;
	// A fixed seed keeps the shuffled order the same from run to run.
	std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(42));

	DefaultAutoComplete provider(false, true);
	std::string list;
	for (const std::string& word : shuffled)
		list += word + " " + word + " ";
	provider.AddKeywords(0, list.c_str());

	std::vector<std::string> expected;
	for (const std::string& word : words)
		if (word.compare(0, 2, "w1") == 0)
			expected.push_back(word);
	// Every expected word is "w1" plus three digits, so string order matches numeric order.
	std::sort(expected.begin(), expected.end());
	std::string expectedText;
	for (const std::string& word : expected)
		expectedText += (expectedText.empty() ? "" : " ") + word;

	AsciiString out;
	provider.GetWords(out, "w1", 2, false, ' ');
	EXPECT_EQ(std::string(out.Text()), expectedText);
	EXPECT_TRUE(std::is_sorted(provider.Keywords().begin(), provider.Keywords().end()));
	EXPECT_EQ(provider.Keywords().size(), words.size());
}

TEST(CompletionWords, KeywordListsAccumulateAndStaySorted)
{
	DefaultAutoComplete provider(false, true);
	provider.AddKeywords(0, "while if for");
	// "if" appears in both lists, yet it is expected only once in the merged sorted list.
	provider.AddKeywords(1, "def if class");
	EXPECT_EQ(provider.Keywords(), (DefaultAutoComplete::WordList{"class", "def", "for", "if", "while"}));
}

TEST(CompletionWords, IgnoringCaseKeepsOneSpellingAndMatchesAny)
{
	// The expectations show that the first spelling seen stays: Alpha over alpha and ALPHA, and
	// beta and gamma over the later BETA and GAMMA. The list also keeps one entry per word
	// ignoring case.
	DefaultAutoComplete provider(true, true);
	provider.AddKeywords(0, "beta Alpha alpha ALPHA gamma");
	EXPECT_EQ(provider.Keywords(), (DefaultAutoComplete::WordList{"Alpha", "beta", "gamma"}));
	provider.AddKeywords(1, "GAMMA delta BETA Delta");
	EXPECT_EQ(provider.Keywords(), (DefaultAutoComplete::WordList{"Alpha", "beta", "delta", "gamma"}));
	AsciiString out;
	// "AL" finds "Alpha" only because case is being ignored.
	provider.GetWords(out, "AL", 2, false, ' ');
	EXPECT_STREQ(out.Text(), "Alpha");
}

namespace
{

struct PrototypeCase
{
	const char* name;
	std::vector<Fill> fill;
	// The exact name looked up; the test passes strlen(word) as its length.
	const char* word;
	const char* expected;
	char separator = ' ';
	bool enabled = true;
};

void PrintTo(const PrototypeCase& c, std::ostream* os)
{
	*os << c.name;
}

const std::vector<PrototypeCase>& PrototypeCases()
{
	// The expectations show the stored text as the name plus everything from the first '(' up to
	// the last ')' after it, or to the end when no ')' follows. For example, "a)b(c" under q gives
	// "q(c".
	static const std::vector<PrototypeCase> cases = {
		{"full entry by its name", {Prototype("int foo(int a, int b)", "foo")}, "foo", "foo(int a, int b)"},
		{"a prefix of the name is not the name", {Prototype("int foo(int a, int b)", "foo")}, "fo", ""},
		{"every prototype of the name", {Prototype("f(a)", "foo"), Prototype("g(b)", "foo"), Keywords("foo")},
		 "foo", "foo(a)|foo(b)", '|'},
		{"without a closing parenthesis the tail is kept", {Prototype("int bar(int", "bar")}, "bar", "bar(int"},
		{"up to the last closing parenthesis", {Prototype("f(g(x)) const", "f")}, "f", "f(g(x))"},
		{"closing parenthesis before the opening one", {Prototype("a)b(c", "q")}, "q", "q(c"},
		{"without arguments the name alone, which has none", {Prototype("plain", "baz")}, "baz", ""},
		{"disabled provider still takes prototypes", {Prototype("f(x)", "f")}, "f", "f(x)", ' ', false},
	};
	return cases;
}

class Prototypes : public testing::TestWithParam<PrototypeCase>
{
};

}  // namespace

TEST_P(Prototypes, AnswerTheirName)
{
	const PrototypeCase& c = GetParam();
	DefaultAutoComplete provider(false, c.enabled);
	Apply(provider, c.fill);
	AsciiString out;
	// Note the argument order differs from GetWords: the separator comes before the word.
	provider.GetPrototypes(out, c.separator, c.word, static_cast<Int32>(std::strlen(c.word)));
	EXPECT_STREQ(out.Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Provider, Prototypes, testing::ValuesIn(PrototypeCases()),
                         [](const testing::TestParamInfo<PrototypeCase>& info) {
	                         std::string name;
	                         for (const char* c = info.param.name; *c; ++c)
		                         name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	                         return name;
                         });

// "plain" has no '(' and is stored as its name alone. The other prototype loses its return type.
TEST(Prototypes, NoArgumentsStoresTheNameAlone)
{
	DefaultAutoComplete provider(false, true);
	provider.AddPrototype("plain", "baz");
	provider.AddPrototype("int foo(int a, int b)", "foo");
	EXPECT_EQ(provider.Prototypes(), (DefaultAutoComplete::WordList{"baz", "foo(int a, int b)"}));
}

// The answer is the index of the name's last character, not a count: "foo(int)" gives 2. "foo
// (x)" also gives 2, and "f\t\n(" gives 0, so blanks, tabs and line ends before stopChar are
// skipped. Both "" and "(x)" give 0.
TEST(PrototypeNameLength, IsThePositionOfTheNamesLastCharacter)
{
	struct Case
	{
		const char* text;
		char stopChar;
		Int32 expected;
	};
	const Case cases[] = {
		{"foo(int)", '(', 2}, {"foo  (x)", '(', 2}, {"foo", '\0', 2}, {"foo", '(', 2}, {"", '\0', 0},
		{"(x)", '(', 0},      {"ab cd", ' ', 1},    {"x\xC3\xA9(", '(', 2}, {"\xA0\xA0(", '(', 1},
		{"f\t\n(", '(', 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(PrototypeNameLength(c.text, c.stopChar), c.expected) << '"' << c.text << '"';
}

TEST(RemoveRepeatedWords, DropsAWordEqualToTheOneBefore)
{
	struct Case
	{
		const char* text;
		const char* expected;
	};
	// Only a word equal to the one just before it is dropped, so the last "a" of "a a b b b c a"
	// stays. Words compare whole, so "aa a" is kept, and ',' does not split a word, so "a,a a" is
	// kept.
	const Case cases[] = {
		{"a a b b b c a", "a b c a"}, {"aa a", "aa a"}, {"a aa", "a aa"}, {"x", "x"},
		{"foo foo", "foo"},           {"a,a a", "a,a a"},
	};
	DefaultAutoComplete provider(false, true);
	for (const Case& c : cases)
	{
		AsciiString buffer;
		buffer.Append(c.text);
		provider.RemoveRepeatedWords(buffer);
		EXPECT_STREQ(buffer.Text(), c.expected);
		EXPECT_EQ(buffer.Length(), std::strlen(c.expected));
	}
	// An empty buffer must come back empty.
	AsciiString empty;
	provider.RemoveRepeatedWords(empty);
	EXPECT_STREQ(empty.Text(), "");
}

TEST(CollectMatches, AnswersWhereTheWalkStoppedOrMinusOne)
{
	DefaultAutoComplete provider(false, true);
	const DefaultAutoComplete::WordList list = {"ab", "ac", "b", "c"};
	AsciiString out;
	// The answer is the index where the walk stopped: after "ab" and "ac" it stops at "b", index
	// 2. The call that matches nothing answers -1 and leaves out unchanged.
	EXPECT_EQ(provider.CollectMatches(out, list, "a", 1, false, '(', false, false, ' '), 2);
	EXPECT_STREQ(out.Text(), "ab ac");
	EXPECT_EQ(provider.CollectMatches(out, list, "z", 1, false, '(', false, false, ' '), -1);
	// With the fifth argument set to true, "C" matches "c". The walk reaches the end, answering 4,
	// the list's size, and the match is appended after the earlier "ab ac".
	EXPECT_EQ(provider.CollectMatches(out, list, "C", 1, true, '(', false, false, ' '), 4);
	EXPECT_STREQ(out.Text(), "ab ac c");
}

TEST(Rebuild, AnswersZero)
{
	DefaultAutoComplete provider(false, true);
	// The answer is 0 both with no words and after one keyword.
	EXPECT_EQ(provider.Rebuild(), 0);
	provider.AddKeywords(0, "a");
	EXPECT_EQ(provider.Rebuild(), 0);
}
