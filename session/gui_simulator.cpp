#include "session/gui_simulator.h"

#include "session/midi_log.h"
#include "transfer/dump_transfer.h"

namespace {
// The longest a finished Send may take to reach the far end of a paced cable.
constexpr uint64_t kSettleMs = 2000;
}  // namespace

GuiSimulator::GuiSimulator(SimulatorOptions options, MidiLogFile* log)
    : m_options(options), m_log(log), m_held(std::make_shared<const SimDump>(MakeVoiceDump())) {
  // Only the last Send's blocks, the ones the next Get sends, and in a temporary file: held in
  // memory, a long voice sent again and again grew the GUI by its size at every Send.
  m_options.keepsLastReceivedInFile = true;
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
  m_held = std::make_shared<const SimDump>(std::move(dump));
  Session().Sampler().SetDumpToSend(m_held);
}

std::vector<SimDump> GuiSimulator::ArchiveDumps() const {
  std::vector<SimDump> dumps = {*m_held};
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
  SimulatedSampler& sampler = Session().Sampler();
  sampler.WaitUntilIdle(kSettleMs);
  // Like the sampler's memory: what it was sent last is what it sends next. Handed over, not
  // copied: the dump held before goes now.
  if (sampler.ReceivedHeaders().size() > m_receivedBefore)
    if (std::shared_ptr<const SimDump> last = sampler.LastReceived()) {
      m_held = std::move(last);
      sampler.SetDumpToSend(m_held);
    }
}
