#include "launcher/story_identity.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "format/colour_file.h"
#include "format/file_names.h"
#include "kit/story_name.h"
#include "launcher/story_file_check.h"

namespace pp::launcher {
namespace {

// FNV-1a, 64 bits: stable from build to build and machine to machine, as a folder name must be.
class Digest {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001B3ULL;
  }
  void Add(std::string_view text) {
    Add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  std::string Hex(std::size_t digits) const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < digits; ++i) hex += kHex[(hash_ >> (60 - 4 * i)) & 0xF];
    return hex;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// Up to `limit` bytes of the file, or nullopt when the folder lacks it or it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadStart(platform::Folder& data, const std::string& name,
                                                   std::size_t limit) {
  const std::optional<std::string> found = data.Find(name);
  if (!found) return std::nullopt;
  platform::FolderOpen opened = data.Open(*found, false);
  if (opened.file == nullptr) return std::nullopt;
  auto bytes = launcher::ReadStart(*opened.file, limit);
  opened.file->Close();
  return bytes;
}

// Every file a story may have, adapters' colour files and all, so that the digest does not
// depend on the adapter played.
std::vector<std::string> StoryFileNames() {
  std::vector<std::string> names = {kCommonTextName, kTitleBankName.With(0).data()};
  for (const char* letter = kAdapterLetters; *letter != '\0'; ++letter)
    names.emplace_back(1, *letter);
  for (int episode = 0; episode <= 9; ++episode) {
    for (const NumberedName& file : kEpisodeFileNames)
      names.emplace_back(file.With(episode).data());
  }
  return names;
}

bool PlainFileNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == ' ';
}

}  // namespace

StoryIdentity IdentifyStory(platform::Folder& data) {
  StoryIdentity identity;
  if (const auto file = ReadStart(data, kStoryNameFileName, kMaxStoryNameBytes + 2)) {
    const std::string text(file->begin(), file->end());
    if (const auto name = kit::StoryNameOf(text)) identity.name = *name;
  }
  Digest digest;
  if (!identity.name.empty()) {
    std::string safe;
    for (const char c : identity.name) safe += PlainFileNameCharacter(c) ? c : '_';
    digest.Add(identity.name);
    // Two names made safe alike ("a/b", "a:b") keep two folders.
    const bool changed = safe != identity.name || safe.front() == '.';
    identity.save_folder = changed ? safe + "-" + digest.Hex(8) : safe;
    return identity;
  }
  // What the engine reads, file by file, and nothing past it.
  for (const std::string& name : StoryFileNames()) {
    const auto bytes = ReadStart(data, name, StoryFileReadBytes(name));
    if (!bytes) continue;
    digest.Add(name);
    digest.Add(std::to_string(bytes->size()) + ":");
    digest.Add(*bytes);
  }
  identity.save_folder = "story-" + digest.Hex(16);
  return identity;
}

}  // namespace pp::launcher
