#include "protocol/command_tail.h"

namespace {

template <typename Unit, typename Char>
const Char* TailOf(const Char* commandLine) {
  const Unit* p = reinterpret_cast<const Unit*>(commandLine);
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
  return reinterpret_cast<const Char*>(p);
}

}  // namespace

const char* CommandLineTail(const char* commandLine) { return TailOf<unsigned char>(commandLine); }

const wchar_t* CommandLineTail(const wchar_t* commandLine) { return TailOf<wchar_t>(commandLine); }
