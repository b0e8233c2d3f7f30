// libFuzzer entry: see fuzz/harness/picture_target.h.
#include "fuzz/harness/entry.h"
#include "fuzz/harness/picture_target.h"

// The local static is constructed on the first call and lives across later inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::PictureTarget target;
  return fuzz::RunOrAbort(target, data, size);
}
