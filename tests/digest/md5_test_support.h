#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "digest/md5_digest.h"

// Lets the tests look at the fields of a digest and mix in single blocks.
class Md5DigestTestPeer {
 public:
  static bool HasDigest(const Md5Digest& md5) { return md5.hasDigest; }
  static const unsigned char* Buffer(const Md5Digest& md5) { return md5.buffer; }
  static std::array<uint32_t, 2> BitCount(const Md5Digest& md5) {
    return {md5.bitCount[0], md5.bitCount[1]};
  }
  static std::array<uint32_t, 4> State(const Md5Digest& md5) {
    return {md5.state[0], md5.state[1], md5.state[2], md5.state[3]};
  }
  static std::array<unsigned char, 16> Digest(const Md5Digest& md5) {
    std::array<unsigned char, 16> digest{};
    for (size_t i = 0; i < digest.size(); ++i) {
      digest[i] = md5.digest[i];
    }
    return digest;
  }
  static void Transform(Md5Digest& md5, const unsigned char* block) { md5.Transform(block); }
};

// Lowercase hex of 16 digest bytes, written without the code under test.
std::string HexOf(const unsigned char* digest);

// OpenSSL's MD5 of `length` bytes, in lowercase hex.
std::string OpenSslMd5Hex(const unsigned char* bytes, size_t length);
std::string OpenSslMd5Hex(const std::string& text);
