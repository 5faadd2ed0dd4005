#pragma once
// Whole-file reads and writes on the host's file system, for the kit's tools and tests.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
Status WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace pp::kit
