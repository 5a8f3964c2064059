#include "tools/whole_file.h"

#include <utility>

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes,
                   std::string* why) {
  std::FILE* file = OpenRegularFile(path, why);
  if (file == nullptr) {
    return false;
  }
  std::string read;
  char chunk[65536];
  bool failed = false;
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    read.append(chunk, n);
    if (read.size() > limit) {
      break;
    }
    if (n < sizeof chunk) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (read.size() > limit) {
    *why = limit % (std::size_t{1} << 20) == 0
               ? "larger than " + std::to_string(limit >> 20) + " MiB"
               : "larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  if (failed) {
    *why = "cannot be read";
    return false;
  }
  *bytes = std::move(read);
  return true;
}
