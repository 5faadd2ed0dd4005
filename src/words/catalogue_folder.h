// Where the program's message catalogues are: share/locale beside an installed program, or the
// build tree's own locale folder for a program run where it was built.
#pragma once

#include <string>

namespace pp {

std::string CatalogueFolder();

}  // namespace pp
