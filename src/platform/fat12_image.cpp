/*
 * Reads files and folders out of a FAT12 floppy image held in memory. Open validates the boot
 * sector and derives the offsets of the FAT, root directory and data area; the other methods index
 * the bytes on the strength of those checks. List turns the root or a folder into FatEntry values,
 * which are then passed to List, Check or Read. Folders and files alike go through Chain, which
 * vets each cluster number before its data is touched. A damaged image yields a failure and a
 * message in *error.
 */
#include "platform/fat12_image.h"

#include <algorithm>
#include <utility>

namespace pp::platform {
namespace {

constexpr std::uint32_t kEntryBytes = 32;
// FAT12 numbers at most 4084 data clusters; more would make it FAT16.
constexpr std::uint32_t kMaxFat12Clusters = 4084;
// Chain values from 0xFF8 up end a file; 0xFF7 marks a bad cluster.
constexpr std::uint16_t kEndOfChain = 0xFF8;
constexpr std::uint16_t kBadCluster = 0xFF7;
constexpr std::uint8_t kAttrVolume = 0x08;
constexpr std::uint8_t kAttrDirectory = 0x10;
// Long-name parts carry read-only, hidden, system and volume at once.
constexpr std::uint8_t kAttrLongName = 0x0F;
constexpr std::uint8_t kDeleted = 0xE5;
// A name whose first byte really is E5h is stored with 05h there.
constexpr std::uint8_t kKanjiE5 = 0x05;

// Little-endian whatever the host: bytes 34h 12h give 1234h. The caller must make sure that at + 1
// is inside the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  // The high half is widened before the shift, which would otherwise be done in signed int and
  // could overflow.
  return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

bool PowerOfTwo(std::uint32_t n) {
  // n & (n - 1) clears the lowest set bit, so 512 & 511 is 0 but 768 & 767 is 512. Zero would pass
  // that test and is ruled out first.
  return n != 0 && (n & (n - 1)) == 0;
}

// A space-padded name field without its padding.
std::string Trimmed(std::span<const std::uint8_t> field) {
  // Only trailing spaces go, so a space inside a name stays; a field of nothing but spaces gives
  // an empty string.
  std::size_t n = field.size();
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n));
}

// Returns false so that a caller can fail in one statement. error must not be null. The message is
// built before *error is overwritten, which lets callers wrap the old text in a new one.
bool Fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

}  // namespace

std::optional<Fat12Image> Fat12Image::Open(std::vector<std::uint8_t> bytes, std::string* error) {
  const std::span<const std::uint8_t> b(bytes);
  if (b.size() < 512) {
    Fail(error, "not a floppy image: " + std::to_string(b.size()) + " bytes, less than a sector");
    return std::nullopt;
  }
  const std::uint32_t bytes_per_sector = U16(b, 11);
  const std::uint32_t sectors_per_cluster = b[13];
  const std::uint32_t reserved_sectors = U16(b, 14);
  const std::uint32_t fats = b[16];
  const std::uint32_t root_entries = U16(b, 17);
  std::uint32_t total_sectors = U16(b, 19);
  // The 16-bit sector count is 0 when the count is kept in the 32-bit field instead.
  if (total_sectors == 0) total_sectors = U32(b, 32);
  const std::uint32_t sectors_per_fat = U16(b, 22);
  // Besides rejecting other data, these limits rule out division by zero below and keep the 32-bit
  // offsets from overflowing: 65535 sectors of 4096 bytes are about 268 million bytes, and the
  // reserved area and two FATs together are at most three times that.
  if (!PowerOfTwo(bytes_per_sector) || bytes_per_sector < 128 || bytes_per_sector > 4096 ||
      !PowerOfTwo(sectors_per_cluster) || reserved_sectors == 0 || fats == 0 || fats > 2 ||
      root_entries == 0 || sectors_per_fat == 0) {
    Fail(error, "not a floppy image: its boot sector gives no FAT12 disk's layout");
    return std::nullopt;
  }
  // The sector count can be any 32-bit value here, so the product needs 64 bits.
  const std::uint64_t total_bytes = std::uint64_t{total_sectors} * bytes_per_sector;
  if (total_bytes < kSmallestBytes || total_bytes > kLargestBytes) {
    Fail(error, "not a floppy image of 360 KB to 1.44 MB: its boot sector gives " +
                    std::to_string(total_bytes / 1024) + " KB");
    return std::nullopt;
  }
  // A longer image is accepted; the cluster count comes from total_bytes, so the extra bytes are
  // never reached.
  if (b.size() < total_bytes) {
    Fail(error, "the floppy image is truncated: " + std::to_string(b.size()) + " bytes of the " +
                    std::to_string(total_bytes) + " its boot sector gives");
    return std::nullopt;
  }
  Fat12Image image;
  image.cluster_bytes_ = bytes_per_sector * sectors_per_cluster;
  image.fat_offset_ = reserved_sectors * bytes_per_sector;
  image.fat_bytes_ = sectors_per_fat * bytes_per_sector;
  image.root_offset_ = image.fat_offset_ + fats * image.fat_bytes_;
  // Rounds up to whole sectors: 100 entries take 3200 bytes, which occupy 7 sectors of 512.
  const std::uint32_t root_sectors =
      (root_entries * kEntryBytes + bytes_per_sector - 1) / bytes_per_sector;
  image.root_bytes_ = root_entries * kEntryBytes;
  image.data_offset_ = image.root_offset_ + root_sectors * bytes_per_sector;
  // Also keeps the subtraction below from wrapping around.
  if (image.data_offset_ >= total_bytes) {
    Fail(error, "not a floppy image: its FAT and root directory fill the whole disk");
    return std::nullopt;
  }
  // A partial cluster at the end is dropped. For 368640 bytes with data from 6144 and clusters of
  // 1024, this gives 354 clusters, whose FAT needs 534 bytes.
  image.cluster_count_ =
      static_cast<std::uint32_t>((total_bytes - image.data_offset_) / image.cluster_bytes_);
  // Each FAT12 entry takes a byte and a half, two reserved ones included.
  const std::uint32_t fat_needed = ((image.cluster_count_ + 2) * 3 + 1) / 2;
  if (image.cluster_count_ == 0 || image.cluster_count_ > kMaxFat12Clusters ||
      fat_needed > image.fat_bytes_) {
    Fail(error, "not a FAT12 floppy image: " + std::to_string(image.cluster_count_) +
                    " clusters for a FAT of " + std::to_string(image.fat_bytes_) + " bytes");
    return std::nullopt;
  }
  image.bytes_ = std::move(bytes);
  return image;
}

std::uint16_t Fat12Image::Next(std::uint16_t cluster) const {
  // Open made sure the FAT holds an entry for every cluster up to cluster_count_ + 1.
  const std::uint32_t at = fat_offset_ + cluster + cluster / 2;
  const std::uint16_t pair = U16(bytes_, at);
  // Two entries share three bytes. With 03h 40h 00h at offset 3 of the FAT, cluster 2 reads 4003h
  // there and keeps the low 12 bits, 3; cluster 3 reads 0040h at offset 4 and keeps the high 12
  // bits, 4.
  return (cluster & 1) != 0 ? static_cast<std::uint16_t>(pair >> 4)
                            : static_cast<std::uint16_t>(pair & 0xFFF);
}

std::span<const std::uint8_t> Fat12Image::Cluster(std::uint16_t cluster) const {
  // Data clusters are numbered from 2, so cluster 2 lies at data_offset_. The number must be from
  // 2 to cluster_count_ + 1, which Chain ensures.
  const std::size_t at = data_offset_ + std::size_t{cluster - 2u} * cluster_bytes_;
  return std::span<const std::uint8_t>(bytes_).subspan(at, cluster_bytes_);
}

bool Fat12Image::Chain(std::uint16_t first, std::vector<std::uint16_t>* clusters,
                       std::string* error) const {
  clusters->clear();
  // Sized to be indexed by cluster number directly, with the two reserved numbers included.
  std::vector<bool> seen(cluster_count_ + 2, false);
  for (std::uint16_t c = first; c < kEndOfChain; c = Next(c)) {
    // Tested before the range check, which would also catch this value but with a less exact
    // message.
    if (c == kBadCluster) return Fail(error, "its chain reaches a cluster marked bad");
    if (c == 0) return Fail(error, "its chain reaches a free cluster");
    if (c < 2 || c >= cluster_count_ + 2) {
      return Fail(error, "its chain leads to cluster " + std::to_string(c) +
                             ", outside the disk's " + std::to_string(cluster_count_));
    }
    // Without this test a looping chain would never end.
    if (seen[c])
      return Fail(error, "its chain in the FAT loops back to cluster " + std::to_string(c));
    seen[c] = true;
    clusters->push_back(c);
  }
  return true;
}

// Appends to entries and returns true once the end marker is met; false means the area ran out
// first and the directory may go on in the next cluster.
bool Fat12Image::Parse(std::span<const std::uint8_t> area, std::vector<FatEntry>* entries) const {
  for (std::size_t at = 0; at + kEntryBytes <= area.size(); at += kEntryBytes) {
    const std::span<const std::uint8_t> e = area.subspan(at, kEntryBytes);
    // A first byte of 0 marks the end of the directory.
    if (e[0] == 0) return true;
    const std::uint8_t attributes = e[11];
    if (e[0] == kDeleted || attributes == kAttrLongName || (attributes & kAttrVolume) != 0) {
      continue;
    }
    std::string name = Trimmed(e.first(8));
    // These entries point to the folder itself and its parent, so a caller walking down the tree
    // would go round in circles.
    if (name == "." || name == "..") continue;
    // Comes after the deleted test, so the restored E5h isn't taken for a deletion mark. The cast
    // matters where char is signed.
    if (!name.empty() && static_cast<std::uint8_t>(name[0]) == kKanjiE5) {
      name[0] = static_cast<char>(kDeleted);
    }
    const std::string extension = Trimmed(e.subspan(8, 3));
    if (!extension.empty()) name += "." + extension;
    entries->push_back({.name = std::move(name),
                        .directory = (attributes & kAttrDirectory) != 0,
                        .size = U32(e, 28),
                        .first_cluster = U16(e, 26)});
  }
  return false;
}

bool Fat12Image::List(const FatEntry* directory, std::vector<FatEntry>* entries,
                      std::string* error) const {
  entries->clear();
  if (directory == nullptr) {
    // The root is a fixed area without a chain, so it ends at its last entry even if no end marker
    // was met.
    Parse(std::span<const std::uint8_t>(bytes_).subspan(root_offset_, root_bytes_), entries);
    return true;
  }
  std::vector<std::uint16_t> clusters;
  if (!Chain(directory->first_cluster, &clusters, error)) {
    return Fail(error, "the folder " + directory->name + " is damaged: " + *error);
  }
  for (std::uint16_t c : clusters) {
    // Clusters after the end marker may hold stale data and are not parsed.
    if (Parse(Cluster(c), entries)) break;
  }
  return true;
}

bool Fat12Image::FileChain(const FatEntry& file, std::vector<std::uint16_t>* clusters,
                           std::string* error) const {
  clusters->clear();
  // An empty file normally has first cluster 0 and no chain, which Chain would report as a free
  // cluster. An empty file that does name a cluster still has its chain checked.
  if (file.size != 0 || file.first_cluster != 0) {
    if (!Chain(file.first_cluster, clusters, error)) {
      return Fail(error, "the file " + file.name + " is damaged: " + *error);
    }
  }
  // Rounds up in 64 bits, as a damaged entry can give a size near 4 GB: 1025 bytes in clusters of
  // 1024 need 2. A chain longer than needed is accepted.
  const std::uint64_t needed = (std::uint64_t{file.size} + cluster_bytes_ - 1) / cluster_bytes_;
  if (clusters->size() < needed) {
    return Fail(error, "the file " + file.name + " is damaged: its chain of " +
                           std::to_string(clusters->size()) + " clusters ends before its " +
                           std::to_string(file.size) + " bytes");
  }
  return true;
}

bool Fat12Image::Check(const FatEntry& file, std::string* error) const {
  std::vector<std::uint16_t> clusters;
  // Makes the same checks as Read without copying any data.
  return FileChain(file, &clusters, error);
}

bool Fat12Image::Read(const FatEntry& file, std::vector<std::uint8_t>* contents,
                      std::string* error) const {
  contents->clear();
  std::vector<std::uint16_t> clusters;
  if (!FileChain(file, &clusters, error)) return false;
  // Safe to reserve only now: FileChain has shown that the disk holds this many bytes, so a
  // damaged size can't ask for gigabytes.
  contents->reserve(file.size);
  std::uint32_t left = file.size;
  for (std::uint16_t c : clusters) {
    if (left == 0) break;
    // The last cluster gives only what is left: 1500 bytes in clusters of 1024 are copied as 1024
    // and then 476.
    const std::span<const std::uint8_t> data = Cluster(c).first(std::min(left, cluster_bytes_));
    contents->insert(contents->end(), data.begin(), data.end());
    left -= static_cast<std::uint32_t>(data.size());
  }
  return true;
}

}  // namespace pp::platform
