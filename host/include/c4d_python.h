// The host's Python library: script holders with a module each, running code in them,
// importing, binding texts, syntax checks, the interpreter lock, calling a function and
// reading its result and the pending error.
//
// The interpreter starts at the first call that needs it and ends with the process. When it
// cannot start, the console says why once and every call below answers its failure value.
//
// Objects are opaque PythonObject pointers. The lock (PythonGilEnsure/PythonGilRelease) is
// re-entrant on one thread; every call below also takes it for itself.
//
// Output: sys.stdout and sys.stderr go to the console one line per line feed ("\r\n" counts
// as one). Text that no line feed ended yet is printed as a line of its own when the run
// that wrote it (Execute, PythonCallFunction) returns; lines written by threads that scripts
// start reach the console when the next run returns. sys.stdin is None: there is no input.
//
// Result conversion (PythonObjectToGeData), checked in this order:
//   bool                      DA_LONG 1 or 0
//   int                       DA_LONG when it fits 32 bits, else DA_LLONG; beyond 64 bits fails
//   float                     DA_REAL
//   str                       DA_STRING (characters UTF-8 cannot hold become '?')
//   None                      DA_NIL
//   anything else             fails, the GeData is left unchanged
//
// Errors (PythonCheckSyntax, PythonGetLastError): lines are 1-based in the code that was
// given; a SyntaxError reports its own line, column (1-based, 0 when unknown) and message;
// any other error reports the line of the innermost traceback entry (0 without one), column
// 0 and "Type: message" ("Type" alone for an empty message).
#pragma once

#include "c4d_basetypes.h"
#include "c4d_gedata.h"
#include "c4d_string.h"

// A Python object as the library hands it out.
class PythonObject;

// The lock's state as PythonGilEnsure answers it, for the matching PythonGilRelease.
using PythonGilState = Int32;

class PythonScript
{
public:
  PythonScript();
  ~PythonScript();
  PythonScript(const PythonScript&) = delete;
  PythonScript& operator=(const PythonScript&) = delete;

  // A holder on the host allocator (null when out of memory), and its release.
  static PythonScript* Alloc();
  static void Free(PythonScript*& script);

  // Replaces the holder's module with a fresh, empty one named `name` that sees the
  // built-in names. False without an interpreter.
  Bool CreateModule(const String& name);
  // Runs `code` in the module. On failure the error goes to the console (as a traceback on
  // sys.stderr) and is then dropped: false, nothing pending. A SystemExit is an error like
  // any other; the process goes on.
  Bool Execute(const String& code);
  // Imports the module `name` and binds it in the holder's module (a dotted name binds its
  // top package, as "import a.b" does). Failure drops the error and answers false.
  Bool ImportModule(const String& name);
  // Binds `value` as a str under `variable` in the holder's module.
  Bool SetStringVariable(const String& variable, const String& value);

  // Calls the function `name` of the module without arguments and converts its result into
  // `result` when one is given: 0 done, negative on failure. Defined by the plugin.
  Int32 CallFunction(const String& name, GeData* result = nullptr);

  // The module (null before CreateModule), the last code run and the module's name.
  PythonObject* GetModule() const { return m_module; }
  const String& GetCode() const { return m_code; }
  const String& GetName() const { return m_name; }

private:
  PythonObject* m_module = nullptr;
  String m_code;
  String m_name;
};

// Compiles `code` without running it. True when it compiles; otherwise false with the
// error's line, column and message (outputs may be null) and nothing pending. Without an
// interpreter nothing can be checked: true.
Bool PythonCheckSyntax(const String& code, Int32* line, Int32* column, String* message);

// Takes the interpreter lock (starting the interpreter at the first use) and answers the
// state to hand back to PythonGilRelease.
PythonGilState PythonGilEnsure();
void PythonGilRelease(PythonGilState state);

// Whether `module` is a module object.
Bool PythonModuleReady(PythonObject* module);
// The callable attribute `name` of `module` (a new reference: release it with
// PythonDecRef), or null with nothing pending.
PythonObject* PythonGetFunction(PythonObject* module, const String& name);
// Calls `function` without arguments: the result (a new reference), or null with the
// error pending.
PythonObject* PythonCallFunction(PythonObject* function);
// Converts `object` by the rules above; false when it cannot be converted.
Bool PythonObjectToGeData(PythonObject* object, GeData& data);
// Releases one reference; null is ignored.
void PythonDecRef(PythonObject* object);
// The pending error's line, column and message, left pending; false when none is.
Bool PythonGetLastError(Int32* line, Int32* column, String* message);
// Drops the pending error.
void PythonFlushError();
