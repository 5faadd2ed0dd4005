#pragma once
// An input script read a token at a time, as the run needs its steps: a long script costs its
// text and one token's steps, not a step record for every key.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "headless/input_script.h"

namespace pp::headless {

class ScriptStream {
 public:
  ScriptStream(std::shared_ptr<const std::string> text, std::string source_name);

  // The steps of the next token (TOKEN*N gives N); false at the end of the script, or at a bad
  // token with error() set to "<source_name>:<line>: <what is wrong>".
  bool Next(std::vector<ScriptStep>* steps);
  const std::string& error() const { return error_; }

 private:
  std::shared_ptr<const std::string> text_;
  std::string source_name_;
  std::size_t position_ = 0;
  int line_ = 1;
  std::string error_;
};

// The script in a file, or standard input for "-", checked to its end: a regular file of at most
// 16 MB. False with *error set when it cannot be read or holds a bad token.
bool OpenInputScript(const std::string& path, std::shared_ptr<ScriptStream>* stream,
                     std::string* error);

}  // namespace pp::headless
