// The system's calls behind a file written safely and a path judged: one implementation for
// POSIX systems (system_file_posix.cpp) and one for Windows (system_file_win.cpp). Paths are UTF-8
// everywhere; errors are the C library's error numbers, so that one strerror() text says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A file opened for writing: a descriptor or a handle, kNoSystemFile when none.
using SystemFile = intptr_t;
inline constexpr SystemFile kNoSystemFile = -1;

enum class LockedOpen {
  kOpened,
  kNotPlain,  // a link, a second name of another file, a folder, a pipe or a device is there
  kKept,      // a plain file that holds what an earlier transfer received and kept
  kBusy,      // another program holds the file
  kMoved,     // the file that was opened no longer goes by that name: try again
  kFailed,
};

struct LockedFile {
  LockedOpen outcome = LockedOpen::kFailed;
  SystemFile file = kNoSystemFile;
  bool created = false;  // nothing was there before
  int error = 0;
};

// Opens or creates a plain file for writing, without following a link at the end of the path,
// and holds it so that no other program writes it until CloseLocked. Nothing in it changes.
LockedFile OpenLocked(const std::string& path);

// Writes all `size` bytes, at `offset` when one is given (the position stays where it was) and at
// the file's position otherwise. 0, or the error number.
[[nodiscard]] int WriteAllTo(SystemFile file, const uint8_t* data, size_t size,
                             std::optional<uint64_t> offset);
// Makes the file empty, leaving one that is empty already alone. 0, or the error number.
[[nodiscard]] int EmptyFile(SystemFile file);
// Until the data is on the disk. 0, or the error number.
[[nodiscard]] int SyncFile(SystemFile file);

// What putting a finished file in place waits for.
enum class Placing {
  // Nothing: the system writes the data and the new name out in its own time (a convert, made
  // again from its input).
  kWriteBehind,
  // The data and the new name on the disk before the rename returns, where the system does that
  // in the rename itself (Windows: the file flushed, the move written through). POSIX systems
  // leave it to SyncFile and SyncFolder, which the caller asks for.
  kWrittenThrough,
};

// Renames `from` over `to`, while `file` (the file named `from`) is still held. 0, or the error.
[[nodiscard]] int PutFileInPlace(SystemFile file, const std::string& from, const std::string& to,
                                 Placing placing);
// The same, only if nothing is at `to` at the moment of the rename: EEXIST when something is,
// whatever it is, and then both names stay as they were.
[[nodiscard]] int PutFileInPlaceIfFree(SystemFile file, const std::string& from,
                                       const std::string& to, Placing placing);
// So that a rename into the folder survives a crash; 0 where the system keeps that itself.
[[nodiscard]] int SyncFolder(const std::string& folder);

// How often this process has waited for the disk, so that tests can tell what each kind of file
// is given: `data` counts the files flushed (SyncFile, and a rename that flushes its file first),
// `names` the renames made lasting (SyncFolder, and a rename written through).
struct DiskWaits {
  int data = 0;
  int names = 0;
};
[[nodiscard]] DiskWaits DiskWaitsSoFar();
// Lets go of the file. 0, or the error number.
[[nodiscard]] int CloseLocked(SystemFile file);
// Removes the file and lets go of it: a file that is still open cannot be removed on every
// system. Best effort.
void RemoveAndClose(SystemFile file, const std::string& path);

// True when something of that name exists, a dangling link included.
bool SomethingIsAt(const std::string& path);
// What is at a name, a link at its end not followed.
enum class NodeKind {
  kNothing,
  kRegularFile,
  kLink,
  kFolder,
  kFifo,
  kCharacterDevice,
  kBlockDevice,
  kSocket,
  kOther,
};
NodeKind NodeKindAt(const std::string& path);
// True when `path` (a link at its end not followed) is the file `target` names (links followed):
// the same file, by this name or another.
bool IsSameFileAs(const std::string& path, const std::string& target);
// Removes a file by its UTF-8 name. 0, or the error number.
[[nodiscard]] int RemoveFile(const std::string& path);
// The size and modification time (nanoseconds since 1970) of the plain file at the path, a link
// followed, in one call to the system. False when no plain file is there.
bool PlainFileSizeAndTime(const std::string& path, uint64_t& size, int64_t& mtimeNs);
// True when the path names a folder (through a link too).
bool IsFolder(const std::string& path);
// Why no file could be made in `folder` (the error number: ENOENT when it is missing, ENOTDIR
// when it is not a folder, EACCES or EROFS when it cannot be written), or 0 when one could.
// Asked of the folder, without making anything in it.
[[nodiscard]] int FileCreationProblemIn(const std::string& folder);

// fseek() and ftell() with 64-bit offsets, which `long` is not on Windows. -1 when ftell fails.
[[nodiscard]] bool SeekStream(std::FILE* stream, int64_t offset, int whence);
int64_t StreamPosition(std::FILE* stream);
// The size of the plain file under the stream; nothing for a pipe, a terminal or a device.
std::optional<uint64_t> PlainFileSize(std::FILE* stream);

// True when what the stream reads is a folder, which opens for reading as if it were a file.
bool StreamIsFolder(std::FILE* stream);
// What the stream reads: a regular file, a folder, a pipe, a device.
NodeKind StreamNodeKind(std::FILE* stream);

// fopen() for a UTF-8 path. Opening for reading never waits on a pipe that has no writer.
std::FILE* OpenFileStream(const std::string& path, const char* mode);
// A new file for writing: it fails on anything at the name, a link or a dangling link included.
// nullptr with the error number in `error`.
std::FILE* CreateNewFileStream(const std::string& path, int& error);
// A stream that reads `size` bytes from `data`, which must outlive it. nullptr with errno set.
std::FILE* OpenMemoryStream(const uint8_t* data, size_t size);
// A file for writing and reading that no name reaches, gone once the stream is closed or the
// program ends. nullptr with errno set.
std::FILE* OpenTemporaryStream();
