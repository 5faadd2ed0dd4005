// Resolving what a record names: flags in conditions and effects, and persons, states, texts,
// pictures and animations by name or raw number.
#include <algorithm>

#include "kit/episode_compiler.h"

namespace pp::kit {
namespace {

// Turns the names and raw numbers written in a record into the bytes the world tables hold.
// Conditions and Effects both go through FlagWords, which walks the list and calls back for each
// word, and both callbacks use Flag to find the number. The other references end in Reference,
// with PictureReference in front of it to admit animations and portraits. All of them only read
// the name maps, so the names must be declared and the pictures numbered beforehand. A failed
// lookup gives an error placed at the node, often with a similar name suggested.
std::vector<std::string> KeysOf(std::initializer_list<const std::map<std::string, int>*> maps) {
  std::vector<std::string> out;
  for (const auto* m : maps) {
    for (const auto& [name, number] : *m) out.push_back(name);
  }
  return out;
}

}  // namespace

// A flag named in a condition or effect.
Result<int> EpisodeCompiler::Flag(const toml::node& n, const std::string& name) const {
  if (name == "meet-used") return 0;
  // Once a prefix matches, the answer is settled here: an unknown zone is an error and is not
  // tried as another kind of flag.
  for (const char* prefix : {"live:", "looked:"}) {
    if (name.starts_with(prefix)) {
      const std::string zone = name.substr(std::string_view(prefix).size());
      const auto it = objects_.find(zone);
      if (it == objects_.end()) {
        return where_.At(
            n, "there is no object zone '" + zone + "'" + DidYouMean(zone, KeysOf({&objects_})));
      }
      // The second letter tells "live:" from "looked:". An object zone numbered 7 would give flag
      // 10 for live and 15 for looked.
      return it->second + (name[1] == 'i' ? 3 : 8);
    }
  }
  // Declared names come before the raw "flagN" form, so a name wins over the number it resembles.
  // DeclareNames refuses a local flag that has a kept flag's name, so these two lookups cannot
  // disagree.
  if (const auto it = local_flags_.find(name); it != local_flags_.end()) return it->second;
  if (const auto it = story_.kept_flags.find(name); it != story_.kept_flags.end()) {
    return it->second;
  }
  if (name.starts_with("flag")) {
    int number = -1;
    const std::string digits = name.substr(4);
    // At most three digits keeps std::stoi in range. "flag007" gives 7, while "flag256" and "flag"
    // fall through to the unknown-flag error.
    if (!digits.empty() && digits.size() <= 3 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      number = std::stoi(digits);
    }
    if (number >= 0 && number <= 255) return number;
  }
  std::vector<std::string> known = KeysOf({&local_flags_, &story_.kept_flags});
  known.push_back("meet-used");
  for (const auto& [object, zone] : objects_) {
    known.push_back("live:" + object);
    known.push_back("looked:" + object);
  }
  return where_.At(n, "unknown flag '" + name + "'" + DidYouMean(name, known) +
                          " (not in local_flags, nor a kept flag)");
}

// Up to five bytes under key, each raw or a non-empty word that `word` turns into its byte; an
// empty word leaves its byte 0.
Status EpisodeCompiler::FlagWords(const toml::table& t, std::string_view key,
                                  const std::string& what, const std::string& not_a_word,
                                  std::array<std::uint8_t, 5>& out, const WordByte& word) const {
  auto list = GetArray(t, key, 5, what, where_);
  if (!list) return Error{list.error()};
  for (std::size_t i = 0; i < list->size(); ++i) {
    const toml::node& n = *(*list)[i];
    // A raw byte is stored as it is, without the callback, so the range checks in Conditions and
    // Effects do not apply to it.
    if (const std::optional<std::uint8_t> raw = RawByte(n)) {
      out[i] = *raw;
      continue;
    }
    if (!n.is_string()) return where_.At(n, not_a_word);
    const std::string text = n.as_string()->get();
    // The position in the list is the position in out, so an empty word keeps its place: in "a",
    // "", "b" the third word still fills out[2].
    if (text.empty()) continue;
    auto byte = word(n, text);
    if (!byte) return Error{byte.error()};
    out[i] = static_cast<std::uint8_t>(*byte);
  }
  return Ok();
}

Status EpisodeCompiler::Conditions(const toml::table& t, std::array<std::uint8_t, 5>& out) const {
  return FlagWords(t, "if", "conditions", "a condition is a flag name", out,
                   [this](const toml::node& n, const std::string& name) -> Result<int> {
                     auto flag = Flag(n, name);
                     // A 0 byte is what an empty slot holds, so a test of flag 0 would look like
                     // no condition. The check is on the number, so "flag0" is refused as well.
                     if (flag && *flag == 0) {
                       return where_.At(n, "flag 0 (meet-used) cannot be tested");
                     }
                     return flag;
                   });
}

// One byte holds both the action and the flag: setting flag n is n itself, clearing it is n + 50.
// So "+flag12" becomes 12 and "-flag12" becomes 62.
Status EpisodeCompiler::Effects(const toml::table& t, std::array<std::uint8_t, 5>& out) const {
  return FlagWords(
      t, "effects", "effects", "an effect is \"+flag\" or \"-flag\"", out,
      [this](const toml::node& n, const std::string& text) -> Result<int> {
        // FlagWords skips empty words, so there is a first character to read.
        if (text[0] != '+' && text[0] != '-') {
          return where_.At(n,
                           "an effect is \"+flag\" (set) or \"-flag\" (clear), not '" + text + "'");
        }
        auto flag = Flag(n, text.substr(1));
        if (!flag) return flag;
        // Setting flag 0 would give the empty slot's 0, and a set of flag 50 would give 50, which
        // already means clearing flag 0.
        if (text[0] == '+' && (*flag < 1 || *flag > kLastSettableFlag)) {
          return where_.At(n, "effects can set only flags 1 to 49, not flag " +
                                  std::to_string(*flag) + " ('" + text.substr(1) + "')");
        }
        // Flag 205 gives 255, the last value that fits a byte; 206 would give 256 and be cut to 0.
        if (text[0] == '-' && *flag > 255 - 50) {
          return where_.At(n, "effects can clear only flags 0 to 205");
        }
        return text[0] == '+' ? *flag : *flag + 50;
      });
}

// A named thing of one kind, or a raw number.
Result<int> EpisodeCompiler::Reference(const toml::node& n, const std::map<std::string, int>& names,
                                       const std::string& kind) const {
  if (n.is_integer()) {
    const auto v = n.as_integer()->get();
    // Compared at full width before the cast to int. A raw number is not checked against the
    // declared names.
    if (v < 0 || v > 255) return where_.At(n, "a raw " + kind + " number is 0 to 255");
    return static_cast<int>(v);
  }
  if (!n.is_string()) return where_.At(n, "a " + kind + " is named by a string");
  const std::string& name = n.as_string()->get();
  const auto it = names.find(name);
  if (it == names.end() && &names == &texts_ && texts_unreadable_) return 0;
  if (it == names.end()) {
    // A picture may also be an animation or a person's portrait.
    const std::vector<std::string> known =
        &names == &pictures_ ? KeysOf({&pictures_, &animations_, &persons_}) : KeysOf({&names});
    return where_.At(n, "there is no " + kind + " named '" + name + "'" + DidYouMean(name, known));
  }
  return it->second;
}

// An animation's name is tried first, then a person's, which gives the portrait's number, but only
// if no picture has that name. Anything else, raw numbers included, goes to Reference.
Result<int> EpisodeCompiler::PictureReference(const toml::node& n, bool allow_animation) const {
  if (n.is_string()) {
    const std::string name = n.as_string()->get();
    if (const auto it = animations_.find(name); it != animations_.end()) {
      if (!allow_animation) return where_.At(n, "an animation frame cannot be an animation");
      return it->second;
    }
    if (const auto it = persons_.find(name); it != persons_.end() && !pictures_.contains(name)) {
      return it->second;
    }
  }
  return Reference(n, pictures_, "picture");
}

// An absent key is no fault and leaves out untouched, so the caller's initial value is the
// default.
Status EpisodeCompiler::OptionalReference(const toml::table& t, std::string_view key,
                                          const std::map<std::string, int>& names,
                                          const std::string& kind, std::uint8_t& out) const {
  const toml::node* n = t.get(key);
  if (n == nullptr) return Ok();
  auto r = Reference(*n, names, kind);
  if (!r) return Error{r.error()};
  out = static_cast<std::uint8_t>(*r);
  return Ok();
}

// Works like OptionalReference, but lets the name be an animation's or a person's as well.
Status EpisodeCompiler::OptionalPicture(const toml::table& t, std::string_view key,
                                        std::uint8_t& out) const {
  const toml::node* n = t.get(key);
  if (n == nullptr) return Ok();
  auto r = PictureReference(*n, true);
  if (!r) return Error{r.error()};
  out = static_cast<std::uint8_t>(*r);
  return Ok();
}

}  // namespace pp::kit
