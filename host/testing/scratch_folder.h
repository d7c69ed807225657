// A fresh folder for one test's files, so that tests never write fixed names in a temporary
// folder that other runs and other users share.
#pragma once

#include <string>

namespace host::testing {

// Makes a folder of its own, unique per run, in the tests' temporary folder
// (::testing::TempDir(): TEST_TMPDIR, TMPDIR or /tmp), and removes it with everything in it
// when it goes, also folders a test made read-only. A folder that cannot be made throws
// std::runtime_error, which fails the current test before it writes anywhere.
class ScratchFolder
{
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return m_path; }
  // A name inside the folder.
  std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

}  // namespace host::testing
