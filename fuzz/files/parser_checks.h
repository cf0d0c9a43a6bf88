// The file parsers run on bytes in memory, with what their results must keep to. Shared by the
// file fuzz targets and the replay of their seeds and findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when ParseDumpFileHeader kept to its rules on `data`: the problem it gives is the one the
// bytes have, an accepted header is the bytes' own, and the reader stands at block 0. Otherwise a
// description of the first rule broken.
std::string CheckDumpFileParse(const uint8_t* data, size_t size);
// The same for ParseWavHeader: an accepted file is 8- or 16-bit mono with a frame count, its
// counts hold its frames, and the reader stands just after a data chunk's header.
std::string CheckWavParse(const uint8_t* data, size_t size);
