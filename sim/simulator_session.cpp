/*
 * Joins the simulated sampler and the loopback cable through one object that is the far end of
 * both. Host bytes come out of the loopback into the sampler, and its answers go back the same
 * way. Arming a Get only sets a flag, which the next input start uses up.
 */
#include "sim/simulator_session.h"

#include <atomic>

class SimulatorSession::Wiring : public LoopbackPeer, public SamplerLink {
 public:
  explicit Wiring(SimulatorOptions options)
      : sampler(this), loopback(LoopbackOptions{options.paced}) {
    loopback.SetPeer(this);
    sampler.SetKeepsReceivedBlocks(options.keepsReceivedBlocks);
    sampler.SetKeepsLastReceivedInFile(options.keepsLastReceivedInFile);
  }

  void OnBytesFromHost(const uint8_t* data, size_t size) override {
    sampler.OnBytesFromHost(data, size);
  }
  void OnHostInputStarted() override {
    // exchange reads and clears the flag in one step, so one arming gives one StartGet however
    // often input starts.
    if (startGetArmed.exchange(false))
      sampler.StartGet();
  }
  void SendToHost(const uint8_t* data, size_t size) override { loopback.SendToHost(data, size); }

  // The cable goes first (its delivery thread calls into the sampler), so it is declared last.
  SimulatedSampler sampler;
  LoopbackMidiServices loopback;
  std::atomic<bool> startGetArmed{false};
};

// The initialisers save both globals before the body overwrites them.
SimulatorSession::SimulatorSession(SimulatorOptions options)
    : m_wiring(std::make_unique<Wiring>(options)),
      m_inBefore(g_nMidiInDev),
      m_outBefore(g_nMidiOutDev) {
  g_nMidiInDev = 0;
  g_nMidiOutDev = 0;
}

SimulatorSession::~SimulatorSession() {
  g_nMidiInDev = m_inBefore;
  g_nMidiOutDev = m_outBefore;
}

MidiServices& SimulatorSession::Services() {
  return m_wiring->loopback;
}

LoopbackMidiServices& SimulatorSession::Loopback() {
  return m_wiring->loopback;
}

SimulatedSampler& SimulatorSession::Sampler() {
  return m_wiring->sampler;
}

void SimulatorSession::StartGetWhenHostListens() {
  m_wiring->startGetArmed = true;
}
