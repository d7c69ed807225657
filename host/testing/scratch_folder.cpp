#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace host::testing {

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
  std::error_code error;
  std::filesystem::remove_all(m_path, error);
}

}  // namespace host::testing
