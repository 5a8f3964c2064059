#include <dlfcn.h>
#include <unistd.h>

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
