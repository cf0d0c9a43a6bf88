/*
 * Prepares the two device lists of the dialog and checks and applies what is chosen in them. The
 * constructor copies the global device names and chosen indices into the lists once, so later
 * changes to the globals do not show in an existing presenter. Exchange must accept both names
 * before Apply is given them, as Apply does no length check itself.
 */
#include "session/midi_drivers_presenter.h"

#include "files/utf8_text.h"
#include "settings/device_selection.h"

namespace {

MidiDriverList ListOf(const std::vector<std::string>& names, int16_t index) {
  // The placeholder is both the sole entry and the selected one. If it comes back through
  // Exchange, its 14 characters pass the limit.
  if (names.empty())
    return MidiDriverList{{kNoMidiDriverText}, kNoMidiDriverText};
  const std::string* chosen = DeviceNameAt(names, index);
  return MidiDriverList{names, chosen ? *chosen : std::string()};
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool BeginsWithIgnoringCase(const std::string& text, const std::string& start) {
  // Keeps the loop below from reading past the end of `text`.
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
    const size_t length = Utf8SequenceAt(name, at);
    // A byte that starts no valid sequence has length 0; stepping by one keeps the loop moving.
    at += length ? length : 1;
  }
  return chars;
}

int SelectedPosition(const std::vector<std::string>& displayed, const std::string& selected) {
  // An empty text is a prefix of every entry, so without this the first one would be selected.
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
  // Stored before the check, so a refused name is still left in strMidiIn. 25 characters pass, 26
  // are refused.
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
