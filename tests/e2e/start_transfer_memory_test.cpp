// StartTransfer when memory runs out while the endpoints are made: no transfer starts with a
// missing endpoint and one that was made is deleted. Global operator new is replaced here so
// that the allocation of either endpoint can be made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>

#include "files/file_endpoint.h"
#include "midi/midi_endpoint.h"
#include "session/start_transfer.h"
#include "sim/simulator_session.h"
#include "tests/e2e/open_resources.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"

namespace {

// The allocations are told apart by their size alone, so neither endpoint may share its size
// with the other or with what the MIDI endpoint allocates inside.
static_assert(sizeof(CMidiEndpoint) != sizeof(CFileEndpoint));
static_assert(sizeof(CFileEndpoint) != kMidiBufferSize && sizeof(CFileEndpoint) != sizeof(MidiHdr));

std::atomic<size_t> g_failSize{0};  // the next allocation of this size fails, once
// Live allocations of either endpoint's size while a test watches; a fixed table, since
// keeping them must not allocate.
std::mutex g_liveMutex;
bool g_watching = false;
void* g_liveEndpoints[64] = {};
int g_endpointAllocations = 0;

bool AnyLiveEndpoint() {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  for (void* p : g_liveEndpoints)
    if (p)
      return true;
  return false;
}

bool IsEndpointSize(size_t size) {
  return size == sizeof(CMidiEndpoint) || size == sizeof(CFileEndpoint);
}

}  // namespace

// Every form of new and delete is replaced, so that all of them meet the same malloc and free.
namespace {

void* Allocate(size_t size) noexcept {
  size_t expected = size;
  if (size != 0 && g_failSize.compare_exchange_strong(expected, 0))
    return nullptr;
  void* p = std::malloc(size ? size : 1);
  if (p && IsEndpointSize(size)) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    if (g_watching) {
      ++g_endpointAllocations;
      for (void*& slot : g_liveEndpoints)
        if (!slot) {
          slot = p;
          break;
        }
    }
  }
  return p;
}

void Free(void* p) noexcept {
  if (p) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    for (void*& slot : g_liveEndpoints)
      if (slot == p)
        slot = nullptr;
  }
  std::free(p);
}

void* AllocateOrThrow(size_t size) {
  void* p = Allocate(size);
  if (!p)
    throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, size_t) noexcept {
  Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Free(p);
}

namespace {

struct MemoryCase {
  const char* name;
  TransferDirection direction;
  size_t failingSize;
  int endpointsMade;  // allocations of an endpoint's size that succeeded
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << c.name;
}

class StartTransferMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(StartTransferMemory, NothingStartsAndNothingIsLeft) {
  const MemoryCase& c = GetParam();
  SimulatorSession sim;
  CountingMidiServices counting(sim.Services());
  ScriptedUserInterface ui;
  CancelRequest cancel;
  const TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel, &counting);
  ui.AddFileAnswer("never-asked.fzv");
  CDumpTransfer transfer;
  {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_watching = true;
    g_endpointAllocations = 0;
  }

  g_failSize = c.failingSize;
  StartTransfer(transfer, c.direction, context);
  const bool failureHit = g_failSize.exchange(0) == 0;
  {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_watching = false;
  }

  EXPECT_TRUE(failureHit);
  EXPECT_EQ(transfer.LastResult(), DUMP_FAILED);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{kNoMemoryForTransferText});
  EXPECT_EQ(ui.Events().size(), 1u) << "no dialog, no progress window";
  EXPECT_EQ(counting.Opened(), 0);
  EXPECT_EQ(g_endpointAllocations, c.endpointsMade);
  EXPECT_FALSE(AnyLiveEndpoint()) << "an endpoint that was made is deleted";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartTransferMemory,
    ::testing::Values(MemoryCase{"GetMidiEndpoint", kDirectionGet, sizeof(CMidiEndpoint), 0},
                      MemoryCase{"GetFileEndpoint", kDirectionGet, sizeof(CFileEndpoint), 1},
                      MemoryCase{"SendMidiEndpoint", kDirectionSend, sizeof(CMidiEndpoint), 0},
                      MemoryCase{"SendFileEndpoint", kDirectionSend, sizeof(CFileEndpoint), 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
