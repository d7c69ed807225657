// Filename, BaseFile and the host folders.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "c4d.h"
#include "host/world.h"
#include "scratch_folder.h"

namespace
{
// One row of the path table: the input path, then the file part, directory and suffix expected
// back, all as UTF-8 text.
struct PathCase
{
  const char* path;
  const char* file;
  const char* directory;
  const char* suffix;
};
// gtest calls PrintTo to show a parameter in test output; printing just the quoted path keeps
// failure messages short.
void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class FilenamePartsTest : public testing::TestWithParam<PathCase>
{
};

TEST_P(FilenamePartsTest, SplitsPath)
{
  const PathCase& c = GetParam();
  const Filename name(c.path);
  EXPECT_EQ(name.GetFileString().GetString().ToUtf8(), c.file);
  EXPECT_EQ(name.GetDirectory().GetString().ToUtf8(), c.directory);
  EXPECT_EQ(name.GetSuffix().ToUtf8(), c.suffix);
}

// Cases to note: a root file keeps "/" as its directory, and only the last dot of the file part
// counts ("c.tar.gz" gives "gz"). A dot in a folder name gives no suffix, and neither does a
// leading-dot name such as ".profile". A trailing slash gives an empty file part and a directory
// without that slash.
INSTANTIATE_TEST_SUITE_P(Cases, FilenamePartsTest,
                         testing::Values(PathCase{"/a/b/c.txt", "c.txt", "/a/b", "txt"},
                                         PathCase{"/c.txt", "c.txt", "/", "txt"},
                                         PathCase{"c.tar.gz", "c.tar.gz", "", "gz"},
                                         PathCase{"/a.d/file", "file", "/a.d", ""},
                                         PathCase{"/a/.profile", ".profile", "/a", ""},
                                         PathCase{"/a/b/", "", "/a/b", ""},
                                         PathCase{"", "", "", ""}));

TEST(FilenameTest, SuffixEditsAndJoins)
{
  Filename name("/x/data.TXT");
  // CheckSuffix ignores case ("TXT" matches "txt") but must match the whole suffix, so "tx" fails.
  EXPECT_TRUE(name.CheckSuffix(String("txt")));
  EXPECT_FALSE(name.CheckSuffix(String("tx")));
  name.SetSuffix(String("py"));
  EXPECT_EQ(name.GetString(), String("/x/data.py"));
  name.ClearSuffix();
  EXPECT_EQ(name.GetString(), String("/x/data"));
  name.SetSuffix(String("cpp"));
  EXPECT_EQ(name.GetString(), String("/x/data.cpp"));

  // Joining puts exactly one "/" between the parts, whether the left side ends with one or the
  // right side starts with one; an empty side gives back the other side unchanged.
  EXPECT_EQ((Filename("/a") + Filename("b")).GetString(), String("/a/b"));
  EXPECT_EQ((Filename("/a/") + Filename("b")).GetString(), String("/a/b"));
  EXPECT_EQ((Filename("/a/") + Filename("/b")).GetString(), String("/a/b"));
  EXPECT_EQ((Filename("") + Filename("b")).GetString(), String("b"));
  EXPECT_EQ((Filename("/a") + Filename("")).GetString(), String("/a"));
  // A default Filename has no content; any text gives content.
  EXPECT_FALSE(Filename().Content());
  EXPECT_TRUE(Filename("x").Content());
}

// A fresh temporary folder per test.
class FileTest : public testing::Test
{
protected:
  // Resetting first keeps host folders, allocation failures and registrations from earlier tests
  // out of this one. An empty scratch path means no folder could be made, so the test stops.
  void SetUp() override
  {
    host::ResetWorld();
    ASSERT_FALSE(m_scratch.Path().empty());
  }

  // PathOf goes through Filename joining, while ReadAll and WriteAll use std streams on the plain
  // path, so checks of file content do not depend on BaseFile.
  Filename PathOf(const char* name) const { return Filename(m_folder.c_str()) + Filename(name); }
  std::string ReadAll(const char* name) const
  {
    std::ifstream in(m_folder + "/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  void WriteAll(const char* name, const std::string& content) const
  {
    std::ofstream(m_folder + "/" + name, std::ios::binary) << content;
  }

  // Members are initialised in declaration order and m_folder is initialised from m_scratch, so
  // m_scratch must stay declared first.
  const host::testing::ScratchFolder m_scratch;
  const std::string& m_folder = m_scratch.Path();
};

TEST_F(FileTest, WriteCreatesAppendAddsAndReadReads)
{
  AutoAlloc<BaseFile> file;
  ASSERT_TRUE(file);
  // FILEOPEN_WRITE creates the file, and the position counts bytes written: 3 after "abc".
  ASSERT_TRUE(file->Open(PathOf("log.txt"), FILEOPEN_WRITE));
  EXPECT_TRUE(file->WriteBytes("abc", 3));
  EXPECT_EQ(file->GetPosition(), 3);
  EXPECT_TRUE(file->Close());
  // APPEND keeps what is there and writes after it: "abc" then "de" gives "abcde".
  ASSERT_TRUE(file->Open(PathOf("log.txt"), FILEOPEN_APPEND));
  EXPECT_TRUE(file->WriteBytes("de", 2));
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(ReadAll("log.txt"), "abcde");

  ASSERT_TRUE(file->Open(PathOf("log.txt"), FILEOPEN_WRITE));  // write truncates
  EXPECT_TRUE(file->WriteBytes("z", 1));
  file->Close();
  EXPECT_EQ(ReadAll("log.txt"), "z");
  // The opens, writes and closes above all succeeded, so no error is recorded.
  EXPECT_EQ(file->GetError(), FILEERROR_NONE);

  ASSERT_TRUE(file->Open(PathOf("new.txt"), FILEOPEN_APPEND));  // append creates a missing file
  EXPECT_TRUE(file->WriteBytes("n", 1));
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(ReadAll("new.txt"), "n");
}

TEST_F(FileTest, PartialReadAtEndAnswersTheCount)
{
  WriteAll("data.bin", "0123456789");
  AutoAlloc<BaseFile> file;
  ASSERT_TRUE(file->Open(PathOf("data.bin"), FILEOPEN_READ));
  EXPECT_EQ(file->GetLength(), 10);
  char buffer[8] = {};
  // With the third argument true, a short read is allowed and answers the byte count: of 10 bytes,
  // 6 are read, then a request for 8 gets the remaining 4.
  EXPECT_EQ(file->ReadBytes(buffer, 6, true), 6);
  EXPECT_EQ(std::string(buffer, 6), "012345");
  EXPECT_EQ(file->ReadBytes(buffer, 8, true), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(file->GetError(), FILEERROR_NONE);  // a tried read sets no error
  // Without that flag, reading at the end answers 0 and records FILEERROR_READ.
  EXPECT_EQ(file->ReadBytes(buffer, 8), 0);
  EXPECT_EQ(file->GetError(), FILEERROR_READ);

  ASSERT_TRUE(file->Open(PathOf("data.bin"), FILEOPEN_READ));  // a new open clears the error
  EXPECT_EQ(file->GetError(), FILEERROR_NONE);
  EXPECT_TRUE(file->Seek(7, FILESEEK_START));
  // Seek without a mode moves from the current position: 7 - 2 = 5. The plain read of 8 then
  // returns the 5 bytes left and still records FILEERROR_READ. From position 10, Seek(-100) would
  // land before the start, so it is refused.
  EXPECT_TRUE(file->Seek(-2));
  EXPECT_EQ(file->GetPosition(), 5);
  EXPECT_EQ(file->ReadBytes(buffer, 8), 5);
  EXPECT_EQ(std::string(buffer, 5), "56789");
  EXPECT_EQ(file->GetError(), FILEERROR_READ);
  EXPECT_FALSE(file->Seek(-100));
}

TEST_F(FileTest, ErrorsAreReportedNotCrashed)
{
  AutoAlloc<BaseFile> file;
  // Unwritable folder: the parent of the file is a plain file.
  WriteAll("plain", "x");
  // The open fails with FILEERROR_OPEN, and writing to the unopened file then fails.
  EXPECT_FALSE(file->Open(PathOf("plain/log.txt"), FILEOPEN_WRITE));
  EXPECT_EQ(file->GetError(), FILEERROR_OPEN);
  EXPECT_FALSE(file->WriteBytes("a", 1));
  EXPECT_FALSE(file->Open(PathOf("missing.txt"), FILEOPEN_READ));
  EXPECT_FALSE(GeFExist(PathOf("missing.txt")));
  // A folder and an empty name are refused for reading as well.
  EXPECT_FALSE(file->Open(Filename(m_folder.c_str()), FILEOPEN_READ));  // a folder
  EXPECT_FALSE(file->Open(Filename(), FILEOPEN_READ));

  char byte;
  // On a closed file, a read answers 0, Close still answers true, and the length is 0.
  EXPECT_EQ(file->ReadBytes(&byte, 1), 0);  // closed
  EXPECT_TRUE(file->Close());                // closing a closed file
  EXPECT_EQ(file->GetLength(), 0);

  ASSERT_TRUE(file->Open(PathOf("plain"), FILEOPEN_READ));
  // Writing to a file opened for reading is refused and records FILEERROR_WRITE.
  EXPECT_FALSE(file->WriteBytes("a", 1));  // opened for reading
  EXPECT_EQ(file->GetError(), FILEERROR_WRITE);
  file->SetError(FILEERROR_OUTOFMEMORY);  // the first error stays
  EXPECT_EQ(file->GetError(), FILEERROR_WRITE);
}

TEST_F(FileTest, SetErrorAndFree)
{
  // Alloc and Free are used directly instead of AutoAlloc. Free takes the pointer by reference and
  // sets it to nullptr, so a second Free receives null and is accepted.
  BaseFile* file = BaseFile::Alloc();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Open(PathOf("f.txt"), FILEOPEN_WRITE));
  file->SetError(FILEERROR_OUTOFMEMORY);
  // Error codes compare as plain integers; FILEERROR_OUTOFMEMORY equals -7.
  EXPECT_EQ(file->GetError(), -7);
  BaseFile::Free(file);  // closes
  EXPECT_EQ(file, nullptr);
  BaseFile::Free(file);
  // The file that FILEOPEN_WRITE created stays on disk after Free.
  EXPECT_TRUE(GeFExist(PathOf("f.txt")));

  // With host::FailAllocationAfter(1) set, Alloc answers nullptr.
  host::FailAllocationAfter(1);
  EXPECT_EQ(BaseFile::Alloc(), nullptr);
}

TEST_F(FileTest, ExistenceAndFolders)
{
  WriteAll("a.txt", "");
  EXPECT_TRUE(GeFExist(PathOf("a.txt")));
  // GeFExist's second argument asks for a folder. A file counts only without it, and the scratch
  // folder counts only with it.
  EXPECT_FALSE(GeFExist(PathOf("a.txt"), true));
  EXPECT_TRUE(GeFExist(Filename(m_folder.c_str()), true));
  EXPECT_FALSE(GeFExist(Filename(m_folder.c_str())));
  EXPECT_TRUE(GeFCreateDir(PathOf("sub")));
  EXPECT_TRUE(GeFExist(PathOf("sub"), true));
  EXPECT_TRUE(GeFKill(PathOf("a.txt")));
  EXPECT_FALSE(GeFExist(PathOf("a.txt")));

  // Folders are settable and reset.
  host::SetStartupPath(Filename(m_folder.c_str()));
  // The plugin and resource paths may name folders that do not exist; the getters answer whatever
  // was set. C4D_PATH_DESKTOP answers the startup folder here.
  host::SetPluginPath(PathOf("plugin"));
  host::SetResourcePath(PathOf("res"));
  EXPECT_EQ(GeGetStartupPath().GetString().ToUtf8(), m_folder);
  EXPECT_EQ(GeGetPluginPath(), PathOf("plugin"));
  EXPECT_EQ(GeGetC4DPath(C4D_PATH_RESOURCE), PathOf("res"));
  EXPECT_EQ(GeGetC4DPath(C4D_PATH_DESKTOP).GetString().ToUtf8(), m_folder);
  // After a reset the startup path is the process's working folder again, and the plugin path is
  // host::DefaultPluginPath().
  host::ResetWorld();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(GeGetStartupPath().GetString().ToUtf8(), cwd);
  EXPECT_EQ(GeGetPluginPath(), host::DefaultPluginPath());
}
}  // namespace

namespace
{
TEST_F(FileTest, ResourceIsTheResFolderOfThePluginsFolder)
{
  // Layout: "plugin" has a res folder, "bare" has none, and in "filed" res is a regular file.
  ASSERT_TRUE(GeFCreateDir(PathOf("plugin")));
  ASSERT_TRUE(GeFCreateDir(PathOf("plugin/res")));
  ASSERT_TRUE(GeFCreateDir(PathOf("bare")));
  ASSERT_TRUE(GeFCreateDir(PathOf("filed")));
  WriteAll("filed/res", "not a folder");
  struct Case
  {
    const char* name;
    Filename pluginFolder;
    bool found;
  };
  const Case cases[] = {
    {"with its resource folder", PathOf("plugin"), true},
    {"missing folder", PathOf("missing"), false},
    {"folder without res", PathOf("bare"), false},
    {"res is a file", PathOf("filed"), false},
    {"no folder given", Filename(), false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    GeResource resource;
    // Every case starts from a successful Init, so the checks below show whether a failing Init
    // keeps or drops the earlier folder. Init succeeds only when the given folder has a res
    // subfolder.
    ASSERT_TRUE(resource.Init(PathOf("plugin")));
    EXPECT_EQ(resource.Init(c.pluginFolder), c.found);
    EXPECT_EQ(resource.IsInitialised(), c.found);  // a failed Init forgets the earlier one
    EXPECT_EQ(resource.GetFolder(), c.found ? PathOf("plugin/res") : Filename());
  }

  // Without a folder, the plugin's own folder; the SDK layer's object is freed with the world.
  host::SetPluginPath(PathOf("plugin"));
  // Init with no argument uses the plugin path set just above.
  ASSERT_TRUE(g_resource.Init());
  EXPECT_EQ(g_resource.GetFolder(), PathOf("plugin/res"));
  host::ResetWorld();
  EXPECT_FALSE(g_resource.IsInitialised());
}
}  // namespace
