#include "digest/md5_digest.h"

#include <cstdio>
#include <cstring>

namespace {

// Rotation amounts of the four rounds, by step position within a group of four.
constexpr int S11 = 7;
constexpr int S12 = 12;
constexpr int S13 = 17;
constexpr int S14 = 22;
constexpr int S21 = 5;
constexpr int S22 = 9;
constexpr int S23 = 14;
constexpr int S24 = 20;
constexpr int S31 = 4;
constexpr int S32 = 11;
constexpr int S33 = 16;
constexpr int S34 = 23;
constexpr int S41 = 6;
constexpr int S42 = 10;
constexpr int S43 = 15;
constexpr int S44 = 21;

// Shared by every digest: the 0x80 marker bit then zeros, of which Finalize takes 1 to 64 bytes.
const unsigned char kPadding[64] = {0x80};

// Bytes are put together one by one so that the result does not depend on the host's byte order
// or on the alignment of the input; compilers turn this into a single load on little-endian hosts.
inline uint32_t LoadLe32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreLe32(uint32_t word, unsigned char* p) {
  p[0] = static_cast<unsigned char>(word);
  p[1] = static_cast<unsigned char>(word >> 8);
  p[2] = static_cast<unsigned char>(word >> 16);
  p[3] = static_cast<unsigned char>(word >> 24);
}

// s is always between 4 and 23, so neither shift reaches 32.
inline uint32_t RotateLeft(uint32_t word, int s) { return (word << s) | (word >> (32 - s)); }

// In every step, b is the word the previous step has just produced, so the steps are written to
// start with what does not need b (the message word, the constant, the old a) and to put as few
// operations as possible after b is known.

// F(b, c, d) = (b & c) | (~b & d) takes each bit from c where b has a 1 and from d elsewhere;
// d ^ (b & (c ^ d)) makes the same choice with one operation fewer, and c ^ d does not wait for b.
inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
  a += x + t;
  a += d ^ (b & (c ^ d));
  a = RotateLeft(a, s) + b;
}

// G(b, c, d) = (b & d) | (c & ~d): the two terms never share a set bit, so the | can be an
// addition, and the term without b is added before b is ready.
inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
  a += x + t;
  a += c & ~d;
  a += b & d;
  a = RotateLeft(a, s) + b;
}

inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
  a += x + t;
  a += b ^ c ^ d;
  a = RotateLeft(a, s) + b;
}

inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
  a += x + t;
  a += c ^ (b | ~d);
  a = RotateLeft(a, s) + b;
}

}  // namespace

Md5Digest::Md5Digest() : state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5Digest::Update(const unsigned char* bytes, uint32_t length) {
  // memcpy from a null pointer is undefined even for zero bytes, and an empty piece changes
  // nothing anyway.
  if (bytes == nullptr || length == 0) {
    return;
  }
  const uint32_t index = (bitCount[0] >> 3) & 63;
  const uint32_t bits = length << 3;
  bitCount[0] += bits;
  if (bitCount[0] < bits) {
    ++bitCount[1];
  }
  bitCount[1] += length >> 29;

  const uint32_t room = 64 - index;
  if (length < room) {
    std::memcpy(&buffer[index], bytes, length);
    return;
  }
  std::memcpy(&buffer[index], bytes, room);
  Transform(buffer);
  // The loop tests `length - offset` rather than `offset + 64 <= length`: offset never passes
  // length, so the subtraction cannot wrap, whereas offset + 64 would wrap to a small number in a
  // single piece within 64 bytes of 4 GiB and the loop would read past the input.
  uint32_t offset = room;
  for (; length - offset >= 64; offset += 64) {
    Transform(bytes + offset);
  }
  std::memcpy(buffer, bytes + offset, length - offset);
}

void Md5Digest::Update(const std::string& text) {
  // One piece is at most 4 GiB - 1 bytes; a longer text is fed in pieces of 2 GiB.
  constexpr size_t kLargestPiece = size_t{1} << 31;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t left = text.size();
  while (left > UINT32_MAX) {
    Update(bytes, static_cast<uint32_t>(kLargestPiece));
    bytes += kLargestPiece;
    left -= kLargestPiece;
  }
  Update(bytes, static_cast<uint32_t>(left));
}

Md5Digest& Md5Digest::Finalize() {
  if (hasDigest) {
    return *this;
  }
  // The length must be taken before padding, which counts as message bytes for Update.
  unsigned char length[8];
  StoreLe32(bitCount[0], length);
  StoreLe32(bitCount[1], length + 4);

  const uint32_t index = (bitCount[0] >> 3) & 63;
  const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
  Update(kPadding, padLength);
  Update(length, 8);

  StoreLe32(state[0], digest);
  StoreLe32(state[1], digest + 4);
  StoreLe32(state[2], digest + 8);
  StoreLe32(state[3], digest + 12);

  // The hashed text may hold the shared score secret: leave none of it in the object.
  std::memset(buffer, 0, sizeof buffer);
  bitCount[0] = 0;
  bitCount[1] = 0;
  hasDigest = true;
  return *this;
}

std::string Md5Digest::HexDigest() const {
  if (!hasDigest) {
    return std::string();
  }
  // One call for all sixteen bytes: each call costs far more than the formatting it does, and
  // the digest of a short score request would otherwise cost mostly formatting.
  char hex[33];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x",
                unsigned{digest[0]}, unsigned{digest[1]}, unsigned{digest[2]}, unsigned{digest[3]},
                unsigned{digest[4]}, unsigned{digest[5]}, unsigned{digest[6]}, unsigned{digest[7]},
                unsigned{digest[8]}, unsigned{digest[9]}, unsigned{digest[10]},
                unsigned{digest[11]}, unsigned{digest[12]}, unsigned{digest[13]},
                unsigned{digest[14]}, unsigned{digest[15]});
  hex[32] = '\0';
  return std::string(hex, 32);
}

// Straight-line on purpose: with every constant, word and rotation fixed in its step, the compiler
// keeps all of them in instructions and registers instead of walking tables.
void Md5Digest::Transform(const unsigned char block[64]) {
  const uint32_t x0 = LoadLe32(block);
  const uint32_t x1 = LoadLe32(block + 4);
  const uint32_t x2 = LoadLe32(block + 8);
  const uint32_t x3 = LoadLe32(block + 12);
  const uint32_t x4 = LoadLe32(block + 16);
  const uint32_t x5 = LoadLe32(block + 20);
  const uint32_t x6 = LoadLe32(block + 24);
  const uint32_t x7 = LoadLe32(block + 28);
  const uint32_t x8 = LoadLe32(block + 32);
  const uint32_t x9 = LoadLe32(block + 36);
  const uint32_t x10 = LoadLe32(block + 40);
  const uint32_t x11 = LoadLe32(block + 44);
  const uint32_t x12 = LoadLe32(block + 48);
  const uint32_t x13 = LoadLe32(block + 52);
  const uint32_t x14 = LoadLe32(block + 56);
  const uint32_t x15 = LoadLe32(block + 60);

  uint32_t a = state[0];
  uint32_t b = state[1];
  uint32_t c = state[2];
  uint32_t d = state[3];

  // Round 1
  FF(a, b, c, d, x0, S11, 0xd76aa478);  /* 1 */
  FF(d, a, b, c, x1, S12, 0xe8c7b756);  /* 2 */
  FF(c, d, a, b, x2, S13, 0x242070db);  /* 3 */
  FF(b, c, d, a, x3, S14, 0xc1bdceee);  /* 4 */
  FF(a, b, c, d, x4, S11, 0xf57c0faf);  /* 5 */
  FF(d, a, b, c, x5, S12, 0x4787c62a);  /* 6 */
  FF(c, d, a, b, x6, S13, 0xa8304613);  /* 7 */
  FF(b, c, d, a, x7, S14, 0xfd469501);  /* 8 */
  FF(a, b, c, d, x8, S11, 0x698098d8);  /* 9 */
  FF(d, a, b, c, x9, S12, 0x8b44f7af);  /* 10 */
  FF(c, d, a, b, x10, S13, 0xffff5bb1); /* 11 */
  FF(b, c, d, a, x11, S14, 0x895cd7be); /* 12 */
  FF(a, b, c, d, x12, S11, 0x6b901122); /* 13 */
  FF(d, a, b, c, x13, S12, 0xfd987193); /* 14 */
  FF(c, d, a, b, x14, S13, 0xa679438e); /* 15 */
  FF(b, c, d, a, x15, S14, 0x49b40821); /* 16 */
  // Round 2
  GG(a, b, c, d, x1, S21, 0xf61e2562);  /* 17 */
  GG(d, a, b, c, x6, S22, 0xc040b340);  /* 18 */
  GG(c, d, a, b, x11, S23, 0x265e5a51); /* 19 */
  GG(b, c, d, a, x0, S24, 0xe9b6c7aa);  /* 20 */
  GG(a, b, c, d, x5, S21, 0xd62f105d);  /* 21 */
  GG(d, a, b, c, x10, S22, 0x02441453); /* 22 */
  GG(c, d, a, b, x15, S23, 0xd8a1e681); /* 23 */
  GG(b, c, d, a, x4, S24, 0xe7d3fbc8);  /* 24 */
  GG(a, b, c, d, x9, S21, 0x21e1cde6);  /* 25 */
  GG(d, a, b, c, x14, S22, 0xc33707d6); /* 26 */
  GG(c, d, a, b, x3, S23, 0xf4d50d87);  /* 27 */
  GG(b, c, d, a, x8, S24, 0x455a14ed);  /* 28 */
  GG(a, b, c, d, x13, S21, 0xa9e3e905); /* 29 */
  GG(d, a, b, c, x2, S22, 0xfcefa3f8);  /* 30 */
  GG(c, d, a, b, x7, S23, 0x676f02d9);  /* 31 */
  GG(b, c, d, a, x12, S24, 0x8d2a4c8a); /* 32 */
  // Round 3
  HH(a, b, c, d, x5, S31, 0xfffa3942);  /* 33 */
  HH(d, a, b, c, x8, S32, 0x8771f681);  /* 34 */
  HH(c, d, a, b, x11, S33, 0x6d9d6122); /* 35 */
  HH(b, c, d, a, x14, S34, 0xfde5380c); /* 36 */
  HH(a, b, c, d, x1, S31, 0xa4beea44);  /* 37 */
  HH(d, a, b, c, x4, S32, 0x4bdecfa9);  /* 38 */
  HH(c, d, a, b, x7, S33, 0xf6bb4b60);  /* 39 */
  HH(b, c, d, a, x10, S34, 0xbebfbc70); /* 40 */
  HH(a, b, c, d, x13, S31, 0x289b7ec6); /* 41 */
  HH(d, a, b, c, x0, S32, 0xeaa127fa);  /* 42 */
  HH(c, d, a, b, x3, S33, 0xd4ef3085);  /* 43 */
  HH(b, c, d, a, x6, S34, 0x04881d05);  /* 44 */
  HH(a, b, c, d, x9, S31, 0xd9d4d039);  /* 45 */
  HH(d, a, b, c, x12, S32, 0xe6db99e5); /* 46 */
  HH(c, d, a, b, x15, S33, 0x1fa27cf8); /* 47 */
  HH(b, c, d, a, x2, S34, 0xc4ac5665);  /* 48 */
  // Round 4
  II(a, b, c, d, x0, S41, 0xf4292244);  /* 49 */
  II(d, a, b, c, x7, S42, 0x432aff97);  /* 50 */
  II(c, d, a, b, x14, S43, 0xab9423a7); /* 51 */
  II(b, c, d, a, x5, S44, 0xfc93a039);  /* 52 */
  II(a, b, c, d, x12, S41, 0x655b59c3); /* 53 */
  II(d, a, b, c, x3, S42, 0x8f0ccc92);  /* 54 */
  II(c, d, a, b, x10, S43, 0xffeff47d); /* 55 */
  II(b, c, d, a, x1, S44, 0x85845dd1);  /* 56 */
  II(a, b, c, d, x8, S41, 0x6fa87e4f);  /* 57 */
  II(d, a, b, c, x15, S42, 0xfe2ce6e0); /* 58 */
  II(c, d, a, b, x6, S43, 0xa3014314);  /* 59 */
  II(b, c, d, a, x13, S44, 0x4e0811a1); /* 60 */
  II(a, b, c, d, x4, S41, 0xf7537e82);  /* 61 */
  II(d, a, b, c, x11, S42, 0xbd3af235); /* 62 */
  II(c, d, a, b, x2, S43, 0x2ad7d2bb);  /* 63 */
  II(b, c, d, a, x9, S44, 0xeb86d391);  /* 64 */

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

std::string Md5Hex(const std::string& text) {
  Md5Digest md5;
  md5.Update(text);
  return md5.Finalize().HexDigest();
}
