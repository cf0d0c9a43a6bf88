// Before the sampler is asked for anything: how long a Send takes at the wire's speed, and
// whether a Get's folder can take the file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/file_messages.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "session/transfer_commands.h"
#include "session/wire_time.h"
#include "sim/simulator_session.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"

namespace {

TEST(EstimateSendWireTime, CountsEveryMessageAndItsAcknowledgementAtTheWiresRate) {
  struct Case {
    uint32_t blocks;
    uint64_t wireBytes;
    uint64_t seconds;
    bool confirmed;  // longer than ten minutes
    const char* text;
  };
  // 143 bytes for each of a block's 16 data messages with its acknowledgement, and 48 for the
  // announcement, the header and the end.
  const Case cases[] = {
      {0, 48, 1, false, "0 blocks (0.0 KiB) take about 0:00:01 to send at the MIDI wire's speed"},
      {1, 2336, 1, false, "1 block (1.0 KiB) takes about 0:00:01 to send at the MIDI wire's speed"},
      {74, 169360, 55, false,
       "74 blocks (74.0 KiB) take about 0:00:55 to send at the MIDI wire's speed"},
      {819, 1873920, 600, false,
       "819 blocks (819.0 KiB) take about 0:10:00 to send at the MIDI wire's speed"},
      {820, 1876208, 601, true,
       "820 blocks (820.0 KiB) take about 0:10:01 to send at the MIDI wire's speed"},
      // A ten-minute voice at 36000 Hz.
      {42188, 96526192, 30889, true,
       "42188 blocks (41.2 MiB) take about 8:34:49 to send at the MIDI wire's speed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    const WireTimeEstimate estimate = EstimateSendWireTime(c.blocks);
    EXPECT_EQ(estimate.blocks, c.blocks);
    EXPECT_EQ(estimate.dumpBytes, c.blocks * 1024ull);
    EXPECT_EQ(estimate.wireBytes, c.wireBytes);
    EXPECT_EQ(estimate.seconds, c.seconds);
    EXPECT_EQ(estimate.seconds > kLongSendSeconds, c.confirmed);
    EXPECT_EQ(WireTimeText(estimate), c.text);
  }
  EXPECT_EQ(LongSendQuestion(EstimateSendWireTime(42188)),
            "This Send takes about 8:34:49 (42188 blocks at the MIDI wire's speed). Send it?");
}

class CommandsBeforeThePrompt : public ::testing::Test {
 protected:
  SimulatorSession sim;
  FakeClock clock;
  CancelRequest cancel;
  ScriptedUserInterface ui;
  TransferContext context = TestContext(ui, clock, cancel, &sim.Services());
  TempDir dir;
  CDumpTransfer transfer;
};

TEST_F(CommandsBeforeThePrompt, TheSendPromptCarriesTheBlocksTheSendTakes) {
  ASSERT_TRUE(SaveDumpFile(dir.File("v.fzv"), MakeVoiceDump(5)));
  ui.AddFileAnswer(dir.File("v.fzv"));
  RunSendCommand(transfer, context);
  EXPECT_EQ(transfer.LastResult(), DUMP_OK);
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].kind, MessageKind::kSendPrompt);
  EXPECT_EQ(ui.Shown()[0].blocks, 6u);
}

TEST_F(CommandsBeforeThePrompt, AGetIntoAFolderThatCannotTakeTheFileAsksTheSamplerForNothing) {
  WriteWholeFile(dir.File("file"), {1});
  ASSERT_EQ(mkdir(dir.File("locked").c_str(), 0500), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {{dir.File("missing/v.fzv"), "No such file or directory"},
                             {dir.File("file/v.fzv"), "Not a directory"}};
  // The superuser writes into any folder.
  if (geteuid() != 0)
    cases.push_back({dir.File("locked/v"), "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ui.ClearEvents();
    sim.Sampler().SetDumpToSend(MakeVoiceDump(2));
    ui.AddFileAnswer(c.path);
    RunGetCommand(transfer, context, &sim.Sampler());
    EXPECT_EQ(transfer.LastResult(), DUMP_FAILED);
    ASSERT_EQ(ui.Shown().size(), 1u) << "no prompt, no driver's message";
    EXPECT_EQ(ui.Shown()[0].kind, MessageKind::kFileProblem);
    EXPECT_EQ(ui.Shown()[0].text, kFileErrorText);
    EXPECT_EQ(ui.Shown()[0].note, "\"" + c.path + "\": " + c.reason);
    EXPECT_TRUE(sim.Sampler().Idle());
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"file", "locked"}));
  chmod(dir.File("locked").c_str(), 0700);
}

}  // namespace
