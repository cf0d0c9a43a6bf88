// The simulated sampler's MIDI cable to a JACK server: one MIDI input and one MIDI output port
// under a client name of its own. JACK's process thread only moves bytes through lock-free ring
// buffers; the sampler itself runs on the thread that waits on WakeFd().
#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/simulated_sampler.h"

class JackLink : public SamplerLink {
 public:
  JackLink();
  ~JackLink() override;
  JackLink(const JackLink&) = delete;
  JackLink& operator=(const JackLink&) = delete;

  // Connects to the server JACK_DEFAULT_SERVER names (never starting one), registers "in" and
  // "out" and activates. `paced`: every message the sampler sends leaves no earlier than a MIDI
  // cable (31250 baud, 10 bits a byte) would have finished carrying it.
  bool Open(const std::string& clientName, bool paced, std::string& error);
  void Close();
  // Full JACK names of the two ports, e.g. "fz1-sim:in".
  std::string InPortName() const;
  std::string OutPortName() const;

  // Becomes readable when bytes came from the host, a port of ours was connected, everything
  // sent has gone out, or the server went away. ClearWake() before looking at what happened.
  int WakeFd() const { return m_wakeFd; }
  void ClearWake();
  // Makes WakeFd() readable; safe from any thread and from a signal handler.
  void Wake();

  // Moves the bytes received since the last call to the end of `bytes`.
  void TakeReceived(std::vector<uint8_t>& bytes);
  // True once after someone connected our output port to an input (the host began listening).
  bool TakeOutputConnected() { return m_outputConnected.exchange(false); }
  // Whether our output port is connected to an input now (someone listens).
  bool OutputConnected() const { return m_outputConnections.load() > 0; }
  bool ServerGone() const { return m_serverGone.load(); }
  bool OutputIdle() const;

  // One call, one MIDI event. Called on the waiting thread only.
  void SendToHost(const uint8_t* data, size_t size) override;

 private:
  static int Process(jack_nframes_t frames, void* self);
  static void PortConnect(jack_port_id_t a, jack_port_id_t b, int connect, void* self);
  static void Shutdown(void* self);
  void ProcessInput(jack_nframes_t frames, bool& wake);
  void ProcessOutput(jack_nframes_t frames, bool& wake);
  void LetLastEventsBeRead();

  jack_client_t* m_client = nullptr;
  jack_port_t* m_inPort = nullptr;
  jack_port_t* m_outPort = nullptr;
  jack_ringbuffer_t* m_fromHost = nullptr;
  jack_ringbuffer_t* m_toHost = nullptr;
  int m_wakeFd = -1;
  bool m_paced = false;
  uint64_t m_wireFreeUs = 0;  // when the simulated cable has carried everything sent so far
  std::atomic<bool> m_outputConnected{false};
  std::atomic<int> m_outputConnections{0};
  std::atomic<bool> m_serverGone{false};
  std::atomic<uint64_t> m_cycles{0};
};
