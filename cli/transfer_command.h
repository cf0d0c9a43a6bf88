// tamblo get and tamblo send: one transfer between FILE and the sampler, through the same Send
// and Get commands as the GUI's (session/transfer_commands.h).
#pragma once

#include <cstdint>
#include <string>

#include "cli/global_options.h"
#include "transfer/dump_transfer.h"

class SourcePreparer;

// Runs one transfer in `direction` (kDirectionGet or kDirectionSend) with FILE as the answer to
// the file dialog. The exit status: kExitOk when done or cancelled, kExitFailed when it failed,
// kExitUsage for arguments that cannot be used. A Send reads what `preparer` makes of FILE, when
// one is given.
int RunTransferCommand(const GlobalOptions& options, TransferDirection direction,
                       const std::string& file, SourcePreparer* preparer = nullptr);
