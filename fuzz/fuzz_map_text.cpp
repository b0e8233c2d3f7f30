// libFuzzer entry: see fuzz/harness/map_text_target.h.
#include "fuzz/harness/entry.h"
#include "fuzz/harness/map_text_target.h"

// The target has no data members, so nothing carries over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MapTextTarget target;
  return fuzz::RunOrAbort(target, data, size);
}
