/*
 * Two ways to see what is open: a set of the process's descriptor names, taken so that two calls
 * can be compared, and a wrapper around each MIDI device that opens. The wrapper raises the
 * counters of the services object when it is built, counts Close before passing it on, and lowers
 * the live count when destroyed. It keeps a reference to the services object, which must therefore
 * outlive its devices.
 */
#include "tests/e2e/open_resources.h"

#ifndef _WIN32
#include <dirent.h>
#endif

#ifdef _WIN32
// Windows lists no process's open files by name; the devices and memory are still counted.
std::set<std::string> OpenFileDescriptors() {
  return {};
}
#else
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
#endif

// One device of either kind, counted from its opening to its destruction.
template <typename Forwarding, typename Device>
class Counted : public Forwarding {
 public:
  Counted(std::unique_ptr<Device> inner, CountingMidiServices& counts)
      : Forwarding(std::move(inner)), m_counts(counts) {
    ++m_counts.m_opened;
    ++m_counts.m_live;
  }
  ~Counted() override { --m_counts.m_live; }
  MidiResult Close() override {
    ++m_counts.m_closed;
    return this->m_inner->Close();
  }

 private:
  CountingMidiServices& m_counts;
};
using CountedInDevice = Counted<ForwardingMidiInDevice, MidiInDevice>;
using CountedOutDevice = Counted<ForwardingMidiOutDevice, MidiOutDevice>;

MidiResult CountingMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  std::unique_ptr<MidiInDevice> inner;
  const MidiResult result = m_inner.InOpen(id, inner);
  // On failure `device` is left untouched and no wrapper is built, so a refused open changes no
  // counter.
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
