#include "cli/device_listing.h"

#include "settings/device_selection.h"

namespace {

void ListKind(std::string& text, const char* kind, const std::vector<std::string>& names,
              int16_t chosen, const std::function<bool(const std::string&)>& isShortEventBridge) {
  text += std::string("MIDI ") + kind + " devices:";
  if (names.empty()) {
    text += " none\n";  // nothing to choose, so nothing to say about the choice
    return;
  }
  text += "\n";
  for (size_t i = 0; i < names.size(); ++i) {
    text += static_cast<int>(i) == chosen ? "  * " : "    ";
    text += std::to_string(i) + "  " + names[i] + "\n";
    if (isShortEventBridge && isShortEventBridge(names[i]))
      text +=
          "       this bridge passes no message over 16 bytes: a transfer through it fails at "
          "the first data message\n";
  }
  if (!DeviceNameAt(names, chosen))
    text += std::string("    (the chosen ") + kind + " device, " + std::to_string(chosen) +
            ", is not there: give --" + (kind[0] == 'i' ? "in" : "out") +
            " or choose one in the GUI)\n";
}

}  // namespace

std::string ListDevices(const std::vector<std::string>& inNames, int16_t inChosen,
                        const std::vector<std::string>& outNames, int16_t outChosen,
                        const std::function<bool(const std::string&)>& isShortEventBridge) {
  std::string text;
  ListKind(text, "input", inNames, inChosen, isShortEventBridge);
  ListKind(text, "output", outNames, outChosen, isShortEventBridge);
  return text;
}
