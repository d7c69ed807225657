// The tests' scratch folders: fresh and unique in the tests' temporary folder, gone with
// everything in them when the test is done.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.h"

namespace
{
namespace fs = std::filesystem;

TEST(ScratchFolder, IsAnEmptyFolderOfItsOwnInTheTestsTemporaryFolder)
{
  // Two folders exist at once: each lies under ::testing::TempDir(), is a real empty directory,
  // and differs from the other. Path(name) joins name on with "/".
  const host::testing::ScratchFolder first;
  const host::testing::ScratchFolder second;
  for (const auto* scratch : {&first, &second}) {
    ASSERT_FALSE(scratch->Path().empty());
    EXPECT_EQ(scratch->Path().rfind(::testing::TempDir(), 0), 0u) << scratch->Path();
    EXPECT_TRUE(fs::is_directory(scratch->Path())) << scratch->Path();
    EXPECT_TRUE(fs::is_empty(scratch->Path())) << scratch->Path();
  }
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_EQ(first.Path("a/b.png"), first.Path() + "/a/b.png");
}

TEST(ScratchFolder, GoesWithEverythingInIt)
{
  std::string path;
  {
    const host::testing::ScratchFolder scratch;
    path = scratch.Path();
    ASSERT_FALSE(path.empty());
    fs::create_directories(scratch.Path("res/en_US"));
    std::ofstream(scratch.Path("res/en_US/en_US.dic")) << "1\nword\n";
    std::ofstream(scratch.Path("picture.png")) << "png";
    // The scratch folder must still be removed when the scope ends, even with res made read-only
    // by mode 0500.
    ASSERT_EQ(chmod(scratch.Path("res").c_str(), 0500), 0);
  }
  EXPECT_FALSE(fs::exists(path)) << path;
}
}  // namespace
