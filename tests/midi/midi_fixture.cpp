/*
 * Builds data messages and plays the cable's far end: bytes gather in m_partial across calls until
 * a 0xF7, then the message is kept with its time and one queued reply goes back.
 */
#include "tests/midi/midi_fixture.h"

Bytes DataMessage(const uint8_t* bytes, int checksumError, uint8_t endByte) {
  Bytes m = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x74};
  unsigned sum = 0;
  for (int i = 0; i < 64; ++i) {
    m.push_back(bytes[i] & 0x0F);
    m.push_back(bytes[i] >> 4);
    sum += (bytes[i] & 0x0F) + (bytes[i] >> 4);
  }
  // With no error, sum and checksum add up to a multiple of 128: 64 bytes of 0x01 sum to 64,
  // giving 0x40.
  m.push_back(static_cast<uint8_t>((0u - sum + checksumError) & 0x7F));
  m.push_back(endByte);
  return m;
}

void ReplyingPeer::OnBytesFromHost(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    m_partial.push_back(data[i]);
    if (data[i] != 0xF7)
      continue;
    messages.push_back(std::move(m_partial));
    arrivalMs.push_back(m_clock.Now());
    m_partial.clear();
    if (!m_replies.empty()) {
      const Bytes reply = std::move(m_replies.front());
      m_replies.pop_front();
      m_cable.SendToHost(reply);
    }
  }
}

MidiFixture::MidiFixture() {
  cable.SetPeer(&peer);
  cable.RecordBytesFromHost();
}

MidiFixture::~MidiFixture() = default;
