// Reads one file the way a Send reads it (the open dialog answered with the file, then ReadHeader
// and every ReadBlock of the file endpoint) and says what went against the rules. Shared by the
// file fuzz targets and the replay of their findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes `data` to "input.EXTENSION" in a folder of this process's own and reads it through
// CFileEndpoint. Empty when the endpoint kept to its rules: a refusal comes with a message, an
// accepted header is one a transfer can run on, every block reads, and the file is closed after.
// Otherwise a description of the first rule broken.
std::string ReadThroughFileEndpoint(const uint8_t* data, size_t size, const std::string& extension);
