#pragma once
// Picture bank files (prese<N>.bin, image<N>.bin, garde<N>.bin): a 5-byte header, PictureIndex
// (128 big-endian offsets into the data area, entry k for picture k + 1), then the data area.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "format/picture_bank.h"
#include "kit/file_names.h"
#include "kit/picture.h"
#include "kit/result.h"

namespace pp::kit {

struct PictureBank {
  std::array<std::uint8_t, kFileHeaderBytes> header{};
  std::array<std::uint16_t, kBankPictures> PictureIndex{};
  // The data area as far as the engine reads it.
  std::vector<std::uint8_t> data;
};

// Where a picture lies in the data area; size 0 and an error when no whole picture lies there.
struct BankEntry {
  std::uint16_t offset = 0;
  std::size_t size = 0;
  std::string error;
};

// Fails when the file is too short to hold the header and the index. Bytes past the first
// kImageBankBytes behind the header are not read.
Result<PictureBank> ReadPictureBank(std::span<const std::uint8_t> file);
// Picture number 1..128: the bytes from its offset to the end of the data area.
Result<std::span<const std::uint8_t>> PictureData(const PictureBank& bank, int number);
Result<Picture> DecodeBankPicture(const PictureBank& bank, int number);
// All 128 entries, in picture-number order.
std::array<BankEntry, kBankPictures> BankEntries(const PictureBank& bank);

// Encoded pictures by number 1..128. Identical pictures share one copy in the data area; the
// index entries of absent numbers point at the end of the data area (at 0 when the area is
// full), where no picture lies. Fails when a number is outside 1..128, a picture is empty, or
// the data area passes kBankDataBytes.
Result<std::vector<std::uint8_t>> WritePictureBank(
    const std::map<int, std::vector<std::uint8_t>>& encoded);
Result<std::vector<std::uint8_t>> EncodePictureBank(const std::map<int, Picture>& pictures);

}  // namespace pp::kit
