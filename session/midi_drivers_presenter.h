// What the "MIDI Drivers" dialog shows and what its OK checks, the same in every GUI: the two
// lists (the device names, or "No MIDI Driver"), the entry each starts with, the 25-character
// rule, and what OK then does with the choice. A dialog only draws the lists and reads back the
// chosen entries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Profile;

inline constexpr const char* kNoMidiDriverText = "No MIDI Driver";
// The longest name the dialog hands on.
inline constexpr size_t kMaxMidiDriverNameChars = 25;

// What a name counts for the rule: its characters, one for each UTF-8 sequence, so that a name
// counts the same whatever the toolkit holds it in (a byte that starts no valid sequence counts
// as one character of its own).
size_t MidiDriverNameChars(const std::string& name);

// One of the two lists.
struct MidiDriverList {
  // The entries in the order given; the list control sorts them as it shows them.
  std::vector<std::string> entries;
  // The entry to select; empty: none (the chosen index lies outside the list).
  std::string selected;
};

// Which entry of a list, as the control holds it in display order, `selected` chooses: the entry
// equal to it, else the first that begins with it without regard to (ASCII) case; -1 for none.
int SelectedPosition(const std::vector<std::string>& displayed, const std::string& selected);

class MidiDriversPresenter {
 public:
  // From the device lists and the chosen indices as they stand.
  MidiDriversPresenter();

  const MidiDriverList& InputList() const { return m_input; }
  const MidiDriverList& OutputList() const { return m_output; }

  // OK's exchange of the chosen texts (the empty text where nothing is chosen) into the dialog's
  // members, each checked as it is taken, the input first: its refusal leaves the output untaken.
  enum class Refusal { kNone, kInput, kOutput };
  static Refusal Exchange(const std::string& chosenIn, const std::string& chosenOut,
                          std::string& strMidiIn, std::string& strMidiOut);
  // The warning a refused name gets, naming the limit.
  static std::string RefusalText();

  // What OK does after the check: the indices matched to the texts and both written to
  // `profile`. False when there is no profile or an entry could not be written.
  static bool Apply(Profile* profile, const std::string& strMidiIn, const std::string& strMidiOut);

 private:
  MidiDriverList m_input;
  MidiDriverList m_output;
};
