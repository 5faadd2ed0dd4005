/*
 * Judges how a story's corner pictures, backgrounds, title and game pictures survive each
 * adapter's colour file. Run walks adapters and episodes; RunLengths first measures how thick each
 * colour area is, so that StrokeUses and ForEachEdge can tell lettering from shapes. The checks
 * then compare colours as ShownOn reduces them, not by number. Faults gather in one map shared by
 * the checks, keyed so that episodes with the same colour set share an entry, and become findings
 * only after the last adapter is done. Only a button with no visible edge is an error; the other
 * faults are warnings.
 */
#include "kit/contrast_check.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "format/screen.h"
#include "format/story_numbers.h"
#include "host/palette.h"
#include "kit/story_compiler.h"

namespace pp::kit {

// Putting the smaller colour first lets two pairs that show the same compare equal whatever their
// order. On a monochrome adapter (9, 2) becomes 15 and 0, returned as {0, 15}, a checkerboard; (9,
// 12) becomes {15, 15}, plain white. On the Tandy the second colour is overwritten by the first,
// so nothing there is ever checkered.
ShownPair ShownOn(AdapterKind adapter, ColourPair pair) {
  std::uint8_t a = pair.first & 0x0F;
  std::uint8_t b = pair.second & 0x0F;
  if (adapter == AdapterKind::kTandy) b = a;
  if (AdapterOf(adapter).monochrome) {
    a = a >= 8 ? 15 : 0;
    b = b >= 8 ? 15 : 0;
  }
  return {std::min(a, b), std::max(a, b)};
}

namespace {

// Fewer stroke pixels than this are what the two-colour rule left of a shape, not a drawing.
constexpr int kMinStrokePixels = 6;
// A picture with fewer edges between shapes has too little drawn to judge.
constexpr int kMinShapeEdges = 64;
// Picture rows count from 0 but zones and reported positions are in screen lines, so this is added
// to each row of the corner picture before it is compared or reported.
constexpr int kCornerTop = kTextWindowTop;
// Edges the EGA shows with less difference of brightness than this (of 255), such as yellow
// against white, are not counted as the picture's shapes.
constexpr int kShapeContrast = 40;

// The brightness an EGA pair shows as, 0 to 255: the mean of its two colours'.
int Brightness(const ShownPair& s) {
  // The weights add up to 1000, so 0xFFFFFF gives 255. 0xFFFF55 gives 235, only 20 less, so an
  // edge between those two would fall below kShapeContrast.
  const auto luma = [](std::uint8_t c) {
    const std::uint32_t rgb = host::kRgbiPalette[c & 0x0F];
    return (299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
  };
  return static_cast<int>((luma(s.low) + luma(s.high)) / 2);
}

// How far each pixel's colour runs across and down through it.
struct Runs {
  // One entry per pixel, indexed like Picture::pixels: the length of the same-coloured run the
  // pixel lies in.
  std::vector<int> across;
  std::vector<int> down;
};

Runs RunLengths(const Picture& p) {
  const int w = p.width();
  Runs r{std::vector<int>(p.pixels.size()), std::vector<int>(p.pixels.size())};
  // Measures one row (step 1) or one column (step w). A run is written out only when it ends, and
  // the extra round at i == count closes the last one; testing i < count first keeps that round
  // from reading beyond the line. A row 5 5 5 2 gives 3 3 3 1.
  const auto fill = [&](std::vector<int>& out, int count, int step, int first) {
    int start = 0;
    for (int i = 1; i <= count; ++i) {
      if (i < count && p.pixels[first + i * step] == p.pixels[first + start * step]) continue;
      for (int k = start; k < i; ++k) out[first + k * step] = i - start;
      start = i;
    }
  };
  for (int y = 0; y < p.lines; ++y) fill(r.across, w, 1, y * w);
  for (int x = 0; x < w; ++x) fill(r.down, p.lines, w, x);
  return r;
}

// Lettering and lines: at most 2 pixels thick one way and at least 3 long the other (a dither's
// dots are thin both ways). Shapes: 3 pixels or more both ways.
bool StrokePixel(int across, int down) {
  return std::min(across, down) <= 2 && std::max(across, down) >= 3;
}
bool ShapePixel(int across, int down) {
  return std::min(across, down) >= 3;
}

// How many stroke pixels of one colour touch one ground, and where the first was met.
struct Use {
  int count = 0;
  int x = 0;
  int y = 0;  // the first pixel, top to bottom
};
using ColourPairKey = std::pair<std::uint8_t, std::uint8_t>;  // (ink, ground) or (a < b)

// Each stroke colour with the colours beside it across its thin way. Only colours drawn mostly
// in strokes count as ink: the gap between two buttons is thin too, but its colour is the
// ground the buttons stand on.
std::map<ColourPairKey, Use> StrokeUses(const Picture& p, const Runs& r) {
  std::map<ColourPairKey, Use> uses;
  const int w = p.width();
  std::array<int, kPictureColours> pixels{};
  std::array<int, kPictureColours> strokes{};
  // The totals must cover the whole picture before the second pass, which judges each colour by
  // its share of stroke pixels.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    ++pixels[p.pixels[i]];
    if (StrokePixel(r.across[i], r.down[i])) ++strokes[p.pixels[i]];
  }
  for (int y = 0; y < p.lines; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      const std::uint8_t ink = p.pixels[i];
      // At least half of a colour's pixels must lie in strokes: with 100 pixels, 50 in strokes are
      // enough and 49 are not.
      if (!StrokePixel(r.across[i], r.down[i]) || 2 * strokes[ink] < pixels[ink]) continue;
      // A stroke pixel is thin in exactly one direction, since its longer run is at least 3, so a
      // false value here means it is thin downwards.
      const bool thin_across = r.across[i] <= 2;
      std::set<std::uint8_t> grounds;
      for (const int dir : {-1, 1}) {
        // The stroke is at most 2 thick, so two steps either leave it or reach the picture's
        // border. The first different colour on each side is a ground.
        for (int k = 1; k <= 2; ++k) {
          const int gx = thin_across ? x + dir * k : x;
          const int gy = thin_across ? y : y + dir * k;
          if (gx < 0 || gx >= w || gy < 0 || gy >= p.lines) break;
          if (p.at(gx, gy) != ink) {
            grounds.insert(p.at(gx, gy));
            break;
          }
        }
      }
      // The set makes a pixel with the same ground on both sides count once, so Use::count is a
      // number of pixels, not of sides. A pixel between two different grounds counts for both.
      for (const std::uint8_t ground : grounds) {
        Use& u = uses[{ink, ground}];
        if (u.count++ == 0) u = {1, x, y};
      }
    }
  }
  return uses;
}

// Calls edge(a, b, x, y) for each two neighbouring pixels of different colours, (x, y) the
// first of them; with `shapes`, only where both belong to shapes.
template <typename Edge>
void ForEachEdge(const Picture& p, const Runs& r, bool shapes, Edge edge) {
  const int w = p.width();
  for (int y = 0; y < p.lines; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      // Looking only right and down visits each neighbouring pair once. The colours come in
      // picture order, so the same two may arrive as (a, b) or (b, a).
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
        if (nx >= w || ny >= p.lines) continue;
        const std::size_t n = static_cast<std::size_t>(ny) * w + nx;
        if (p.pixels[i] == p.pixels[n]) continue;
        if (shapes && !(ShapePixel(r.across[i], r.down[i]) && ShapePixel(r.across[n], r.down[n])))
          continue;
        edge(p.pixels[i], p.pixels[n], x, y);
      }
    }
  }
}

std::string Shown(const ShownPair& s, bool monochrome) {
  if (monochrome) {
    if (s.Checkered()) return "a checkerboard";
    // A plain colour on a monochrome adapter is either 0 or 15 after ShownOn, so whatever is not 0
    // is white.
    return s.low == 0 ? "black" : "white";
  }
  if (!s.Checkered()) return "colour " + std::to_string(s.low);
  return "a mix of colours " + std::to_string(s.low) + " and " + std::to_string(s.high);
}

// With "colour" and "colours", {4} gives "colour 4" and {2, 5, 7} gives "colours 2, 5 and 7".
std::string Joined(const std::vector<int>& numbers, const std::string& one,
                   const std::string& many) {
  std::string out = numbers.size() == 1 ? one : many;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    out += k == 0 ? " " : k + 1 == numbers.size() ? " and " : ", ";
    out += std::to_string(numbers[k]);
  }
  return out;
}

// One finding for each fault, with the episodes where it shows.
struct Pending {
  bool error = false;
  const char* kind = "";
  std::string place;
  std::string message;
  std::string advice;
  // Stays empty for faults added with episode -1; the episode list and position are then left out
  // of the message.
  std::vector<int> episodes{};
  int x = 0;
  int y = 0;
};

class ContrastChecker {
 public:
  // Keeps references to both arguments, so they must outlive the checker. The EGA's table is the
  // yardstick for CheckPicture; a story without that colour file is measured against the identity
  // colours.
  ContrastChecker(const StoryFolder& story, const StoryNames& names)
      : story_(story), names_(names) {
    const auto ega = story.colour_files.find(AdapterOf(AdapterKind::kEga).letter);
    ega_ = ega != story.colour_files.end() ? ega->second : IdentityColourFile();
  }

  void Run(std::vector<Finding>& findings) {
    for (const auto& [letter, colours] : story_.colour_files) {
      const AdapterInfo* adapter = FindAdapter(letter);
      if (adapter == nullptr) continue;
      // The title belongs to no episode and is judged with colour table 0; the episodes' pictures
      // use the table EpisodeColourSet picks.
      CheckPicture(*adapter, colours, 0, story_.title, "the title picture");
      for (std::size_t e = 0; e < story_.episodes.size(); ++e) {
        const int episode = static_cast<int>(e);
        const EpisodeFiles& files = story_.episodes[e];
        if (const auto corner = files.presentation.find(2); corner != files.presentation.end()) {
          CheckCorner(*adapter, colours, episode, corner->second);
        }
        const int set = EpisodeColourSet(episode);
        const std::string of = " of episode " + std::to_string(episode);
        if (const auto bg = files.presentation.find(1); bg != files.presentation.end()) {
          CheckPicture(*adapter, colours, set, bg->second, "the background" + of);
        }
        for (const auto& [n, picture] : files.pictures) {
          const std::string name =
              e < names_.episodes.size() ? names_.episodes[e].pictures[n].name : "";
          CheckPicture(*adapter, colours, set, picture, "picture " + name + of);
        }
      }
    }
    // Findings come out in key order, by adapter letter, then colour set, then colour, not in the
    // order they were met.
    for (const auto& [key, p] : pending_) {
      std::string message = p.message;
      if (!p.episodes.empty()) {
        // Gives, for example, " (episodes 0 and 2; first at (14, 150))". The position is the one
        // from the first episode that had the fault, and the advice follows after it.
        message += Joined(p.episodes, " (episode", " (episodes") + "; first at (" +
                   std::to_string(p.x) + ", " + std::to_string(p.y) + "))";
      }
      findings.push_back(Finding{p.error, p.place, message + p.advice, p.error ? "" : p.kind});
    }
  }

 private:
  std::string Place(char letter, int set, int colour) const {
    const auto places = names_.colour_places.find(letter);
    if (places == names_.colour_places.end()) return std::string(1, letter);
    // Both tables' entries lie in one sequence: set 1, colour 3 is entry 1 * 16 + 3 = 19. Without
    // known places the letter alone stands for the file.
    return places->second[static_cast<std::size_t>(set * kPictureColours + colour)];
  }

  ShownPair On(const AdapterInfo& adapter, const ColourFile& colours, int set, int n) const {
    return ShownOn(adapter.kind, colours.tables[static_cast<std::size_t>(set)][n]);
  }

  // The fault of this key, made by `make` when first met, then with each further episode.
  template <typename Make>
  void Add(const std::tuple<char, int, int, int, int>& key, int episode, int x, int y, Make make) {
    // The key's last number tells the kinds of fault apart: 0 strokes that vanish, 1 strokes
    // broken by a checkerboard, 2 a button that vanishes, 3 a picture, 4 a button on a
    // checkerboard. A new kind needs its own number, or its faults would merge with another's.
    auto [at, fresh] = pending_.try_emplace(key);
    if (fresh) {
      at->second = make();
      at->second.x = x;
      at->second.y = y;
    }
    // Comparing with the last entry is enough to avoid duplicates, because Run goes through the
    // episodes in rising order for each adapter.
    if (episode >= 0 && (at->second.episodes.empty() || at->second.episodes.back() != episode)) {
      at->second.episodes.push_back(episode);
    }
  }

  void CheckCorner(const AdapterInfo& adapter, const ColourFile& colours, int episode,
                   const Picture& corner) {
    const int set = EpisodeColourSet(episode);
    const Runs runs = RunLengths(corner);
    for (const auto& [key, use] : StrokeUses(corner, runs)) {
      // Plain copies: clang 14 cannot capture a structured binding in a lambda.
      const int ink = key.first;
      const int ground = key.second;
      if (use.count < kMinStrokePixels) continue;
      const ShownPair shown_ink = On(adapter, colours, set, ink);
      const ShownPair shown_ground = On(adapter, colours, set, ground);
      const std::string drawn = "the lettering and lines the corner picture draws in colour " +
                                std::to_string(ink) + " on colour " + std::to_string(ground);
      if (shown_ink == shown_ground) {
        Add({adapter.letter, set, ink, ground, 0}, episode, use.x, use.y + kCornerTop, [&] {
          return Pending{false, "low-contrast", Place(adapter.letter, set, ink),
                         std::string("on ") + adapter.name + " colours " + std::to_string(ink) +
                             " and " + std::to_string(ground) + " both show as " +
                             Shown(shown_ink, adapter.monochrome) + ", so " + drawn + " vanish",
                         ""};
        });
        // A pair that vanishes is not also reported for its checkerboard.
        continue;
      }
      if (!adapter.monochrome || !(shown_ink.Checkered() || shown_ground.Checkered())) continue;
      // Exactly one of the two is checkered here: on a monochrome adapter there is a single
      // checkerboard, {0, 15}, so two checkered colours would have been equal above.
      const int dotted = shown_ink.Checkered() ? ink : ground;
      // The checkered colour comes first in the key, so ink 3 on ground 7 and ink 7 on ground 3
      // share one finding when colour 3 is the dotted one.
      Add({adapter.letter, set, dotted, dotted == ink ? ground : ink, 1}, episode, use.x,
          use.y + kCornerTop, [&] {
            return Pending{false, "low-contrast", Place(adapter.letter, set, dotted),
                           std::string("on ") + adapter.name + " colour " + std::to_string(dotted) +
                               " shows as a checkerboard, so " + drawn +
                               (dotted == ink ? " break into dots" : " stand on a checkerboard"),
                           ": give it [0, 0] (black) or [8, 8] (white) there"};
          });
    }
    CheckButtons(adapter, colours, episode, set, corner, runs);
  }

  // A button is seen when something in its zone shows unlike what is next to it.
  void CheckButtons(const AdapterInfo& adapter, const ColourFile& colours, int episode, int set,
                    const Picture& corner, const Runs& runs) {
    if (static_cast<std::size_t>(episode) >= story_.episodes.size()) return;
    const World& world = story_.episodes[static_cast<std::size_t>(episode)].world;
    for (int z = 0; z < kMeetZone; ++z) {
      const ZoneRecord& r = world.zones[z];
      // The portrait is the talk zone's button, and it is drawn over the corner.
      if (z == kCommandTalk - 1 || r == ZoneRecord{}) continue;
      // The zone's four borders belong to it, and its rectangle is in screen lines, hence the
      // shift of y.
      const auto inside = [&](int x, int y) {
        const int sy = y + kCornerTop;
        return r.zoneLeft <= x && x <= r.zoneRight && r.zoneTop <= sy && sy <= r.zoneBottom;
      };
      int edges = 0;
      int lost = 0;
      std::array<int, kPictureColours> count{};
      // [0]: the edges with a checkerboard on either side; [1 + c]: those of colour c.
      std::array<int, kPictureColours + 1> checkered{};
      // Shapes are not asked for, so thin lettering and outlines count towards a button being
      // seen.
      ForEachEdge(corner, runs, false, [&](std::uint8_t a, std::uint8_t b, int x, int y) {
        // The callback is not told which neighbour the edge leads to, so it tests both. This also
        // takes in edges that begin one pixel left of or above the zone, where the button meets
        // its surroundings.
        if (!inside(x, y) && !inside(x + 1, y) && !inside(x, y + 1)) return;
        ++edges;
        const ShownPair shown_a = On(adapter, colours, set, a);
        const ShownPair shown_b = On(adapter, colours, set, b);
        if (shown_a == shown_b) ++lost;
        if (shown_a.Checkered() || shown_b.Checkered()) ++checkered[0];
        if (shown_a.Checkered()) ++checkered[1 + a];
        if (shown_b.Checkered()) ++checkered[1 + b];
      });
      const std::string zone =
          episode < static_cast<int>(names_.episodes.size())
              ? names_.episodes[static_cast<std::size_t>(episode)].zones[z].name
              : kZoneRoleNames[z];
      // More than a quarter of the edges must touch a checkerboard: of 100 edges, 26 are enough
      // and 25 are not. Requiring lost < edges keeps this apart from the error below, so a zone
      // gets at most one of the two.
      if (edges > 0 && lost < edges && adapter.monochrome && 4 * checkered[0] > edges) {
        // Slot 0 is the total and is skipped; the final - 1 turns a slot back into a colour. On a
        // tie the lower colour is named.
        const int dotted = static_cast<int>(
            std::max_element(checkered.begin() + 1, checkered.end()) - checkered.begin() - 1);
        Add({adapter.letter, set, dotted, 100 + z, 4}, episode, r.zoneLeft, r.zoneTop, [&] {
          return Pending{false, "low-contrast", Place(adapter.letter, set, dotted),
                         std::string("on ") + adapter.name + " the button of zone " + zone +
                             " is drawn on a checkerboard (colour " + std::to_string(dotted) +
                             " shows as one), which breaks up its face and label",
                         ": give it [0, 0] (black) or [8, 8] (white) there"};
        });
      }
      // One surviving edge is enough for the button to be seen, and a zone without edges is not
      // judged.
      if (edges == 0 || lost != edges) continue;
      // The face: the colour most of the zone is drawn in.
      for (int y = 0; y < corner.lines; ++y) {
        for (int x = 0; x < corner.width(); ++x) {
          if (inside(x, y)) ++count[corner.at(x, y)];
        }
      }
      const int face =
          static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
      Add({adapter.letter, set, face, 100 + z, 2}, episode, r.zoneLeft, r.zoneTop, [&] {
        return Pending{true, "", Place(adapter.letter, set, face),
                       std::string("on ") + adapter.name + " the button of zone " + zone +
                           " cannot be seen: every colour the corner picture draws it in shows "
                           "as " +
                           Shown(On(adapter, colours, set, face), adapter.monochrome) +
                           ", as does what is around it",
                       ""};
      });
    }
  }

  // More than half the edges between a picture's shapes gone, where the EGA shows them.
  void CheckPicture(const AdapterInfo& adapter, const ColourFile& colours, int set,
                    const Picture& picture, const std::string& name) {
    // The EGA is what the others are measured against, so it is not checked itself.
    if (adapter.kind == AdapterKind::kEga || picture.pixels.empty()) return;
    const Runs runs = RunLengths(picture);
    int edges = 0;
    int lost = 0;
    std::array<int, kPictureColours> lost_by_colour{};
    ForEachEdge(picture, runs, true, [&](std::uint8_t a, std::uint8_t b, int, int) {
      const auto& table = ega_.tables[static_cast<std::size_t>(set)];
      const int contrast = Brightness(ShownOn(AdapterKind::kEga, table[a])) -
                           Brightness(ShownOn(AdapterKind::kEga, table[b]));
      // Edges that are faint on the EGA count neither as edges nor as lost.
      if (std::abs(contrast) < kShapeContrast) return;
      ++edges;
      if (On(adapter, colours, set, a) != On(adapter, colours, set, b)) return;
      ++lost;
      // Both sides are charged, so these counts add up to twice `lost`.
      ++lost_by_colour[a];
      ++lost_by_colour[b];
    });
    // More than two thirds of the edges must be lost: of 64, 42 pass quietly (126 <= 128) and 43
    // are reported (129 > 128).
    if (edges < kMinShapeEdges || 3 * lost <= 2 * edges) return;
    std::vector<int> alike;
    for (int c = 0; c < kPictureColours; ++c) {
      // Names the colours that take part in at least a tenth of the lost edges: with 50 lost, 5
      // are enough and 4 are not.
      if (lost_by_colour[c] * 10 >= lost) alike.push_back(c);
    }
    const int worst = static_cast<int>(
        std::max_element(lost_by_colour.begin(), lost_by_colour.end()) - lost_by_colour.begin());
    // The map grows with each picture added, so its size gives each picture a key, and a finding,
    // of its own. Episode -1 leaves out the episode list, as `name` already says where the picture
    // belongs.
    Add({adapter.letter, set, worst, 1000 + static_cast<int>(pending_.size()), 3}, -1, 0, 0, [&] {
      return Pending{false, "picture-contrast", Place(adapter.letter, set, worst),
                     std::string("on ") + adapter.name + " " + std::to_string(100 * lost / edges) +
                         "% of the edges between the shapes of " + name + " vanish (" +
                         Joined(alike, "colour", "colours") + " show like the colours beside them)",
                     ""};
    });
  }

  const StoryFolder& story_;
  const StoryNames& names_;
  ColourFile ega_;
  // Ordered by key, which fixes the order of the findings.
  std::map<std::tuple<char, int, int, int, int>, Pending> pending_;
};

}  // namespace

void CheckContrast(const StoryFolder& story, const StoryNames& names,
                   std::vector<Finding>& findings) {
  ContrastChecker(story, names).Run(findings);
}

}  // namespace pp::kit
