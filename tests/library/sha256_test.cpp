// The content hash against the standard's own examples, fed whole and in uneven pieces.
#include <gtest/gtest.h>

#include <string>

#include "library/sha256.h"

namespace {

std::string HashInPieces(const std::string& text, size_t piece) {
  Sha256 hash;
  for (size_t at = 0; at < text.size(); at += piece)
    hash.Update(reinterpret_cast<const uint8_t*>(text.data()) + at,
                std::min(piece, text.size() - at));
  return hash.FinishHex();
}

TEST(Sha256, KnownDigestsWholeAndInPieces) {
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits in the block, padding takes a second one.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    for (size_t piece : {c.text.size() + 1, size_t{1}, size_t{63}, size_t{65}, size_t{4096}})
      EXPECT_EQ(HashInPieces(c.text, piece), c.digest) << "in pieces of " << piece;
  }
}

}  // namespace
