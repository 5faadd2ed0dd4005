/*
 * Writes a small playable story into a new or empty folder. The pictures are drawn in memory from
 * rectangles and encoded as PNGs, and the texts and settings come from string constants. NewStory
 * gathers all of them into one list of names and bytes before it touches the disk, then makes the
 * folders, then the files, and takes back what it recorded if a step fails. The constants depend
 * on each other: file names, flags, state names and zone rectangles recur in the settings, the
 * texts, the pictures and the play-through test, so a change to one usually needs a change to
 * another.
 */
#include "kit/tool/new_story.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line/printable.h"
#include "format/adapters.h"
#include "host/palette.h"
#include "kit/file_io.h"
#include "kit/png_image.h"

namespace pp::kit::tool {
namespace {

namespace fs = std::filesystem;

// The colour numbers the pictures use (EGA colours in episode 0's set).
enum Colour : std::uint8_t {
  // These values are stored as pixels and index host::kRgbiPalette in the PNG. ColoursToml then
  // says which pair of colours each number shows as, so a new number here should suit both its
  // full and its two-colour sets.
  kBlack = 0,
  kSea = 1,
  kRed = 4,
  kPlum = 5,
  kQuay = 6,
  kStone = 7,
  kChestGrey = 8,
  kSky = 9,
  kSkin = 12,
  kFoam = 11,
  kSand = 14,
  kWhite = 15,
};

// A picture of colour numbers. Every shape keeps to whole 8-pixel segments or to two colours
// within one, as the pictures' two-colour rule asks.
struct Canvas {
  int width;
  int height;
  // One byte per pixel, row after row: on a canvas 320 wide, (5, 2) is at 2 * 320 + 5 = 645.
  std::vector<std::uint8_t> pixels;
  Canvas(int w, int h, std::uint8_t colour)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h), colour) {}
  // The rectangle from (x0, y0) to (x1, y1), both included.
  Canvas& Box(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    // Pixels outside the canvas are dropped, and a box whose x1 is less than x0 draws nothing;
    // Arrow relies on the latter for its last row.
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
          pixels[static_cast<std::size_t>(y * width + x)] = colour;
        }
      }
    }
    // Returning the canvas lets calls be chained; they run from left to right, so a later shape
    // covers an earlier one.
    return *this;
  }
  // A triangle pointing left (dir -1) or right (+1) in the box, its tip at the box's middle row.
  Canvas& Arrow(int x0, int y0, int x1, int y1, int dir, std::uint8_t colour) {
    const int mid = (y0 + y1) / 2;
    const int half = (y1 - y0) / 2;
    for (int y = y0; y <= y1; ++y) {
      // How far the row extends from the upright edge. For the box (4, 43) to (11, 52), mid is 47
      // and half is 4: rows 43 to 47 reach 0, 1, 3, 5 and 7, rows 48 to 51 shrink back to 0, and
      // row 52 gets -1, which Box draws as nothing. The max keeps a box of one or two rows from
      // dividing by zero.
      const int reach = (x1 - x0) * (half - std::abs(y - mid)) / std::max(half, 1);
      if (dir < 0) {
        Box(x1 - reach, y, x1, y, colour);
      } else {
        Box(x0, y, x0 + reach, y, colour);
      }
    }
    return *this;
  }
};

std::vector<std::uint8_t> Png(const Canvas& c) {
  auto png = EncodeIndexedPng(c.width, c.height, c.pixels, host::kRgbiPalette);
  // A failed encoding becomes an empty vector, which NewStory reports by the file's name.
  return png ? std::move(png.value()) : std::vector<std::uint8_t>{};
}

// A person's portrait, 72 x 40 (wider would cover the person buttons): a face in the middle,
// a hat or a cap to tell the two apart on a two-colour screen.
Canvas Portrait(std::uint8_t face, bool hat) {
  // The size is that of the talk zone in kZones, whose edges are included: 79 - 8 + 1 = 72 and 183
  // - 144 + 1 = 40.
  Canvas c(72, 40, kBlack);
  // Each eye is 4 pixels wide inside one 8-pixel segment (28 to 31 lies in 24 to 31), so that
  // segment holds only the face's colour and black.
  c.Box(24, 12, 47, 39, face).Box(28, 20, 31, 23, kBlack).Box(40, 20, 43, 23, kBlack);
  c.Box(32, 30, 39, 31, kBlack);
  if (hat) {
    c.Box(16, 4, 55, 7, face).Box(24, 0, 47, 3, face);
  } else {
    // The cap sits directly on the face and its peak sticks out on the right only, whereas the hat
    // has a brim on both sides and a black gap below it.
    c.Box(24, 8, 47, 11, face).Box(48, 8, 55, 9, face);
  }
  return c;
}

// The harbour: sky, sea with a boat, the quay with Mara and Tom and the chest.
Canvas Harbour() {
  Canvas c(320, 144, kSky);
  c.Box(0, 48, 319, 71, kSea).Box(0, 72, 319, 143, kQuay);
  c.Box(256, 8, 279, 23, kSand);                                          // the sun
  c.Box(64, 52, 127, 67, kRed).Box(96, 24, 103, 51, kWhite);              // the boat and its mast
  // The meet zone of kEpisode0Toml, [152, 80, 199, 127], surrounds both figures, and the chest's
  // box below equals its object's rect there. A shape moved here needs its rectangle moved too, or
  // clicks would still answer at the old place.
  c.Box(160, 88, 167, 127, kRed).Box(184, 96, 191, 127, kPlum);           // Mara and Tom
  c.Box(216, 104, 247, 119, kChestGrey).Box(216, 104, 247, 105, kBlack);  // the chest
  return c;
}

// The island at dusk: sky, sea, the sand with Tom on it.
Canvas Island() {
  Canvas c(320, 144, kSky);
  c.Box(0, 56, 319, 143, kSea).Box(40, 80, 279, 143, kSand);
  // Tom has the same colour and size as in the harbour, and stands inside episode 1's meet zone,
  // [144, 88, 183, 143].
  c.Box(160, 96, 167, 135, kPlum);
  return c;
}

// The text window's corner, 320 x 56 at (0, 144): a button under each person and choice zone,
// white with black arrows so that they read on every adapter. Before each text the window
// clears lines 144 to 191 from column 10 on, and the pointer reaches rows 1 to 23 only, so the
// buttons sit in columns 0 to 9 of rows 23 and 24, under the portrait's place (the talk zone)
// at (8, 144).
Canvas Corner() {
  Canvas c(320, 56, kBlack);
  // x0 is the left edge of a zone 16 pixels wide, and dir is the way its arrow points, with 0 for
  // the confirm button. The order is that of the last five zones in kZones.
  const struct { int x0, dir; } buttons[] = {{0, -1}, {16, 1}, {32, -1}, {48, 1}, {64, 0}};
  for (const auto& b : buttons) {
    c.Box(b.x0 + 1, 41, b.x0 + 14, 54, kWhite);
    if (b.dir != 0) {
      c.Arrow(b.x0 + 4, 43, b.x0 + 11, 52, b.dir, kBlack);
    } else {
      // The confirm button's tick.
      c.Box(b.x0 + 3, 48, b.x0 + 5, 52, kBlack).Box(b.x0 + 6, 44, b.x0 + 11, 49, kBlack);
    }
  }
  return c;
}

Canvas Chest() {
  // At 40 x 32 the picture fits in the portrait's 72 x 40 place, where looking at the chest shows
  // it.
  Canvas c(40, 32, kBlack);
  c.Box(0, 8, 39, 31, kChestGrey).Box(0, 8, 39, 11, kSand).Box(16, 16, 23, 23, kSand);
  return c;
}

Canvas Title() {
  // The title fills the whole 320 x 200 screen, unlike the backgrounds, which leave the lower 56
  // lines to the text window.
  Canvas c(320, 200, kSky);
  c.Box(0, 120, 319, 199, kSea).Box(144, 40, 175, 127, kWhite).Box(144, 32, 175, 39, kRed);
  c.Box(128, 128, 191, 143, kStone);
  return c;
}

// has-key must be a kept flag because episode 0 sets it and episode 1 tests it; "asked" is used in
// episode 0 alone and is local there. last_episode must agree with the episode folders that
// NewStory writes.
const char* const kStoryToml =
    R"(# A story of two episodes: Mara keeps the key of the old chest; Tom will row you to the island.
title = "title.png"
# The story ends after episode 1 on purpose (without this, build warns that it stops early).
last_episode = 1
# Kept flags: they hold from one episode to the next.
flags = ["has-key"]
)";

// The texts count by position: opening-0 is text 1, opening-6 is text 7 and after-title is text 8.
// The openings of episodes this story lacks therefore have to stay, or the texts after them would
// move up.
const char* const kCommonTxt = R"(The eleven common texts, in order: text e + 1 opens episode e.
=== opening-0
{at 19 11}The harbour, morning.
=== opening-1
{at 19 11}The island, at dusk.
=== opening-2
{at 19 11}Episode 2.
=== opening-3
{at 19 11}Episode 3.
=== opening-4
{at 19 11}Episode 4.
=== opening-5
{at 19 11}Episode 5.
=== opening-6
{at 19 11}Episode 6.
=== after-title
{at 19 11}Click on the quay to meet
the people there, then on
the portrait to talk.
=== unused
{at 19 11} 
=== after-save
{at 19 11}Done.
=== slot-prompt
{at 19 11}Which slot (0-9)?
)";

// A colour file's two sets: set 0 (dusk: the sky darker, the sand warmer) and set 1.
std::string ColourSets(const char* set0, const char* set1) {
  return std::string("set0 = ") + set0 + "\nset1 = " + set1 + "\n";
}

std::string ColoursToml() {
  // Pairs stand in the order of the colour numbers, from 0. Dusk differs from day in two of them:
  // the sky, 9, shows as [1, 9] instead of [9, 9], and the sand, 14, as [6, 14] instead of [14,
  // 14].
  const char* const full_dusk =
      "[[0, 0], [1, 1], [2, 2], [3, 3], [4, 4], [5, 5], [6, 6], [7, 7],\n"
      "        [8, 8], [1, 9], [10, 10], [11, 11], [12, 12], [13, 13], [6, 14], [15, 15]]";
  const char* const full_day =
      "[[0, 0], [1, 1], [2, 2], [3, 3], [4, 4], [5, 5], [6, 6], [7, 7],\n"
      "        [8, 8], [9, 9], [10, 10], [11, 11], [12, 12], [13, 13], [14, 14], [15, 15]]";
  // With these pairs the quay (6) is lit and the figures on it (4 and 5) are black, so they stand
  // out, while the sea (1) mixes both. The same string serves as both sets, so these adapters show
  // no dusk.
  const char* const two_colours =
      "[[0, 0], [0, 8], [0, 8], [0, 8], [0, 0], [0, 0], [8, 8], [8, 8],\n"
      "        [0, 0], [0, 0], [8, 8], [8, 8], [8, 8], [8, 8], [8, 8], [8, 8]]";
  std::string out =
      "# Colour numbers: 0 black, 1 sea, 4 red, 5 plum, 6 quay, 7 stone, 8 chest grey, 9 sky,\n"
      "# 11 foam, 12 skin, 14 sand, 15 white. Each entry is the pair of colours a number shows\n"
      "# as. Set 1 is episode 0's (daylight), set 0 episode 1's and the title page's (dusk). CGA\n"
      "# and Hercules show two colours: the dark numbers black, the middle ones a checkerboard,\n"
      "# the light ones lit, so that the white buttons and the light texts read.\n";
  // The two-colour adapters get the lit-or-dark sets, every other adapter the full ones.
  for (const bool monochrome : {false, true}) {
    // The sections follow kAdapters, so an adapter added there gets one without a change here. The
    // outer loop only orders them: full-colour adapters first, then the two-colour ones.
    for (const AdapterInfo& adapter : kAdapters) {
      if (adapter.monochrome != monochrome) continue;
      out += std::string("[") + adapter.letter + "]\n" +
             (monochrome ? ColourSets(two_colours, two_colours) : ColourSets(full_dusk, full_day));
    }
  }
  return out;
}

// Both episodes' zones: the text window's are the same in every episode of a story.
const char* const kZones = R"([zones]
talk = [8, 144, 79, 183]
previous-person = [0, 184, 15, 199]
next-person = [16, 184, 31, 199]
previous-choice = [32, 184, 47, 199]
next-choice = [48, 184, 63, 199]
confirm = [64, 184, 79, 199]
)";

// kZones ends inside the [zones] table, so the meet line must follow it directly, before another
// table header. The plot hangs on flags: ask-key sets "asked", which mara-key requires; mara-key
// sets "has-key" and makes the chest live; and with "has-key" Tom's ask-boat ends the episode,
// while without it he goes to tom-later.
const std::string kEpisode0Toml =
    R"(# Episode 0: the harbour. Meet Mara and Tom; Mara gives you the chest's key; Tom rows you
# to the island, which ends the episode.
local_flags = ["asked"]

[presentation]
background = "bg.png"
corner = "corner.png"

[pictures]
chest = "chest.png"

# Each zone is a rectangle [left, top, right, bottom] of the screen. The corner picture draws
# a button under each person and choice zone, left of the part of the window that its texts
# clear; the talk zone is the portrait's place.
)" + std::string(kZones) +
    R"(meet = { rect = [152, 80, 199, 127], persons = ["mara", "tom"] }

# Live once Mara has given the key: looking shows its picture in the portrait's place.
[[object]]
name = "chest"
rect = [216, 104, 247, 119]
picture = "chest"

[[person]]
name = "mara"
portrait = "mara.png"
first = "mara-hello"

[[person]]
name = "tom"
portrait = "tom.png"
first = "tom-hello"

# Mara's states, one after another: step 1 plays mara-hello, step 2 mara-key, step 3
# mara-later.
[[state]]
name = "mara-hello"
text = "mara-hello"

[[state.choice]]
text = "ask-key"
then = [{ person = "mara", state = "mara-key" }]
effects = ["+asked"]

# A dialogue goes on until a choice leads out of it: this is the way out.
[[state.choice]]
text = "goodbye"
then = [{ person = "mara", state = "mara-later" }]

[[state]]
name = "mara-key"
if = ["asked"]
text = "mara-key"
effects = ["+has-key", "+live:chest"]

# A choice with no text is applied at once: the talk ends here, and the next one starts over.
[[state.choice]]
then = [{ person = "mara", state = "mara-later" }]

[[state]]
name = "mara-later"
text = "mara-later"

[[state.choice]]
then = [{ person = "mara", state = "mara-hello" }]

[[state]]
name = "tom-hello"
text = "tom-hello"

[[state.choice]]
text = "ask-boat"
if = ["has-key"]
then = [{ person = "tom", step = "end" }]
else = [{ person = "tom", state = "tom-later" }]

[[state.choice]]
text = "goodbye"
then = [{ person = "tom", state = "tom-later" }]

[[state]]
name = "tom-later"
text = "tom-later"

[[state.choice]]
then = [{ person = "tom", state = "tom-hello" }]
)";

// The names after === are those the episode's `text` keys use, and "goodbye" serves a choice of
// both persons. A state's text starts at row 19 and has at most three lines, which keeps row 22
// free for the choice.
const char* const kEpisode0Texts = R"(The texts of episode 0: each state's, then the choices.
=== mara-hello
{at 19 11}Mara: Morning! You look
for the chest's key?
=== ask-key
{at 22 11}{colour 14}> May I have the key?
=== goodbye
{at 22 11}{colour 14}> Goodbye.
=== mara-key
{at 19 11}Mara: Here it is. The
chest on the quay is
yours to look at.
=== mara-later
{at 19 11}Mara: Come back any time.
=== tom-hello
{at 19 11}Tom: I can row you to
the island, if you have
the key.
=== ask-boat
{at 22 11}{colour 14}> Row me there.
=== tom-later
{at 19 11}Tom: Ask Mara for it first.
)";

// The first choice ends the episode only with has-key. A player who came by Tom's boat holds it
// already, since ask-boat asks for the same flag; otherwise the choice leads to tom-wait and back
// to tom-island.
const std::string kEpisode1Toml =
    R"(# Episode 1: the island. Tom waits by the sand; with the key (a kept flag from episode 0)
# you open the chest, and the story ends: there is no episode 2.
[presentation]
background = "bg.png"
corner = "corner.png"

)" + std::string(kZones) +
    R"(meet = { rect = [144, 88, 183, 143], persons = ["tom"] }

[[person]]
name = "tom"
portrait = "tom.png"
first = "tom-island"

[[state]]
name = "tom-island"
text = "tom-island"

[[state.choice]]
text = "open"
if = ["has-key"]
then = [{ person = "tom", step = "end" }]
else = [{ person = "tom", state = "tom-wait" }]

[[state.choice]]
text = "wait"
then = [{ person = "tom", state = "tom-wait" }]

[[state]]
name = "tom-wait"
text = "tom-wait"

[[state.choice]]
then = [{ person = "tom", state = "tom-island" }]
)";

// Laid out as in episode 0: states from row 19, choices at row 22. The play-through test looks for
// the word "chest" in tom-island.
const char* const kEpisode1Texts = R"(The texts of episode 1.
=== tom-island
{at 19 11}Tom: Here we are. The
old chest is in the sand.
=== open
{at 22 11}{colour 14}> Open it with the key.
=== wait
{at 22 11}{colour 14}> Not yet.
=== tom-wait
{at 19 11}Tom: Take your time.
)";

// Both episodes get this same tune as their tune.txt.
const char* const kTune = R"(// A slow sea song: two phrases and a rest.
unit 8
len 5
[ c3 e3 g3 e3:10 r:5 ]*2
f3 a3 c4:20
r:20
)";

// The script depends on the order of things elsewhere: choose:1 takes a state's first choice, and
// next-person gets from Mara to Tom because the meet zone lists them so. Reordering choices or
// persons, or rewording a text that expect:shows looks for, means changing this too.
const char* const kTest =
    R"(// The story played from the title page to its end; panelplay-kit test SRC plays it.
Space wait:300 a wait:300   // the title page and the text after it
expect:episode:0
zone:meet
expect:state:mara-hello
zone:talk
expect:shows:key
choose:1                    // "May I have the key?"
expect:flag:has-key
zone:chest                  // the chest is live now
zone:next-person
expect:state:tom-hello
zone:talk
choose:1                    // "Row me there." ends the episode
wait:300 Space wait:300
expect:episode:1
expect:flag:has-key         // kept from episode 0
zone:meet
zone:talk
expect:shows:chest
choose:1                    // the key opens the chest: the story ends
wait:500 Esc                // its last screen waits for Esc
)";

// Gives texts the same type as Png's result, so that one list can hold both.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

// Returns 0 when the whole story is written and 1 otherwise; its messages, that of success
// included, go to `err`.
int NewStory(const fs::path& dir, std::ostream& err) {
  std::error_code ec;
  const bool exists = fs::exists(dir, ec);
  // Checked before anything is made, so a refused folder keeps its contents untouched.
  if (exists && (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec))) {
    err << "panelplay-kit: " << Printable(dir.string())
        << " is there and not an empty folder; new writes a story only into a new or empty "
           "folder\n";
    return 1;
  }
  // A file in a further subfolder also needs that folder in the loop below, which makes the
  // folders before the files are written. The picture names must match those in the settings.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {"story.toml", Bytes(kStoryToml)},
      {"common.txt", Bytes(kCommonTxt)},
      {"colours.toml", Bytes(ColoursToml())},
      {"title.png", Png(Title())},
      {"episode0/episode.toml", Bytes(kEpisode0Toml)},
      {"episode0/texts.txt", Bytes(kEpisode0Texts)},
      {"episode0/tune.txt", Bytes(kTune)},
      {"episode0/bg.png", Png(Harbour())},
      {"episode0/corner.png", Png(Corner())},
      {"episode0/mara.png", Png(Portrait(kSkin, true))},
      {"episode0/tom.png", Png(Portrait(kFoam, false))},
      {"episode0/chest.png", Png(Chest())},
      {"episode1/episode.toml", Bytes(kEpisode1Toml)},
      {"episode1/texts.txt", Bytes(kEpisode1Texts)},
      {"episode1/tune.txt", Bytes(kTune)},
      {"episode1/bg.png", Png(Island())},
      {"episode1/corner.png", Png(Corner())},
      {"episode1/tom.png", Png(Portrait(kFoam, false))},
      {"tests/play-through.txt", Bytes(kTest)},
  };
  // What this command made, to take back if a write fails.
  std::vector<fs::path> made;
  // Goes backwards because fs::remove deletes a folder only when it is empty: the files were
  // recorded last and so go first. It overwrites the shared `ec`, so messages are printed before
  // it is called.
  const auto undo = [&] {
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
  };
  if (!exists) {
    if (!fs::create_directories(dir, ec) || ec) {
      err << "panelplay-kit: " << Printable(dir.string()) << ": " << ec.message() << "\n";
      return 1;
    }
    // Recorded only when made here, so an empty folder the user already had survives an undo.
    made.push_back(dir);
  }
  for (const char* folder : {"episode0", "episode1", "tests"}) {
    if (!fs::create_directory(dir / folder, ec) || ec) {
      err << "panelplay-kit: " << Printable((dir / folder).string()) << ": " << ec.message()
          << "\n";
      undo();
      return 1;
    }
    made.push_back(dir / folder);
  }
  for (const auto& [name, bytes] : files) {
    // None of the texts is empty, so empty bytes mean a picture that Png could not encode.
    if (bytes.empty()) {
      err << "panelplay-kit: " << name << " could not be drawn\n";
      undo();
      return 1;
    }
    if (const Status s = WriteFileBytes(dir / name, bytes); !s) {
      err << "panelplay-kit: " << Printable(s.error()) << "\n";
      undo();
      return 1;
    }
    made.push_back(dir / name);
  }
  err << "panelplay-kit: a story of two episodes is in " << Printable(dir.string())
      << "; play it with: panelplay --data " << Printable(dir.string()) << " --watch\n";
  return 0;
}

}  // namespace pp::kit::tool
