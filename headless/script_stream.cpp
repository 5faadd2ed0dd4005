/*
 * Cuts a script's text into tokens and has ParseScriptToken turn each into steps. OpenInputScript
 * reads the text once, runs one stream over it to the end as a check, and hands out a second
 * stream that shares the text but starts again from the top.
 */
#include "headless/script_stream.h"

#include <string_view>
#include <utility>

#include "command_line/input_file.h"
#include "command_line/printable.h"

namespace pp::headless {
namespace {

// The newline is left out on purpose: Next handles it apart, to count lines.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

ScriptStream::ScriptStream(std::shared_ptr<const std::string> text, std::string source_name)
    : text_(std::move(text)), source_name_(std::move(source_name)) {}

bool ScriptStream::Next(std::vector<ScriptStep>* steps) {
  steps->clear();
  // An error is final: later calls fail too and the message stays.
  if (!error_.empty()) return false;
  const std::string_view text = *text_;
  while (position_ < text.size()) {
    const char c = text[position_];
    if (c == '\n') {
      ++line_;
      ++position_;
      continue;
    }
    if (IsSpace(c)) {
      ++position_;
      continue;
    }
    // A comment runs to the end of the line, also when it starts inside a token.
    if (text.substr(position_, 2) == "//") {
      const std::size_t end = text.find('\n', position_);
      // Stops on the newline rather than past it, so that the branch above still counts the line.
      position_ = end == std::string_view::npos ? text.size() : end;
      continue;
    }
    std::size_t end = position_;
    while (end < text.size() && text[end] != '\n' && !IsSpace(text[end])) ++end;
    std::string_view token = text.substr(position_, end - position_);
    // For "ab//c" the token is "ab" and the position moves by 2, leaving the comment to the next
    // call. The token is never empty here, because a "//" at its start was handled above.
    token = token.substr(0, token.find("//"));
    position_ += token.size();
    std::string what;
    if (!ParseScriptToken(token, line_, steps, &what)) {
      error_ = Printable(source_name_ + ":" + std::to_string(line_) + ": " + what);
      // Steps added before the parse failed must not reach the caller.
      steps->clear();
      return false;
    }
    return true;
  }
  return false;
}

bool OpenInputScript(const std::string& path, std::shared_ptr<ScriptStream>* stream,
                     std::string* error) {
  auto text = std::make_shared<std::string>();
  std::string why;
  if (!ReadInputFile(path, text.get(), &why)) {
    *error = "input script: " + why;
    return false;
  }
  const std::string source = path == "-" ? std::string("standard input") : Printable(path);
  // Every token is checked before the run, so a typing mistake costs no play.
  ScriptStream check(text, source);
  std::vector<ScriptStep> steps;
  while (check.Next(&steps)) {
  }
  if (!check.error().empty()) {
    *error = check.error();
    return false;
  }
  *stream = std::make_shared<ScriptStream>(std::move(text), source);
  return true;
}

}  // namespace pp::headless
