#pragma once
// The PC game port at 201h: a write starts the four axis timers; each axis bit reads 1 until its
// timer runs out, after a number of reads set by the stick position; the button bits read 0 while
// pressed.
#include <array>
#include <cstdint>

namespace pp::platform {

class PortBus;

class GamePort {
 public:
  explicit GamePort(PortBus& ports);

  // x, y from -1 (left, up) to +1 (right, down); the host's stick drives both sticks of the
  // port, so either pair of axis bits reads it.
  void SetStick(double x, double y);
  // The host's buttons drive both sticks' buttons: button 0 bits 4 and 6, button 1 bits 5 and 7.
  void SetButton(int button, bool pressed);
  // No stick plugged in: the axis bits never rise.
  void SetConnected(bool connected) {
    connected_ = connected;
    NoteStartReads();
  }

  // The number of reads that find an axis bit set after a start, for the current stick.
  std::uint32_t AxisReads(int axis) const;

  // A timing loop's reads in one step: the port read until none of `bits` reads 1, at most
  // `limit` times, leaving the port as that many reads would. The reads made, the one that found
  // the bits clear included, and whether one did.
  struct LoopReads {
    std::uint32_t reads = 0;
    bool cleared = false;
  };
  LoopReads ReadUntilClear(std::uint8_t bits, std::uint32_t limit);

 private:
  std::uint8_t Read();
  void Start();
  void NoteStartReads();
  bool connected_ = true;
  // AxisReads of the stick's x and y, worked out when it moves rather than at every start.
  std::array<std::uint32_t, 2> stick_reads_{};
  // What a start sets each axis's count to: the stick's, or 0 with none plugged in.
  std::array<std::uint32_t, 4> start_reads_{};
  // The buttons' bits as they read: 0 for a pressed one.
  std::uint8_t button_bits_ = 0xF0;
  // Since the last start: the reads each axis bit stays set for, the reads made, the axis bits
  // they read, and the count of reads after which one of those bits falls.
  std::array<std::uint32_t, 4> axis_reads_{};
  std::uint64_t reads_ = 0;
  std::uint8_t axis_bits_ = 0;
  std::uint64_t next_edge_ = 0;
};

}  // namespace pp::platform
