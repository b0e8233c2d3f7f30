// HeadlessBackend: events come from the driver's queue, oldest first.
#include "platform/backend.h"

namespace platform {

bool HeadlessBackend::PollEvent(Event* event) {
  if (queue_.empty()) return false;
  *event = queue_.front();
  queue_.erase(queue_.begin());
  return true;
}

}  // namespace platform
