/*
 * Writes and reads the fixed-size save state, and computes the digests that tell one game history
 * from another. WriteState checks the limits, then lays out header, start files and inputs, with
 * the inputs at a fixed offset. ReadState walks the same layout and checks each count and size
 * before relying on it, so a change to one must be made in the other. StartFiles collects the
 * folder's files within the same limits. The history digests chain from the start files through
 * each input, and LogHistories keeps every step of that chain so that a frame can be looked up.
 */
#include "libretro/state_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pp::libretro {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'P', 'P', 'L', 'R', 'S', 'T', 'A', 'T'};
// Magic, format, build, story, frames, digest, input count.
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 8 + 4 + 8 + 4;
// Frame, kind, a, b and c, as WriteState puts them: 10 bytes an input.
constexpr std::size_t kInputBytes = 4 + 1 + 1 + 2 + 2;
// A count, then each file's name length, name and size before its bytes.
constexpr std::size_t kNameBytes = 12;
// Room for the worst case, 4 + 32 * 17 + 65536 = 66084 bytes, reserved however few files there
// are.
constexpr std::size_t kFilesBytes = 4 + kMaxStartFiles * (1 + kNameBytes + 4) + kMaxStartFileBytes;

std::size_t FilesBytes(const platform::MemoryFiles& files) {
  std::size_t bytes = 0;
  for (const auto& [name, contents] : files) bytes += contents.size();
  return bytes;
}

// Puts values low byte first whatever the machine's own order: Put(0x1234, 2) writes 0x34, then
// 0x12. It does not check the room left, so sizes must be settled before writing.
class Writer {
 public:
  explicit Writer(std::span<std::uint8_t> out) : out_(out) {}
  void Put(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  void PutBytes(std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ += bytes.size();
  }
  void SkipTo(std::size_t at) { at_ = at; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t at_ = 0;
};

// The Writer's counterpart, equally without range checks: callers must know that the bytes are
// there. Positions count from the start of the span it was given, not of the whole state.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint64_t Get(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{in_[at_++]} << (8 * i);
    return value;
  }
  std::span<const std::uint8_t> GetBytes(std::size_t count) {
    const auto bytes = in_.subspan(at_, count);
    at_ += count;
    return bytes;
  }
  std::size_t at() const { return at_; }
  void SkipTo(std::size_t at) { at_ = at; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

}  // namespace

// The 64-bit FNV-1a hash; empty text gives the starting value.
std::uint64_t TextDigest(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (char c : text) {
    // The cast stops a negative char from being sign-extended into the upper bits of the hash.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

namespace {

// Carries an FNV-1a hash on over the low bytes of value, lowest first, so the digest does not
// depend on the machine's byte order.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

}  // namespace

std::uint64_t HistoryStart(const platform::MemoryFiles& start_files) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const auto& [name, contents] : start_files) {
    // Name digest and size go in at a fixed width ahead of the contents, which marks where one
    // file ends and the next begins.
    hash = Mix(hash, TextDigest(name), 8);
    hash = Mix(hash, contents.size(), 8);
    for (std::uint8_t b : contents) hash = Mix(hash, b, 1);
  }
  return hash;
}

// The order of calls matters, as each result feeds the next. Changing a field or width here
// changes the digests, so they no longer match those of moments kept under the old scheme.
std::uint64_t HistoryAfter(std::uint64_t history, const LoggedInput& input) {
  history = Mix(history, input.frame, 4);
  history = Mix(history, static_cast<std::uint8_t>(input.event.kind), 1);
  history = Mix(history, input.event.a, 1);
  history = Mix(history, static_cast<std::uint16_t>(input.event.b), 2);
  return Mix(history, static_cast<std::uint16_t>(input.event.c), 2);
}

// Keeps a reference to the log, which must outlive this object and keep its inputs unchanged.
// after_ has one entry more than there are inputs, the first being the bare start.
LogHistories::LogHistories(const StateLog& log, std::uint64_t start) : log_(log) {
  after_.reserve(log.inputs.size() + 1);
  after_.push_back(start);
  for (const LoggedInput& input : log.inputs) after_.push_back(HistoryAfter(after_.back(), input));
}

std::uint64_t LogHistories::Through(std::uint32_t frame) const {
  // Needs the inputs in frame order. With inputs at frames 3, 5, 5 and 9, frame 5 finds index 3,
  // the history after three inputs; frame 2 finds index 0, the start.
  const auto end =
      std::upper_bound(log_.inputs.begin(), log_.inputs.end(), frame,
                       [](std::uint32_t f, const LoggedInput& in) { return f < in.frame; });
  return after_[static_cast<std::size_t>(end - log_.inputs.begin())];
}

// 44 + 66084 + 32768 * 10 = 393808 bytes.
std::size_t StateSize() {
  return kHeaderBytes + kFilesBytes + kMaxLoggedInputs * kInputBytes;
}

// On false, *files may hold part of the folder and should not be used.
bool StartFiles(const std::filesystem::path& folder, platform::MemoryFiles* files) {
  files->clear();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Longer names are passed over without an error, which keeps each name within the room
    // kFilesBytes allows it.
    if (name.size() > kNameBytes || !entry.is_regular_file(ec)) continue;
    const std::uintmax_t size = entry.file_size(ec);
    // Tested before reading, so an oversized file is never loaded into memory.
    if (ec || size > kMaxStartFileBytes) return false;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    files->emplace(name, std::move(bytes));
  }
  // A folder that cannot be opened skips the loop with ec set, and so gives false here.
  return !ec && files->size() <= kMaxStartFiles && FilesBytes(*files) <= kMaxStartFileBytes;
}

bool WriteState(const StateLog& log, std::span<std::uint8_t> out) {
  // All limits are tested before out is touched, so a refused log leaves the buffer as it was.
  if (out.size() < StateSize() || log.inputs.size() > kMaxLoggedInputs ||
      log.start_files.size() > kMaxStartFiles || FilesBytes(log.start_files) > kMaxStartFileBytes) {
    return false;
  }
  // Clears the unused room after the last file and the last input, so the same log gives the same
  // bytes.
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(StateSize()), 0);
  Writer w(out);
  for (std::uint8_t b : kMagic) w.Put(b, 1);
  w.Put(kStateFormat, 4);
  w.Put(log.build, 8);
  w.Put(log.story, 8);
  w.Put(log.frames, 4);
  w.Put(log.digest, 8);
  w.Put(log.inputs.size(), 4);
  w.Put(log.start_files.size(), 4);
  for (const auto& [name, contents] : log.start_files) {
    w.Put(name.size(), 1);
    w.PutBytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    w.Put(contents.size(), 4);
    w.PutBytes(contents);
  }
  // The inputs start at byte 66128 however much of the file area is filled.
  w.SkipTo(kHeaderBytes + kFilesBytes);
  for (const LoggedInput& in : log.inputs) {
    w.Put(in.frame, 4);
    w.Put(static_cast<std::uint8_t>(in.event.kind), 1);
    w.Put(in.event.a, 1);
    w.Put(static_cast<std::uint16_t>(in.event.b), 2);
    w.Put(static_cast<std::uint16_t>(in.event.c), 2);
  }
  return true;
}

StateError ReadState(std::span<const std::uint8_t> in, std::uint64_t build, std::uint64_t story,
                     StateLog* log) {
  if (in.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), in.begin())) {
    return StateError::kNotAState;
  }
  Reader r(in.subspan(kMagic.size()));
  StateLog read;
  const auto format = static_cast<std::uint32_t>(r.Get(4));
  read.build = r.Get(8);
  // Compared before the rest is read, because another format or build may lay out or mean the
  // later fields differently.
  if (format != kStateFormat || read.build != build) return StateError::kOtherBuild;
  read.story = r.Get(8);
  if (read.story != story) return StateError::kOtherStory;
  // Tested only after build and story, so a state of another build with another size is reported
  // as that and not as damaged. The reads above need only the header.
  if (in.size() != StateSize()) return StateError::kDamaged;
  read.frames = static_cast<std::uint32_t>(r.Get(4));
  read.digest = r.Get(8);
  const std::uint64_t count = r.Get(4);
  // Checked before the resize below, so a damaged count cannot ask for a huge allocation.
  if (count > kMaxLoggedInputs) return StateError::kDamaged;
  const std::uint64_t files = r.Get(4);
  if (files > kMaxStartFiles) return StateError::kDamaged;
  std::size_t file_bytes = 0;
  for (std::uint64_t i = 0; i < files; ++i) {
    const std::size_t name_size = r.Get(1);
    if (name_size == 0 || name_size > kNameBytes) return StateError::kDamaged;
    const auto name = r.GetBytes(name_size);
    const std::size_t size = r.Get(4);
    file_bytes += size;
    // The total is tested before the contents are taken, since subspan does not check its range.
    if (file_bytes > kMaxStartFileBytes) return StateError::kDamaged;
    const auto contents = r.GetBytes(size);
    read.start_files.emplace(std::string(name.begin(), name.end()),
                             std::vector<std::uint8_t>(contents.begin(), contents.end()));
  }
  // The reader began after the magic, so its 8 bytes come off the offset WriteState skips to.
  r.SkipTo(kHeaderBytes + kFilesBytes - kMagic.size());
  read.inputs.resize(count);
  std::uint32_t last = 0;
  for (LoggedInput& logged : read.inputs) {
    logged.frame = static_cast<std::uint32_t>(r.Get(4));
    const auto kind = static_cast<std::uint8_t>(r.Get(1));
    if (kind > static_cast<std::uint8_t>(InputKind::kClick)) return StateError::kDamaged;
    logged.event.kind = static_cast<InputKind>(kind);
    logged.event.a = static_cast<std::uint8_t>(r.Get(1));
    // Going through the unsigned type brings the sign back: -1 was stored as 0xFFFF and reads as
    // -1 again.
    logged.event.b = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.Get(2)));
    logged.event.c = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.Get(2)));
    // In frame order, and each before the frame the state stands at.
    if (logged.frame < last || logged.frame >= read.frames) return StateError::kDamaged;
    // Equal frames are allowed, as one frame may have several inputs; LogHistories::Through
    // searches by this order.
    last = logged.frame;
  }
  *log = std::move(read);
  return StateError::kNone;
}

}  // namespace pp::libretro
