// HeadlessBackend: input comes from the driver's queue, oldest first, and
// changes the held state as it is taken, as the window's back end does.
#include <algorithm>
#include <iterator>

#include "platform/backend.h"

namespace platform {

bool HeadlessBackend::PollEvent(Event* event) {
  while (!queue_.empty() && queue_.front().at_ms <= now_ms_) {
    const Pending pending = queue_.front();
    queue_.erase(queue_.begin());
    switch (pending.kind) {
      case Pending::kTravel:
        mouse_dx_ += pending.amount;
        break;
      case Pending::kFocus:
        active_ = pending.amount != 0;
        if (!active_) std::fill(std::begin(keys_), std::end(keys_), false);
        break;
      case Pending::kEvent:
        *event = pending.event;
        if (event->type == Event::Type::KeyDown || event->type == Event::Type::KeyUp)
          SetKey(event->key, event->type == Event::Type::KeyDown);
        return true;
    }
  }
  return false;
}

void HeadlessBackend::WaitUntil(uint64_t ms) {
  // Input that arrives first ends the wait.
  if (!queue_.empty() && queue_.front().at_ms < ms) ms = std::max(now_ms_, queue_.front().at_ms);
  if (ms > now_ms_) now_ms_ = ms;
}

}  // namespace platform
