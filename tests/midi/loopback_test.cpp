// The loopback cable on its own, with bare buffer headers: the order buffers fill in, where a
// message ends a buffer, the FIFO behind them, and the wire time of the paced cable.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/midi/loopback_backend.h"
#include "tests/support/hex_dump.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Buffer {
  explicit Buffer(uint32_t size) : data(size) {
    hdr.lpData = data.data();
    hdr.dwBufferLength = size;
  }
  Bytes Recorded() const { return Bytes(data.begin(), data.begin() + hdr.dwBytesRecorded); }
  Bytes data;
  MidiHdr hdr;
};

TEST(Loopback, BuffersFillInQueueOrderAndNothingReceivedIsLost) {
  LoopbackMidiServices cable;
  std::unique_ptr<MidiInDevice> in;
  cable.SendToHost({0x01, 0xF7});  // no input open: lost, as on a real cable
  ASSERT_EQ(cable.InOpen(0, in), MIDI_NOERROR);
  Buffer a(8), b(8);
  ASSERT_EQ(in->PrepareHeader(&a.hdr), MIDI_NOERROR);
  ASSERT_EQ(in->PrepareHeader(&b.hdr), MIDI_NOERROR);
  ASSERT_EQ(in->AddBuffer(&a.hdr), MIDI_NOERROR);
  ASSERT_EQ(in->Start(), MIDI_NOERROR);

  // A ends at the first 0xF7; the next message is longer than a buffer and would need B, which
  // is not queued yet, so it waits.
  cable.SendToHost({0xF0, 0x11, 0xF7, 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7, 0xF0, 0x22});
  EXPECT_TRUE(a.hdr.Done());
  EXPECT_EQ(a.Recorded(), (Bytes{0xF0, 0x11, 0xF7})) << HexDump(a.Recorded());

  ASSERT_EQ(in->AddBuffer(&b.hdr), MIDI_NOERROR);
  EXPECT_TRUE(b.hdr.Done()) << "a full buffer goes back";
  EXPECT_EQ(b.Recorded(), (Bytes{0xF0, 1, 2, 3, 4, 5, 6, 7})) << HexDump(b.Recorded());
  ASSERT_EQ(in->AddBuffer(&a.hdr), MIDI_NOERROR);
  EXPECT_EQ(a.Recorded(), (Bytes{8, 9, 0xF7})) << "the message goes on in the next buffer";

  // Reset hands back what is queued, with what it holds so far.
  ASSERT_EQ(in->AddBuffer(&b.hdr), MIDI_NOERROR);
  EXPECT_FALSE(b.hdr.Done());
  ASSERT_EQ(in->Reset(), MIDI_NOERROR);
  EXPECT_TRUE(b.hdr.Done());
  EXPECT_EQ(b.Recorded(), (Bytes{0xF0, 0x22}));
  EXPECT_EQ(in->Close(), MIDI_NOERROR);
}

TEST(Loopback, PacedBytesTakeTheirWireTimeEachWay) {
  struct EchoPeer : LoopbackPeer {
    LoopbackMidiServices* cable = nullptr;
    void OnBytesFromHost(const uint8_t* data, size_t size) override {
      cable->SendToHost(data, size);
    }
  } echo;
  LoopbackMidiServices cable(LoopbackOptions{true, 3125});
  echo.cable = &cable;
  cable.SetPeer(&echo);
  std::unique_ptr<MidiInDevice> in;
  std::unique_ptr<MidiOutDevice> out;
  ASSERT_EQ(cable.InOpen(0, in), MIDI_NOERROR);
  ASSERT_EQ(cable.OutOpen(0, out), MIDI_NOERROR);
  Buffer received(300), sent(100);
  for (size_t i = 0; i < sent.data.size(); ++i)
    sent.data[i] = static_cast<uint8_t>(i & 0x7F);
  sent.data.back() = 0xF7;
  ASSERT_EQ(in->PrepareHeader(&received.hdr), MIDI_NOERROR);
  ASSERT_EQ(in->AddBuffer(&received.hdr), MIDI_NOERROR);
  ASSERT_EQ(in->Start(), MIDI_NOERROR);
  ASSERT_EQ(out->PrepareHeader(&sent.hdr), MIDI_NOERROR);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(out->LongMsg(&sent.hdr), MIDI_NOERROR);
  EXPECT_FALSE(sent.hdr.Done()) << "100 bytes take 32 ms to go";
  WakeSignal& signal = cable.DoneSignal();
  std::unique_lock<std::mutex> lock(signal.Mutex());
  ASSERT_TRUE(
      signal.Cv().wait_for(lock, std::chrono::seconds(5), [&] { return received.hdr.Done(); }));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(sent.hdr.Done());
  EXPECT_EQ(received.Recorded(), sent.data);
  EXPECT_GE(elapsed, std::chrono::microseconds(2 * 100 * 320)) << "there and back";
  lock.unlock();
  EXPECT_EQ(in->Reset(), MIDI_NOERROR);
  EXPECT_EQ(in->Close(), MIDI_NOERROR);
  EXPECT_EQ(out->Close(), MIDI_NOERROR);
}

}  // namespace
