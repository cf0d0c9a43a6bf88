#include "cli/output_file.h"

#include "cli/command_session.h"
#include "cli/console_ui.h"
#include "files/partial_file.h"

std::unique_ptr<PartialFile> OpenOutputFile(const std::string& out, bool force, PartialFileUse use,
                                            std::string& path) {
  ConsoleUserInterface ui({"", out, /*waitForEnter=*/false, force});
  if (!ui.ChooseFile(FileDialogKind::kSave, path))
    return nullptr;  // an existing file that was not to be replaced: the refusal has been printed
  PartialFileOpening opening = OpenPartialFile(path, use);
  if (!opening.file) {
    PrintCliError(opening.problem);
    return nullptr;
  }
  for (const std::string& note : opening.passedOverNotes)
    PrintCliError(note);
  return std::move(opening.file);
}
