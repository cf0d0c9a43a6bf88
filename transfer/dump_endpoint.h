// One side of a transfer: a file on disk or the sampler over MIDI. The driver works through this
// interface alone.
#pragma once

#include <cstdint>

#include "transfer/dump_header.h"
#include "transfer/dump_status.h"

// The part an endpoint plays in a transfer, fixed when it is made.
enum class EndpointRole : int32_t {
  kSource = 0,       // supplies the dump
  kDestination = 1,  // receives the dump
};
static_assert(static_cast<int32_t>(EndpointRole::kSource) == 0);
static_assert(static_cast<int32_t>(EndpointRole::kDestination) == 1);

class CDumpEndpoint {
 public:
  explicit CDumpEndpoint(EndpointRole bDestination) : m_bDestination(bDestination) {}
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
  bool IsDestination() const { return m_bDestination == EndpointRole::kDestination; }

  const EndpointRole m_bDestination;
};
