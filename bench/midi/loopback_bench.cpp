// Transfers over the loopback cable to the simulated sampler. Unpaced: round trips per second
// and CPU time per data message. Paced at 31250 baud: wall time over the wire time of the bytes
// exchanged (the pause before a header left out) and CPU time over wall time.
// Usage: midi_loopback_bench [blocks for the paced runs, at least 32]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench/support/bench_times.h"
#include "bench/support/memory_endpoint.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "sim/simulator_session.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "transfer/dump_transfer.h"
#include "transfer/transfer_context.h"

namespace {

struct Run {
  DumpStatus status;
  double wall;
  double cpu;
  uint64_t bytes;  // both ways
};

ScriptedUserInterface g_ui;  // the prompts are answered at once

Run Transfer(SimulatorSession& session, bool send, const SimDump& dump, Clock& clock) {
  CancelRequest cancel;
  TransferContext context(g_ui, clock, cancel);
  context.midi = &session.Services();
  context.midiInDev = g_nMidiInDev;
  context.midiOutDev = g_nMidiOutDev;
  const uint64_t bytesBefore =
      session.Loopback().BytesToHostCount() + session.Loopback().BytesFromHostCount();
  if (!send) {
    session.Sampler().SetDumpToSend(dump);
    session.StartGetWhenHostListens();
  }
  const double wall0 = WallSeconds(), cpu0 = CpuSeconds();
  DumpStatus status;
  {
    MemoryEndpoint file(send ? EndpointRole::kSource : EndpointRole::kDestination, dump);
    CMidiEndpoint midi(send ? EndpointRole::kDestination : EndpointRole::kSource, context);
    status = send ? CDumpTransfer().DoTransfer(&file, &midi, context)
                  : CDumpTransfer().DoTransfer(&midi, &file, context);
  }
  const double wall = WallSeconds() - wall0, cpu = CpuSeconds() - cpu0;
  const uint64_t bytes =
      session.Loopback().BytesToHostCount() + session.Loopback().BytesFromHostCount() - bytesBefore;
  return Run{status, wall, cpu, bytes};
}

bool Unpaced(const char* direction, bool send) {
  FakeClock clock;  // everything happens at once on this cable, so no wait ever sleeps
  SimulatorSession session;
  const SimDump dump = MakeVoiceDump(1023);
  const double messages = 16.0 * dump.header.totalBlocks;
  const double roundTrips = messages + (send ? 2 : 1);
  const Run run = Transfer(session, send, dump, clock);
  std::printf(
      "loopback unpaced %-4s %5.0f blocks: %9.0f round trips/s, %6.2f us CPU per data "
      "message\n",
      direction, static_cast<double>(dump.header.totalBlocks), roundTrips / run.wall,
      run.cpu / messages * 1e6);
  return run.status == DUMP_OK;
}

bool Paced(const char* direction, bool send, uint16_t blocks) {
  SimulatorSession session(SimulatorOptions{true});
  const SimDump dump = MakeVoiceDump(static_cast<uint16_t>(blocks - 1));
  const Run run = Transfer(session, send, dump, DefaultSteadyClock());
  const double pause = send ? MidiTiming{}.headerPauseMs / 1000.0 : 0.0;
  const double wire = static_cast<double>(run.bytes) / 3125.0;
  std::printf(
      "loopback paced   %-4s %5u blocks: wall/wire %.4f (%.2f s over %.2f s of wire), "
      "CPU/wall %.3f%%\n",
      direction, blocks, (run.wall - pause) / wire, run.wall - pause, wire,
      100.0 * run.cpu / run.wall);
  return run.status == DUMP_OK;
}

}  // namespace

int main(int argc, char** argv) {
  long blocks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 32;
  if (blocks < 1 || blocks > 65535)
    blocks = 32;
  bool ok = Unpaced("send", true) && Unpaced("get", false);
  ok = Paced("send", true, static_cast<uint16_t>(blocks)) &&
       Paced("get", false, static_cast<uint16_t>(blocks)) && ok;
  if (!ok) {
    std::fprintf(stderr, "a transfer failed\n");
    for (const std::string& m : g_ui.Messages())
      std::fprintf(stderr, "  %s\n", m.c_str());
  }
  return ok ? 0 : 1;
}
