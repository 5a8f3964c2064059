#include "tools/whole_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string Unreadable(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return "no such file";
  }
  if (status.type() == std::filesystem::file_type::directory) {
    return "a directory";
  }
  return std::string();
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* why) {
  *why = Unreadable(path);
  if (!why->empty()) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *why = "cannot be read";
    return false;
  }
  bytes->clear();
  char chunk[65536];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes->append(chunk, n);
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) {
    *why = "cannot be read";
  }
  return ok;
}
