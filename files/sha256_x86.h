// SHA-256's compression on the processor's own SHA instructions (x86-64), where it has them:
// several times the speed of the portable rounds, which a scan of a whole collection waits on.
#pragma once

#include <cstddef>
#include <cstdint>

// True when this processor has the instructions (and this build the code for them).
bool HasSha256Instructions();
// Compresses `blocks` 64-byte blocks of `data` into `state`, as the portable rounds would.
void Sha256CompressWithInstructions(uint32_t state[8], const uint8_t* data, size_t blocks);
