// A batch file's lines and the float notation they use, on arbitrary bytes: every input gets an
// answer, every operation given is a verb a batch holds, with exactly its elements and what
// courier will hand to the platform in a form it can (a name of at most 128 bytes with no zero
// byte, a finite float), and every float read is written back as text that reads as the very same
// float.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/batch_file.h"
#include "app/verb_table.h"
#include "protocol/float_text.h"

namespace {

// A float's bits, so that -0 and 0 differ and NaN equals itself.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const BatchFile batch = ParseBatchFile(text);
  if (batch.problem == BatchFile::kNone) {
    for (const BatchOperation& operation : batch.operations) {
      const BatchForm* form = operation.verb == nullptr ? nullptr : operation.verb->batch;
      if (form == nullptr || operation.elements.Count() != operation.verb->elements ||
          operation.name.size() > kBatchNameMaxBytes ||
          operation.name.find('\0') != std::string::npos ||
          (form->valueProblem != nullptr && !form->valueProblem(operation.elements).empty()) ||
          operation.line == 0) {
        __builtin_trap();
      }
    }
  } else if (!batch.operations.empty() ||
             (batch.problemLine == 0) != (batch.problem == BatchFile::kUtf16Text)) {
    __builtin_trap();  // a refused file gives nothing, and names its line unless it is UTF-16
  }

  float value = 0;
  if (FloatFromText(text.c_str(), &value)) {
    float back = 0;
    const std::string written = TextOfFloat(value);
    if (!std::isfinite(value) || !FloatFromText(written.c_str(), &back) ||
        Bits(back) != Bits(value)) {
      __builtin_trap();
    }
  }
  return 0;
}
