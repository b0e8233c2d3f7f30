// libFuzzer entry: see fuzz/harness/packets_target.h.
#include "fuzz/harness/entry.h"
#include "fuzz/harness/packets_target.h"

// A non-empty verdict from Run aborts the process inside RunOrAbort; otherwise 0 comes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::PacketsTarget target;
  return fuzz::RunOrAbort(target, data, size);
}
