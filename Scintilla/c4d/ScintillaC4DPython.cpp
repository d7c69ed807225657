// Python in the editor: running the selection, and the completion symbols that Python lists
// for the host's c4d modules and for the classes and functions of the editor's text.
#include "ScintillaC4D.h"

#include <new>
#include <vector>

#include "PythonRun.h"
#include "ScintillaImpl.h"
#include "String4DHelper.h"

namespace {

constexpr Int32 LANGUAGE_PYTHON = 2;

// Keyword sets the symbol lists go to: the lexer colours set 1 and set 4, set 6 feeds the
// completion list only.
constexpr Int32 MODULE_NAMES_SET = 1;
constexpr Int32 CLASS_NAMES_SET = 4;
constexpr Int32 FUNCTION_NAMES_SET = 6;

const char* const DEFAULT_FUNCTION_NAME = "test1";
const char* const MODULE_NAMES_START = "False None True ";
const char* const CLASS_NAMES_START = "int str tuple type float unicode long complex ";

const char* const LISTED_MODULES[] = {
	"c4d", "c4d.bitmaps", "c4d.documents", "c4d.gui", "c4d.modules", "c4d.plugins", "c4d.storage",
	"c4d.threading", "c4d.utils",
};

// The names of the class and function definitions in `expr`, the editor's text, in the order
// of a depth-first walk that visits each node before its children and the children in field
// order, as ast.NodeVisitor does. One parse and one walk serve both lists. Definitions are
// statements, and statements sit only in statement lists, so the walk enters nothing else and
// skips the expressions, which make up most of a tree. It keeps its own stack: an expression
// nested deeper than a recursive walk may go still parses, and so still gives its lists.
const char* const SYMBOL_SCRIPT =
	"import ast\n"
	"STATEMENT_NODES = (ast.stmt, ast.excepthandler, ast.match_case)\n"
	"definitions = None\n"
	"def collectDefinitions():\n"
	"    global definitions\n"
	"    if definitions is None:\n"
	"        classes = []; functions = []\n"
	"        pending = [ast.parse(expr)]\n"
	"        while pending:\n"
	"            node = pending.pop()\n"
	"            kind = type(node)\n"
	"            if kind is ast.ClassDef: classes.append(node.name)\n"
	"            elif kind is ast.FunctionDef: functions.append(node.name)\n"
	"            inner = []\n"
	"            for field in node._fields:\n"
	"                value = getattr(node, field, None)\n"
	"                if type(value) is list:\n"
	"                    inner.extend(item for item in value if isinstance(item, STATEMENT_NODES))\n"
	"            pending.extend(reversed(inner))\n"
	"        definitions = (classes, functions)\n"
	"    return definitions\n"
	"def getCList():\n"
	"    return ' '.join(collectDefinitions()[0])\n"
	"def getFList():\n"
	"    return ' '.join(collectDefinitions()[1])\n";

// The script answering the names dir() lists for one module, joined by single blanks.
String DirListScript(const char* module) {
	return String("def getDirList():\n    dc4d = dir(") + String(module) +
		String(")\n    ss=\" \".join(dc4d)\n    return ss");
}

// A zero-terminated host copy of `text` in UTF-8 that frees itself.
class Utf8Copy {
public:
	explicit Utf8Copy(const String& text) : m_bytes(text.GetCStringCopy(STRINGENCODING_UTF8)) {}
	~Utf8Copy() { DeleteMem(m_bytes); }
	Utf8Copy(const Utf8Copy&) = delete;
	Utf8Copy& operator=(const Utf8Copy&) = delete;
	const char* Get() const { return m_bytes; }

private:
	Char* m_bytes;
};

// A script holder for the length of one command.
class ScriptHolder {
public:
	ScriptHolder() : m_script(PythonScript::Alloc()) {}
	~ScriptHolder() { PythonScript::Free(m_script); }
	ScriptHolder(const ScriptHolder&) = delete;
	ScriptHolder& operator=(const ScriptHolder&) = delete;
	PythonScript* Get() const { return m_script; }

private:
	PythonScript* m_script;
};

// " Error:" as for an error without a place; nothing when even that line finds no memory.
void PrintOutOfMemory() {
	try {
		GePrint(String(" Error: 0 0 < MemoryError: out of memory >"));
	} catch (const std::bad_alloc&) {
	}
}

}  // namespace

Int32 ScintillaC4D::ExecutePython() {
	if (!m_wrapper)
		return 0;

	// The script's output and result may take all the memory there is: the command then ends
	// with an error line, and the host goes on.
	try {
		String code;
		Int32 firstLine = 0;
		Int32 lastLine = 0;
		if (GetSelectionToRun(code, firstLine, lastLine) == 0)
			return 0;

		ScriptHolder script;
		if (!script.Get())
			return 0;
		String result;
		PythonRunText(*script.Get(), code, String(DEFAULT_FUNCTION_NAME), firstLine, 0, result);
	} catch (const std::bad_alloc&) {
		PythonFlushError();
		PrintOutOfMemory();
	}
	return 1;
}

Int32 ScintillaC4D::BuildSymbols(Int32 language) {
	if (language < 0)
		language = m_language;
	if (language != LANGUAGE_PYTHON) {
		PrintString(" wrong lang ", language);
		return 0;
	}
	if (!m_wrapper)
		return 0;

	m_moduleWords = String(MODULE_NAMES_START);
	ScriptHolder script;
	if (!script.Get())
		return 0;
	for (const char* module : LISTED_MODULES) {
		String names;
		if (PythonRunScriptForString(*script.Get(), DirListScript(module), String("getDirList"), names))
			m_moduleWords += names + String(" ");
	}

	String text;
	if (!GetDocumentToRun(text))
		return 0;

	m_classWords = String(CLASS_NAMES_START);
	m_functionWords = String();
	std::vector<PythonCall> symbols{PythonCall(String("getCList")), PythonCall(String("getFList"))};
	PythonRunScriptWithExpr(*script.Get(), String(SYMBOL_SCRIPT), text, symbols);
	if (symbols[0].done)
		m_classWords += symbols[0].result + String(" ");
	if (symbols[1].done)
		m_functionWords += symbols[1].result + String(" ");

	const std::pair<Int32, const String*> lists[] = {
		{MODULE_NAMES_SET, &m_moduleWords},
		{CLASS_NAMES_SET, &m_classWords},
		{FUNCTION_NAMES_SET, &m_functionWords},
	};
	for (const auto& [set, words] : lists) {
		if (!words->Content())
			continue;
		const Utf8Copy utf8(*words);
		if (utf8.Get())
			m_wrapper->SetKeyWords(set, utf8.Get());
	}
	return 1;
}
