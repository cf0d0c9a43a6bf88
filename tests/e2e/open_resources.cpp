#include "tests/e2e/open_resources.h"

#include <dirent.h>

std::set<std::string> OpenFileDescriptors() {
  std::set<std::string> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir)
    return fds;
  const std::string own = std::to_string(dirfd(dir));
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != own)
      fds.insert(name);
  }
  closedir(dir);
  return fds;
}

class CountedInDevice : public MidiInDevice {
 public:
  CountedInDevice(std::unique_ptr<MidiInDevice> inner, CountingMidiServices& counts)
      : m_inner(std::move(inner)), m_counts(counts) {
    ++m_counts.m_opened;
    ++m_counts.m_live;
  }
  ~CountedInDevice() override { --m_counts.m_live; }
  MidiResult PrepareHeader(MidiHdr* hdr) override { return m_inner->PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inner->UnprepareHeader(hdr); }
  MidiResult AddBuffer(MidiHdr* hdr) override { return m_inner->AddBuffer(hdr); }
  MidiResult Start() override { return m_inner->Start(); }
  MidiResult Stop() override { return m_inner->Stop(); }
  MidiResult Reset() override { return m_inner->Reset(); }
  MidiResult Close() override {
    ++m_counts.m_closed;
    return m_inner->Close();
  }

 private:
  std::unique_ptr<MidiInDevice> m_inner;
  CountingMidiServices& m_counts;
};

class CountedOutDevice : public MidiOutDevice {
 public:
  CountedOutDevice(std::unique_ptr<MidiOutDevice> inner, CountingMidiServices& counts)
      : m_inner(std::move(inner)), m_counts(counts) {
    ++m_counts.m_opened;
    ++m_counts.m_live;
  }
  ~CountedOutDevice() override { --m_counts.m_live; }
  MidiResult PrepareHeader(MidiHdr* hdr) override { return m_inner->PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inner->UnprepareHeader(hdr); }
  MidiResult LongMsg(MidiHdr* hdr) override { return m_inner->LongMsg(hdr); }
  MidiResult Reset() override { return m_inner->Reset(); }
  MidiResult Close() override {
    ++m_counts.m_closed;
    return m_inner->Close();
  }

 private:
  std::unique_ptr<MidiOutDevice> m_inner;
  CountingMidiServices& m_counts;
};

MidiResult CountingMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  std::unique_ptr<MidiInDevice> inner;
  const MidiResult result = m_inner.InOpen(id, inner);
  if (result == MIDI_NOERROR)
    device = std::make_unique<CountedInDevice>(std::move(inner), *this);
  return result;
}

MidiResult CountingMidiServices::OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) {
  std::unique_ptr<MidiOutDevice> inner;
  const MidiResult result = m_inner.OutOpen(id, inner);
  if (result == MIDI_NOERROR)
    device = std::make_unique<CountedOutDevice>(std::move(inner), *this);
  return result;
}
