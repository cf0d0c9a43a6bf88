// A file-side endpoint held in memory: as a source it gives a SimDump's header and blocks the
// way a dump file would; as a destination it keeps what it is given.
#pragma once

#include "sim/simulated_sampler.h"
#include "transfer/dump_endpoint.h"

class MemoryEndpoint : public CDumpEndpoint {
 public:
  explicit MemoryEndpoint(EndpointRole bDestination, SimDump dump = {})
      : CDumpEndpoint(bDestination), m_dump(std::move(dump)) {}

  DumpStatus Open() override { return DUMP_OK; }
  DumpStatus Close() override { return DUMP_OK; }
  DumpStatus ReadHeader(DumpHeader* header) override {
    const DumpHeader& h = m_dump.header;
    header->dataType = h.dataType;
    header->bankCount = h.bankCount;
    header->voiceCount = h.voiceCount;
    header->totalBlocks = h.totalBlocks;
    header->waveBlocks = h.waveBlocks;
    header->nb = h.nb;
    header->nv = h.nv;
    return DUMP_OK;
  }
  DumpStatus WriteHeader(DumpHeader header) override {
    m_dump.header = header;
    return DUMP_OK;
  }
  DumpStatus ReadBlock(DumpBlock* block) override {
    *block = m_dump.blocks.at(m_next++);
    return DUMP_OK;
  }
  DumpStatus WriteBlock(DumpBlock* block) override {
    m_dump.blocks.push_back(*block);
    return DUMP_OK;
  }

  const SimDump& Dump() const { return m_dump; }

 private:
  SimDump m_dump;
  size_t m_next = 0;
};
