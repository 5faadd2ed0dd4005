#pragma once
// A shared library opened when the program first needs it instead of at start. A run that never
// needs it maps neither it nor the libraries it pulls in, and pays for none of their relocations
// and constructors: the desktop loads its scroll-back's font renderer and its speech client this
// way (lazy_*.cpp), each behind functions of the library's own names.
#include <string>

namespace pp::app {

class LibraryOnDemand {
 public:
  // `soname` is the name the library is installed under, with its ABI's major version.
  explicit constexpr LibraryOnDemand(const char* soname) : soname_(soname) {}
  LibraryOnDemand(const LibraryOnDemand&) = delete;
  LibraryOnDemand& operator=(const LibraryOnDemand&) = delete;

  // Opens it unless it is open; false with the reason in *error when it cannot be. Calls come
  // from one thread.
  bool Open(std::string* error);
  bool is_open() const { return handle_ != nullptr; }
  const char* soname() const { return soname_; }

  // The address of the function `name`, opening the library first. A library that cannot be
  // opened, or lacks the function, ends the program naming both, as the dynamic loader ends a
  // program at start whose library is missing: callers open it first where they can go on
  // without it.
  void* Function(const char* name);

 private:
  const char* soname_;
  void* handle_ = nullptr;
};

// The function of a library opened on demand, as its own type.
template <typename Function>
Function* FunctionOf(LibraryOnDemand& library, const char* name) {
  return reinterpret_cast<Function*>(library.Function(name));
}

}  // namespace pp::app

// The function `function` (declared by the library's own header) of `library`.
#define PP_ON_DEMAND(library, function) \
  (::pp::app::FunctionOf<decltype(function)>((library), #function))
