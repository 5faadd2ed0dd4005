// The program's version: the project's release number, and the git revision it was built from
// when it was built from a git checkout ("0.1.0 (git 1a2b3c4d5e6f)").
#pragma once

#include <string_view>

namespace pp {

std::string_view VersionText();

}  // namespace pp
