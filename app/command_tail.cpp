#include "app/command_tail.h"

const char* CommandLineTail(const char* commandLine) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(commandLine);
  bool inQuotes = false;
  while (*p > 0x20 || (*p != 0 && inQuotes)) {
    if (*p == '"') {
      inQuotes = !inQuotes;
    }
    ++p;
  }
  while (*p != 0 && *p <= 0x20) {
    ++p;
  }
  return reinterpret_cast<const char*>(p);
}
