#pragma once
// Field-by-field byte I/O for the data files. A record's layout is written once, as a routine
// that takes either a ByteReader or a ByteWriter; numbers are little-endian.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace pp::kit {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // A read past the end yields 0 and marks the reader as overrun; it never reads outside.
  void U8(std::uint8_t& v) { v = Next(); }
  void U16(std::uint16_t& v) {
    const std::uint8_t lo = Next();
    v = static_cast<std::uint16_t>(lo | (Next() << 8));
  }
  void S16(std::int16_t& v) {
    std::uint16_t u = 0;
    U16(u);
    v = static_cast<std::int16_t>(u);
  }
  std::uint16_t BigEndian16() {
    const std::uint8_t hi = Next();
    return static_cast<std::uint16_t>((hi << 8) | Next());
  }

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool overrun() const { return overrun_; }

 private:
  std::uint8_t Next() {
    if (position_ >= bytes_.size()) {
      overrun_ = true;
      return 0;
    }
    return bytes_[position_++];
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool overrun_ = false;
};

class ByteWriter {
 public:
  void U8(const std::uint8_t& v) { bytes_.push_back(v); }
  void U16(const std::uint16_t& v) {
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void S16(const std::int16_t& v) { U16(static_cast<std::uint16_t>(v)); }
  void BigEndian16(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  void Append(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }

  std::vector<std::uint8_t>& bytes() { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace pp::kit
