#include "tests/robust/process_figures.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t totalPages = 0, residentPages = 0;
  if (!(statm >> totalPages >> residentPages))
    return 0;
  return residentPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t HeapInUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
