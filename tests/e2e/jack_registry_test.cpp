// Freeing the registry places of dead JACK servers, on a registry file made here.
#include "tests/e2e/jack_registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

// The values mirror the offsets the reclaiming code reads: the header ends at 24 + 264 * 8 = 2136,
// from which it derives the stride back as (2136 - 24) / 8 = 264, enough for the 4 + 257 bytes it
// requires.
constexpr size_t kHeader = 24;
constexpr size_t kStride = 264;  // a pid and a 257-byte name, padded to four bytes
constexpr int kPlaces = 8;

struct Place {
  int32_t pid;
  std::string name;
};

// Places not given stay all zero, which reads as free. Takes at most kPlaces entries, with names
// shorter than 257 bytes so that the zero fill ends them.
std::vector<uint8_t> Registry(const std::vector<Place>& places) {
  std::vector<uint8_t> bytes(kHeader + kStride * kPlaces + 64, 0);
  const uint32_t magic = 0x4a41434b, headerLength = kHeader + kStride * kPlaces;
  std::memcpy(bytes.data(), &magic, 4);
  std::memcpy(bytes.data() + 16, &headerLength, 4);
  for (size_t i = 0; i < places.size(); ++i) {
    std::memcpy(bytes.data() + kHeader + kStride * i, &places[i].pid, 4);
    std::memcpy(bytes.data() + kHeader + kStride * i + 4, places[i].name.data(),
                places[i].name.size());
  }
  return bytes;
}

int32_t DeadPid() {
  pid_t pid = fork();
  if (pid == 0)
    _exit(0);
  // Reaping matters: an unreaped child is a zombie that kill(pid, 0) still finds, so its place
  // would count as live.
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(JackRegistry, FreesThePlacesOfDeadServersOnly) {
  TempDir dir;
  const std::string path = dir.File("jack-shm-registry");
  const int32_t dead = DeadPid();
  const std::vector<Place> before = {{dead, "jack-0:tamblo-test-1-1:"},
                                     {getpid(), "jack-0:alive:"},
                                     {0, ""},
                                     {dead, "jack-0:tamblo-test-2-1:"}};
  WriteWholeFile(path, Registry(before));

  EXPECT_EQ(ReclaimDeadJackServers(path.c_str()), 2);
  const std::vector<uint8_t> after = ReadWholeFile(path);
  // Freed places are zeroed where they stand, so the live server keeps index 1; comparing the
  // whole file also shows the header unchanged.
  const std::vector<uint8_t> expected = Registry({{0, ""}, before[1], {0, ""}, {0, ""}});
  EXPECT_EQ(after, expected) << "got\n" << HexDump(after) << "expected\n" << HexDump(expected);
}

TEST(JackRegistry, LeavesAFileLaidOutOtherwiseAlone) {
  TempDir dir;
  const std::string path = dir.File("jack-shm-registry");
  std::vector<uint8_t> bytes = Registry({{DeadPid(), "jack-0:gone:"}});
  // The place holds a dead pid, so only the magic check keeps it from being freed.
  bytes[0] ^= 0xFF;  // not the magic number
  WriteWholeFile(path, bytes);
  EXPECT_EQ(ReclaimDeadJackServers(path.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(path), bytes);
  EXPECT_EQ(ReclaimDeadJackServers(dir.File("absent").c_str()), 0);
}

}  // namespace
