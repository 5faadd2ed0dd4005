#include "launcher/zip_archive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "command_line/printable.h"
#include "launcher/zip_file_view.h"

namespace pp::launcher {
namespace {

// Why a name may not be used, or empty when it is a plain relative path. Archivers made on DOS
// write '\' between folders, so it counts as a separator too.
std::string UnsafeName(std::string& path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path[0] == '/') return "starts at the root";
  if (path.size() >= 2 && path[1] == ':') return "names a drive";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return "climbs out of the archive";
    start = end + 1;
  }
  return {};
}

std::string UnzipError(int code) {
  switch (code) {
    case UNZ_ERRNO:
      return std::strerror(errno);
    case UNZ_BADZIPFILE:
      return "it is damaged";
    case UNZ_CRCERROR:
      return "its checksum is wrong";
    case Z_DATA_ERROR:
      return "its compressed bytes are damaged";
    default:
      return "error " + std::to_string(code);
  }
}

// The zip methods an archiver may choose beside store and deflate, by their numbers.
std::string MethodName(std::uint64_t method) {
  switch (method) {
    case 9:
      return "deflate64";
    case Z_BZIP2ED:
      return "bzip2";
    case 14:
      return "LZMA";
    case 93:
      return "Zstandard";
    case 95:
      return "xz";
    case 98:
      return "PPMd";
    default:
      return "method " + std::to_string(method);
  }
}

// Bit 0 of an entry's flags: its bytes are encrypted.
constexpr unsigned long kEncryptedFlag = 1;

// Closes a file of the archive however the read ends; the close checks the bytes' CRC.
struct OpenEntry {
  unzFile archive;
  bool open = false;
  int Close() {
    open = false;
    return unzCloseCurrentFile(archive);
  }
  ~OpenEntry() {
    if (open) unzCloseCurrentFile(archive);
  }
};

}  // namespace

ZipArchive::ZipArchive(void* archive, std::vector<ZipEntry> entries)
    : archive_(archive), entries_(std::move(entries)) {}

ZipArchive::~ZipArchive() {
  unzClose(archive_);
}

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& path,
                                             std::string* error) {
  errno = 0;
  zlib_filefunc64_def view = ZipFileView();
  unzFile archive = unzOpen2_64(path.c_str(), &view);
  if (archive == nullptr) {
    *error = "cannot read the zip " + path.string() + ": " +
             (errno != 0 ? std::strerror(errno) : "not a zip archive");
    return nullptr;
  }
  const auto fail = [&](std::string message) {
    *error = std::move(message);
    unzClose(archive);
    return nullptr;
  };
  std::vector<ZipEntry> entries;
  int status = unzGoToFirstFile(archive);
  for (std::uint64_t i = 0; status == UNZ_OK; ++i, status = unzGoToNextFile(archive)) {
    unz_file_info64 info;
    // Names longer than this are no DOS story's.
    char name_buffer[1024];
    unz64_file_pos position;
    if (unzGetCurrentFileInfo64(archive, &info, name_buffer, sizeof name_buffer, nullptr, 0,
                                nullptr, 0) != UNZ_OK ||
        unzGetFilePos64(archive, &position) != UNZ_OK) {
      return fail("the zip " + path.string() + " is damaged: entry " + std::to_string(i) +
                  " has no name or size");
    }
    if (info.size_filename >= sizeof name_buffer) {
      // The buffer holds the name's start.
      constexpr std::size_t kShownStart = 40;
      return fail("the zip " + path.string() + " is refused: the name of entry " +
                  std::to_string(i) + " (" + Printable({name_buffer, kShownStart}) + "...) is " +
                  std::to_string(info.size_filename) + " bytes long, more than the " +
                  std::to_string(sizeof name_buffer - 1) + " a story's file may have");
    }
    std::string name(name_buffer, info.size_filename);
    const std::string shown = Printable(name);
    const std::string unsafe = UnsafeName(name);
    if (!unsafe.empty()) {
      return fail("the zip " + path.string() + " is refused: the name " + shown + " " + unsafe);
    }
    // Folders are implied by the paths of their files.
    if (name.empty() || name.back() == '/') continue;
    if ((info.flag & kEncryptedFlag) != 0) {
      return fail("the zip " + path.string() + " is refused: " + shown + " is encrypted");
    }
    entries.push_back({.path = std::move(name),
                       .size = info.uncompressed_size,
                       .directory_offset = position.pos_in_zip_directory,
                       .number = position.num_of_file,
                       .method = info.compression_method});
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) {
    return fail("the zip " + path.string() + " is damaged: " + UnzipError(status));
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(entries)));
}

bool ZipArchive::Read(const ZipEntry& entry, std::uint64_t limit_bytes,
                      std::vector<std::uint8_t>* contents, std::string* error) const {
  contents->clear();
  const auto too_big = [&] {
    *error = entry.path + " would unpack to more than " + std::to_string(limit_bytes >> 20) + " MB";
    return false;
  };
  const auto cannot = [&](const std::string& why) {
    *error = "cannot unpack " + Printable(entry.path) + ": " + why;
    return false;
  };
  if (entry.size > limit_bytes) return too_big();
  // minizip inflates stored and deflated entries only; it would call the others damaged.
  if (entry.method != 0 && entry.method != Z_DEFLATED) {
    return cannot("it is compressed with " + MethodName(entry.method) +
                  ", which cannot be unpacked here (store or deflate it)");
  }
  unz64_file_pos position{entry.directory_offset, entry.number};
  if (const int status = unzGoToFilePos64(archive_, &position); status != UNZ_OK) {
    return cannot(UnzipError(status));
  }
  OpenEntry open{archive_};
  if (const int status = unzOpenCurrentFile(archive_); status != UNZ_OK) {
    return cannot(UnzipError(status));
  }
  open.open = true;
  // One byte more than declared shows an entry that inflates past its size.
  contents->resize(static_cast<std::size_t>(entry.size) + 1);
  std::uint64_t got = 0;
  while (got < contents->size()) {
    constexpr std::uint64_t kChunk = 1u << 20;
    const auto want = static_cast<unsigned>(std::min(contents->size() - got, kChunk));
    const int n = unzReadCurrentFile(archive_, contents->data() + got, want);
    if (n < 0) return cannot(UnzipError(n));
    if (n == 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  if (got != entry.size) {
    return cannot(std::string("it holds ") + (got > entry.size ? "more" : "less") + " than the " +
                  std::to_string(entry.size) + " bytes the zip declares");
  }
  // Only a read to the end checks the bytes against their CRC.
  if (const int status = open.Close(); status != UNZ_OK) return cannot(UnzipError(status));
  contents->resize(static_cast<std::size_t>(got));
  return true;
}

}  // namespace pp::launcher
