/*
 * Loads an episode's picture bank into ImageBank and finds pictures through the index at its
 * start. Each load records its byte count, which bounds LoadedBank, so after a short or failed
 * read the previous bank's leftover bytes stay out of reach.
 */
#include "pictures/picture_bank.h"

#include <algorithm>
#include <span>

#include "disk/open_with_retry.h"

namespace pp {

void LoadPictureBank(Program& p, char* name) {
  // Changes the caller's buffer; a single digit can only stand for episodes 0 to 9.
  name[kEpisodeDigitIndex] = static_cast<char>('0' + p.story.EpisodeNumber);
  const std::uint16_t handle = OpenWithRetry(p, name);
  const std::span<std::uint8_t> bank = p.pictures.ImageBank;
  p.machine.files.Read(handle, bank.first(std::min(kFileHeaderBytes, bank.size())));
  const platform::DosResult read =
      p.machine.files.Read(handle, bank.first(std::min(kImageBankBytes, bank.size())));
  p.pictures.bank_bytes_loaded = read.ok() ? read.value : 0;
  p.machine.files.Close(handle);
}

void SelectColourSet(Program& p) {
  const std::uint16_t episode = p.story.EpisodeNumber;
  p.pictures.ColourSet = (episode == 1 || episode == 3 || episode == 6) ? 0 : 1;
}

std::span<const std::uint8_t> LoadedBank(const Program& p) {
  const std::span<const std::uint8_t> bank = p.pictures.ImageBank;
  return bank.first(std::min<std::size_t>(p.pictures.bank_bytes_loaded, bank.size()));
}

std::optional<std::size_t> BankPictureAddress(const Program& p, int n) {
  if (n < 1 || n > kBankPictures) return std::nullopt;
  const std::span<const std::uint8_t> bank = LoadedBank(p);
  // Picture 3 has its entry in bytes 4 and 5; if they hold 0x01 and 0x2C, the result is
  // kDataAreaStart + 300. PictureDecoder checks that address against the loaded bytes.
  const std::size_t entry = 2 * static_cast<std::size_t>(n - 1);
  if (entry + 1 >= bank.size()) return std::nullopt;
  // The index's offsets are the one big-endian field of the game's files.
  return kDataAreaStart + (std::size_t{bank[entry]} << 8 | bank[entry + 1]);
}

}  // namespace pp
