// "Build Symbols for AutoComplete." through a real editor: the c4d listings and the text's own
// classes and functions reach the keyword sets, the lexer and the completion words.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <unistd.h>

#include "PythonFixture.h"
#include "PythonRun.h"
#include "scratch_folder.h"

#include "ProgramLexerStyles.h"
#include "SciLexer.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr const char* CLASS_SEED = "int str tuple type float unicode long complex ";

const std::vector<std::string> LISTED_MODULES = {"c4d", "c4d.bitmaps", "c4d.documents", "c4d.gui",
	"c4d.modules", "c4d.plugins", "c4d.storage", "c4d.threading", "c4d.utils"};

class SymbolsTest : public PythonEditorTest {
protected:
	bool IsCompletionWord(const std::string& word) {
		const auto& words = Editor().wordProvider.Keywords();
		return std::find(words.begin(), words.end(), word) != words.end();
	}

	// The style of the first character of the first `word` after `from` in the text.
	Int32 StyleOf(const std::string& text, const std::string& word, size_t from = 0) {
		Editor().Colourise(0, -1);
		return Editor().GetStyleAt(static_cast<Int32>(text.find(word, from)));
	}

	// What dir() lists for the stand-in's modules, joined as the build joins them.
	std::string ExpectedModuleWords() {
		std::string expected = "False None True ";
		for (const std::string& module : LISTED_MODULES) {
			PythonScript script;
			PythonLockAndList(script, module, expected);
		}
		return expected;
	}

	static void PythonLockAndList(PythonScript& script, const std::string& module, std::string& out) {
		ASSERT_TRUE(script.CreateModule(String()));
		ASSERT_TRUE(script.ImportModule(String("c4d")));
		ASSERT_TRUE(script.Execute(String(("names = ' '.join(dir(" + module + "))").c_str())));
		ASSERT_TRUE(script.Execute(String("def get():\n    return names")));
		GeData names;
		ASSERT_EQ(script.CallFunction(String("get"), &names), 0);
		out += names.GetString().ToUtf8() + " ";
	}
};

const char* const SOURCE =
	"import c4d\n"
	"class Shape(object):\n"
	"    class Corner: pass\n"
	"    def area(self):\n"
	"        return 0\n"
	"def make_shape():\n"
	"    return Shape()\n"
	"async def later(): pass\n"
	"s = Shape()\n"
	"b = BaseBitmap()\n";

TEST_F(SymbolsTest, FillsTheKeywordSetsFromTheListingsAndTheText) {
	Show(SOURCE);
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_THAT(Console(), ElementsAre());

	EXPECT_EQ(Utf8(Control().m_moduleWords), ExpectedModuleWords());
	EXPECT_THAT(Utf8(Control().m_moduleWords), HasSubstr(" BaseBitmap "));
	EXPECT_EQ(Utf8(Control().m_classWords), std::string(CLASS_SEED) + "Shape Corner ");
	// async def is no FunctionDef: it stays out.
	EXPECT_EQ(Utf8(Control().m_functionWords), "area make_shape ");

	// Set 1 (style 14) and set 4 (style 18) colour the names; every list feeds completion.
	const std::string text = SOURCE;
	EXPECT_EQ(StyleOf(text, "BaseBitmap"), SCE_P_WORD2);
	EXPECT_EQ(StyleOf(text, "Shape()", text.find("s = ")), SCE_P_WORD5);
	for (const char* word : {"BaseBitmap", "GetActiveDocument", "Rad", "Shape", "Corner", "area", "make_shape"})
		EXPECT_TRUE(IsCompletionWord(word)) << word;
}

// Definitions in every kind of statement that holds statements, and expressions that hold
// none (a decorator's lambda, a comprehension).
const char* const NESTED_SOURCE =
	"@decorate(lambda: None)\n"
	"class Outer(Base, metaclass=Meta):\n"
	"    class Inner:\n"
	"        def inner_method(self): pass\n"
	"    def method(self):\n"
	"        class Local: pass\n"
	"        def local(): pass\n"
	"        return [lambda y: y for _ in ()]\n"
	"if True:\n"
	"    def in_if(): pass\n"
	"elif False:\n"
	"    def in_elif(): pass\n"
	"else:\n"
	"    class InElse: pass\n"
	"for i in ():\n"
	"    def in_for(): pass\n"
	"else:\n"
	"    def in_for_else(): pass\n"
	"while False:\n"
	"    def in_while(): pass\n"
	"else:\n"
	"    def in_while_else(): pass\n"
	"try:\n"
	"    def in_try(): pass\n"
	"except ValueError:\n"
	"    def in_except(): pass\n"
	"else:\n"
	"    def in_try_else(): pass\n"
	"finally:\n"
	"    def in_finally(): pass\n"
	"try:\n"
	"    pass\n"
	"except* OSError:\n"
	"    def in_except_group(): pass\n"
	"with open(name) as f:\n"
	"    def in_with(): pass\n"
	"match x:\n"
	"    case 1:\n"
	"        def in_case(): pass\n"
	"    case _ if y:\n"
	"        class InCase: pass\n"
	"async def coroutine():\n"
	"    def in_async(): pass\n"
	"    async for a in b:\n"
	"        def in_async_for(): pass\n"
	"    async with c:\n"
	"        def in_async_with(): pass\n"
	"def last(): pass\n";

// A NodeVisitor collecting the names, each list on its own: the order the lists keep.
const char* const VISITOR_SCRIPT =
	"import ast\n"
	"class Visitor(ast.NodeVisitor):\n"
	"    def __init__(self): self.classes = []; self.functions = []\n"
	"    def visit_ClassDef(self, node): self.classes.append(node.name); self.generic_visit(node)\n"
	"    def visit_FunctionDef(self, node): self.functions.append(node.name); self.generic_visit(node)\n"
	"def classes():\n"
	"    v = Visitor(); v.visit(ast.parse(expr)); return ' '.join(v.classes)\n"
	"def functions():\n"
	"    v = Visitor(); v.visit(ast.parse(expr)); return ' '.join(v.functions)\n";

TEST_F(SymbolsTest, DefinitionsInEveryStatementInTheOrderOfANodeVisitor) {
	Show(NESTED_SOURCE);
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_THAT(Console(), ElementsAre());
	EXPECT_EQ(Utf8(Control().m_classWords), std::string(CLASS_SEED) + "Outer Inner Local InElse InCase ");
	EXPECT_EQ(Utf8(Control().m_functionWords),
		"inner_method method local in_if in_elif in_for in_for_else in_while in_while_else in_try in_except "
		"in_try_else in_finally in_except_group in_with in_case in_async in_async_for in_async_with last ");

	PythonScript script;
	String classes, functions;
	ASSERT_EQ(PythonRunScriptWithExpr(script, String(VISITOR_SCRIPT), String(NESTED_SOURCE), String("classes"), classes), 1);
	ASSERT_EQ(PythonRunScriptWithExpr(script, String(VISITOR_SCRIPT), String(NESTED_SOURCE), String("functions"), functions), 1);
	EXPECT_EQ(Utf8(Control().m_classWords), std::string(CLASS_SEED) + Utf8(classes) + " ");
	EXPECT_EQ(Utf8(Control().m_functionWords), Utf8(functions) + " ");
}

// An expression nested deeper than Python's recursion limit allows a recursive walk, but not
// too deep for the parser.
TEST_F(SymbolsTest, ADeeplyNestedExpressionKeepsTheLists) {
	std::string text = "total = 1";
	for (int i = 0; i < 1500; ++i)
		text += " + 1";
	Show(text + "\nclass Kept:\n    def kept(self): pass\n");
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_THAT(Console(), ElementsAre());
	EXPECT_EQ(Utf8(Control().m_classWords), std::string(CLASS_SEED) + "Kept ");
	EXPECT_EQ(Utf8(Control().m_functionWords), "kept ");
}

TEST_F(SymbolsTest, NegativeLanguageMeansTheEditorsOwn) {
	Show("def only(): pass\n");
	EXPECT_EQ(Control().BuildSymbols(-1), 1);
	EXPECT_EQ(Utf8(Control().m_functionWords), "only ");
}

TEST_F(SymbolsTest, EmptyEditorSendsTheSeedsAndASingleBlank) {
	Show("");
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_EQ(Utf8(Control().m_classWords), std::string(CLASS_SEED) + " ");
	EXPECT_EQ(Utf8(Control().m_functionWords), " ");
	EXPECT_THAT(Console(), ElementsAre());
}

// One error line, naming the document's line, as Python Execute names it.
TEST_F(SymbolsTest, SyntaxErrorInTheTextKeepsOnlyTheSeeds) {
	Show("# a\n# b\nclass Fine: pass\ndef broken(:\n    return 1\n");
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_THAT(Console(), ElementsAre(" SyntaxError: 4 12 < invalid syntax >"));
	Editor().SelectAll();
	Pump();
	ClearConsole();
	Control().ExecutePython();
	EXPECT_THAT(Console(), ElementsAre(" SyntaxError: 4 12 < invalid syntax >"));
	EXPECT_EQ(Utf8(Control().m_classWords), CLASS_SEED);
	EXPECT_EQ(Utf8(Control().m_functionWords), "");
	EXPECT_THAT(Utf8(Control().m_moduleWords), HasSubstr(" BaseBitmap "));
	EXPECT_TRUE(IsCompletionWord("BaseBitmap"));
}

// The build reads the text as Python Execute runs it: a byte-order mark that starts the
// document is passed over, with lines and columns as without it; anywhere else Python rejects
// it. The editor keeps its text either way.
struct MarkedSymbolsCase {
	const char* name;
	const char* text;
	std::vector<std::string> console;
	std::string classWords;
	std::string functionWords;
};

void PrintTo(const MarkedSymbolsCase& c, std::ostream* out) {
	*out << c.name;
}

class MarkedTextSymbols : public SymbolsTest, public ::testing::WithParamInterface<MarkedSymbolsCase> {};

TEST_P(MarkedTextSymbols, ReadTheTextAsExecuteRunsIt) {
	const MarkedSymbolsCase& c = GetParam();
	Show(c.text, 0, 0);
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_EQ(Console(), c.console);
	EXPECT_EQ(Utf8(Control().m_classWords), c.classWords);
	EXPECT_EQ(Utf8(Control().m_functionWords), c.functionWords);
	EXPECT_EQ(EditorText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Python, MarkedTextSymbols, ::testing::Values(
	MarkedSymbolsCase{"MarkAtTheStart", "\xEF\xBB\xBF" "class Widget:\n    pass\ndef helper_fn():\n    pass\n", {},
		std::string(CLASS_SEED) + "Widget ", "helper_fn "},
	MarkedSymbolsCase{"SyntaxErrorAfterTheMark", "\xEF\xBB\xBF" "def broken(:\n    return 1\n",
		{" SyntaxError: 1 12 < invalid syntax >"}, CLASS_SEED, ""},
	MarkedSymbolsCase{"MarkInsideTheText", "class Kept: pass\n\xEF\xBB\xBF" "def f(): pass\n",
		{" SyntaxError: 2 1 < invalid non-printable character U+FEFF >"}, CLASS_SEED, ""}),
	[](const ::testing::TestParamInfo<MarkedSymbolsCase>& info) { return std::string(info.param.name); });

// A zero character stops them as a syntax error on its own line does (Python itself names
// no line for it).
TEST_F(SymbolsTest, AZeroCharacterIsASyntaxErrorOnItsLine) {
	const char text[] = {'c', 'l', 'a', 's', 's', ' ', 'A', ':', ' ', 'p', 'a', 's', 's', '\n', 'x', ' ', '=', ' ', '1', '\n',
		'y', ' ', '=', ' ', '\0', '\n'};
	Show("");
	Editor().AddText(sizeof text, text);
	Pump();
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	EXPECT_THAT(Console(), ElementsAre(" SyntaxError: 3 5 < source code string cannot contain null bytes >"));
	EXPECT_EQ(Utf8(Control().m_classWords), CLASS_SEED);
}

TEST_F(SymbolsTest, MissingC4dPackage) {
	const host::testing::ScratchFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	host::SetPythonModuleFolder(folder.Path());
	Show("class Kept: pass\n");
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(2), 1);
	host::SetPythonModuleFolder("");

	std::vector<std::string> expected;
	for (size_t i = 0; i < LISTED_MODULES.size(); ++i) {
		expected.push_back(" ! ImportModule ");
		expected.push_back(" Error: 2 0 < NameError: name 'c4d' is not defined >");
	}
	expected.push_back(" ! ImportModule c4d");
	expected.push_back(" ! ImportModule c4d");
	EXPECT_EQ(Console(), expected);
	EXPECT_EQ(Utf8(Control().m_moduleWords), "False None True ");
	EXPECT_EQ(Utf8(Control().m_classWords), std::string(CLASS_SEED) + "Kept ");

	// Back on the stand-in's folder the package imports again.
	ClearConsole();
	Control().BuildSymbols(2);
	EXPECT_THAT(Utf8(Control().m_moduleWords), HasSubstr(" BaseBitmap "));
}

TEST_F(SymbolsTest, OtherLanguagesAreRefused) {
	Show("def f(): pass\n");
	ClearConsole();
	EXPECT_EQ(Control().BuildSymbols(0), 0);
	OpenEditor(LANGUAGE_INDEX_CPP);
	EXPECT_EQ(Control().BuildSymbols(-1), 0);
	EXPECT_THAT(Console(), ElementsAre(" wrong lang  0", " wrong lang  3"));
	EXPECT_EQ(Utf8(Control().m_functionWords), "");
}

TEST_F(SymbolsTest, EachBuildStartsAfresh) {
	Show("def first(): pass\n");
	Control().BuildSymbols(2);
	Show("def second(): pass\n");
	Control().BuildSymbols(2);
	EXPECT_EQ(Utf8(Control().m_functionWords), "second ");
}

}  // namespace
