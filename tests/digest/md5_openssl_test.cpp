// Digests compared with OpenSSL's MD5 on messages no one wrote by hand.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "digest/md5_digest.h"
#include "tests/digest/md5_test_support.h"

namespace {

TEST(Md5Digest, RandomMessagesMatchOpenSsl) {
  std::mt19937 random(20240917);
  for (int round = 0; round < 2000; ++round) {
    // Mostly short messages, where the block edges are dense, and some of a few blocks more.
    const uint32_t length = round % 10 == 0 ? random() % 5000 : random() % 300;
    std::string message(length, '\0');
    for (char& byte : message) {
      byte = static_cast<char>(random());
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(length));
    const std::string expected = OpenSslMd5Hex(message);

    EXPECT_EQ(Md5Hex(message), expected);

    Md5Digest pieces;
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    for (uint32_t offset = 0; offset < length;) {
      const uint32_t size = std::min<uint32_t>(random() % 150, length - offset);
      pieces.Update(bytes + offset, size);
      offset += size;
    }
    EXPECT_EQ(pieces.Finalize().HexDigest(), expected);
  }
}

// Past 2^29 bytes the bit count no longer fits its low word. The message is hashed in one call
// (carry from length >> 29) and in pieces (carry when the low word wraps), with a first piece
// that leaves every later piece starting in the middle of a block.
TEST(Md5Digest, MessageLongerThanTwoToThe29BytesMatchesOpenSsl) {
  constexpr size_t kLength = (size_t{1} << 29) + 100;
  constexpr size_t kChunk = size_t{1} << 20;
  std::string message(kLength, '\0');
  std::mt19937 random(7);
  for (size_t i = 0; i < kChunk; ++i) {
    message[i] = static_cast<char>(random());
  }
  // Copies of one random MiB, each made different by its number in its first bytes.
  for (size_t offset = kChunk; offset < kLength; offset += kChunk) {
    const size_t size = std::min(kChunk, kLength - offset);
    std::memcpy(&message[offset], message.data(), size);
    const uint32_t number = static_cast<uint32_t>(offset / kChunk);
    std::memcpy(&message[offset], &number, std::min(sizeof number, size));
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());

  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> openssl(EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free);
  ASSERT_TRUE(openssl != nullptr);
  ASSERT_EQ(EVP_DigestInit_ex(openssl.get(), EVP_md5(), nullptr), 1);
  Md5Digest pieces;
  for (size_t offset = 0; offset < kLength;) {
    const size_t size = std::min(offset == 0 ? size_t{37} : kChunk, kLength - offset);
    pieces.Update(bytes + offset, static_cast<uint32_t>(size));
    ASSERT_EQ(EVP_DigestUpdate(openssl.get(), bytes + offset, size), 1);
    offset += size;
  }
  EXPECT_EQ(Md5DigestTestPeer::BitCount(pieces), (std::array<uint32_t, 2>{800, 1}));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  ASSERT_EQ(EVP_DigestFinal_ex(openssl.get(), digest, &digestLength), 1);
  ASSERT_EQ(digestLength, 16u);
  const std::string expected = HexOf(digest);

  EXPECT_EQ(pieces.Finalize().HexDigest(), expected);
  EXPECT_EQ(Md5Hex(message), expected);
}

}  // namespace
