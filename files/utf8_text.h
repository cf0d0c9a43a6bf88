// Whether bytes are well-formed UTF-8, sequence by sequence: names come from file systems, from
// the sampler and from other programs, and only some of them are UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the UTF-8 sequence at `text[at]`, or 0 when none valid starts there (a stray
// continuation byte, a character cut short, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t at);

bool IsValidUtf8(std::string_view text);

// Whether `text` from `at` to its end is the beginning of a valid sequence that the end cut
// short: what is left of a character that did not fit whole into a fixed-size field.
bool IsCutUtf8Sequence(std::string_view text, size_t at);
