// A dump file's sound: a voice's wave blocks at its rate code's rate and as many frames as its
// parameter block says; a bank's or full dump's wave blocks as one stream at the first voice's
// rate. The header is read by the file endpoint, the wave blocks straight from the file as the
// player asks for them.
#pragma once

#include <memory>
#include <string>

#include "playback/play_source.h"

// Null with the reason in `error` (the endpoint's message, or why the dump has no sound).
std::unique_ptr<PlaySource> OpenDumpPlaySource(const std::string& path, std::string& error);
