// Floppy images: the input is the start of an image (boot sector, FAT, root directory and the
// first clusters) less a 1-byte trailer whose low bit pads it with zeros to a whole 720 KB disk
// (else it stays as short as it is, a truncated image). Every folder found is made a data
// folder, and each of its files is opened and read to its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/rig.h"
#include "platform/fat12_image.h"
#include "platform/floppy_folder.h"

namespace pp::fuzz {
namespace {

constexpr std::size_t kTrailerBytes = 1;
constexpr std::size_t kDiskBytes = 720 * 1024;
// Enough folders and depth to reach every kind of entry, few enough to keep an input quick.
constexpr std::size_t kMaxFolders = 64;

void ReadFolder(const std::shared_ptr<const platform::Fat12Image>& image,
                std::vector<platform::FatEntry> entries) {
  std::string error;
  const std::unique_ptr<platform::FloppyFolder> folder =
      platform::FloppyFolder::Make(image, std::move(entries), &error);
  if (!folder) return;
  std::vector<std::uint8_t> buffer(4096);
  for (const std::string& name : folder->List()) {
    const std::optional<std::uint64_t> size = folder->Size(name);
    platform::FolderOpen open = folder->Open(name, false);
    if (!size || open.file == nullptr) __builtin_trap();
    std::uint64_t read = 0;
    while (const std::optional<std::size_t> n = open.file->Read(buffer)) {
      if (*n == 0) break;
      read += *n;
    }
    // What a checked chain gives is the whole file.
    if (read != *size) __builtin_trap();
    open.file->Close();
  }
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::fuzz;
  const SplitInput input = SplitTrailer({data, size}, kTrailerBytes);
  std::vector<std::uint8_t> bytes(input.file.begin(), input.file.end());
  if ((input.trailer[0] & 1) != 0 && bytes.size() < kDiskBytes) bytes.resize(kDiskBytes, 0);
  std::string error;
  std::optional<pp::platform::Fat12Image> opened =
      pp::platform::Fat12Image::Open(std::move(bytes), &error);
  if (!opened) return 0;
  const auto image = std::make_shared<const pp::platform::Fat12Image>(std::move(*opened));
  std::vector<std::optional<pp::platform::FatEntry>> folders = {std::nullopt};
  for (std::size_t i = 0; i < folders.size() && i < kMaxFolders; ++i) {
    const std::optional<pp::platform::FatEntry> folder = folders[i];
    std::vector<pp::platform::FatEntry> entries;
    if (!image->List(folder ? &*folder : nullptr, &entries, &error)) continue;
    for (const pp::platform::FatEntry& entry : entries) {
      if (entry.directory) folders.push_back(entry);
    }
    ReadFolder(image, std::move(entries));
  }
  return 0;
}
