#include "files/path_checks.h"

#include "files/file_naming.h"
#include "platform/files/system_file.h"

bool PathExists(const std::string& path) {
  return SomethingIsAt(path);
}

bool HasTheFormOfAFolder(const std::string& path) {
  if (path.empty())
    return false;
  const std::string name = path.substr(FileNameStart(path));
  return name.empty() || name == "." || name == "..";
}

bool NamesAFolder(const std::string& path) {
  if (path.empty())
    return false;
  if (HasTheFormOfAFolder(path))
    return true;
  return IsFolder(path);
}

std::string FolderRefusalText(const std::string& path) {
  return "\"" + path + "\" is a folder: give the name of a file to write, such as \"" +
         (path.back() == '/' ? path : path + "/") + "voice.fzv\"";
}

int FolderWriteProblem(const std::string& path) {
  // Built in one expression: assigning "." to the cut string afterwards trips GCC 12's false
  // -Wrestrict at -O2 and above.
  const size_t nameStart = FileNameStart(path);
  const std::string folder = nameStart == 0 ? std::string(".") : path.substr(0, nameStart);
  return FileCreationProblemIn(folder);
}

namespace {

std::string SpecialKindText(NodeKind kind) {
  switch (kind) {
    case NodeKind::kNothing:
    case NodeKind::kRegularFile:
    case NodeKind::kLink:
    case NodeKind::kFolder:
      return "";
    case NodeKind::kFifo:
      return "a named pipe (FIFO)";
    case NodeKind::kCharacterDevice:
      return "a character device";
    case NodeKind::kBlockDevice:
      return "a block device";
    case NodeKind::kSocket:
      return "a socket";
    case NodeKind::kOther:  // what cannot be looked at is said by the step that fails on it
      break;
  }
  return "";
}

}  // namespace

std::string SpecialFileKindAt(const std::string& path) {
  return SpecialKindText(NodeKindAt(path));
}

std::string SpecialStreamKind(std::FILE* stream) {
  return SpecialKindText(StreamNodeKind(stream));
}

std::string SpecialInputRefusalText(const std::string& path, const std::string& kind) {
  return "\"" + path + "\" is " + kind +
         ", not a regular file: what it holds has no size that can be known, so it is not read; "
         "give the name of a regular file";
}

std::string SpecialFileRefusalText(const std::string& path, const std::string& kind) {
  return "\"" + path + "\" is " + kind +
         ", not a regular file: it is never replaced and was left as it was; give the name of a "
         "file to write";
}

std::string TakenMeanwhileText(const std::string& path, const std::string& placedPath) {
  return "\"" + path +
         "\" was taken by another file while this one was written, and was left as it was: kept "
         "as \"" +
         placedPath + "\" instead";
}
