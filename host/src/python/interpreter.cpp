// The embedded CPython 3 interpreter: started at the first use, ended at process end, with
// the stand-in's module folder first on its path.
#include "interpreter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "c4d_general.h"
#include "host/python.h"
#include "host/world.h"

namespace host::python
{
namespace
{

enum class State
{
  NOT_STARTED,
  RUNNING,
  FAILED,
  ENDED,
};

State g_state = State::NOT_STARTED;
PyThreadState* g_mainThread = nullptr;
std::string g_moduleFolder;          // empty: the stand-in's own
std::string g_folderOnPath;          // the entry this library put on sys.path

std::string EffectiveFolder() { return g_moduleFolder.empty() ? std::string(QUENZIL_HOST_PYTHON_DIR) : g_moduleFolder; }

void Complain(const std::string& text) { GePrint(String(("Python: " + text).c_str())); }

// Puts the module folder first on sys.path instead of the one put there before, and
// forgets the "c4d" modules imported from it.
bool ApplyModuleFolder()
{
  PyObject* path = PySys_GetObject("path");
  if (!path || !PyList_Check(path)) return false;
  if (!g_folderOnPath.empty()) {
    PyObject* old = PyUnicode_FromString(g_folderOnPath.c_str());
    if (!old) return false;
    const Py_ssize_t at = PySequence_Index(path, old);
    Py_DECREF(old);
    if (at >= 0 && PySequence_DelItem(path, at) < 0) return false;
    PyErr_Clear();
    g_folderOnPath.clear();
  }
  const std::string folder = EffectiveFolder();
  PyObject* entry = PyUnicode_FromString(folder.c_str());
  if (!entry) return false;
  const int inserted = PyList_Insert(path, 0, entry);
  Py_DECREF(entry);
  if (inserted < 0) return false;
  g_folderOnPath = folder;

  PyObject* modules = PyImport_GetModuleDict();
  PyObject* names = PyDict_Keys(modules);
  if (!names) return false;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(names); ++i) {
    PyObject* name = PyList_GET_ITEM(names, i);
    if (!PyUnicode_Check(name)) continue;
    const char* text = PyUnicode_AsUTF8(name);
    if (!text) {
      PyErr_Clear();
      continue;
    }
    const std::string key(text);
    if (key == "c4d" || key.compare(0, 4, "c4d.") == 0) PyDict_DelItem(modules, name);
  }
  Py_DECREF(names);
  PyErr_Clear();
  return true;
}

// The interpreter's end waits for every thread that is not a daemon, and a script may have
// left one sleeping for an hour. Such threads get a short grace period; the ones still running
// then are named, and the interpreter's own wait for them is left out, so that they end with
// the process as daemon threads do. Answers false when that could not be arranged.
constexpr const char* THREADS_AT_END_SCRIPT =
    "def threads_left(grace):\n"
    "    import sys, time\n"
    "    threading = sys.modules.get('threading')\n"
    "    if threading is None:\n"
    "        return []\n"
    "    main = threading.main_thread()\n"
    "    waited = [t for t in threading.enumerate() if t is not main and not t.daemon]\n"
    "    deadline = time.monotonic() + grace\n"
    "    for t in waited:\n"
    "        t.join(max(0.0, deadline - time.monotonic()))\n"
    "    left = [t.name for t in waited if t.is_alive()]\n"
    "    if left:\n"
    "        threading._shutdown = lambda: None\n"
    "    return left\n";
constexpr double THREAD_GRACE_SECONDS = 1.0;

bool LetThreadsEnd()
{
  PyObject* globals = PyDict_New();
  PyObject* builtins = PyImport_ImportModule("builtins");
  bool arranged = false;
  if (globals && builtins && PyDict_SetItemString(globals, "__builtins__", builtins) == 0) {
    PyObject* defined = PyRun_String(THREADS_AT_END_SCRIPT, Py_file_input, globals, globals);
    PyObject* function = defined ? PyDict_GetItemString(globals, "threads_left") : nullptr;
    PyObject* left = function ? PyObject_CallFunction(function, "d", THREAD_GRACE_SECONDS) : nullptr;
    if (left && PyList_Check(left)) {
      arranged = true;
      std::string names;
      for (Py_ssize_t i = 0; i < PyList_GET_SIZE(left); ++i) {
        const char* name = PyUnicode_Check(PyList_GET_ITEM(left, i)) ? PyUnicode_AsUTF8(PyList_GET_ITEM(left, i)) : nullptr;
        names += (i > 0 ? ", " : "") + std::string(name ? name : "?");
      }
      // Standard error as well as the console: nobody reads the console after this.
      if (!names.empty()) {
        const std::string text = "threads still running at the end, not waited for: " + names;
        Complain(text);
        std::fprintf(stderr, "Python: %s\n", text.c_str());
      }
    }
    Py_XDECREF(left);
    Py_XDECREF(defined);
  }
  Py_XDECREF(builtins);
  Py_XDECREF(globals);
  PyErr_Clear();
  return arranged;
}

// At process end: output from here on goes nowhere, then the interpreter ends.
void EndInterpreter()
{
  if (g_state != State::RUNNING) return;
  g_state = State::ENDED;
  PyEval_RestoreThread(g_mainThread);
  const bool threadsLetGo = LetThreadsEnd();
  MuteConsoleStreams();
  // Without that arrangement the interpreter is left as it is, holding its lock: the process
  // ends all the same, and no thread of a script runs on.
  if (threadsLetGo) Py_FinalizeEx();
}

std::string StatusText(const PyStatus& status)
{
  std::string text = status.err_msg ? status.err_msg : "unknown failure";
  if (status.func) text = std::string(status.func) + ": " + text;
  return text;
}

void ResetFolder()
{
  if (g_moduleFolder.empty()) return;
  SetPythonModuleFolder(std::string());
}

}  // namespace

bool EnsureStarted()
{
  if (g_state == State::RUNNING) return true;
  if (g_state != State::NOT_STARTED) return false;
  g_state = State::FAILED;  // until it has fully started; there is no second attempt

  if (PyImport_AppendInittab("_c4d_console", InitConsoleModule) < 0) {
    Complain("the interpreter did not start: the console module cannot be registered");
    return false;
  }
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  // The host owns the process: no signal handlers, no command line.
  config.install_signal_handlers = 0;
  config.parse_argv = 0;
  // The module folders stay as they are: no byte-code caches written beside the sources.
  config.write_bytecode = 0;
  PyStatus status = PyConfig_SetBytesString(&config, &config.program_name, "quenzil");
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status)) {
    Complain("the interpreter did not start: " + StatusText(status));
    return false;
  }
  if (!InstallConsoleStreams() || !ApplyModuleFolder()) {
    PyErr_Clear();
    Py_FinalizeEx();
    Complain("the interpreter did not start: its console streams or module path could not be set");
    return false;
  }
  g_mainThread = PyEval_SaveThread();
  g_state = State::RUNNING;
  std::atexit(EndInterpreter);
  return true;
}

}  // namespace host::python

namespace host
{

void SetPythonModuleFolder(const std::string& folder)
{
  static const bool hooked = [] {
    AddResetHook(python::ResetFolder);
    return true;
  }();
  (void)hooked;
  if (folder == python::g_moduleFolder) return;
  python::g_moduleFolder = folder;
  if (python::g_state != python::State::RUNNING) return;
  python::Lock lock;
  if (!python::ApplyModuleFolder()) {
    PyErr_Clear();
    python::Complain("the module folder could not be put on the module path");
  }
}

std::string PythonModuleFolder() { return python::EffectiveFolder(); }

bool PythonRunning() { return python::g_state == python::State::RUNNING; }

}  // namespace host
