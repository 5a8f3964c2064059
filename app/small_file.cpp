#include "app/small_file.h"

#include <cstdio>
#include <utility>

SmallFileRead ReadSmallFile(const std::string& path, std::size_t limit, std::string* text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return SmallFileRead::kMissing;
  }
  std::string bytes;
  char buffer[16384];
  bool failed = false;
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    bytes.append(buffer, count);
    if (bytes.size() > limit) {
      break;
    }
    if (count < sizeof buffer) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (bytes.size() > limit) {
    return SmallFileRead::kTooLarge;
  }
  if (failed) {
    return SmallFileRead::kFailed;
  }
  *text = std::move(bytes);
  return SmallFileRead::kRead;
}

bool WriteAnswer(const std::string& path, const std::string& text) {
  if (path == "-") {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}
