// File names, byte files and the host's folders.
#pragma once

#include "c4d_basetypes.h"
#include "c4d_memory.h"
#include "c4d_string.h"

// A path. Components are separated by '/'.
class Filename
{
public:
  Filename() = default;
  Filename(const String& path) : m_path(path) {}
  Filename(const Char* utf8Path) : m_path(utf8Path) {}

  const String& GetString() const { return m_path; }
  void SetString(const String& path) { m_path = path; }
  Bool Content() const { return m_path.Content(); }

  // The last component ("c.txt" of "/a/b/c.txt"); the whole path when it has no '/'.
  Filename GetFileString() const;
  // Everything before the last component ("/a/b" of "/a/b/c.txt", "/" of "/c.txt");
  // empty when the path has no '/'.
  Filename GetDirectory() const;
  // The suffix of the last component without its dot ("txt"); empty when none. A
  // leading dot (".profile") is no suffix.
  String GetSuffix() const;
  // Replaces or adds the suffix; an empty suffix removes it.
  void SetSuffix(const String& suffix);
  void ClearSuffix() { SetSuffix(String()); }
  // True when the suffix equals `suffix`, ignoring case.
  Bool CheckSuffix(const String& suffix) const;

  // Appends `component` as a new last component ("/a" + "b" = "/a/b"); an empty side
  // gives the other one.
  Filename operator+(const Filename& component) const;
  Filename& operator+=(const Filename& component);

  Bool operator==(const Filename& o) const { return m_path == o.m_path; }
  Bool operator!=(const Filename& o) const { return m_path != o.m_path; }

private:
  String m_path;
};

// Open modes.
enum FILEOPEN
{
  FILEOPEN_APPEND = 0,     // write at the end, creating a missing file
  FILEOPEN_READ = 1,
  FILEOPEN_WRITE = 2,      // create or truncate
  FILEOPEN_READWRITE = 3,  // read and write an existing file
  FILEOPEN_READ_NOCACHE = 4,
  FILEOPEN_SHAREDREAD = 5,
  FILEOPEN_SHAREDWRITE = 6,
};

// Whether a failed open shows a dialog; the stand-in never shows one.
enum FILEDIALOG
{
  FILEDIALOG_NONE = 0,
  FILEDIALOG_IGNOREOPEN = 1,
  FILEDIALOG_ANY = 2,
};

enum BYTEORDER
{
  BYTEORDER_MOTOROLA = 1,
  BYTEORDER_INTEL = 2,
};

enum FILESEEK
{
  FILESEEK_START = 0,
  FILESEEK_RELATIVE = 2,
};

enum FILEERROR
{
  FILEERROR_NONE = 0,
  FILEERROR_OPEN = -1,
  FILEERROR_CLOSE = -2,
  FILEERROR_READ = -3,
  FILEERROR_WRITE = -4,
  FILEERROR_SEEK = -5,
  FILEERROR_INVALID = -6,
  FILEERROR_OUTOFMEMORY = -7,
  FILEERROR_USERBREAK = -8,
};

constexpr Int32 MACTYPE_CINEMA = FourCC("C4DC");
constexpr Int32 MACCREATOR_CINEMA = FourCC("C4D1");

// A byte file. Allocate with BaseFile::Alloc (or AutoAlloc<BaseFile>). The first error
// since Open is kept and answered by GetError until the next Open.
class BaseFile
{
public:
  static BaseFile* Alloc();
  // Closes the file, frees the object and sets the pointer to null; null is ignored.
  static void Free(BaseFile*& file);

  // Opens `name`; byte order, type and creator are accepted and ignored. Opening an
  // open file closes it first.
  Bool Open(const Filename& name, FILEOPEN mode = FILEOPEN_READ,
            FILEDIALOG errorDialog = FILEDIALOG_IGNOREOPEN, BYTEORDER order = BYTEORDER_MOTOROLA,
            Int32 type = MACTYPE_CINEMA, Int32 creator = MACCREATOR_CINEMA);
  // Closes; answers false (and keeps FILEERROR_CLOSE) when the data could not be
  // written. Closing a closed file answers true.
  Bool Close();

  // Reads up to `len` bytes and answers how many arrived; fewer at the end of the file.
  // A short read sets FILEERROR_READ unless `justTry`.
  Int64 ReadBytes(void* data, Int64 len, Bool justTry = false);
  // Writes all `len` bytes or answers false (FILEERROR_WRITE).
  Bool WriteBytes(const void* data, Int64 len);
  Bool Seek(Int64 pos, FILESEEK mode = FILESEEK_RELATIVE);
  Int64 GetPosition() const;
  Int64 GetLength() const;
  FILEERROR GetError() const { return m_error; }
  // Records an error (the first one since Open is kept).
  void SetError(FILEERROR error);

  ~BaseFile();
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;

private:
  BaseFile() = default;

  int m_fd = -1;
  FILEOPEN m_mode = FILEOPEN_READ;
  FILEERROR m_error = FILEERROR_NONE;
};

// True when the path exists (as a folder when `isDirectory`, else as anything but a
// folder).
Bool GeFExist(const Filename& name, Bool isDirectory = false);
// Creates a folder (its parent must exist); true when it exists afterwards.
Bool GeFCreateDir(const Filename& name);
Bool GeFKill(const Filename& name);

// The host's start-up folder (where it keeps its logs).
Filename GeGetStartupPath();
// The folder of the plugin being run (given to it by the loader).
Filename GeGetPluginPath();

enum : Int32
{
  C4D_PATH_PREFS = 1,
  C4D_PATH_RESOURCE = 2,
  C4D_PATH_LIBRARY = 3,
  C4D_PATH_LIBRARY_USER = 4,
  C4D_PATH_ONLINE_HELP = 5,
  C4D_PATH_DESKTOP = 6,
  C4D_PATH_HOME = 7,
  C4D_PATH_STARTUPWRITE = 8,
  C4D_PATH_MYDOCUMENTS = 9,
  C4D_PATH_APPLICATION = 10,
};
// One of the host's folders; folders the stand-in does not model answer the start-up
// folder.
Filename GeGetC4DPath(Int32 whichPath);
