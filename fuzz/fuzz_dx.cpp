// libFuzzer entry: see fuzz/harness/dx_target.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness/dx_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::DxTarget target;
  const std::string why = target.Run(data, size);
  if (!why.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
