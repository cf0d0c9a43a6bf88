// The copy loop against small fake endpoints that record every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/cancel_request.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"

namespace {

enum class Op { kOpen, kReadHeader, kWriteHeader, kReadBlock, kWriteBlock, kClose };

// Records "src.Open", "dst.WriteBlock" ... into a shared log; each operation can be told to
// return a given status on its n-th call.
class FakeEndpoint : public CDumpEndpoint {
 public:
  FakeEndpoint(EndpointRole bDestination, std::vector<std::string>& log, uint16_t totalBlocks = 0)
      : CDumpEndpoint(bDestination), m_log(log), m_totalBlocks(totalBlocks) {}

  void FailAt(Op op, DumpStatus status, int call = 0) {
    m_failOp = op;
    m_failStatus = status;
    m_failCall = call;
  }
  std::vector<const DumpBlock*> blocks;

  DumpStatus Open() override { return Do(Op::kOpen, "Open"); }
  DumpStatus Close() override { return Do(Op::kClose, "Close"); }
  DumpStatus ReadHeader(DumpHeader* header) override {
    header->totalBlocks = m_totalBlocks;
    return Do(Op::kReadHeader, "ReadHeader");
  }
  DumpStatus WriteHeader(DumpHeader header) override {
    m_log.push_back(Name() + ".WriteHeader(" + std::to_string(header.totalBlocks) + ")");
    return Status(Op::kWriteHeader);
  }
  DumpStatus ReadBlock(DumpBlock* block) override {
    blocks.push_back(block);
    return Do(Op::kReadBlock, "ReadBlock");
  }
  DumpStatus WriteBlock(DumpBlock* block) override {
    blocks.push_back(block);
    return Do(Op::kWriteBlock, "WriteBlock");
  }

 private:
  std::string Name() const { return IsDestination() ? "dst" : "src"; }
  DumpStatus Do(Op op, const char* what) {
    m_log.push_back(Name() + "." + what);
    return Status(op);
  }
  DumpStatus Status(Op op) {
    if (op != m_failOp)
      return DUMP_OK;
    return m_calls[static_cast<int>(op)]++ == m_failCall ? m_failStatus : DUMP_OK;
  }

  std::vector<std::string>& m_log;
  uint16_t m_totalBlocks;
  Op m_failOp = Op::kOpen;
  DumpStatus m_failStatus = DUMP_OK;
  int m_failCall = 0;
  int m_calls[6] = {};
};

std::string Join(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items)
    s += (s.empty() ? "" : " ") + i;
  return s;
}

}  // namespace

TEST(DoTransfer, ThreeBlocksInOrderThroughTheSharedBuffer) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  std::vector<std::string> log;
  FakeEndpoint src(EndpointRole::kSource, log, 3), dst(EndpointRole::kDestination, log);
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_OK);
  EXPECT_EQ(
      Join(log),
      "src.Open dst.Open src.ReadHeader dst.WriteHeader(3) "
      "src.ReadBlock dst.WriteBlock src.ReadBlock dst.WriteBlock src.ReadBlock dst.WriteBlock "
      "src.Close dst.Close");
  for (const DumpBlock* b : src.blocks)
    EXPECT_EQ(b, &g_transferBlock);
  for (const DumpBlock* b : dst.blocks)
    EXPECT_EQ(b, &g_transferBlock);
  EXPECT_EQ(Join(ui.Events()),
            "progress-create progress-range:3 progress-show progress-pos:0 progress-pos:1 "
            "progress-pos:2 progress-destroy");
}

TEST(DoTransfer, ZeroBlocksShowsAnEmptyRangeAndClosesBoth) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  std::vector<std::string> log;
  FakeEndpoint src(EndpointRole::kSource, log, 0), dst(EndpointRole::kDestination, log);
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_OK);
  EXPECT_EQ(Join(log), "src.Open dst.Open src.ReadHeader dst.WriteHeader(0) src.Close dst.Close");
  EXPECT_EQ(Join(ui.Events()), "progress-create progress-range:0 progress-show progress-destroy");
}

TEST(DoTransfer, AWindowThatCannotBeMadeDoesNotStopTheTransfer) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.SetProgressWindowFails(true);
  std::vector<std::string> log;
  FakeEndpoint src(EndpointRole::kSource, log, 2), dst(EndpointRole::kDestination, log);
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_OK);
  EXPECT_EQ(dst.blocks.size(), 2u);
}

struct FailureCase {
  const char* name;
  bool failSource;
  Op op;
  DumpStatus status;
  DumpStatus result;
  const char* message;  // the driver's own message, or "" for none
  const char* lastCall;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class DoTransferFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DoTransferFailure, EndsAtTheFirstNonZeroStatus) {
  const FailureCase& c = GetParam();
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  std::vector<std::string> log;
  FakeEndpoint src(EndpointRole::kSource, log, 2), dst(EndpointRole::kDestination, log);
  (c.failSource ? src : dst).FailAt(c.op, c.status);
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), c.result);
  std::vector<std::string> expectedMessages;
  if (*c.message)
    expectedMessages.push_back(c.message);
  EXPECT_EQ(ui.Messages(), expectedMessages);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), c.lastCall) << Join(log);
  // Whatever failed, the progress window (if any) is gone.
  if (!ui.Events().empty() && ui.Events().front() == "progress-create") {
    EXPECT_EQ(ui.Events().back(), "progress-destroy");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DoTransferFailure,
    ::testing::Values(FailureCase{"SourceOpenCancelled", true, Op::kOpen, DUMP_CANCELLED, DUMP_OK,
                                  "", "src.Open"},
                      FailureCase{"SourceOpenFailed", true, Op::kOpen, DUMP_FAILED, DUMP_FAILED,
                                  "Error ,Send data a", "src.Open"},
                      FailureCase{"DestinationOpenCancelled", false, Op::kOpen, DUMP_CANCELLED,
                                  DUMP_OK, "", "dst.Open"},
                      FailureCase{"DestinationOpenFailed", false, Op::kOpen, DUMP_FAILED,
                                  DUMP_FAILED, "", "dst.Open"},
                      FailureCase{"ReadHeaderFailed", true, Op::kReadHeader, DUMP_FAILED,
                                  DUMP_FAILED, "", "src.ReadHeader"},
                      FailureCase{"ReadHeaderCancelled", true, Op::kReadHeader, DUMP_CANCELLED,
                                  DUMP_FAILED, "", "src.ReadHeader"},
                      FailureCase{"WriteHeaderFailed", false, Op::kWriteHeader, DUMP_FAILED,
                                  DUMP_FAILED, "", "dst.WriteHeader(2)"},
                      FailureCase{"ReadBlockFailed", true, Op::kReadBlock, DUMP_FAILED, DUMP_FAILED,
                                  "", "src.ReadBlock"},
                      FailureCase{"WriteBlockCancelled", false, Op::kWriteBlock, DUMP_CANCELLED,
                                  DUMP_FAILED, "", "dst.WriteBlock"},
                      FailureCase{"SourceCloseCancelled", true, Op::kClose, DUMP_CANCELLED, DUMP_OK,
                                  "", "src.Close"},
                      FailureCase{"SourceCloseFailed", true, Op::kClose, DUMP_FAILED, DUMP_FAILED,
                                  "Error ,Send data a", "src.Close"},
                      FailureCase{"DestinationCloseCancelled", false, Op::kClose, DUMP_CANCELLED,
                                  DUMP_OK, "", "dst.Close"},
                      FailureCase{"DestinationCloseFailed", false, Op::kClose, DUMP_FAILED,
                                  DUMP_FAILED, "", "dst.Close"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DoTransfer, ABlockFailingHalfWayCallsNoClose) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  std::vector<std::string> log;
  FakeEndpoint src(EndpointRole::kSource, log, 3), dst(EndpointRole::kDestination, log);
  dst.FailAt(Op::kWriteBlock, DUMP_FAILED, 1);
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_FAILED);
  EXPECT_EQ(Join(log),
            "src.Open dst.Open src.ReadHeader dst.WriteHeader(3) src.ReadBlock dst.WriteBlock "
            "src.ReadBlock dst.WriteBlock");
  EXPECT_EQ(Join(ui.Events()),
            "progress-create progress-range:3 progress-show progress-pos:0 progress-destroy");
}

TEST(DoTransfer, TheLargestCountIsReachedInFull) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.SetProgressWindowFails(true);
  std::vector<std::string> log;
  FakeEndpoint src(EndpointRole::kSource, log, 65535), dst(EndpointRole::kDestination, log);
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_OK);
  EXPECT_EQ(src.blocks.size(), 65535u);
  EXPECT_EQ(dst.blocks.size(), 65535u);
}

TEST(DoTransfer, DriverMessageTextIsExact) {
  EXPECT_EQ(std::string(kSendDataErrorText), "Error ,Send data a");
  EXPECT_EQ(std::string(kSendDataErrorText).size(), 18u);
}

namespace {

// An endpoint that asks for a cancel on its n-th block, as the Cancel button does while the
// transfer waits there; the wait then fails, as the port's does.
class CancellingEndpoint : public FakeEndpoint {
 public:
  using FakeEndpoint::FakeEndpoint;
  int cancelAtBlock = -1;
  bool failWhenCancelling = true;
  CancelRequest* cancel = nullptr;
  DumpStatus ReadBlock(DumpBlock* block) override {
    const DumpStatus status = FakeEndpoint::ReadBlock(block);
    if (m_blocks++ == cancelAtBlock) {
      cancel->Request();
      return failWhenCancelling ? DUMP_FAILED : status;
    }
    return status;
  }

 private:
  int m_blocks = 0;
};

class DoTransferCancel : public ::testing::Test {
 protected:
  void TearDown() override { cancel.Clear(); }
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  std::vector<std::string> log;
};

TEST_F(DoTransferCancel, AWaitEndedByACancelStopsTheCopyWithoutTheDriversMessage) {
  CancellingEndpoint src(EndpointRole::kSource, log, 5);
  src.cancel = &cancel;
  FakeEndpoint dst(EndpointRole::kDestination, log);
  src.cancelAtBlock = 2;
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_FAILED);
  EXPECT_TRUE(transfer.LastOutcome().cancelled);
  EXPECT_TRUE(transfer.LastOutcome().headerDone);
  EXPECT_EQ(transfer.LastOutcome().totalBlocks, 5);
  EXPECT_EQ(transfer.LastOutcome().blocksDone, 2);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{});
  EXPECT_EQ(log.back(), "src.ReadBlock");  // no Close: the destination is not put in place
}

TEST_F(DoTransferCancel, ACancelBetweenBlocksStopsASourceThatNeverWaits) {
  CancellingEndpoint src(EndpointRole::kSource, log, 5);
  src.cancel = &cancel;
  FakeEndpoint dst(EndpointRole::kDestination, log);
  src.cancelAtBlock = 1;
  src.failWhenCancelling = false;
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_FAILED);
  EXPECT_EQ(transfer.LastOutcome().blocksDone, 2);
  EXPECT_EQ(log.back(), "dst.WriteBlock");
}

TEST_F(DoTransferCancel, ACancelWhileTheSourceClosesIsNotReportedAsASendError) {
  FakeEndpoint src(EndpointRole::kSource, log, 0), dst(EndpointRole::kDestination, log);
  src.FailAt(Op::kClose, DUMP_FAILED);
  cancel.Request();  // as if it had come during the wait for the end message
  CDumpTransfer transfer;
  EXPECT_EQ(transfer.DoTransfer(&src, &dst, context), DUMP_FAILED);
  EXPECT_TRUE(transfer.LastOutcome().cancelled);
  EXPECT_EQ(log.back(), "src.Close");
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{});

  cancel.Clear();
  std::vector<std::string> again;
  FakeEndpoint src2(EndpointRole::kSource, again, 0), dst2(EndpointRole::kDestination, again);
  src2.FailAt(Op::kClose, DUMP_FAILED);
  EXPECT_EQ(transfer.DoTransfer(&src2, &dst2, context), DUMP_FAILED);
  EXPECT_FALSE(transfer.LastOutcome().cancelled);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{kSendDataErrorText});
}

}  // namespace
