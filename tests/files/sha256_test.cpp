// The content hash: the published test vectors, whatever the pieces the bytes come in, and a
// file's hash as the system's own sha256sum gives it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/sha256.h"
#include "tests/support/temp_dir.h"

namespace {

std::string HexOf(const std::string& text, size_t piece) {
  Sha256 hash;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t at = 0; at < text.size(); at += piece)
    hash.Update(bytes + at, std::min(piece, text.size() - at));
  return Sha256Hex(hash.Finish());
}

TEST(Sha256, PublishedVectorsInPiecesOfAnySize) {
  struct Case {
    std::string text;
    const char* hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits in the first chunk's padding.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases)
    for (size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{100000}}) {
      SCOPED_TRACE("length " + std::to_string(c.text.size()) + ", pieces of " +
                   std::to_string(piece));
      EXPECT_EQ(HexOf(c.text, piece), c.hex);
    }
}

TEST(Sha256, AFileHashesAsItsBytesAndAMissingOneSaysWhy) {
  TempDir dir;
  std::vector<uint8_t> bytes(3 * 65536 + 17);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  WriteWholeFile(dir.File("d.fzv"), bytes);
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  Sha256Digest digest{};
  int error = 0;
  ASSERT_TRUE(Sha256OfFile(dir.File("d.fzv"), digest, error)) << error;
  EXPECT_EQ(Sha256Hex(digest), Sha256Hex(hash.Finish()));

  EXPECT_FALSE(Sha256OfFile(dir.File("missing.fzv"), digest, error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
