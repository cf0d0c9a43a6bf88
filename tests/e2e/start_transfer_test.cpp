// Send and Get put together from the real endpoints, over the loopback cable to the simulated
// sampler: what the user sees, what lands on disk, and that nothing stays open afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "midi/midi_endpoint.h"
#include "platform/clock/clock.h"
#include "session/start_transfer.h"
#include "settings/device_selection.h"
#include "sim/simulated_panel_user.h"
#include "sim/simulator_session.h"
#include "tests/e2e/open_resources.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_injection.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"

namespace {

// The separator goes in only once there is text, so {"a", "b"} gives "a | b" and an empty list
// gives "", which the tests compare with to show that no message appeared.
std::string Join(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items)
    s += (s.empty() ? "" : " | ") + i;
  return s;
}

bool Has(const std::vector<std::string>& events, const std::string& event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// One transfer over the cable, with the sampler, the dialogs and the clock under the test's hand.
class StartTransferTest : public ::testing::Test {
 public:
  // Opens pass through the counting layer first, then the fault layer, then the simulator, so an
  // open that the fault layer makes fail is not counted as opened.
  StartTransferTest() : m_faults(m_sim.Services()), m_counting(m_faults) {}

  // Runs the transfer (its messages shown through `shownThrough` when one is given) and checks
  // what every transfer must leave behind: no file and no MIDI device open.
  DumpStatus Run(TransferDirection direction, UserInterface* shownThrough = nullptr) {
    // Taken before the transfer exists. On Windows both sets are empty, so there only the device
    // counters check anything.
    const auto fdsBefore = OpenFileDescriptors();
    // The devices chosen now, as a front end reads them when a transfer starts.
    context.midiInDev = g_nMidiInDev;
    context.midiOutDev = g_nMidiOutDev;
    CDumpTransfer transfer;
    StartTransfer(transfer, direction,
                  shownThrough ? TransferContext(context, *shownThrough) : context);
    // `transfer` is still alive here, so whatever was open must have been released by the time
    // StartTransfer returned, not by the transfer's destructor.
    EXPECT_EQ(OpenFileDescriptors(), fdsBefore);
    EXPECT_EQ(m_counting.Live(), 0);
    // A device deleted without Close would pass the live check above, but leaves this count one
    // short.
    EXPECT_EQ(m_counting.Closed(), m_counting.Opened());
    return transfer.LastResult();
  }
  // Saves the dump and reads it back, so the expected bytes are in the file's own form and compare
  // as hex text with a file on disk. It removes its file again, so later listings of the directory
  // don't show it.
  std::string Dumped(const SimDump& dump) {
    const std::string path = m_dir.File("expected.dump");
    EXPECT_TRUE(SaveDumpFile(path, dump));
    const auto bytes = ReadWholeFile(path);
    std::filesystem::remove(path);
    return HexDump(bytes);
  }

  // The order of these members matters: m_faults refers to m_sim, m_counting to m_faults, and the
  // context is built from the four objects it is given, so each must be declared after what it
  // uses. They are public because the setUp functions of the early-end cases reach m_dir through
  // the fixture.
  SimulatorSession m_sim;
  FaultInjectingMidiServices m_faults;
  CountingMidiServices m_counting;
  FakeClock m_fakeClock;
  ScriptedUserInterface m_ui;
  CancelRequest m_cancel;
  TransferContext context = TestContext(m_ui, m_fakeClock, m_cancel, &m_counting);
  TempDir m_dir;
};

TEST_F(StartTransferTest, GetWritesWhatTheSamplerHolds) {
  const SimDump voice = MakeVoiceDump(5);
  m_sim.Sampler().SetDumpToSend(voice);
  // Arranged before Run, because Run returns only when the transfer is over.
  m_sim.StartGetWhenHostListens();
  m_ui.AddFileAnswer(m_dir.File("PIANO.fzv"));

  EXPECT_EQ(Run(kDirectionGet), DUMP_OK);
  EXPECT_EQ(Join(m_ui.Messages()), kGetPromptText);
  EXPECT_EQ(m_counting.Opened(), 2);
  // Listed before Dumped is called, since that briefly puts expected.dump in the same directory. A
  // single entry also shows that the Get left no second file beside its result.
  ASSERT_EQ(m_dir.List(), std::vector<std::string>{"PIANO.fzv"});
  EXPECT_EQ(HexDump(ReadWholeFile(m_dir.File("PIANO.fzv"))), Dumped(voice));
}

TEST_F(StartTransferTest, TheSimulatedPanelStartsTheGetOnlyOnceThePromptIsAnswered) {
  const SimDump voice = MakeVoiceDump(3);
  m_sim.Sampler().SetDumpToSend(voice);
  {
    // Cancelled at the save dialog: the sampler's user never got the prompt, so nothing was sent
    // and nothing is left unread ("MIDI in DATA Waiting!" would say so).
    SimulatedPanelUser panel(m_sim.Sampler(), m_ui);
    m_ui.AddFileAnswer(std::nullopt);
    EXPECT_EQ(Run(kDirectionGet, &panel), DUMP_OK);
    EXPECT_EQ(Join(m_ui.Messages()), "");
    EXPECT_TRUE(m_sim.Sampler().Idle());
  }
  SimulatedPanelUser panel(m_sim.Sampler(), m_ui);
  m_ui.AddFileAnswer(m_dir.File("V.fzv"));
  EXPECT_EQ(Run(kDirectionGet, &panel), DUMP_OK);
  // All messages are joined into one text, so any message besides the prompt, such as one about
  // waiting data, would make the comparison fail.
  EXPECT_EQ(Join(m_ui.Messages()), kGetPromptText);
  EXPECT_EQ(HexDump(ReadWholeFile(m_dir.File("V.fzv"))), Dumped(voice));
}

TEST_F(StartTransferTest, SendDeliversTheFileToTheSampler) {
  const SimDump bank = MakeBankDump();
  ASSERT_TRUE(SaveDumpFile(m_dir.File("B.fzb"), bank));
  m_ui.AddFileAnswer(m_dir.File("B.fzb"));

  EXPECT_EQ(Run(kDirectionSend), DUMP_OK);
  EXPECT_EQ(Join(m_ui.Messages()), kSendPromptText);
  const std::vector<SimDump> received = m_sim.Sampler().ReceivedDumps();
  ASSERT_EQ(received.size(), 1u);
  // Both sides are compared in file form: the received dump is saved through Dumped, the other is
  // the file the Send read.
  EXPECT_EQ(Dumped(received[0]), HexDump(ReadWholeFile(m_dir.File("B.fzb"))));
}

// The ways a transfer ends early. In every one nothing stays open (checked by Run).
struct EarlyEnd {
  const char* name;
  TransferDirection direction;
  // Called just before Run, with the fixture, the dialogs and the fault layer, to queue the answer
  // and prepare files or failing calls.
  std::function<void(StartTransferTest&, ScriptedUserInterface&, FaultInjectingMidiServices&)>
      setUp;
  // A dialog the user cancels is no failure: those cases expect DUMP_OK and no message.
  DumpStatus result;
  // Input and output devices together, counted when they open, even though they are closed again
  // by the end.
  int devicesOpened;
  // Compared for equality, so false demands that the dialog was not shown.
  bool fileDialog;
  std::vector<std::string> messages;  // empty strings stand for "the file endpoint's own text"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EarlyEnd; failures then show the case's name instead of its raw bytes.
void PrintTo(const EarlyEnd& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from StartTransferTest.
class StartTransferEarlyEnd : public StartTransferTest,
                              public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(StartTransferEarlyEnd, EndsAsTheCommandShould) {
  const EarlyEnd& c = GetParam();
  // Must come before Run, which copies the global device indexes into the context; a case may
  // change them here.
  c.setUp(*this, m_ui, m_faults);

  EXPECT_EQ(Run(c.direction), c.result);
  EXPECT_EQ(m_counting.Opened(), c.devicesOpened);
  const auto events = m_ui.Events();
  const char* dialog = c.direction == kDirectionSend ? "file-open" : "file-save";
  EXPECT_EQ(Has(events, dialog), c.fileDialog) << Join(events);
  EXPECT_FALSE(Has(events, "progress-create")) << Join(events);
  const auto messages = m_ui.Messages();
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(messages.size(), c.messages.size()) << Join(messages);
  for (size_t i = 0; i < messages.size(); ++i) {
    // An empty expected text accepts any wording except the driver's own error text. For
    // SendFileMissing, {""} thus means exactly one message, and not that one.
    if (c.messages[i].empty())
      EXPECT_NE(messages[i], kSendDataErrorText) << "the driver adds nothing for a Send's file";
    else
      EXPECT_EQ(messages[i], c.messages[i]);
  }
  // A Get that ends early must leave no file, even when a path was chosen. A Send is exempt, since
  // its setUp may have put the source file there.
  EXPECT_TRUE(m_dir.List().empty() || c.direction == kDirectionSend) << Join(m_dir.List());
}

// std::nullopt stands for a cancelled dialog. Cases that expect no dialog queue an answer too.
void Answer(ScriptedUserInterface& ui, std::optional<std::string> path) {
  ui.AddFileAnswer(std::move(path));
}

// Read together, the cases fix the order of the steps. A Send asks for the file first (cancelled:
// 0 devices opened), then opens the devices, and only then fails on a bad file (2 opened). A Get
// opens the output, then the input, and only then asks where to save: a refused output gives 0, a
// refused input 1, a cancelled dialog 2. So a refused output comes after the dialog in a Send but
// before it in a Get.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartTransferEarlyEnd,
    ::testing::Values(EarlyEnd{"SendOpenDialogCancelled",
                               kDirectionSend,
                               [](auto&, auto& ui, auto&) { Answer(ui, std::nullopt); },
                               DUMP_OK,
                               0,
                               true,
                               {}},
                      EarlyEnd{
                          "SendFileMissing",
                          kDirectionSend,
                          [](auto& t, auto& ui, auto&) { Answer(ui, t.m_dir.File("none.fzv")); },
                          DUMP_FAILED,
                          2,
                          true,
                          {""}},
                      EarlyEnd{"SendFileRefusedByItsHeader",
                               kDirectionSend,
                               [](auto& t, auto& ui, auto&) {
                                 // The file exists, so unlike in SendFileMissing it is the content
                                 // that is refused, with both devices already open.
                                 WriteWholeFile(t.m_dir.File("short.fzv"), {0x01, 0x02, 0x03});
                                 Answer(ui, t.m_dir.File("short.fzv"));
                               },
                               DUMP_FAILED,
                               2,
                               true,
                               {""}},
                      EarlyEnd{"SendOutputDeviceDoesNotOpen",
                               kDirectionSend,
                               [](auto& t, auto& ui, auto& faults) {
                                 // A whole dump is saved first, so that the refused device is the
                                 // only cause of failure set up here.
                                 ASSERT_TRUE(SaveDumpFile(t.m_dir.File("E.fze"), MakeEffectDump()));
                                 Answer(ui, t.m_dir.File("E.fze"));
                                 faults.FailCall(MidiCall::kOutOpen, MIDI_ERR_ALLOCATED);
                               },
                               DUMP_FAILED,
                               0,
                               true,
                               {MidiResultText(MIDI_ERR_ALLOCATED)}},
                      EarlyEnd{"GetSaveDialogCancelled",
                               kDirectionGet,
                               [](auto&, auto& ui, auto&) { Answer(ui, std::nullopt); },
                               DUMP_OK,
                               2,
                               true,
                               {}},
                      EarlyEnd{"GetInputDeviceDoesNotOpen",
                               kDirectionGet,
                               [](auto& t, auto& ui, auto& faults) {
                                 Answer(ui, t.m_dir.File("v.fzv"));
                                 // The output has opened by then, hence one device counted; Run
                                 // checks that it is closed and destroyed again.
                                 faults.FailCall(MidiCall::kInOpen, MIDI_ERR_ALLOCATED);
                               },
                               DUMP_FAILED,
                               1,
                               false,
                               {MidiResultText(MIDI_ERR_ALLOCATED), kSendDataErrorText}},
                      EarlyEnd{"GetOutputDeviceDoesNotOpen",
                               kDirectionGet,
                               [](auto& t, auto& ui, auto& faults) {
                                 Answer(ui, t.m_dir.File("v.fzv"));
                                 faults.FailCall(MidiCall::kOutOpen, MIDI_ERR_NODRIVER);
                               },
                               DUMP_FAILED,
                               0,
                               false,
                               {MidiResultText(MIDI_ERR_NODRIVER), kSendDataErrorText}},
                      EarlyEnd{"GetDeviceIndexOutsideTheList",
                               kDirectionGet,
                               [](auto& t, auto& ui, auto&) {
                                 Answer(ui, t.m_dir.File("v.fzv"));
                                 // The output index is left alone, so the output still opens and
                                 // makes the one device counted.
                                 g_nMidiInDev = 1;  // the initial 1, with only one device
                               },
                               DUMP_FAILED,
                               1,
                               false,
                               {MidiResultText(MIDI_ERR_BADDEVICEID), kSendDataErrorText}},
                      EarlyEnd{"GetSamplerNeverStarts",
                               kDirectionGet,
                               [](auto& t, auto& ui, auto&) { Answer(ui, t.m_dir.File("v.fzv")); },
                               DUMP_FAILED,
                               2,
                               true,
                               {kGetPromptText, "Time out, try again"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The value 1 is pinned to Send at compile time; the loop then shows by the save dialog that 0, 2,
// -1 and 7 each run as a Get.
TEST_F(StartTransferTest, AnyDirectionButOneIsAGet) {
  static_assert(TransferDirectionFromValue(1) == kDirectionSend);
  for (int16_t value : {int16_t{0}, int16_t{2}, int16_t{-1}, int16_t{7}}) {
    SCOPED_TRACE(value);
    // Without this the events of earlier passes would remain, and the second pass would see
    // "file-save | file-save".
    m_ui.ClearEvents();
    // Cancelling ends each Get at its dialog, so no dump has to be set up and the dialog is the
    // only event expected.
    m_ui.AddFileAnswer(std::nullopt);
    EXPECT_EQ(Run(TransferDirectionFromValue(value)), DUMP_OK);
    EXPECT_EQ(Join(m_ui.Events()), "file-save");
  }
}

}  // namespace
