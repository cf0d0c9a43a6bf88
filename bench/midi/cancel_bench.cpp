// How soon a cancel ends a paced transfer over the loopback cable to the simulated sampler: the
// time from the request (made from another thread, as the Cancel button's or a signal's) to the
// transfer's return, for Gets and Sends cancelled at many points, against the 100 ms goal; and
// the CPU time used while the transfer waited.
// Usage: midi_cancel_bench [cancels of each kind, default 12]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/support/bench_times.h"
#include "bench/support/memory_endpoint.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/discard_status.h"
#include "sim/simulator_session.h"
#include "tests/support/scripted_ui.h"
#include "transfer/dump_transfer.h"

namespace {

constexpr double kGoalSeconds = 0.100;

struct Result {
  double latency;  // request to return
  double cpuOverWall;
  bool cancelled;
};

ScriptedUserInterface g_ui;  // the prompts are answered at once

Result CancelAfter(bool send, int afterMs) {
  CancelRequest cancel;
  SimulatorSession session(SimulatorOptions{true});
  TransferContext context(g_ui, DefaultSteadyClock(), cancel);
  context.midi = &session.Services();
  context.midiInDev = g_nMidiInDev;
  context.midiOutDev = g_nMidiOutDev;
  const SimDump dump = MakeVoiceDump(15);
  if (!send) {
    session.Sampler().SetDumpToSend(dump);
    session.StartGetWhenHostListens();
  }
  double requestedAt = 0;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    requestedAt = WallSeconds();
    cancel.Request();
  });
  const double wall0 = WallSeconds(), cpu0 = CpuSeconds();
  CDumpTransfer transfer;
  {
    MemoryEndpoint file(send ? EndpointRole::kSource : EndpointRole::kDestination, dump);
    CMidiEndpoint midi(send ? EndpointRole::kDestination : EndpointRole::kSource, context);
    // A transfer that was cancelled fails; whether it was cancelled, which is what is measured
    // here, is in its outcome.
    DiscardStatus(send ? transfer.DoTransfer(&file, &midi, context)
                       : transfer.DoTransfer(&midi, &file, context));
  }
  const double returnedAt = WallSeconds();
  const double cpu = CpuSeconds() - cpu0;
  canceller.join();
  return {returnedAt - requestedAt, cpu / (returnedAt - wall0), transfer.LastOutcome().cancelled};
}

void Report(const char* kind, bool send, int runs) {
  std::vector<double> latencies;
  double cpu = 0;
  int cancelled = 0;
  for (int i = 0; i < runs; ++i) {
    // Spread over the header pause, the header and the first blocks.
    const Result r = CancelAfter(send, 150 + i * 397 % 3000);
    latencies.push_back(r.latency);
    cpu += r.cpuOverWall;
    cancelled += r.cancelled ? 1 : 0;
  }
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies[latencies.size() / 2];
  const double worst = latencies.back();
  std::printf(
      "cancel %-4s %2d runs (%2d cancelled): median %.2f ms, worst %.2f ms, worst/goal %.4f, "
      "CPU/wall %.3f%%\n",
      kind, runs, cancelled, median * 1e3, worst * 1e3, worst / kGoalSeconds, 100.0 * cpu / runs);
}

}  // namespace

int main(int argc, char** argv) {
  long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 12;
  if (runs < 1 || runs > 1000)
    runs = 12;
  Report("get", false, static_cast<int>(runs));
  Report("send", true, static_cast<int>(runs));
  return 0;
}
