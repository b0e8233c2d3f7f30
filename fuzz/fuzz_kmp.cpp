// libFuzzer entry: see fuzz/harness/kmp_target.h.
#include "fuzz/harness/entry.h"
#include "fuzz/harness/kmp_target.h"

// One game serves every input; Run rewrites fuzz.kmp and resets the game before each match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KmpTarget target(fuzz::DefaultDataDir());
  return fuzz::RunOrAbort(target, data, size);
}
