// The receiving side of a Get under libFuzzer: arbitrary bytes from the sampler's end of the
// loopback cable, read as header, blocks and end, on a fake clock. Aborts if a read waits past
// the time limit more than once or if anything but the protocol's own texts is shown.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/discard_status.h"
#include "platform/midi/loopback_backend.h"
#include "settings/device_selection.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "transfer/dump_header.h"
#include "transfer/transfer_context.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "midi receive: %s\n", what);
  std::abort();
}

}  // namespace

// The first byte chooses how the rest arrives: in pieces of 1 to 64 bytes, one piece whenever
// the program waits for a buffer; with its top bit set, each piece also hands back the buffer
// it left unfinished, as a service that gives up on a message would.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const size_t piece = (data[0] & 0x3F) + 1;
  const bool handBackPartial = (data[0] & 0x80) != 0;
  const uint8_t* next = data + 1;
  const uint8_t* const end = data + size;

  FakeClock clock;
  ScriptedUserInterface ui;
  CancelRequest cancel;
  LoopbackMidiServices cable;
  TransferContext context(ui, clock, cancel);
  context.midi = &cable;
  context.midiInDev = 0;
  context.midiOutDev = 0;
  clock.onSleep = [&](uint64_t) {
    if (next == end)
      return;
    const size_t n = std::min<size_t>(piece, static_cast<size_t>(end - next));
    cable.SendToHost(next, n);
    next += n;
    if (handBackPartial)
      cable.HandBackPartialBuffer();
  };

  const uint64_t start = clock.Now();
  {
    CMidiEndpoint source(EndpointRole::kSource, context);
    if (source.Open() != DUMP_OK)
      Fault("the loopback did not open");
    DumpHeader header{};
    if (source.ReadHeader(&header) == DUMP_OK) {
      bool ok = true;
      for (uint32_t i = 0; ok && i < header.totalBlocks; ++i)
        ok = source.ReadBlock(&g_transferBlock) == DUMP_OK;
      // Only how long the endpoint waits and that it survives the bytes are checked here: what
      // the end message came to does not matter.
      if (ok)
        DiscardStatus(source.Close());
    }
  }

  // The transfer ends at its first failure, so the time limit runs out at most once.
  if (clock.Now() - start > context.timing.receiveTimeoutMs)
    Fault("waited past the time limit more than once");
  static const std::set<std::string> kTexts = {
      kGetPromptText, "Time out, try again", kUnexpectedMessageText, kTransferProblemText,
      kDataErrorText, kChecksumErrorText,    "MIDI in DATA Waiting!"};
  for (const std::string& text : ui.Messages())
    if (!kTexts.count(text))
      Fault(("unexpected text: " + text).c_str());
  return 0;
}
