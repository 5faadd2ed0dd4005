#include "platform/folder.h"

#include <algorithm>

namespace pp::platform {
namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

std::optional<std::string> Folder::Find(std::string_view name) const {
  std::optional<std::string> first;
  // List is in byte order, so the first match is the first spelling.
  for (std::string& entry : List()) {
    if (!SameName(entry, name)) continue;
    if (entry == name) return entry;
    if (!first) first = std::move(entry);
  }
  return first;
}

}  // namespace pp::platform
