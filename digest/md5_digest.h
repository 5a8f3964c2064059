#pragma once

#include <cstdint>
#include <string>

// MD5 message digest (RFC 1321), used to check score requests. A plain value: it can be copied to
// fork a running digest, and needs no clean-up.
class Md5Digest {
 public:
  // Starts an empty message.
  Md5Digest();

  // Appends `length` bytes to the message. Pieces may have any size, zero included; feeding a
  // message in pieces gives the same digest as feeding it at once. A null `bytes` is taken as an
  // empty piece. After Finalize, Update is still accepted but no longer changes HexDigest.
  void Update(const unsigned char* bytes, uint32_t length);

  // Appends every byte of `text`, embedded NUL bytes included.
  void Update(const std::string& text);

  // Pads the message, computes the digest and wipes the buffered message bytes. Only the first
  // call does anything; later calls leave the object as it is. Returns *this.
  Md5Digest& Finalize();

  // The digest as 32 lowercase hexadecimal digits, or an empty string before Finalize.
  std::string HexDigest() const;

 private:
  friend class Md5DigestTestPeer;

  // Mixes one 64-byte block into `state`.
  void Transform(const unsigned char block[64]);

  bool hasDigest = false;
  // The block being filled; its first (bitCount[0] / 8) % 64 bytes are message bytes.
  unsigned char buffer[64] = {};
  // Message length in bits modulo 2^64, low word first.
  uint32_t bitCount[2] = {0, 0};
  // The MD buffer A, B, C, D.
  uint32_t state[4];
  // Written by the first Finalize; meaningful only when hasDigest.
  unsigned char digest[16] = {};
};

// Lowercase hexadecimal MD5 digest (32 characters) of all bytes of `text`.
std::string Md5Hex(const std::string& text);
