#include "tests/digest/md5_test_support.h"

#include <openssl/evp.h>

#include <cstdlib>

std::string HexOf(const unsigned char* digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < 16; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

std::string OpenSslMd5Hex(const unsigned char* bytes, size_t length) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(bytes, length, digest, &digestLength, EVP_md5(), nullptr) != 1 ||
      digestLength != 16) {
    std::abort();
  }
  return HexOf(digest);
}

std::string OpenSslMd5Hex(const std::string& text) {
  return OpenSslMd5Hex(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}
