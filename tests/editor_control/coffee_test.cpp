// COFFEE in a live editor: running the selected function, the colour of a selected id with
// its swatches, and the symbol table read from the host's resource folder. Every case reads
// the console exactly.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EditorHostFixture.h"
#include "host/coffee.h"
#include "host/gui.h"
#include "host/world.h"

using host::testing::HostTest;

namespace {

using Lines = std::vector<std::string>;
using SymbolTable = std::vector<std::pair<std::string, Int32>>;

class CoffeeEditorTest : public HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		// Echo is switched off so console lines are only collected, and the tests read them with
		// Console().
		host::SetConsoleEcho(false);
		ASSERT_TRUE(OpenSized(dialog, 400, 200));
		Click(20, 10);  // the editor takes the keyboard focus
		// Output from opening the dialog and from the focus click is dropped, so each test sees
		// only lines its own calls produce.
		ClearConsole();
	}

	// Puts `text` into the editor and selects [start, end) of it (end -1: to the end).
	void Select(const std::string& text, Int32 start = 0, Int32 end = -1) {
		editor.SetText(text.c_str());
		// An end of -1 becomes the text length: for "x = 1;" the call is SetSel(0, 6).
		editor.SetSel(start, end < 0 ? static_cast<Int32>(text.size()) : end);
		// Pending messages are handled before the console is cleared, so anything the new text
		// prints is dropped as well.
		Pump();
		ClearConsole();
	}

	Int32 IndicatorAt(Int32 indicator, Int32 position) {
		// Scintilla returns the indicator's value at that position: 0 where the indicator is not
		// set, 1 where a swatch or a fill covers it.
		return static_cast<Int32>(editor.SendEditorMessage(SCI_INDICATORVALUEAT, indicator, position));
	}

	EditorHostDialog dialog;
	// These references come after `dialog` in declaration order, so they are bound only after the
	// dialog and its wrapper exist.
	CScintillaImpl& editor = dialog.wrapper;
	ScintillaC4D& control = dialog.wrapper.editor;
};

// ---- COFFEE Execute

struct ExecuteCase {
	const char* name;
	std::string selection;
	// The value ExecuteCoffee must return: false when no function is found or the text fails to
	// compile, true once the call has been made, even if it ends in an error.
	bool called;
	Lines console;
};

class CoffeeExecute : public CoffeeEditorTest, public ::testing::WithParamInterface<ExecuteCase> {};

TEST_P(CoffeeExecute, PrintsTheCallAndItsResult) {
	// Running must print exactly the expected lines and must leave the editor text as it was.
	const ExecuteCase& c = GetParam();
	Select(c.selection);
	EXPECT_EQ(control.ExecuteCoffee(), c.called);
	EXPECT_EQ(Console(), c.console);
	EXPECT_EQ(EditorText(editor), c.selection);
}

// Worked example, first_parameter_not_doc_is_one: a parameter named doc gets the document link,
// and other parameters get 1, 2 and 3 in order. So g(x, y) returns 1 * 10 + 2 = 12, and f(a, b, c)
// returns 6. The console line lists the parameters in three slots padded with blanks. Each
// instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Selections, CoffeeExecute, ::testing::Values(
	ExecuteCase{"doc_gets_the_document", "main(doc) { return 5; }", true,
		{"calling function:  main ( doc   )", "result = < 5 >"}},
	ExecuteCase{"the_document_link_arrives", "main(doc) { return doc; }", true,
		{"calling function:  main ( doc   )", "result = < DA_ALIASLINK >"}},
	ExecuteCase{"three_numbers", "f(a, b, c) {return a+b+c;}", true,
		{"calling function:  f ( a b c )", "result = < 6 >"}},
	ExecuteCase{"first_parameter_not_doc_is_one", "g(x, y) { return x * 10 + y; }", true,
		{"calling function:  g ( x y  )", "result = < 12 >"}},
	ExecuteCase{"no_function", "x = 1;", false, {"no function found ! "}},
	// The body holds blocks, whose brackets and keywords are no definition of their own.
	ExecuteCase{"for_loop_in_the_body", "main()\n{\n  var s = 0;\n  for (var i = 0; i < 3; i++) { s += i; }\n  return s;\n}\n",
		true, {"calling function:  main (    )", "result = < 3 >"}},
	ExecuteCase{"while_loop_in_the_body", "main()\n{\n  var s = 0;\n  while (s < 3) { s++; }\n  return s;\n}\n", true,
		{"calling function:  main (    )", "result = < 3 >"}},
	ExecuteCase{"if_in_the_body_is_no_function", "f() { a; if (1) { } }", true,
		{"calling function:  f (    )",
			" COFFEE ERROR! \n  ( 2 ) ReferenceError: identifier 'a' undefined \n  Line: 1  Row: ~ 1",
			"result = < DA_NIL >"}},
	// Comments and strings are no code: neither their words and brackets nor their braces count.
	ExecuteCase{"comment_with_brackets", "// Returns the number of objects (top level only)\nmain(doc) { return 5; }", true,
		{"calling function:  main ( doc   )", "result = < 5 >"}},
	ExecuteCase{"comment_with_a_long_word", "// " + std::string(4500, 'w') + "\nmain(doc) { return 5; }", true,
		{"calling function:  main ( doc   )", "result = < 5 >"}},
	ExecuteCase{"strings_holding_braces", "main() {\n  var s = \"{\";\n  if (s) { s = '}'; }\n  return 5;\n}", true,
		{"calling function:  main (    )", "result = < 5 >"}},
	ExecuteCase{"definition_inside_a_string", "main() {\n  var a = 1;\n  return \"f(x) { }\";\n}", true,
		{"calling function:  main (    )", "result = < f(x) { } >"}},
	// Execute passes three arguments at most: a definition with more is passed over.
	ExecuteCase{"more_than_three_parameters", "f(a, b, c, d) { return 4; }\ng(x) { return x; }", true,
		{"calling function:  g ( x   )", "result = < 1 >"}},
	ExecuteCase{"body_not_closed", "main() { if (1) { return 5; }", false, {"no function found ! "}},
	ExecuteCase{"comment_not_closed", "/* no end\nmain() { return 5; }", false, {"no function found ! "}},
	ExecuteCase{"nothing_returned", "f() { var a = 1; }", true,
		{"calling function:  f (    )", "result = < DA_NIL >"}},
	ExecuteCase{"text_and_fraction", "f() { return 'a' + 1 / 4; }", true,
		{"calling function:  f (    )", "result = < a0.25 >"}},
	ExecuteCase{"run_time_error", "f() {\n  return missing;\n}", true,
		{"calling function:  f (    )",
			" COFFEE ERROR! \n  ( 2 ) ReferenceError: identifier 'missing' undefined \n  Line: 2  Row: ~ 3",
			"result = < DA_NIL >"}},
	ExecuteCase{"syntax_error_stops_before_the_call", "f() { return ; }", false,
		{"calling function:  f (    )",
			" COFFEE ERROR! \n  ( 1 ) SyntaxError: return needs a value \n  Line: 1  Row: ~ 7"}},
	// A leading byte-order mark is passed over as Python passes over a file's; errors keep the
	// lines and rows they have without it.
	ExecuteCase{"byte_order_mark_is_passed_over", "\xEF\xBB\xBF" "main(doc) { return 5; }", true,
		{"calling function:  main ( doc   )", "result = < 5 >"}},
	ExecuteCase{"syntax_error_after_a_byte_order_mark", "\xEF\xBB\xBF" "f() { return ; }", false,
		{"calling function:  f (    )",
			" COFFEE ERROR! \n  ( 1 ) SyntaxError: return needs a value \n  Line: 1  Row: ~ 7"}},
	ExecuteCase{"run_time_error_after_a_byte_order_mark", "\xEF\xBB\xBF" "f() {\n  return missing;\n}", true,
		{"calling function:  f (    )",
			" COFFEE ERROR! \n  ( 2 ) ReferenceError: identifier 'missing' undefined \n  Line: 2  Row: ~ 3",
			"result = < DA_NIL >"}}),
	[](const ::testing::TestParamInfo<ExecuteCase>& info) { return std::string(info.param.name); });

TEST_F(CoffeeEditorTest, EmptySelectionRunsNothing) {
	// An empty selection prints nothing, not even the line saying no function was found.
	Select("main(doc) { return 5; }", 3, 3);
	EXPECT_FALSE(control.ExecuteCoffee());
	EXPECT_EQ(Console(), Lines{});
}

TEST_F(CoffeeEditorTest, ErrorLinesCountFromTheSelectionsFirstLine) {
	std::string text;
	for (int i = 1; i <= 11; ++i)
		text += "// line " + std::to_string(i) + "\n";
	const Int32 start = static_cast<Int32>(text.size());
	// An error on the selection's first line shows that line; one further down its own line.
	Select(text + "f() { return 1 +; }\n", start);
	control.ExecuteCoffee();
	EXPECT_EQ(Console(), (Lines{"calling function:  f (    )",
		" COFFEE ERROR! \n  ( 1 ) SyntaxError: empty expression not allowed \n  Line: 12  Row: ~ 1"}));
	Select(text + "f() {\n  var a = 1;\n  return a +;\n}\n", start);
	control.ExecuteCoffee();
	EXPECT_EQ(Console(), (Lines{"calling function:  f (    )",
		" COFFEE ERROR! \n  ( 1 ) SyntaxError: empty expression not allowed \n  Line: 14  Row: ~ 3"}));
}

// ---- Bad input: a defined console output, and the editor goes on working.

TEST_F(CoffeeEditorTest, AnEndlessLoopIsStopped) {
	// A 50 ms limit makes the console report name 50 ms.
	host::SetCoffeeTimeLimit(50);
	Select("f() {\n  while (1) { }\n}");
	// The script is stopped with an error, but the call was made, so ExecuteCoffee still returns
	// true.
	EXPECT_TRUE(control.ExecuteCoffee());
	EXPECT_EQ(Console(), (Lines{"calling function:  f (    )",
		" COFFEE ERROR! \n  ( 3 ) the script ran longer than 50 ms and was stopped \n  Line: 2  Row: ~ 3",
		"result = < DA_NIL >"}));
	Select("ok() { return 1; }");
	// Select left the whole text selected, so the typed "x" replaces it. That shows the editor
	// still takes input.
	Type("x");
	EXPECT_EQ(EditorText(editor), "x");
}

TEST_F(CoffeeEditorTest, DeepRecursionIsAnError) {
	// The recursion never ends. It stops at the call-stack limit as a run-time error, so the call
	// still counts as made.
	Select("f(n) { return f(n + 1) + 1; }");
	EXPECT_TRUE(control.ExecuteCoffee());
	EXPECT_EQ(Console(), (Lines{"calling function:  f ( n   )",
		" COFFEE ERROR! \n  ( 2 ) RangeError: callstack limit \n  Line: 1  Row: ~ 1",
		"result = < DA_NIL >"}));
}

TEST_F(CoffeeEditorTest, AMegabyteSelectionRuns) {
	std::string text = "f() {\n  var s = 0;\n";
	Int32 additions = 0;
	// Statements are added until the text reaches 1 MiB. Each adds 1 to s, so the result must
	// equal the number of additions.
	for (; text.size() < (1u << 20); ++additions)
		text += "  s = s + 1;\n";
	text += "  return s;\n}\n";
	Select(text);
	EXPECT_TRUE(control.ExecuteCoffee());
	EXPECT_EQ(Console(), (Lines{"calling function:  f (    )", "result = < " + std::to_string(additions) + " >"}));
}

TEST_F(CoffeeEditorTest, ALongTextOfCallsWithoutBracesIsCrossedOnce) {
	std::string calls;
	// About 80 KiB of "f(a) " heads, none followed by a body.
	while (calls.size() < 80 * 1024)
		calls += "f(a) ";
	Select(calls);
	EXPECT_FALSE(control.ExecuteCoffee());
	EXPECT_EQ(Console(), Lines{"no function found ! "});

	// A definition after such a text is still the one found.
	Select("/* " + calls + "; */\nmain(doc) { return 5; }");
	EXPECT_TRUE(control.ExecuteCoffee());
	EXPECT_EQ(Console(), (Lines{"calling function:  main ( doc   )", "result = < 5 >"}));
}

TEST_F(CoffeeEditorTest, InvalidUtf8IsASyntaxError) {
	// Byte 0xFF can never occur in UTF-8, so compiling fails and ExecuteCoffee returns false.
	Select("f() { return \xFF; }");
	EXPECT_FALSE(control.ExecuteCoffee());
	ASSERT_EQ(Console().size(), 2u);
	EXPECT_EQ(Console()[0], "calling function:  f (    )");
	// rfind with position 0 matches only at the start, so this checks the prefix of the error line
	// and lets the message after "SyntaxError:" vary.
	EXPECT_EQ(Console()[1].rfind(" COFFEE ERROR! \n  ( 1 ) SyntaxError:", 0), 0u) << Console()[1];
	ClearConsole();
	// The colour request on the same invalid text prints nothing.
	control.ReportSelectionColor();
	EXPECT_EQ(Console(), Lines{});
}

// ---- Colour of a selected id (Ctrl+Q)

struct ColourCase {
	const char* name;
	const char* selection;
	Lines console;
	Int32 colour;  // 0xBBGGRR of the swatch; -1: no swatch
	// Only one case overrides this, with an empty string, so its selection starts at offset 0.
	std::string before = "x ";  // the text before the selection
};

class SelectionColour : public CoffeeEditorTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SelectionColour, PrintsTheIdsColourAndHatchesTheSelection) {
	const ColourCase& c = GetParam();
	// Colour id 7 is set to RGB 51 51 51. That gives the "7" and "3 + 4" cases, since 3 + 4 = 7,
	// their expected output.
	host::SetInterfaceColor(7, 51, 51, 51);
	const std::string text = c.before + c.selection + " y";
	const Int32 start = static_cast<Int32>(c.before.size());
	// The length is counted in bytes, so a byte-order mark in the selection adds three.
	const Int32 end = start + static_cast<Int32>(std::string(c.selection).size());
	Select(text, start, end);
	control.ReportSelectionColor();
	EXPECT_EQ(Console(), c.console);
	EXPECT_EQ(EditorText(editor), text);
	if (c.colour < 0) {
		// When nothing is reported, no swatch indicator is used: the next one is still the first,
		// and nothing is drawn at the selection.
		EXPECT_EQ(control.m_nextSwatchIndicator, SWATCH_FIRST_INDICATOR);
		EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR, start), 0);
		return;
	}
	const Int32 swatch = SWATCH_FIRST_INDICATOR;
	// The colour is in BBGGRR order: RGB 0 255 255 for warning becomes 0xFFFF00, and RGB 255 0 0
	// for error becomes 0x0000FF.
	EXPECT_EQ(editor.IndicGetFore(swatch), c.colour);
	EXPECT_EQ(editor.IndicGetStyle(swatch), INDIC_DIAGONAL);
	// The hatch is drawn under the text.
	EXPECT_EQ(editor.SendEditorMessage(SCI_INDICGETUNDER, swatch, 0), 1);
	// The case with nothing before the selection starts at 0, where there is no position before it
	// to check.
	if (start > 0) {
		EXPECT_EQ(IndicatorAt(swatch, start - 1), 0);
	}
	// The swatch covers exactly [start, end): set at start and end-1, unset just outside on both
	// sides.
	EXPECT_EQ(IndicatorAt(swatch, start), 1);
	EXPECT_EQ(IndicatorAt(swatch, end - 1), 1);
	EXPECT_EQ(IndicatorAt(swatch, end), 0);
}

// An unknown id and text that is not an expression print nothing and draw no swatch. A host symbol
// prints its value, 1003 for COLOR_TEXT, before the colour.
INSTANTIATE_TEST_SUITE_P(Selections, SelectionColour, ::testing::Values(
	ColourCase{"colour_id", "7", {"  7  =  7 ; RGB( 51 51 51 );"}, 0x333333},
	ColourCase{"expression", "3 + 4", {"  3 + 4  =  7 ; RGB( 51 51 51 );"}, 0x333333},
	ColourCase{"host_symbol", "COLOR_TEXT", {"  COLOR_TEXT  =  1003 ; RGB( 204 204 204 );"}, 0xCCCCCC},
	ColourCase{"warning", "warning", {"  warning  =  0 ; RGB( 0 255 255 );"}, 0xFFFF00},
	ColourCase{"error", "error", {"  error  =  0 ; RGB( 255 0 0 );"}, 0x0000FF},
	ColourCase{"unknown_id", "123456", {}, -1},
	ColourCase{"not_an_expression", "1 +", {}, -1},
	// The selection is read as COFFEE Execute reads its text: a byte-order mark that starts the
	// document is passed over; one further on stays in the expression, where COFFEE takes it
	// for a blank.
	ColourCase{"after_a_byte_order_mark", "\xEF\xBB\xBF" "warning", {"  warning  =  0 ; RGB( 0 255 255 );"}, 0xFFFF00,
		""},
	ColourCase{"byte_order_mark_inside_the_text", "\xEF\xBB\xBF" "7", {"  \xEF\xBB\xBF" "7  =  7 ; RGB( 51 51 51 );"},
		0x333333}),
	[](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(CoffeeEditorTest, CtrlQReportsTheSelectedIdsColour) {
	Select("x warning y", 2, 9);
	// Ctrl+Q on "warning", offsets 2..9, gives the same report and swatch as a direct
	// ReportSelectionColor.
	Key('Q', host::QUALIFIER_CTRL);
	EXPECT_EQ(Console(), Lines{"  warning  =  0 ; RGB( 0 255 255 );"});
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR, 2), 1);
	EXPECT_EQ(EditorText(editor), "x warning y");
}

// Each expression runs for minutes or hours unless the time limit (2 s) reaches into the
// regular-expression engine or into one call of a built-in: the request ends, silently, and
// the editor goes on working.
class CtrlQOnAnEndlessExpression : public CoffeeEditorTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CtrlQOnAnEndlessExpression, IsStopped) {
	const std::string& expression = GetParam();
	Select("x " + expression + " y", 2, 2 + static_cast<Int32>(expression.size()));
	const auto started = std::chrono::steady_clock::now();
	Key('Q', host::QUALIFIER_CTRL);
	const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
	// Ten seconds leaves room above the 2 s limit while still catching a run that was not stopped.
	EXPECT_LT(took.count(), 10.0);
	EXPECT_EQ(Console(), Lines{});
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR, 2), 0);
	// A normal request right afterwards must still report and print.
	Select("warning", 0, 7);
	Key('Q', host::QUALIFIER_CTRL);
	EXPECT_EQ(Console(), Lines{"  warning  =  0 ; RGB( 0 255 255 );"});
}

INSTANTIATE_TEST_SUITE_P(Expressions, CtrlQOnAnEndlessExpression, ::testing::Values(
	"/(a+)+b/.test(\"" + std::string(45, 'a') + "c\")",
	std::string("new Array(4000000000).join(\"xy\").length")));

TEST_F(CoffeeEditorTest, EmptySelectionReportsNothing) {
	// An empty selection is no expression, so nothing prints and the swatch counter stays at the
	// first indicator.
	Select("warning", 3, 3);
	control.ReportSelectionColor();
	EXPECT_EQ(Console(), Lines{});
	EXPECT_EQ(control.m_nextSwatchIndicator, SWATCH_FIRST_INDICATOR);
}

TEST_F(CoffeeEditorTest, ElevenSwatchesCycleAndTheEleventhReplacesTheFirst) {
	std::string text;
	for (int i = 0; i < 11; ++i)
		text += "warning ";
	Select(text, 0, 0);
	for (Int32 i = 0; i < 11; ++i) {
		editor.SetSel(i * 8, i * 8 + 7);
		control.ReportSelectionColor();
	}
	// The swatches cycle through ten indicators, the first and the nine after it. Words 1 to 9
	// keep theirs.
	for (Int32 i = 1; i < 10; ++i)
		EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR + i, i * 8), 1) << i;
	// Indicator 14 moved from the first word to the eleventh.
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR, 0), 0);
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR, 80), 1);
	// After eleven swatches the next one is again the second indicator.
	EXPECT_EQ(control.m_nextSwatchIndicator, SWATCH_FIRST_INDICATOR + 1);
	EXPECT_EQ(Console().size(), 11u);
}

TEST_F(CoffeeEditorTest, TheSameSelectionTwiceTakesAFurtherSwatchThenKeepsIt) {
	Select("warning", 0, 7);
	for (int i = 0; i < 3; ++i)
		control.ReportSelectionColor();
	// Three requests on one selection leave the first two indicators set there and no third, with
	// the next swatch at the second.
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR, 0), 1);
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR + 1, 0), 1);
	EXPECT_EQ(IndicatorAt(SWATCH_FIRST_INDICATOR + 2, 0), 0);
	EXPECT_EQ(control.m_nextSwatchIndicator, SWATCH_FIRST_INDICATOR + 1);
}

TEST_F(CoffeeEditorTest, SwatchesLeaveTheMarkIndicatorsAlone) {
	// Indicators 8, 9, 10 and 13 are the mark indicators. Twelve swatches run the ten-indicator
	// cycle past its end, and none of the marks' styles or colours may change.
	const Int32 marks[] = {8, 9, 10, 13};
	std::vector<sptr_t> before;
	for (Int32 indicator : marks) {
		before.push_back(editor.IndicGetStyle(indicator));
		before.push_back(editor.IndicGetFore(indicator));
	}
	std::string text;
	for (int i = 0; i < 12; ++i)
		text += "error ";
	Select(text, 0, 0);
	editor.SetIndicatorCurrent(8);
	// A mark fill over the first "error" must still be there after a swatch has been drawn over
	// the same word.
	editor.IndicatorFillRange(0, 5);
	for (Int32 i = 0; i < 12; ++i) {
		editor.SetSel(i * 6, i * 6 + 5);
		control.ReportSelectionColor();
	}
	std::vector<sptr_t> after;
	for (Int32 indicator : marks) {
		after.push_back(editor.IndicGetStyle(indicator));
		after.push_back(editor.IndicGetFore(indicator));
	}
	EXPECT_EQ(after, before);
	EXPECT_EQ(IndicatorAt(8, 0), 1);
}

// ---- The symbol file

class CoffeeSymbolsTest : public CoffeeEditorTest {
protected:
	void SetUp() override {
		CoffeeEditorTest::SetUp();
		// The folder name carries the process id, so parallel runs do not share a symbol file.
		folder = ::testing::TempDir() + "coffee_symbols_" + std::to_string(::getpid());
		// Removing and then creating the folder leaves it empty even when an earlier run left
		// files behind.
		std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
		host::SetResourcePath(Filename(folder.c_str()));
		host::SetMemoryInUse(1000000);
	}
	void TearDown() override {
		std::system(("rm -rf '" + folder + "'").c_str());
		CoffeeEditorTest::TearDown();
	}

	void WriteSymbols(const std::string& bytes) {
		// Binary mode writes every byte as given, so the CR and CRLF cases reach the loader
		// unchanged.
		std::ofstream(folder + "/coffeesymbols.h", std::ios::binary) << bytes;
	}

	SymbolTable Table() const {
		// The loaded symbols are copied in their stored order, so file order and duplicates can be
		// compared exactly.
		SymbolTable table;
		for (const CoffeeSymbol& symbol : control.m_coffeeSymbols)
			table.emplace_back(symbol.name.ToUtf8(), symbol.value);
		return table;
	}

	std::string folder;
};

struct SymbolFileCase {
	const char* name;
	std::string bytes;
	SymbolTable table;
};

class SymbolFileForms : public CoffeeSymbolsTest, public ::testing::WithParamInterface<SymbolFileCase> {};

TEST_P(SymbolFileForms, GiveTheirEntries) {
	const SymbolFileCase& c = GetParam();
	WriteSymbols(c.bytes);
	control.LoadCoffeeSymbols();
	EXPECT_EQ(Table(), c.table);
	// Each load prints two lines, the second giving the number of entries found.
	EXPECT_EQ(Console(), (Lines{" find : 0.0000 ms / 0 bytes", " Found  " + std::to_string(c.table.size())}));
}

// A line of `length` bytes ending in the entry `entry`.
std::string PaddedLine(size_t length, const std::string& entry) {
	// `length` must be at least entry.size(). PaddedLine(95, "A = 1,") gives 89 blanks and then
	// the 6-byte entry.
	return std::string(length - entry.size(), ' ') + entry;
}

// The bytes before a CR that falls on the last byte of the first 96-byte read.
const std::string CR_AT_CHUNK_END = PaddedLine(95, "A = 1,") + "\r\nB = 2,\r\n";

// Entries take the form name, "=", number, comma, with blanks allowed around them. Only the first
// one on a line counts, and a line without the comma gives none. A line longer than 1024 bytes is
// cut, and its rest is read as a line of its own.
INSTANTIATE_TEST_SUITE_P(Forms, SymbolFileForms, ::testing::Values(
	SymbolFileCase{"blanks_and_minus", "  ID_X = -5,\n", {{"ID_X", -5}}},
	SymbolFileCase{"first_match_of_a_line_only", "A=1,B=2,\n", {{"A", 1}}},
	SymbolFileCase{"no_comma_no_entry", "NOCOMMA = 3\nNEXT = 4,", {{"NEXT", 4}}},
	SymbolFileCase{"digits_and_minus_signs_read_as_a_number", "R = 1-2,\n", {{"R", 0}}},
	SymbolFileCase{"duplicates_kept_in_file_order", "B = 2,\nA = 1,\nB = 3,\n", {{"B", 2}, {"A", 1}, {"B", 3}}},
	SymbolFileCase{"crlf", "enum {\r\n  A = 1,\r\n  B = 2,\r\n};\r\n", {{"A", 1}, {"B", 2}}},
	SymbolFileCase{"cr_only", "A = 1,\rB = 2,\r", {{"A", 1}, {"B", 2}}},
	SymbolFileCase{"cr_at_a_read_end", CR_AT_CHUNK_END, {{"A", 1}, {"B", 2}}},
	// Cut after 1024 bytes: an entry wholly behind the cut is found, one across it is lost.
	SymbolFileCase{"long_line_rest_is_a_line", std::string(1024, 'x') + "LONG = 7,\n", {{"LONG", 7}}},
	SymbolFileCase{"long_line_cut_through_an_entry", std::string(1020, ' ') + "CUT = 9,\nAFTER = 1,\n", {{"AFTER", 1}}},
	// 250 bytes (not a multiple of 96), the last line without a line end.
	SymbolFileCase{"size_not_a_multiple_of_the_read", PaddedLine(120, "FIRST = 1,") + "\n" + PaddedLine(129, "LAST = 42,"),
		{{"FIRST", 1}, {"LAST", 42}}},
	SymbolFileCase{"latin1_bytes", "// \xE9t\xE9\nN = 5,\n", {{"N", 5}}},
	SymbolFileCase{"empty_file", "", {}}),
	[](const ::testing::TestParamInfo<SymbolFileCase>& info) { return std::string(info.param.name); });

TEST_F(CoffeeSymbolsTest, AMissingFileSaysNothingAndIsTriedAgain) {
	// With no file, the load prints nothing and leaves the table empty. The next call looks for
	// the file again and loads it.
	control.LoadCoffeeSymbols();
	EXPECT_EQ(Console(), Lines{});
	EXPECT_TRUE(control.m_coffeeSymbols.empty());
	WriteSymbols("A = 1,\n");
	control.LoadCoffeeSymbols();
	EXPECT_EQ(Table(), (SymbolTable{{"A", 1}}));
}

TEST_F(CoffeeSymbolsTest, ALoadedTableIsNotReadAgain) {
	WriteSymbols("A = 1,\n");
	control.LoadCoffeeSymbols();
	// Once a table is loaded, a changed file is not read again and nothing is printed.
	WriteSymbols("B = 2,\n");
	ClearConsole();
	control.LoadCoffeeSymbols();
	EXPECT_EQ(Console(), Lines{});
	EXPECT_EQ(Table(), (SymbolTable{{"A", 1}}));
}

TEST_F(CoffeeSymbolsTest, CtrlSpaceOnASelectedNumberLoadsTheTableOnceAndListsItsNames) {
	WriteSymbols("enum {\r\n  ID_A = 12,\r\n  ID_B = 7,\r\n  ID_C = 12,\r\n};\r\n");
	// "12" is selected, at offsets 4..6 of "x = 12;". Ctrl+Space loads the table and lists the
	// names whose value is 12.
	Select("x = 12;", 4, 6);
	Key(KEY_SPACE, host::QUALIFIER_CTRL, " ");
	EXPECT_EQ(Console(), (Lines{" find : 0.0000 ms / 0 bytes", " Found  3"}));
	ASSERT_TRUE(editor.AutoCActive());
	Scintilla::ListBox* list = control.AutoCompleteList().lb;
	std::vector<std::string> words;
	char word[64];
	for (int i = 0; i < list->Length(); ++i) {
		list->GetValue(i, word, sizeof word);
		words.push_back(word);
	}
	// ID_A and ID_C come in file order, followed by one empty entry. ID_B is left out because its
	// value is 7.
	EXPECT_EQ(words, (std::vector<std::string>{"ID_A", "ID_C", ""}));
	editor.AutoCCancel();
	ClearConsole();
	// A second Ctrl+Space finds the table loaded and prints nothing. The key's text " " is never
	// inserted.
	Key(KEY_SPACE, host::QUALIFIER_CTRL, " ");
	EXPECT_EQ(Console(), Lines{});
	EXPECT_EQ(EditorText(editor), "x = 12;");
}

TEST_F(CoffeeSymbolsTest, TheShippedFileHasTheHostsConstants) {
	// The resource folder in the source tree holds the file that ships with the host.
	host::SetResourcePath(Filename(QUENZIL_SOURCE_DIR "/host/resource"));
	control.LoadCoffeeSymbols();
	bool found = false;
	for (const CoffeeSymbol& symbol : control.m_coffeeSymbols)
		found = found || (symbol.name.ToUtf8() == "COLOR_TEXT" && symbol.value == COLOR_TEXT);
	EXPECT_TRUE(found);
	// The shipped table must hold COLOR_TEXT with the host's own value and more than 200 entries.
	EXPECT_GT(control.m_coffeeSymbols.size(), 200u);
}

}  // namespace
