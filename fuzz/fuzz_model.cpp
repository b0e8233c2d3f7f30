// libFuzzer entry: see fuzz/harness/model_target.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness/model_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ModelTarget target(fuzz::DefaultDataDir());
  const std::string why = target.Run(data, size);
  // An empty string means nothing broke; otherwise the reason reaches stderr before abort makes
  // libFuzzer record the input as a crash.
  if (!why.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
