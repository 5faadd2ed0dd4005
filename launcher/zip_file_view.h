#pragma once
// The zip file as minizip is given it: minizip looks for the archive's end record only in the
// last 64 KB, so a valid zip whose comment is nearly 64 KB long would be no zip to it. The view
// ends the file at the end record (behind it is only the comment, which nothing here reads), so
// a comment of any length is passed over. Opened without blocking and only as a regular file.
#include <minizip/ioapi.h>

namespace pp::launcher {

// Functions for unzOpen2_64 over the file named by its path.
zlib_filefunc64_def ZipFileView();

}  // namespace pp::launcher
