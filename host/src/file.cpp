// Filename, BaseFile and the host folders over POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "world_state.h"

namespace
{
// Paths reach the POSIX calls as UTF-8 bytes, and the callers below treat an empty result as no
// file.
std::string PathBytes(const Filename& name) { return name.GetString().ToUtf8(); }

// Position of the last '/' or -1.
Int32 LastSlash(const String& path)
{
  Int32 pos = -1;
  return path.FindLast('/', &pos) ? pos : -1;
}

// Position of the suffix dot in the last component, or -1.
Int32 SuffixDot(const String& path)
{
  const Int32 slash = LastSlash(path);
  Int32 dot = -1;
  // No dot, or a dot right after the last slash, gives no suffix. ".rc" (slash -1, dot 0) has
  // none, and so does "/a.b/c", whose dot at 2 lies before the slash at 4.
  if (!path.FindLast('.', &dot) || dot <= slash + 1)
    return -1;
  return dot;
}
}  // namespace

Filename Filename::GetFileString() const
{
  const Int32 slash = LastSlash(m_path);
  // With no slash the whole path is the file name; "a/b.txt" gives "b.txt".
  return Filename(slash < 0 ? m_path : m_path.SubStr(slash + 1, m_path.GetLength()));
}

Filename Filename::GetDirectory() const
{
  const Int32 slash = LastSlash(m_path);
  if (slash < 0)
    return Filename();
  // A lone leading slash keeps "/" as the directory: "/x" gives "/", "a/b" gives "a", and "b"
  // gives an empty name.
  return Filename(slash == 0 ? String("/") : m_path.Left(slash));
}

String Filename::GetSuffix() const
{
  const Int32 dot = SuffixDot(m_path);
  return dot < 0 ? String() : m_path.SubStr(dot + 1, m_path.GetLength());
}

void Filename::SetSuffix(const String& suffix)
{
  const Int32 dot = SuffixDot(m_path);
  // Any old suffix is cut first, so "a.txt" with "png" becomes "a.png"; an empty suffix only
  // strips the old one.
  if (dot >= 0)
    m_path = m_path.Left(dot);
  if (suffix.Content())
    m_path += String(".") + suffix;
}

Bool Filename::CheckSuffix(const String& suffix) const
{
  // Both sides are lowercased, so "TXT" matches a ".txt" file.
  return GetSuffix().ToLower() == suffix.ToLower();
}

Filename Filename::operator+(const Filename& component) const
{
  Filename result(*this);
  result += component;
  return result;
}

Filename& Filename::operator+=(const Filename& component)
{
  const String& tail = component.m_path;
  if (!tail.Content())
    return *this;
  if (!m_path.Content())
  {
    m_path = tail;
    return *this;
  }
  // Joins with exactly one slash between the parts: "a/" + "/b", "a/" + "b" and "a" + "b" all give
  // "a/b".
  const bool slashAtEnd = m_path[m_path.GetLength() - 1] == '/';
  const bool slashAtStart = tail[0] == '/';
  if (slashAtEnd && slashAtStart)
    m_path += tail.SubStr(1, tail.GetLength());
  else if (slashAtEnd || slashAtStart)
    m_path += tail;
  else
    m_path += String("/") + tail;
  return *this;
}

BaseFile* BaseFile::Alloc()
{
  // Constructed in place in a HostAlloc block; if the allocation fails, null is returned and
  // nothing is constructed.
  void* block = HostAlloc(sizeof(BaseFile), __FILE__, __LINE__);
  return block ? new (block) BaseFile() : nullptr;
}

void BaseFile::Free(BaseFile*& file) { DeleteObj(file); }

BaseFile::~BaseFile() { Close(); }

Bool BaseFile::Open(const Filename& name, FILEOPEN mode, FILEDIALOG, BYTEORDER, Int32, Int32)
{
  // A descriptor that is still open is closed and the error reset first, so one BaseFile can be
  // reopened. The dialog, byte order and last two arguments are ignored.
  Close();
  m_error = FILEERROR_NONE;
  m_mode = mode;
  int flags = 0;
  // The write modes create and truncate. Read-write has no O_CREAT, so the file must already
  // exist. Any unknown mode opens read-only.
  switch (mode)
  {
  case FILEOPEN_APPEND:
    flags = O_WRONLY | O_APPEND | O_CREAT;
    break;
  case FILEOPEN_WRITE:
  case FILEOPEN_SHAREDWRITE:
    flags = O_WRONLY | O_CREAT | O_TRUNC;
    break;
  case FILEOPEN_READWRITE:
    flags = O_RDWR;
    break;
  case FILEOPEN_READ:
  case FILEOPEN_READ_NOCACHE:
  case FILEOPEN_SHAREDREAD:
  default:
    flags = O_RDONLY;
    break;
  }
  const std::string path = PathBytes(name);
  struct stat info;
  // Directories are refused up front, because a read-only open of a directory would succeed.
  if (path.empty() || (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
  {
    m_error = FILEERROR_OPEN;
    return false;
  }
  // O_CLOEXEC keeps the descriptor out of child processes; the mode 0644 applies only when the
  // file is created.
  m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (m_fd < 0)
  {
    m_error = FILEERROR_OPEN;
    return false;
  }
  return true;
}

Bool BaseFile::Close()
{
  if (m_fd < 0)
    return true;
  const int result = ::close(m_fd);
  // The descriptor is forgotten even when close reports an error, so it is never closed twice.
  m_fd = -1;
  if (result != 0)
  {
    SetError(FILEERROR_CLOSE);
    return false;
  }
  return true;
}

void BaseFile::SetError(FILEERROR error)
{
  // Only the first error is kept; later failures do not overwrite it until Open resets it.
  if (m_error == FILEERROR_NONE)
    m_error = error;
}

Int64 BaseFile::ReadBytes(void* data, Int64 len, Bool justTry)
{
  if (m_fd < 0 || !data || len < 0)
  {
    SetError(FILEERROR_READ);
    return 0;
  }
  auto* out = static_cast<char*>(data);
  Int64 done = 0;
  // Short reads loop until len bytes have arrived. EINTR retries, while end of file (0) or any
  // other error stops the loop.
  while (done < len)
  {
    const ssize_t got = ::read(m_fd, out + done, static_cast<std::size_t>(len - done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    done += got;
  }
  // With justTry, reading fewer bytes than asked, for example at end of file, sets no error. The
  // count actually read is returned either way.
  if (done < len && !justTry)
    SetError(FILEERROR_READ);
  return done;
}

Bool BaseFile::WriteBytes(const void* data, Int64 len)
{
  // A null buffer is accepted only with a zero length.
  if (m_fd < 0 || (!data && len > 0) || len < 0)
  {
    SetError(FILEERROR_WRITE);
    return false;
  }
  const auto* in = static_cast<const char*>(data);
  Int64 done = 0;
  while (done < len)
  {
    const ssize_t put = ::write(m_fd, in + done, static_cast<std::size_t>(len - done));
    if (put < 0 && errno == EINTR)
      continue;
    // A write that stores zero bytes counts as failure, so the loop cannot spin forever.
    if (put <= 0)
    {
      SetError(FILEERROR_WRITE);
      return false;
    }
    done += put;
  }
  return true;
}

Bool BaseFile::Seek(Int64 pos, FILESEEK mode)
{
  // Every mode other than FILESEEK_START seeks relative to the current position.
  if (m_fd < 0 || ::lseek(m_fd, pos, mode == FILESEEK_START ? SEEK_SET : SEEK_CUR) < 0)
  {
    SetError(FILEERROR_SEEK);
    return false;
  }
  return true;
}

Int64 BaseFile::GetPosition() const
{
  // A closed file reports 0; a failing lseek yields -1.
  return m_fd < 0 ? 0 : static_cast<Int64>(::lseek(m_fd, 0, SEEK_CUR));
}

Int64 BaseFile::GetLength() const
{
  struct stat info;
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
    return 0;
  return static_cast<Int64>(info.st_size);
}

Bool GeFExist(const Filename& name, Bool isDirectory)
{
  struct stat info;
  const std::string path = PathBytes(name);
  if (path.empty() || ::stat(path.c_str(), &info) != 0)
    return false;
  // True only when the kind matches: a directory asked for as a file gives false, and vice versa.
  return isDirectory == S_ISDIR(info.st_mode);
}

Bool GeFCreateDir(const Filename& name)
{
  const std::string path = PathBytes(name);
  if (path.empty())
    return false;
  ::mkdir(path.c_str(), 0755);
  // The mkdir result is ignored. Success means a directory exists afterwards, so an existing
  // directory also counts.
  return GeFExist(name, true);
}

Bool GeFKill(const Filename& name)
{
  const std::string path = PathBytes(name);
  if (path.empty())
    return false;
  // Directories go through rmdir, which fails unless they are empty; anything else is unlinked.
  return GeFExist(name, true) ? ::rmdir(path.c_str()) == 0 : ::unlink(path.c_str()) == 0;
}

Filename GeGetStartupPath() { return host::GetWorld().startupPath; }

Filename GeGetPluginPath()
{
  const host::World& world = host::GetWorld();
  // An SDK plugin path, when set, takes precedence over the plugin path.
  return world.sdkPluginPath.Content() ? world.sdkPluginPath : world.pluginPath;
}

Filename GeGetC4DPath(Int32 whichPath)
{
  const host::World& world = host::GetWorld();
  switch (whichPath)
  {
  case C4D_PATH_PREFS:
    return world.prefsPath;
  case C4D_PATH_RESOURCE:
    return world.resourcePath;
  default:
    // Any other path id falls back to the startup path.
    return world.startupPath;
  }
}
