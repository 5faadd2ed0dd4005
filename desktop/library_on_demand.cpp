#include "desktop/library_on_demand.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace pp::app {

bool LibraryOnDemand::Open(std::string* error) {
  if (handle_ != nullptr) return true;
  // Resolved at once, so a library that loads has every function a caller may want.
  handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    *error = std::string(soname_) + " cannot be loaded: " + (why != nullptr ? why : "not found");
    return false;
  }
  return true;
}

void* LibraryOnDemand::Function(const char* name) {
  std::string error;
  if (!Open(&error)) {
    std::fprintf(stderr, "panelplay: %s, and %s needs it\n", error.c_str(), name);
    std::abort();
  }
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) {
    std::fprintf(stderr, "panelplay: %s has no function %s\n", soname_, name);
    std::abort();
  }
  return address;
}

}  // namespace pp::app
