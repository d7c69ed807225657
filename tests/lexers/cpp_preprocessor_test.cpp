// Preprocessor tracking of the program's C/C++ lexer: conditional sections, definitions and
// the evaluator of "#if" conditions.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "CppLexerFixture.h"
#include "host/world.h"

namespace {

struct ConditionCase {
	const char *condition;
	std::vector<std::pair<const char *, const char *>> definitions;
	bool expected;
};

std::ostream &operator<<(std::ostream &out, const ConditionCase &c) {
	out << "#if " << c.condition;
	for (const auto &d : c.definitions)
		out << " [" << d.first << "=" << d.second << "]";
	return out;
}

class CppCondition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(CppCondition, Evaluates) {
	const ConditionCase &c = GetParam();
	LexerPtr holder(LexerCPP::LexerFactoryCPP());
	const LexerCPP *lexer = static_cast<const LexerCPP *>(holder.get());
	PPDefinitionMap definitions;
	for (const auto &d : c.definitions)
		definitions[d.first] = d.second;
	EXPECT_EQ(lexer->EvaluateExpression(c.condition, definitions), c.expected);
}

const char *const mostNegative = "-2147483648";

INSTANTIATE_TEST_SUITE_P(Table, CppCondition,
	::testing::Values(
		// Numbers and operators, each class of operators left to right.
		ConditionCase{"0", {}, false}, ConditionCase{"1", {}, true}, ConditionCase{"1 + 2 * 3 == 9", {}, true},
		ConditionCase{"5 / 0", {}, true}, ConditionCase{"4 % 2", {}, false}, ConditionCase{"3 % 0", {}, false},
		ConditionCase{"201103L >= 201103", {}, true},
		ConditionCase{"2 > 1 == 1", {}, true}, ConditionCase{"1 || 0 && 0", {}, false},
		ConditionCase{"1 < 2 && 3 >= 3", {}, true}, ConditionCase{"1 <= 0 || 2 != 2", {}, false},
		ConditionCase{"((1))", {}, true}, ConditionCase{"((0))", {}, false}, ConditionCase{"(1 + 1) * (0)", {}, false},
		ConditionCase{"!0", {}, true}, ConditionCase{"!1", {}, false},
		// Integer literals read as C reads them: prefixes choose the base, suffixes are left behind.
		ConditionCase{"0x10 == 16", {}, true}, ConditionCase{"0X1f == 31", {}, true}, ConditionCase{"0x10", {}, true},
		ConditionCase{"0x0", {}, false}, ConditionCase{"00", {}, false}, ConditionCase{"010 == 8", {}, true},
		ConditionCase{"0b101 == 5", {}, true}, ConditionCase{"0L", {}, false}, ConditionCase{"!0L", {}, true},
		ConditionCase{"0UL || 0ull", {}, false}, ConditionCase{"10u == 10", {}, true},
		ConditionCase{"V == 255", {{"V", "0xFFu"}}, true}, ConditionCase{"V", {{"V", "0L"}}, false},
		ConditionCase{"0xFFFFFFFF > 2147483646", {}, true}, ConditionCase{"V", {{"V", "abc"}}, false},
		// Definitions: values replace names; "!=" is a comparison, not a negation.
		ConditionCase{"A != 1", {{"A", "1"}}, false}, ConditionCase{"A == 1", {{"A", "1"}}, true},
		ConditionCase{"A", {{"A", "0"}}, false}, ConditionCase{"A == 5", {{"A", "5"}, {"", "9"}}, true},
		ConditionCase{"defined(FOO) && !defined(BAR)", {{"FOO", "1"}}, true},
		ConditionCase{"defined(FOO) && !defined(BAR)", {{"FOO", "1"}, {"BAR", "1"}}, false},
		ConditionCase{"defined(FOO) && !defined(BAR)", {}, false}, ConditionCase{"defined()", {}, false},
		// Names that are not defined read as 0; "defined NAME" needs no brackets.
		ConditionCase{"UNDEFINED", {}, false}, ConditionCase{"FOO == 1", {}, false},
		ConditionCase{"FOO && BAR", {}, false}, ConditionCase{"!FOO", {}, true},
		ConditionCase{"__cplusplus >= 201103L", {}, false},
		ConditionCase{"defined FOO", {}, false}, ConditionCase{"defined FOO", {{"FOO", "1"}}, true},
		ConditionCase{"defined FOO || defined BAR", {{"BAR", "1"}}, true},
		ConditionCase{"defined ( FOO )", {{"FOO", "1"}}, true}, ConditionCase{"defined ( FOO )", {}, false},
		// A name that is not defined, used as a function macro, reads as 0 with its arguments.
		ConditionCase{"F(x)", {}, false}, ConditionCase{"__GLIBC_USE (ISOC2X)", {}, false},
		ConditionCase{"F(1, (2)) || G()", {}, false}, ConditionCase{"!F(x)", {}, true},
		ConditionCase{"F(x) == 0 && 1", {}, true}, ConditionCase{"F(x) + 2 == 2", {{"x", "5"}}, true},
		ConditionCase{"F(", {}, true},  // "0" and the bracket without a partner
		// Brackets without a partner stay as tokens; what does not reduce to one token is true.
		ConditionCase{"(1", {}, true}, ConditionCase{"1)", {}, true}, ConditionCase{"(", {}, false},
		ConditionCase{"1 2", {}, true}, ConditionCase{"(1 1 1 1 1 1 1) + 0", {}, true},
		// "?:" binds loosest and groups from the right, as in C.
		ConditionCase{"1 ? 0 : 1", {}, false}, ConditionCase{"0 ? 0 : 1", {}, true}, ConditionCase{"1 ? 2 : 0", {}, true},
		ConditionCase{"0 ? 1 : 0 ? 1 : 0", {}, false}, ConditionCase{"0 ? 0 : 0 ? 0 : 1", {}, true},
		ConditionCase{"1 ? 0 ? 1 : 0 : 1", {}, false}, ConditionCase{"1 ? 1 ? 1 : 0 : 0", {}, true},
		ConditionCase{"1 || 0 ? 0 : 1", {}, false}, ConditionCase{"2 > 1 ? 1 + 1 == 3 : 1", {}, false},
		ConditionCase{"(1 ? 0 : 1) + 1 == 1", {}, true}, ConditionCase{"A ? B : 1", {{"A", "1"}, {"B", "0"}}, false},
		ConditionCase{"0 ? 1 : 2 - 2", {}, false},
		// Comments in the condition are no part of it.
		ConditionCase{"1 /* on */", {}, true}, ConditionCase{"0 /* off */ || 0", {}, false},
		ConditionCase{"1 // on", {}, true}, ConditionCase{"0 // 1", {}, false}, ConditionCase{"1 /* open", {}, true},
		// Integers wrap instead of overflowing; the most negative int divided by -1 stays defined.
		ConditionCase{"M / N", {{"M", mostNegative}, {"N", "-1"}}, true},
		ConditionCase{"M % N", {{"M", mostNegative}, {"N", "-1"}}, false},
		ConditionCase{"65536 * 65536", {}, false}, ConditionCase{"99999999999 > 2147483646", {}, true},
		ConditionCase{"M - 1 > 0", {{"M", mostNegative}}, true}));

// Long conditions, as generated headers hold them, evaluate to the right value (in linear
// time: see the "LongConditions" benchmark).
TEST(CppConditionLength, LongSumsAndDeepBracketsEvaluate) {
	LexerPtr holder(LexerCPP::LexerFactoryCPP());
	const LexerCPP *lexer = static_cast<const LexerCPP *>(holder.get());
	std::string sum = "1";
	for (int i = 1; i < 80000; i++)
		sum += "+1";
	EXPECT_TRUE(lexer->EvaluateExpression(sum + " == 80000", {}));
	EXPECT_FALSE(lexer->EvaluateExpression(sum + " == 79999", {}));
	const std::string depth(20000, '(');
	const std::string closing(20000, ')');
	EXPECT_TRUE(lexer->EvaluateExpression(depth + "2 - 1" + closing, {}));
	EXPECT_FALSE(lexer->EvaluateExpression(depth + "1 - 1" + closing, {}));
	EXPECT_TRUE(lexer->EvaluateExpression(depth + "1" + closing + " && !" + depth + "0" + closing, {}));
}

// A condition as long as a generated line can be, of any shape, is read in a few times its own
// size: each token is small whatever its text, and nesting as deep as the line needs no table
// beside the tokens.
TEST(CppConditionLength, LongConditionsTakeAFewTimesTheirSizeInMemory) {
	LexerPtr holder(LexerCPP::LexerFactoryCPP());
	const LexerCPP *lexer = static_cast<const LexerCPP *>(holder.get());
	constexpr int count = 1 << 18;
	auto repeated = [](const std::string &part, int times) {
		std::string text;
		for (int i = 0; i < times; i++)
			text += part;
		return text;
	};
	struct Shape {
		const char *name;
		std::string condition;
		bool expected;
	};
	const Shape shapes[] = {
		{"nested brackets", std::string(2 * count, '(') + "1" + std::string(2 * count, ')'), true},
		{"nested brackets around 0", std::string(2 * count, '(') + "0" + std::string(2 * count, ')'), false},
		{"sum", "1" + repeated("+1", 2 * count) + " == " + std::to_string(2 * count + 1), true},
		{"conditional chain", repeated("0?1:", count) + "1", true},
		{"conditional chain to 0", repeated("0?1:", count) + "0", false},
		{"negations", repeated("!", 4 * count) + "0", true},
	};
	for (const Shape &shape : shapes) {
		const host::AllocationStats before = host::GetAllocationStats();
		host::ResetAllocationPeak();
		EXPECT_EQ(lexer->EvaluateExpression(shape.condition, {}), shape.expected) << shape.name;
		const Int64 taken = host::GetAllocationStats().peakBytes - before.bytesInUse;
		EXPECT_LE(taken, 10 * static_cast<Int64>(shape.condition.size())) << shape.name;
	}
}

// "#define A0(x) x" and each A<n>(x) two uses of A<n-1>(x): A<levels>(1) expands to 2^levels ones.
std::string DoublingMacros(int levels) {
	std::string text = "#define A0(x) x\n";
	for (int i = 1; i <= levels; i++) {
		const std::string previous = "A" + std::to_string(i - 1) + "(x)";
		text += "#define A" + std::to_string(i) + "(x) " + previous + " " + previous + "\n";
	}
	return text;
}

size_t ExpansionWork(const LexedText &t) {
	return static_cast<const LexerCPP *>(t.lexer.get())->ExpansionWork();
}

// "#define F(a0, a1, ...) b b ...": every word of the body is compared with every parameter.
std::string ManyParameterMacro(int parameters) {
	std::string list;
	std::string body;
	for (int i = 0; i < parameters; i++) {
		list += (i ? "," : "") + std::string("a") + std::to_string(i);
		body += " b";
	}
	return "#define F(" + list + ")" + body + "\n";
}

// "#define F(<count> parameters, each <length> bytes long) <the last one, uses times>": each
// word of the body is compared with long names that differ only at their end.
std::string LongParameterMacro(int count, size_t length, int uses) {
	std::vector<std::string> names;
	for (int i = 0; i < count; i++) {
		const std::string number = std::to_string(i);
		names.push_back(std::string(length - number.size(), 'p') + number);
	}
	std::string list;
	for (const std::string &name : names)
		list += (list.empty() ? "" : ",") + name;
	std::string body;
	for (int i = 0; i < uses; i++)
		body += " " + names.back();
	return "#define F(" + list + ")" + body + "\n";
}

struct OverLimitCase {
	const char *name;
	std::string definitions;
	const char *use;        // a use of a macro whose expansion takes more than the limit
	std::string redefined;  // the costly definition made anew as 0
	bool active;            // the uses that fit, and the rest read as 0, make a true condition
};

std::ostream &operator<<(std::ostream &out, const OverLimitCase &c) {
	return out << c.name;
}

class CppConditionOverLimit : public ::testing::TestWithParam<OverLimitCase> {};

// A condition whose expansion runs over the limit (what it makes, or the parameter names its
// body is read against) reads as it always has at each of its uses; conditions like it later in the
// pass cost nothing more, until a definition changes what they mean.
TEST_P(CppConditionOverLimit, ConditionOverTheExpansionLimitIsExpandedOncePerPass) {
	const OverLimitCase &c = GetParam();
	const std::string condition = std::string("#if ") + c.use + "\nint a;\n#endif\n";
	const LexedText once(c.definitions + condition);
	std::string repeated = c.definitions;
	for (int i = 0; i < 40; i++)
		repeated += condition;
	const LexedText many(repeated + c.redefined + "\n#if " + c.use + "\nint off;\n#endif\n");
	const int expected = SCE_C_IDENTIFIER | (c.active ? 0 : SCE_C_INACTIVEFLAG);
	EXPECT_EQ(once.StyleOf("int a"), expected);
	for (size_t at = many.doc.Text().find("int a;"); at != std::string::npos; at = many.doc.Text().find("int a;", at + 1))
		EXPECT_EQ(many.StyleOf("int a", at), expected) << at;
	EXPECT_EQ(many.StyleOf("int off"), SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG);
	EXPECT_GT(ExpansionWork(once), 0u);
	EXPECT_LE(ExpansionWork(many), ExpansionWork(once) + 100);
}

INSTANTIATE_TEST_SUITE_P(Table, CppConditionOverLimit,
	::testing::Values(OverLimitCase{"DoublingUses", DoublingMacros(24), "A24(1)", "#define A24(x) 0", true},
		OverLimitCase{"ManyParameters", ManyParameterMacro(400), "F(1)", "#define F(x) 0", false},
		OverLimitCase{"LongParameterNames", LongParameterMacro(40, 2000, 20), "F(1)", "#define F(x) 0", false},
		// A value is read at each use: one that names another definition, and a long number.
		OverLimitCase{"LongValueNamingADefinition",
			"#define A " + std::string(40000, 'v') + "\n#define " + std::string(40000, 'v') + " 1\n#define G(x) 1\n",
			"A && G(1)", "#define A 0", false},
		OverLimitCase{"LongNumberValue", "#define A " + std::string(70000, '0') + "1\n#define G(x) 1\n", "A && G(1)",
			"#define A 0", false}),
	[](const ::testing::TestParamInfo<OverLimitCase> &info) { return std::string(info.param.name); });

struct ChargedWorkCase {
	const char *name;
	PPDefinitionMap definitions;
	std::string condition;
	bool expected;
	size_t read;  // bytes that evaluating the condition has to read from the definitions
};

std::ostream &operator<<(std::ostream &out, const ChargedWorkCase &c) {
	return out << c.name;
}

class CppConditionChargedWork : public ::testing::TestWithParam<ChargedWorkCase> {};

// The bytes read from the definitions' values and parameter names count against the limit, at
// every use: a long value or name read at each of many uses costs as much as a long text.
TEST_P(CppConditionChargedWork, ChargesTheBytesReadFromDefinitions) {
	const ChargedWorkCase &c = GetParam();
	LexerPtr holder(LexerCPP::LexerFactoryCPP());
	const LexerCPP *lexer = static_cast<const LexerCPP *>(holder.get());
	size_t work = 0;
	EXPECT_EQ(lexer->EvaluateExpression(c.condition, c.definitions, &work), c.expected);
	EXPECT_GE(work, c.read);
	EXPECT_LE(work, LexerCPP::maxExpansionWork);
}

const std::string longName(1000, 'v');
const std::string longNumber = std::string(1000, '0') + "7";
const std::string longParameter = std::string(1000, 'p');

INSTANTIATE_TEST_SUITE_P(Table, CppConditionChargedWork,
	::testing::Values(
		ChargedWorkCase{"ValueThatIsAName", {{"A", longName}}, "A", false, longName.size()},
		ChargedWorkCase{"ValueNamingADefinition", {{"A", longName}, {longName, "1"}}, "A", true, 2 * longName.size()},
		ChargedWorkCase{"ValueNamingADefinitionTwice", {{"A", longName}, {longName, "1"}}, "A && A", true,
			4 * longName.size()},
		ChargedWorkCase{"LongNumber", {{"A", longNumber}}, "A == 7", true, longNumber.size()},
		ChargedWorkCase{"LongNumberTwice", {{"A", longNumber}}, "A + A == 14", true, 2 * longNumber.size()},
		ChargedWorkCase{"LongParameterName", {{"F", PPSymbol(longParameter, {longParameter})}}, "F(1)", true,
			longParameter.size()},
		ChargedWorkCase{"LongParameterNameUsedTwice", {{"F", PPSymbol(longParameter + "+" + longParameter, {longParameter})}},
			"F(1) == 2", true, 2 * longParameter.size()},
		ChargedWorkCase{"LongParameterNamesCompared",
			{{"F", PPSymbol(longParameter + "2", {longParameter + "1", longParameter + "2"})}}, "F(0, 5) == 5", true,
			2 * longParameter.size()}),
	[](const ::testing::TestParamInfo<ChargedWorkCase> &info) { return std::string(info.param.name); });

// A use nested as deep as the line is long is read without a bracket table or a copy of its
// arguments for every level: the work stays within the limit of one condition.
TEST(CppConditionLength, DeeplyNestedMacroUsesStayWithinTheExpansionLimit) {
	LexerPtr holder(LexerCPP::LexerFactoryCPP());
	const LexerCPP *lexer = static_cast<const LexerCPP *>(holder.get());
	const PPDefinitionMap definitions{{"F", PPSymbol("(x)", {"x"})}, {"ONE", "1"}};
	auto nested = [](int depth, const std::string &inner) {
		std::string text;
		for (int i = 0; i < depth; i++)
			text += "F(";
		return text + inner + std::string(depth, ')');
	};
	EXPECT_TRUE(lexer->EvaluateExpression(nested(40, "1"), definitions));
	EXPECT_FALSE(lexer->EvaluateExpression(nested(40, "0"), definitions));
	EXPECT_TRUE(lexer->EvaluateExpression(nested(40, "ONE") + " == 1", definitions));
	// Beyond the limits a use reads as a name that is not defined: 0.
	const std::string deep = nested(100000, "1");
	size_t work = 0;
	EXPECT_FALSE(lexer->EvaluateExpression(deep, definitions, &work));
	EXPECT_LE(work, LexerCPP::maxExpansionWork);
	EXPECT_TRUE(lexer->EvaluateExpression(deep + " || 1", definitions, &work));
	EXPECT_LE(work, LexerCPP::maxExpansionWork);
}

TEST(CppLinePPState, TracksLevelsUpToThirtyTwo) {
	LinePPState state;
	EXPECT_FALSE(state.IsInactive());
	EXPECT_FALSE(state.CurrentIfTaken());
	EXPECT_EQ(state.Level(), -1);
	state.StartSection(false);
	EXPECT_TRUE(state.IsInactive());
	EXPECT_FALSE(state.CurrentIfTaken());
	state.InvertCurrentLevel();
	EXPECT_FALSE(state.IsInactive());
	EXPECT_TRUE(state.CurrentIfTaken());
	state.EndSection();
	EXPECT_EQ(state.Level(), -1);

	for (int level = 0; level < 32; level++)
		state.StartSection(true);
	state.StartSection(false);  // level 32 is not tracked
	EXPECT_FALSE(state.IsInactive());
	EXPECT_FALSE(state.CurrentIfTaken());
	state.InvertCurrentLevel();
	EXPECT_FALSE(state.IsInactive());
	state.EndSection();
	state.InvertCurrentLevel();  // level 31
	EXPECT_TRUE(state.IsInactive());
}

TEST(CppLinePPState, UnmatchedEndLeavesLevelsUntracked) {
	LinePPState state;
	state.EndSection();
	state.InvertCurrentLevel();
	EXPECT_FALSE(state.IsInactive());
	state.StartSection(false);
	EXPECT_EQ(state.Level(), -1);
	EXPECT_FALSE(state.IsInactive());
}

TEST(CppPPStates, ForLineAnswersDefaultOutsideTheTable) {
	PPStates states;
	LinePPState inactive;
	inactive.StartSection(false);
	states.Add(3, inactive);
	EXPECT_TRUE(states.ForLine(3).IsInactive());
	EXPECT_FALSE(states.ForLine(2).IsInactive());
	EXPECT_FALSE(states.ForLine(4).IsInactive());
	states.Add(0, inactive);  // line 0 always has the default state
	EXPECT_FALSE(states.ForLine(0).IsInactive());
	EXPECT_FALSE(states.ForLine(3).IsInactive());  // adding line 0 dropped the later lines
}

TEST(CppTokenize, SplitsAtSpacesAndTabs) {
	EXPECT_EQ(Tokenize("  A\t1 +  2 "), (std::vector<std::string>{"A", "1", "+", "2"}));
	EXPECT_TRUE(Tokenize(" \t ").empty());
}

// Which lines of a text are inactive after a full pass: the style of each line's first character.
struct SectionCase {
	const char *name;
	const char *text;
	std::vector<std::pair<const char *, const char *>> properties;
	const char *definitions;  // word list 4
	std::vector<bool> inactiveLines;
};

std::ostream &operator<<(std::ostream &out, const SectionCase &c) {
	return out << c.name;
}

class CppSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(CppSections, GreysOutInactiveLines) {
	const SectionCase &c = GetParam();
	LexerPtr lexer = MakeCppLexer();
	for (const auto &property : c.properties)
		lexer->PropertySet(property.first, property.second);
	lexer->WordListSet(4, c.definitions);
	LexerTestDocument doc(c.text);
	doc.Colourise(lexer.get(), 0);
	std::vector<bool> inactive;
	for (int line = 0; line < doc.LineCount() && doc.LineStart(line) < doc.Length(); line++)
		inactive.push_back((doc.Style(doc.LineStart(line)) & SCE_C_INACTIVEFLAG) != 0);
	EXPECT_EQ(inactive, c.inactiveLines);
}

INSTANTIATE_TEST_SUITE_P(Table, CppSections,
	::testing::Values(
		SectionCase{"if0_else", "#if 0\na\n#else\nb\n#endif\nc\n", {}, "", {false, true, false, false, false, false}},
		SectionCase{"if1_else", "#if 1\na\n#else\nb\n#endif\nc\n", {}, "", {false, false, false, true, false, false}},
		SectionCase{"ifdef_from_word_list", "#ifdef FOO\na\n#endif\n#ifndef FOO\nb\n#endif\n", {}, "FOO=2",
			{false, false, false, false, true, false}},
		SectionCase{"ifdef_undefined", "#ifdef FOO\na\n#endif\n#ifndef FOO\nb\n#endif\n", {}, "",
			{false, true, false, false, false, false}},
		SectionCase{"value_from_word_list", "#if FOO == 2\na\n#endif\n", {}, "FOO=2", {false, false, false}},
		SectionCase{"define_then_if", "#define BAR 3\n#if BAR == 3\na\n#endif\n", {}, "", {false, false, false, false}},
		// Function-like macros are defined, and a use is expanded with its arguments.
		SectionCase{"define_macro", "#define MAX(a,b) x\n#ifdef MAX\na\n#endif\n", {}, "", {false, false, false, false}},
		SectionCase{"macro_use_true", "#define F(x) x\n#if F(1)\na\n#endif\n", {}, "", {false, false, false, false}},
		SectionCase{"macro_use_false", "#define F(x) x\n#if F(0)\na\n#endif\n", {}, "", {false, false, true, false}},
		SectionCase{"macro_two_arguments", "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n#if MAX(1, 3) == 3\na\n#endif\n",
			{}, "", {false, false, false, false}},
		SectionCase{"macro_argument_with_comma_in_brackets", "#define SECOND(a, b) b\n#if SECOND((1, 2), 0)\na\n#endif\n",
			{}, "", {false, false, true, false}},
		SectionCase{"macro_nested_use", "#define F(x) (x) + 1\n#if F(F(0)) == 2\na\n#endif\n", {}, "",
			{false, false, false, false}},
		SectionCase{"macro_of_definitions", "#define ON 1\n#define IS(x) (x == ON)\n#if IS(1) && !IS(2)\na\n#endif\n", {},
			"", {false, false, false, false, false}},
		SectionCase{"macro_without_parameters", "#define G() 0\n#if G()\na\n#endif\n", {}, "", {false, false, true, false}},
		SectionCase{"macro_variadic", "#define REST(a, ...) __VA_ARGS__\n#if REST(1, 0)\na\n#endif\n", {}, "",
			{false, false, true, false}},
		// Rows that read true only when "__VA_ARGS__" takes the arguments.
		SectionCase{"macro_variadic_only", "#define V(...) __VA_ARGS__\n#if V(1)\na\n#endif\n", {}, "",
			{false, false, false, false}},
		SectionCase{"macro_variadic_rest", "#define REST(a, ...) __VA_ARGS__\n#if REST(0, 1)\na\n#endif\n", {}, "",
			{false, false, false, false}},
		SectionCase{"macro_variadic_several", "#define SUM(...) (__VA_ARGS__ + 0)\n#if SUM(1 + 1) == 2\na\n#endif\n", {},
			"", {false, false, false, false}},
		SectionCase{"macro_name_alone_reads_0", "#define F(x) 1\n#if F\na\n#endif\n", {}, "", {false, false, true, false}},
		// Expansion ends: a use that grows eightfold at each level goes over the limit, and with
		// the uses around it reads as a name that is not defined.
		SectionCase{"macro_growing", "#define D(x) x x x x x x x x\n#if D(D(D(D(D(D(D(D(D(1)))))))))\na\n#endif\n", {}, "",
			{false, false, true, false}},
		SectionCase{"macro_refers_to_itself", "#define F(x) F(x) + x\n#if F(2) == 2\na\n#endif\n", {}, "",
			{false, false, false, false}},
		// A value that names another macro is read again, as C reads it.
		SectionCase{"define_names_definition", "#define A1 B1\n#define B1 1\n#if A1\na\n#endif\n", {}, "",
			{false, false, false, false, false}},
		SectionCase{"define_names_zero", "#define A1 B1\n#define B1 0\n#if A1\na\n#endif\n", {}, "",
			{false, false, false, true, false}},
		SectionCase{"define_chain_from_word_list", "#if A == 2\na\n#endif\n", {}, "A=B B=C C=2", {false, false, false}},
		SectionCase{"define_names_function_macro", "#define F(x) (x) - 1\n#define G F\n#if G(1)\na\n#endif\n", {},
			"", {false, false, false, true, false}},
		SectionCase{"define_names_itself", "#define A B\n#define B A\n#if A || B\na\n#endif\n", {}, "",
			{false, false, false, true, false}},
		SectionCase{"define_names_in_macro_body",
			"#define ON 1\n#define YES ON\n#define F(x) (x && YES)\n#if F(1)\na\n#endif\n", {}, "",
			{false, false, false, false, false, false}},
		SectionCase{"define_first_token", "#define X 1 + 2\n#if X == 1\na\n#endif\n", {}, "", {false, false, false, false}},
		SectionCase{"define_in_inactive_text", "#if 0\n#define Q\n#endif\n#ifdef Q\na\n#endif\n", {}, "",
			{false, true, false, false, true, false}},
		SectionCase{"define_without_update", "#define Q\n#ifdef Q\na\n#endif\n", {{"lexer.cpp.update.preprocessor", "0"}},
			"", {false, false, true, false}},
		SectionCase{"nested_inactive", "#if 0\n#if 1\na\n#else\nb\n#endif\nc\n#endif\nd\n", {}, "",
			{false, true, true, true, true, true, true, false, false}},
		SectionCase{"nested_in_active", "#if 1\n#if 0\na\n#else\nb\n#endif\n#endif\n", {}, "",
			{false, false, true, false, false, false, false}},
		SectionCase{"elif_chain", "#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif\n", {}, "",
			{false, true, false, false, false, true, true, true, false}},
		SectionCase{"elif_after_taken", "#if 1\na\n#elif 1\nb\n#endif\n", {}, "", {false, false, false, true, false}},
		SectionCase{"tracking_off", "#if 0\na\n#endif\n", {{"lexer.cpp.track.preprocessor", "0"}}, "",
			{false, false, false}},
		SectionCase{"unmatched_endif", "#endif\n#if 0\na\n#endif\n", {}, "", {false, false, false, false}},
		SectionCase{"iffy_counts_as_if", "#iffy\na\n#endif\n", {}, "", {false, true, false}},
		// The name after "#ifdef" and "#ifndef" is the first word: blanks and comments are no part of it.
		SectionCase{"ifdef_line_comment", "#define FOO\n#ifdef FOO // needed\na\n#endif\n", {}, "",
			{false, false, false, false}},
		SectionCase{"ifdef_tab", "#define FOO\n#ifdef FOO\t\na\n#endif\n", {}, "", {false, false, false, false}},
		SectionCase{"ifndef_block_comment", "#ifndef FOO/* x */\na\n#endif\n#ifdef\tFOO /*\nb\n#endif\n", {},
			"FOO", {false, true, false, false, false, false}}));

TEST(CppSectionStyles, DirectiveLinesShowTheirOwnActivity) {
	LexedText t("#if 0\na\n#else\nb\n#endif\n#if 1\nc\n#else\nd\n#endif\n");
	EXPECT_TRUE(t.AllStyled("#if 0", SCE_C_PREPROCESSOR));
	EXPECT_TRUE(t.AllStyled("a", SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG));
	EXPECT_TRUE(t.AllStyled("#else", SCE_C_PREPROCESSOR));
	EXPECT_TRUE(t.AllStyled("#else", SCE_C_PREPROCESSOR, t.doc.Text().find("#if 1")));
	EXPECT_TRUE(t.AllStyled("d", SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG, t.doc.Text().find("\nd\n")));
	EXPECT_TRUE(t.AllStyled("#endif", SCE_C_PREPROCESSOR, t.doc.Text().find("d\n")));
}

// A "#define" changes what later lines mean: the lexer reports a change of its state, and a
// restyle that starts after the definition still knows it.
TEST(CppDefinitions, KeptBetweenCallsAndReported) {
	LexerPtr lexer = MakeCppLexer();
	LexerTestDocument doc("#define A 1\nint x;\n#if A\ny\n#endif\n");
	doc.Colourise(lexer.get(), 0);
	ASSERT_EQ(doc.LexerStateChanges().size(), 1u);
	EXPECT_EQ(doc.LexerStateChanges()[0], std::make_pair(0, doc.Length()));
	EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find('y'))), SCE_C_IDENTIFIER);

	doc.ClearLexerStateChanges();
	doc.Colourise(lexer.get(), doc.LineStart(2));
	EXPECT_TRUE(doc.LexerStateChanges().empty());
	EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find('y'))), SCE_C_IDENTIFIER);

	// Editing the definition away: restyling from its line forgets it.
	doc.Delete(0, static_cast<int>(std::string("#define A 1").size()));
	doc.Colourise(lexer.get(), 0);
	EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find('y'))), SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG);
}

TEST(CppDefinitions, WordListReplacesStartDefinitions) {
	LexerPtr lexer = MakeCppLexer();
	LexerTestDocument doc("#if A == 2 && B\ny\n#endif\n");
	EXPECT_EQ(lexer->WordListSet(4, "A=2 B"), 0);
	doc.Colourise(lexer.get(), 0);
	EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find('y'))), SCE_C_IDENTIFIER);
	EXPECT_EQ(lexer->WordListSet(4, "A=3 B"), 0);
	doc.Colourise(lexer.get(), 0);
	EXPECT_EQ(doc.Style(static_cast<int>(doc.Text().find('y'))), SCE_C_IDENTIFIER | SCE_C_INACTIVEFLAG);
}

}  // namespace
