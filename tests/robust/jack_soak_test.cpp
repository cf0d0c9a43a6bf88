// A long run of the GUI's code path: hundreds of transfers in a row, in one process, through
// StartTransfer and the RtMidi backend to fz1-sim on a private JACK server. Each one opens and
// releases both MIDI devices and a file; afterwards the process holds no more descriptors and
// no more memory than after the first few.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "midi/midi_endpoint.h"
#include "platform/midi/system_midi_backends.h"
#include "session/start_transfer.h"
#include "settings/device_selection.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/e2e/open_resources.h"
#include "tests/robust/process_figures.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/system_midi_stack.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"
#include "transfer/transfer_context.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAMBLO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBLO_ASAN 1
#endif
#endif

namespace {

constexpr int kWarmUpPairs = 5;
constexpr int kMeasuredPairs = 100;  // a Get and a Send each: 200 transfers
constexpr int kSimLineMs = 10000;
// Allocator caches and the JACK library's own tables may move a little; a leak of one block
// per transfer (a device, a buffer, a file stream) would be far above this.
constexpr size_t kResidentSlackBytes = 256 * 1024;
// The fixture keeps every line fz1-sim prints (about 100 bytes a transfer); a leak of a few
// hundred bytes a transfer still shows above this.
constexpr size_t kHeapSlackBytes = 64 * 1024;

// The user at the sampler presses SAVE EXEC as soon as the program says so.
class SamplerUser : public ScriptedUserInterface {
 public:
  explicit SamplerUser(ChildProcess& sim) : m_sim(sim) {}
  void Show(const UserMessage& message) override {
    ScriptedUserInterface::Show(message);
    if (message.kind == MessageKind::kGetPrompt)
      m_sim.WriteLine("get");
  }

 private:
  ChildProcess& m_sim;
};

class JackSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_server.Start(error, 64)) << error;
    const std::vector<std::string> argv = {Fz1SimPath(), "--name",         "fz1-soak", "--make",
                                           "voice",      "--voice-blocks", "1"};
    ASSERT_TRUE(m_sim.Start(argv, m_dir.File("fz1-sim.log"), error)) << error;
    ASSERT_TRUE(m_sim.WaitForLine("ready", kSimLineMs)) << ReadSimLog();

    m_services = SystemMidiStack();
    context.midi = m_services.get();
    const int32_t in = DeviceIndexOf(*m_services, true, "fz1-soak");
    const int32_t out = DeviceIndexOf(*m_services, false, "fz1-soak");
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    context.midiInDev = static_cast<int16_t>(in);
    context.midiOutDev = static_cast<int16_t>(out);
  }
  void TearDown() override { m_sim.Stop(); }

  // What fz1-sim printed on both its outputs, for the message of a failure.
  std::string ReadSimLog() {
    std::string text = "fz1-sim printed:\n";
    for (const std::string& line : m_sim.Lines())
      text += line + "\n";
    const std::vector<uint8_t> errors = ReadWholeFile(m_dir.File("fz1-sim.log"));
    return text + "and on stderr:\n" + std::string(errors.begin(), errors.end());
  }

  // One transfer, and the sampler's word that its side ended well.
  bool Transfer(TransferDirection direction, const std::string& path) {
    m_ui.ClearEvents();
    m_ui.AddFileAnswer(path);
    CDumpTransfer transfer;
    StartTransfer(transfer, direction, context);
    const char* want = direction == kDirectionGet ? kGetPromptText : kSendPromptText;
    EXPECT_EQ(m_ui.Messages(), std::vector<std::string>{want});
    EXPECT_EQ(transfer.LastResult(), DUMP_OK);
    std::string line;
    do {
      if (!m_sim.WaitForLine("", kSimLineMs, &line)) {
        ADD_FAILURE() << "fz1-sim said nothing more\n" << ReadSimLog();
        return false;
      }
    } while (line == "get started");
    const char* said = direction == kDirectionGet ? "get done" : "send done blocks=2";
    EXPECT_EQ(line.rfind(said, 0), 0u) << line << "\n" << ReadSimLog();
    return transfer.LastResult() == DUMP_OK && line.rfind(said, 0) == 0;
  }
  bool Pair(const std::string& path) {
    return Transfer(kDirectionGet, path) && Transfer(kDirectionSend, path);
  }

  TempDir m_dir;
  JackServer m_server;
  ChildProcess m_sim;
  SamplerUser m_ui{m_sim};
  std::unique_ptr<MidiServices> m_services;
  CancelRequest m_cancel;
  TransferContext context = ShortLimits(TestContext(m_ui, DefaultSteadyClock(), m_cancel));
  static TransferContext ShortLimits(TransferContext limited) {
    limited.timing = MidiTiming{5000, 0};
    return limited;
  }
};

TEST_F(JackSoak, TwoHundredTransfersInARowLeaveNoDescriptorAndNoMemoryBehind) {
  const std::string path = m_dir.File("SOAK.fzv");
  for (int i = 0; i < kWarmUpPairs; ++i)
    ASSERT_TRUE(Pair(path)) << "warm-up pair " << i;

  const auto descriptorsBefore = OpenFileDescriptors();
  const size_t residentBefore = ResidentBytes();
  const size_t heapBefore = HeapInUseBytes();
  const auto start = std::chrono::steady_clock::now();
  int pairs = 0;
  while (pairs < kMeasuredPairs && Pair(path))
    ++pairs;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto descriptorsAfter = OpenFileDescriptors();
  const size_t residentAfter = ResidentBytes();
  const size_t heapAfter = HeapInUseBytes();

  std::printf(
      "%d transfers in %.1f s; descriptors %zu -> %zu; resident %.2f MB -> %.2f MB; heap in use "
      "%zu -> %zu bytes\n",
      2 * pairs, seconds, descriptorsBefore.size(), descriptorsAfter.size(),
      residentBefore / 1048576.0, residentAfter / 1048576.0, heapBefore, heapAfter);
  EXPECT_EQ(pairs, kMeasuredPairs);
  EXPECT_EQ(descriptorsAfter, descriptorsBefore);
#ifndef TAMBLO_ASAN
  // Under AddressSanitizer freed memory waits in its quarantine, and leaks are its own to find.
  EXPECT_LE(residentAfter, residentBefore + kResidentSlackBytes);
  EXPECT_LE(heapAfter, heapBefore + kHeapSlackBytes);
#endif
}

}  // namespace
