// The stand-in's Python library called directly: the lock, syntax checks, the pending error,
// imports, bound texts, and an interpreter that cannot start.
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "PythonRun.h"
#include "gui_harness.h"
#include "host/python.h"
#include "host/world.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Holds one PythonScript. Each Call gives it a new module.
class PythonLibraryTest : public host::testing::HostTest {
protected:
	// Runs `code` in a fresh module of `script` and calls `function`; answers its value.
	GeData Call(const std::string& code, const std::string& function = "f") {
		GeData value;
		// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
		// value. A failed step shows as a failure and an empty value.
		EXPECT_TRUE(script.CreateModule(String()));
		EXPECT_TRUE(script.Execute(String(code.c_str())));
		// CallFunction answers 0 on success. Other tests see -1 without a module and -2 for a name
		// that is not callable.
		EXPECT_EQ(script.CallFunction(String(function.c_str()), &value), 0);
		return value;
	}

	PythonScript script;
};

// Taking the lock twice on one thread must not deadlock. Both states are non-negative, are
// released innermost first, and a call still works after both releases.
TEST_F(PythonLibraryTest, TheLockIsReentrant) {
	const PythonGilState outer = PythonGilEnsure();
	const PythonGilState inner = PythonGilEnsure();
	EXPECT_GE(outer, 0);
	EXPECT_GE(inner, 0);
	EXPECT_EQ(Call("def f():\n    return 5").GetInt32(), 5);
	PythonGilRelease(inner);
	PythonGilRelease(outer);
	EXPECT_EQ(Call("def f():\n    return 6").GetInt32(), 6);
}

struct SyntaxCase {
	const char* name;
	const char* code;
	Int32 line;
	Int32 column;
	const char* message;
};

class SyntaxCheck : public PythonLibraryTest, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(SyntaxCheck, ReportsLineColumnAndMessage) {
	const SyntaxCase& c = GetParam();
	// The outputs start at -1, -1 and "untouched", so the test can see that the check actually
	// wrote them.
	Int32 line = -1;
	Int32 column = -1;
	String message("untouched");
	EXPECT_FALSE(PythonCheckSyntax(String(c.code, -1, STRINGENCODING_UTF8), &line, &column, &message));
	EXPECT_EQ(line, c.line);
	EXPECT_EQ(column, c.column);
	EXPECT_EQ(message.ToUtf8(), c.message);
	Int32 dummy = 0;
	EXPECT_FALSE(PythonGetLastError(&dummy, &dummy, nullptr)) << "the check leaves nothing pending";
}

// Columns count from 1: the unclosed '(' in "y = (2," is its fifth character, hence 2, 5.
const SyntaxCase SYNTAX_CASES[] = {
	{"UnclosedBracket", "x = 1\ny = (2,\n", 2, 5, "'(' was never closed"},
	{"BadIndent", "def f():\nreturn 1\n", 2, 1, "expected an indented block after function definition on line 1"},
	{"Python2Print", "print 'x'\n", 1, 1, "Missing parentheses in call to 'print'. Did you mean print(...)?"},
};

INSTANTIATE_TEST_SUITE_P(Python, SyntaxCheck, ::testing::ValuesIn(SYNTAX_CASES),
	[](const ::testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

TEST_F(PythonLibraryTest, ValidCodeLeavesTheOutputsAlone) {
	// On success the outputs keep their values: line stays 42 and message "untouched". Column may
	// be null.
	Int32 line = 42;
	String message("untouched");
	EXPECT_TRUE(PythonCheckSyntax(String("def f():\n    return 1\n"), &line, nullptr, &message));
	EXPECT_EQ(line, 42);
	EXPECT_EQ(message.ToUtf8(), "untouched");
}

TEST_F(PythonLibraryTest, ZeroCharacterIsAnErrorNotTheEndOfTheCode) {
	// Seven bytes with a zero in the middle. Passing sizeof makes String keep all seven, so the
	// check meets the zero instead of stopping there.
	const char code[] = {'x', '=', '1', '\0', 'y', '=', '2'};
	String message;
	EXPECT_FALSE(PythonCheckSyntax(String(code, sizeof code, STRINGENCODING_UTF8), nullptr, nullptr, &message));
	EXPECT_THAT(message.ToUtf8(), HasSubstr("null bytes"));
	// Running the same bytes also fails, whether at module creation or at execution.
	EXPECT_FALSE(script.CreateModule(String()) && script.Execute(String(code, sizeof code, STRINGENCODING_UTF8)));
}

TEST_F(PythonLibraryTest, ACodingLineDoesNotReadTheTextAgain) {
	// The returned string's UTF-8 bytes equal those written here. The declared coding does not
	// make the text be read a second time.
	const GeData value = Call("# -*- coding: latin-1 -*-\ndef f():\n    return '\xC3\xBC'");
	EXPECT_EQ(value.GetString().ToUtf8(), "\xC3\xBC");
}

TEST_F(PythonLibraryTest, TheErrorStaysPendingUntilFlushed) {
	ASSERT_TRUE(script.CreateModule(String()));
	ASSERT_TRUE(script.Execute(String("def f():\n    pass\n    raise RuntimeError('')")));
	// PythonGetFunction hands out a reference, released with PythonDecRef after the call.
	PythonObject* function = PythonGetFunction(script.GetModule(), String("f"));
	ASSERT_NE(function, nullptr);
	// A call that raises answers nullptr and leaves the exception pending. Reading it twice shows
	// that reading does not clear it; only PythonFlushError does.
	EXPECT_EQ(PythonCallFunction(function), nullptr);
	PythonDecRef(function);
	for (int read = 0; read < 2; ++read) {
		Int32 line = 0;
		Int32 column = -1;
		String message;
		ASSERT_TRUE(PythonGetLastError(&line, &column, &message));
		EXPECT_EQ(line, 3);
		EXPECT_EQ(column, 0);
		// With an empty exception text, the message is the bare type name.
		EXPECT_EQ(message.ToUtf8(), "RuntimeError");
	}
	PythonFlushError();
	EXPECT_FALSE(PythonGetLastError(nullptr, nullptr, nullptr));
}

TEST_F(PythonLibraryTest, OnlyCallablesAreFunctions) {
	ASSERT_TRUE(script.CreateModule(String()));
	ASSERT_TRUE(script.Execute(String("value = 3\nclass K: pass\ndef f(): pass")));
	// Neither a plain value nor a missing name is a function. Both answer nullptr without leaving
	// an error pending.
	EXPECT_EQ(PythonGetFunction(script.GetModule(), String("value")), nullptr);
	EXPECT_EQ(PythonGetFunction(script.GetModule(), String("missing")), nullptr);
	EXPECT_FALSE(PythonGetLastError(nullptr, nullptr, nullptr));
	// A class counts as a function because it is callable.
	for (const char* name : {"K", "f"}) {
		PythonObject* callable = PythonGetFunction(script.GetModule(), String(name));
		EXPECT_NE(callable, nullptr) << name;
		PythonDecRef(callable);
	}
	// Calling a value that is not callable answers -2 and prints " no fn ".
	EXPECT_EQ(script.CallFunction(String("value")), -2);
	EXPECT_THAT(Console(), ElementsAre(" no fn "));
}

// Without CreateModule every operation fails. CallFunction answers -1, and the console gets the
// single line "! init".
TEST_F(PythonLibraryTest, NothingRunsWithoutAModule) {
	EXPECT_FALSE(PythonModuleReady(script.GetModule()));
	EXPECT_FALSE(script.Execute(String("x = 1")));
	EXPECT_FALSE(script.ImportModule(String("c4d")));
	EXPECT_FALSE(script.SetStringVariable(String("expr"), String("x")));
	EXPECT_EQ(script.CallFunction(String("f")), -1);
	EXPECT_THAT(Console(), ElementsAre("! init"));
}

// A second CreateModule drops the names of the first, so evaluating "kept" fails.
TEST_F(PythonLibraryTest, EachCreateModuleStartsEmpty) {
	ASSERT_TRUE(script.CreateModule(String()));
	ASSERT_TRUE(script.Execute(String("kept = 1")));
	ASSERT_TRUE(script.CreateModule(String()));
	EXPECT_FALSE(script.Execute(String("kept")));
}

TEST_F(PythonLibraryTest, DottedImportBindsTheTopPackage) {
	ASSERT_TRUE(script.CreateModule(String()));
	// Importing c4d.utils binds c4d in the module, so the function reaches c4d.utils through it.
	// ClampValue(5, 0, 3) yields 3.
	EXPECT_TRUE(script.ImportModule(String("c4d.utils")));
	// A missing module fails without leaving an error pending.
	EXPECT_FALSE(script.ImportModule(String("no_such_module_here")));
	EXPECT_FALSE(PythonGetLastError(nullptr, nullptr, nullptr));
	ASSERT_TRUE(script.Execute(String("def f():\n    return c4d.utils.ClampValue(5, 0, 3)")));
	GeData value;
	EXPECT_EQ(script.CallFunction(String("f"), &value), 0);
	EXPECT_EQ(value.GetInt32(), 3);
}

TEST_F(PythonLibraryTest, BoundTextsKeepEveryCharacter) {
	// Characters of two and four UTF-8 bytes and a line feed must come back unchanged through the
	// bound variable.
	const String text("caf\xC3\xA9 \xF0\x9F\x98\x80\nline 2");
	ASSERT_TRUE(script.CreateModule(String()));
	ASSERT_TRUE(script.SetStringVariable(String("expr"), text));
	ASSERT_TRUE(script.Execute(String("def f():\n    return expr")));
	GeData value;
	ASSERT_EQ(script.CallFunction(String("f"), &value), 0);
	EXPECT_EQ(value.GetString(), text);
}

TEST_F(PythonLibraryTest, ScriptRunnersReportFailures) {
	String out("untouched");
	// A syntax error makes the runner answer 0 and end its console output with " ! Init".
	EXPECT_EQ(PythonRunScriptForString(script, String("def broken(:"), String("f"), out), 0);
	EXPECT_THAT(Console(), Contains(HasSubstr("SyntaxError")));
	EXPECT_EQ(Console().back(), " ! Init");
	ClearConsole();
	// A missing function also answers 0, prints " no fn " and an empty error line, and leaves out
	// as it was.
	EXPECT_EQ(PythonRunScriptForString(script, String("def g():\n    return 'x'"), String("f"), out), 0);
	EXPECT_THAT(Console(), ElementsAre(" no fn ", " Error: 0 0 <  >"));
	EXPECT_EQ(out.ToUtf8(), "untouched");
	ClearConsole();
	// The bound "ok" becomes expr, so f answers "OK" and the runner answers 1 without printing.
	EXPECT_EQ(PythonRunScriptWithExpr(script, String("def f():\n    return expr.upper()"), String("ok"), String("f"), out), 1);
	EXPECT_EQ(out.ToUtf8(), "OK");
	EXPECT_THAT(Console(), ElementsAre());
}

// Several functions on one check, one module and one binding: the console reads as one run each.
TEST_F(PythonLibraryTest, ScriptWithExprForSeveralFunctions) {
	const String code("calls = []\n"
					  "def f():\n"
					  "    calls.append('f'); return expr.upper() + str(len(calls))\n"
					  "def g():\n"
					  "    raise ValueError('bad')\n");
	// The calls run in order on one module: f, then g which raises, then the missing h, then f
	// again.
	std::vector<PythonCall> calls{PythonCall(String("f")), PythonCall(String("g")), PythonCall(String("h")),
		PythonCall(String("f"))};
	PythonRunScriptWithExpr(script, code, String("ok"), calls);
	// One console block per failed call and none for a success. The missing h prints " no fn "
	// followed by an empty error line.
	EXPECT_THAT(Console(), ElementsAre(" Error: 5 0 < ValueError: bad >", " no fn ", " Error: 0 0 <  >"));
	EXPECT_TRUE(calls[0].done);
	EXPECT_EQ(calls[0].result.ToUtf8(), "OK1");
	EXPECT_FALSE(calls[1].done);
	EXPECT_FALSE(calls[2].done);
	EXPECT_TRUE(calls[3].done);
	EXPECT_EQ(calls[3].result.ToUtf8(), "OK2");  // the same module: what the first call left is there

	ClearConsole();
	std::vector<PythonCall> checked{PythonCall(String("f")), PythonCall(String("f"))};
	// Here the bound text itself fails the check. The '(' is the fifth character of "x = (", so
	// the error is at 1 5 and neither call runs.
	PythonRunScriptWithExpr(script, code, String("x = (\n1"), checked);
	EXPECT_THAT(Console(), ElementsAre(" SyntaxError: 1 5 < '(' was never closed >"));
	EXPECT_FALSE(checked[0].done || checked[1].done);
}

// The interpreter's start fails (its home folder does not exist): one console line, then every
// call answers its failure value and nothing crashes. Runs in a fresh process, before any start.
TEST(PythonStartFailure, ConsoleLineAndFailureAnswers) {
	// The threadsafe style re-runs the test binary for the child, so the child's interpreter has
	// never started before this code.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Every check folds into one exit code, the only result the parent sees. Once start has
	// failed, even the invalid "x =" is expected to pass the syntax check.
	EXPECT_EXIT(
		{
			host::ResetWorld();
			host::SetConsoleEcho(false);
			setenv("PYTHONHOME", "/nonexistent/quenzil-python-home", 1);
			PythonScript holder;
			String out;
			const Int32 ran = PythonRunText(holder, String("def f():\n    return 1"), String("test1"), 1, 0, out);
			const std::vector<std::string> afterRun = host::ConsoleLines();
			host::ClearConsole();
			const Int32 listed = PythonRunScriptForString(holder, String("def f():\n    return 'x'"), String("f"), out);
			const bool ok = ran == 0 && listed == 0 && afterRun.size() == 1 &&
				afterRun[0].rfind("Python: the interpreter did not start: ", 0) == 0 &&
				host::ConsoleLines() == std::vector<std::string>{" ! Init"} && !host::PythonRunning() &&
				PythonGilEnsure() < 0 && !holder.CreateModule(String()) &&
				PythonCheckSyntax(String("x ="), nullptr, nullptr, nullptr);
			std::_Exit(ok ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}

}  // namespace
