#include "session/midi_drivers_presenter.h"

#include "settings/device_selection.h"

namespace {

MidiDriverList ListOf(const std::vector<std::string>& names, int16_t index) {
  if (names.empty())
    return MidiDriverList{{kNoMidiDriverText}, kNoMidiDriverText};
  const std::string* chosen = DeviceNameAt(names, index);
  return MidiDriverList{names, chosen ? *chosen : std::string()};
}

// The length of the UTF-8 sequence that starts at `at`, or 0 when none valid starts there.
size_t SequenceLength(const std::string& text, size_t at) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80)
    return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;  // no overlong forms
    if (lead == 0xED)
      high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
    return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
      return 0;
  return length;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool BeginsWithIgnoringCase(const std::string& text, const std::string& start) {
  if (start.size() > text.size())
    return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (Lower(text[i]) != Lower(start[i]))
      return false;
  return true;
}

}  // namespace

size_t MidiDriverNameChars(const std::string& name) {
  size_t chars = 0;
  for (size_t at = 0; at < name.size(); ++chars) {
    const size_t length = SequenceLength(name, at);
    at += length ? length : 1;
  }
  return chars;
}

int SelectedPosition(const std::vector<std::string>& displayed, const std::string& selected) {
  if (selected.empty())
    return -1;
  // An exact match first, so that names told apart only by case keep their own entry and an OK
  // without changes keeps the chosen device.
  for (size_t i = 0; i < displayed.size(); ++i)
    if (displayed[i] == selected)
      return static_cast<int>(i);
  for (size_t i = 0; i < displayed.size(); ++i)
    if (BeginsWithIgnoringCase(displayed[i], selected))
      return static_cast<int>(i);
  return -1;
}

MidiDriversPresenter::MidiDriversPresenter()
    : m_input(ListOf(g_midiInNames, g_nMidiInDev)),
      m_output(ListOf(g_midiOutNames, g_nMidiOutDev)) {}

MidiDriversPresenter::Refusal MidiDriversPresenter::Exchange(const std::string& chosenIn,
                                                             const std::string& chosenOut,
                                                             std::string& strMidiIn,
                                                             std::string& strMidiOut) {
  strMidiIn = chosenIn;
  if (MidiDriverNameChars(strMidiIn) > kMaxMidiDriverNameChars)
    return Refusal::kInput;
  strMidiOut = chosenOut;
  if (MidiDriverNameChars(strMidiOut) > kMaxMidiDriverNameChars)
    return Refusal::kOutput;
  return Refusal::kNone;
}

std::string MidiDriversPresenter::RefusalText() {
  return "Please enter no more than " + std::to_string(kMaxMidiDriverNameChars) + " characters.";
}

bool MidiDriversPresenter::Apply(Profile* profile, const std::string& strMidiIn,
                                 const std::string& strMidiOut) {
  return ApplyMidiSettings(profile, strMidiIn, strMidiOut);
}
