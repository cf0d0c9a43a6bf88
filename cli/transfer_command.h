// tamblo get and tamblo send: one transfer between FILE and the sampler, as the GUI's commands
// run it.
#pragma once

#include <cstdint>
#include <string>

#include "cli/global_options.h"

// Runs one transfer in `direction` (kDirectionGet or kDirectionSend) with FILE as the answer to
// the file dialog. The exit status: kExitOk when done or cancelled, kExitFailed when it failed,
// kExitUsage for arguments that cannot be used.
int RunTransferCommand(const GlobalOptions& options, int16_t direction, const std::string& file);
