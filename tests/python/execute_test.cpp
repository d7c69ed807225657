// "Python Execute" through a real editor: the selection is checked, run and its first function
// called, and the console shows exactly what happened.
#include <string>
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
}

const ExecuteCase EXECUTE_CASES[] = {
	{"FunctionAndItsResult", "def f():\n    return 1+1", {"calling function  f ( )", "result= < 2 >"}},
	{"NoFunction", "x=1", {" no fn ", " failed  -2"}},
	{"ExceptionWithItsLine", "def f():\n    x = 1\n    raise ValueError('bad value')",
		{"calling function  f ( )", " failed  -3", " Error: 3 0 < ValueError: bad value >"}},
	{"ErrorLineIsWhereItWasRaised", "def main():\n    return helper()\ndef helper():\n    return {}['key']",
		{"calling function  main ( )", " failed  -3", " Error: 4 0 < KeyError: 'key' >"}},
	{"MethodIsNoModuleFunction", "class A:\n    def m(self):\n        return 1",
		{"calling function  m ( )", " no fn ", " failed  -2"}},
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

TEST_F(PythonEditorTest, SyntaxErrorNamesTheDocumentLine) {
	// Nine lines before the selection: it starts on document line 10, its second line is 11.
	std::string text;
	for (int i = 0; i < 9; ++i)
		text += "# line\n";
	const Int32 start = static_cast<Int32>(text.size());
	text += "def f():\n    return (1 +\n";
	Show(text, start, static_cast<Int32>(text.size()));
	Control().ExecutePython();
	const std::vector<std::string> console = Console();
	ASSERT_EQ(console.size(), 1u);
	EXPECT_EQ(console[0].rfind(" SyntaxError: 11 ", 0), 0u) << console[0];
}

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
		EXPECT_EQ(EditorTextOf(Editor()).substr(EditorTextOf(Editor()).size() - 3), "\n#x");
	}

	static std::string EditorTextOf(CScintillaImpl& editor) {
		const Int32 length = editor.GetLength();
		std::string text(static_cast<size_t>(length) + 1, '\0');
		editor.GetText(length + 1, &text[0]);
		text.resize(static_cast<size_t>(length));
		return text;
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

TEST_F(PythonBadInput, AHundredThousandPrintedLines) {
	const std::vector<std::string> console = Execute("def f():\n    for i in range(100000):\n        print(i)\n    return 1");
	ASSERT_EQ(console.size(), 100002u);
	EXPECT_EQ(console[1], "0");
	EXPECT_EQ(console[50001], "50000");
	EXPECT_EQ(console[100000], "99999");
	EXPECT_EQ(console[100001], "result= < 1 >");
	ExpectStillWorking();
}

TEST_F(PythonBadInput, SystemExitAndKeyboardInterrupt) {
	for (const char* code : {"raise SystemExit", "import os, sys\nsys.exit('bye')", "raise KeyboardInterrupt()",
			"def f():\n    import sys\n    sys.exit(0)", "def f():\n    raise KeyboardInterrupt"}) {
		EXPECT_FALSE(Execute(code).empty()) << code;
	}
	ExpectStillWorking();
}

TEST_F(PythonBadInput, ReplacedOrClosedStreams) {
	Execute("import sys\nsys.stdout = None\nsys.stderr = open('/dev/null', 'w')\nsys.stderr.close()\n");
	EXPECT_THAT(Execute("print('back')\ndef f():\n    return 0"), ElementsAre("back", "calling function  f ( )", "result= < 0 >"));
}

TEST_F(PythonBadInput, AZeroByteInTheSelection) {
	Show("def f():\n    return 1");
	const char withZero[] = {'x', '=', '1', '\0', '\n', 'y', '=', '2', '\n'};
	Editor().ClearAll();
	Editor().AddText(sizeof withZero, withZero);
	Editor().SelectAll();
	Pump();
	ClearConsole();
	Control().ExecutePython();
	const std::vector<std::string> console = Console();
	ASSERT_EQ(console.size(), 1u);
	EXPECT_EQ(console[0].rfind(" SyntaxError:", 0), 0u) << console[0];
	ExpectStillWorking();
}

}  // namespace
