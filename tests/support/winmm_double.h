// WinMM's MIDI functions played by the tests, for a machine with no MIDI device (wine): input and
// output devices with the names a test gives, buffers and headers kept as WinMM keeps them, the
// callbacks made on a driver thread of the double's own, and a far end (the simulated sampler)
// that gets what the program sends and answers through the input. The error texts are WinMM's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/winmm_api.h"

// The far end of the double's cable. Called on the driver thread, with no lock of the double
// held, so it may answer at once with WinmmDouble::SendToHost.
class WinmmFarEnd {
 public:
  virtual ~WinmmFarEnd() = default;
  virtual void OnBytesFromHost(const uint8_t* data, size_t size) = 0;
  virtual void OnHostInputStarted() {}
};

// The WinMM calls a test can make fail.
enum class WinmmCall { kInOpen, kOutOpen, kInAddBuffer, kInStart, kOutLongMsg, kCount };

// One double at a time: the table's functions reach the one alive.
class WinmmDouble {
 public:
  // One input and one output device, both named "FZ-1 Simulator".
  WinmmDouble();
  ~WinmmDouble();
  WinmmDouble(const WinmmDouble&) = delete;
  WinmmDouble& operator=(const WinmmDouble&) = delete;

  // The table to give the backend: the double's device functions, WinMM's error texts.
  static const WinmmApi& Api();

  void SetDeviceNames(std::vector<std::wstring> inputs, std::vector<std::wstring> outputs);
  // Not owned; set before the program opens the devices.
  void SetFarEnd(WinmmFarEnd* farEnd);
  // The far end sends bytes; any thread. On the driver thread they fill the queued buffers in
  // order: a buffer goes back at an 0xF7, when full, or (MIM_LONGERROR) when a status byte cuts
  // its message short. What comes while the input is not started or no buffer is queued is lost,
  // as with a driver, and counted.
  void SendToHost(const uint8_t* data, size_t size);
  // The next call of `call` fails with `result` and does nothing else.
  void FailNext(WinmmCall call, MMRESULT result);

  // What the program did wrong, for the tests to check: WinMM functions called from inside a
  // callback, bytes lost for want of a queued buffer, headers still prepared when their device
  // closed, devices left open.
  int CallsFromCallbacks() const;
  uint64_t BytesLost() const;
  int HeadersLeftPrepared() const;
  int DevicesOpen() const;
  // Everything the program sent, in order.
  std::vector<uint8_t> BytesFromHost() const;
  // Waits (real time) until the driver thread has run everything asked of it so far.
  void Flush();

  class Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};
