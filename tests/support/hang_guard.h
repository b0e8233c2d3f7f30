// Ends the test process with a message when a test blocks (a FIFO opened
// for reading waits for a writer for ever): a hang becomes a quick failure
// instead of a ctest timeout.
#pragma once

#include <signal.h>
#include <unistd.h>

namespace testing_support {

class HangGuard {
 public:
  explicit HangGuard(unsigned seconds = 30) {
    struct sigaction action {};
    action.sa_handler = [](int) {
      static const char kMessage[] = "\nHangGuard: the test blocked; stopped\n";
      (void)!::write(2, kMessage, sizeof kMessage - 1);
      ::_exit(1);
    };
    ::sigaction(SIGALRM, &action, &previous_);
    ::alarm(seconds);
  }
  ~HangGuard() {
    ::alarm(0);
    ::sigaction(SIGALRM, &previous_, nullptr);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace testing_support
