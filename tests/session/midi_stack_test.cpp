// The MIDI stack's top layer: the one the front end chooses gives the error texts a transfer
// shows, and the devices come through it.
#include "session/midi_stack.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/midi/buffered_midi_services.h"

namespace {

// A buffer layer that names its own codes, as WinMM's does on Windows.
class OwnTextServices : public BufferedMidiServices {
 public:
  using BufferedMidiServices::BufferedMidiServices;
  MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return Write("in", code, text, size);
  }
  MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return Write("out", code, text, size);
  }

 private:
  static MidiResult Write(const char* side, MidiResult code, char* text, uint32_t size) {
    std::snprintf(text, size, "%s text %u", side, static_cast<unsigned>(code));
    return MIDI_NOERROR;
  }
};

MidiStackOptions SimulatorOptions() {
  MidiStackOptions options;
  options.simulator = true;
  return options;
}

TEST(MidiStack, TheChosenTopLayerGivesTheErrorTextsAndTheDevices) {
  MidiStackOptions options = SimulatorOptions();
  int made = 0;
  options.services = [&made](MidiBackend& backend) {
    ++made;
    return std::make_unique<OwnTextServices>(backend);
  };
  std::unique_ptr<MidiStack> stack = MidiStack::Build(std::move(options));
  ASSERT_TRUE(stack);
  EXPECT_EQ(made, 1);
  char text[64] = {};
  ASSERT_EQ(stack->InGetErrorText(MIDI_ERR_BADDEVICEID, text, sizeof(text)), MIDI_NOERROR);
  EXPECT_STREQ(text, "in text 2");
  ASSERT_EQ(stack->OutGetErrorText(MIDI_ERR_BADDEVICEID, text, sizeof(text)), MIDI_NOERROR);
  EXPECT_STREQ(text, "out text 2");
  EXPECT_GT(stack->OutGetNumDevs(), 0u);
  EXPECT_GT(stack->InGetNumDevs(), 0u);
}

TEST(MidiStack, WithoutAChosenTopLayerTheTextsAreTheProgramsOwn) {
  std::unique_ptr<MidiStack> stack = MidiStack::Build(SimulatorOptions());
  ASSERT_TRUE(stack);
  char text[128] = {};
  ASSERT_EQ(stack->OutGetErrorText(MIDI_ERR_BADDEVICEID, text, sizeof(text)), MIDI_NOERROR);
  EXPECT_STREQ(text, MidiResultText(MIDI_ERR_BADDEVICEID));
}

}  // namespace
