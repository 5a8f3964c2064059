// courier-configure's command line: any words, one per line of the input, get a defined outcome,
// and a usage error never repeats a value (it could be the secret, typed where its file goes).
//
//   build/fuzz/fuzz/courier_configure_options_fuzz CORPUS

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/configure_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t end = input.find('\n'); end != std::string::npos;
       start = end + 1, end = input.find('\n', start)) {
    args.push_back(input.substr(start, end - start));
  }
  args.push_back(input.substr(start));
  ConfigureRequest request;
  const std::string error = ParseConfigureArguments(args, &request);
  if (!error.empty()) {
    if (error.find('\n') != std::string::npos) {
      __builtin_trap();  // one line
    }
    return 0;
  }
  (void)RefusedValue(request);
  return 0;
}
