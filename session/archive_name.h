// The names the archive gives what it receives, taken from the dump itself: a voice by its voice
// name, anything else by its kind and the time it arrived; and the first of NAME, NAME-1,
// NAME-2 … that is free in the folder. A name never holds a "." before its extension, so every
// archived file can be sent back as it is.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "transfer/dump_header.h"

// A voice name's 12 bytes (up to the first zero byte) as a file name: UTF-8 when they are valid
// UTF-8, else Latin-1; what a file name cannot hold (control characters, / \ : * ? " < > |) and
// "." each become "_", trailing spaces are dropped, a name the system keeps for a device (CON,
// NUL, COM1 …) gets a "_" after it; empty: "voice".
std::string VoiceFileStem(const uint8_t* nameBytes, size_t size);

// "full 2027-01-02 10-31-05", "bank …", "effect …" (and "voice …" for a voice, which is named by
// VoiceFileStem when its parameter block is there).
std::string KindFileStem(uint8_t dataType, const std::tm& arrived);

// ".fzf", ".fzv", ".fzb", ".fze" for the kinds; ".fzb" for any other, as a Get names it.
const char* ArchiveExtension(uint8_t dataType);

// folder/STEM.EXT, or folder/STEM-1.EXT, folder/STEM-2.EXT … : the first at which nothing is,
// neither the file nor its partial file.
std::string FreeArchivePath(const std::string& folder, const std::string& stem,
                            const std::string& extension);
