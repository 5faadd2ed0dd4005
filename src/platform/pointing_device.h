#pragma once
// The pointing device: a mouse or a finger reported by the host as the character cell it points
// at (row 0 to 24, column 0 to 39 of the 40 x 25 grid the pointer moves on) and its clicks. The
// program takes the events one at a time at its console polls; with none reported it never
// notices the device.
#include <cstddef>
#include <deque>
#include <optional>

namespace pp::platform {

struct PointingEvent {
  int row = 0;
  int column = 0;
  // A click confirms at the cell; otherwise the event only moves the pointer there.
  bool click = false;
  friend bool operator==(const PointingEvent&, const PointingEvent&) = default;
};

class PointingDevice {
 public:
  // The host: the device now points at this cell.
  void MoveTo(int row, int column);
  // The host: a click at this cell.
  void Click(int row, int column);
  // Forgets every event not yet taken (the host lost its window, say).
  void Clear() { events_.clear(); }

  // The program: the oldest event not yet taken, without taking it, and taking it.
  std::optional<PointingEvent> Peek() const;
  std::optional<PointingEvent> Take();
  bool Empty() const { return events_.empty(); }
  // Clicks not yet taken; a move is never waiting behind one.
  std::size_t ClicksWaiting() const;

 private:
  void Push(const PointingEvent& event);
  // Every event carries its own cell, so a move not yet taken is superseded by the next event;
  // the queue holds clicks and at most one move, the last.
  std::deque<PointingEvent> events_;
};

}  // namespace pp::platform
