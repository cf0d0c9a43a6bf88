#include "platform/midi/buffered_midi_services.h"

#include <algorithm>
#include <mutex>

#include "platform/discard_status.h"
#include "platform/midi/sysex_inbox.h"

namespace {

// An input device: the backend's bytes go through the inbox into the queued buffers.
class BufferedInDevice : public MidiInDevice, public MidiInputSink {
 public:
  BufferedInDevice(WakeSignal& done, bool everyByte) : m_inbox(done, everyByte) {}
  // A destructor has no one to tell.
  ~BufferedInDevice() override { DiscardStatus(Release()); }

  MidiResult Open(MidiBackend& backend, int32_t id) {
    return backend.OpenInput(id, *this, m_input);
  }

  MidiResult PrepareHeader(MidiHdr* hdr) override { return SysExInbox::PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inbox.UnprepareHeader(hdr); }
  MidiResult AddBuffer(MidiHdr* hdr) override {
    return m_input ? m_inbox.AddBuffer(hdr) : MIDI_ERR_INVALHANDLE;
  }
  // Input starts in the buffers first, so that what the backend passes on at once is kept.
  MidiResult Start() override {
    if (!m_input)
      return MIDI_ERR_INVALHANDLE;
    if (m_inbox.Lost())
      return MIDI_ERR_GONE;
    m_inbox.Start();
    const MidiResult result = m_input->Start();
    if (result != MIDI_NOERROR)
      m_inbox.Stop();
    return result;
  }
  // After the device went away there is nothing left to stop, reset or close: they succeed.
  MidiResult Stop() override {
    if (!m_input)
      return MIDI_ERR_INVALHANDLE;
    const MidiResult result = m_inbox.Lost() ? MIDI_NOERROR : m_input->Stop();
    if (result == MIDI_NOERROR)
      m_inbox.Stop();
    return result;
  }
  MidiResult Reset() override {
    if (!m_input)
      return MIDI_ERR_INVALHANDLE;
    const MidiResult result = m_inbox.Lost() ? MIDI_NOERROR : m_input->Reset();
    if (result == MIDI_NOERROR)
      m_inbox.Reset();
    return result;
  }
  MidiResult Close() override {
    if (!m_input)
      return MIDI_ERR_INVALHANDLE;
    const bool stillQueued = m_inbox.AnyQueued();
    const MidiResult result = Release();
    if (stillQueued)
      return MIDI_ERR_STILLPLAYING;
    return m_inbox.Lost() ? MIDI_NOERROR : result;
  }
  bool Lost() const override { return m_inbox.Lost(); }
  uint64_t DroppedCycles() const override { return m_input ? m_input->DroppedCycles() : 0; }

  // The backend's side.
  void Receive(const uint8_t* data, size_t size) override { m_inbox.Receive(data, size); }
  void CutMessage() override { m_inbox.Cut(); }
  void DeviceLost() override { m_inbox.MarkLost(); }

 private:
  // The buffers are detached first, so that a backend thread still running touches none of
  // them; closing then waits for the backend to let go of the sink.
  MidiResult Release() {
    m_inbox.DetachAll();
    if (!m_input)
      return MIDI_NOERROR;
    const MidiResult result = m_input->Close();
    m_input.reset();
    return result;
  }

  SysExInbox m_inbox;
  std::unique_ptr<MidiBackendInput> m_input;
};

// An output device: the send checks, one backend send for each SysEx message of the buffer (bytes
// left over from a failed send go out ahead of the next message), and the done flag once the
// backend has said every one of them has gone.
class BufferedOutDevice : public MidiOutDevice, public MidiSendSink {
 public:
  explicit BufferedOutDevice(WakeSignal& done) : m_done(done) {}
  ~BufferedOutDevice() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }

  MidiResult Open(MidiBackend& backend, int32_t id) {
    return backend.OpenOutput(id, *this, m_output);
  }

  MidiResult PrepareHeader(MidiHdr* hdr) override { return SysExInbox::PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return SysExInbox::UnprepareSendHeader(hdr); }

  MidiResult LongMsg(MidiHdr* hdr) override {
    if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
      return MIDI_ERR_INVALPARAM;
    if (!(hdr->dwFlags.load() & MHDR_PREPARED))
      return MIDI_ERR_UNPREPARED;
    if (!m_output)
      return MIDI_ERR_INVALHANDLE;
    const uint8_t* begin = hdr->lpData;
    const uint8_t* end = begin + hdr->dwBufferLength;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_lost)
        return MIDI_ERR_GONE;
      if (m_sending)
        return MIDI_ERR_NOTREADY;
      hdr->dwFlags.fetch_and(~MHDR_DONE);
      m_sending = hdr;
      // Counted up front: a backend may say a message has gone before its Send returns.
      m_unsent = 1 + static_cast<size_t>(std::count(begin, end - 1, uint8_t{0xF7}));
    }
    while (begin < end) {
      const uint8_t* last = std::find(begin, end, uint8_t{0xF7});
      const uint8_t* next = last == end ? end : last + 1;
      const MidiResult result = m_output->Send(begin, static_cast<size_t>(next - begin));
      if (result != MIDI_NOERROR) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sending = nullptr;
        return result;
      }
      begin = next;
    }
    return MIDI_NOERROR;
  }

  // What is still on its way counts as gone.
  MidiResult Reset() override {
    if (!m_output)
      return MIDI_ERR_INVALHANDLE;
    CompleteSend();
    return MIDI_NOERROR;
  }

  MidiResult Close() override {
    if (!m_output)
      return MIDI_ERR_INVALHANDLE;
    const MidiResult result = m_output->Close();
    m_output.reset();
    CompleteSend();
    return result;
  }

  void Sent() override {
    bool done = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_sending && m_unsent > 0 && --m_unsent == 0) {
        m_sending->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
        m_sending = nullptr;
        done = true;
      }
    }
    if (done)
      m_done.Notify();
  }

  void DeviceLost() override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lost = true;
    }
    CompleteSend();
  }

  bool Lost() const override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lost;
  }

 private:
  void CompleteSend() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_sending)
        return;
      m_sending->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
      m_sending = nullptr;
      m_unsent = 0;
    }
    m_done.Notify();
  }

  WakeSignal& m_done;
  mutable std::mutex m_mutex;
  MidiHdr* m_sending = nullptr;  // the header whose messages are on their way
  size_t m_unsent = 0;
  bool m_lost = false;
  std::unique_ptr<MidiBackendOutput> m_output;
};

}  // namespace

MidiResult BufferedMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  auto opened = std::make_unique<BufferedInDevice>(m_done, !m_backend.SysExOnly());
  if (const MidiResult result = opened->Open(m_backend, id); result != MIDI_NOERROR)
    return result;
  device = std::move(opened);
  return MIDI_NOERROR;
}

MidiResult BufferedMidiServices::OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) {
  auto opened = std::make_unique<BufferedOutDevice>(m_done);
  if (const MidiResult result = opened->Open(m_backend, id); result != MIDI_NOERROR)
    return result;
  device = std::move(opened);
  return MIDI_NOERROR;
}
