#pragma once
// A FAT12 floppy image (360 KB to 1.44 MB) read from its bytes: the boot sector's parameters,
// the FAT, the root directory and sub-directories. Every read stays inside the image's bytes;
// a cluster chain that loops, leaves the disk or ends before its file does is reported, never
// followed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pp::platform {

// One directory entry, as DOS lists it.
struct FatEntry {
  // NAME.EXT as stored (DOS keeps it upper-case), without the padding.
  std::string name;
  bool directory = false;
  std::uint32_t size = 0;
  std::uint16_t first_cluster = 0;
};

class Fat12Image {
 public:
  // The sizes of the floppies DOS formatted, from a 360 KB 5.25" disk to a 1.44 MB 3.5" one.
  static constexpr std::uint32_t kSmallestBytes = 360 * 1024;
  static constexpr std::uint32_t kLargestBytes = 1440 * 1024;

  // The image's layout, or nullopt with the reason in *error.
  static std::optional<Fat12Image> Open(std::vector<std::uint8_t> bytes, std::string* error);

  // The entries of the root directory (directory == nullptr) or of a sub-directory, less ".",
  // "..", deleted entries, long-name parts and the volume label.
  bool List(const FatEntry* directory, std::vector<FatEntry>* entries, std::string* error) const;
  // Whether a file's chain holds its bytes: no loop, nothing outside the disk, no free or bad
  // cluster, and long enough for its size; false with *error otherwise.
  bool Check(const FatEntry& file, std::string* error) const;
  // A file's contents; its chain is checked first.
  bool Read(const FatEntry& file, std::vector<std::uint8_t>* contents, std::string* error) const;

 private:
  Fat12Image() = default;
  // The clusters of the chain starting at `first`, in order; false with *error when it loops,
  // leaves the data area or meets a free or bad cluster.
  bool Chain(std::uint16_t first, std::vector<std::uint16_t>* clusters, std::string* error) const;
  // A file's chain, checked as Check does.
  bool FileChain(const FatEntry& file, std::vector<std::uint16_t>* clusters,
                 std::string* error) const;
  std::uint16_t Next(std::uint16_t cluster) const;
  std::span<const std::uint8_t> Cluster(std::uint16_t cluster) const;
  // Adds the entries of one directory area; true when its end marker was met.
  bool Parse(std::span<const std::uint8_t> area, std::vector<FatEntry>* entries) const;

  std::vector<std::uint8_t> bytes_;
  std::uint32_t cluster_bytes_ = 0;
  std::uint32_t fat_offset_ = 0;
  std::uint32_t fat_bytes_ = 0;
  std::uint32_t root_offset_ = 0;
  std::uint32_t root_bytes_ = 0;
  std::uint32_t data_offset_ = 0;
  // Data clusters are numbered 2 to cluster_count_ + 1.
  std::uint32_t cluster_count_ = 0;
};

}  // namespace pp::platform
