// The round trip of one data message over JACK: a 136-byte data message and its 7-byte
// acknowledgement between CMidiEndpoint on the system MIDI backends and fz1-sim, a separate
// process, through a private jackd on the dummy driver. Both directions; the time per data message
// is set against the wire time of the 143 bytes at 31250 baud, and the program's CPU time against
// the wall time (its waits sleep), and against that of the same client open and idle.
// Usage: midi_jack_bench [blocks, 16 data messages each] [JACK period in frames at 48 kHz]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "bench/support/bench_times.h"
#include "midi/midi_endpoint.h"
#include "midi/midi_port.h"
#include "platform/clock/cancel_request.h"
#include "platform/midi/system_midi_backends.h"
#include "settings/device_selection.h"
#include "sim/simulated_sampler.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/system_midi_stack.h"
#include "transfer/transfer_context.h"

namespace {

constexpr double kWireMsPerByte = 0.32;  // 10 bits a byte at 31250 baud
constexpr int kRoundTripBytes = 136 + 7;
constexpr int kLineTimeoutMs = 20000;

int32_t IndexOf(MidiServices& services, bool input, const std::string& part) {
  uint32_t count = input ? services.InGetNumDevs() : services.OutGetNumDevs();
  for (uint32_t id = 0; id < count; ++id) {
    std::string name;
    const MidiResult named =
        input ? services.InGetDevName(id, name) : services.OutGetDevName(id, name);
    if (named == MIDI_NOERROR && name.find(part) != std::string::npos)
      return static_cast<int32_t>(id);
  }
  return -1;
}

bool Fail(const char* what) {
  std::fprintf(stderr, "midi_jack_bench: %s\n", what);
  return false;
}

// CPU seconds per second of the last transfer timed, set against an idle client.
double g_transferCpuPerSecond = 0;

void Report(const char* direction, int messages, double wall, double cpu) {
  g_transferCpuPerSecond = cpu / wall;
  double perMessageMs = wall * 1000 / messages;
  double wireMs = kRoundTripBytes * kWireMsPerByte;
  std::printf(
      "%s: %d data messages in %.3f s: %.2f ms each, against %.2f ms on the wire: ratio %.3f; "
      "CPU time over wall time %.3f\n",
      direction, messages, wall, perMessageMs, wireMs, perMessageMs / wireMs, cpu / wall);
}

// The host sends: each data message goes out and waits for the sampler's acknowledgement.
bool TimeSend(const TransferContext& context, const SimDump& voice) {
  CMidiEndpoint destination(EndpointRole::kDestination, context);
  if (destination.Open() != DUMP_OK || destination.WriteHeader(voice.header) != DUMP_OK)
    return Fail("send: the header did not get through");
  double wall0 = WallSeconds(), cpu0 = CpuSeconds();
  for (const DumpBlock& original : voice.blocks) {
    DumpBlock block = original;
    if (destination.WriteBlock(&block) != DUMP_OK)
      return Fail("send: a block did not get through");
  }
  double wall = WallSeconds() - wall0, cpu = CpuSeconds() - cpu0;
  if (destination.Close() != DUMP_OK)
    return Fail("send: the end did not get through");
  Report("send", static_cast<int>(voice.blocks.size()) * kDataMessagesPerBlock, wall, cpu);
  return true;
}

// The sampler sends: each data message is read, checked and acknowledged.
bool TimeGet(const TransferContext& context, ChildProcess& sim) {
  CMidiEndpoint source(EndpointRole::kSource, context);
  if (source.Open() != DUMP_OK)
    return Fail("get: the devices did not open");
  sim.WriteLine("get");
  DumpHeader header;
  if (source.ReadHeader(&header) != DUMP_OK)
    return Fail("get: no header came");
  double wall0 = WallSeconds(), cpu0 = CpuSeconds();
  for (uint16_t b = 0; b < header.totalBlocks; ++b) {
    DumpBlock block;
    if (source.ReadBlock(&block) != DUMP_OK)
      return Fail("get: a block did not come");
  }
  double wall = WallSeconds() - wall0, cpu = CpuSeconds() - cpu0;
  if (source.Close() != DUMP_OK)
    return Fail("get: the end did not come");
  Report("get", header.totalBlocks * kDataMessagesPerBlock, wall, cpu);
  return true;
}

// The devices open (one JACK client, both ports connected) and nothing sent: what the client
// costs each process cycle, set against the CPU per second of the transfers.
bool TimeIdle(const TransferContext& context, double transferCpuPerSecond) {
  CMidiPort port(context);
  if (port.OpenDevices() != kPortOk)
    return Fail("idle: the devices did not open");
  const double wall0 = WallSeconds(), cpu0 = CpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double wall = WallSeconds() - wall0, cpu = CpuSeconds() - cpu0;
  const double idle = cpu / wall;
  std::printf(
      "idle client: CPU time over wall time %.4f; a transfer's %.4f is %.1f times the idle "
      "client's\n",
      idle, transferCpuPerSecond, idle > 0 ? transferCpuPerSecond / idle : 0.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int blocks = argc > 1 ? std::atoi(argv[1]) : 32;
  unsigned period = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 128;
  if (blocks < 2 || period < 32) {
    std::fprintf(stderr, "usage: midi_jack_bench [blocks >= 2] [period frames >= 32]\n");
    return 2;
  }

  JackServer server;
  std::string error;
  if (!server.Start(error, period)) {
    std::fprintf(stderr, "midi_jack_bench: %s\n", error.c_str());
    return 1;
  }
  ChildProcess sim;
  if (!sim.Start({Fz1SimPath(), "--name", "fz1-sim", "--make", "voice", "--voice-blocks",
                  std::to_string(blocks - 1)},
                 "", error) ||
      !sim.WaitForLine("ready", kLineTimeoutMs)) {
    std::fprintf(stderr, "midi_jack_bench: fz1-sim did not start %s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<MidiServices> services = SystemMidiStack();
  int32_t in = IndexOf(*services, true, "fz1-sim:out");
  int32_t out = IndexOf(*services, false, "fz1-sim:in");
  if (in < 0 || out < 0) {
    std::fprintf(stderr, "midi_jack_bench: fz1-sim's ports are not listed\n");
    return 1;
  }
  ScriptedUserInterface ui;  // the prompts are answered at once
  CancelRequest cancel;
  TransferContext context(ui, DefaultSteadyClock(), cancel);
  context.midi = services.get();
  context.midiInDev = static_cast<int16_t>(in);
  context.midiOutDev = static_cast<int16_t>(out);
  context.timing = MidiTiming{5000, 0};

  std::printf("JACK dummy driver, period %u frames at 48 kHz (%.2f ms); fz1-sim unpaced\n", period,
              period * 1000.0 / 48000);
  bool ok = TimeSend(context, MakeVoiceDump(static_cast<uint16_t>(blocks - 1)));
  const double sendCpu = g_transferCpuPerSecond;
  ok = ok && TimeGet(context, sim);
  const double getCpu = g_transferCpuPerSecond;
  ok = ok && TimeIdle(context, std::max(sendCpu, getCpu));
  return ok ? 0 : 1;
}
