#include "PythonRun.h"

#include <algorithm>
#include <new>
#include <string>

#include "PythonCodeText.h"
#include "RegExpC4D.h"
#include "String4DHelper.h"

namespace {

// Ids of the host's own commands.
constexpr Int32 CLEAR_CONSOLE_COMMAND = 13957;

// Answers of PythonScript::CallFunction.
enum CallResult : Int32 {
	CALL_DONE = 0,
	CALL_NO_MODULE = -1,
	CALL_NO_FUNCTION = -2,
	CALL_FAILED = -3,
	CALL_NOT_CONVERTED = -4,
};

// "def", a name and "(". A name is what Python takes for one: a letter (of any script), a
// letter number or "_" first, then also combining marks, digits and connectors, and the
// few further characters Python's identifier rules name one by one.
const char* const FUNCTION_DEFINITION_PATTERN =
	"\\bdef\\s+("
	"[\\p{L}\\p{Nl}_\\x{1885}\\x{1886}\\x{2118}\\x{212E}\\x{309B}\\x{309C}]"
	"[\\p{L}\\p{Nl}\\p{Mn}\\p{Mc}\\p{Nd}\\p{Pc}\\x{1885}\\x{1886}\\x{2118}\\x{212E}\\x{309B}\\x{309C}"
	"\\x{00B7}\\x{0387}\\x{1369}-\\x{1371}\\x{19DA}]*"
	")\\s*\\(";

// " Error: line column < message >" for the pending error, which is then dropped.
void PrintAndFlushError() {
	Int32 line = 0;
	Int32 column = 0;
	String message;
	PythonGetLastError(&line, &column, &message);
	GePrint(String(" Error:") + String(" ") + MakeString(line, column, "<", message, ">"));
	PythonFlushError();
}

// The name the first function definition in `code` gives, or `fallback` when there is none.
// A "def" in a comment or a string is no definition.
String FunctionToCall(const String& code, const String& fallback) {
	RegExpC4D definition;
	if (!definition.Compile(String(FUNCTION_DEFINITION_PATTERN), true, false))
		return fallback;
	Int32 position = 0;
	String name;
	try {
		const std::string codeText = PythonCodeText(code.ToUtf8());
		if (!definition.FindNext(String(codeText.data(), static_cast<Int32>(codeText.size()), STRINGENCODING_UTF8),
				position, name))
			return fallback;
	} catch (const std::bad_alloc&) {
		return fallback;
	}
	PrintString("calling function ", name, "(", ")");
	return name;
}

// Python keeps every name in its NFKC form: "café" written with a combining accent, "ﬁle" or
// fullwidth letters define the function under another name than the letters as written. The
// interpreter's own normalisation gives that name; the name as written when it cannot.
String NameAsPythonKeepsIt(const String& name) {
	const std::string utf8 = name.ToUtf8();
	if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }))
		return name;  // ASCII is its own normal form
	PythonScript normaliser;
	if (!normaliser.CreateModule(String()) || !normaliser.SetStringVariable(String("name"), name) ||
		!normaliser.Execute(String("import unicodedata\ndef normalised():\n    return unicodedata.normalize('NFKC', name)\n")))
		return name;
	GeData normalised;
	if (normaliser.CallFunction(String("normalised"), &normalised) != CALL_DONE) {
		PythonFlushError();
		return name;
	}
	return normalised.GetString();
}

// `code` behind line feeds that move its first line to `firstLine`.
String AtDocumentLines(const String& code, Int32 firstLine) {
	if (firstLine <= 1)
		return code;
	return String(std::string(static_cast<size_t>(firstLine - 1), '\n').c_str()) + code;
}

// Steps shared by both script runners once the module is ready: the call, its String result or
// the error.
Int32 CallForString(PythonScript& script, const String& functionName, String& result) {
	GeData value;
	if (script.CallFunction(functionName, &value) == CALL_DONE) {
		result = value.GetString();
		return 1;
	}
	PrintAndFlushError();
	return 0;
}

// Gives a Python object's reference back however the scope is left: converting a result may
// run out of memory.
class PythonReference {
public:
	explicit PythonReference(PythonObject* object) : m_object(object) {}
	~PythonReference() {
		if (m_object)
			PythonDecRef(m_object);
	}
	PythonReference(const PythonReference&) = delete;
	PythonReference& operator=(const PythonReference&) = delete;
	PythonObject* Get() const { return m_object; }

private:
	PythonObject* m_object;
};

}  // namespace

Int32 PythonScript::CallFunction(const String& name, GeData* result) {
	if (!GetModule() || !PythonModuleReady(GetModule())) {
		GePrint(String("! init"));
		return CALL_NO_MODULE;
	}
	const PythonReference function(PythonGetFunction(GetModule(), name));
	if (!function.Get()) {
		GePrint(String(" no fn "));
		return CALL_NO_FUNCTION;
	}
	const PythonReference answer(PythonCallFunction(function.Get()));
	if (!answer.Get())
		return CALL_FAILED;
	const Bool converted = !result || PythonObjectToGeData(answer.Get(), *result);
	return converted ? CALL_DONE : CALL_NOT_CONVERTED;
}

Int32 PythonRunText(PythonScript& script, const String& code, const String& functionName, Int32 firstLine,
	Int32, String& result) {
	CallCommand(CLEAR_CONSOLE_COMMAND, 0);
	PythonLockScope lock;

	Int32 line = 0;
	Int32 column = 0;
	String message;
	if (!PythonCheckSyntax(code, &line, &column, &message)) {
		PrintString(" SyntaxError:", firstLine + line - 1, column, "<", message, ">");
		return 0;
	}
	// A failed run has shown its own error on the console. The code runs as if it stood on its
	// lines of the document, so that a traceback names the lines the user sees.
	if (!script.CreateModule(String()) || !script.Execute(AtDocumentLines(code, firstLine)))
		return 0;

	const String name = FunctionToCall(code, functionName);
	if (!script.ImportModule(String("c4d")))
		GePrint(String(" ! ImportModule "));

	GeData value;
	const Int32 called = script.CallFunction(NameAsPythonKeepsIt(name), &value);
	if (called == CALL_DONE) {
		PrintString("result= <", value, ">");
		result = value.GetString();
		return 1;
	}
	GePrint(String(" failed ") + String(" ") + String::IntToString(called));
	// A result that did not fit in memory leaves its error too.
	if (called == CALL_FAILED || (called == CALL_NOT_CONVERTED && PythonGetLastError(nullptr, nullptr, nullptr))) {
		PrintAndFlushError();
		return 0;
	}
	PythonFlushError();
	return 0;
}

Int32 PythonRunScriptForString(PythonScript& script, const String& code, const String& functionName,
	String& result) {
	PythonLockScope lock;
	if (!script.CreateModule(String()) || !script.Execute(code)) {
		GePrint(String(" ! Init"));
		return 0;
	}
	if (!script.ImportModule(String("c4d")))
		GePrint(String(" ! ImportModule "));
	return CallForString(script, functionName, result);
}

Int32 PythonRunScriptWithExpr(PythonScript& script, const String& code, const String& expression,
	const String& functionName, String& result) {
	std::vector<PythonCall> calls{PythonCall(functionName)};
	PythonRunScriptWithExpr(script, code, expression, calls);
	if (!calls.front().done)
		return 0;
	result = calls.front().result;
	return 1;
}

void PythonRunScriptWithExpr(PythonScript& script, const String& code, const String& expression,
	std::vector<PythonCall>& calls) {
	PythonLockScope lock;
	Int32 line = 0;
	Int32 column = 0;
	String message;
	// The text is checked once for all the calls: its error is one, on the text's own line.
	if (!PythonCheckSyntax(expression, &line, &column, &message)) {
		GePrint(String(" SyntaxError:") + String(" ") + MakeString(line, column, "<", message, ">"));
		return;
	}
	if (!script.CreateModule(String()) || !script.Execute(code)) {
		for (size_t i = 0; i < calls.size(); ++i)
			GePrint(String(" ! Init"));
		return;
	}
	const Bool imported = script.ImportModule(String("c4d"));
	script.SetStringVariable(String("expr"), expression);
	for (PythonCall& call : calls) {
		if (!imported)
			GePrint(String(" ! ImportModule c4d"));
		call.done = CallForString(script, call.functionName, call.result) == 1;
	}
}
