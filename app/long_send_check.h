// A Send that would take longer than ten minutes on the wire is confirmed first: the question
// says how many blocks, how many kilobytes and how long, before the sampler is asked for
// anything. It stands in front of the preparer that decides what is read (the audio question).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/prepared_source.h"

class LongSendCheck : public SourcePreparer {
 public:
  // `inner` is not owned.
  explicit LongSendCheck(SourcePreparer& inner) : m_inner(inner) {}
  Outcome Prepare(const std::string& path, std::vector<uint8_t>& wavImage) override;

 private:
  SourcePreparer& m_inner;
};
