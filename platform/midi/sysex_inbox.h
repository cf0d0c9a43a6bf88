// What a MIDI input device does with the bytes it receives: keeps the System Exclusive ones (or
// every byte, for a raw wire) and puts them into the buffers queued for input, in the order those
// were queued. The input half of the buffer layer above every backend.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/midi/midi_services.h"

// Bytes may be received on any thread (the MIDI system's own); everything else is called on the
// program's thread. A buffer is handed back (MHDR_DONE set with release, the services' signal
// notified) when it is full, when a SysEx message ends in it, or when one is cut off by another
// status byte (or by Cut); a longer message goes on in the next buffer. Bytes that come while no
// buffer is queued wait; nothing is recorded before Start or after Stop.
class SysExInbox {
 public:
  // `everyByte`: keep every byte as it comes (a raw wire), not only System Exclusive ones.
  explicit SysExInbox(WakeSignal& done, bool everyByte = false)
      : m_done(done), m_everyByte(everyByte) {}
  SysExInbox(const SysExInbox&) = delete;
  SysExInbox& operator=(const SysExInbox&) = delete;

  void Receive(const uint8_t* data, size_t size);
  // The message coming in ends here without its 0xF7: the buffer being filled goes back with
  // what it holds.
  void Cut();
  // The device went away: nothing more comes, buffers stay as they are, and a waiter is woken.
  void MarkLost();
  bool Lost() const { return m_lost.load(std::memory_order_acquire); }

  static MidiResult PrepareHeader(MidiHdr* hdr);
  MidiResult UnprepareHeader(MidiHdr* hdr);
  // An output's send header: it is never queued, so only its flag goes.
  static MidiResult UnprepareSendHeader(MidiHdr* hdr);
  MidiResult AddBuffer(MidiHdr* hdr);
  void Start();
  // Hands back what the buffer being filled holds so far; empty buffers stay queued.
  void Stop();
  // Stops and hands back every queued buffer; bytes waiting are dropped.
  void Reset();
  bool AnyQueued();
  // Forgets every queued buffer and waiting byte, handing nothing back: after it returns no
  // buffer is touched again. For a device that is going away.
  void DetachAll();

 private:
  void Keep(uint16_t item);
  bool FillBuffers();
  static void HandBack(MidiHdr* hdr);

  WakeSignal& m_done;
  const bool m_everyByte;
  std::atomic<bool> m_lost{false};
  std::mutex m_mutex;
  std::deque<uint16_t> m_fifo;  // bytes, and kCut where a message ended without F7
  std::deque<MidiHdr*> m_queue;
  bool m_started = false;
  bool m_inSysex = false;
};
