// The host's Python library calls on the embedded interpreter.
#include "interpreter.h"

#include <climits>
#include <map>
#include <new>
#include <string>

#include "c4d_memory.h"

using host::python::Handle;
using host::python::Lock;
using host::python::Py;

namespace
{

constexpr const char* SOURCE_NAME = "<string>";
constexpr PyGILState_STATE NO_INTERPRETER = static_cast<PyGILState_STATE>(-1);

// A str from a String; text UTF-8 cannot hold was already made U+FFFD by the String.
PyObject* ToPython(const String& text)
{
  const std::string utf8 = text.ToUtf8();
  return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
}

// Drops the pending error; throws when it was Python running out of memory.
void ThrowForNoMemory()
{
  const bool noMemory = PyErr_ExceptionMatches(PyExc_MemoryError);
  PyErr_Clear();
  if (noMemory) throw std::bad_alloc();
}

// Python keeps the UTF-8 form of an ASCII str as the str itself: no copy beyond the String's.
String FromPython(PyObject* text)
{
  Py_ssize_t size = 0;
  if (const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size)) {
    if (size > INT_MAX) throw std::bad_alloc();  // a String counts its bytes in 32 bits
    return String(utf8, static_cast<Int32>(size), STRINGENCODING_UTF8);
  }
  // Lone surrogates have no UTF-8 form: they become '?'.
  ThrowForNoMemory();
  PyObject* bytes = PyUnicode_AsEncodedString(text, "utf-8", "replace");
  if (!bytes) {
    ThrowForNoMemory();
    return String();
  }
  if (PyBytes_GET_SIZE(bytes) > INT_MAX) {
    Py_DECREF(bytes);
    throw std::bad_alloc();
  }
  String result;
  try {
    result.SetCString(PyBytes_AS_STRING(bytes), static_cast<Int32>(PyBytes_GET_SIZE(bytes)), STRINGENCODING_UTF8);
  } catch (const std::bad_alloc&) {
    Py_DECREF(bytes);
    throw;
  }
  Py_DECREF(bytes);
  return result;
}

// Python refuses a zero character without saying where it stands (line 0): the error names
// its line and column as a syntax error does, counting lines as the compiler does (LF, CR LF,
// CR) and columns in characters from 1. True when there was one.
bool RaiseForZeroCharacter(const String& code)
{
  const std::string utf8 = code.ToUtf8();
  const size_t at = utf8.find('\0');
  if (at == std::string::npos) return false;
  int line = 1;
  int column = 1;
  for (size_t i = 0; i < at; ++i) {
    const char c = utf8[i];
    if (c == '\n' || (c == '\r' && utf8[i + 1] != '\n')) {
      ++line;
      column = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  PyErr_SetString(PyExc_SyntaxError, "source code string cannot contain null bytes");
  PyObject* file = PyUnicode_FromString(SOURCE_NAME);
  if (file) {
    PyErr_SyntaxLocationObject(file, line, column);
    Py_DECREF(file);
  }
  return true;
}

// Compiles `code` as a module's body. The text goes in as a str, so a coding line in it
// changes nothing and a zero character is an error rather than the end of the code.
PyObject* Compile(const String& code)
{
  if (RaiseForZeroCharacter(code)) return nullptr;
  PyObject* builtins = PyImport_ImportModule("builtins");
  if (!builtins) return nullptr;
  PyObject* compile = PyObject_GetAttrString(builtins, "compile");
  Py_DECREF(builtins);
  if (!compile) return nullptr;
  PyObject* source = ToPython(code);
  PyObject* compiled = source ? PyObject_CallFunction(compile, "Ossii", source, SOURCE_NAME, "exec", 0, 1) : nullptr;
  Py_XDECREF(source);
  Py_DECREF(compile);
  return compiled;
}

Int32 IntAttribute(PyObject* object, const char* name)
{
  PyObject* value = PyObject_GetAttrString(object, name);
  long result = 0;
  if (value && PyLong_Check(value)) {
    result = PyLong_AsLong(value);
    if (result > INT_MAX || result < INT_MIN) result = 0;
  }
  Py_XDECREF(value);
  PyErr_Clear();
  return static_cast<Int32>(result);
}

// "Type: message", or "Type" for an empty message.
String DescribeException(PyObject* type, PyObject* value)
{
  std::string name = PyType_Check(type) ? reinterpret_cast<PyTypeObject*>(type)->tp_name : "Exception";
  String text(name.c_str());
  PyObject* message = value ? PyObject_Str(value) : nullptr;
  if (message) {
    String body;
    try {
      body = FromPython(message);
    } catch (const std::bad_alloc&) {
      Py_DECREF(message);
      throw;
    }
    Py_DECREF(message);
    if (body.Content()) text += String(": ") + body;
  } else {
    PyErr_Clear();
    text += String(": <the message cannot be read>");
  }
  return text;
}

// The code each holder's module last ran, by module: the frames of that code and of the
// functions it defined are the executed text's; other frames belong to libraries or to text
// that the code compiled itself (eval, exec), whose lines are not the document's.
std::map<PyObject*, PyObject*> g_executedCode;

void ForgetExecutedCode(PyObject* module)
{
  const auto found = g_executedCode.find(module);
  if (found == g_executedCode.end()) return;
  Py_DECREF(found->second);
  g_executedCode.erase(found);
}

// Whether `code` is `top` or a code object defined inside it, at any depth.
bool DefinedIn(PyObject* code, PyObject* top)
{
  if (code == top) return true;
  PyObject* constants = PyObject_GetAttrString(top, "co_consts");
  bool found = false;
  if (constants && PyTuple_Check(constants)) {
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(constants) && !found; ++i) {
      PyObject* item = PyTuple_GET_ITEM(constants, i);
      found = PyCode_Check(item) && DefinedIn(code, item);
    }
  }
  Py_XDECREF(constants);
  PyErr_Clear();
  return found;
}

bool OfExecutedText(PyObject* entry)
{
  PyObject* frame = PyObject_GetAttrString(entry, "tb_frame");
  PyObject* code = frame ? PyObject_GetAttrString(frame, "f_code") : nullptr;
  bool own = false;
  for (auto it = g_executedCode.begin(); code && !own && it != g_executedCode.end(); ++it)
    own = DefinedIn(code, it->second);
  Py_XDECREF(code);
  Py_XDECREF(frame);
  PyErr_Clear();
  return own;
}

// "Type: message" of a syntax error without the place Python appends to its text: the place
// is given as the line.
String DescribeSyntaxError(PyObject* type, PyObject* value)
{
  PyObject* msg = PyObject_GetAttrString(value, "msg");
  String text;
  if (msg && PyUnicode_Check(msg)) {
    try {
      text = String(reinterpret_cast<PyTypeObject*>(type)->tp_name) + String(": ") + FromPython(msg);
    } catch (const std::bad_alloc&) {
      Py_DECREF(msg);
      throw;
    }
  } else {
    text = DescribeException(type, value);
  }
  Py_XDECREF(msg);
  PyErr_Clear();
  return text;
}

// Line, column and message of a normalised exception (see c4d_python.h). The line is that of
// the innermost frame of the executed text; without one (a syntax error of the text itself,
// or code that is not a holder's), a syntax error's own place or the innermost frame's line.
void DescribeError(PyObject* type, PyObject* value, PyObject* traceback, Int32* line, Int32* column, String* message)
{
  Int32 errorLine = 0;
  Int32 errorColumn = 0;
  String text;
  PyObject* innermost = nullptr;
  PyObject* innermostOwn = nullptr;
  for (PyObject* entry = traceback; entry && entry != Py_None;) {
    innermost = entry;
    if (OfExecutedText(entry)) innermostOwn = entry;
    PyObject* next = PyObject_GetAttrString(entry, "tb_next");
    PyErr_Clear();
    Py_XDECREF(next);  // the chain holds it
    entry = next;
  }
  const bool syntaxError = value && PyErr_GivenExceptionMatches(type, PyExc_SyntaxError);
  if (innermostOwn) {
    errorLine = IntAttribute(innermostOwn, "tb_lineno");
    text = syntaxError ? DescribeSyntaxError(type, value) : DescribeException(type, value);
  } else if (syntaxError) {
    errorLine = IntAttribute(value, "lineno");
    errorColumn = IntAttribute(value, "offset");
    PyObject* msg = PyObject_GetAttrString(value, "msg");
    if (msg && PyUnicode_Check(msg))
      text = FromPython(msg);
    else
      text = DescribeException(type, value);
    Py_XDECREF(msg);
    PyErr_Clear();
  } else {
    if (innermost) errorLine = IntAttribute(innermost, "tb_lineno");
    text = DescribeException(type, value);
  }
  if (line) *line = errorLine;
  if (column) *column = errorColumn;
  if (message) *message = text;
}

// Shows the pending error as Python does for an uncaught one (a traceback on sys.stderr,
// which is the console) and drops it. Never exits, not even for SystemExit.
void ReportAndDropError()
{
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (!type) return;
  PyErr_NormalizeException(&type, &value, &traceback);
  if (traceback && value) PyException_SetTraceback(value, traceback);
  host::python::InstallConsoleStreams();
  PyErr_Display(type, value, traceback);
  PyErr_Clear();
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  host::python::FlushConsoleStreams();
}

PyObject* ModuleDict(PythonObject* module)
{
  return module && PyModule_Check(Py(module)) ? PyModule_GetDict(Py(module)) : nullptr;
}

}  // namespace

PythonScript::PythonScript() = default;

PythonScript::~PythonScript()
{
  if (!m_module) return;
  Lock lock;
  if (!lock) return;
  ForgetExecutedCode(Py(m_module));
  Py_DECREF(Py(m_module));
}

PythonScript* PythonScript::Alloc() { return NewObj(PythonScript); }

void PythonScript::Free(PythonScript*& script) { DeleteObj(script); }

Bool PythonScript::CreateModule(const String& name)
{
  Lock lock;
  if (!lock) return false;
  PyObject* fresh = nullptr;
  PyObject* builtins = PyImport_ImportModule("builtins");
  if (builtins) {
    const std::string utf8 = name.ToUtf8();
    fresh = PyModule_New(utf8.c_str());
    if (fresh && PyModule_AddObjectRef(fresh, "__builtins__", builtins) < 0) Py_CLEAR(fresh);
    Py_DECREF(builtins);
  }
  if (!fresh) {
    PyErr_Clear();
    return false;
  }
  if (m_module) {
    ForgetExecutedCode(Py(m_module));
    Py_DECREF(Py(m_module));
  }
  m_module = Handle(fresh);
  m_name = name;
  return true;
}

Bool PythonScript::Execute(const String& code)
{
  Lock lock;
  if (!lock) return false;
  PyObject* dict = ModuleDict(m_module);
  if (!dict) return false;
  m_code = code;
  // User code may have replaced or closed the streams in an earlier run.
  host::python::InstallConsoleStreams();
  PyObject* compiled = Compile(code);
  if (compiled) {
    ForgetExecutedCode(Py(m_module));
    try {
      g_executedCode[Py(m_module)] = compiled;
      Py_INCREF(compiled);
    } catch (const std::bad_alloc&) {
    }
  }
  PyObject* result = compiled ? PyEval_EvalCode(compiled, dict, dict) : nullptr;
  Py_XDECREF(compiled);
  host::python::FlushConsoleStreams();
  if (!result) {
    ReportAndDropError();
    return false;
  }
  Py_DECREF(result);
  return true;
}

Bool PythonScript::ImportModule(const String& name)
{
  Lock lock;
  if (!lock) return false;
  PyObject* dict = ModuleDict(m_module);
  if (!dict) return false;
  const std::string utf8 = name.ToUtf8();
  PyObject* imported = PyImport_ImportModule(utf8.c_str());
  if (!imported) {
    PyErr_Clear();
    return false;
  }
  Py_DECREF(imported);
  // "import a.b" binds "a": the top package, which the import has put into sys.modules.
  const std::string top = utf8.substr(0, utf8.find('.'));
  PyObject* package = PyImport_ImportModule(top.c_str());
  const bool bound = package && PyDict_SetItemString(dict, top.c_str(), package) == 0;
  Py_XDECREF(package);
  PyErr_Clear();
  return bound;
}

Bool PythonScript::SetStringVariable(const String& variable, const String& value)
{
  Lock lock;
  if (!lock) return false;
  PyObject* dict = ModuleDict(m_module);
  if (!dict) return false;
  PyObject* text = ToPython(value);
  const std::string name = variable.ToUtf8();
  const bool bound = text && PyDict_SetItemString(dict, name.c_str(), text) == 0;
  Py_XDECREF(text);
  PyErr_Clear();
  return bound;
}

Bool PythonCheckSyntax(const String& code, Int32* line, Int32* column, String* message)
{
  Lock lock;
  if (!lock) return true;
  PyObject* compiled = Compile(code);
  if (compiled) {
    Py_DECREF(compiled);
    return true;
  }
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  DescribeError(type, value, traceback, line, column, message);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  PyErr_Clear();
  return false;
}

PythonGilState PythonGilEnsure()
{
  if (!host::python::EnsureStarted()) return NO_INTERPRETER;
  return static_cast<PythonGilState>(PyGILState_Ensure());
}

void PythonGilRelease(PythonGilState state)
{
  if (state == NO_INTERPRETER || !host::python::EnsureStarted()) return;
  PyGILState_Release(static_cast<PyGILState_STATE>(state));
}

Bool PythonModuleReady(PythonObject* module)
{
  Lock lock;
  return lock && module && PyModule_Check(Py(module));
}

// Only what the code defined counts: an attribute lookup on the module would also find the
// module type's own methods (__repr__, __init__, __dir__) and call those instead.
PythonObject* PythonGetFunction(PythonObject* module, const String& name)
{
  Lock lock;
  if (!lock) return nullptr;
  PyObject* dict = ModuleDict(module);
  if (!dict) return nullptr;
  PyObject* key = ToPython(name);
  PyObject* function = key ? PyDict_GetItemWithError(dict, key) : nullptr;
  Py_XDECREF(key);
  if (function && PyCallable_Check(function))
    Py_INCREF(function);
  else
    function = nullptr;
  PyErr_Clear();
  return Handle(function);
}

PythonObject* PythonCallFunction(PythonObject* function)
{
  Lock lock;
  if (!lock || !function) return nullptr;
  host::python::InstallConsoleStreams();
  PyObject* result = PyObject_CallObject(Py(function), nullptr);
  try {
    host::python::FlushConsoleStreams();
  } catch (...) {
    Py_XDECREF(result);
    throw;
  }
  return Handle(result);
}

Bool PythonObjectToGeData(PythonObject* handle, GeData& data)
{
  Lock lock;
  PyObject* object = Py(handle);
  if (!lock || !object) return false;
  if (PyBool_Check(object)) {
    data.SetInt32(object == Py_True ? 1 : 0);
  } else if (PyLong_Check(object)) {
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
    if (overflow != 0 || (value == -1 && PyErr_Occurred())) {
      PyErr_Clear();
      return false;
    }
    if (value >= INT_MIN && value <= INT_MAX)
      data.SetInt32(static_cast<Int32>(value));
    else
      data.SetInt64(static_cast<Int64>(value));
  } else if (PyFloat_Check(object)) {
    data.SetFloat(PyFloat_AS_DOUBLE(object));
  } else if (PyUnicode_Check(object)) {
    try {
      data.SetString(FromPython(object));
    } catch (const std::bad_alloc&) {
      PyErr_Format(PyExc_MemoryError, "the result of %zd characters does not fit in memory", PyUnicode_GetLength(object));
      return false;
    }
  } else if (object == Py_None) {
    data.SetNil();
  } else {
    return false;
  }
  return true;
}

void PythonDecRef(PythonObject* object)
{
  if (!object) return;
  Lock lock;
  if (lock) Py_DECREF(Py(object));
}

Bool PythonGetLastError(Int32* line, Int32* column, String* message)
{
  Lock lock;
  if (!lock || !PyErr_Occurred()) return false;
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  DescribeError(type, value, traceback, line, column, message);
  PyErr_Restore(type, value, traceback);
  return true;
}

void PythonFlushError()
{
  Lock lock;
  if (lock) PyErr_Clear();
}
