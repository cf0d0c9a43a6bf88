#include "session/gui_simulator.h"

#include "session/midi_log.h"
#include "transfer/dump_transfer.h"

namespace {
// The longest a finished Send may take to reach the far end of a paced cable.
constexpr uint64_t kSettleMs = 2000;
}  // namespace

GuiSimulator::GuiSimulator(SimulatorOptions options, MidiLogFile* log)
    : m_options(options), m_log(log), m_held(MakeVoiceDump()) {
  StartSession();
}

GuiSimulator::~GuiSimulator() = default;

void GuiSimulator::StartSession() {
  m_stack.reset();
  MidiStackOptions options;
  options.simulator = true;
  options.simulatorOptions = m_options;
  if (m_log)
    options.layer = [log = m_log](MidiBackend& backend) -> std::unique_ptr<MidiBackend> {
      return std::make_unique<LoggingMidiBackend>(backend, *log);
    };
  m_stack = MidiStack::Build(std::move(options));
  Session().Sampler().SetDumpToSend(m_held);
}

void GuiSimulator::SetDumpToSend(SimDump dump) {
  m_held = std::move(dump);
  Session().Sampler().SetDumpToSend(m_held);
}

std::vector<SimDump> GuiSimulator::ArchiveDumps() const {
  std::vector<SimDump> dumps = {m_held};
  dumps.insert(dumps.end(), m_followers.begin(), m_followers.end());
  return dumps;
}

void GuiSimulator::BeforeTransfer() {
  // A transfer that was cancelled or failed part-way leaves the sampler in the middle of its
  // exchange; a fresh one stands in, as after switching the sampler off and on.
  if (!Session().Sampler().Idle())
    StartSession();
  m_receivedBefore = Session().Sampler().ReceivedHeaders().size();
}

void GuiSimulator::AfterTransfer(TransferDirection direction, DumpStatus result) {
  if (direction != kDirectionSend || result != DUMP_OK)
    return;
  Session().Sampler().WaitUntilIdle(kSettleMs);
  const std::vector<SimDump> received = Session().Sampler().ReceivedDumps();
  // Like the sampler's memory: what it was sent last is what it sends next.
  if (received.size() > m_receivedBefore)
    SetDumpToSend(received.back());
}
