/*
 * Finds a device by index or by name among the listed names, where a name's position is its index.
 * ChooseDevice tries a number first, then a full name, then part of a name, and writes `index`
 * only when exactly one device is meant; otherwise `error` explains and lists the candidates.
 * ChooseDevicesForRun applies this to the program's MIDI input and output.
 */
#include "settings/device_choice.h"

#include <algorithm>
#include <cctype>

#include "settings/device_selection.h"

namespace {

std::string Lower(std::string s) {
  // Taken as unsigned char, because tolower is undefined for negative values, which bytes above
  // 127 can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// An empty text is not a number; without that test all_of would accept it.
bool AllDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string Listing(const std::vector<std::string>& names, const std::vector<size_t>& which) {
  std::string text;
  for (size_t i : which)
    text += "\n  " + std::to_string(i) + "  " + names[i];
  return text;
}

}  // namespace

bool ChooseDevice(const std::vector<std::string>& names, const std::string& wanted,
                  const char* kind, int16_t& index, std::string& error, const char* family) {
  const std::string what = std::string(family) + " " + kind + " device";
  // Only decides which listing command the error message points to.
  const bool midi = std::string(family) == "MIDI";
  if (names.empty()) {
    error = "There is no " + what + " to choose.";
    return false;
  }
  if (AllDigits(wanted)) {
    // Any number of digits: compared as text length first so that huge numbers do not overflow.
    const std::string digits =
        wanted.substr(std::min(wanted.find_first_not_of('0'), wanted.size()));
    // Without leading zeros, a shorter number is smaller, and equal lengths compare as text just
    // as they do as numbers. With 12 devices "9" and "011" pass, while "12" is refused.
    const std::string count = std::to_string(names.size());
    if (digits.size() > count.size() || (digits.size() == count.size() && digits >= count)) {
      error = "There is no " + what + " " + wanted + ": they are numbered 0 to " +
              std::to_string(names.size() - 1) +
              (midi ? " (see tamblo devices)." : " (see tamblo devices --audio).");
      return false;
    }
    // "0" and "000" have lost all their digits by now and mean device 0. stoi sees only numbers
    // below the device count.
    index = static_cast<int16_t>(digits.empty() ? 0 : std::stoi(digits));
    return true;
  }

  std::vector<size_t> exact, partial;
  const std::string lowerWanted = Lower(wanted);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == wanted)
      exact.push_back(i);
    // Case is ignored here but not in the exact match above. An empty `wanted` matches nothing,
    // though find would accept it everywhere.
    if (!wanted.empty() && Lower(names[i]).find(lowerWanted) != std::string::npos)
      partial.push_back(i);
  }
  // A single exact match wins over longer names that contain it: "Port" picks "Port" although
  // "Port 2" is there. Two devices with the same name fall to the partial list, which holds both,
  // and the user is asked for an index.
  const std::vector<size_t>& found = exact.size() == 1 ? exact : partial;
  if (found.size() == 1) {
    index = static_cast<int16_t>(found[0]);
    return true;
  }
  if (found.empty()) {
    error = "No " + what + " is called \"" + wanted + "\". The " + kind + " devices are:";
    std::vector<size_t> all(names.size());
    for (size_t i = 0; i < all.size(); ++i)
      all[i] = i;
    error += Listing(names, all);
  } else {
    error = "\"" + wanted + "\" fits more than one " + what +
            "; give its index or more of its name:" + Listing(names, found);
  }
  return false;
}

// An empty text keeps the device already chosen. The input is stored before the output is looked
// up, so it stays changed when the output is refused.
bool ChooseDevicesForRun(const std::string& in, const std::string& out, std::string& error) {
  if (!in.empty() && !ChooseDevice(g_midiInNames, in, "input", g_nMidiInDev, error))
    return false;
  return out.empty() || ChooseDevice(g_midiOutNames, out, "output", g_nMidiOutDev, error);
}
