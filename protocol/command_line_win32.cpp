#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "protocol/command_line.h"
#include "protocol/command_tail.h"
#include "protocol/utf16_win32.h"

namespace {

// Cuts a wide tail at every single space, as SplitArguments cuts a narrow one.
std::vector<std::wstring> SplitWide(const std::wstring& tail) {
  std::vector<std::wstring> elements;
  std::size_t start = 0;
  while (start < tail.size()) {
    const std::size_t space = tail.find(L' ', start);
    if (space == std::wstring::npos) {
      elements.push_back(tail.substr(start));
      break;
    }
    elements.push_back(tail.substr(start, space - start));
    start = space + 1;
  }
  return elements;
}

}  // namespace

ArgumentList CommandArguments(int /*argc*/, char** /*argv*/) {
  const ArgumentList names = SplitArguments(CommandLineTail(GetCommandLineA()));
  const std::vector<std::wstring> wide = SplitWide(CommandLineTail(GetCommandLineW()));
  std::vector<std::string> elements;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < names.Count(); ++i) {
    elements.push_back(names.At(i));
    if (paths.size() == i && i < wide.size() && AnsiFromUtf16(wide[i]) == names.At(i)) {
      paths.push_back(Utf8FromUtf16(wide[i]));
    }
  }
  if (wide.size() != names.Count()) {
    paths.clear();
  }
  return ArgumentList(std::move(elements), std::move(paths));
}
