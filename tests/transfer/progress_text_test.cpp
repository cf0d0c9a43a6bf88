// The progress window's line of text and the one-line summaries of a transfer, as pure functions.
#include <gtest/gtest.h>

#include "session/transfer_outcome.h"
#include "transfer/progress_text.h"

namespace {

// Compares the texts for a running and an ended transfer with exact strings, one table of cases
// per test. The first test feeds block count, total and elapsed time straight to the function; the
// second builds a TransferOutcome through a lambda and hands the same object to two functions. A
// failed row is reported with its trace label and the loop goes on to the next.
TEST(ProgressText, RateAndTimeLeftComeOnceAFewBlocksHaveGone) {
  struct Case {
    int32_t done;
    uint16_t total;
    uint64_t elapsedMs;
    const char* expected;
  };
  // One block counts as 1 KB, so 600 blocks in 60 s show as 10.00 KB/s and the 400 left take 40 s.
  // The rate first appears at 3 blocks, and hours appear only when needed: 65532 s left is
  // 18:12:12.
  const Case cases[] = {
      {0, 74, 0, "Block 0 of 74"},
      {2, 74, 1500, "Block 2 of 74"},  // too few blocks for a rate
      {5, 10, 0, "Block 5 of 10"},     // no time has passed: no rate
      {3, 74, 3000, "Block 3 of 74 - 1.00 KB/s - 1:11 left"},
      // 12 blocks in 8.696 s: 1.38 a second, 62 left take 44.93 s, rounded up.
      {12, 74, 8696, "Block 12 of 74 - 1.38 KB/s - 0:45 left"},
      {73, 74, 73000, "Block 73 of 74 - 1.00 KB/s - 0:01 left"},
      {74, 74, 50000, "Block 74 of 74 - 1.48 KB/s - 0:00 left"},
      {3, 65535, 3000, "Block 3 of 65535 - 1.00 KB/s - 18:12:12 left"},
      {600, 1000, 60000, "Block 600 of 1000 - 10.00 KB/s - 0:40 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << " of " << c.total << " in " << c.elapsedMs);
    EXPECT_EQ(ProgressText(c.done, c.total, c.elapsedMs), c.expected);
  }
}

TEST(TransferOutcome, SaysWhatTheLastTransferDidAndWhereAPartialFileIs) {
  auto outcome = [](bool get, DumpStatus result, bool cancelled, bool header, int32_t done,
                    const char* partial) {
    TransferOutcome o;
    o.get = get;
    o.result = result;
    o.cancelled = cancelled;
    o.headerDone = header;
    // The total is tied to the header, so a row without one has a total of 0.
    o.totalBlocks = header ? 74 : 0;
    o.blocksDone = done;
    o.path = "piano.fzv";
    o.keptPartial = partial;
    return o;
  };
  struct Case {
    const char* name;
    TransferOutcome outcome;
    const char* text;
    // The kept line is the summary without its leading "Cancelled: " or "Failed: ", and is empty
    // when no partial file was kept.
    const char* keptLine;
  };
  // DUMP_OK alone does not mean a finished transfer: without a header, as in the last row, both
  // texts must be empty.
  const Case cases[] = {
      {"get done", outcome(true, DUMP_OK, false, true, 74, ""), "Received 74 blocks into piano.fzv",
       ""},
      {"send done", outcome(false, DUMP_OK, false, true, 74, ""), "Sent 74 blocks from piano.fzv",
       ""},
      {"get cancelled", outcome(true, DUMP_FAILED, true, true, 12, "piano.fzv.partial"),
       "Cancelled: 12 of 74 blocks received, kept in \"piano.fzv.partial\".",
       "12 of 74 blocks received, kept in \"piano.fzv.partial\"."},
      {"get cancelled before the header", outcome(true, DUMP_FAILED, true, false, 0, ""),
       "Cancelled: nothing received.", ""},
      {"send cancelled", outcome(false, DUMP_FAILED, true, true, 5, ""),
       "Cancelled: 5 of 74 blocks sent.", ""},
      {"get failed", outcome(true, DUMP_FAILED, false, true, 1, "piano.fzv.partial"),
       "Failed: 1 of 74 blocks received, kept in \"piano.fzv.partial\".",
       "1 of 74 blocks received, kept in \"piano.fzv.partial\"."},
      {"send failed", outcome(false, DUMP_FAILED, false, true, 0, ""),
       "Failed: 0 of 74 blocks sent.", ""},
      {"file dialog cancelled", outcome(true, DUMP_OK, false, false, 0, ""), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutcomeText(c.outcome), c.text);
    EXPECT_EQ(KeptPartialText(c.outcome), c.keptLine);
  }
}

}  // namespace
