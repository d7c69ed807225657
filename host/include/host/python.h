// Controls of the stand-in's Python library for tests, tools and the demo program.
#pragma once

#include <string>

namespace host
{
// The folder put first on the interpreter's module path, from which "c4d" is imported. An
// empty text goes back to the stand-in's own folder with its small "c4d" package. A change
// forgets the "c4d" modules imported so far, so the next import reads the new folder.
// ResetWorld goes back to the stand-in's folder.
void SetPythonModuleFolder(const std::string& folder);
std::string PythonModuleFolder();
// Whether the interpreter has started (and did not fail to).
bool PythonRunning();
}  // namespace host
