#pragma once
// A compiled gettext catalogue (.mo) read whole into memory, for where the C library's gettext
// cannot read one (the web page's: its gettext maps the file, which its file system does not
// do soundly). Every read stays inside the catalogue's bytes; a catalogue that breaks that is
// refused whole.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pp {

class MoCatalogue {
 public:
  // nullopt for bytes that are no whole catalogue.
  static std::optional<MoCatalogue> Read(std::string bytes);

  // The translation's forms of a message (one, or one per plural form), or nullptr.
  const std::vector<std::string>* Find(std::string_view message) const;
  // Which form a count takes: the catalogue's Plural-Forms rule where it is one of those of
  // the shipped languages ("n != 1", "n > 1"), else English's.
  std::size_t FormFor(unsigned long count) const;

 private:
  std::unordered_map<std::string, std::vector<std::string>> messages_;
  bool singular_for_zero_ = false;
};

}  // namespace pp
