// A voice's 12 name bytes as the program shows them: UTF-8 when they are, Latin-1 otherwise,
// without the field's padding, and with nothing a terminal or a font would take for a command.
#include "files/voice_name.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/voice_params.h"
#include "tests/support/hex_dump.h"

namespace {

// The field of 12 bytes, `bytes` zero-filled to its size.
std::array<uint8_t, kVoiceNameSize> Field(const std::string& bytes) {
  std::array<uint8_t, kVoiceNameSize> field{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
  return field;
}

TEST(VoiceName, IsShownAsUtf8WhenItIsAndAsLatin1Otherwise) {
  struct Case {
    const char* what;
    std::string bytes;  // up to 12; zeros after
    std::string shown;
    std::string utf8;  // before padding and control characters are dealt with
  };
  const Case cases[] = {
      {"ASCII, zeros after", "piano", "piano", "piano"},
      {"the sampler's padding", "PIANO       ", "PIANO", "PIANO       "},
      {"spaces in front and inside stay", " A  B   ", " A  B", " A  B   "},
      {"nothing after the first zero byte", std::string("AB\0CD", 5), "AB", "AB"},
      {"empty", "", "", ""},
      {"only spaces", "            ", "", "            "},
      {"UTF-8",
       "\xC3\x9Cn\xC3\xAF"
       "code",
       "\xC3\x9Cn\xC3\xAF"
       "code",
       "\xC3\x9Cn\xC3\xAF"
       "code"},
      {"UTF-8, four bytes", "\xF0\x9F\x8E\xB9 keys", "\xF0\x9F\x8E\xB9 keys",
       "\xF0\x9F\x8E\xB9 keys"},
      {"Latin-1", "Pi\xE4no", "Pi\xC3\xA4no", "Pi\xC3\xA4no"},
      {"Latin-1 Ünïcode",
       "\xDCn\xEF"
       "code",
       "\xC3\x9Cn\xC3\xAF"
       "code",
       "\xC3\x9Cn\xC3\xAF"
       "code"},
      {"one stray byte makes all of it Latin-1", "\xC3\xA9-\xFC", "\xC3\x83\xC2\xA9-\xC3\xBC",
       "\xC3\x83\xC2\xA9-\xC3\xBC"},
      {"overlong: not UTF-8", "abc\xC0\xAF", "abc\xC3\x80\xC2\xAF", "abc\xC3\x80\xC2\xAF"},
      // The field's end cut the last character: the rest is UTF-8 and shown without it.
      {"2-byte character cut after UTF-8",
       "\xC3\x9Cn\xC3\xAF"
       "codeab\xC3",
       "\xC3\x9Cn\xC3\xAF"
       "codeab",
       "\xC3\x9Cn\xC3\xAF"
       "codeab"},
      {"3-byte character cut to two", "abcdefghij\xE2\x82", "abcdefghij", "abcdefghij"},
      {"4-byte character cut to three", "abcdefghi\xF0\x9F\x8E", "abcdefghi", "abcdefghi"},
      // A lone lead byte after plain ASCII is a Latin-1 name's last letter as likely.
      {"Latin-1 letter at the end of a full field", "abcdefghijk\xE9", "abcdefghijk\xC3\xA9",
       "abcdefghijk\xC3\xA9"},
      {"a cut character before a zero byte was not cut by the field",
       "\xC3\xA9"
       "ab\xC3",
       "\xC3\x83\xC2\xA9"
       "ab\xC3\x83",
       "\xC3\x83\xC2\xA9"
       "ab\xC3\x83"},
      {"a cut surrogate is not UTF-8", "abcdefghij\xED\xA0", "abcdefghij\xC3\xAD\xC2\xA0",
       "abcdefghij\xC3\xAD\xC2\xA0"},
      // Control characters are not drawn and not obeyed.
      {"escape sequence", "A\x1B[2J", "A\xEF\xBF\xBD[2J", "A\x1B[2J"},
      {"tab and DEL", "a\tb\x7F",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD",
       "a\tb\x7F"},
      {"C1 from Latin-1",
       "a\x85"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a\xC2\x85"
       "b"},
      {"C1 in UTF-8",
       "a\xC2\x9B"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a\xC2\x9B"
       "b"},
      {"no-break space is a letter, not padding", "a\xC2\xA0", "a\xC2\xA0", "a\xC2\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto field = Field(c.bytes);
    SCOPED_TRACE(HexDump(field.data(), field.size()));
    EXPECT_EQ(VoiceNameText(field), c.shown);
    EXPECT_EQ(VoiceNameUtf8(field.data(), field.size()), c.utf8);

    // The parameter block's reader shows the name the same way, and keeps the bytes.
    DumpBlock block{};
    std::copy(field.begin(), field.end(), block.bytes.begin() + voice_offset::kName);
    const VoiceParams params = ReadVoiceParams(block);
    EXPECT_EQ(params.name, c.shown);
    EXPECT_EQ(params.nameBytes, field);
  }
}

}  // namespace
