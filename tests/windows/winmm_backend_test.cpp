// The WinMM backend: whole transfers with the simulated sampler through a double of WinMM's
// device functions, what the user sees when a WinMM call fails, and the real WinMM of a machine
// with no MIDI device.
#include "platform/midi/winmm_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include "midi/midi_endpoint.h"
#include "midi/midi_port.h"
#include "platform/midi/chosen_devices.h"
#include "platform/midi/winmm_api.h"
#include "sim/simulated_sampler.h"
#include "tests/midi/dump_kinds.h"
#include "tests/midi/memory_endpoint.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/test_context.h"
#include "tests/support/winmm_double.h"
#include "transfer/dump_transfer.h"

namespace {

using Messages = std::vector<std::string>;

// The sampler at the far end of the double, as the loopback's simulator session wires it.
class SamplerOverWinmm : public WinmmFarEnd, public SamplerLink {
 public:
  explicit SamplerOverWinmm(WinmmDouble& winmm) : m_winmm(winmm) { winmm.SetFarEnd(this); }
  ~SamplerOverWinmm() override { m_winmm.SetFarEnd(nullptr); }

  void OnBytesFromHost(const uint8_t* data, size_t size) override {
    sampler.OnBytesFromHost(data, size);
  }
  void OnHostInputStarted() override {
    if (startGetArmed.exchange(false))
      sampler.StartGet();
  }
  void SendToHost(const uint8_t* data, size_t size) override { m_winmm.SendToHost(data, size); }

  SimulatedSampler sampler{this};
  std::atomic<bool> startGetArmed{false};

 private:
  WinmmDouble& m_winmm;
};

std::string WinmmText(bool input, MMRESULT code) {
  char text[256] = {};
  if (input)
    midiInGetErrorTextA(code, text, sizeof(text));
  else
    midiOutGetErrorTextA(code, text, sizeof(text));
  return text;
}

// Through the double the callbacks come on a thread of their own, so waits run on the real
// clock, with time limits short enough for a test that fails.
class WinmmTest : public ::testing::Test {
 protected:
  void TearDown() override {
    winmm.Flush();
    EXPECT_EQ(winmm.CallsFromCallbacks(), 0) << "WinMM called from inside a callback";
    EXPECT_EQ(winmm.HeadersLeftPrepared(), 0);
    EXPECT_EQ(winmm.DevicesOpen(), 0);
  }

  WinmmDouble winmm;
  SamplerOverWinmm link{winmm};
  std::unique_ptr<MidiServices> services = CreateWinmmMidiServices(WinmmDouble::Api());
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context =
      Devices00(TestContext(ui, DefaultSteadyClock(), cancel, services.get()));
  static TransferContext Devices00(TransferContext zero) {
    zero.midiInDev = 0;
    zero.midiOutDev = 0;
    zero.timing = MidiTiming{5000, 10};
    return zero;
  }
};

TEST_F(WinmmTest, EveryKindOfDumpComesFromTheSamplerAndGoesBackByteForByte) {
  for (const DumpKind& kind : kDumpKinds) {
    SCOPED_TRACE(kind.name);
    const SimDump dump = kind.make();

    ui.ClearEvents();
    link.sampler.SetDumpToSend(dump);
    link.startGetArmed = true;
    MemoryEndpoint destination(EndpointRole::kDestination);
    {
      CMidiEndpoint source(EndpointRole::kSource, context);
      EXPECT_EQ(CDumpTransfer().DoTransfer(&source, &destination, context), DUMP_OK);
    }
    EXPECT_EQ(ui.Messages(), Messages{kGetPromptText});
    EXPECT_EQ(link.sampler.State(), SimState::kDone) << link.sampler.FailureReason();
    ExpectSameBlocks(destination.Dump().blocks, dump.blocks);

    ui.ClearEvents();
    link.sampler.ClearReceived();
    {
      MemoryEndpoint source(EndpointRole::kSource, dump);
      CMidiEndpoint sendTo(EndpointRole::kDestination, context);
      EXPECT_EQ(CDumpTransfer().DoTransfer(&source, &sendTo, context), DUMP_OK);
    }
    EXPECT_EQ(ui.Messages(), Messages{kSendPromptText});
    EXPECT_EQ(link.sampler.State(), SimState::kDone) << link.sampler.FailureReason();
    const std::vector<SimDump> received = link.sampler.ReceivedDumps();
    ASSERT_EQ(received.size(), 1u);
    ExpectSameBlocks(received[0].blocks, dump.blocks);
  }
  winmm.Flush();
  EXPECT_EQ(winmm.BytesLost(), 0u) << "sampler bytes found no queued buffer";
}

TEST_F(WinmmTest, DeviceNamesComeFromTheCapabilitiesAsUtf8) {
  winmm.SetDeviceNames({L"MIDI In", L"Äußere Schnittstelle Ext MIDI 1 über USB"}, {L"MIDI Out"});
  EXPECT_EQ(services->InGetNumDevs(), 2u);
  EXPECT_EQ(services->OutGetNumDevs(), 1u);
  std::string name;
  EXPECT_EQ(services->InGetDevName(1, name), MIDI_NOERROR);
  // The capability record holds 31 characters and its NUL.
  EXPECT_EQ(name, "Äußere Schnittstelle Ext MIDI 1");
  EXPECT_EQ(services->OutGetDevName(0, name), MIDI_NOERROR);
  EXPECT_EQ(name, "MIDI Out");
  EXPECT_EQ(services->OutGetDevName(1, name), MIDI_ERR_BADDEVICEID);
}

struct ReceiveCase {
  const char* name;
  std::vector<uint8_t> sent;  // by the far end
  std::vector<uint8_t> read;  // by the port, in order
};

void PrintTo(const ReceiveCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<uint8_t> LongMessage() {
  std::vector<uint8_t> message(700, 0x11);
  message.front() = 0xF0;
  message.back() = 0xF7;
  return message;
}

class WinmmReceiveTest : public WinmmTest, public ::testing::WithParamInterface<ReceiveCase> {};

// What WinMM hands over (SysEx buffers, whole or cut short, and short messages) reaches the port
// as over any other backend: System Exclusive bytes only, in order.
TEST_P(WinmmReceiveTest, ThePortReadsTheSysExBytesInOrder) {
  const ReceiveCase& c = GetParam();
  {
    CMidiPort port(context);
    ASSERT_EQ(port.OpenDevices(), kPortOk);
    winmm.SendToHost(c.sent.data(), c.sent.size());
    std::vector<uint8_t> got;
    for (size_t i = 0; i < c.read.size(); ++i) {
      const uint16_t byte = port.GetByte();
      if (byte == kMidiReadFailed)
        break;
      got.push_back(static_cast<uint8_t>(byte));
    }
    EXPECT_EQ(got, c.read) << "got:\n" << HexDump(got) << "\nwanted:\n" << HexDump(c.read);
  }
  EXPECT_EQ(ui.Messages(), Messages{});
}

INSTANTIATE_TEST_SUITE_P(
    Input, WinmmReceiveTest,
    ::testing::Values(
        ReceiveCase{"LongerThanAWinmmBuffer", LongMessage(), LongMessage()},
        ReceiveCase{"CutShortByANoteOn",
                    {0xF0, 0x44, 0x02, 0x90, 0x40, 0x7F, 0xF0, 0x44, 0xF7},
                    {0xF0, 0x44, 0x02, 0xF0, 0x44, 0xF7}},
        ReceiveCase{"RealtimeBytesInside", {0xF0, 0xF8, 0x44, 0xFE, 0xF7}, {0xF0, 0x44, 0xF7}},
        ReceiveCase{"ShortMessagesAround",
                    {0xB0, 0x07, 0x64, 0xF0, 0x44, 0xF7, 0xC0, 0x05},
                    {0xF0, 0x44, 0xF7}}),
    [](const ::testing::TestParamInfo<ReceiveCase>& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  WinmmCall call;
  MMRESULT code;
  bool inputText;  // the text comes from midiInGetErrorTextA, else midiOutGetErrorTextA
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class WinmmFailureTest : public WinmmTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failing WinMM call shows WinMM's own text for its code, fetched from the side that
// failed, and what opened is closed again when the port goes.
TEST_P(WinmmFailureTest, ShowsWinmmsTextForTheCode) {
  const FailureCase& c = GetParam();
  const std::string text = WinmmText(c.inputText, c.code);
  ASSERT_FALSE(text.empty());
  ASSERT_NE(text, MidiResultText(static_cast<MidiResult>(c.code)))
      << "the case would not tell whose text is shown";
  {
    CMidiPort port(context);
    const bool openFails = c.call != WinmmCall::kOutLongMsg;
    winmm.FailNext(c.call, c.code);
    EXPECT_EQ(port.OpenDevices(), openFails ? kPortFailed : kPortOk);
    if (!openFails) {
      const uint16_t message[] = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x72, 0xF7, kTemplateEnd};
      EXPECT_EQ(port.PutMessage(message), kPortOk);
    }
  }
  EXPECT_EQ(ui.Messages(), Messages{text});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WinmmFailureTest,
    ::testing::Values(FailureCase{"OutOpen", WinmmCall::kOutOpen, MMSYSERR_ALLOCATED, false},
                      FailureCase{"InOpen", WinmmCall::kInOpen, MMSYSERR_NOMEM, true},
                      FailureCase{"InAddBuffer", WinmmCall::kInAddBuffer, MMSYSERR_INVALHANDLE,
                                  true},
                      FailureCase{"InStart", WinmmCall::kInStart, MMSYSERR_NOTENABLED, true},
                      FailureCase{"OutLongMsg", WinmmCall::kOutLongMsg, MIDIERR_NOTREADY, false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A buffer that WinMM will not take back means the device has gone: the reader is told so at
// once instead of after the time limit.
TEST_F(WinmmTest, ABufferWinmmRefusesBackEndsTheWaitAsADeviceGone) {
  const std::vector<uint8_t> ack = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x72, 0xF7};
  {
    CMidiPort port(context);
    ASSERT_EQ(port.OpenDevices(), kPortOk);
    winmm.FailNext(WinmmCall::kInAddBuffer, MMSYSERR_NODRIVER);
    winmm.SendToHost(ack.data(), ack.size());
    // The message is read; whether the loss is seen when its buffer is queued again or when the
    // next one is awaited depends on which thread comes first.
    std::vector<uint8_t> got;
    for (uint16_t byte = port.GetByte(); byte != kMidiReadFailed && got.size() <= ack.size();
         byte = port.GetByte())
      got.push_back(static_cast<uint8_t>(byte));
    EXPECT_GE(got.size(), ack.size() - 1) << HexDump(got);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), ack.begin())) << HexDump(got);
  }
  EXPECT_EQ(ui.Messages(), Messages{MidiResultText(MIDI_ERR_GONE)});
}

// The texts of the codes only the program raises are its own; WinMM's for those numbers speak
// of a MIDI mapper. Texts are cut to the buffer given.
TEST_F(WinmmTest, ErrorTextsAreWinmmsButForTheProgramsOwnCodes) {
  char text[256];
  ASSERT_EQ(services->InGetErrorText(MIDI_ERR_BADDEVICEID, text, sizeof(text)), MIDI_NOERROR);
  EXPECT_EQ(std::string(text), WinmmText(true, MMSYSERR_BADDEVICEID));
  for (MidiResult own :
       {MidiResult{MIDI_ERR_GONE}, MidiResult{MIDI_ERR_SENDFAILED}, MidiResult{500}}) {
    SCOPED_TRACE(static_cast<uint32_t>(own));
    ASSERT_EQ(services->OutGetErrorText(own, text, sizeof(text)), MIDI_NOERROR);
    EXPECT_EQ(std::string(text), MidiResultText(own));
  }
  char shortText[10];
  ASSERT_EQ(services->InGetErrorText(MIDI_ERR_BADDEVICEID, shortText, sizeof(shortText)),
            MIDI_NOERROR);
  EXPECT_EQ(std::string(shortText), WinmmText(true, MMSYSERR_BADDEVICEID).substr(0, 9));
}

// The real WinMM, where there is no MIDI device (wine here): nothing is listed, and opening the
// first device shows WinMM's text for an id out of range.
TEST(WinmmSystemTest, WithNoDeviceNothingIsListedAndOpeningShowsWinmmsText) {
  std::unique_ptr<MidiServices> services = CreateWinmmMidiServices(SystemWinmmApi());
  if (services->InGetNumDevs() > 0 || services->OutGetNumDevs() > 0)
    GTEST_SKIP() << "this machine has MIDI devices";
  std::string name;
  EXPECT_EQ(services->InGetDevName(0, name), MIDI_ERR_BADDEVICEID);

  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel, services.get());
  context.midiInDev = 0;
  context.midiOutDev = 0;
  {
    CMidiPort port(context);
    EXPECT_EQ(port.OpenDevices(), kPortFailed);
  }
  EXPECT_EQ(ui.Messages(), Messages{WinmmText(false, MMSYSERR_BADDEVICEID)});
}

}  // namespace
