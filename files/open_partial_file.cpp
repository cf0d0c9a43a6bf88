/*
 * Opens the partial file for a final path, words each outcome for the user, and reports failed
 * writes. OpenPartialFile shows nothing itself: the caller gets either an open file, perhaps with
 * notes, or a problem text. WriteToPartialFile does show its failures, through the given ui.
 */
#include "files/open_partial_file.h"

#include "files/file_messages.h"
#include "files/file_problem.h"
#include "platform/ui/user_interface.h"

PartialFileOpening OpenPartialFile(const std::string& finalPath, PartialFileUse use) {
  PartialFileOpening opening;
  auto partial = std::make_unique<PartialFile>();
  switch (partial->Open(finalPath)) {
    case PartialFile::OpenResult::kOpened:
      break;
    case PartialFile::OpenResult::kBusy:
      opening.busy = true;
      opening.problem = "another transfer is writing \"" + partial->Path() + "\"";
      return opening;
    case PartialFile::OpenResult::kFailed:
      opening.problem = FileProblemNote(finalPath, partial->Error());
      return opening;
  }
  const bool receiving = use == PartialFileUse::kReceiving;
  const std::string instead = std::string(receiving ? "receiving" : "writing") + " into \"" +
                              partial->Path() + "\" instead";
  // PartialFile keeps just the first name passed over for each reason, so at most two notes arise.
  // If "a.fzv.partial" is a folder, the note names it and then "a.fzv.1.partial", if that one
  // opened.
  if (!partial->PassedOver().empty())
    opening.passedOverNotes.push_back("\"" + partial->PassedOver() +
                                      "\" is not a plain file of its own: " + instead);
  if (!partial->KeptOver().empty())
    opening.passedOverNotes.push_back(
        "\"" + partial->KeptOver() + "\" holds " +
        (receiving ? "what an earlier transfer received" : "what an earlier run left") +
        " and stays as it is: " + instead);
  // Moved last, since the notes above still read from partial.
  opening.file = std::move(partial);
  return opening;
}

bool WriteToPartialFile(UserInterface& ui, PartialFile* partial, const uint8_t* data, size_t size) {
  if (partial && partial->Write(data, size))
    return true;
  if (partial)
    ShowFileProblem(ui, kFileErrorText, FileProblemNote(partial->Path(), partial->Error()));
  else
    ShowFileProblem(ui, kFileErrorText);
  return false;
}
