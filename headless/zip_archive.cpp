/*
 * Reads a zip through libzip, with its names and sizes checked before anything is unpacked. Open
 * lists the files and refuses the whole archive over one bad entry; Read then unpacks one listed
 * file by the index Open stored. The ZipArchive owns the libzip handle and closes it when
 * destroyed, so entries can be read only while it lives.
 */
#include "headless/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <utility>

namespace pp::headless {
namespace {

// Why a name may not be used, or empty when it is a plain relative path. Archivers made on DOS
// write '\' between folders, so it counts as a separator too.
std::string UnsafeName(std::string& path) {
  // Changes the caller's string, so the entry is later listed with '/' whichever separator the zip
  // used.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path[0] == '/') return "starts at the root";
  if (path.size() >= 2 && path[1] == ':') return "names a drive";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    // Compares whole path parts: "a/../b" is refused at its second part, while "a..b" passes.
    if (path.compare(start, end - start, "..") == 0) return "climbs out of the archive";
    start = end + 1;
  }
  return {};
}

std::string ZipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied out before zip_error_fini, which may free the text.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Closes a file of the archive however the read ends.
struct OpenEntry {
  zip_file_t* file;
  ~OpenEntry() {
    if (file != nullptr) zip_fclose(file);
  }
};

}  // namespace

ZipArchive::ZipArchive(zip* archive, std::vector<ZipEntry> entries)
    : archive_(archive), entries_(std::move(entries)) {}

ZipArchive::~ZipArchive() {
  // Closes the archive without writing anything back.
  zip_discard(archive_);
}

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& path,
                                             std::string* error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    *error = "cannot read the zip " + path.string() + ": " + ZipError(code);
    return nullptr;
  }
  std::vector<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE)) {
      *error = "the zip " + path.string() + " is damaged: entry " + std::to_string(i) +
               " has no name or size";
      // No ZipArchive owns the handle yet, so each early return has to discard it.
      zip_discard(archive);
      return nullptr;
    }
    std::string name = stat.name;
    const std::string unsafe = UnsafeName(name);
    if (!unsafe.empty()) {
      *error = "the zip " + path.string() + " is refused: the name " + std::string(stat.name) +
               " " + unsafe;
      zip_discard(archive);
      return nullptr;
    }
    // Folders are implied by the paths of their files.
    if (name.empty() || name.back() == '/') continue;
    // The index is the entry's number in the zip; it differs from the position in this list once a
    // folder has been skipped.
    entries.push_back(
        {.path = std::move(name), .size = stat.size, .index = static_cast<std::uint64_t>(i)});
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
  // Checked on the declared size, before any memory is taken for the contents.
  if (entry.size > limit_bytes) return too_big();
  OpenEntry open{zip_fopen_index(archive_, entry.index, 0)};
  if (open.file == nullptr) {
    *error = "cannot unpack " + entry.path + ": " + zip_strerror(archive_);
    return false;
  }
  // One byte more than declared shows an entry that inflates past its size.
  contents->resize(static_cast<std::size_t>(entry.size) + 1);
  std::uint64_t got = 0;
  // zip_fread may give less than asked, so it is called until the buffer is full or the data ends.
  // For a declared 10 bytes the buffer holds 11: a count of 11 means the entry holds more, 9 means
  // less.
  while (got < contents->size()) {
    const zip_int64_t n = zip_fread(open.file, contents->data() + got, contents->size() - got);
    if (n < 0) {
      *error = "cannot unpack " + entry.path + ": " + zip_file_strerror(open.file);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  if (got != entry.size) {
    *error = "cannot unpack " + entry.path + ": it holds " + (got > entry.size ? "more" : "less") +
             " than the " + std::to_string(entry.size) + " bytes the zip declares";
    // The contents still have the spare byte and perhaps partial data here; they are meant for use
    // only after a true result.
    return false;
  }
  // Drops the spare byte.
  contents->resize(static_cast<std::size_t>(got));
  return true;
}

}  // namespace pp::headless
