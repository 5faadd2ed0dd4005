#pragma once
// Reading a small file the programs keep (settings, a slot's game or picture): only a regular
// file (or a link to one), at most a given size, and never an open that waits (a FIFO).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pp::durable {

enum class ReadFault : unsigned char { kNone, kMissing, kNotRegular, kTooLarge, kUnreadable };

struct BoundedRead {
  std::string bytes;
  ReadFault fault = ReadFault::kNone;
  // Why, for a message: "a folder", "a FIFO", "larger than 65536 bytes", the system's words.
  std::string why;
  bool ok() const { return fault == ReadFault::kNone; }
};

// The whole file when it is a regular file of at most max_bytes.
BoundedRead ReadBounded(const std::filesystem::path& path, std::size_t max_bytes);

// What a file's mode says it is, for messages: "a folder", "a FIFO", "a device", ...
std::string KindOfMode(unsigned mode);

}  // namespace pp::durable
