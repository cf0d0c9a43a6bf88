// The "MIDI Drivers" dialog's logic as both GUIs draw it: the 25-character rule counted in
// characters however the name is encoded, the lists and what they start with, and OK's order of
// checks.
#include "session/midi_drivers_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/device_selection.h"

namespace {

// Appends the whole piece each time, so with one encoded character as the piece, times counts
// characters, not bytes: "\xC3\xA9" taken 25 times is 50 bytes but 25 characters. Zero times gives
// an empty string.
std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i)
    text += piece;
  return text;
}

// Each name is checked twice: by the count itself, then by whether Exchange accepts it as the
// input. Bytes that form no valid UTF-8 character count one each, so 24 letters and the two bytes
// of a cut sequence make 26 and are refused.
TEST(MidiDriversRule, CountsCharactersNotBytesNorUtf16Units) {
  struct Case {
    const char* what;
    std::string name;
    size_t chars;
    bool accepted;
  };
  const Case cases[] = {
      {"empty (nothing chosen)", "", 0, true},
      {"25 ASCII", Repeat("a", 25), 25, true},
      {"26 ASCII", Repeat("a", 26), 26, false},
      {"25 two-byte letters (50 bytes)", Repeat("\xC3\xA9", 25), 25, true},
      {"26 two-byte letters", Repeat("\xC3\xA9", 26), 26, false},
      {"25 three-byte characters", Repeat("\xE2\x82\xAC", 25), 25, true},
      // Outside the BMP: two UTF-16 units each, one character.
      {"25 four-byte characters (50 UTF-16 units)", Repeat("\xF0\x9F\x8E\xB9", 25), 25, true},
      {"26 four-byte characters", Repeat("\xF0\x9F\x8E\xB9", 26), 26, false},
      {"24 ASCII and one two-byte letter (26 bytes)", Repeat("a", 24) + "\xC3\x9C", 25, true},
      {"a stray byte counts as one", Repeat("a", 24) + "\xFF", 25, true},
      {"a cut sequence counts byte by byte", Repeat("a", 24) + "\xE2\x82", 26, false},
      {"an overlong form counts byte by byte", "\xC0\xAF", 2, true},
      {"a surrogate's encoding counts byte by byte", "\xED\xA0\x80", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MidiDriverNameChars(c.name), c.chars);
    std::string in = "unset", out = "unset";
    // "Out" is well within the limit, so a refusal here can only come from the input name.
    EXPECT_EQ(MidiDriversPresenter::Exchange(c.name, "Out", in, out) ==
                  MidiDriversPresenter::Refusal::kNone,
              c.accepted);
    // Holds for refused names too: Exchange stores the input before it reports that it is too
    // long.
    EXPECT_EQ(in, c.name);
  }
}

TEST(MidiDriversRule, OkTakesTheInputFirstAndARefusedInputLeavesTheOutputUntaken) {
  const std::string longName = Repeat("x", 26);
  struct Case {
    std::string chosenIn, chosenOut;
    MidiDriversPresenter::Refusal refusal;
    std::string in, out;
  };
  const Case cases[] = {
      {"In", "Out", MidiDriversPresenter::Refusal::kNone, "In", "Out"},
      {longName, longName, MidiDriversPresenter::Refusal::kInput, longName, "unset"},
      {"In", longName, MidiDriversPresenter::Refusal::kOutput, "In", longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosenIn + " / " + c.chosenOut);
    // Set anew for each case, so an "unset" left in out shows that Exchange returned before it
    // touched the output.
    std::string in = "unset", out = "unset";
    EXPECT_EQ(MidiDriversPresenter::Exchange(c.chosenIn, c.chosenOut, in, out), c.refusal);
    EXPECT_EQ(in, c.in);
    EXPECT_EQ(out, c.out);
  }
  EXPECT_EQ(MidiDriversPresenter::RefusalText(), "Please enter no more than 25 characters.");
}

TEST(MidiDriversLists, EachListStartsWithTheChosenDeviceOrNoneOrTheNoDriverEntry) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    // Counts from zero: 2 in A, B, C selects C, while 5 in a list of two, or -1, selects nothing.
    int16_t index;
    std::vector<std::string> entries;
    std::string selected;
  };
  const Case cases[] = {
      {"the chosen index", {"A", "B", "C"}, 2, {"A", "B", "C"}, "C"},
      {"an index outside the list", {"A", "B"}, 5, {"A", "B"}, ""},
      {"a negative index", {"A"}, -1, {"A"}, ""},
      {"no devices", {}, 1, {kNoMidiDriverText}, kNoMidiDriverText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The presenter is given no arguments and takes its lists from these globals, so they are
    // filled before it is made.
    g_midiInNames = c.names;
    g_nMidiInDev = c.index;
    g_midiOutNames = {"Out"};
    g_nMidiOutDev = 0;
    const MidiDriversPresenter presenter;
    EXPECT_EQ(presenter.InputList().entries, c.entries);
    EXPECT_EQ(presenter.InputList().selected, c.selected);
    EXPECT_EQ(presenter.OutputList().selected, "Out");
  }
  // The globals outlive this test. The checks above are EXPECTs, which don't leave the function on
  // failure, so this reset is still reached.
  g_midiInNames.clear();
  g_midiOutNames.clear();
  g_nMidiInDev = 1;
  g_nMidiOutDev = 1;
}

// An exact match anywhere in the list wins over an earlier entry that merely begins with the text:
// "Port" gives 1 although "Port 2" stands at 0. An empty selection gives -1, even though every
// entry begins with an empty string.
TEST(MidiDriversLists, TheSelectionIsFoundInTheListAsItIsShown) {
  struct Case {
    std::vector<std::string> displayed;
    std::string selected;
    int position;
  };
  const Case cases[] = {
      {{"Ext In A", "ext in B", "MPU-401"}, "ext in B", 1},
      {{"USB MIDI", "USB Midi"}, "USB Midi", 1},  // the exact entry, not the first by prefix
      {{"Port 2", "Port"}, "Port", 1},
      {{"Alpha", "Beta"}, "BET", 1},  // else the first that begins with it, case aside
      {{"Alpha", "Beta"}, "Gamma", -1},
      {{"Alpha"}, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    EXPECT_EQ(SelectedPosition(c.displayed, c.selected), c.position);
  }
}

}  // namespace
