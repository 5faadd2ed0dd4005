/*
 * Reads and writes picture banks, in which an index of offsets leads to encoded pictures in a
 * shared data area. Reading keeps the raw index and data and checks a picture only when it is
 * asked for: PictureData resolves the offset, and decoding or measuring starts there. Writing goes
 * the other way: EncodePictureBank encodes each picture, then WritePictureBank lays the bytes out,
 * shares duplicates and builds the index.
 */
#include "kit/picture_bank.h"

#include <algorithm>

#include "kit/byte_io.h"

namespace pp::kit {

Result<PictureBank> ReadPictureBank(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderBytes + kPictureIndexBytes) {
    return Error{"picture bank of " + std::to_string(file.size()) +
                 " bytes is too short for its header and PictureIndex"};
  }
  PictureBank bank;
  std::copy_n(file.begin(), kFileHeaderBytes, bank.header.begin());
  // The size test above keeps this subtraction from wrapping and leaves enough bytes for the whole
  // index.
  const auto read =
      file.subspan(kFileHeaderBytes, std::min(file.size() - kFileHeaderBytes, kImageBankBytes));
  ByteReader r(read);
  for (auto& offset : bank.PictureIndex) offset = r.BigEndian16();
  const auto data = read.subspan(kPictureIndexBytes);
  bank.data.assign(data.begin(), data.end());
  return bank;
}

Result<std::span<const std::uint8_t>> PictureData(const PictureBank& bank, int number) {
  if (number < 1 || number > kBankPictures) {
    return Error{"picture number " + std::to_string(number) + " is outside 1 to 128"};
  }
  const std::size_t offset = bank.PictureIndex[number - 1];
  // An offset at the very end is refused too, which is how index entries for absent pictures are
  // recognised. An accepted offset need not start a valid picture; the decoder finds that out.
  if (offset >= bank.data.size()) {
    return Error{"picture " + std::to_string(number) + " has offset " + std::to_string(offset) +
                 ", past the data area's " + std::to_string(bank.data.size()) + " bytes"};
  }
  return std::span<const std::uint8_t>(bank.data).subspan(offset);
}

Result<Picture> DecodeBankPicture(const PictureBank& bank, int number) {
  auto bytes = PictureData(bank, number);
  if (!bytes) return Error{bytes.error()};
  auto picture = DecodePicture(*bytes);
  if (!picture) return Error{"picture " + std::to_string(number) + ": " + picture.error()};
  return picture;
}

// A bad entry only fills its own error and keeps size 0, so one damaged picture does not hide the
// others.
std::array<BankEntry, kBankPictures> BankEntries(const PictureBank& bank) {
  std::array<BankEntry, kBankPictures> entries;
  for (int number = 1; number <= kBankPictures; ++number) {
    BankEntry& entry = entries[number - 1];
    entry.offset = bank.PictureIndex[number - 1];
    auto bytes = PictureData(bank, number);
    if (!bytes) {
      entry.error = bytes.error();
      continue;
    }
    auto size = PictureSize(*bytes);
    if (size) {
      entry.size = *size;
    } else {
      entry.error = size.error();
    }
  }
  return entries;
}

Result<std::vector<std::uint8_t>> WritePictureBank(
    const std::map<int, std::vector<std::uint8_t>>& encoded) {
  std::array<std::uint16_t, kBankPictures> index{};
  std::array<bool, kBankPictures> present{};
  std::vector<std::uint8_t> data;
  // The distinct pictures in the order they lie in the data area.
  std::vector<const std::vector<std::uint8_t>*> stored;
  // The map runs in ascending number, so new pictures are laid out in that order and a duplicate
  // points back to the lowest number with the same bytes.
  for (const auto& [number, bytes] : encoded) {
    if (number < 1 || number > kBankPictures) {
      return Error{"picture number " + std::to_string(number) + " is outside 1 to 128"};
    }
    if (bytes.empty()) return Error{"picture " + std::to_string(number) + " is empty"};
    std::size_t offset = data.size();
    std::size_t stored_offset = 0;
    bool found = false;
    // Offsets of stored pictures are recovered by adding up the sizes before them: with stored
    // sizes 100 and 50, a copy of the second gets offset 100.
    for (const auto* earlier : stored) {
      if (std::ranges::equal(*earlier, bytes)) {
        offset = stored_offset;
        found = true;
        break;
      }
      stored_offset += earlier->size();
    }
    if (!found) {
      // Only new bytes count against the limit, so a duplicate is still accepted when the data
      // area is full.
      if (data.size() + bytes.size() > kBankDataBytes) {
        return Error{"picture " + std::to_string(number) + " passes the bank's " +
                     std::to_string(kBankDataBytes) + "-byte data area"};
      }
      data.insert(data.end(), bytes.begin(), bytes.end());
      // Points into the caller's map, which stays unchanged for the whole call; the bytes are not
      // copied again.
      stored.push_back(&bytes);
    }
    index[number - 1] = static_cast<std::uint16_t>(offset);
    present[number - 1] = true;
  }
  // With 300 bytes of data, absent numbers get offset 300, which PictureData refuses on reading.
  const auto nowhere = static_cast<std::uint16_t>(data.size() < kBankDataBytes ? data.size() : 0);
  ByteWriter w;
  for (std::size_t i = 0; i < kFileHeaderBytes; ++i) w.U8(0);
  for (int k = 0; k < kBankPictures; ++k) w.BigEndian16(present[k] ? index[k] : nowhere);
  w.Append(data);
  return w.Take();
}

// Duplicates are found later by comparing encoded bytes, so every picture is encoded before any is
// placed.
Result<std::vector<std::uint8_t>> EncodePictureBank(const std::map<int, Picture>& pictures) {
  std::map<int, std::vector<std::uint8_t>> encoded;
  for (const auto& [number, picture] : pictures) {
    auto bytes = EncodePicture(picture);
    if (!bytes) return Error{"picture " + std::to_string(number) + ": " + bytes.error()};
    encoded.emplace(number, std::move(bytes.value()));
  }
  return WritePictureBank(encoded);
}

}  // namespace pp::kit
