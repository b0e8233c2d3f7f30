// The outermost frame of every program of the project: an exception that
// got this far (a library's bad_alloc, an I/O stream error) ends the
// program with one line on standard error and status 1, never with an
// abort.
#pragma once

#include <cstdio>
#include <exception>

namespace platform {

template <class Body>
int RunGuarded(const char* program, Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: unexpected error\n", program);
  }
  return 1;
}

}  // namespace platform
