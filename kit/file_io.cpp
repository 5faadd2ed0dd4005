/*
 * Moves whole files between disk and memory and turns failures into error results, with writes
 * replacing what the file held.
 */
#include "kit/file_io.h"

#include <fstream>

#include "command_line/input_file.h"

namespace pp::kit {

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadInputFile(path, &bytes, &error)) return Error{error};
  return bytes;
}

Status WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error{"cannot create " + path.string()};
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late failure such as a full disk still shows in the test
  // below.
  out.close();
  if (!out) return Error{"cannot write " + path.string()};
  return Ok();
}

}  // namespace pp::kit
