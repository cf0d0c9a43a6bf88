// What the library's tables show of an entry, column by column, for the command line's list and
// both GUIs' Library windows alike, and the order each column sorts in.
#pragma once

#include <string>

#include "library/library_entry.h"

enum class LibraryColumn { kName, kKind, kRate, kLength, kBlocks, kWireTime, kTags, kPath, kCount };
inline constexpr int kLibraryColumnCount = static_cast<int>(LibraryColumn::kCount);

const char* LibraryColumnTitle(LibraryColumn column);
std::string LibraryCellText(const LibraryEntry& entry, LibraryColumn column);
// Numbers by their value, texts in any case, ties by path.
bool LibraryLess(const LibraryEntry& a, const LibraryEntry& b, LibraryColumn column);

// "voice", "full dump", "WAV", ... with ", missing" or ", damaged" after it.
std::string LibraryKindText(const LibraryEntry& entry);
// "2.35 s"; empty without a length.
std::string LibraryLengthText(const LibraryEntry& entry);
// The seconds a Send of the entry takes on the MIDI wire.
uint64_t LibraryWireSeconds(const LibraryEntry& entry);
// "keys, warm"
std::string LibraryTagsText(const LibraryEntry& entry);
