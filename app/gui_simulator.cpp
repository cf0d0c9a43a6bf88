#include "app/gui_simulator.h"

#include "platform/midi/buffered_midi_services.h"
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

GuiSimulator::~GuiSimulator() {
  m_installed.reset();
  m_loggedServices.reset();
  m_logging.reset();
}

void GuiSimulator::StartSession() {
  m_installed.reset();
  m_loggedServices.reset();
  m_logging.reset();
  m_session.reset();
  m_session = std::make_unique<SimulatorSession>(m_options);
  m_session->Sampler().SetDumpToSend(m_held);
  if (!m_log) {
    m_installed.emplace(&m_session->Services());
    return;
  }
  m_logging = std::make_unique<LoggingMidiBackend>(m_session->Loopback().Backend(), *m_log);
  m_loggedServices = std::make_unique<BufferedMidiServices>(*m_logging);
  m_installed.emplace(m_loggedServices.get());
}

void GuiSimulator::SetDumpToSend(SimDump dump) {
  m_held = std::move(dump);
  m_session->Sampler().SetDumpToSend(m_held);
}

void GuiSimulator::BeforeTransfer(int16_t direction) {
  // A transfer that was cancelled or failed part-way leaves the sampler in the middle of its
  // exchange; a fresh one stands in, as after switching the sampler off and on.
  if (!m_session->Sampler().Idle())
    StartSession();
  m_receivedBefore = m_session->Sampler().ReceivedDumps().size();
  if (direction != kDirectionSend)
    m_panel = std::make_unique<SimulatedPanelUser>(m_session->Sampler());
}

void GuiSimulator::AfterTransfer(int16_t direction, DumpStatus result) {
  m_panel.reset();
  if (direction != kDirectionSend || result != DUMP_OK)
    return;
  m_session->Sampler().WaitUntilIdle(kSettleMs);
  const std::vector<SimDump> received = m_session->Sampler().ReceivedDumps();
  // Like the sampler's memory: what it was sent last is what it sends next.
  if (received.size() > m_receivedBefore)
    SetDumpToSend(received.back());
}
