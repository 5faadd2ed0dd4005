#pragma once
// A program on a fresh machine with picture buffers of exactly their sizes (so the sanitizer sees
// any read or write past them), a driver double that records the display operations called, and
// builders for bank bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "program/program.h"
#include "support/temp_folders.h"

namespace pp::testing {

using Bytes = std::vector<std::uint8_t>;

// Run packets of `count` copies of `value`, split at 255.
inline Bytes Repeat(int count, std::uint8_t value) {
  Bytes out;
  for (; count > 0; count -= 255) {
    out.push_back(static_cast<std::uint8_t>(std::min(count, 255)));
    out.push_back(value);
  }
  return out;
}

// One literal packet.
inline Bytes Literal(const Bytes& bytes) {
  Bytes out{0, static_cast<std::uint8_t>(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A picture: its 3 header bytes, PixelStream, the separator and ColourStream.
inline Bytes PictureBytes(int columns, int lines, const Bytes& pixels, const Bytes& colours) {
  Bytes out{0x5A, static_cast<std::uint8_t>(columns - 1), static_cast<std::uint8_t>(lines / 8 - 1)};
  out.insert(out.end(), pixels.begin(), pixels.end());
  out.push_back(0xC3);
  out.push_back(0x3C);
  out.insert(out.end(), colours.begin(), colours.end());
  return out;
}

// A picture of one colour byte throughout and pixel byte 0x0F: every line reads A A B B.
inline Bytes PlainPicture(int columns, int lines, std::uint8_t colour) {
  return PictureBytes(columns, lines, Repeat(columns * lines, 0x0F),
                      Repeat(columns * lines, colour));
}

// What ImageBank holds: PictureIndex (big-endian offsets), then the pictures one after another.
inline Bytes BankImage(const std::vector<Bytes>& pictures) {
  Bytes out(256, 0);
  std::size_t offset = 0;
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    out[2 * k] = static_cast<std::uint8_t>(offset >> 8);
    out[2 * k + 1] = static_cast<std::uint8_t>(offset);
    out.insert(out.end(), pictures[k].begin(), pictures[k].end());
    offset += pictures[k].size();
  }
  return out;
}

// A bank file: five header bytes, then the image.
inline Bytes BankFile(const Bytes& image) {
  return Concat({Bytes{0xB1, 0xB2, 0xB3, 0xB4, 0xB5}, image});
}

// The colour byte of PlainPicture that a decoded line's bytes 0 and 2 (A A, B B) came from.
inline int PlainColourOf(const Bytes& line_buffer) {
  const int a = line_buffer[0] >> 4;
  const int b = line_buffer[2] >> 4;
  return (a >> 3) * 128 + b * 8 + (a & 7);
}

struct DriverCall {
  std::string op;
  std::array<std::uint16_t, 4> args{};
  // Drawing operations: LineBuffer and the picture size as the driver found them.
  Bytes line_buffer;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

// The calls of the test that runs now; the driver's operations are plain functions.
inline std::vector<DriverCall>* recorded_calls = nullptr;

inline void Record(Program& p, const char* op, std::array<std::uint16_t, 4> args = {},
                   bool with_picture = false) {
  DriverCall call{op, args, {}, p.pictures.PictureWidth, p.pictures.PictureHeight};
  if (with_picture) {
    call.line_buffer.assign(p.pictures.LineBuffer.begin(), p.pictures.LineBuffer.end());
  }
  recorded_calls->push_back(std::move(call));
}

inline DisplayDriver RecordingDriver() {
  DisplayDriver d;
  d.SetGraphicsMode = [](Program& p) { Record(p, "SetGraphicsMode"); };
  d.RestoreTextMode = [](Program& p) { Record(p, "RestoreTextMode"); };
  d.DrawPictureAt = [](Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t w,
                       std::uint16_t h) {
    Record(p, "DrawPictureAt", {x, y, w, h}, true);
  };
  d.DrawChar = [](Program& p, std::uint16_t glyph) { Record(p, "DrawChar", {glyph}); };
  d.ShowPictureWindow = [](Program& p) { Record(p, "ShowPictureWindow"); };
  d.DrawPictureWindow = [](Program& p) { Record(p, "DrawPictureWindow", {}, true); };
  d.DrawFullScreenPicture = [](Program& p) { Record(p, "DrawFullScreenPicture", {}, true); };
  d.ShowFullScreen = [](Program& p) { Record(p, "ShowFullScreen"); };
  d.ClearTextWindow = [](Program& p) { Record(p, "ClearTextWindow"); };
  d.DrawPointer = [](Program& p) { Record(p, "DrawPointer"); };
  d.ErasePointer = [](Program& p) { Record(p, "ErasePointer"); };
  d.SavePointerBackground = [](Program& p) { Record(p, "SavePointerBackground"); };
  return d;
}

class PictureTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kUntouched = 0xEE;

  PictureTest() : machine_(folders_.Config(true)), p_(machine_) {
    recorded_calls = &calls_;
    p_.display.Driver = RecordingDriver();
    line_buffer_.assign(32768, kUntouched);
    p_.pictures.LineBuffer = line_buffer_;
    animations_.assign(12 * 28, 0);
    p_.world.AnimationTable = animations_;
  }
  ~PictureTest() override { recorded_calls = nullptr; }

  // Puts `image` in ImageBank as if a bank of exactly these bytes had been loaded.
  void SetBank(const Bytes& image) {
    bank_ = image;
    p_.pictures.ImageBank = bank_;
    p_.pictures.bank_bytes_loaded = static_cast<std::uint16_t>(bank_.size());
  }

  std::vector<std::string> Ops() const {
    std::vector<std::string> ops;
    for (const DriverCall& call : calls_) ops.push_back(call.op);
    return ops;
  }

  TempFolders folders_{"pp-pictures"};
  platform::Machine machine_;
  Program p_;
  std::vector<DriverCall> calls_;
  Bytes bank_;
  Bytes line_buffer_;
  Bytes animations_;
};

}  // namespace pp::testing
