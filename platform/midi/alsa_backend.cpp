#include "platform/midi/alsa_backend.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <atomic>
#include <mutex>
#include <new>

#include "platform/discard_status.h"
#include "platform/midi/jack_backend.h"

namespace {

// RtMidi fixes its input queue size when the object is made, so it is given there, before any
// port opens (the small default drops bursts of SysEx when no callback is set).
constexpr unsigned kRtMidiQueueSize = 1024;
// SysEx buffers of RtMidi's WinMM build; they too count only when set before a port opens.
constexpr unsigned kSysexBufferSize = 2048;
constexpr unsigned kSysexBufferCount = 8;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// RtMidi prints, and throws, when the ALSA sequencer is missing, before an error callback can be
// set, and ALSA itself prints too; so the sequencer is probed quietly first.
bool AlsaSequencerAvailable() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
    return false;
  snd_seq_close(seq);
  return true;
}

MidiResult ResultOf(RtMidiError::Type type) {
  switch (type) {
    case RtMidiError::NO_DEVICES_FOUND:
      return MIDI_ERR_NODRIVER;
    case RtMidiError::INVALID_DEVICE:
      return MIDI_ERR_BADDEVICEID;
    case RtMidiError::MEMORY_ERROR:
      return MIDI_ERR_NOMEM;
    case RtMidiError::INVALID_PARAMETER:
    case RtMidiError::INVALID_USE:
      return MIDI_ERR_INVALPARAM;
    case RtMidiError::DRIVER_ERROR:
      return MIDI_ERR_NOTENABLED;
    default:
      return MIDI_ERR_ERROR;
  }
}

// With an error callback set, RtMidi reports through it instead of printing or throwing; the
// latch keeps the first report so that the call which caused it can be checked afterwards.
class ErrorLatch {
 public:
  static void Callback(RtMidiError::Type type, const std::string&, void* latch) {
    if (type == RtMidiError::DEBUG_WARNING)
      return;
    int expected = kClear;
    static_cast<ErrorLatch*>(latch)->m_type.compare_exchange_strong(expected, type);
  }
  void Clear() { m_type.store(kClear); }
  bool Failed() const { return m_type.load() != kClear; }
  MidiResult Result() const {
    int type = m_type.load();
    return type == kClear ? MIDI_NOERROR : ResultOf(static_cast<RtMidiError::Type>(type));
  }

 private:
  static constexpr int kClear = -1;
  std::atomic<int> m_type{kClear};
};

template <class RtPort>
std::vector<std::string> ListPorts() {
  std::vector<std::string> names;
  if (!AlsaSequencerAvailable())
    return names;
  try {
    RtPort lister(RtMidi::LINUX_ALSA, UniqueClientName("list"));
    ErrorLatch latch;
    lister.setErrorCallback(&ErrorLatch::Callback, &latch);
    unsigned count = lister.getPortCount();
    for (unsigned i = 0; i < count && !latch.Failed(); ++i) {
      std::string name = lister.getPortName(i);
      if (!name.empty())
        names.push_back(name);
    }
  } catch (...) {
    // A system that fails while being listed lists what it gave before.
  }
  return names;
}

// Closes and destroys an open port, with what RtMidi reported while it closed.
template <class RtPort>
MidiResult ClosePort(std::unique_ptr<RtPort>& port, ErrorLatch& latch) {
  MidiResult result = MIDI_NOERROR;
  try {
    latch.Clear();
    port->closePort();
    result = latch.Result();
  } catch (...) {
    result = MIDI_ERR_ERROR;
  }
  port.reset();
  return result;
}

// Opens the named port on a fresh RtMidi object that already has its error callback.
template <class RtPort>
MidiResult OpenPort(RtPort& port, ErrorLatch& latch, const std::string& portName,
                    const char* ourName) {
  latch.Clear();
  unsigned count = port.getPortCount();
  if (latch.Failed())
    return MIDI_ERR_GONE;
  unsigned index = 0;
  while (index < count && port.getPortName(index) != portName)
    ++index;
  if (index == count)
    return MIDI_ERR_GONE;
  port.openPort(index, ourName);
  if (latch.Failed())
    return latch.Result();
  return port.isPortOpen() ? MIDI_NOERROR : MIDI_ERR_NOTENABLED;
}

// Makes an RtMidi port, sets it up and opens it; RtMidi may throw before its error callback is set.
template <class Setup>
MidiResult Guarded(Setup setup) {
  if (!AlsaSequencerAvailable())
    return MIDI_ERR_GONE;
  try {
    return setup();
  } catch (const RtMidiError& error) {
    return ResultOf(error.getType());
  } catch (const std::bad_alloc&) {
    return MIDI_ERR_NOMEM;
  } catch (...) {
    return MIDI_ERR_ERROR;
  }
}

// RtMidi's callback runs on RtMidi's own thread; closing the port waits for it to finish.
class AlsaInput : public MidiBackendInput {
 public:
  explicit AlsaInput(MidiInputSink& sink) : m_sink(sink) {}
  ~AlsaInput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }

  MidiResult Open(const std::string& portName) {
    return Guarded([&] {
      m_port =
          std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, UniqueClientName("in"), kRtMidiQueueSize);
      m_port->setErrorCallback(&ErrorLatch::Callback, &m_latch);
      m_port->ignoreTypes(false, true, true);
      m_port->setBufferSize(kSysexBufferSize, kSysexBufferCount);
      m_port->setCallback(&AlsaInput::OnMessage, this);
      return OpenPort(*m_port, m_latch, portName, "in");
    });
  }

  MidiResult Close() override { return m_port ? ClosePort(m_port, m_latch) : MIDI_NOERROR; }

 private:
  static void OnMessage(double, std::vector<unsigned char>* message, void* self) noexcept {
    try {
      if (message)
        static_cast<AlsaInput*>(self)->m_sink.Receive(message->data(), message->size());
    } catch (...) {
      // Nothing may leave RtMidi's thread; a byte that could not be kept is lost.
    }
  }

  MidiInputSink& m_sink;
  ErrorLatch m_latch;
  std::unique_ptr<RtMidiIn> m_port;
};

// RtMidi's ALSA encoder takes one event a call, which the buffer layer gives it.
class AlsaOutput : public MidiBackendOutput {
 public:
  explicit AlsaOutput(MidiSendSink& sink) : m_sink(sink) {}
  ~AlsaOutput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }

  MidiResult Open(const std::string& portName) {
    return Guarded([&] {
      m_port = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, UniqueClientName("out"));
      m_port->setErrorCallback(&ErrorLatch::Callback, &m_latch);
      return OpenPort(*m_port, m_latch, portName, "out");
    });
  }

  MidiResult Send(const uint8_t* data, size_t size) override {
    if (!m_port)
      return MIDI_ERR_INVALHANDLE;
    try {
      m_latch.Clear();
      m_port->sendMessage(data, size);
      if (m_latch.Failed())
        return MIDI_ERR_SENDFAILED;
    } catch (...) {
      return MIDI_ERR_SENDFAILED;
    }
    m_sink.Sent();
    return MIDI_NOERROR;
  }

  MidiResult Close() override { return m_port ? ClosePort(m_port, m_latch) : MIDI_NOERROR; }

 private:
  MidiSendSink& m_sink;
  ErrorLatch m_latch;
  std::unique_ptr<RtMidiOut> m_port;
};

template <class Device, class Sink, class Base>
MidiResult OpenDevice(const std::string& portName, Sink& sink, std::unique_ptr<Base>& device) {
  auto opened = std::make_unique<Device>(sink);
  if (const MidiResult result = opened->Open(portName); result != MIDI_NOERROR)
    return result;
  device = std::move(opened);
  return MIDI_NOERROR;
}

}  // namespace

std::vector<std::string> ListAlsaPorts(bool sources) {
  return sources ? ListPorts<RtMidiIn>() : ListPorts<RtMidiOut>();
}

MidiResult OpenAlsaInput(const std::string& portName, MidiInputSink& sink,
                         std::unique_ptr<MidiBackendInput>& input) {
  return OpenDevice<AlsaInput>(portName, sink, input);
}

MidiResult OpenAlsaOutput(const std::string& portName, MidiSendSink& sink,
                          std::unique_ptr<MidiBackendOutput>& output) {
  return OpenDevice<AlsaOutput>(portName, sink, output);
}
