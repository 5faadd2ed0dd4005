#pragma once
// What a failed open of a data file shows before it tries again.
namespace pp {

struct Program;

struct DiskState {
  // The disk-error prompt and its wait (interaction/disk_error.h), put here when the program
  // starts: the folders below interaction open their files through the same retry without
  // calling up into it.
  void (*Prompt)(Program&) = nullptr;
};

}  // namespace pp
