#pragma once
// What a failed open of a data file shows before it tries again.
#include <cstdint>

namespace pp {

struct Program;

struct DiskState {
  // The disk-error prompt and its wait (interaction/disk_error.h), put here when the program
  // starts: the folders below interaction open their files through the same retry without
  // calling up into it.
  void (*Prompt)(Program&) = nullptr;
  // How many times the disk-error prompt was shown: a front end that watched a load asked for
  // tells from it that the load failed. Not part of any file.
  std::uint32_t ErrorsShown = 0;
};

}  // namespace pp
