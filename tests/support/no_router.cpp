// Linked into every test executable: hosts started by a test, in its own
// process or in the programs it runs, never ask a real router to forward
// a port.  A test that wants a router points KB_ROUTER at its own fake.
#include <cstdlib>

namespace {

const bool kNoRouter = setenv("KB_ROUTER", "none", 0) == 0;

}  // namespace
