#include "session/archive.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "files/file_endpoint.h"
#include "files/file_naming.h"
#include "files/sha256.h"
#include "files/voice_params.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/discard_status.h"
#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"
#include "platform/ui/user_interface_in_front.h"
#include "session/archive_index.h"
#include "session/archive_name.h"
#include "session/transfer_outcome.h"
#include "sim/simulated_panel_user.h"

namespace {

// In front of the front end's user interface for the whole archive: the sampler's prompt once,
// the save dialog answered with the name the dump's content gave, and (for a GUI) one progress
// window that stays up between dumps, so that its Cancel stops the archive while it waits.
class ArchiveUi : public UserInterfaceInFront {
 public:
  ArchiveUi(UserInterface& shown, bool oneWindow)
      : UserInterfaceInFront(shown), m_oneWindow(oneWindow) {}

  void Show(const UserMessage& message) override {
    if (message.kind == MessageKind::kGetPrompt) {
      if (m_promptShown)
        return;
      m_promptShown = true;
    }
    UserInterfaceInFront::Show(message);
  }
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    if (kind != FileDialogKind::kSave)
      return UserInterfaceInFront::ChooseFile(kind, path);
    path = m_answer;
    return true;
  }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    if (!m_oneWindow || !OneWindow())
      return UserInterfaceInFront::CreateProgressWindow();
    return std::make_unique<SharedWindow>(*m_window);
  }

  void SetAnswer(std::string path) { m_answer = std::move(path); }
  // The one window, between dumps: empty, and saying what it waits for.
  void ShowWaiting(const std::string& line) {
    if (!m_oneWindow || !OneWindow())
      return;
    m_window->SetRange(1);
    m_window->SetPos(0);
    m_window->SetLine(line);
  }

 private:
  // A dump's view of the one window; the window goes back to empty when the dump is over.
  class SharedWindow : public ProgressWindow {
   public:
    explicit SharedWindow(ProgressWindow& window) : m_window(window) {}
    void SetRange(uint16_t upper) override { m_window.SetRange(upper); }
    void Show() override { m_window.Show(); }
    void SetPos(int pos) override { m_window.SetPos(pos); }
    void SetLine(const std::string& line) override { m_window.SetLine(line); }

   private:
    ProgressWindow& m_window;
  };

  // Made once the prompt has been answered, so that the window the prompt leaves active does not
  // come up over it.
  ProgressWindow* OneWindow() {
    if (!m_window && !m_windowTried) {
      m_windowTried = true;
      m_window = Shown().CreateProgressWindow();
      if (m_window) {
        m_window->SetRange(1);
        m_window->SetPos(0);
        m_window->Show();
      }
    }
    return m_window.get();
  }

  const bool m_oneWindow;
  bool m_windowTried = false;
  bool m_promptShown = false;
  std::string m_answer;
  std::unique_ptr<ProgressWindow> m_window;
};

// The MIDI endpoint's own prompt before each header: the archive shows one before each wait
// instead, once the devices are open.
class WithoutGetPrompt : public UserInterfaceInFront {
 public:
  using UserInterfaceInFront::UserInterfaceInFront;
  void Show(const UserMessage& message) override {
    if (message.kind != MessageKind::kGetPrompt)
      UserInterfaceInFront::Show(message);
  }
};

// The sampler as the source of one dump after another, on devices opened once.
class ArchiveSource : public CDumpEndpoint {
 public:
  ArchiveSource(CMidiEndpoint& midi, const TransferContext& shown, ArchiveUi& ui,
                ArchiveReport& report)
      : CDumpEndpoint(EndpointRole::kSource),
        m_midi(midi),
        m_shown(shown),
        m_ui(ui),
        m_report(report) {}

  void SetDeadline(uint64_t deadlineMs) { m_deadlineMs = deadlineMs; }
  bool OpenFailed() const { return m_openStatus != DUMP_OK; }
  // The last ReadHeader found no dump: the user stopped the wait, or the deadline passed.
  bool StoppedWaiting() const { return m_stoppedWaiting; }

  DumpStatus Open() override {
    if (!m_opened) {
      m_opened = true;
      m_openStatus = m_midi.Open();
    }
    return m_openStatus;
  }
  DumpStatus ReadHeader(DumpHeader* header) override {
    m_shown.Ui().Show(UserMessage(MessageKind::kGetPrompt, kGetPromptText));
    m_report.Waiting();
    m_ui.ShowWaiting(ArchiveWaitingText("Cancel"));
    m_stoppedWaiting = !m_midi.WaitForHeaderStart(m_deadlineMs);
    if (m_stoppedWaiting)
      return DUMP_FAILED;
    m_report.DumpStarted(++m_started);
    return m_midi.ReadHeader(header);
  }
  DumpStatus ReadBlock(DumpBlock* block) override { return m_midi.ReadBlock(block); }
  DumpStatus Close() override { return m_midi.Close(); }
  DumpStatus WriteHeader(DumpHeader) override { return DUMP_FAILED; }
  DumpStatus WriteBlock(DumpBlock*) override { return DUMP_FAILED; }

 private:
  CMidiEndpoint& m_midi;
  const TransferContext& m_shown;
  ArchiveUi& m_ui;
  ArchiveReport& m_report;
  unsigned m_started = 0;
  bool m_opened = false;
  DumpStatus m_openStatus = DUMP_OK;
  uint64_t m_deadlineMs = kNoDeadline;
  bool m_stoppedWaiting = false;
};

// A file of the archive's folder as the destination of one dump: a Get's file endpoint, made
// once the name is known (a voice's name is in its first block), and not put in place when the
// folder holds the same bytes already.
class ArchiveDestination : public CDumpEndpoint {
 public:
  ArchiveDestination(const TransferContext& shown, ArchiveUi& ui, const ArchiveOptions& options,
                     ArchiveIndex& index)
      : CDumpEndpoint(EndpointRole::kDestination),
        m_shown(shown),
        m_ui(ui),
        m_options(options),
        m_index(index) {}

  const std::string& Placed() const { return m_placed; }
  const std::string& DuplicateOf() const { return m_duplicateOf; }
  const std::string& IndexProblem() const { return m_indexProblem; }
  std::string Path() const { return m_file ? m_file->Path() : std::string(); }
  // What arrived, kept in the partial file, when the dump did not end well; asked before the
  // endpoint goes.
  std::string KeptPartial() const { return m_file ? m_file->KeptPartialPath() : std::string(); }

  DumpStatus Open() override { return DUMP_OK; }
  DumpStatus WriteHeader(DumpHeader header) override {
    m_header = header;
    m_arrived = m_options.localNow ? m_options.localNow() : std::tm{};
    if (header.dataType == kDataTypeVoice && header.totalBlocks > 0)
      return DUMP_OK;
    return OpenFile(KindFileStem(header.dataType, m_arrived));
  }
  DumpStatus WriteBlock(DumpBlock* block) override {
    if (!m_file) {
      const DumpStatus status =
          OpenFile(VoiceFileStem(block->bytes.data() + voice_offset::kName, kVoiceNameSize));
      if (status != DUMP_OK)
        return status;
    }
    return m_file->WriteBlock(block);
  }
  DumpStatus Close() override {
    if (!m_file)
      return DUMP_FAILED;
    const std::string partial = m_file->KeptPartialPath();
    Sha256Digest digest{};
    int error = 0;
    const bool hashed = !partial.empty() && Sha256OfFile(partial, digest, error);
    if (hashed && !m_options.keepDuplicates) {
      if (std::string held = m_index.FindByHash(digest); !held.empty()) {
        m_duplicateOf = std::move(held);
        // Closed first: a file that is still open cannot be removed on every system.
        m_file.reset();
        // Best effort: a partial file left behind is never taken for a dump.
        DiscardStatus(RemoveFile(partial));
        return DUMP_OK;
      }
    }
    // The name was free when the dump began; a file put there since is not replaced.
    if (SomethingIsAt(m_file->Path())) {
      m_shown.Ui().ShowNote("\"" + m_file->Path() +
                            "\" appeared while the dump arrived and was left as it was.");
      return DUMP_FAILED;
    }
    if (const DumpStatus status = m_file->Close(); status != DUMP_OK)
      return status;
    m_placed = m_file->Path();
    if (hashed)
      m_index.Add(m_placed, digest, m_indexProblem);
    return DUMP_OK;
  }
  DumpStatus ReadHeader(DumpHeader*) override { return DUMP_FAILED; }
  DumpStatus ReadBlock(DumpBlock*) override { return DUMP_FAILED; }

 private:
  DumpStatus OpenFile(const std::string& stem) {
    m_ui.SetAnswer(FreeArchivePath(m_options.folder, stem, ArchiveExtension(m_header.dataType)));
    m_file = std::make_unique<CFileEndpoint>(EndpointRole::kDestination, m_shown);
    if (const DumpStatus status = m_file->Open(); status != DUMP_OK)
      return DUMP_FAILED;
    return m_file->WriteHeader(m_header);
  }

  const TransferContext& m_shown;
  ArchiveUi& m_ui;
  const ArchiveOptions& m_options;
  ArchiveIndex& m_index;
  DumpHeader m_header{};
  std::tm m_arrived{};
  std::unique_ptr<CFileEndpoint> m_file;
  std::string m_placed;
  std::string m_duplicateOf;
  std::string m_indexProblem;
};

uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(Utf8Path(path), ec);
  return ec ? 0 : static_cast<uint64_t>(size);
}

}  // namespace

ArchiveSummary RunArchive(const TransferContext& context, const ArchiveOptions& options,
                          ArchiveReport& report) {
  Clock& clock = context.clock;
  const uint64_t startMs = clock.NowMs();
  ArchiveSummary summary;
  std::unique_ptr<ArchiveIndex> ownIndex;
  ArchiveIndex* index = options.index;
  if (!index) {
    ownIndex = MakeFolderArchiveIndex(options.folder);
    index = ownIndex.get();
  }

  ArchiveUi archiveUi(context.Ui(), options.oneProgressWindow);
  std::optional<SimulatedPanelUser> panel;
  if (options.simulated)
    panel.emplace(*options.simulated, archiveUi, options.simDumps);
  UserInterface& shownUi = panel ? static_cast<UserInterface&>(*panel) : archiveUi;
  const TransferContext shown(context, shownUi);
  WithoutGetPrompt midiUi(shownUi);
  const TransferContext midiContext(context, midiUi);
  CMidiEndpoint midi(EndpointRole::kSource, midiContext);
  ArchiveSource source(midi, shown, archiveUi, report);

  uint64_t lastDumpMs = startMs;
  for (unsigned n = 0; options.count == 0 || n < options.count; ++n) {
    source.SetDeadline(options.idleMs > 0 ? lastDumpMs + options.idleMs : kNoDeadline);
    ArchiveEntry entry;
    {
      ArchiveDestination destination(shown, archiveUi, options, *index);
      CDumpTransfer transfer;
      const DumpStatus result = transfer.DoTransfer(&source, &destination, shown);
      entry.outcome = transfer.LastOutcome();
      entry.outcome.get = true;
      entry.outcome.path = destination.Path();
      entry.outcome.keptPartial = destination.KeptPartial();
      entry.indexProblem = destination.IndexProblem();
      if (source.OpenFailed()) {
        summary.deviceFailed = true;
        break;
      }
      if (source.StoppedWaiting()) {
        summary.cancelled = context.cancel.Requested();
        summary.idle = !summary.cancelled;
        break;
      }
      if (result == DUMP_OK && !destination.DuplicateOf().empty()) {
        entry.kind = ArchiveEntry::Kind::kDuplicate;
        entry.path = destination.DuplicateOf();
      } else if (result == DUMP_OK && !destination.Placed().empty()) {
        entry.kind = ArchiveEntry::Kind::kReceived;
        entry.path = destination.Placed();
      } else {
        entry.kind = ArchiveEntry::Kind::kFailed;
      }
    }
    entry.bytes = entry.kind == ArchiveEntry::Kind::kFailed ? 0 : FileSize(entry.path);
    switch (entry.kind) {
      case ArchiveEntry::Kind::kReceived:
        ++summary.received;
        summary.bytes += entry.bytes;
        break;
      case ArchiveEntry::Kind::kDuplicate:
        ++summary.duplicates;
        break;
      case ArchiveEntry::Kind::kFailed:
        ++summary.failed;
        break;
    }
    report.DumpEnded(entry);
    lastDumpMs = clock.NowMs();
    if (entry.outcome.cancelled) {
      summary.cancelled = true;
      break;
    }
    // Nothing more will come from a device that went away.
    if (midi.InputLost()) {
      summary.deviceFailed = true;
      break;
    }
  }
  summary.elapsedMs = clock.NowMs() - startMs;
  return summary;
}

std::string ArchiveWaitingText(const std::string& howToStop) {
  return "waiting for the next dump (" + howToStop + " to stop)";
}

std::string ArchiveReceivingText(unsigned number, const std::string& howToStop) {
  return "receiving dump " + std::to_string(number) + " (" + howToStop + " to stop)";
}

std::string ArchiveEntryText(const ArchiveEntry& entry) {
  switch (entry.kind) {
    case ArchiveEntry::Kind::kReceived:
      return OutcomeText(entry.outcome);
    case ArchiveEntry::Kind::kDuplicate:
      return "Already held in \"" + entry.path + "\": not written again.";
    case ArchiveEntry::Kind::kFailed:
      break;
  }
  const std::string text = OutcomeText(entry.outcome);
  return text.empty() ? "Failed: nothing received." : text;
}

std::string ArchiveSummaryText(const ArchiveSummary& summary) {
  const uint64_t seconds = summary.elapsedMs / 1000;
  char time[32];
  if (seconds >= 3600)
    std::snprintf(time, sizeof time, "%llu:%02llu:%02llu",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60));
  else
    std::snprintf(time, sizeof time, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
  return "Archive: " + std::to_string(summary.received) + " received, " +
         std::to_string(summary.duplicates) +
         (summary.duplicates == 1 ? " duplicate, " : " duplicates, ") +
         std::to_string(summary.failed) + " failed; " + std::to_string(summary.bytes) +
         " bytes in " + time + ".";
}
