#include "platform/pointing_device.h"

#include <algorithm>

namespace pp::platform {
namespace {

// Clicks a program that does not poll for a while can fall behind by; older ones are dropped
// first, since the latest say where the player wants to be.
constexpr std::size_t kMaxEvents = 32;

}  // namespace

void PointingDevice::MoveTo(int row, int column) {
  Push({row, column, false});
}

void PointingDevice::Click(int row, int column) {
  Push({row, column, true});
}

void PointingDevice::Push(const PointingEvent& event) {
  if (!events_.empty() && !events_.back().click) events_.pop_back();
  if (events_.size() == kMaxEvents) events_.pop_front();
  events_.push_back(event);
}

std::optional<PointingEvent> PointingDevice::Peek() const {
  if (events_.empty()) return std::nullopt;
  return events_.front();
}

std::optional<PointingEvent> PointingDevice::Take() {
  if (events_.empty()) return std::nullopt;
  const PointingEvent event = events_.front();
  events_.pop_front();
  return event;
}

std::size_t PointingDevice::ClicksWaiting() const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                [](const PointingEvent& e) { return e.click; }));
}

}  // namespace pp::platform
