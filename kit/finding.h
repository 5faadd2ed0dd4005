#pragma once
// One fault the checker (or the compiler, of a picture it converted) finds in a story.
#include <string>

namespace pp::kit {

struct Finding {
  bool error = false;  // else a warning
  std::string place;   // where the fault is: "FILE:LINE:COLUMN" or a data file
  std::string message;
  std::string kind;  // a warning's name (one of kWarningKinds), which story.toml may accept
  // "FILE:LINE:COLUMN: error: MESSAGE" (or "warning: MESSAGE [KIND]"), the form editors jump to
  std::string Line() const;
};

}  // namespace pp::kit
