#include "digest/md5_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/digest/md5_test_support.h"

namespace {

using Peer = Md5DigestTestPeer;

std::vector<unsigned char> PatternBytes(size_t length) {
  std::vector<unsigned char> bytes(length);
  for (size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<unsigned char>(i * 151 + 7);
  }
  return bytes;
}

std::array<unsigned char, 16> LittleEndianBytes(const std::array<uint32_t, 4>& words) {
  std::array<unsigned char, 16> bytes{};
  for (size_t i = 0; i < 16; ++i) {
    bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
  }
  return bytes;
}

TEST(Md5Digest, Rfc1321TestSuite) {
  struct Case {
    const char* text;
    const char* hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Md5Hex(c.text), c.hex);
  }
}

// Lengths around the places where the padding changes shape: the pad runs 1 to 64 bytes and the
// padded message is one, two or three blocks.
TEST(Md5Digest, PaddingAndBlocksAroundBlockEdges) {
  struct Case {
    uint32_t length;
    uint32_t padLength;
    uint32_t blocks;
  };
  const Case cases[] = {{0, 56, 1},  {55, 1, 1},  {56, 64, 2}, {63, 57, 2},
                        {64, 56, 2}, {65, 55, 2}, {119, 1, 2}, {120, 64, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    const std::vector<unsigned char> message = PatternBytes(c.length);

    // The padded message built by hand: 0x80, zeros, then the bit length, low byte first.
    std::vector<unsigned char> padded = message;
    padded.push_back(0x80);
    padded.resize(c.length + c.padLength, 0);
    for (int i = 0; i < 8; ++i) {
      padded.push_back(static_cast<unsigned char>((uint64_t{c.length} * 8) >> (8 * i)));
    }
    ASSERT_EQ(padded.size(), 64 * c.blocks);

    Md5Digest md5;
    md5.Update(message.data(), c.length);

    // Update has mixed in each whole block and keeps the rest in buffer.
    Md5Digest afterWholeBlocks;
    for (uint32_t offset = 0; offset + 64 <= c.length; offset += 64) {
      Peer::Transform(afterWholeBlocks, &message[offset]);
    }
    EXPECT_EQ(Peer::State(md5), Peer::State(afterWholeBlocks));
    EXPECT_EQ(Peer::BitCount(md5), (std::array<uint32_t, 2>{c.length * 8, 0}));
    const uint32_t buffered = c.length % 64;
    EXPECT_TRUE(std::equal(message.end() - buffered, message.end(), Peer::Buffer(md5)));

    md5.Finalize();

    Md5Digest afterPaddedBlocks;
    for (size_t block = 0; block < c.blocks; ++block) {
      Peer::Transform(afterPaddedBlocks, &padded[64 * block]);
    }
    EXPECT_EQ(Peer::State(md5), Peer::State(afterPaddedBlocks));
    EXPECT_EQ(Peer::Digest(md5), LittleEndianBytes(Peer::State(md5)));
    EXPECT_TRUE(Peer::HasDigest(md5));
    EXPECT_EQ(Peer::BitCount(md5), (std::array<uint32_t, 2>{0, 0}));
    EXPECT_TRUE(std::all_of(Peer::Buffer(md5), Peer::Buffer(md5) + 64,
                            [](unsigned char byte) { return byte == 0; }));
    EXPECT_EQ(md5.HexDigest(), OpenSslMd5Hex(message.data(), message.size()));
  }
}

TEST(Md5Digest, PiecesOfAnySizeGiveTheOneCallDigest) {
  const std::vector<unsigned char> message = PatternBytes(300);
  const std::string oneCall = Md5Hex(std::string(message.begin(), message.end()));
  // Each pattern of piece sizes is repeated until the message runs out.
  const std::vector<std::vector<uint32_t>> patterns = {
      {1}, {0, 3}, {63}, {64}, {65}, {0, 0, 127, 1}, {55, 9, 64}, {200, 0}, {300}};
  for (const std::vector<uint32_t>& pattern : patterns) {
    SCOPED_TRACE(::testing::PrintToString(pattern));
    Md5Digest md5;
    size_t offset = 0;
    for (size_t i = 0; offset < message.size(); ++i) {
      const uint32_t size = std::min<uint32_t>(pattern[i % pattern.size()],
                                               static_cast<uint32_t>(message.size() - offset));
      md5.Update(message.data() + offset, size);
      offset += size;
    }
    EXPECT_EQ(md5.Finalize().HexDigest(), oneCall);
  }
}

TEST(Md5Digest, HashesHighBytesAndEmbeddedNuls) {
  std::string high;
  for (int byte = 0x80; byte <= 0xff; ++byte) {
    high += static_cast<char>(byte);
  }
  const std::string texts[] = {high, std::string("a\0b", 3), std::string(70, '\0'),
                               std::string("\0\xff\x80", 3) + high};
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_EQ(Md5Hex(text), OpenSslMd5Hex(text));
  }
}

TEST(Md5Digest, FinishedState) {
  Md5Digest md5;
  EXPECT_EQ(md5.HexDigest(), "");
  md5.Update("abc");
  EXPECT_EQ(md5.HexDigest(), "");

  EXPECT_EQ(&md5.Finalize(), &md5);
  EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
  const auto state = Peer::State(md5);

  // A second Finalize must not pad again.
  EXPECT_EQ(&md5.Finalize(), &md5);
  EXPECT_EQ(Peer::State(md5), state);
  EXPECT_EQ(Peer::BitCount(md5), (std::array<uint32_t, 2>{0, 0}));
  EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");

  // Update after Finalize is taken in, but the digest stays the one of "abc".
  md5.Update(std::string(100, 'x'));
  EXPECT_EQ(Peer::BitCount(md5), (std::array<uint32_t, 2>{800, 0}));
  EXPECT_NE(Peer::State(md5), state);
  EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
  const auto stateAfterUpdate = Peer::State(md5);
  md5.Finalize();
  EXPECT_EQ(Peer::State(md5), stateAfterUpdate);
  EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5Digest, NullBytesAreAnEmptyPiece) {
  Md5Digest md5;
  md5.Update("ab");
  md5.Update(nullptr, 5);
  md5.Update("c");
  EXPECT_EQ(md5.Finalize().HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
