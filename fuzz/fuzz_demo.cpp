// libFuzzer entry: see fuzz/harness/demo_target.h.
#include "fuzz/harness/demo_target.h"
#include "fuzz/harness/entry.h"

// Static, so the game starts up once, on the first input; Run resets it afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::DemoTarget target(fuzz::DefaultDataDir());
  return fuzz::RunOrAbort(target, data, size);
}
