// The animation records: up to five frames, each a picture at a place.
#include "kit/episode_compiler.h"

namespace pp::kit {

// Each table's Status goes to EachRecord. This method returns Ok whatever the records gave, so its
// own result does not tell of a bad one.
Status EpisodeCompiler::CompileAnimations(World& world) const {
  EachRecord(animation_tables_.size(), [&](std::size_t i) -> Status {
    const toml::table& a = *animation_tables_[i];
    // Table i fills record i directly in the world, so a record that fails midway keeps the fields
    // set before the error.
    AnimationRecord& r = world.animations[i];
    if (auto s = CheckKeys(a, {"name", "frames", "frame_count", "reserved"}, where_); !s) {
      return s;
    }
    auto frames = GetArray(a, "frames", 5, "frames", where_);
    if (!frames) return Error{frames.error()};
    r.frameCount = static_cast<std::uint8_t>(frames->size());
    // Frame f goes to index f of three parallel arrays: picture, x and y. Entries past the last
    // frame are left as they were.
    for (std::size_t f = 0; f < frames->size(); ++f) {
      const toml::table* ft = (*frames)[f]->as_table();
      if (ft == nullptr)
        return where_.At(*(*frames)[f], "a frame is { picture = ..., at = [x, y] }");
      if (auto s = CheckKeys(*ft, {"picture", "at"}, where_); !s) return s;
      const toml::node* pn = ft->get("picture");
      if (pn == nullptr) return where_.At(*(*frames)[f], "a frame needs its 'picture'");
      auto picture = PictureReference(*pn, false);
      if (!picture) return Error{picture.error()};
      r.framePictures[f] = static_cast<std::uint8_t>(*picture);
      auto at = GetPoint(*ft, "at", where_);
      if (!at) return Error{at.error()};
      r.frameX[f] = (*at)[0];
      r.frameY[f] = (*at)[1];
    }
    // The raw count, for data whose count is not its number of frames.
    auto count = GetInt(a, "frame_count", 0, 255, where_);
    if (!count) return Error{count.error()};
    // Must follow the count taken from the frames, which it replaces only when the key is given:
    // three frames with frame_count = 5 store 5, and without the key they store 3.
    if (count->has_value()) r.frameCount = static_cast<std::uint8_t>(**count);
    std::array<std::uint8_t, 2> reserved{};
    if (auto s = GetBytes(a, "reserved", reserved, where_); !s) return s;
    r.reserved1 = reserved[0];
    r.reserved7 = reserved[1];
    return Ok();
  });
  return Ok();
}

}  // namespace pp::kit
