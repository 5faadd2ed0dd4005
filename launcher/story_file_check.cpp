/*
 * Decides from a file's name how many bytes of it matter, and from those bytes whether it falls
 * short. KindOf sorts the name into a kind, and both the read limit and the fault check switch on
 * that kind, so a new sort of file needs a case in each. ReadStart fetches the bytes up to a limit
 * its caller passes. Nothing is kept between calls.
 */
#include "launcher/story_file_check.h"

#include <algorithm>

#include "format/adapters.h"
#include "format/colour_file.h"
#include "format/file_names.h"
#include "format/picture_bank.h"
#include "format/text_file.h"
#include "format/tune_file.h"
#include "format/world_file.h"
#include "platform/folder.h"
#include "words/translate.h"

namespace pp::launcher {
namespace {

// Files with the same layout share one kind: all three numbered picture banks are kBank. kNone has
// a read limit of 0 and never a fault.
enum class Kind : std::uint8_t { kNone, kCommonText, kEpisodeText, kBank, kTune, kWorld, kColour };

// Whether `name` is `numbered` with some digit in its place, as DOS compares names.
bool IsNumbered(std::string_view name, const NumberedName& numbered) {
  // Equal lengths come first, as they keep the index of the digit below inside the name.
  if (name.size() != numbered.name.size()) return false;
  const char digit = name[numbered.digit];
  if (digit < '0' || digit > '9') return false;
  std::string plain(name);
  // The digit gives way to the character that stands in the pattern, so SameName compares all the
  // rest and any digit from 0 to 9 fits.
  plain[numbered.digit] = numbered.name[numbered.digit];
  return platform::SameName(plain, numbered.name);
}

Kind KindOf(std::string_view name) {
  if (platform::SameName(name, kCommonTextName)) return Kind::kCommonText;
  // DOS names in any case: the letter as upper case.
  if (name.size() == 1 && FindAdapter(static_cast<char>(name[0] & ~0x20)) != nullptr) {
    return Kind::kColour;
  }
  if (IsNumbered(name, kEpisodeTextName)) return Kind::kEpisodeText;
  if (IsNumbered(name, kPresentationBankName) || IsNumbered(name, kGameBankName) ||
      IsNumbered(name, kTitleBankName)) {
    return Kind::kBank;
  }
  if (IsNumbered(name, kTuneName)) return Kind::kTune;
  if (IsNumbered(name, kWorldName)) return Kind::kWorld;
  return Kind::kNone;
}

std::string Bytes(std::size_t n) {
  return n == 0 ? Tr("empty") : TrPlural("{n} byte", "{n} bytes", n);
}

// The bytes the world file's zero runs unpack to, counted as the engine's reader counts them: a
// 0 then n stands for n zeros (256 for n = 0), and a 0 that ends the file for one.
std::size_t UnpackedWorldBytes(std::span<const std::uint8_t> bytes) {
  std::size_t unpacked = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The last byte is tested first, so a 0 there counts as itself and the branch below can always
    // read a byte further on.
    if (bytes[i] != 0 || i + 1 == bytes.size()) {
      ++unpacked;
    } else {
      // The increment steps over the count byte, which would otherwise be counted as data. For 5,
      // 0, 3, 0, 0, 0 the sum is 1 + 3 + 256 + 1 = 261.
      unpacked += bytes[++i] == 0 ? 256 : bytes[i];
    }
  }
  return unpacked;
}

}  // namespace

std::size_t StoryFileReadBytes(std::string_view name) {
  switch (KindOf(name)) {
    case Kind::kCommonText:
      return kFileHeaderBytes + kCommonTextBytes;
    case Kind::kEpisodeText:
      return kFileHeaderBytes + kEpisodeTextBytes;
    case Kind::kBank:
      return kFileHeaderBytes + kImageBankBytes;
    case Kind::kTune:
      return kFileHeaderBytes + kTuneBytes;
    case Kind::kWorld:
      return kWorldReadBytes;
    case Kind::kColour:
      return kColourFileBytes;
    case Kind::kNone:
      break;
  }
  return 0;
}

std::string StoryFileFault(std::string_view name, std::span<const std::uint8_t> bytes) {
  const Kind kind = KindOf(name);
  const std::size_t size = bytes.size();
  const bool headed = kind == Kind::kCommonText || kind == Kind::kEpisodeText ||
                      kind == Kind::kBank || kind == Kind::kTune;
  // This must come before the body is cut out, since subspan past the end of the bytes is
  // undefined.
  if (headed && size < kFileHeaderBytes) {
    return Bytes(size) + ", shorter than its " + std::to_string(kFileHeaderBytes) + "-byte header";
  }
  const auto body = headed ? bytes.subspan(kFileHeaderBytes) : bytes;
  switch (kind) {
    case Kind::kCommonText:
    case Kind::kEpisodeText: {
      // Text n begins behind the (n - 1)th end mark, so a text without its mark would run into
      // whatever the text store held before.
      const auto ends = static_cast<std::size_t>(std::count(body.begin(), body.end(), kTextEnd));
      const std::size_t wanted = kind == Kind::kCommonText ? kCommonTextCount : 1;
      if (ends >= wanted) return {};
      // An episode text needs a single mark, so falling short there means having none. Only the
      // common texts can be partly there and get the message with a count.
      if (kind == Kind::kEpisodeText || ends == 0) {
        return "holds no text: none of its bytes behind the header is the end mark " +
               std::to_string(kTextEnd);
      }
      return "holds " + std::to_string(ends) + " texts ended by " + std::to_string(kTextEnd) +
             ", fewer than the " + std::to_string(kCommonTextCount) + " common texts";
    }
    case Kind::kBank:
      // Only the index has to be whole; a bank cut off among the pictures behind it passes.
      if (body.size() >= kPictureIndexBytes) return {};
      return Bytes(size) + ", shorter than its header and picture index (" +
             std::to_string(kFileHeaderBytes + kPictureIndexBytes) + " bytes)";
    case Kind::kTune:
      if (!body.empty()) return {};
      return "holds no tune behind its " + std::to_string(kFileHeaderBytes) + "-byte header";
    case Kind::kWorld: {
      // The unpacked size decides, not the size on disk: two bytes 0, 0 already make 256.
      const std::size_t unpacked = UnpackedWorldBytes(bytes);
      if (unpacked >= kWorldTablesBytes) return {};
      // An empty file unpacks to 0 bytes and so gets this far, where it has a message of its own.
      if (size == 0) return "empty, where the world tables belong";
      return Bytes(size) + " that unpack to " + std::to_string(unpacked) + ", fewer than the " +
             std::to_string(kWorldTablesBytes) + " bytes of the world tables";
    }
    case Kind::kColour:
      if (size >= kColourFileBytes) return {};
      return Bytes(size) + ", shorter than the " + std::to_string(kColourFileBytes) +
             " bytes of a colour file";
    case Kind::kNone:
      break;
  }
  return {};
}

std::optional<std::vector<std::uint8_t>> ReadStart(platform::FolderFile& file, std::size_t limit) {
  std::vector<std::uint8_t> bytes(limit);
  std::size_t got = 0;
  // Read may hand over fewer bytes than asked for, so it is called until the buffer is full or it
  // returns 0 at the end of the file. A limit of 0 reads nothing and gives an empty vector.
  while (got < bytes.size()) {
    const std::optional<std::size_t> n = file.Read(std::span(bytes).subspan(got));
    // A failed read also drops the bytes already fetched, so a damaged file is not mistaken for a
    // short one.
    if (!n) return std::nullopt;
    if (*n == 0) break;
    got += *n;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace pp::launcher
