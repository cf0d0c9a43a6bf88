// What every GUI asks when its main window is closed while a transfer runs.
#pragma once

inline constexpr const char* kStopTransferQuestion = "A transfer is running. Stop it and quit?";
