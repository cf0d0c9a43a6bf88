#include "tests/e2e/jack_registry.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The System V semaphore that guards the registry, and its layout, as libjack has them.
constexpr key_t kRegistrySemaphoreKey = 0x282929;
constexpr uint32_t kRegistryMagic = 0x4a41434b;  // "JACK"
constexpr int kMaxServers = 8;
constexpr size_t kServerNameSize = 257;

// The header, field by field: magic (4), protocol (2, then 2 of padding), type (4), size (4),
// header length (4), entry length (4), then the server places: a pid (4) and a name each.
namespace registry_offset {
constexpr size_t kMagic = 0;
constexpr size_t kHeaderLength = 16;
constexpr size_t kServers = 24;
}  // namespace registry_offset

uint32_t LoadU32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);  // the registry is in this machine's byte order
  return value;
}

bool ProcessIsGone(int32_t pid) {
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// Holds libjack's lock on the registry while it lives, when there is one.
class RegistryLock {
 public:
  RegistryLock() : m_id(semget(kRegistrySemaphoreKey, 1, 0)) {
    sembuf take = {0, -1, SEM_UNDO};
    m_held = m_id >= 0 && semop(m_id, &take, 1) == 0;
  }
  ~RegistryLock() {
    sembuf give = {0, 1, SEM_UNDO};
    if (m_held)
      semop(m_id, &give, 1);
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  int m_id;
  bool m_held = false;
};

}  // namespace

int ReclaimDeadJackServers(const char* registryPath) {
  int fd = open(registryPath, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return 0;
  struct stat info = {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) < registry_offset::kServers) {
    close(fd);
    return 0;
  }
  const size_t length = static_cast<size_t>(info.st_size);
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED)
    return 0;
  auto* bytes = static_cast<uint8_t*>(mapped);

  int freed = 0;
  const size_t headerLength = LoadU32(bytes + registry_offset::kHeaderLength);
  const size_t stride = headerLength > registry_offset::kServers
                            ? (headerLength - registry_offset::kServers) / kMaxServers
                            : 0;
  const bool laidOutAsExpected = LoadU32(bytes + registry_offset::kMagic) == kRegistryMagic &&
                                 headerLength <= length && stride >= 4 + kServerNameSize &&
                                 registry_offset::kServers + stride * kMaxServers == headerLength;
  if (laidOutAsExpected) {
    RegistryLock lock;
    for (int i = 0; i < kMaxServers; ++i) {
      uint8_t* place = bytes + registry_offset::kServers + stride * static_cast<size_t>(i);
      int32_t pid;
      std::memcpy(&pid, place, sizeof pid);
      if (ProcessIsGone(pid)) {
        std::memset(place, 0, stride);
        ++freed;
      }
    }
  }
  munmap(mapped, length);
  return freed;
}
