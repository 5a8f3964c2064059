// Checks courier's MD5 against OpenSSL's on every input, fed whole and in pieces whose sizes are
// read from the input itself.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "digest/md5_digest.h"

namespace {

std::string OpenSslMd5Hex(const uint8_t* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(data, size, digest, &digestLength, EVP_md5(), nullptr) != 1 ||
      digestLength != 16) {
    __builtin_trap();
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < digestLength; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string expected = OpenSslMd5Hex(data, size);

  if (Md5Hex(std::string(reinterpret_cast<const char*>(data), size)) != expected) {
    __builtin_trap();
  }

  // Piece sizes 0 to 130 cover empty pieces, pieces within a block and pieces spanning blocks.
  // Two empty pieces in a row are not needed, and skipping them guarantees progress.
  Md5Digest pieces;
  size_t offset = 0;
  size_t sizeIndex = 0;
  bool lastWasEmpty = false;
  while (offset < size) {
    size_t piece = data[sizeIndex++ % size] % 131;
    if (piece == 0 && lastWasEmpty) {
      piece = 1;
    }
    if (piece > size - offset) {
      piece = size - offset;
    }
    pieces.Update(data + offset, static_cast<uint32_t>(piece));
    lastWasEmpty = piece == 0;
    offset += piece;
  }
  if (pieces.Finalize().HexDigest() != expected) {
    __builtin_trap();
  }
  return 0;
}
