// The note that follows a file message on the console: which file, and why it could not be used
// ("\"piano.wav\": No such file or directory").
#pragma once

#include <cstdio>
#include <string>

// "\"PATH\": " and the system's text for `error` (an errno value).
std::string FileProblemNote(const std::string& path, int error);
// "\"PATH\": " and `reason`.
std::string FileProblemNote(const std::string& path, const std::string& reason);

// What an open file that could not be read as `wanted` ("a WAV file", "a dump file") is instead,
// when that can be told: "the file is empty", "this is a FLAC file, not a WAV file". Empty
// otherwise. Leaves the file where it stood.
std::string DescribeUnreadableFile(std::FILE* file, const char* wanted);

// Shows `text`, the refusal of the file at `path` open in `file`, with a note when the file can be
// told to be something other than `wanted` (empty, a FLAC file named .wav).
void ShowUnreadableFile(const char* text, std::FILE* file, const std::string& path,
                        const char* wanted);
