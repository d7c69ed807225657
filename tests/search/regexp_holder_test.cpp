// The regular-expression holder over host Strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pthread.h>

#include "RegExpC4D.h"
#include "host/world.h"

namespace
{

// Resets the host world before and after each test, so allocation failures and console lines set
// by one test never reach the next.
class RegExpHolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::ResetWorld();
		host::SetConsoleEcho(false);
	}
	void TearDown() override { host::ResetWorld(); }
};

// Position and capture are what FindNext should leave. A row expecting -7 and "unchanged" means
// both outputs must keep the values the test starts them with.
struct FindCase
{
	const char* name;
	const char* pattern;
	bool multiline;
	bool extended;
	const char* subject;
	bool found;
	Int32 position;
	const char* capture;
};

class RegExpHolderFind : public RegExpHolder, public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(RegExpHolderFind, AnswersCaptureAndPosition)
{
	const FindCase& c = GetParam();
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String(c.pattern), c.multiline, c.extended)) << c.name;
	// Sentinel values, so a failed find can be seen to leave both outputs untouched.
	Int32 position = -7;
	String capture("unchanged");
	EXPECT_EQ(holder.FindNext(String(c.subject), position, capture, 1, nullptr), c.found) << c.name;
	EXPECT_EQ(position, c.position) << c.name;
	EXPECT_EQ(capture, String(c.capture)) << c.name;
}

// The expected position is the match's end in characters minus the first capture's length. For "
// foo(x)" the match ends at 6 and "foo" has 3 characters, giving 3; a two-byte "é" counts as one
// character.
INSTANTIATE_TEST_SUITE_P(Cases, RegExpHolderFind, ::testing::Values(
	// The match goes on after the capture: the position is one past the "f".
	FindCase{"call", "(\\w+)\\s*\\(", false, false, "  foo(x)", true, 3, "foo"},
	FindCase{"capture ends the match", "(\\w+)$", false, false, "ab cd", true, 3, "cd"},
	FindCase{"two-byte character counts once", "(\\w+)$", false, false, "\xC3\xA9 cd", true, 2, "cd"},
	FindCase{"characters after the match", "(b+)", false, false, "\xC3\xA9" "abbc\xC3\xA9", true, 2, "bb"},
	// The blank and "(" after the name shift the position two past the "r".
	FindCase{"python definition", "\\bdef\\s+(\\w+)\\s*\\(", true, false, "x = 1\ndef run (a):\n", true, 12, "run"},
	FindCase{"extended ignores blanks", "(a b)", false, true, "xab", true, 1, "ab"},
	FindCase{"blanks count without extended", "(a b)", false, false, "xab", false, -7, "unchanged"},
	FindCase{"multiline ^ at a line break", "^(b)", true, false, "a\nb", true, 2, "b"},
	FindCase{"multiline $ before CR LF", "(b)$", true, false, "ab\r\ncd", true, 1, "b"},
	FindCase{"multiline ^ after CR LF", "^(c)", true, false, "ab\r\ncd", true, 4, "c"},
	FindCase{"^ only at the start otherwise", "^(b)", false, false, "a\nb", false, -7, "unchanged"},
	FindCase{"no match leaves the outputs", "(z)", false, false, "abc", false, -7, "unchanged"},
	FindCase{"empty subject", "(x*)", false, false, "", false, -7, "unchanged"},
	FindCase{"group that did not take part", "(z)?b", false, false, "ab", true, 2, ""},
	// No group at all: the capture is empty and the position is the match's end.
	FindCase{"pattern without groups", "abc", false, false, "xabc", true, 4, ""},
	FindCase{"letters of any script are word characters", "(\\w+)$", false, false, "x caf\xC3\xA9", true, 2, "caf\xC3\xA9"},
	FindCase{"digits of any script are digits", "(\\d+)", false, false, "n=\xD9\xA3\xD9\xA4", true, 2, "\xD9\xA3\xD9\xA4"},
	FindCase{"step limit reached", "((a+)+)b", false, false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacb", false, -7, "unchanged"}
), [](const ::testing::TestParamInfo<FindCase>& info) { return "case" + std::to_string(info.index); });

// The match ends at character 6004 and "foo" is 3 long, so the position is 6001.
TEST_F(RegExpHolder, MatchOverALongLineIsFound)
{
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("x.*?(foo)"), false, false));
	const std::string subject = "x" + std::string(6000, '.') + "foo";
	Int32 position = -1;
	String capture;
	EXPECT_TRUE(holder.FindNext(String(subject.c_str()), position, capture));
	EXPECT_EQ(capture, String("foo"));
	EXPECT_EQ(position, 6001);
}

// A repeated group over a long subject: the matcher's backtracking lives on the heap or on a
// stack of its own, so neither a depth limit nor the thread's stack decides the answer.
TEST_F(RegExpHolder, RepeatedGroupOverALongSubjectIsFound)
{
	// 10000 characters of "ab" then "c"; the group's last repetition takes "b", so the position is
	// 10001 minus 1, i.e. 10000.
	std::string subject;
	for (int i = 0; i < 5000; ++i)
		subject += "ab";
	subject += "c";
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("(a|b)*c"), false, false));
	Int32 position = -1;
	String capture;
	EXPECT_TRUE(holder.FindNext(String(subject.c_str()), position, capture));
	EXPECT_EQ(capture, String("b"));
	EXPECT_EQ(position, 10000);
	EXPECT_FALSE(holder.WasTooComplex());
}

TEST_F(RegExpHolder, LongSubjectOnAThreadWithASmallStack)
{
	// Carries the subject in and the results out of the thread; they are read only after
	// pthread_join returns.
	struct Run
	{
		std::string subject;
		Bool found = false;
		Int32 position = -1;
		String capture;
	} run;
	for (int i = 0; i < 100000; ++i)
		run.subject += "ab";
	run.subject += "c";
	pthread_attr_t attributes;
	ASSERT_EQ(pthread_attr_init(&attributes), 0);
	ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
	pthread_t thread;
	// A lambda without captures converts to the plain function pointer pthread_create needs.
	ASSERT_EQ(pthread_create(&thread, &attributes, [](void* data) -> void* {
		Run& run = *static_cast<Run*>(data);
		RegExpC4D holder;
		if (holder.Compile(String("(a|b)*c"), false, false))
			run.found = holder.FindNext(String(run.subject.c_str()), run.position, run.capture);
		return nullptr;
	}, &run), 0);
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attributes);
	EXPECT_TRUE(run.found);
	EXPECT_EQ(run.capture, String("b"));
	EXPECT_EQ(run.position, 200000);
}

// A pattern that backtracks over the rest of the text from every start position gives up
// after a bounded amount of work for the whole search, not for each start.
TEST_F(RegExpHolder, WholeSearchRunsOutOfSteps)
{
	// The subject has no "{" anywhere, so the look-ahead from each "f(" scans the rest of the text
	// before failing.
	std::string subject;
	while (subject.size() < 80 * 1024)
		subject += "f(a) ";
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("(\\w+)\\((?=[^;]*\\{)"), false, false));
	Int32 position = -7;
	String capture("unchanged");
	// Running out of steps answers false, sets WasTooComplex and leaves both outputs as they were.
	EXPECT_FALSE(holder.FindNext(String(subject.c_str()), position, capture));
	EXPECT_TRUE(holder.WasTooComplex());
	EXPECT_EQ(position, -7);
	EXPECT_EQ(capture, String("unchanged"));

	// The next find has the whole budget again.
	EXPECT_TRUE(holder.FindNext(String("g(x) { }"), position, capture));
	// WasTooComplex describes only the latest find, so it is false again after this success.
	EXPECT_EQ(capture, String("g"));
	EXPECT_FALSE(holder.WasTooComplex());
}

TEST_F(RegExpHolder, EveryFindStartsAtTheSubjectsBeginning)
{
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("(\\d+)"), false, false));
	const String subject("a1 b22 c333");
	// Both calls on the same subject return the first number, so no position carries over from one
	// find to the next; GetLastPosition repeats the position of the latest find.
	for (int call = 0; call < 2; ++call) {
		Int32 position = -1;
		String capture;
		EXPECT_TRUE(holder.FindNext(subject, position, capture));
		EXPECT_EQ(capture, String("1"));
		EXPECT_EQ(position, 1);
		EXPECT_EQ(holder.GetLastPosition(), 1);
	}
}

TEST_F(RegExpHolder, FourCapturesOfAFunctionDefinition)
{
	// The pattern takes a name, then up to three parameter words separated by commas, then a
	// look-ahead needing ")" and a "{...}" body with no ";" before it. Parameters that match
	// nothing come back as empty captures.
	const String pattern = String("(\\w+)\\s*\\(") + String("\\s*(\\w*)\\s*") + String(",?\\s*(\\w*)\\s*")
		+ String(",?\\s*(\\w*)\\s*") + String("(?=\\s*[^;\\)]*\\)[^;]*\\{[^\\{]*\\})");
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(pattern, true, false));

	struct Case
	{
		const char* subject;
		std::vector<const char*> captures;
	};
	const Case cases[] = {
		{"f(a, b, c) { return a; }", {"f", "a", "b", "c"}},
		{"x = 1;\nmain(doc)\n{\n  print(doc);\n}", {"main", "doc", "", ""}},
		{"g() { }", {"g", "", "", ""}},
	};
	for (const Case& c : cases) {
		Int32 position = -1;
		String captures[4];
		ASSERT_TRUE(holder.FindNext(String(c.subject), position, captures[0], captures[1], captures[2], captures[3], 1, nullptr)) << c.subject;
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(captures[i], String(c.captures[i])) << c.subject << " capture " << i + 1;
	}

	Int32 position = -1;
	String captures[4] = {String("k"), String("k"), String("k"), String("k")};
	// In "call(a);" a ";" comes before any "{", so the look-ahead fails and all outputs keep their
	// values.
	EXPECT_FALSE(holder.FindNext(String("call(a);"), position, captures[0], captures[1], captures[2], captures[3]));
	EXPECT_EQ(captures[0], String("k"));
	EXPECT_EQ(position, -1);
}

TEST_F(RegExpHolder, BadPatternIsReportedOnTheConsole)
{
	RegExpC4D holder;
	EXPECT_FALSE(holder.Compile(String("a("), false, false));
	// A compile error prints " RegExp-Error  " plus the message as one console line, and GetError
	// keeps the message alone.
	EXPECT_EQ(host::ConsoleLines(), (std::vector<std::string>{" RegExp-Error  missing closing parenthesis"}));
	EXPECT_EQ(holder.GetError(), String("missing closing parenthesis"));
	EXPECT_FALSE(holder.IsCompiled());

	Int32 position = -7;
	String capture("unchanged");
	// After a failed compile, FindNext answers false without touching its outputs.
	EXPECT_FALSE(holder.FindNext(String("a("), position, capture));
	EXPECT_EQ(position, -7);
	EXPECT_EQ(capture, String("unchanged"));
}

// A zero character is part of the pattern: the rest of the pattern counts too.
TEST_F(RegExpHolder, ZeroCharacterInThePattern)
{
	RegExpC4D holder;
	// The explicit length 3 makes the zero byte and the "(" part of the pattern, so it fails like
	// "a(".
	EXPECT_FALSE(holder.Compile(String("a\0(", 3, STRINGENCODING_UTF8), false, false));
	EXPECT_EQ(host::ConsoleLines(), (std::vector<std::string>{" RegExp-Error  missing closing parenthesis"}));

	ASSERT_TRUE(holder.Compile(String("(a\0b)", 5, STRINGENCODING_UTF8), false, false));
	Int32 position = -7;
	String capture;
	EXPECT_FALSE(holder.FindNext(String("ab"), position, capture));
	EXPECT_TRUE(holder.FindNext(String("xa\0b", 4, STRINGENCODING_UTF8), position, capture));
	EXPECT_EQ(capture, String("a\0b", 3, STRINGENCODING_UTF8));
	EXPECT_EQ(position, 1);
}

TEST_F(RegExpHolder, EmptyPatternFailsSilently)
{
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("(a)"), false, false));
	// An empty pattern answers false with no console line and drops the "(a)" compiled before it.
	EXPECT_FALSE(holder.Compile(String(), false, false));
	EXPECT_TRUE(host::ConsoleLines().empty());
	EXPECT_FALSE(holder.IsCompiled());
	Int32 position = -7;
	String capture;
	EXPECT_FALSE(holder.FindNext(String("a"), position, capture));
}

TEST_F(RegExpHolder, PatternTextIsTheLastThatCompiled)
{
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("(\xC3\xA9+)"), false, false));
	EXPECT_FALSE(holder.Compile(String("("), false, false));
	// A failed compile keeps the text of the last pattern that compiled.
	EXPECT_EQ(holder.GetPatternText(), String("(\xC3\xA9+)"));
}

TEST_F(RegExpHolder, TwoCapturesOfASymbolLine)
{
	RegExpC4D holder;
	// The quantifiers are possessive. The match ends at character 21 and "ID_OBJECT" is 9 long, so
	// the position is 12.
	ASSERT_TRUE(holder.Compile(String("(\\w++)\\s*+=\\s*+([0-9-]++)\\s*+,[\r\n]*+"), false, false));
	Int32 position = -1;
	String name;
	String number;
	ASSERT_TRUE(holder.FindNext(String("  ID_OBJECT = -12 ,\r\n"), position, name, number));
	EXPECT_EQ(name, String("ID_OBJECT"));
	EXPECT_EQ(number, String("-12"));
	EXPECT_EQ(position, 12);
	// Without the trailing comma the match fails, and name keeps "ID_OBJECT" from the previous
	// find.
	EXPECT_FALSE(holder.FindNext(String("ID_OBJECT = -12"), position, name, number));
	EXPECT_EQ(name, String("ID_OBJECT"));
}

TEST_F(RegExpHolder, NoMemoryForThePatternAnswersFalse)
{
	// Fail each allocation of a compile in turn: no console line, and either no pattern or
	// one that finds (the compiled matcher is optional: the interpreter gives the same
	// answers); then a compile without failures succeeds.
	const String pattern("(\\w+)\\s*\\(");
	// failAt grows until a compile reaches no failing allocation. failureReached compares the
	// host's failure count before and after the compile.
	for (Int64 failAt = 1;; ++failAt) {
		RegExpC4D holder;
		const Int64 failuresBefore = host::GetAllocationStats().failedAllocations;
		host::FailAllocationAfter(failAt);
		const Bool compiled = holder.Compile(pattern, false, false);
		host::FailAllocationAfter(0);
		const bool failureReached = host::GetAllocationStats().failedAllocations > failuresBefore;
		EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{}) << failAt;
		EXPECT_EQ(holder.IsCompiled(), compiled) << failAt;
		if (compiled) {
			Int32 position = -1;
			String capture;
			EXPECT_TRUE(holder.FindNext(String("  foo(x)"), position, capture)) << failAt;
			EXPECT_EQ(capture, String("foo")) << failAt;
		}
		if (!failureReached) {
			EXPECT_TRUE(compiled);
			break;
		}
		// The same holder compiles again once allocations succeed, so a failed compile never
		// leaves it unusable.
		EXPECT_TRUE(holder.Compile(pattern, false, false)) << failAt;
	}
}

TEST_F(RegExpHolder, NoMemoryDuringAFindAnswersFalse)
{
	// Fail each allocation of a find in turn: each answers false and the holder stays
	// usable; then a find without failures succeeds.
	const String subject("  function_name(x)");
	RegExpC4D holder;
	ASSERT_TRUE(holder.Compile(String("(\\w+)\\s*\\("), false, false));
	// Same scheme as the compile loop. The holder is compiled once, and each failed find must
	// leave position at -1 and capture empty.
	for (Int64 failAt = 1;; ++failAt) {
		Int32 position = -1;
		String capture;
		const Int64 failuresBefore = host::GetAllocationStats().failedAllocations;
		host::FailAllocationAfter(failAt);
		const Bool found = holder.FindNext(subject, position, capture);
		host::FailAllocationAfter(0);
		const bool failureReached = host::GetAllocationStats().failedAllocations > failuresBefore;
		if (!failureReached) {
			EXPECT_TRUE(found);
			EXPECT_EQ(capture, String("function_name"));
			// The match ends at character 16 and "function_name" is 13 long, so the position is 3.
			EXPECT_EQ(position, 3);
			break;
		}
		EXPECT_FALSE(found) << failAt;
		EXPECT_EQ(position, -1) << failAt;
		EXPECT_EQ(capture, String()) << failAt;
	}
}

} // namespace
