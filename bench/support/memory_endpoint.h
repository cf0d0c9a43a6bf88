// The file side of a benchmark's transfer, in memory: it gives a SimDump's header and its blocks
// over and over, and drops what it is given, so that a long run holds no more than one dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "sim/simulated_sampler.h"
#include "transfer/dump_endpoint.h"

class MemoryEndpoint : public CDumpEndpoint {
 public:
  MemoryEndpoint(EndpointRole bDestination, SimDump dump)
      : CDumpEndpoint(bDestination), m_dump(std::move(dump)) {}
  DumpStatus Open() override { return DUMP_OK; }
  DumpStatus Close() override { return DUMP_OK; }
  DumpStatus ReadHeader(DumpHeader* h) override {
    *h = m_dump.header;
    return DUMP_OK;
  }
  DumpStatus WriteHeader(DumpHeader) override { return DUMP_OK; }
  DumpStatus ReadBlock(DumpBlock* block) override {
    *block = m_dump.blocks[m_next++ % m_dump.blocks.size()];
    return DUMP_OK;
  }
  DumpStatus WriteBlock(DumpBlock*) override { return DUMP_OK; }

 private:
  SimDump m_dump;
  size_t m_next = 0;
};
