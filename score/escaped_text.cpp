#include "score/escaped_text.h"

std::string EscapedName(const std::string& name) {
  static const char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}
