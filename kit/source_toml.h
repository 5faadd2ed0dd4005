#pragma once
// The TOML parser as every source reader includes it. Parse failures come back as values; the
// shared library is built with exceptions, so the parser comes from the header here.
#undef TOML_SHARED_LIB
#define TOML_SHARED_LIB 0
#undef TOML_HEADER_ONLY
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>
