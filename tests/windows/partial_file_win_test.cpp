// The partial file on Windows: a file another program holds, a file that cannot be removed while
// it is open, a non-ASCII name through the wide functions, and a write at an offset that must not
// move the position as it does on a Windows handle.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/file_naming.h"
#include "files/partial_file.h"
#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"
#include "platform/files/wide_path.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Another program's handle on a file: shared with nobody, as an editor or a player may hold it.
class HeldByAnotherProgram {
 public:
  // A share mode of 0 makes later opens of the file fail until this handle is closed. OPEN_ALWAYS
  // creates the file when it is absent, so a test can hold a name that nobody has written yet.
  explicit HeldByAnotherProgram(const std::string& path)
      : m_handle(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldByAnotherProgram() {
    if (m_handle != INVALID_HANDLE_VALUE)
      CloseHandle(m_handle);
  }
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null. Tests assert this first,
  // because without a real hold the refusal they expect would have no cause.
  bool Holds() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};

// A file that cannot be opened reads as empty, the same as one of zero length, so compare the
// result with non-empty bytes only.
Bytes ReadUtf8Named(const std::string& path) {
  std::FILE* file = OpenFileStream(path, "rb");
  if (!file)
    return {};
  Bytes bytes;
  // An int keeps the byte 0xFF apart from EOF; in a signed char both would be -1 and the reading
  // would stop early.
  int c = 0;
  while ((c = std::fgetc(file)) != EOF)
    bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return bytes;
}

TEST(PartialFileOnWindows, APartialFileThatAnotherProgramHoldsIsBusy) {
  TempDir dir;
  const std::string final = dir.File("voice.fzv");
  // The hold is on the partial name; the final name stays free, so the refusal can come only from
  // the partial file.
  HeldByAnotherProgram other(PartialNameOf(final));
  ASSERT_TRUE(other.Holds());
  PartialFile partial;
  EXPECT_EQ(partial.Open(final), PartialFile::OpenResult::kBusy);
  // The path is set even though Open was refused.
  EXPECT_EQ(partial.Path(), PartialNameOf(final));
}

TEST(PartialFileOnWindows, ASecondTransferIsRefusedWhileTheFirstHoldsTheFile) {
  TempDir dir;
  const std::string final = dir.File("voice.fzv");
  PartialFile first;
  ASSERT_EQ(first.Open(final), PartialFile::OpenResult::kOpened);
  PartialFile second;
  EXPECT_EQ(second.Open(final), PartialFile::OpenResult::kBusy);
}

TEST(PartialFileOnWindows, AnUnwrittenPartialFileGoesAlthoughItIsOpenWhenRemoved) {
  TempDir dir;
  const std::string final = dir.File("voice.fzv");
  {
    // The inner scope destroys the object before the folder is listed. Nothing was written, so its
    // destructor has to leave neither a partial nor a final file.
    PartialFile partial;
    ASSERT_EQ(partial.Open(final), PartialFile::OpenResult::kOpened);
  }
  EXPECT_EQ(dir.List(), std::vector<std::string>{});
}

TEST(PartialFileOnWindows, AFinalFileThatAnotherProgramHoldsStaysAndThePartialFileIsKept) {
  TempDir dir;
  const std::string final = dir.File("voice.fzv");
  // This also creates the final file, so PutInPlace finds the name taken. Locals are destroyed in
  // reverse order: the partial file first, then this hold, then the folder.
  HeldByAnotherProgram other(final);
  ASSERT_TRUE(other.Holds());
  const Bytes bytes = {1, 2, 3, 4};
  PartialFile partial;
  ASSERT_EQ(partial.Open(final), PartialFile::OpenResult::kOpened);
  ASSERT_TRUE(partial.Write(bytes.data(), bytes.size()));
  // With replacing allowed, the held file is what makes PutInPlace fail; without it, a free name
  // beside the final one would be taken instead.
  partial.SetMayReplace(true);
  EXPECT_FALSE(partial.PutInPlace(final));
  EXPECT_TRUE(partial.Error() == EBUSY || partial.Error() == EACCES) << partial.Error();
  EXPECT_EQ(partial.KeptPath(), PartialNameOf(final));
}

TEST(PartialFileOnWindows, ANonAsciiNameIsWrittenAndReplacedThroughTheWideFunctions) {
  TempDir dir;
  // "Grüße-声.fzv" in UTF-8.
  const std::string final = dir.File(
      "Gr\xC3\xBC\xC3\x9F"
      "e-\xE5\xA3\xB0.fzv");
  const Bytes old = {'o', 'l', 'd'};
  {
    // The old file is closed again before the replacement, since an open stream on it could block
    // that. Its three bytes differ from the five new ones in length and content.
    std::FILE* file = OpenFileStream(final, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(old.data(), 1, old.size(), file);
    std::fclose(file);
  }
  const Bytes bytes = {0x10, 0x20, 0x30, 0x40, 0x50};
  PartialFile partial;
  ASSERT_EQ(partial.Open(final), PartialFile::OpenResult::kOpened);
  ASSERT_TRUE(partial.Write(bytes.data(), bytes.size()));
  partial.SetMayReplace(true);
  ASSERT_TRUE(partial.PutInPlace(final)) << partial.Error();
  const Bytes got = ReadUtf8Named(final);
  EXPECT_EQ(got, bytes) << HexDump(got);
  EXPECT_TRUE(std::filesystem::exists(Utf8Path(final)));
  EXPECT_FALSE(std::filesystem::exists(Utf8Path(PartialNameOf(final))));
}

// Without a Yes, a name taken while the file was written is left as it is: the file goes under the
// first free name beside it.
TEST(PartialFileOnWindows, ANameTakenMeanwhileIsLeftAndTheFileTakesAFreeOne) {
  TempDir dir;
  const std::string final = dir.File("voice.fzv");
  PartialFile partial;
  ASSERT_EQ(partial.Open(final), PartialFile::OpenResult::kOpened);
  const Bytes bytes = {7, 7, 7};
  ASSERT_TRUE(partial.Write(bytes.data(), bytes.size()));
  const Bytes other = {'o', 't', 'h', 'e', 'r'};
  // Both names appear only after Open has succeeded, so they have to be noticed when the file is
  // put in place: voice.fzv is taken, voice-1.fzv is taken, voice-2.fzv is free.
  for (const char* name : {"voice.fzv", "voice-1.fzv"}) {
    std::FILE* file = OpenFileStream(dir.File(name), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(other.data(), 1, other.size(), file);
    std::fclose(file);
  }
  // Success does not mean that the asked name was used; PlacedPath tells which one was.
  ASSERT_TRUE(partial.PutInPlace(final)) << partial.Error();
  EXPECT_EQ(partial.PlacedPath(), dir.File("voice-2.fzv"));
  EXPECT_EQ(ReadUtf8Named(final), other);
  EXPECT_EQ(ReadUtf8Named(dir.File("voice-1.fzv")), other);
  EXPECT_EQ(ReadUtf8Named(dir.File("voice-2.fzv")), bytes);
  EXPECT_FALSE(std::filesystem::exists(Utf8Path(PartialNameOf(final))));
}

TEST(PartialFileOnWindows, AnOverwriteAtAnOffsetLeavesTheNextWriteWhereItWas) {
  TempDir dir;
  const std::string final = dir.File("voice.wav");
  const Bytes first = {1, 1, 1, 1};
  const Bytes patch = {9, 9};
  const Bytes next = {2, 2};
  PartialFile partial;
  ASSERT_EQ(partial.Open(final), PartialFile::OpenResult::kOpened);
  ASSERT_TRUE(partial.Write(first.data(), first.size()));
  // The position is 4 after the first write, and the patch covers offsets 1 and 2. Had it left the
  // position at 3, the next write would give 1 9 9 2 2, five bytes instead of six.
  ASSERT_TRUE(partial.Overwrite(1, patch.data(), patch.size()));
  ASSERT_TRUE(partial.Write(next.data(), next.size()));
  ASSERT_TRUE(partial.PutInPlace(final));
  const Bytes want = {1, 9, 9, 1, 2, 2};
  const Bytes got = ReadUtf8Named(final);
  EXPECT_EQ(got, want) << HexDump(got);
}

TEST(PathChecksOnWindows, FoldersAndFilesAreToldApartByTheirWideNames) {
  TempDir dir;
  // The letter l ends the escape \xA9 because it is no hex digit; before a letter from a to f the
  // literal would have to be split.
  const std::string folder = dir.File("F\xC3\xA9lix");
  ASSERT_TRUE(std::filesystem::create_directory(Utf8Path(folder)));
  EXPECT_TRUE(IsFolder(folder));
  EXPECT_TRUE(SomethingIsAt(folder));
  EXPECT_FALSE(SomethingIsAt(folder + "\\voice.fzv"));
  EXPECT_FALSE(IsFolder(dir.File("nothing")));
}

TEST(PathChecksOnWindows, ALongPathGoesToTheSystemAbsoluteBehindThePrefix) {
  const std::string part(100, 'p');
  const std::string tail = part + "\\" + part + "\\" + part;  // 302 characters
  const std::wstring wideTail = WidePath(tail);
  // With no buffer the call returns the length including the closing null; the second call returns
  // it without, so the resize drops the null.
  std::wstring current(GetCurrentDirectoryW(0, nullptr), L'\0');
  current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
  // Only a drive's root comes back with a trailing backslash.
  if (current.back() != L'\\')
    current += L'\\';
  struct Case {
    std::string path;
    std::wstring expected;
  };
  const Case cases[] = {
      {"C:\\short\\voice.fzv", L"C:\\short\\voice.fzv"},
      {"short/voice.fzv", L"short/voice.fzv"},
      {"C:/" + part + "/x/../" + part + "/./" + part, L"\\\\?\\C:\\" + wideTail},
      {"\\\\server\\share\\" + tail, L"\\\\?\\UNC\\server\\share\\" + wideTail},
      {"\\\\?\\C:\\" + tail, L"\\\\?\\C:\\" + wideTail},
      {tail, L"\\\\?\\" + current + wideTail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(FileSystemPath(c.path) == c.expected) << Utf8Text(FileSystemPath(c.path));
  }
}

}  // namespace
