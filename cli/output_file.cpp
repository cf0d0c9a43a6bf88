#include "cli/output_file.h"

#include <filesystem>
#include <system_error>

#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"

#include "cli/command_session.h"
#include "cli/console_ui.h"
#include "files/partial_file.h"
#include "files/path_checks.h"

std::unique_ptr<PartialFile> OpenOutputFile(const std::string& out, bool force, PartialFileUse use,
                                            std::string& path) {
  ConsoleUserInterface ui({"", out, /*waitForEnter=*/false, force});
  if (!ui.ChooseFile(FileDialogKind::kSave, path))
    return nullptr;  // an existing file that was not to be replaced: the refusal has been printed
  // What was there has been asked about: replaced with a Yes. What comes there meanwhile is
  // replaced only with --force.
  const bool mayReplace = force || PathExists(path);
  PartialFileOpening opening = OpenPartialFile(path, use);
  if (!opening.file) {
    PrintCliError(opening.problem);
    return nullptr;
  }
  for (const std::string& note : opening.passedOverNotes)
    PrintCliError(note);
  opening.file->SetMayReplace(mayReplace);
  // Made again from its input: a run ended by a signal leaves no part of it.
  opening.file->SetRemovedWhenStopped(true);
  return std::move(opening.file);
}

bool MakeFolderForOutput(const std::string& folder) {
  if (IsFolder(folder))
    return true;
  if (SomethingIsAt(folder)) {
    PrintCliError("\"" + folder + "\" is not a folder: give a folder to write into");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(Utf8Path(folder), ec);
  if (ec) {
    PrintCliError("cannot make the folder \"" + folder + "\": " + ec.message());
    return false;
  }
  PrintCliError("made the folder \"" + folder + "\"");
  return true;
}
