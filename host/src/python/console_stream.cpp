// sys.stdout and sys.stderr of the embedded interpreter: every line feed ends one console line.
#include "interpreter.h"

#include <deque>
#include <new>
#include <string>
#include <thread>

#include "c4d_general.h"

namespace host::python
{
namespace
{

enum StreamId
{
  STREAM_OUT = 0,
  STREAM_ERR = 1,
  STREAM_COUNT = 2,
};

struct ConsoleStream
{
  PyObject_HEAD
  int id;
};

// Text written since the last line feed, per stream: one for the host's thread and one that
// the threads started by user code share (so that their halves of a line never join).
std::string g_pending[STREAM_COUNT];
std::string g_foreignPending[STREAM_COUNT];
PyObject* g_streams[STREAM_COUNT] = {};
bool g_muted = false;
// The console belongs to the host's thread. Lines that a thread started by user code writes
// wait here (under the interpreter lock) until the host's thread flushes the streams. Such a
// thread may print for ever while the editor idles: only the newest lines are kept, and the
// next flush says how many were dropped.
const std::thread::id g_hostThread = std::this_thread::get_id();
constexpr size_t FOREIGN_LINES_KEPT = 10000;
constexpr size_t FOREIGN_BYTES_KEPT = size_t(4) << 20;
std::deque<std::string> g_foreignLines;
size_t g_foreignBytes = 0;
size_t g_foreignDropped = 0;

void KeepForeignLine(const char* bytes, size_t length)
{
  g_foreignLines.emplace_back(bytes, length);
  g_foreignBytes += length;
  while (!g_foreignLines.empty() && (g_foreignLines.size() > FOREIGN_LINES_KEPT || g_foreignBytes > FOREIGN_BYTES_KEPT)) {
    g_foreignBytes -= g_foreignLines.front().size();
    g_foreignLines.pop_front();
    ++g_foreignDropped;
  }
}

bool OnHostThread() { return std::this_thread::get_id() == g_hostThread; }

void PrintLine(const char* bytes, size_t length)
{
  if (length > 0 && bytes[length - 1] == '\r') --length;
  if (!OnHostThread()) {
    KeepForeignLine(bytes, length);
    return;
  }
  GePrint(String(bytes, static_cast<Int32>(length), STRINGENCODING_UTF8));
}

// Prints every line that `text` completes; keeps the rest pending. Text without a line feed
// is cut into lines at the bound of what is kept for other threads, so that a script writing
// for ever without one cannot fill the memory either.
void Emit(int id, const char* text, size_t length)
{
  std::string& pending = OnHostThread() ? g_pending[id] : g_foreignPending[id];
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '\n') continue;
    if (pending.empty()) {
      PrintLine(text + start, i - start);
    } else {
      pending.append(text + start, i - start);
      PrintLine(pending.data(), pending.size());
      pending.clear();
    }
    start = i + 1;
  }
  pending.append(text + start, length - start);
  if (pending.size() > FOREIGN_BYTES_KEPT) {
    PrintLine(pending.data(), pending.size());
    pending.clear();
  }
}

PyObject* StreamWrite(PyObject* self, PyObject* text)
{
  if (!PyUnicode_Check(text)) {
    PyErr_Format(PyExc_TypeError, "write() argument must be str, not %.100s", Py_TYPE(text)->tp_name);
    return nullptr;
  }
  const Py_ssize_t characters = PyUnicode_GetLength(text);
  if (characters < 0) return nullptr;
  if (!g_muted) {
    // Lone surrogates cannot be written as UTF-8: they become '?'.
    PyObject* bytes = PyUnicode_AsEncodedString(text, "utf-8", "replace");
    if (!bytes) return nullptr;
    try {
      Emit(reinterpret_cast<ConsoleStream*>(self)->id, PyBytes_AS_STRING(bytes),
           static_cast<size_t>(PyBytes_GET_SIZE(bytes)));
    } catch (const std::bad_alloc&) {
      Py_DECREF(bytes);
      return PyErr_NoMemory();
    }
    Py_DECREF(bytes);
  }
  return PyLong_FromSsize_t(characters);
}

// Lines reach the console at their line feed; flush has nothing more to do.
PyObject* StreamFlush(PyObject*, PyObject*) { Py_RETURN_NONE; }
PyObject* StreamFalse(PyObject*, PyObject*) { Py_RETURN_FALSE; }
PyObject* StreamTrue(PyObject*, PyObject*) { Py_RETURN_TRUE; }

PyMethodDef g_streamMethods[] = {
    {"write", StreamWrite, METH_O, "Writes text to the host console; answers the characters written."},
    {"flush", StreamFlush, METH_NOARGS, nullptr},
    {"isatty", StreamFalse, METH_NOARGS, nullptr},
    {"writable", StreamTrue, METH_NOARGS, nullptr},
    {"readable", StreamFalse, METH_NOARGS, nullptr},
    {"seekable", StreamFalse, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot g_streamSlots[] = {
    {Py_tp_methods, g_streamMethods},
    {Py_tp_doc, const_cast<char*>("A text stream writing lines to the host console.")},
    {0, nullptr},
};

PyType_Spec g_streamSpec = {"_c4d_console.ConsoleStream", sizeof(ConsoleStream), 0, Py_TPFLAGS_DEFAULT, g_streamSlots};

PyModuleDef g_consoleModule = {PyModuleDef_HEAD_INIT, "_c4d_console", "The host console behind sys.stdout and sys.stderr.",
                               -1, nullptr, nullptr, nullptr, nullptr, nullptr};

PyObject* NewStream(PyObject* type, int id)
{
  PyObject* stream = PyType_GenericAlloc(reinterpret_cast<PyTypeObject*>(type), 0);
  if (stream) reinterpret_cast<ConsoleStream*>(stream)->id = id;
  return stream;
}

}  // namespace

PyObject* InitConsoleModule()
{
  PyObject* module = PyModule_Create(&g_consoleModule);
  if (!module) return nullptr;
  PyObject* type = PyType_FromSpec(&g_streamSpec);
  PyObject* encoding = PyUnicode_FromString("utf-8");
  const bool made = type && encoding && PyObject_SetAttrString(type, "encoding", encoding) == 0 &&
                    PyModule_AddObjectRef(module, "ConsoleStream", type) == 0;
  Py_XDECREF(encoding);
  if (!made) {
    Py_XDECREF(type);
    Py_DECREF(module);
    return nullptr;
  }
  for (int id = 0; id < STREAM_COUNT; ++id) {
    if (!g_streams[id]) g_streams[id] = NewStream(type, id);
    if (!g_streams[id]) {
      Py_DECREF(type);
      Py_DECREF(module);
      return nullptr;
    }
  }
  Py_DECREF(type);
  return module;
}

bool InstallConsoleStreams()
{
  if (!g_streams[STREAM_OUT]) {
    PyObject* module = PyImport_ImportModule("_c4d_console");
    if (!module) return false;
    Py_DECREF(module);
  }
  // The host has no input for scripts: input() fails at once instead of waiting on the
  // process's own standard input.
  return PySys_SetObject("stdout", g_streams[STREAM_OUT]) == 0 &&
         PySys_SetObject("stderr", g_streams[STREAM_ERR]) == 0 && PySys_SetObject("stdin", Py_None) == 0;
}

void FlushConsoleStreams()
{
  if (!OnHostThread()) return;
  std::deque<std::string> foreign;
  foreign.swap(g_foreignLines);
  const size_t dropped = g_foreignDropped;
  g_foreignBytes = 0;
  g_foreignDropped = 0;
  if (dropped > 0 && !g_muted)
    GePrint(String(("Python: " + std::to_string(dropped) + " lines of other threads were dropped").c_str()));
  for (const std::string& line : foreign)
    if (!g_muted) PrintLine(line.data(), line.size());
  for (std::string* pendings : {g_foreignPending, g_pending}) {
    for (int id = 0; id < STREAM_COUNT; ++id) {
      std::string& pending = pendings[id];
      if (pending.empty()) continue;
      const std::string line = std::move(pending);
      pending.clear();
      if (!g_muted) PrintLine(line.data(), line.size());
    }
  }
}

void MuteConsoleStreams()
{
  g_muted = true;
  for (std::string& pending : g_pending) pending.clear();
  for (std::string& pending : g_foreignPending) pending.clear();
  g_foreignLines.clear();
  g_foreignBytes = 0;
  g_foreignDropped = 0;
  for (PyObject*& stream : g_streams) Py_CLEAR(stream);
}

}  // namespace host::python
