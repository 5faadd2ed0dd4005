#pragma once
// Floppy images made as a player makes them, with mtools: a formatted disk, folders made with
// mmd and files copied on with mcopy under the names DOS gives them.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pp::testing {

inline int Shell(const std::string& command) {
  // mtools looks for a configuration of drive letters; the tests name the image each time.
  const std::string quiet = "MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 " + command + " >/dev/null 2>&1";
  return std::system(quiet.c_str());
}

inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Formats a new image of that many KB (360, 720, 1200 or 1440) at `image`.
inline bool FormatFloppy(const std::filesystem::path& image, int kilobytes) {
  std::filesystem::remove(image);
  return Shell("mformat -C -f " + std::to_string(kilobytes) + " -i " + Quoted(image) + " ::") == 0;
}

// Makes the folder `dos_path` (e.g. "STORY" or "GAMES/STORY") on the image.
inline bool MakeFloppyFolder(const std::filesystem::path& image, const std::string& dos_path) {
  return Shell("mmd -i " + Quoted(image) + " ::" + dos_path) == 0;
}

// Copies a host file onto the image as `dos_path`.
inline bool CopyToFloppy(const std::filesystem::path& image, const std::filesystem::path& file,
                         const std::string& dos_path) {
  return Shell("mcopy -i " + Quoted(image) + " " + Quoted(file) + " ::" + dos_path) == 0;
}

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Sets FAT12 entry `cluster` of the image's first FAT to `value`, as a damaged disk holds it.
inline void SetFatEntry(std::vector<std::uint8_t>& image, std::uint16_t cluster,
                        std::uint16_t value) {
  const std::size_t fat = static_cast<std::size_t>(image[14] | image[15] << 8) *
                          static_cast<std::size_t>(image[11] | image[12] << 8);
  const std::size_t at = fat + cluster + cluster / 2;
  auto pair = static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
  if ((cluster & 1) != 0) {
    pair = static_cast<std::uint16_t>((pair & 0x000F) | value << 4);
  } else {
    pair = static_cast<std::uint16_t>((pair & 0xF000) | (value & 0xFFF));
  }
  image[at] = static_cast<std::uint8_t>(pair);
  image[at + 1] = static_cast<std::uint8_t>(pair >> 8);
}

// Upper-case as DOS stores a short name.
inline std::string DosUpper(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// A 720 KB image holding every file of `data_dir` in the folder `folder`, names upper-cased.
inline bool FloppyOfFolder(const std::filesystem::path& image,
                           const std::filesystem::path& data_dir, const std::string& folder) {
  if (!FormatFloppy(image, 720) || !MakeFloppyFolder(image, folder)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = DosUpper(entry.path().filename().string());
    if (!CopyToFloppy(image, entry.path(), folder + "/" + name)) return false;
  }
  return true;
}

}  // namespace pp::testing
