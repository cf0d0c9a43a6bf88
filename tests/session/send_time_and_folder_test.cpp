// Before the sampler is asked for anything: the blocks a Send's prompt says it takes, and
// whether a Get's folder can take the file at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_messages.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "session/transfer_commands.h"
#include "sim/simulator_session.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"

namespace {

// Runs the Send and Get commands against a simulated sampler and a scripted user interface, then
// checks the messages that come up. The fixture ties the clock, the cancel request, the interface
// and the simulator's services into one context that both commands take. A test queues the file
// answer first, because the command gets its path from there, and afterwards reads the transfer's
// last result and the messages shown.
class CommandsBeforeThePrompt : public ::testing::Test {
 protected:
  SimulatorSession sim;
  FakeClock clock;
  CancelRequest cancel;
  ScriptedUserInterface ui;
  // Members are initialised in declaration order, so sim, clock, cancel and ui have to stand above
  // the context built from them.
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
  // One block more than the 5 given to MakeVoiceDump.
  EXPECT_EQ(ui.Shown()[0].blocks, 6u);
}

TEST_F(CommandsBeforeThePrompt, AGetIntoAFolderThatCannotTakeTheFileAsksTheSamplerForNothing) {
  WriteWholeFile(dir.File("file"), {1});
  namespace fs = std::filesystem;
  fs::create_directory(dir.File("locked"));
  // Replaces the folder's rights with read and enter, without write, so creating a file inside it
  // fails for an ordinary user.
  fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {{dir.File("missing/v.fzv"), "No such file or directory"}};
#ifndef _WIN32
  cases.push_back({dir.File("file/v.fzv"), "Not a directory"});
  // The superuser writes into any folder.
  if (geteuid() != 0)
    cases.push_back({dir.File("locked/v"), "Permission denied"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The fixture is shared by the cases, so the last one's message has to go or the count of one
    // below would fail.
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
  // The failed Gets leave no partial file behind and do not create the missing folder.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"file", "locked"}));
  fs::permissions(dir.File("locked"), fs::perms::owner_all);
}

}  // namespace
