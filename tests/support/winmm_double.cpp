#include "tests/support/winmm_double.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cwchar>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

thread_local bool t_onDriverThread = false;

// A driver holds a little input of its own while the program has no buffer queued; a program
// that gives its buffers back late loses what comes beyond this.
constexpr size_t kDriverFifoSize = 1024;

struct InDevice {
  DWORD_PTR callback = 0;
  DWORD_PTR instance = 0;
  std::deque<MIDIHDR*> queue;
  std::set<MIDIHDR*> prepared;
  // What came while no buffer was queued, in the driver's own small FIFO.
  std::deque<uint8_t> waiting;
  bool started = false;
  bool inSysex = false;
};

struct OutDevice {
  DWORD_PTR callback = 0;
  DWORD_PTR instance = 0;
  std::set<MIDIHDR*> prepared;
  int inFlight = 0;
};

void SetFlags(MIDIHDR* hdr, DWORD set, DWORD clear) {
  hdr->dwFlags = (hdr->dwFlags & ~clear) | set;
}

}  // namespace

class WinmmDouble::Impl {
 public:
  Impl() : m_thread([this] { DriverLoop(); }) {}

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }

  // --- the table's functions --------------------------------------------------------------

  UINT InCount() {
    std::lock_guard<std::mutex> lock(Checked());
    return static_cast<UINT>(m_inNames.size());
  }
  UINT OutCount() {
    std::lock_guard<std::mutex> lock(Checked());
    return static_cast<UINT>(m_outNames.size());
  }

  MMRESULT Caps(bool input, UINT_PTR id, WCHAR* name) {
    std::lock_guard<std::mutex> lock(Checked());
    const std::vector<std::wstring>& names = input ? m_inNames : m_outNames;
    if (id >= names.size())
      return MMSYSERR_BADDEVICEID;
    std::wcsncpy(name, names[id].c_str(), MAXPNAMELEN - 1);
    name[MAXPNAMELEN - 1] = L'\0';
    return MMSYSERR_NOERROR;
  }

  MMRESULT InOpen(LPHMIDIIN handle, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
    std::lock_guard<std::mutex> lock(Checked());
    if (MMRESULT failure = TakeFailure(WinmmCall::kInOpen))
      return failure;
    if (MMRESULT result = OpenSlot(m_in, m_inNames.size(), id, callback, instance, flags, handle))
      return result;
    PostInCallbackLocked(m_in[id].get(), MIM_OPEN, 0);
    return MMSYSERR_NOERROR;
  }

  MMRESULT InPrepare(HMIDIIN handle, MIDIHDR* hdr, UINT size) {
    std::lock_guard<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    // A buffer to receive into holds at least a byte.
    return device ? Prepare(*device, hdr, size, hdr && hdr->dwBufferLength > 0)
                  : MMSYSERR_INVALHANDLE;
  }

  MMRESULT InUnprepare(HMIDIIN handle, MIDIHDR* hdr, UINT size) {
    std::lock_guard<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    return device ? Unprepare(*device, hdr, size) : MMSYSERR_INVALHANDLE;
  }

  MMRESULT InAddBuffer(HMIDIIN handle, MIDIHDR* hdr, UINT size) {
    std::lock_guard<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    if (MMRESULT failure = TakeFailure(WinmmCall::kInAddBuffer))
      return failure;
    if (!hdr || size != sizeof(MIDIHDR))
      return MMSYSERR_INVALPARAM;
    if (!(hdr->dwFlags & MHDR_PREPARED))
      return MIDIERR_UNPREPARED;
    if (hdr->dwFlags & MHDR_INQUEUE)
      return MIDIERR_STILLPLAYING;
    hdr->dwBytesRecorded = 0;
    SetFlags(hdr, MHDR_INQUEUE, MHDR_DONE);
    device->queue.push_back(hdr);
    if (!device->waiting.empty())
      PostLocked([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeliverWaitingLocked();
      });
    return MMSYSERR_NOERROR;
  }

  MMRESULT InStart(HMIDIIN handle) {
    std::lock_guard<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    if (MMRESULT failure = TakeFailure(WinmmCall::kInStart))
      return failure;
    device->started = true;
    PostLocked([this] {
      WinmmFarEnd* farEnd = nullptr;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        farEnd = m_farEnd;
      }
      if (farEnd)
        farEnd->OnHostInputStarted();
    });
    return MMSYSERR_NOERROR;
  }

  // The buffer being filled goes back with what it holds; empty ones stay queued.
  MMRESULT InStop(HMIDIIN handle) {
    std::unique_lock<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    device->started = false;
    if (!device->queue.empty() && device->queue.front()->dwBytesRecorded > 0)
      HandBackLocked(device, MIM_LONGDATA);
    lock.unlock();
    Flush();
    return MMSYSERR_NOERROR;
  }

  // Every queued buffer goes back, as WinMM does before midiInReset returns.
  MMRESULT InReset(HMIDIIN handle) {
    std::unique_lock<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    device->started = false;
    device->inSysex = false;
    device->waiting.clear();
    while (!device->queue.empty())
      HandBackLocked(device, MIM_LONGDATA);
    lock.unlock();
    Flush();
    return MMSYSERR_NOERROR;
  }

  MMRESULT InClose(HMIDIIN handle) {
    std::unique_lock<std::mutex> lock(Checked());
    InDevice* device = FindIn(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    if (!device->queue.empty())
      return MIDIERR_STILLPLAYING;
    m_headersLeftPrepared += static_cast<int>(device->prepared.size());
    PostInCallbackLocked(device, MIM_CLOSE, 0);
    lock.unlock();
    Flush();
    lock.lock();
    for (auto& slot : m_in)
      if (slot.get() == device)
        slot.reset();
    return MMSYSERR_NOERROR;
  }

  MMRESULT OutOpen(LPHMIDIOUT handle, UINT id, DWORD_PTR callback, DWORD_PTR instance,
                   DWORD flags) {
    std::lock_guard<std::mutex> lock(Checked());
    if (MMRESULT failure = TakeFailure(WinmmCall::kOutOpen))
      return failure;
    return OpenSlot(m_out, m_outNames.size(), id, callback, instance, flags, handle);
  }

  MMRESULT OutPrepare(HMIDIOUT handle, MIDIHDR* hdr, UINT size) {
    std::lock_guard<std::mutex> lock(Checked());
    OutDevice* device = FindOut(handle);
    return device ? Prepare(*device, hdr, size, true) : MMSYSERR_INVALHANDLE;
  }

  MMRESULT OutUnprepare(HMIDIOUT handle, MIDIHDR* hdr, UINT size) {
    std::lock_guard<std::mutex> lock(Checked());
    OutDevice* device = FindOut(handle);
    return device ? Unprepare(*device, hdr, size) : MMSYSERR_INVALHANDLE;
  }

  // The bytes reach the far end on the driver thread, right after MOM_DONE: the sampler
  // answers a message once it has all of it.
  MMRESULT OutLongMsg(HMIDIOUT handle, MIDIHDR* hdr, UINT size) {
    std::lock_guard<std::mutex> lock(Checked());
    OutDevice* device = FindOut(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    if (MMRESULT failure = TakeFailure(WinmmCall::kOutLongMsg))
      return failure;
    if (!hdr || size != sizeof(MIDIHDR))
      return MMSYSERR_INVALPARAM;
    if (!(hdr->dwFlags & MHDR_PREPARED))
      return MIDIERR_UNPREPARED;
    if (hdr->dwFlags & MHDR_INQUEUE)
      return MIDIERR_STILLPLAYING;
    SetFlags(hdr, MHDR_INQUEUE, MHDR_DONE);
    const auto* data = reinterpret_cast<const uint8_t*>(hdr->lpData);
    std::vector<uint8_t> bytes(data, data + hdr->dwBufferLength);
    m_bytesFromHost.insert(m_bytesFromHost.end(), bytes.begin(), bytes.end());
    ++device->inFlight;
    PostLocked([this, device, hdr, bytes = std::move(bytes)] {
      DWORD_PTR callback = 0;
      DWORD_PTR instance = 0;
      WinmmFarEnd* farEnd = nullptr;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        SetFlags(hdr, MHDR_DONE, MHDR_INQUEUE);
        --device->inFlight;
        callback = device->callback;
        instance = device->instance;
        farEnd = m_farEnd;
      }
      Call(callback, reinterpret_cast<HANDLE>(device), MOM_DONE, instance,
           reinterpret_cast<DWORD_PTR>(hdr));
      if (farEnd)
        farEnd->OnBytesFromHost(bytes.data(), bytes.size());
    });
    return MMSYSERR_NOERROR;
  }

  // What is on its way goes out before the reset returns: the driver thread runs it first.
  MMRESULT OutReset(HMIDIOUT handle) {
    {
      std::lock_guard<std::mutex> lock(Checked());
      if (!FindOut(handle))
        return MMSYSERR_INVALHANDLE;
    }
    Flush();
    return MMSYSERR_NOERROR;
  }

  MMRESULT OutClose(HMIDIOUT handle) {
    std::lock_guard<std::mutex> lock(Checked());
    OutDevice* device = FindOut(handle);
    if (!device)
      return MMSYSERR_INVALHANDLE;
    if (device->inFlight > 0)
      return MIDIERR_STILLPLAYING;
    m_headersLeftPrepared += static_cast<int>(device->prepared.size());
    for (auto& slot : m_out)
      if (slot.get() == device)
        slot.reset();
    return MMSYSERR_NOERROR;
  }

  // --- the far end and the test -----------------------------------------------------------

  void SendToHost(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    PostLocked([this, bytes = std::vector<uint8_t>(data, data + size)] {
      std::unique_lock<std::mutex> lock(m_mutex);
      for (uint8_t byte : bytes)
        DeliverLocked(byte);
    });
  }

  void Flush() {
    if (t_onDriverThread)
      return;  // counted already; waiting here would never end
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t target = m_posted;
    m_doneCv.wait(lock, [&] { return m_ran >= target; });
  }

  std::mutex& Checked() {
    if (t_onDriverThread)
      ++m_callsFromCallbacks;
    return m_mutex;
  }

  MMRESULT TakeFailure(WinmmCall call) {
    MMRESULT& failure = m_failures[static_cast<size_t>(call)];
    const MMRESULT result = failure;
    failure = MMSYSERR_NOERROR;
    return result;
  }

  mutable std::mutex m_mutex;
  std::vector<std::wstring> m_inNames{L"FZ-1 Simulator"};
  std::vector<std::wstring> m_outNames{L"FZ-1 Simulator"};
  std::array<std::unique_ptr<InDevice>, 8> m_in;
  std::array<std::unique_ptr<OutDevice>, 8> m_out;
  std::array<MMRESULT, static_cast<size_t>(WinmmCall::kCount)> m_failures{};
  WinmmFarEnd* m_farEnd = nullptr;
  std::vector<uint8_t> m_bytesFromHost;
  std::atomic<int> m_callsFromCallbacks{0};
  uint64_t m_bytesLost = 0;
  int m_headersLeftPrepared = 0;

 private:
  // A handle is the address of its device.
  template <typename Device, typename Handle>
  static Device* Find(std::array<std::unique_ptr<Device>, 8>& slots, Handle handle) {
    for (auto& slot : slots)
      if (slot && reinterpret_cast<Handle>(slot.get()) == handle)
        return slot.get();
    return nullptr;
  }
  InDevice* FindIn(HMIDIIN handle) { return Find(m_in, handle); }
  OutDevice* FindOut(HMIDIOUT handle) { return Find(m_out, handle); }

  // midiInOpen and midiOutOpen alike: device `id` of `count`, with a function to call back.
  template <typename Device, typename Handle>
  static MMRESULT OpenSlot(std::array<std::unique_ptr<Device>, 8>& slots, size_t count, UINT id,
                           DWORD_PTR callback, DWORD_PTR instance, DWORD flags, Handle* handle) {
    if (id >= count)
      return MMSYSERR_BADDEVICEID;
    if (flags != CALLBACK_FUNCTION || !callback)
      return MMSYSERR_INVALPARAM;
    if (slots[id])
      return MMSYSERR_ALLOCATED;
    slots[id] = std::make_unique<Device>();
    slots[id]->callback = callback;
    slots[id]->instance = instance;
    *handle = reinterpret_cast<Handle>(slots[id].get());
    return MMSYSERR_NOERROR;
  }

  // Preparing and unpreparing a header, for either direction. `usable`: what the direction asks
  // of the buffer beyond having one.
  template <typename Device>
  static MMRESULT Prepare(Device& device, MIDIHDR* hdr, UINT size, bool usable) {
    if (!hdr || size != sizeof(MIDIHDR) || !hdr->lpData || !usable)
      return MMSYSERR_INVALPARAM;
    SetFlags(hdr, MHDR_PREPARED, 0);
    device.prepared.insert(hdr);
    return MMSYSERR_NOERROR;
  }
  template <typename Device>
  static MMRESULT Unprepare(Device& device, MIDIHDR* hdr, UINT size) {
    if (!hdr || size != sizeof(MIDIHDR))
      return MMSYSERR_INVALPARAM;
    if (hdr->dwFlags & MHDR_INQUEUE)
      return MIDIERR_STILLPLAYING;
    SetFlags(hdr, 0, MHDR_PREPARED);
    device.prepared.erase(hdr);
    return MMSYSERR_NOERROR;
  }

  static void Call(DWORD_PTR callback, HANDLE handle, UINT message, DWORD_PTR instance,
                   DWORD_PTR param1) {
    if (!callback)
      return;
    using Callback = void(CALLBACK*)(HANDLE, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
    reinterpret_cast<Callback>(callback)(handle, message, instance, param1, 0);
  }

  void PostLocked(std::function<void()> task) {
    m_tasks.push_back(std::move(task));
    ++m_posted;
    m_cv.notify_all();
  }

  void PostInCallbackLocked(InDevice* device, UINT message, DWORD_PTR param1) {
    const DWORD_PTR callback = device->callback;
    const DWORD_PTR instance = device->instance;
    PostLocked([device, message, callback, instance, param1] {
      Call(callback, reinterpret_cast<HANDLE>(device), message, instance, param1);
    });
  }

  // The callback runs on the driver thread after the header is done, as WinMM makes it.
  void HandBackLocked(InDevice* device, UINT message) {
    MIDIHDR* hdr = device->queue.front();
    device->queue.pop_front();
    SetFlags(hdr, MHDR_DONE, MHDR_INQUEUE);
    PostInCallbackLocked(device, message, reinterpret_cast<DWORD_PTR>(hdr));
  }

  // On the driver thread: the callbacks it posts run next, before the far end's later bytes.
  void DeliverLocked(uint8_t byte) {
    InDevice* device = m_in[0].get();
    if (!device || !device->started) {
      ++m_bytesLost;
      return;
    }
    DeliverWaitingLocked();
    if (device->waiting.empty())
      FillLocked(device, byte);
    else if (device->waiting.size() < kDriverFifoSize)
      device->waiting.push_back(byte);
    else
      ++m_bytesLost;
  }

  void DeliverWaitingLocked() {
    InDevice* device = m_in[0].get();
    if (!device || !device->started || device->queue.empty())
      return;
    std::deque<uint8_t> waiting;
    waiting.swap(device->waiting);
    for (uint8_t byte : waiting)
      FillLocked(device, byte);
  }

  void FillLocked(InDevice* device, uint8_t byte) {
    if (byte >= 0xF8)
      return;
    if (byte & 0x80 && byte != 0xF0 && byte != 0xF7) {
      if (device->inSysex && !device->queue.empty())
        HandBackLocked(device, MIM_LONGERROR);
      device->inSysex = false;
      PostInCallbackLocked(device, MIM_DATA, byte);
      return;
    }
    if (byte == 0xF0)
      device->inSysex = true;
    if (!device->inSysex)
      return;  // a data byte with no status before it: a driver drops it
    if (device->queue.empty()) {
      if (device->waiting.size() < kDriverFifoSize)
        device->waiting.push_back(byte);
      else
        ++m_bytesLost;
      return;
    }
    MIDIHDR* hdr = device->queue.front();
    hdr->lpData[hdr->dwBytesRecorded++] = static_cast<char>(byte);
    if (byte == 0xF7)
      device->inSysex = false;
    if (byte == 0xF7 || hdr->dwBytesRecorded >= hdr->dwBufferLength)
      HandBackLocked(device, MIM_LONGDATA);
  }

  void DriverLoop() {
    t_onDriverThread = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_cv.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
      if (m_tasks.empty())
        return;
      std::function<void()> task = std::move(m_tasks.front());
      m_tasks.pop_front();
      lock.unlock();
      task();
      lock.lock();
      ++m_ran;
      m_doneCv.notify_all();
    }
  }

  std::condition_variable m_cv;
  std::condition_variable m_doneCv;
  std::deque<std::function<void()>> m_tasks;
  uint64_t m_posted = 0;
  uint64_t m_ran = 0;
  bool m_stopping = false;
  std::thread m_thread;
};

namespace {

WinmmDouble::Impl* g_current = nullptr;

WinmmDouble::Impl& Current() {
  return *g_current;
}

UINT WINAPI InGetNumDevs() {
  return Current().InCount();
}
UINT WINAPI OutGetNumDevs() {
  return Current().OutCount();
}
MMRESULT WINAPI InGetDevCaps(UINT_PTR id, LPMIDIINCAPSW caps, UINT size) {
  if (!caps || size != sizeof(MIDIINCAPSW))
    return MMSYSERR_INVALPARAM;
  *caps = MIDIINCAPSW{};
  return Current().Caps(true, id, caps->szPname);
}
MMRESULT WINAPI OutGetDevCaps(UINT_PTR id, LPMIDIOUTCAPSW caps, UINT size) {
  if (!caps || size != sizeof(MIDIOUTCAPSW))
    return MMSYSERR_INVALPARAM;
  *caps = MIDIOUTCAPSW{};
  return Current().Caps(false, id, caps->szPname);
}
MMRESULT WINAPI InOpen(LPHMIDIIN handle, UINT id, DWORD_PTR callback, DWORD_PTR instance,
                       DWORD flags) {
  return Current().InOpen(handle, id, callback, instance, flags);
}
MMRESULT WINAPI InPrepare(HMIDIIN handle, LPMIDIHDR hdr, UINT size) {
  return Current().InPrepare(handle, hdr, size);
}
MMRESULT WINAPI InUnprepare(HMIDIIN handle, LPMIDIHDR hdr, UINT size) {
  return Current().InUnprepare(handle, hdr, size);
}
MMRESULT WINAPI InAddBuffer(HMIDIIN handle, LPMIDIHDR hdr, UINT size) {
  return Current().InAddBuffer(handle, hdr, size);
}
MMRESULT WINAPI InStart(HMIDIIN handle) {
  return Current().InStart(handle);
}
MMRESULT WINAPI InStop(HMIDIIN handle) {
  return Current().InStop(handle);
}
MMRESULT WINAPI InReset(HMIDIIN handle) {
  return Current().InReset(handle);
}
MMRESULT WINAPI InClose(HMIDIIN handle) {
  return Current().InClose(handle);
}
MMRESULT WINAPI OutOpen(LPHMIDIOUT handle, UINT id, DWORD_PTR callback, DWORD_PTR instance,
                        DWORD flags) {
  return Current().OutOpen(handle, id, callback, instance, flags);
}
MMRESULT WINAPI OutPrepare(HMIDIOUT handle, LPMIDIHDR hdr, UINT size) {
  return Current().OutPrepare(handle, hdr, size);
}
MMRESULT WINAPI OutUnprepare(HMIDIOUT handle, LPMIDIHDR hdr, UINT size) {
  return Current().OutUnprepare(handle, hdr, size);
}
MMRESULT WINAPI OutLongMsg(HMIDIOUT handle, LPMIDIHDR hdr, UINT size) {
  return Current().OutLongMsg(handle, hdr, size);
}
MMRESULT WINAPI OutReset(HMIDIOUT handle) {
  return Current().OutReset(handle);
}
MMRESULT WINAPI OutClose(HMIDIOUT handle) {
  return Current().OutClose(handle);
}

}  // namespace

WinmmDouble::WinmmDouble() : m_impl(std::make_unique<Impl>()) {
  g_current = m_impl.get();
}

WinmmDouble::~WinmmDouble() {
  g_current = nullptr;
}

const WinmmApi& WinmmDouble::Api() {
  static const WinmmApi api{
      InGetNumDevs,
      OutGetNumDevs,
      InGetDevCaps,
      OutGetDevCaps,
      InOpen,
      InPrepare,
      InUnprepare,
      InAddBuffer,
      InStart,
      InStop,
      InReset,
      InClose,
      OutOpen,
      OutPrepare,
      OutUnprepare,
      OutLongMsg,
      OutReset,
      OutClose,
      ::midiInGetErrorTextA,
      ::midiOutGetErrorTextA,
  };
  return api;
}

void WinmmDouble::SetDeviceNames(std::vector<std::wstring> inputs,
                                 std::vector<std::wstring> outputs) {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_inNames = std::move(inputs);
  m_impl->m_outNames = std::move(outputs);
}

void WinmmDouble::SetFarEnd(WinmmFarEnd* farEnd) {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_farEnd = farEnd;
}

void WinmmDouble::SendToHost(const uint8_t* data, size_t size) {
  m_impl->SendToHost(data, size);
}

void WinmmDouble::FailNext(WinmmCall call, MMRESULT result) {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_failures[static_cast<size_t>(call)] = result;
}

int WinmmDouble::CallsFromCallbacks() const {
  return m_impl->m_callsFromCallbacks.load();
}

uint64_t WinmmDouble::BytesLost() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesLost;
}

int WinmmDouble::HeadersLeftPrepared() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_headersLeftPrepared;
}

int WinmmDouble::DevicesOpen() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  int open = 0;
  for (const auto& device : m_impl->m_in)
    open += device ? 1 : 0;
  for (const auto& device : m_impl->m_out)
    open += device ? 1 : 0;
  return open;
}

std::vector<uint8_t> WinmmDouble::BytesFromHost() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesFromHost;
}

void WinmmDouble::Flush() {
  m_impl->Flush();
}
