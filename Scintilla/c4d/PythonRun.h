// Running Python text through the host's Python library: the user's selection (check, run,
// call its first function) and the fixed scripts of the completion-symbol build. Each routine
// holds the interpreter lock from its start to every way out and reports on the console.
#ifndef PYTHONRUN_H
#define PYTHONRUN_H

#include <vector>

#include "c4d.h"

// Holds the host's interpreter lock for one scope, also when an exception leaves it.
class PythonLockScope {
public:
	PythonLockScope() : m_state(PythonGilEnsure()) {}
	~PythonLockScope() { PythonGilRelease(m_state); }
	PythonLockScope(const PythonLockScope&) = delete;
	PythonLockScope& operator=(const PythonLockScope&) = delete;

private:
	PythonGilState m_state;
};

// Clears the console, checks and runs `code` in a fresh module of `script` and calls the first
// function it defines (else `functionName`). `firstLine` is the 1-based document line of the
// code's first line, so syntax errors name document lines. `result` gets the function's String
// value. 1 when the function ran and returned, else 0.
Int32 PythonRunText(PythonScript& script, const String& code, const String& functionName, Int32 firstLine,
	Int32 unused, String& result);

// Runs `code` in a fresh module and calls `functionName`; `result` gets its String value.
// 1 when the function ran and returned, else 0.
Int32 PythonRunScriptForString(PythonScript& script, const String& code, const String& functionName,
	String& result);

// The same with `expr` bound to `expression`, after a syntax check of `expression`.
Int32 PythonRunScriptWithExpr(PythonScript& script, const String& code, const String& expression,
	const String& functionName, String& result);

// One call of a script's function and what it gave.
struct PythonCall {
	explicit PythonCall(const String& name) : functionName(name) {}
	String functionName;
	String result;
	Bool done = false;  // the function ran and returned
};

// PythonRunScriptWithExpr for several functions of one script, sharing the work that is the
// same for all of them: one syntax check of `expression`, one module, one binding of `expr`.
// The console reads as one PythonRunScriptWithExpr run per call, in order: a check or set-up
// that fails, and a failed import, show their line once for each call.
void PythonRunScriptWithExpr(PythonScript& script, const String& code, const String& expression,
	std::vector<PythonCall>& calls);

#endif
