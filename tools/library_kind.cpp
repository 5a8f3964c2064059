#include "tools/library_kind.h"

#include <cstdint>

#include "tools/whole_file.h"

namespace {

// The kinds of library courier-doctor tells apart. The first three are those a courier package
// loads, each under its own name.
struct Kind {
  const char* description;  // what the file is, for a sentence: "a 32-bit Windows library"
  const char* package;      // the package whose courier loads it, or null for none
  const char* fileName;     // the name that package's courier loads it by
  const char* system;       // for a package's library, the system it is for: "32-bit Windows"
  bool pe;                  // a Windows (PE) file, or else a Linux (ELF) one
  int elfClass;             // ELF only: 1 for 32-bit, 2 for 64-bit
  uint16_t machine;         // the PE or ELF machine field
};

const Kind kKinds[] = {
    {"a 32-bit Windows library", "win32", "steam_api.dll", "32-bit Windows", true, 0, 0x14C},
    {"a 64-bit Windows library", "win64", "steam_api64.dll", "64-bit Windows", true, 0, 0x8664},
    {"a 64-bit Linux library", "linux-x86_64", "libsteam_api.so", "64-bit Linux", false, 2, 62},
    {"an ARM64 Windows library", nullptr, nullptr, nullptr, true, 0, 0xAA64},
    {"a 32-bit Linux library", nullptr, nullptr, nullptr, false, 1, 3},
    {"a 64-bit ARM Linux library", nullptr, nullptr, nullptr, false, 2, 183},
};

const Kind kOtherWindows = {
    "a Windows library for another processor", nullptr, nullptr, nullptr, true, 0, 0};
const Kind kOtherElf = {
    "a Linux library for another processor", nullptr, nullptr, nullptr, false, 0, 0};

// A little-endian field of the header, 0 past its end.
uint32_t Field(const std::string& bytes, std::size_t offset, std::size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) {
    return 0;
  }
  uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

// The kind the header shows, or null when it is neither a PE nor an ELF file.
const Kind* KindOf(const std::string& bytes) {
  if (bytes.compare(0, 2, "MZ") == 0) {
    const uint32_t header = Field(bytes, 0x3C, 4);
    if (header == 0 || Field(bytes, header, 4) != 0x00004550) {  // "PE\0\0"
      return nullptr;
    }
    const uint32_t machine = Field(bytes, header + 4, 2);
    for (const Kind& kind : kKinds) {
      if (kind.pe && kind.machine == machine) {
        return &kind;
      }
    }
    return &kOtherWindows;
  }
  if (bytes.compare(0, 4,
                    "\x7f"
                    "ELF") == 0) {
    const uint32_t elfClass = Field(bytes, 4, 1);
    // The machine field is in the file's own byte order (1: little-endian, 2: big-endian).
    uint32_t machine = Field(bytes, 0x12, 2);
    if (Field(bytes, 5, 1) == 2) {
      machine = ((machine & 0xFF) << 8) | (machine >> 8);
    }
    for (const Kind& kind : kKinds) {
      if (!kind.pe && kind.elfClass == static_cast<int>(elfClass) && kind.machine == machine) {
        return &kind;
      }
    }
    return &kOtherElf;
  }
  return nullptr;
}

// Whether the header of a file KindOf() names is long enough to hold its machine field.
bool MachineShown(const std::string& bytes) {
  if (bytes.compare(0, 2, "MZ") == 0) {
    const uint64_t header = Field(bytes, 0x3C, 4);
    return header + 6 <= bytes.size();
  }
  return bytes.size() >= 0x14;
}

// The kind this courier loads: the one of the package whose library has its file name.
const Kind* OwnKind(const char* ownFileName) {
  for (const Kind& kind : kKinds) {
    if (kind.fileName != nullptr && std::string(kind.fileName) == ownFileName) {
      return &kind;
    }
  }
  return nullptr;
}

}  // namespace

std::string WhyNotLoaded(const std::string& path, const std::string& systemError,
                         const char* ownFileName) {
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(path, kWholeFileMaxBytes, &bytes, &why)) {
    return systemError;
  }
  if (bytes.empty()) {
    return "it is empty (0 bytes: a damaged copy or download)";
  }
  const Kind* kind = KindOf(bytes);
  if (kind == nullptr) {
    return "it is no library of any system (a damaged copy, or another file under its name)";
  }
  if (!MachineShown(bytes)) {
    return systemError;  // a header cut short says nothing of the kind: the loader's words
  }
  const Kind* own = OwnKind(ownFileName);
  if (own == nullptr || kind == own) {
    return systemError;
  }
  std::string said = std::string("it is ") + kind->description + "; this courier is the " +
                     own->package + " package's: ";
  if (kind->package != nullptr) {
    said += std::string("take the ") + kind->package + " package, or ";
  }
  return said + "ship the " + own->system + " " + own->fileName;
}

std::vector<std::string> OtherLibrariesIn(const std::string& folder, const char* ownFileName) {
  std::vector<std::string> lines;
  for (const Kind& named : kKinds) {
    if (named.fileName == nullptr || std::string(named.fileName) == ownFileName) {
      continue;
    }
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(folder + named.fileName, kWholeFileMaxBytes, &bytes, &why)) {
      continue;
    }
    const Kind* kind = KindOf(bytes);
    std::string line = std::string(named.fileName) + ", ";
    if (kind == nullptr) {
      line += "no library of any system";
    } else {
      line += kind->description;
      if (kind->package != nullptr) {
        line += std::string(", which the ") + kind->package + " package's courier loads";
        if (std::string(kind->fileName) != named.fileName) {
          line += std::string(" as ") + kind->fileName;
        }
      }
    }
    lines.push_back(line);
  }
  return lines;
}
