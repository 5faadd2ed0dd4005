#pragma once
#include <cstdint>

namespace pp::platform {

// What a DOS service returns: a value (handle, count, segment) or, when `error` is not 0, the
// DOS error code with the carry flag set.
struct DosResult {
  std::uint16_t value = 0;
  std::uint16_t error = 0;
  bool ok() const { return error == 0; }
};

inline constexpr std::uint16_t kDosFileNotFound = 2;
inline constexpr std::uint16_t kDosPathNotFound = 3;
inline constexpr std::uint16_t kDosTooManyOpenFiles = 4;
inline constexpr std::uint16_t kDosAccessDenied = 5;
inline constexpr std::uint16_t kDosInvalidHandle = 6;
inline constexpr std::uint16_t kDosMemoryControlBlocksDestroyed = 7;
inline constexpr std::uint16_t kDosInsufficientMemory = 8;

}  // namespace pp::platform
