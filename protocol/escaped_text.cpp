#include "protocol/escaped_text.h"

namespace {

// Every byte below lowest (0x20 or 0x21), and 0x7F, written "\xNN"; '\' written "\\".
std::string Escaped(const std::string& name, unsigned char lowest) {
  static const char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte < lowest || byte == 0x7F) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string EscapedName(const std::string& name) { return Escaped(name, 0x20); }

std::string EscapedField(const std::string& name) { return Escaped(name, 0x21); }
