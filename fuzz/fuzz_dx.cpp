// libFuzzer entry: see fuzz/harness/dx_target.h.
#include "fuzz/harness/dx_target.h"
#include "fuzz/harness/entry.h"

// The static target keeps its surface, so earlier drawing stays there between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::DxTarget target;
  return fuzz::RunOrAbort(target, data, size);
}
