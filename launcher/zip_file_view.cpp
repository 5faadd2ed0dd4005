/*
 * Gives minizip file callbacks that read with pread at a position kept in a View. Open works out
 * once where the file is to end; Read stops there and Seek counts back from there. The View that
 * Open makes comes back as the stream of each later call, until Close deletes it.
 */
#include "launcher/zip_file_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace pp::launcher {
namespace {

// The end of central directory record: its signature, its size without the comment, and where
// its comment's length stands.
constexpr std::uint8_t kEndSignature[] = {'P', 'K', 5, 6};
constexpr std::uint64_t kEndRecordBytes = 22;
constexpr std::uint64_t kCommentLengthAt = 20;
constexpr std::uint64_t kMaxComment = 0xFFFF;

struct View {
  int fd = -1;
  std::uint64_t position = 0;
  std::uint64_t end = 0;
  int error = 0;
};

// Where the file ends for minizip: behind the last end record whose comment reaches exactly to
// the end of the file; the file's size when there is none (minizip then says it is no zip).
std::uint64_t EndOfRecord(int fd, std::uint64_t size) {
  // The record starts at most 22 + 65535 = 65557 bytes before the file's end, so no more than that
  // is read.
  const std::uint64_t tail_bytes = std::min(size, kEndRecordBytes + kMaxComment);
  std::vector<std::uint8_t> tail(tail_bytes);
  const std::uint64_t tail_start = size - tail_bytes;
  if (::pread(fd, tail.data(), tail.size(), static_cast<off_t>(tail_start)) !=
      static_cast<ssize_t>(tail.size())) {
    return size;
  }
  for (std::uint64_t at = tail_bytes; at-- > 0;) {
    // The length test comes first: it keeps the signature and the comment length read below inside
    // the tail.
    if (at + kEndRecordBytes > tail_bytes ||
        !std::equal(std::begin(kEndSignature), std::end(kEndSignature), tail.begin() + at)) {
      continue;
    }
    const std::uint64_t comment =
        tail[at + kCommentLengthAt] | std::uint64_t{tail[at + kCommentLengthAt + 1]} << 8;
    // The signature's bytes may also turn up by chance, so the lengths must add up: in a file of
    // 1000 bytes, a record at 878 with a comment of 100 gives 878 + 22 + 100 = 1000, and the view
    // ends at 900.
    if (at + kEndRecordBytes + comment == tail_bytes) return tail_start + at + kEndRecordBytes;
  }
  return size;
}

voidpf ZCALLBACK Open(voidpf, const void* path, int) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before fstat could turn it
  // down.
  const int fd =
      ::open(static_cast<const char*>(path), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    // Set after the close, which may change errno; ZipArchive::Open puts it in its message.
    errno = why;
    return nullptr;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  return new View{.fd = fd, .end = EndOfRecord(fd, size)};
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
  View& view = *static_cast<View*>(stream);
  // Seek accepts positions behind the end; there the room is 0, where a plain subtraction would
  // wrap to a huge count.
  const std::uint64_t room = view.end > view.position ? view.end - view.position : 0;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, room));
  ssize_t got;
  do {
    got = ::pread(view.fd, buffer, want, static_cast<off_t>(view.position));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // A return of 0 also means the end of the file, so the cause is kept for Error to report.
    view.error = errno;
    return 0;
  }
  view.position += static_cast<std::uint64_t>(got);
  return static_cast<uLong>(got);
}

uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  return static_cast<View*>(stream)->position;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  View& view = *static_cast<View*>(stream);
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = view.position;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = view.end;
  view.position = base + offset;
  return 0;
}

int ZCALLBACK Close(voidpf, voidpf stream) {
  View* view = static_cast<View*>(stream);
  const int status = ::close(view->fd);
  delete view;
  return status;
}

int ZCALLBACK Error(voidpf, voidpf stream) {
  return static_cast<View*>(stream)->error;
}

}  // namespace

zlib_filefunc64_def ZipFileView() {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  return functions;
}

}  // namespace pp::launcher
