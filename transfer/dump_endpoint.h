// One side of a transfer: a file on disk or the sampler over MIDI. The driver works through this
// interface alone.
#pragma once

#include <cstdint>

#include "transfer/dump_header.h"
#include "transfer/dump_status.h"

class CDumpEndpoint {
 public:
  // bDestination is 1 when this endpoint receives the dump, 0 when it supplies it.
  explicit CDumpEndpoint(int32_t bDestination) : m_bDestination(bDestination) {}
  CDumpEndpoint(const CDumpEndpoint&) = delete;
  CDumpEndpoint& operator=(const CDumpEndpoint&) = delete;

  virtual DumpStatus Open() = 0;
  virtual DumpStatus Close() = 0;
  virtual DumpStatus ReadHeader(DumpHeader* header) = 0;
  virtual DumpStatus WriteHeader(DumpHeader header) = 0;
  virtual DumpStatus ReadBlock(DumpBlock* block) = 0;
  virtual DumpStatus WriteBlock(DumpBlock* block) = 0;
  // Releases whatever the endpoint holds, in whatever state it is: the driver calls no Close
  // after a failure.
  virtual ~CDumpEndpoint() = default;

 protected:
  const int32_t m_bDestination;
};
