#include "platform/midi/winmm_backend.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/discard_status.h"
#include "platform/midi/winmm_api.h"

namespace {

// Sampler messages are at most 136 bytes and each waits for an answer, so a few buffers always
// leave one queued while another is on its way back to WinMM.
constexpr size_t kSysexBufferSize = 512;
constexpr size_t kSysexBufferCount = 8;
constexpr size_t kSendSlotCount = 4;
// How long closing waits for the driver to hand back what midiOutReset returned.
constexpr auto kResetGrace = std::chrono::seconds(2);

std::string Utf8(const WCHAR* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1)
    return "";
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(size - 1));
  return utf8;
}

// WinMM's own codes are the program's MIDI results, number for number.
MidiResult FromWinmm(MMRESULT code) {
  return static_cast<MidiResult>(code);
}

// A short message's length from its status byte; WinMM always gives the status byte.
size_t ShortMessageLength(uint8_t status) {
  if (status >= 0xF0)
    return status == 0xF2 ? 3 : (status == 0xF1 || status == 0xF3) ? 2 : 1;
  return (status & 0xE0) == 0xC0 ? 2 : 3;
}

// WinMM calls OnMessage on a thread of its own. There only a few system functions may be called
// (no WinMM function: that can deadlock the driver), so a buffer handed back is queued again by
// a thread of this input, woken through a condition variable.
class WinmmInput : public MidiBackendInput {
 public:
  WinmmInput(const WinmmApi& api, MidiInputSink& sink) : m_api(api), m_sink(sink) {}
  ~WinmmInput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }

  MidiResult Open(UINT id) {
    MMRESULT result =
        m_api.midiInOpen(&m_handle, id, reinterpret_cast<DWORD_PTR>(&WinmmInput::OnMessage),
                         reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    if (result != MMSYSERR_NOERROR) {
      m_handle = nullptr;
      return FromWinmm(result);
    }
    for (size_t i = 0; i < kSysexBufferCount && result == MMSYSERR_NOERROR; ++i) {
      MIDIHDR& hdr = m_headers[i];
      hdr = MIDIHDR{};
      hdr.lpData = reinterpret_cast<LPSTR>(&m_storage[i * kSysexBufferSize]);
      hdr.dwBufferLength = kSysexBufferSize;
      result = m_api.midiInPrepareHeader(m_handle, &hdr, sizeof(MIDIHDR));
      if (result == MMSYSERR_NOERROR) {
        m_prepared[i] = true;
        result = m_api.midiInAddBuffer(m_handle, &hdr, sizeof(MIDIHDR));
      }
    }
    if (result == MMSYSERR_NOERROR) {
      try {
        m_requeuer = std::thread([this] { RequeueLoop(); });
      } catch (const std::system_error&) {
        result = MMSYSERR_NOMEM;
      }
    }
    if (result != MMSYSERR_NOERROR)
      Close();
    return FromWinmm(result);
  }

  MidiResult Start() override {
    return FromWinmm(m_handle ? m_api.midiInStart(m_handle) : MMSYSERR_INVALHANDLE);
  }
  // WinMM hands back the buffer being filled; the empty ones stay queued.
  MidiResult Stop() override {
    return FromWinmm(m_handle ? m_api.midiInStop(m_handle) : MMSYSERR_INVALHANDLE);
  }

  MidiResult Close() override {
    if (!m_handle)
      return FromWinmm(MMSYSERR_NOERROR);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_closing = true;
      m_toRequeue.clear();
    }
    m_cv.notify_all();
    if (m_requeuer.joinable())
      m_requeuer.join();
    // Every buffer comes back through the callback, which no longer queues any.
    MMRESULT result = m_api.midiInReset(m_handle);
    for (size_t i = 0; i < kSysexBufferCount; ++i) {
      if (m_prepared[i])
        m_api.midiInUnprepareHeader(m_handle, &m_headers[i], sizeof(MIDIHDR));
      m_prepared[i] = false;
    }
    const MMRESULT closed = m_api.midiInClose(m_handle);
    if (result == MMSYSERR_NOERROR)
      result = closed;
    m_handle = nullptr;
    return FromWinmm(result);
  }

 private:
  static void CALLBACK OnMessage(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                 DWORD_PTR) noexcept {
    auto* self = reinterpret_cast<WinmmInput*>(instance);
    switch (message) {
      case MIM_DATA: {
        const uint8_t bytes[3] = {static_cast<uint8_t>(param1 & 0xFF),
                                  static_cast<uint8_t>((param1 >> 8) & 0x7F),
                                  static_cast<uint8_t>((param1 >> 16) & 0x7F)};
        std::lock_guard<std::mutex> lock(self->m_sinkMutex);
        self->m_sink.Receive(bytes, ShortMessageLength(bytes[0]));
        break;
      }
      case MIM_LONGDATA:
      case MIM_LONGERROR:
        self->OnBuffer(reinterpret_cast<MIDIHDR*>(param1), message == MIM_LONGERROR);
        break;
      default:
        break;
    }
  }

  // A buffer comes back full, at the end of a message, or (MIM_LONGERROR) with a message that
  // another status byte cut short.
  void OnBuffer(MIDIHDR* hdr, bool cut) {
    {
      std::lock_guard<std::mutex> lock(m_sinkMutex);
      if (hdr->dwBytesRecorded > 0)
        m_sink.Receive(reinterpret_cast<const uint8_t*>(hdr->lpData), hdr->dwBytesRecorded);
      if (cut)
        m_sink.CutMessage();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closing)
      return;
    m_toRequeue.push_back(hdr);
    m_cv.notify_all();
  }

  void RequeueLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_cv.wait(lock, [this] { return m_closing || !m_toRequeue.empty(); });
      if (m_closing)
        return;
      MIDIHDR* hdr = m_toRequeue.front();
      m_toRequeue.pop_front();
      lock.unlock();
      const MMRESULT result = m_api.midiInAddBuffer(m_handle, hdr, sizeof(MIDIHDR));
      // A buffer that WinMM refuses back means the device has gone (unplugged): nothing more
      // can come, and the reader must not wait its 30 seconds for it.
      if (result != MMSYSERR_NOERROR && !m_lostReported) {
        m_lostReported = true;
        std::lock_guard<std::mutex> sinkLock(m_sinkMutex);
        m_sink.DeviceLost();
      }
      lock.lock();
    }
  }

  const WinmmApi& m_api;
  MidiInputSink& m_sink;
  std::mutex m_sinkMutex;  // the callback and the re-queuing thread both reach the sink
  HMIDIIN m_handle = nullptr;
  std::array<MIDIHDR, kSysexBufferCount> m_headers{};
  std::array<bool, kSysexBufferCount> m_prepared{};
  std::array<uint8_t, kSysexBufferSize * kSysexBufferCount> m_storage{};
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<MIDIHDR*> m_toRequeue;
  bool m_closing = false;
  bool m_lostReported = false;  // the re-queuing thread's own
  std::thread m_requeuer;
};

// Each message goes out as one long message from a header of its own; WinMM says it has gone
// with MOM_DONE, and the sink passes that on to whoever waits. A header is unprepared on the
// program's thread, when it is used again or when the output closes.
class WinmmOutput : public MidiBackendOutput {
 public:
  WinmmOutput(const WinmmApi& api, MidiSendSink& sink) : m_api(api), m_sink(sink) {}
  ~WinmmOutput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }

  MidiResult Open(UINT id) {
    const MMRESULT result =
        m_api.midiOutOpen(&m_handle, id, reinterpret_cast<DWORD_PTR>(&WinmmOutput::OnMessage),
                          reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    if (result != MMSYSERR_NOERROR)
      m_handle = nullptr;
    return FromWinmm(result);
  }

  MidiResult Send(const uint8_t* data, size_t size) override {
    if (!m_handle)
      return FromWinmm(MMSYSERR_INVALHANDLE);
    if (!data || size == 0 || size > UINT32_MAX)
      return FromWinmm(MMSYSERR_INVALPARAM);
    Slot* slot = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (Slot& candidate : m_slots) {
        if (!candidate.inFlight) {
          slot = &candidate;
          break;
        }
      }
    }
    if (!slot)
      return FromWinmm(MIDIERR_NOTREADY);
    Unprepare(*slot);
    try {
      slot->bytes.assign(data, data + size);
    } catch (const std::bad_alloc&) {
      return FromWinmm(MMSYSERR_NOMEM);
    }
    slot->hdr = MIDIHDR{};
    slot->hdr.lpData = reinterpret_cast<LPSTR>(slot->bytes.data());
    slot->hdr.dwBufferLength = static_cast<DWORD>(size);
    MMRESULT result = m_api.midiOutPrepareHeader(m_handle, &slot->hdr, sizeof(MIDIHDR));
    if (result != MMSYSERR_NOERROR)
      return FromWinmm(result);
    slot->prepared = true;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      slot->inFlight = true;
    }
    result = m_api.midiOutLongMsg(m_handle, &slot->hdr, sizeof(MIDIHDR));
    if (result != MMSYSERR_NOERROR) {
      std::lock_guard<std::mutex> lock(m_mutex);
      slot->inFlight = false;
    }
    return FromWinmm(result);
  }

  MidiResult Close() override {
    if (!m_handle)
      return FromWinmm(MMSYSERR_NOERROR);
    MMRESULT result = m_api.midiOutReset(m_handle);
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_cv.wait_for(lock, kResetGrace, [this] {
        for (const Slot& slot : m_slots)
          if (slot.inFlight)
            return false;
        return true;
      });
    }
    for (Slot& slot : m_slots)
      Unprepare(slot);
    const MMRESULT closed = m_api.midiOutClose(m_handle);
    if (result == MMSYSERR_NOERROR)
      result = closed;
    m_handle = nullptr;
    return FromWinmm(result);
  }

 private:
  struct Slot {
    MIDIHDR hdr{};
    std::vector<uint8_t> bytes;
    bool prepared = false;  // the program's thread's own
    bool inFlight = false;  // under m_mutex: handed to WinMM, no MOM_DONE yet
  };

  void Unprepare(Slot& slot) {
    if (slot.prepared)
      m_api.midiOutUnprepareHeader(m_handle, &slot.hdr, sizeof(MIDIHDR));
    slot.prepared = false;
  }

  static void CALLBACK OnMessage(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                 DWORD_PTR) noexcept {
    if (message != MOM_DONE)
      return;
    auto* self = reinterpret_cast<WinmmOutput*>(instance);
    const auto* hdr = reinterpret_cast<const MIDIHDR*>(param1);
    Slot* done = nullptr;
    {
      std::lock_guard<std::mutex> lock(self->m_mutex);
      for (Slot& slot : self->m_slots)
        if (&slot.hdr == hdr && slot.inFlight)
          done = &slot;
    }
    if (!done)
      return;
    // The sink first: once the slot is free, a closing output may be gone.
    self->m_sink.Sent();
    std::lock_guard<std::mutex> lock(self->m_mutex);
    done->inFlight = false;
    self->m_cv.notify_all();
  }

  const WinmmApi& m_api;
  MidiSendSink& m_sink;
  HMIDIOUT m_handle = nullptr;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::array<Slot, kSendSlotCount> m_slots;
};

class WinmmBackend : public MidiBackend {
 public:
  explicit WinmmBackend(const WinmmApi& api) : m_api(api) {}

  uint32_t InputCount() override { return m_api.midiInGetNumDevs(); }
  uint32_t OutputCount() override { return m_api.midiOutGetNumDevs(); }

  MidiResult InputName(uint32_t id, std::string& name) override {
    MIDIINCAPSW caps{};
    const MMRESULT result = m_api.midiInGetDevCapsW(id, &caps, sizeof(caps));
    if (result == MMSYSERR_NOERROR)
      name = ProductName(caps.szPname);
    return FromWinmm(result);
  }

  MidiResult OutputName(uint32_t id, std::string& name) override {
    MIDIOUTCAPSW caps{};
    const MMRESULT result = m_api.midiOutGetDevCapsW(id, &caps, sizeof(caps));
    if (result == MMSYSERR_NOERROR)
      name = ProductName(caps.szPname);
    return FromWinmm(result);
  }

  // The id goes to WinMM as the program holds it, widened with its sign: -1 is WinMM's MIDI
  // mapper for an output, and WinMM itself says which ids are out of range.
  MidiResult OpenInput(int32_t id, MidiInputSink& sink,
                       std::unique_ptr<MidiBackendInput>& input) override {
    auto opened = std::make_unique<WinmmInput>(m_api, sink);
    if (const MidiResult result = opened->Open(static_cast<UINT>(id)); result != MIDI_NOERROR)
      return result;
    input = std::move(opened);
    return MIDI_NOERROR;
  }

  MidiResult OpenOutput(int32_t id, MidiSendSink& sink,
                        std::unique_ptr<MidiBackendOutput>& output) override {
    auto opened = std::make_unique<WinmmOutput>(m_api, sink);
    if (const MidiResult result = opened->Open(static_cast<UINT>(id)); result != MIDI_NOERROR)
      return result;
    output = std::move(opened);
    return MIDI_NOERROR;
  }

 private:
  // A driver need not end the 32-character field with a NUL.
  static std::string ProductName(WCHAR (&field)[MAXPNAMELEN]) {
    field[MAXPNAMELEN - 1] = L'\0';
    return Utf8(field);
  }

  const WinmmApi& m_api;
};

bool ProgramOwnCode(MidiResult code) {
  return code == MIDI_ERR_GONE || code == MIDI_ERR_SENDFAILED;
}

struct BackendHolder {
  explicit BackendHolder(const WinmmApi& api) : backend(CreateWinmmBackend(api)) {}
  std::unique_ptr<MidiBackend> backend;
};

class WinmmMidiServices : private BackendHolder, public WinmmTextMidiServices {
 public:
  explicit WinmmMidiServices(const WinmmApi& api)
      : BackendHolder(api), WinmmTextMidiServices(*backend, api) {}
};

}  // namespace

std::unique_ptr<MidiBackend> CreateWinmmBackend(const WinmmApi& api) {
  return std::make_unique<WinmmBackend>(api);
}

MidiResult WinmmTextMidiServices::InGetErrorText(MidiResult code, char* text, uint32_t size) {
  if (text && size > 0 && !ProgramOwnCode(code) &&
      m_api.midiInGetErrorTextA(static_cast<MMRESULT>(code), text, size) == MMSYSERR_NOERROR)
    return MIDI_NOERROR;
  return MidiServices::InGetErrorText(code, text, size);
}

MidiResult WinmmTextMidiServices::OutGetErrorText(MidiResult code, char* text, uint32_t size) {
  if (text && size > 0 && !ProgramOwnCode(code) &&
      m_api.midiOutGetErrorTextA(static_cast<MMRESULT>(code), text, size) == MMSYSERR_NOERROR)
    return MIDI_NOERROR;
  return MidiServices::OutGetErrorText(code, text, size);
}

std::unique_ptr<MidiServices> CreateWinmmMidiServices(const WinmmApi& api) {
  return std::make_unique<WinmmMidiServices>(api);
}
