/*
 * Turns achievement names into icon file names in two passes. The first derives each name's plain
 * file name and groups the distinct names under its lower-case form; the second derives the names
 * again, escaping capitals wherever a group holds more than one. Both passes must build the key
 * the same way, or a clash goes unnoticed.
 */
#include "stats/icon_file_name.h"

#include <cstddef>
#include <map>
#include <set>

#include "digest/md5_digest.h"

namespace {

constexpr std::size_t kLongestFileName = 200;

bool IsCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }

bool IsKept(unsigned char c) {
  return IsCapital(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

char Lower(char c) {
  return IsCapital(static_cast<unsigned char>(c)) ? static_cast<char>(c + 32) : c;
}

std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) {
    c = Lower(c);
  }
  return folded;
}

void AppendEscaped(unsigned char c, std::string* text) {
  static const char kDigits[] = "0123456789ABCDEF";
  *text += '-';
  *text += kDigits[c >> 4];
  *text += kDigits[c & 0xF];
}

// A name Windows gives to a device, whatever follows its dot.
bool IsDeviceName(const std::string& name) {
  const std::string folded = Folded(name);
  if (folded == "con" || folded == "prn" || folded == "aux" || folded == "nul") {
    return true;
  }
  return folded.size() == 4 &&
         (folded.compare(0, 3, "com") == 0 || folded.compare(0, 3, "lpt") == 0) &&
         folded[3] >= '1' && folded[3] <= '9';
}

std::string FileNameOf(const std::string& name, bool escapeCapitals) {
  std::string file;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Escaping one byte is enough to stop the whole from matching a device, and the last is as
    // good as another: com1 becomes com-31.png.
    const bool lastOfDevice = i + 1 == name.size() && IsDeviceName(name);
    if (IsKept(c) && !(escapeCapitals && IsCapital(c)) && !lastOfDevice) {
      file += static_cast<char>(c);
    } else {
      AppendEscaped(c, &file);
    }
  }
  file += ".png";
  // The limit counts the ".png": 65 escaped bytes give 199 and stay, 66 give 202 and go to MD5. An
  // escaped name has no dot before its extension, so none can look like "md5.".
  return file.size() <= kLongestFileName ? file : "md5." + Md5Hex(name) + ".png";
}

}  // namespace

std::vector<std::string> IconFileNames(const std::vector<std::string>& names) {
  // The distinct names behind each file name as Windows compares them.
  std::map<std::string, std::set<std::string>> sharing;
  for (const std::string& name : names) {
    // A set, so that a name given twice counts once and does not clash with itself.
    sharing[Folded(FileNameOf(name, false))].insert(name);
  }
  std::vector<std::string> files;
  files.reserve(names.size());
  for (const std::string& name : names) {
    const bool clashes = sharing[Folded(FileNameOf(name, false))].size() > 1;
    files.push_back(FileNameOf(name, clashes));
  }
  return files;
}
