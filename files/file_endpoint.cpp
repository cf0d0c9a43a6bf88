#include "files/file_endpoint.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/file_naming.h"
#include "files/file_problem.h"
#include "files/open_partial_file.h"
#include "files/path_checks.h"
#include "files/prepared_source.h"
#include "platform/files/system_file.h"
#include "platform/ui/user_interface.h"

namespace {
// Large enough that a block is a copy in memory and the system sees few large requests. The C
// library takes a size only with a buffer of the caller's.
constexpr size_t kStreamBufferSize = 256 * 1024;
constexpr size_t kPageSize = 4096;

// A folder opens for reading as if it were a file; it is refused here as the system refuses it
// for writing, with errno set.
std::FILE* OpenStream(const std::string& path, const char* mode, std::vector<char>& buffer) {
  std::FILE* file = OpenFileStream(path, mode);
  if (file && StreamIsFolder(file)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  if (file) {
    // Page-aligned: the system copies into and out of an unaligned buffer at a fraction of the
    // speed.
    buffer.resize(kStreamBufferSize + kPageSize);
    const auto address = reinterpret_cast<uintptr_t>(buffer.data());
    char* aligned = buffer.data() + (kPageSize - address % kPageSize) % kPageSize;
    std::setvbuf(file, aligned, _IOFBF, kStreamBufferSize);
  }
  return file;
}
}  // namespace

CFileEndpoint::CFileEndpoint(EndpointRole bDestination, const TransferContext& context)
    : CDumpEndpoint(bDestination), m_context(context) {}

// A destination that was not closed did not end well: the file of that name stays as it was,
// and what did arrive stays beside it in the partial file (PartialFile's destructor).
CFileEndpoint::~CFileEndpoint() {
  if (m_pFile && !m_bPrepared)
    std::fclose(m_pFile);
}

std::string CFileEndpoint::KeptPartialPath() const {
  return m_partial ? m_partial->KeptPath() : std::string();
}

DumpStatus CFileEndpoint::ChooseFileName(std::string& path, bool bOpen) const {
  const FileDialogKind kind = bOpen ? FileDialogKind::kOpen : FileDialogKind::kSave;
  return m_context.Ui().ChooseFile(kind, path) ? DUMP_OK : DUMP_FAILED;
}

DumpStatus CFileEndpoint::Open() {
  m_nBlock = 0;
  if (ChooseFileName(m_szName, !IsDestination()) != DUMP_OK)
    return DUMP_CANCELLED;
  m_bChosenNameTaken = IsDestination() && PathExists(m_szName);
  // A folder that cannot take the file is said before the sampler is asked to send anything,
  // not once it has sent it.
  if (IsDestination() && m_context.checkDestinationFolder) {
    if (const int problem = FolderWriteProblem(m_szName); problem != 0) {
      ShowFileProblem(m_context.Ui(), kFileErrorText, FileProblemNote(m_szName, problem));
      return DUMP_FAILED;
    }
  }
  m_bPrepared = false;
  SourcePreparer* preparer = m_context.preparer;
  if (!IsDestination() && preparer) {
    switch (preparer->Prepare(m_szName, m_prepared)) {
      case SourcePreparer::Outcome::kAsItIs:
        break;
      case SourcePreparer::Outcome::kPrepared:
        m_bPrepared = m_prepared && m_prepared->Stream();
        break;
      // A source's Open gives only 0 or 2, so that the driver adds no text of its own to the
      // reason already shown: a file that cannot be prepared ends the transfer as a cancel does,
      // before anything else is opened.
      case SourcePreparer::Outcome::kFailed:
      case SourcePreparer::Outcome::kCancelled:
        return DUMP_CANCELLED;
    }
  }
  return DUMP_OK;
}

DumpStatus CFileEndpoint::Close() {
  if (!IsDestination() || !m_partial)
    return DUMP_OK;
  if (!m_partial->PutInPlace(m_szName)) {
    ShowFileProblem(m_context.Ui(), kFileErrorText, FileProblemNote(m_szName, m_partial->Error()));
    return DUMP_FAILED;
  }
  // Nothing is lost, but the file is not where the user asked for it.
  if (m_partial->PlacedPath() != m_szName) {
    m_context.Ui().ShowNote(TakenMeanwhileText(m_szName, m_partial->PlacedPath()));
    m_szName = m_partial->PlacedPath();
    return DUMP_FAILED;
  }
  return DUMP_OK;
}

DumpStatus CFileEndpoint::ReadHeader(DumpHeader* header) {
  // A prepared voice is a 16-bit mono WAV file of its own, read under the original name.
  if (m_bPrepared) {
    m_pFile = m_prepared->Stream();
    if (!SeekStream(m_pFile, 0, SEEK_SET)) {
      ShowFileProblem(m_context.Ui(), kCantOpenFileText, FileProblemNote(m_szName, errno));
      return DUMP_FAILED;
    }
    m_bWav = 0;
    return ReadWavHeader(header);
  }
  const NameForReading name = NameToRead(m_szName);
  m_szName = name.path;
  m_pFile = OpenStream(m_szName, "rb", m_streamBuffer);
  if (!m_pFile) {
    ShowFileProblem(m_context.Ui(), kCantOpenFileText, FileProblemNote(m_szName, errno));
    return DUMP_FAILED;
  }
  if (const std::string kind = SpecialStreamKind(m_pFile); !kind.empty()) {
    ShowFileProblem(m_context.Ui(), kCantOpenFileText, SpecialInputRefusalText(m_szName, kind));
    return DUMP_FAILED;
  }
  m_bWav = 0;
  switch (FileKindOf(m_szName)) {
    case FileKind::kDumpFile:
      return ReadDumpHeader(header);
    case FileKind::kWavFile:
      return ReadWavHeader(header);
    case FileKind::kFzpFile:
      ShowFileProblem(m_context.Ui(), kFzpNotSupportedText);
      return DUMP_FAILED;
    case FileKind::kUnsupported:
      break;
  }
  ShowFileProblem(m_context.Ui(), kTypeNotSupportedText, UnsupportedTypeNote());
  return DUMP_FAILED;
}

std::string CFileEndpoint::UnsupportedTypeNote() const {
  // Old media often has upper-case names: the extension is read as typed.
  if (const std::string lowered = LowerCaseExtensionName(m_szName); !lowered.empty())
    return FileProblemNote(
        m_szName, "the extension is read in lower case: rename the file \"" + lowered + "\"");
  // An audio file of another format (a FLAC or an MP3 file chosen as it is) is named as such:
  // made into a voice it can be sent, which the command line does with --resample (a GUI asks
  // before such a Send, and comes here only with a file it could not read as audio).
  bool audio = false;
  const std::string what = DescribeUnreadableFile(m_pFile, "a dump file or a WAV file", &audio);
  if (!what.empty())
    return FileProblemNote(m_szName, m_context.commandLine && audio
                                         ? what + "; --resample makes a voice of it"
                                         : what);
  std::string reason =
      "this program reads dump files (.fzf, .fzv, .fzb, .fze) and mono 8- or 16-bit WAV files";
  if (m_context.commandLine)
    reason += "; with --resample, any audio file (.aif, .flac, .ogg, .mp3)";
  return FileProblemNote(m_szName, reason);
}

DumpStatus CFileEndpoint::WriteHeader(DumpHeader header) {
  const NameForWriting name = NameToWrite(m_szName, header.dataType);
  m_bWav = 0;
  if (name.refused) {
    ShowFileProblem(m_context.Ui(), kOnlyVoiceToWavText);
    return DUMP_FAILED;
  }
  // "adir/" would be written as "adir/.fzv", and a folder of the final name cannot be replaced.
  // A folder of the typed name is no matter when the name written is another ("piano" of a
  // voice is written as "piano.fzv").
  for (const std::string& path : {m_szName, name.path}) {
    if (path == name.path ? NamesAFolder(path) : HasTheFormOfAFolder(path)) {
      m_context.Ui().ShowNote(FolderRefusalText(path));
      return DUMP_FAILED;
    }
  }
  // A pipe or a device is never replaced by a file, whatever the user allowed.
  if (const std::string kind = SpecialFileKindAt(name.path); !kind.empty()) {
    m_context.Ui().ShowNote(SpecialFileRefusalText(name.path, kind));
    return DUMP_FAILED;
  }
  // The file dialog asked about replacing the name the user confirmed; a file of the name
  // actually written has not been asked about yet.
  bool mayReplace = m_context.replaceWithoutAsking || (name.path == m_szName && m_bChosenNameTaken);
  if (name.path != m_szName && PathExists(name.path)) {
    if (!m_context.Ui().AskYesNo("\"" + name.path + "\" already exists. Replace it?")) {
      ShowFileProblem(m_context.Ui(),
                      "Not saved: \"" + name.path + "\" already exists and was left as it was.");
      return DUMP_FAILED;
    }
    mayReplace = true;
  }
  m_szName = name.path;
  PartialFileOpening opening = OpenPartialFile(m_szName, PartialFileUse::kReceiving);
  if (!opening.file) {
    if (opening.busy)
      m_context.Ui().ShowNote(opening.problem);
    else
      ShowFileProblem(m_context.Ui(), kFileErrorText, opening.problem);
    return DUMP_FAILED;
  }
  for (const std::string& note : opening.passedOverNotes)
    m_context.Ui().ShowNote(note);
  opening.file->SetWriteBehind(m_bWriteBehind);
  opening.file->SetRemovedWhenStopped(m_bRemovedWhenStopped);
  opening.file->SetMayReplace(mayReplace);
  m_partial = std::move(opening.file);
  m_bWav = name.wav ? 1 : 0;
  if (!m_bWav)
    m_header = header;
  return DUMP_OK;
}

DumpStatus CFileEndpoint::ReadBlock(DumpBlock* block) {
  if (m_bWav)
    ReadWavBlock(block);
  else
    ReadDumpBlock(block);
  return DUMP_OK;
}

DumpStatus CFileEndpoint::WriteBlock(DumpBlock* block) {
  return m_bWav ? WriteWavBlock(block) : WriteDumpBlock(block);
}
