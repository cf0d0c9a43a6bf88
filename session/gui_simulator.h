// The simulated sampler behind the GUI's --simulator: it holds a made-up voice for a Get and keeps
// what a Send gave it for the next Get, as the sampler's memory does: the last dump sent, one
// dump held however many are sent. Its MIDI stack is built like every front end's
// (session/midi_stack.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "session/midi_stack.h"
#include "sim/simulator_session.h"
#include "transfer/dump_status.h"
#include "transfer/dump_transfer.h"

class MidiLogFile;

class GuiSimulator {
 public:
  // With a log (--log), every message to and from the simulated sampler goes into it; not owned.
  explicit GuiSimulator(SimulatorOptions options = {}, MidiLogFile* log = nullptr);
  ~GuiSimulator();
  GuiSimulator(const GuiSimulator&) = delete;
  GuiSimulator& operator=(const GuiSimulator&) = delete;

  SimulatorSession& Session() { return *m_stack->Simulator(); }
  // The MIDI services of the stack that ends at the sampler, for the GUI's transfers.
  MidiServices& Services() { return *m_stack; }
  // What the sampler sends at the next Get (a made-up voice to begin with).
  void SetDumpToSend(SimDump dump);
  // What it sends to an archive, one after another: the dump it holds, then the ones that follow
  // it (a made-up bank, full dump and effect, unless others were given).
  std::vector<SimDump> ArchiveDumps() const;
  // The dumps an archive gets after the one the sampler holds (the run's further --sim-dumps).
  void SetArchiveFollowers(std::vector<SimDump> dumps) { m_followers = std::move(dumps); }

  // A fresh sampler when the last one was left part-way; the sampler for the transfer's command
  // (its panel user starts a Get) is Session().Sampler() after this.
  void BeforeTransfer();
  void AfterTransfer(TransferDirection direction, DumpStatus result);

 private:
  void StartSession();

  SimulatorOptions m_options;
  MidiLogFile* m_log = nullptr;
  // The MIDI stack that ends at the simulated sampler.
  std::unique_ptr<MidiStack> m_stack;
  // Shared with the sampler, which sends it at the next Get; never copied.
  std::shared_ptr<const SimDump> m_held;
  std::vector<SimDump> m_followers = {MakeBankDump(), MakeFullDump(), MakeEffectDump()};
  size_t m_receivedBefore = 0;
};
