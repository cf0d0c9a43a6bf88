// What tamblo devices prints: both device lists with their indices, the chosen ones marked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// `isShortEventBridge` tells devices that cannot carry the sampler's long messages.
std::string ListDevices(const std::vector<std::string>& inNames, int16_t inChosen,
                        const std::vector<std::string>& outNames, int16_t outChosen,
                        const std::function<bool(const std::string&)>& isShortEventBridge);
