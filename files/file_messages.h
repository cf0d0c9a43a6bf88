// The texts the file endpoint shows the user, word for word.
#pragma once

inline constexpr const char* kCantOpenFileText = "Could't open file ";
// ".fzp" files are another program's business; the refusal says so without naming one.
inline constexpr const char* kFzpNotSupportedText =
    "Sorry, this program does not support this file type,use another program ";
inline constexpr const char* kTypeNotSupportedText =
    "Sorry, this program does not support this file type ";
inline constexpr const char* kCantReadFileHeaderText = "Can't read file header";
inline constexpr const char* kReadingOldStyleText = "reading old style file header";
inline constexpr const char* kCantReadOldStyleText = "Can't read old style file header";
inline constexpr const char* kBadHeaderFormat = "bad header,dt=%d  nb=%d  nv=%d";
inline constexpr const char* kOnlyVoiceToWavText = "SORRY, Can only VOICE DUMP to a WAV file";
inline constexpr const char* kFileErrorText = "File error";
inline constexpr const char* kWaveNotSupportedText =
    "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
    "uncompressed then try again";

// Wave files whose layout leaves the frame count without a sound value.
inline constexpr const char* kWaveNoFmtText =
    "Sorry, this wave file can't be read: it has no fmt chunk";
inline constexpr const char* kWaveDataBeforeFmtText =
    "Sorry, this wave file can't be read: its data chunk comes before its fmt chunk";
inline constexpr const char* kWaveNoDataText =
    "Sorry, this wave file can't be read: it has no data chunk";
// Filled in with the size the fmt chunk declares.
inline constexpr const char* kWaveShortFmtFormat =
    "Sorry, this wave file can't be read: its fmt chunk is %u bytes long, shorter than the 16 "
    "bytes of its fields";
// Filled in with the block align the fmt chunk declares.
inline constexpr const char* kWaveBadBlockAlignFormat =
    "Sorry, this wave file can't be read: its block align is %d";
// Filled in with the wave blocks the data needs and the most a dump can count.
inline constexpr const char* kWaveTooLongFormat =
    "Sorry, this wave file is too long: it needs %lld wave blocks, a voice holds at most %d";
