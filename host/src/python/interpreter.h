// The embedded interpreter shared by the Python library's source files. Internal to host/src.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "c4d_python.h"

namespace host::python
{
// Starts the interpreter at the first call; false when it is not running (it failed to
// start, which the console was told once, or the process is ending).
bool EnsureStarted();

// The interpreter lock for one scope; holds nothing when there is no interpreter.
class Lock
{
public:
  Lock() : m_held(EnsureStarted())
  {
    if (m_held) m_state = PyGILState_Ensure();
  }
  ~Lock()
  {
    if (m_held) PyGILState_Release(m_state);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  explicit operator bool() const { return m_held; }

private:
  bool m_held;
  PyGILState_STATE m_state{};
};

inline PyObject* Py(PythonObject* object) { return reinterpret_cast<PyObject*>(object); }
inline PythonObject* Handle(PyObject* object) { return reinterpret_cast<PythonObject*>(object); }

// The console streams behind sys.stdout and sys.stderr: the module to register before the
// interpreter starts, putting them in place (again: user code may have replaced them), and
// printing the text that no line feed has ended yet.
PyObject* InitConsoleModule();
bool InstallConsoleStreams();
void FlushConsoleStreams();
// From now on stream output goes nowhere and the streams are released (the interpreter is
// ending with the process; sys.stdout and sys.stderr hold them until it has ended).
void MuteConsoleStreams();
}  // namespace host::python
