/*
 * Carries one archive reception from the folder choice to the content the view ends with. Run
 * settles the folder first, then the library, and only then touches the simulator or starts
 * RunArchive, so a cancelled dialog or a library that does not open returns nullopt with no
 * transfer begun. While RunArchive works it reports to StatusReport, which feeds the status line
 * and remembers the path of the last dump received; the final view is read from that path.
 */
#include "session/gui_archive.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "library/catalogue.h"
#include "library/library_location.h"
#include "platform/clock/local_time.h"
#include "platform/files/utf8_path.h"
#include "platform/ui/user_interface.h"
#include "session/archive.h"
#include "session/archive_index.h"
#include "session/catalogue_archive_index.h"
#include "session/gui_simulator.h"
#include "session/opened_file.h"
#include "session/transfer_commands.h"

namespace {

class StatusReport : public ArchiveReport {
 public:
  explicit StatusReport(const GuiArchive::StatusLine& status) : m_status(status) {}
  void Waiting() override {
    if (m_status)
      m_status(ArchiveWaitingText("Cancel"));
  }
  void DumpStarted(unsigned number) override {
    if (m_status)
      m_status(ArchiveReceivingText(number, "Cancel"));
  }
  void DumpEnded(const ArchiveEntry& entry) override {
    if (m_status)
      m_status(ArchiveEntryText(entry));
    // Entries of other kinds leave the path alone, so a good dump followed by a failed one is
    // still the one shown.
    if (entry.kind == ArchiveEntry::Kind::kReceived)
      lastReceived = entry.path;
  }

  std::string lastReceived;

 private:
  // A reference, not a copy: the function given to Run must outlive the report, which is a local
  // of Run.
  const GuiArchive::StatusLine& m_status;
};

}  // namespace

std::optional<TransferView> GuiArchive::Run(UserInterface& ui, CancelRequest& cancel,
                                            MidiServices* midi, GuiSimulator* simulator,
                                            const StatusLine& status) {
  // The folder used last, or the one the program was started in.
  std::string folder = m_folder;
  if (folder.empty()) {
    std::error_code ec;
    folder = Utf8PathText(std::filesystem::current_path(ec));
  }
  if (!ui.ChooseFolder(folder))
    return std::nullopt;
  // Kept before the library is opened, so the next run offers this folder even when this one stops
  // there.
  m_folder = folder;

  // What arrives goes into the library too: its window, when open, grows with it.
  CatalogueResult opened;
  const std::unique_ptr<Catalogue> catalogue =
      Catalogue::Open(m_libraryPath.empty() ? DefaultLibraryPath() : m_libraryPath,
                      CatalogueAccess::kWrite, opened);
  if (!catalogue) {
    ui.ShowMessage(opened.text);
    return std::nullopt;
  }
  const std::unique_ptr<ArchiveIndex> index = MakeCatalogueArchiveIndex(
      *catalogue, [] { return static_cast<int64_t>(std::time(nullptr)); }, {},
      MakeFolderArchiveIndex(folder));

  ArchiveOptions options;
  options.folder = folder;
  options.index = index.get();
  options.oneProgressWindow = true;
  options.localNow = [] { return LocalTime(std::time(nullptr)); };
  if (simulator) {
    // Must come before Services() and Sampler() are taken: it may rebuild the MIDI stack, and
    // references from the old one would dangle.
    simulator->BeforeTransfer();
    midi = &simulator->Services();
    options.simulated = &simulator->Session().Sampler();
    options.simDumps = simulator->ArchiveDumps();
  }
  StatusReport report(status);
  const ArchiveSummary summary =
      RunArchive(ProgramTransferContext(ui, cancel, midi), options, report);
  const std::string text = ArchiveSummaryText(summary);
  ui.ShowMessage(text);

  TransferView shown;
  if (!report.lastReceived.empty())
    shown = ReadOpenedFile(report.lastReceived);
  else
    shown.view = ProblemViewContent(text);
  shown.statusText = text;
  return shown;
}
