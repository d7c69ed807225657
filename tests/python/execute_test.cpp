// "Python Execute" through a real editor: the selection is checked, run and its first function
// called, and the console shows exactly what happened.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "PythonFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct ExecuteCase {
	const char* name;
	const char* code;
	std::vector<std::string> console;
};

class ExecuteTable : public PythonEditorTest, public ::testing::WithParamInterface<ExecuteCase> {};

TEST_P(ExecuteTable, PrintsExactlyWhatHappened) {
	EXPECT_THAT(Execute(GetParam().code), ElementsAreArray(GetParam().console));
	EXPECT_EQ(EditorText(), GetParam().code);
}

const ExecuteCase EXECUTE_CASES[] = {
	{"FunctionAndItsResult", "def f():\n    return 1+1", {"calling function  f ( )", "result= < 2 >"}},
	{"NoFunction", "x=1", {" no fn ", " failed  -2"}},
	{"ExceptionWithItsLine", "def f():\n    x = 1\n    raise ValueError('bad value')",
		{"calling function  f ( )", " failed  -3", " Error: 3 0 < ValueError: bad value >"}},
	{"ErrorLineIsWhereItWasRaised", "def main():\n    return helper()\ndef helper():\n    return {}['key']",
		{"calling function  main ( )", " failed  -3", " Error: 4 0 < KeyError: 'key' >"}},
	// The line is the innermost of the selection's own, not one of a library or of text the code
	// compiled itself; the exception keeps its name and text.
	{"ErrorInALibrary", "import json\ndef f():\n    return json.loads('{bad')",
		{"calling function  f ( )", " failed  -3",
			" Error: 3 0 < JSONDecodeError: Expecting property name enclosed in double quotes: line 1 column 2 (char 1) >"}},
	{"SyntaxErrorOfEvaluatedText", "def f():\n    return eval('1 +')",
		{"calling function  f ( )", " failed  -3", " Error: 2 0 < SyntaxError: invalid syntax >"}},
	{"ErrorInExecutedText", "def f():\n    exec('x = 1\\ny = 2\\nz = 1/0')",
		{"calling function  f ( )", " failed  -3", " Error: 2 0 < ZeroDivisionError: division by zero >"}},
	{"ErrorInAFunctionOfTheTextThatALibraryCalls", "def f():\n    return sorted([1, 0],\n        key=lambda x: 1 / x)",
		{"calling function  f ( )", " failed  -3", " Error: 3 0 < ZeroDivisionError: division by zero >"}},
	{"MethodIsNoModuleFunction", "class A:\n    def m(self):\n        return 1",
		{"calling function  m ( )", " no fn ", " failed  -2"}},
	// Names the module object itself answers are no functions of the code either.
	{"ReprMethodIsNoModuleFunction", "class A:\n    def __repr__(self):\n        return 'A'",
		{"calling function  __repr__ ( )", " no fn ", " failed  -2"}},
	{"InitMethodIsNoModuleFunction", "class A:\n    def __init__(self):\n        pass",
		{"calling function  __init__ ( )", " no fn ", " failed  -2"}},
	{"DirMethodIsNoModuleFunction", "class A:\n    def __dir__(self):\n        return []",
		{"calling function  __dir__ ( )", " no fn ", " failed  -2"}},
	{"PrintedLinesComeBeforeTheResult",
		"def f():\n    print('one')\n    print('two', end='')\n    return 'three'",
		{"calling function  f ( )", "one", "two", "result= < three >"}},
	{"TopLevelOutputToo", "print('top')\nimport sys\nsys.stderr.write('err\\r\\n')\ndef f():\n    return None",
		{"top", "err", "calling function  f ( )", "result= < DA_NIL >"}},
	// The run itself failed: the error shows as a traceback instead of nothing at all.
	{"FailedRunShowsItsError", "y = undefined_name\ndef f():\n    return 1",
		{"Traceback (most recent call last):", "  File \"<string>\", line 1, in <module>",
			"NameError: name 'undefined_name' is not defined"}},
	{"SystemExitInTheFunction", "def f():\n    raise SystemExit(3)",
		{"calling function  f ( )", " failed  -3", " Error: 2 0 < SystemExit: 3 >"}},
	{"KeyboardInterruptInTheFunction", "def f():\n    raise KeyboardInterrupt",
		{"calling function  f ( )", " failed  -3", " Error: 2 0 < KeyboardInterrupt >"}},
	{"NoInputForScripts", "def f():\n    return input('? ')",
		{"calling function  f ( )", " failed  -3", " Error: 2 0 < RuntimeError: input(): lost sys.stdin >"}},
	{"LinesOfAThreadComeWithTheNextRun",
		"import threading\ndef f():\n    t = threading.Thread(target=print, args=('from a thread',))\n    t.start(); t.join()\n"
		"    return 1",
		{"calling function  f ( )", "from a thread", "result= < 1 >"}},
	{"SystemExitAtTopLevel", "import sys\nsys.exit(4)",
		{"Traceback (most recent call last):", "  File \"<string>\", line 2, in <module>", "SystemExit: 4"}},
	// The function called is the first "def" in code: comments and string literals of every
	// form are no code, and a name may use any of the letters Python allows.
	{"CommentedOutDefinitionIsSkipped", "# def old(): was here\ndef main():\n    return 7\n",
		{"calling function  main ( )", "result= < 7 >"}},
	{"NonAsciiNameIsCalledFirst", "def gr\xC3\xBC\xC3\x9F" "e():\n    return 1\ndef helper():\n    return 2",
		{"calling function  gr\xC3\xBC\xC3\x9F" "e ( )", "result= < 1 >"}},
	{"OnlyANonAsciiName", "def caf\xC3\xA9():\n    return 3", {"calling function  caf\xC3\xA9 ( )", "result= < 3 >"}},
	{"NameWithDigitsOfAnotherScriptAndAMark", "def x\xD9\xA3\xCC\x81_y():\n    return 4",
		{"calling function  x\xD9\xA3\xCC\x81_y ( )", "result= < 4 >"}},
	// Python keeps a name in its NFKC form: a decomposed letter, a ligature and fullwidth
	// letters name the function as Python knows it.
	{"DecomposedName", "def cafe\xCC\x81():\n    return 1", {"calling function  cafe\xCC\x81 ( )", "result= < 1 >"}},
	{"LigatureInTheName", "def \xEF\xAC\x81le():\n    return 2", {"calling function  \xEF\xAC\x81le ( )", "result= < 2 >"}},
	{"FullwidthName", "def \xEF\xBD\x86\xEF\xBD\x95\xEF\xBD\x8E():\n    return 3",
		{"calling function  \xEF\xBD\x86\xEF\xBD\x95\xEF\xBD\x8E ( )", "result= < 3 >"}},
	{"DefinitionsInStringsAreSkipped",
		"s = 'def a(): '\nt = \"\"\"\ndef b():\n\"\"\"\nu = r'\\' def c('\nv = b\"def d(\" # it's\ndef main():\n    return 5",
		{"calling function  main ( )", "result= < 5 >"}},
	// A backslash before a line end continues the string, whatever the line end.
	{"StringContinuedOverACrLf", "x = 'abc\\\r\ndef fake(): pass'\r\ndef real():\r\n    return 1\r\n",
		{"calling function  real ( )", "result= < 1 >"}},
	{"StringContinuedOverACr", "x = 'abc\\\rdef fake(): pass'\rdef real():\r    return 1\r",
		{"calling function  real ( )", "result= < 1 >"}},
	{"StringContinuedOverALf", "x = 'abc\\\ndef fake(): pass'\ndef real():\n    return 1\n",
		{"calling function  real ( )", "result= < 1 >"}},
	{"DefinitionsInFormattedStringsAreSkipped",
		"w = 3\ns = f\"{'def a(':>{w}}\" + F'{{def b(}}' + rf'\\{w}def c('\ndef main():\n    return 6",
		{"calling function  main ( )", "result= < 6 >"}},
	// A keyword right before a quote is no string prefix, a named character's braces no field.
	{"KeywordBeforeAQuote", "x = 1 if'{'else 2\ndef main():\n    return x", {"calling function  main ( )", "result= < 1 >"}},
	{"NamedCharacterInAFormattedString", "s = f'\\N{LEFT CURLY BRACKET}'\ndef main():\n    return s",
		{"calling function  main ( )", "result= < { >"}},
	// Python passes over a file's leading byte-order mark, and so does Execute, keeping every line
	// and column where they are without the mark.
	{"ByteOrderMarkIsPassedOver", "\xEF\xBB\xBF" "def main():\n    print(\"bom ok\")\n",
		{"calling function  main ( )", "bom ok", "result= < DA_NIL >"}},
	{"SyntaxErrorOnTheFirstLine", "def main(:\n    return 1", {" SyntaxError: 1 10 < invalid syntax >"}},
	{"SyntaxErrorAfterAByteOrderMark", "\xEF\xBB\xBF" "def main(:\n    return 1", {" SyntaxError: 1 10 < invalid syntax >"}},
	{"ExceptionAfterAByteOrderMark", "\xEF\xBB\xBF" "def f():\n    raise ValueError('bad value')",
		{"calling function  f ( )", " failed  -3", " Error: 2 0 < ValueError: bad value >"}},
	{"TracebackAfterAByteOrderMark", "\xEF\xBB\xBF" "raise ValueError('bad')",
		{"Traceback (most recent call last):", "  File \"<string>\", line 1, in <module>", "ValueError: bad"}},
	// The mark is a character only at the text's start: elsewhere Python rejects it.
	{"ByteOrderMarkInsideTheText", "x = 1\n\xEF\xBB\xBF" "def main():\n    return x",
		{" SyntaxError: 2 1 < invalid non-printable character U+FEFF >"}},
};

INSTANTIATE_TEST_SUITE_P(Python, ExecuteTable, ::testing::ValuesIn(EXECUTE_CASES),
	[](const ::testing::TestParamInfo<ExecuteCase>& info) { return std::string(info.param.name); });

struct ConversionCase {
	const char* name;
	const char* value;
	const char* console;
};

class ResultConversion : public PythonEditorTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ResultConversion, FollowsTheHostRules) {
	const std::vector<std::string> console = Execute(std::string("def f():\n    return ") + GetParam().value);
	ASSERT_EQ(console.size(), 2u);
	EXPECT_EQ(console[1], GetParam().console);
}

const ConversionCase CONVERSION_CASES[] = {
	{"BoolBeforeInt", "True", "result= < 1 >"},
	{"SmallInt", "-7", "result= < -7 >"},
	{"IntBeyond32Bits", "2**40", "result= < 1099511627776 >"},
	{"Float", "1.5", "result= < 1.5000000 >"},
	{"Str", "'gr\\u00fc\\u00dfe'", "result= < gr\xC3\xBC\xC3\x9F" "e >"},
	{"None", "None", "result= < DA_NIL >"},
	{"IntBeyond64Bits", "2**70", " failed  -4"},
	{"List", "[1]", " failed  -4"},
};

INSTANTIATE_TEST_SUITE_P(Python, ResultConversion, ::testing::ValuesIn(CONVERSION_CASES),
	[](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

struct DocumentLineCase {
	const char* name;
	const char* selection;  // starts on document line 10
	std::vector<std::string> console;
};

void PrintTo(const DocumentLineCase& c, std::ostream* out) {
	*out << c.name;
}

class DocumentLines : public PythonEditorTest, public ::testing::WithParamInterface<DocumentLineCase> {};

// Errors name the document's lines, not the selection's: nine lines stand before it.
TEST_P(DocumentLines, OfErrorsAreTheDocumentsLines) {
	std::string text;
	for (int i = 0; i < 9; ++i)
		text += "# line\n";
	const Int32 start = static_cast<Int32>(text.size());
	text += GetParam().selection;
	Show(text, start, static_cast<Int32>(text.size()));
	ClearConsole();
	Control().ExecutePython();
	EXPECT_THAT(Console(), ElementsAreArray(GetParam().console));
	EXPECT_EQ(EditorText(), text);
}

INSTANTIATE_TEST_SUITE_P(Python, DocumentLines, ::testing::Values(
	DocumentLineCase{"SyntaxError", "def f():\n    return (1 +\n",
		{" SyntaxError: 11 12 < '(' was never closed >"}},
	DocumentLineCase{"ExceptionInTheFunction", "def f():\n    x = 1\n    raise ValueError('bad')\n",
		{"calling function  f ( )", " failed  -3", " Error: 12 0 < ValueError: bad >"}},
	DocumentLineCase{"ErrorInALibrary", "import json\ndef f():\n    return json.loads('{bad')\n",
		{"calling function  f ( )", " failed  -3",
			" Error: 12 0 < JSONDecodeError: Expecting property name enclosed in double quotes: line 1 column 2 (char 1) >"}},
	DocumentLineCase{"TracebackOfTheRun", "x = 1\ny = 2\nraise ValueError('bad')\n",
		{"Traceback (most recent call last):", "  File \"<string>\", line 12, in <module>", "ValueError: bad"}},
	// Only the document's first character may be the mark Python passes over: a selection
	// that starts at one further on is read as it stands.
	DocumentLineCase{"ByteOrderMarkAfterTheDocumentsStart", "\xEF\xBB\xBF" "def f():\n    return 1\n",
		{" SyntaxError: 10 1 < invalid non-printable character U+FEFF >"}}),
	[](const ::testing::TestParamInfo<DocumentLineCase>& info) { return std::string(info.param.name); });

// Every way of reading the selection passes over the mark when the selection holds it, and
// only then.
struct MarkedSelectionCase {
	const char* name;
	void (*select)(CScintillaImpl& editor);
};

void PrintTo(const MarkedSelectionCase& c, std::ostream* out) {
	*out << c.name;
}

class MarkedTextSelections : public PythonEditorTest, public ::testing::WithParamInterface<MarkedSelectionCase> {};

// The function's two lines end at 24; a comment follows.
const char* const MARKED_TEXT = "\xEF\xBB\xBF" "def f():\n    return 1\n# tail";

TEST_P(MarkedTextSelections, RunWithoutTheMark) {
	Show(MARKED_TEXT, 0, 0);
	GetParam().select(Editor());
	Pump();
	ClearConsole();
	Control().ExecutePython();
	EXPECT_THAT(Console(), ElementsAre("calling function  f ( )", "result= < 1 >"));
	EXPECT_EQ(EditorText(), MARKED_TEXT);
}

INSTANTIATE_TEST_SUITE_P(Python, MarkedTextSelections, ::testing::Values(
	MarkedSelectionCase{"FromTheStart", [](CScintillaImpl& editor) { editor.SetSel(0, 24); }},
	MarkedSelectionCase{"AfterTheMark", [](CScintillaImpl& editor) { editor.SetSel(3, 24); }},
	// The mark takes no width: a rectangle from the first column starts after it.
	MarkedSelectionCase{"RectangleFromTheFirstColumn",
		[](CScintillaImpl& editor) {
			editor.SendEditorMessage(SCI_SETRECTANGULARSELECTIONANCHOR, 0, 0);
			editor.SendEditorMessage(SCI_SETRECTANGULARSELECTIONCARET, 24, 0);
		}},
	// The component copies ranges in the order they were made.
	MarkedSelectionCase{"FirstOfTwoRangesFromTheStart",
		[](CScintillaImpl& editor) {
			editor.SendEditorMessage(SCI_SETSELECTION, 24, 0);
			editor.SendEditorMessage(SCI_ADDSELECTION, 31, 25);
		}}),
	[](const ::testing::TestParamInfo<MarkedSelectionCase>& info) { return std::string(info.param.name); });

TEST_F(PythonEditorTest, EmptySelectionRunsNothingAndKeepsTheConsole) {
	Show("def f():\n    return 1", 3, 3);
	GePrint(String("before"));
	EXPECT_EQ(Control().ExecutePython(), 0);
	EXPECT_THAT(Console(), ElementsAre("before"));
}

TEST_F(PythonEditorTest, ARunClearsTheConsoleFirst) {
	GePrint(String("before"));
	Show("def f():\n    return 1");
	EXPECT_EQ(Control().ExecutePython(), 1);
	EXPECT_THAT(Console(), ElementsAre("calling function  f ( )", "result= < 1 >"));
}

TEST_F(PythonEditorTest, OnlyTheSelectionRuns) {
	const std::string text = "def first():\n    return 1\ndef second():\n    return 2\n";
	const Int32 start = static_cast<Int32>(text.find("def second"));
	Show(text, start, static_cast<Int32>(text.size()));
	Control().ExecutePython();
	EXPECT_THAT(Console(), ElementsAre("calling function  second ( )", "result= < 2 >"));
}

TEST_F(PythonEditorTest, EveryRunHasAFreshModule) {
	Execute("counter = 1\ndef f():\n    return counter");
	EXPECT_THAT(Execute("def f():\n    return counter"),
		ElementsAre("calling function  f ( )", " failed  -3", " Error: 2 0 < NameError: name 'counter' is not defined >"));
}

TEST_F(PythonEditorTest, TheC4dPackageIsThere) {
	EXPECT_THAT(Execute("def f():\n    c4d.GePrint('from c4d')\n    return c4d.utils.Deg(c4d.utils.Rad(90.0))"),
		ElementsAre("calling function  f ( )", "from c4d", "result= < 90.0000000 >"));
}

// Bad input leaves defined console lines, and both the editor and the interpreter go on working.
class PythonBadInput : public PythonEditorTest {
protected:
	void ExpectStillWorking() {
		EXPECT_THAT(Execute("def f():\n    return 1+1"), ElementsAre("calling function  f ( )", "result= < 2 >"));
		Editor().AppendText(3, "\n#x");
		EXPECT_EQ(EditorText().substr(EditorText().size() - 3), "\n#x");
	}
};

TEST_F(PythonBadInput, BytesThatAreNoUtf8) {
	const std::vector<std::string> console = Execute("x = '\xFF\xFE'\nq\xC3 = 1\n");
	ASSERT_EQ(console.size(), 1u);
	EXPECT_EQ(console[0].rfind(" SyntaxError: 2 ", 0), 0u) << console[0];
	ExpectStillWorking();
}

TEST_F(PythonBadInput, AMegabyteSelection) {
	std::string text;
	while (text.size() < 1024 * 1024)
		text += "value = 12345678901234567890 # padding padding padding\n";
	text += "def f():\n    return value % 1000\n";
	EXPECT_THAT(Execute(text), ElementsAre("calling function  f ( )", "result= < 890 >"));
	ExpectStillWorking();
}

// The console keeps the newest lines, as many as it holds, and says how many went before.
TEST_F(PythonBadInput, MorePrintedLinesThanTheConsoleHolds) {
	const int printed = host::CONSOLE_LINES_KEPT + 50000;
	const std::vector<std::string> console =
		Execute("def f():\n    for i in range(" + std::to_string(printed) + "):\n        print(i)\n    return 1");
	ASSERT_EQ(console.size(), static_cast<size_t>(host::CONSOLE_LINES_KEPT) + 1);
	EXPECT_EQ(console[0], "(50002 earlier lines were dropped)");
	EXPECT_EQ(console[1], "50001");
	EXPECT_EQ(console[console.size() - 2], std::to_string(printed - 1));
	EXPECT_EQ(console.back(), "result= < 1 >");
	ExpectStillWorking();
}

// Memory may run out at any allocation of a run: the command ends there, never the host. When
// the result's text or its console line finds none, an error line says so.
TEST_F(PythonBadInput, MemoryRunningOutAnywhereInARun) {
	constexpr Int64 RESULT = 123457;
	Show("def f():\n    return 'x' * " + std::to_string(RESULT));
	bool conversionFailed = false;
	bool lineFailed = false;
	for (Int64 nth = 1;; ++nth) {
		ClearConsole();
		host::FailAllocationAfter(nth);
		Control().ExecutePython();
		host::FailAllocationAfter(0);
		const Int64 size = host::LastInjectedFailure().size;
		if (size == 0)
			break;  // the run needed fewer allocations: every one has failed once
		if (size == RESULT + 1) {  // the result's text
			conversionFailed = true;
			EXPECT_THAT(Console(), ElementsAre("calling function  f ( )", " failed  -4",
				" Error: 0 0 < MemoryError: the result of 123457 characters does not fit in memory >"));
		} else if (size > RESULT + 1) {  // the result's line, as it grows
			lineFailed = true;
			EXPECT_THAT(Console(), ElementsAre("calling function  f ( )", " Error: 0 0 < MemoryError: out of memory >"));
		}
	}
	EXPECT_TRUE(conversionFailed);
	EXPECT_TRUE(lineFailed);
	ExpectStillWorking();
}

// Text without a line feed reaches the console in pieces the console can hold.
TEST_F(PythonBadInput, WritingWithoutALineFeed) {
	const std::vector<std::string> console =
		Execute("import sys\ndef f():\n    for i in range(2000):\n        sys.stdout.write('x' * 4096)\n    return 1");
	// A line ends once more than 4 MiB are pending (after 1,025 writes); the console keeps the
	// start of each.
	const std::string start(static_cast<size_t>(host::CONSOLE_LINE_CHARACTERS), 'x');
	const size_t first = 1025 * 4096;
	const size_t second = 2000 * 4096 - first;
	EXPECT_THAT(console, ElementsAre("calling function  f ( )",
		start + " ... (" + std::to_string(first - start.size()) + " more characters)",
		start + " ... (" + std::to_string(second - start.size()) + " more characters)", "result= < 1 >"));
	ExpectStillWorking();
}

// Neither ends the host: each shows as any other error does.
TEST_F(PythonBadInput, SystemExitAndKeyboardInterrupt) {
	const std::pair<const char*, std::vector<std::string>> cases[] = {
		{"raise SystemExit", {"Traceback (most recent call last):", "  File \"<string>\", line 1, in <module>", "SystemExit"}},
		{"import os, sys\nsys.exit('bye')",
			{"Traceback (most recent call last):", "  File \"<string>\", line 2, in <module>", "SystemExit: bye"}},
		{"raise KeyboardInterrupt()",
			{"Traceback (most recent call last):", "  File \"<string>\", line 1, in <module>", "KeyboardInterrupt"}},
		{"def f():\n    import sys\n    sys.exit(0)",
			{"calling function  f ( )", " failed  -3", " Error: 3 0 < SystemExit: 0 >"}},
		{"def f():\n    raise KeyboardInterrupt", {"calling function  f ( )", " failed  -3", " Error: 2 0 < KeyboardInterrupt >"}},
	};
	for (const auto& [code, console] : cases)
		EXPECT_THAT(Execute(code), ElementsAreArray(console)) << code;
	ExpectStillWorking();
}

// A thread the script started may print without end while the host waits: only the newest
// lines are kept for the host's next command, by count and by size, with one line for the
// rest. The thread here prints a known number and is joined, so the count is exact.
TEST_F(PythonBadInput, LinesOfOtherThreadsAreBounded) {
	struct Case {
		int lines;
		int length;
		size_t kept;
	};
	const Case cases[] = {
		{25000, 5, 10000},  // 10,000 lines at most
		{9000, 1000, 4194},  // 4 MiB at most: 4,194 lines of 1,000 characters
		{500, 5, 500},
	};
	for (const Case& c : cases) {
		const std::string code = "import threading\ndef f():\n    t = threading.Thread(target=lambda: [print(str(i).rjust(" +
			std::to_string(c.length) + ", '.')) for i in range(" + std::to_string(c.lines) +
			")])\n    t.start(); t.join()\n    return 1";
		const std::vector<std::string> console = Execute(code);
		const size_t dropped = static_cast<size_t>(c.lines) - c.kept;
		const size_t head = dropped > 0 ? 2 : 1;
		ASSERT_EQ(console.size(), head + c.kept + 1) << c.lines;
		EXPECT_EQ(console.front(), "calling function  f ( )");
		if (dropped > 0) {
			EXPECT_EQ(console[1], "Python: " + std::to_string(dropped) + " lines of other threads were dropped");
		}
		std::string first = std::to_string(dropped);
		first = std::string(static_cast<size_t>(c.length) - std::min(first.size(), static_cast<size_t>(c.length)), '.') + first;
		EXPECT_EQ(console[head], first);
		EXPECT_EQ(console[console.size() - 2].substr(console[console.size() - 2].find_first_not_of('.')),
			std::to_string(c.lines - 1));
		EXPECT_EQ(console.back(), "result= < 1 >");
	}
	ExpectStillWorking();
}

TEST_F(PythonBadInput, ReplacedOrClosedStreams) {
	Execute("import sys\nsys.stdout = None\nsys.stderr = open('/dev/null', 'w')\nsys.stderr.close()\n");
	EXPECT_THAT(Execute("print('back')\ndef f():\n    return 0"), ElementsAre("back", "calling function  f ( )", "result= < 0 >"));
}

// The zero character's own line and column, not line 0.
TEST_F(PythonBadInput, AZeroByteInTheSelection) {
	Show("def f():\n    return 1");
	const char withZero[] = {'x', '=', '1', '\n', 'y', '=', '\0', '\n'};
	Editor().ClearAll();
	Editor().AddText(sizeof withZero, withZero);
	Editor().SelectAll();
	Pump();
	ClearConsole();
	Control().ExecutePython();
	EXPECT_THAT(Console(), ElementsAre(" SyntaxError: 2 3 < source code string cannot contain null bytes >"));
	ExpectStillWorking();
}

}  // namespace
