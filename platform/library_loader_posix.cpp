#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/library_loader.h"

namespace {

// The folder of the running program, with a trailing '/', or empty when it cannot be told.
std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return std::string();
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      const std::string path(buffer.data(), static_cast<size_t>(length));
      return path.substr(0, path.rfind('/') + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The largest library taken: the platform's is well under a megabyte.
constexpr off_t kLibraryMaxBytes = off_t{64} << 20;

// Reads size bytes at offset of descriptor; false when the file ends first or a read fails.
bool ReadAt(int descriptor, off_t offset, void* bytes, std::size_t size) {
  auto* into = static_cast<char*>(bytes);
  while (size > 0) {
    const ssize_t n = pread(descriptor, into, size, offset);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    into += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Whether the extent of size bytes at offset lies within a file of fileSize bytes.
bool Within(uint64_t offset, uint64_t size, uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

// Why the file at path is no whole shared library of this system's kind, or an empty string
// when it may be handed to the dynamic loader. The loader maps every loadable segment from the
// file and touches its pages: one that lies past the file's end (a copy cut short) ends the
// process with SIGBUS, and a named pipe or a device makes it wait or read for ever. So the file
// is opened without waiting, must be a regular file of a sane size, and its ELF header,
// program-header table and every loadable segment's bytes must lie within it.
std::string NotAWholeLibrary(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return errno == ENOENT ? "no such file" : std::strerror(errno);
  }
  struct stat status {};
  std::string why;
  if (fstat(descriptor, &status) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    why = "a folder, not a library file";
  } else if (S_ISFIFO(status.st_mode)) {
    why = "a named pipe (FIFO), not a library file";
  } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
    why = "a device, not a library file";
  } else if (!S_ISREG(status.st_mode)) {
    why = "not a regular file";
  } else if (status.st_size > kLibraryMaxBytes) {
    why = "larger than " + std::to_string(kLibraryMaxBytes >> 20) + " MiB, no library";
  }
  const auto fileSize = static_cast<uint64_t>(status.st_size);
  ElfW(Ehdr) header{};
  if (why.empty() && (fileSize < sizeof header || !ReadAt(descriptor, 0, &header, sizeof header))) {
    why = "too short for a library's header (" + std::to_string(fileSize) + " bytes)";
  }
  if (why.empty() && std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    why = "not an ELF file";
  }
  if (why.empty() &&
      (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
       header.e_ident[EI_DATA] !=
           (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB))) {
    why = "an ELF file of another class or byte order than this program's";
  }
  if (why.empty() && (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
                      header.e_phnum == PN_XNUM)) {
    why = "its program-header table is malformed";
  }
  std::vector<ElfW(Phdr)> segments;
  if (why.empty()) {
    const uint64_t tableSize = uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    segments.resize(header.e_phnum);
    if (!Within(header.e_phoff, tableSize, fileSize) ||
        !ReadAt(descriptor, static_cast<off_t>(header.e_phoff), segments.data(), tableSize)) {
      why = "cut short: its program-header table lies past the file's end (" +
            std::to_string(fileSize) + " bytes)";
    }
  }
  for (const ElfW(Phdr) & segment : segments) {
    if (!why.empty() || segment.p_type != PT_LOAD) {
      continue;
    }
    if (!Within(segment.p_offset, segment.p_filesz, fileSize)) {
      why = "cut short: a loadable segment's bytes (from " + std::to_string(segment.p_offset) +
            ", " + std::to_string(segment.p_filesz) + " of them) lie past the file's end (" +
            std::to_string(fileSize) + " bytes)";
    } else if (segment.p_filesz > segment.p_memsz) {
      why = "a loadable segment is malformed (more bytes in the file than in memory)";
    }
  }
  close(descriptor);
  return why;
}

}  // namespace

const char* PlatformLibraryFileName() { return "libsteam_api.so"; }

const char* CourierProgramFileName() { return "courier"; }

LoadedLibrary LoadedLibrary::BesideProgram(const char* fileName) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    LoadedLibrary library;
    library.path_ = fileName;
    library.error_ = "the program's own folder cannot be found (/proc/self/exe)";
    return library;
  }
  return At(folder + fileName);
}

LoadedLibrary LoadedLibrary::At(const std::string& path) {
  LoadedLibrary library;
  library.path_ = path;
  const std::string why = NotAWholeLibrary(path);
  if (!why.empty()) {
    // In the dynamic loader's own form: the path, then the fault.
    library.error_ = path + ": " + why;
    return library;
  }
  // RTLD_NOW: a library whose own dependencies cannot be resolved fails here, not in mid-run.
  library.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.handle_ == nullptr) {
    const char* error = dlerror();
    library.error_ = error != nullptr ? error : "cannot be loaded";
  }
  return library;
}

void* LoadedLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}
