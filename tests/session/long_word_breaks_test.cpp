// A long path in a message box goes on under itself, folder by folder, instead of past the edge.
#include "session/long_word_breaks.h"

#include <gtest/gtest.h>

namespace {

TEST(BreakLongWords, BreaksOnlyWordsWiderThanTheBoxAfterTheirSeparators) {
  const struct {
    const char* text;
    size_t most;
    const char* broken;
  } cases[] = {
      {"Could't open file ", 10, "Could't open file "},
      {"\"/home/me/samples/piano.fzv\": No such file", 12,
       "\"/home/me/\nsamples/\npiano.fzv\": No such file"},
      {"C:\\Samples\\Old disks\\PIANO.FZV", 12, "C:\\Samples\\\nOld disks\\\nPIANO.FZV"},
      // No separator: cut at the width.
      {"abcdefghijklmnop", 5, "abcde\nfghij\nklmno\np"},
      // A two-byte character is never split.
      {"aaaa\xC3\xA9zz", 5, "aaaa\n\xC3\xA9zz"},
      {"line one\nline two", 4, "line one\nline two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BreakLongWords(c.text, c.most), c.broken);
  }
}

}  // namespace
