#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/files/system_file.h"
#include "platform/files/wide_path.h"

namespace {

HANDLE Handle(SystemFile file) {
  return reinterpret_cast<HANDLE>(file);
}

// The path as the system works it out from the current drive and folder.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = FileSystemPath(path);
  const std::wstring full = FullPathName(wide);
  return full.empty() ? wide : full;
}

int LastErrno() {
  return ErrnoForWindowsError(GetLastError());
}

bool IsPlainAttributes(DWORD attributes) {
  return (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::atomic<int> dataFlushes{0};
std::atomic<int> movesWrittenThrough{0};

int Flush(SystemFile file) {
  ++dataFlushes;
  return FlushFileBuffers(Handle(file)) ? 0 : LastErrno();
}

// A move written through waits until the new name is on the disk: the folder's sync of POSIX
// systems, done in the rename itself.
DWORD MoveFlags(DWORD flags, Placing placing) {
  if (placing == Placing::kWriteBehind)
    return flags;
  ++movesWrittenThrough;
  return flags | MOVEFILE_WRITE_THROUGH;
}

}  // namespace

LockedFile OpenLocked(const std::string& path) {
  LockedFile o;
  const std::wstring wide = FileSystemPath(path);
  // Shared with readers and with a rename or removal, never with another writer: that is the
  // lock, and PutFileInPlace renames the file while it is still held. The link itself is opened,
  // never what it points to.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      o.outcome = LockedOpen::kBusy;
      return o;
    }
    // A folder cannot be opened as a file; it is passed over like a link.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !IsPlainAttributes(attributes)) {
      o.outcome = LockedOpen::kNotPlain;
      return o;
    }
    o.error = ErrnoForWindowsError(error);
    return o;
  }
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  BY_HANDLE_FILE_INFORMATION info{};
  // A second name of another file (a hard link) would be written through like a link.
  if (!GetFileInformationByHandle(handle, &info) || !IsPlainAttributes(info.dwFileAttributes) ||
      info.nNumberOfLinks > 1 || GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    o.outcome = LockedOpen::kNotPlain;
    return o;
  }
  // What an earlier transfer received and left is the user's: the program said it was kept.
  if ((static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow) > 0) {
    CloseHandle(handle);
    o.outcome = LockedOpen::kKept;
    return o;
  }
  o.outcome = LockedOpen::kOpened;
  o.file = reinterpret_cast<SystemFile>(handle);
  o.created = !existed;
  return o;
}

int WriteAllTo(SystemFile file, const uint8_t* data, size_t size, std::optional<uint64_t> offset) {
  // A write at an offset moves a handle's position on Windows: it is put back afterwards.
  LARGE_INTEGER position{};
  const LARGE_INTEGER zero{};
  if (offset && !SetFilePointerEx(Handle(file), zero, &position, FILE_CURRENT))
    return LastErrno();
  while (size > 0) {
    const DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    OVERLAPPED at{};
    if (offset) {
      at.Offset = static_cast<DWORD>(*offset);
      at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
    }
    if (!WriteFile(Handle(file), data, piece, &written, offset ? &at : nullptr))
      return LastErrno();
    if (written == 0)
      return EIO;
    data += written;
    size -= written;
    if (offset)
      *offset += written;
  }
  if (offset && !SetFilePointerEx(Handle(file), position, nullptr, FILE_BEGIN))
    return LastErrno();
  return 0;
}

int EmptyFile(SystemFile file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(Handle(file), &size))
    return LastErrno();
  if (size.QuadPart == 0)
    return 0;
  const LARGE_INTEGER zero{};
  if (!SetFilePointerEx(Handle(file), zero, nullptr, FILE_BEGIN) || !SetEndOfFile(Handle(file)))
    return LastErrno();
  return 0;
}

int SyncFile(SystemFile file) {
  return Flush(file);
}

int PutFileInPlace(SystemFile file, const std::string& from, const std::string& to,
                   Placing placing) {
  // Written through, the data goes to the disk before the rename does, so that a crash cannot
  // leave the final name on an empty file. Written behind (a convert), neither waits: the caller
  // has synced the data itself where the rename replaces a file, as on POSIX systems. A file
  // that another program holds open cannot be replaced: the sharing violation comes back as the
  // reason.
  if (placing == Placing::kWrittenThrough) {
    if (const int error = Flush(file); error != 0)
      return error;
  }
  const std::wstring wideFrom = FileSystemPath(from);
  const std::wstring wideTo = FileSystemPath(to);
  const DWORD replace = MoveFlags(MOVEFILE_REPLACE_EXISTING, placing);
  if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), replace))
    return 0;
  // Windows says "access denied" of a folder in the way; the reason is that it is a folder.
  const int error = LastErrno();
  if (error == EACCES && IsFolder(to))
    return EISDIR;
  if (error != EACCES || !SomethingIsAt(to))
    return error;
  // A file that is still open for reading (a convert of a file onto itself) cannot be replaced,
  // but it can be renamed aside and removed: it goes when its reader closes it.
  const std::wstring aside = FileSystemPath(to + ".replaced");
  if (!MoveFileExW(wideTo.c_str(), aside.c_str(), replace))
    return error;
  if (!MoveFileExW(wideFrom.c_str(), wideTo.c_str(), replace)) {
    const int moveError = LastErrno();
    MoveFileExW(aside.c_str(), wideTo.c_str(), replace);
    return moveError;
  }
  DeleteFileW(aside.c_str());
  return 0;
}

int PutFileInPlaceIfFree(SystemFile file, const std::string& from, const std::string& to,
                         Placing placing) {
  if (placing == Placing::kWrittenThrough) {
    if (const int error = Flush(file); error != 0)
      return error;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move fails on anything at the name. Full paths: wine
  // takes one that starts with "/" for a path of its own system there.
  if (MoveFileExW(FullPath(from).c_str(), FullPath(to).c_str(), MoveFlags(0, placing)))
    return 0;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
    return EEXIST;
  // A folder in the way is said as "access denied", like a name that is taken.
  if (error == ERROR_ACCESS_DENIED && SomethingIsAt(to))
    return EEXIST;
  return ErrnoForWindowsError(error);
}

// The rename was written through; a folder has no data of its own to flush on Windows.
int SyncFolder(const std::string&) {
  return 0;
}

DiskWaits DiskWaitsSoFar() {
  return {dataFlushes.load(), movesWrittenThrough.load()};
}

int CloseLocked(SystemFile file) {
  return CloseHandle(Handle(file)) ? 0 : LastErrno();
}

void RemoveAndClose(SystemFile file, const std::string& path) {
  // An open file cannot be removed on Windows (a sharing violation): closed first. The handle
  // has no delete access, which would keep readers out while the transfer writes.
  CloseHandle(Handle(file));
  DeleteFileW(FileSystemPath(path).c_str());
}

bool SomethingIsAt(const std::string& path) {
  return GetFileAttributesW(FileSystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

NodeKind NodeKindAt(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NodeKind::kNothing
                                                                          : NodeKind::kOther;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return NodeKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return NodeKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE)
    return NodeKind::kCharacterDevice;
  return NodeKind::kRegularFile;
}

namespace {

// The volume and the file's index: what tells one file from another, whatever its name.
bool FileIdentity(const std::string& path, DWORD flags, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE handle = CreateFileW(FileSystemPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  const bool got = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return got;
}

}  // namespace

bool IsSameFileAs(const std::string& path, const std::string& target) {
  BY_HANDLE_FILE_INFORMATION named{};
  BY_HANDLE_FILE_INFORMATION targeted{};
  return FileIdentity(target, 0, targeted) &&
         FileIdentity(path, FILE_FLAG_OPEN_REPARSE_POINT, named) &&
         named.dwVolumeSerialNumber == targeted.dwVolumeSerialNumber &&
         named.nFileIndexHigh == targeted.nFileIndexHigh &&
         named.nFileIndexLow == targeted.nFileIndexLow;
}

int RemoveFile(const std::string& path) {
  return DeleteFileW(FileSystemPath(path).c_str()) ? 0 : LastErrno();
}

bool PlainFileSizeAndTime(const std::string& path, uint64_t& size, int64_t& mtimeNs) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(FileSystemPath(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    return false;
  size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  // 100-nanosecond steps since 1601.
  const uint64_t ticks =
      (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  constexpr int64_t kTicksFrom1601To1970 = 116444736000000000;
  mtimeNs = (static_cast<int64_t>(ticks) - kTicksFrom1601To1970) * 100;
  return true;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int FileCreationProblemIn(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(FileSystemPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return LastErrno();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return ENOTDIR;
  // The read-only attribute of a folder does not keep files out of it, and its access rights
  // (or a write-protected disk) are seen only when a file is made: one is made, and goes again
  // when it is closed.
  static std::atomic<unsigned> probes{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Its name may pass MAX_PATH where the folder's does not.
    const std::wstring probe =
        FileSystemPath(folder + "\\.tamblo-probe-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(probes++) + ".tmp");
    const HANDLE handle = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
      return 0;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
      return LastErrno();
  }
  return EEXIST;
}

bool SeekStream(std::FILE* stream, int64_t offset, int whence) {
  return _fseeki64(stream, offset, whence) == 0;
}

int64_t StreamPosition(std::FILE* stream) {
  return _ftelli64(stream);
}

std::optional<uint64_t> PlainFileSize(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size))
    return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

NodeKind StreamNodeKind(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      return NodeKind::kCharacterDevice;
    case FILE_TYPE_PIPE:
      return NodeKind::kFifo;
    case FILE_TYPE_DISK:
      break;
    default:
      return NodeKind::kOther;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return NodeKind::kFolder;
  return NodeKind::kRegularFile;
}

bool StreamIsFolder(std::FILE* stream) {
  BY_HANDLE_FILE_INFORMATION info{};
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  return GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::FILE* OpenFileStream(const std::string& path, const char* mode) {
  // Shared for removal and renaming too, as every file is on POSIX systems: a file that is being
  // read can be replaced, as a convert of a file onto itself does at its end.
  const std::string kind(mode);
  const bool reading = kind == "r" || kind == "rb";
  const bool writing = kind == "w" || kind == "wb";
  if (!reading && !writing)
    return _wfopen(FileSystemPath(path).c_str(), WidePath(mode).c_str());
  const HANDLE handle =
      CreateFileW(FileSystemPath(path).c_str(), reading ? GENERIC_READ : GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  reading ? OPEN_EXISTING : CREATE_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    return nullptr;
  }
  // A folder opens with backup semantics, as it opens for reading on POSIX systems; the caller
  // refuses it as it does there.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                 (reading ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, mode);
  if (!stream)
    _close(fd);
  return stream;
}

std::FILE* CreateNewFileStream(const std::string& path, int& error) {
  // CREATE_NEW fails on anything at the name; the link itself is what would be opened.
  const HANDLE handle = CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastErrno();
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    error = EMFILE;
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) {
    error = errno;
    _close(fd);
  }
  return file;
}

namespace {
// A temporary file that goes when its handle is closed, open for writing and reading.
HANDLE CreateTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"tbl", 0, name) == 0) {
    errno = LastErrno();
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = LastErrno();
    DeleteFileW(name);
  }
  return handle;
}

std::FILE* StreamOf(HANDLE handle, int flags, const char* mode) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, mode);
  if (!stream)
    _close(fd);
  return stream;
}
}  // namespace

std::FILE* OpenMemoryStream(const uint8_t* data, size_t size) {
  // Windows has no stream over memory: a temporary file that goes when the stream is closed.
  const HANDLE handle = CreateTemporaryFile();
  if (handle == INVALID_HANDLE_VALUE)
    return nullptr;
  const int error = WriteAllTo(reinterpret_cast<SystemFile>(handle), data, size, std::nullopt);
  const LARGE_INTEGER zero{};
  if (error != 0 || !SetFilePointerEx(handle, zero, nullptr, FILE_BEGIN)) {
    CloseHandle(handle);
    errno = error != 0 ? error : LastErrno();
    return nullptr;
  }
  return StreamOf(handle, _O_RDONLY, "rb");
}

std::FILE* OpenTemporaryStream() {
  const HANDLE handle = CreateTemporaryFile();
  if (handle == INVALID_HANDLE_VALUE)
    return nullptr;
  return StreamOf(handle, _O_RDWR, "w+b");
}
