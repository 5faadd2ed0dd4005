#pragma once
// A run's output to a name the user gave (a transcript, a recording). A file is written as a
// NewFile and takes its name when the run finishes it, replacing the old one only then; a link
// there is followed, as link_target.h says. A FIFO (a shell's >(...)), a terminal or another
// device is written as it stands: opened without waiting, so that a FIFO nobody reads is refused
// at once instead of hanging the program.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

#include "durable/new_file.h"

namespace pp::durable {

class OutputFile {
 public:
  // Nullptr with the reason in *error (nobody reads the FIFO, a folder, no such folder...).
  static std::unique_ptr<OutputFile> Open(const std::filesystem::path& path, std::string* error);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Written in order; false once any write failed.
  bool Write(std::span<const std::uint8_t> bytes);
  // The same as a stream, flushed to the file at each std::flush.
  std::ostream& stream() { return stream_; }
  // Ends the output: a file takes its name whole. False with the reason in *error when anything
  // written did not arrive; an unfinished file never takes its name.
  bool Finish(std::string* error);

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(OutputFile& owner) : owner_(owner) { setp(space_, space_ + sizeof space_); }

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    bool Drain();
    OutputFile& owner_;
    char space_[4096];
  };

  OutputFile(std::unique_ptr<NewFile> file, int fd, std::filesystem::path path);

  std::unique_ptr<NewFile> file_;
  // A FIFO or device written as it stands (file_ null).
  int fd_ = -1;
  std::filesystem::path path_;
  bool failed_ = false;
  int errno_ = 0;
  Buffer buffer_{*this};
  std::ostream stream_{&buffer_};
};

}  // namespace pp::durable
