// The source for a file the user asks to hear: a dump file by the file endpoint's rule, anything
// else as audio; a file that is neither is refused with the reason.
#pragma once

#include <memory>
#include <string>

#include "playback/play_source.h"

struct PrepareOptions;

std::unique_ptr<PlaySource> OpenPlaySource(const std::string& path, std::string& error);

// The voice a Send would make of the audio file `path` with `options` (resampled to the
// sampler's rate, one channel or the mix, dithered to 16 bits), to be heard before it is sent.
std::unique_ptr<PlaySource> OpenPreparedVoiceSource(const std::string& path,
                                                    const PrepareOptions& options,
                                                    std::string& error);
