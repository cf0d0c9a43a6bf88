// The note that follows a file message on the console: which file, and why it could not be used
// ("\"piano.wav\": No such file or directory"), and the one way such a message is shown.
#pragma once

#include <cstdio>
#include <string>

class UserInterface;

// "\"PATH\": " and the system's text for `error` (an errno value).
std::string FileProblemNote(const std::string& path, int error);
// "\"PATH\": " and `reason`.
std::string FileProblemNote(const std::string& path, const std::string& reason);

// Shows one of the file endpoint's refusals as a file problem, with its note when there is one.
void ShowFileProblem(UserInterface& ui, const std::string& text, const std::string& note = "");

// What an open file that could not be read as `wanted` ("a WAV file", "a dump file") is instead,
// when that can be told: "the file is empty", "this is a FLAC file, not a WAV file". Empty
// otherwise. Leaves the file where it stood.
// `audio`, when given, is set to whether what it is can be made into a voice (a FLAC file, not
// a PNG picture).
std::string DescribeUnreadableFile(std::FILE* file, const char* wanted, bool* audio = nullptr);

// Shows `text`, the refusal of the file at `path` open in `file`, as a file problem, with a note
// when the file can be told to be something other than `wanted` (empty, a FLAC file named .wav),
// and else with `otherwise` as the note's reason when one is given.
void ShowUnreadableFile(UserInterface& ui, const char* text, std::FILE* file,
                        const std::string& path, const char* wanted,
                        const std::string& otherwise = "");
