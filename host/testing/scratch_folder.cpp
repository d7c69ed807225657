#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace host::testing {

namespace {

namespace fs = std::filesystem;

// Gives the owner every right on `folder` and the folders inside it (not through links), so
// that a folder a test made read-only does not keep its entries from being removed.
void MakeRemovable(const fs::path& folder)
{
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
  // Stepped with error codes: nothing here may throw out of a destructor.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code unknown;
    if (entry->is_directory(unknown) && !entry->is_symlink(unknown))
      MakeRemovable(entry->path());
  }
}

}  // namespace

ScratchFolder::ScratchFolder()
{
  const std::string pattern = ::testing::TempDir() + "quenzil-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()))
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  m_path = name.data();
}

ScratchFolder::~ScratchFolder()
{
  MakeRemovable(m_path);
  std::error_code error;
  fs::remove_all(m_path, error);
}

}  // namespace host::testing
