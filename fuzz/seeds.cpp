// Writes the fuzz targets' seed corpora with the kit's writers:
//   fuzz_seeds DIR   makes DIR/<target>/<seed> for every target.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/picture.h"
#include "kit/picture_bank.h"
#include "kit/po_file.h"
#include "kit/text_file.h"
#include "kit/tune_file.h"
#include "kit/world_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace kit = pp::kit;

// Where the corpora go, and whether a seed could not be made.
struct Out {
  std::filesystem::path dir;
  bool failed = false;
};

void Write(Out& out, const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::filesystem::path dir = out.dir / target;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
T Must(Out& out, kit::Result<T> result, const char* what) {
  if (!result.ok()) {
    std::fprintf(stderr, "fuzz_seeds: %s: %s\n", what, result.error().c_str());
    out.failed = true;
    return T{};
  }
  return std::move(result).value();
}

// Two colours in every 8-pixel segment, different from column to column and band to band, in
// runs of four lines so that the seeds stay small.
kit::Picture Pattern(int columns, int lines, int salt) {
  kit::Picture picture{columns, lines, {}};
  picture.pixels.resize(static_cast<std::size_t>(columns) * 8 * lines);
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < columns * 8; ++x) {
      const int a = (x / 8 + y / 8 + salt) % 16;
      const int b = (a + 7) % 16;
      picture.pixels[static_cast<std::size_t>(y) * columns * 8 + x] =
          static_cast<std::uint8_t>(x % 8 < 3 + (y / 4) % 2 ? a : b);
    }
  }
  return picture;
}

// The header bytes the loader throws away choose, in the target, the episode and the adapter
// (episode + 7 x adapter), the place of the pictures and the pointer's row.
Bytes WithHeader(Bytes bank, std::uint8_t episode, std::int8_t x, std::int8_t y, std::uint8_t row) {
  if (bank.size() >= 4) {
    bank[0] = episode;
    bank[1] = static_cast<std::uint8_t>(x);
    bank[2] = static_cast<std::uint8_t>(y);
    bank[3] = row;
  }
  return bank;
}

void PictureSeeds(Out& out) {
  const char* target = "picture_bank_fuzz";
  // A presentation: the 320 x 144 background and a portrait.
  const Bytes presentation =
      Must(out, kit::EncodePictureBank({{1, Pattern(40, 144, 0)}, {2, Pattern(4, 32, 5)}}),
           "presentation");
  Write(out, target, "presentation-ega", WithHeader(presentation, 1, 0, 0, 1));
  // A title page: one 320 x 200 picture.
  const Bytes title = Must(out, kit::EncodePictureBank({{1, Pattern(40, 200, 3)}}), "title");
  Write(out, target, "title-cga", WithHeader(title, 7, 0, 0, 20));
  // A game bank of many sizes, with picture 13 for the story's end in episode 6.
  std::map<int, kit::Picture> game;
  for (int n = 1; n <= 16; ++n) game[n] = Pattern(1 + (n * 5) % 12, 8 * (1 + n % 6), n);
  game[13] = Pattern(40, 200, 13);
  const Bytes bank = Must(out, kit::EncodePictureBank(game), "game bank");
  Write(out, target, "game-clipped-pc1512", WithHeader(bank, 2 + 2 * 7, -20, 90, 19));
  Write(out, target, "game-tandy", WithHeader(bank, 4 + 3 * 7, 16, 10, 3));
  Write(out, target, "game-end-hercules", WithHeader(bank, 6 + 4 * 7, 0, 0, 5));
}

// Colour 15 is left out: its colour code would be the end byte 127.
kit::Text Words(int row, int column, int colour, std::string_view words) {
  kit::Text text;
  for (std::uint8_t b : kit::PositionMarkup(row, column)) text.push_back(b);
  for (std::uint8_t b : kit::ColourMarkup(colour)) text.push_back(b);
  text.insert(text.end(), words.begin(), words.end());
  text.push_back(pp::kTextNewLine);
  text.insert(text.end(), words.begin(), words.end());
  return text;
}

void TextSeeds(Out& out) {
  const char* target = "text_file_fuzz";
  std::vector<kit::Text> common;
  for (int n = 1; n <= 11; ++n) common.push_back(Words(18 + n % 6, n, n % 15, "COMMON TEXT"));
  std::vector<kit::Text> episode;
  for (int n = 0; n < 30; ++n) episode.push_back(Words(18 + n % 5, 10 + n % 20, n % 15, "WORDS"));
  const Bytes common_file =
      Must(out, kit::WriteTextFile(kit::TextFileKind::kCommon, common), "common");
  const Bytes episode_file =
      Must(out, kit::WriteTextFile(kit::TextFileKind::kEpisode, episode), "episode");
  // The trailer: the split point (little-endian), the episode, options (bit 0 the pointer,
  // bits 1 on the adapter).
  for (const auto& [name, episode_number, options] :
       {std::tuple{"ega-pointer", 0, 1}, std::tuple{"cga", 3, 2}, std::tuple{"hercules", 5, 9}}) {
    Bytes seed = common_file;
    seed.insert(seed.end(), episode_file.begin(), episode_file.end());
    seed.push_back(static_cast<std::uint8_t>(common_file.size()));
    seed.push_back(static_cast<std::uint8_t>(common_file.size() >> 8));
    seed.push_back(static_cast<std::uint8_t>(episode_number));
    seed.push_back(static_cast<std::uint8_t>(options));
    Write(out, target, name, seed);
  }
}

void ScriptSeeds(Out& out) {
  const char* target = "input_script_fuzz";
  const std::map<std::string, std::string> scripts = {
      {"keys", "Enter Space Esc Tab Backspace a Y 7 byte:0 byte:255 // comment\nUp*3 Alt+Q\n"},
      {"extended", "Up Down Left Right Home End PgUp PgDn Ins Del F1 F5 F10\n"},
      {"timing",
       "wait:250 snap:first joy:upleft joy:press wait:20 joy:release joy:centre\n"
       "Right*12 snap:ep-1_a.b wait:0\n"},
      {"bad", "Enter\nnot-a-key\n"},
  };
  for (const auto& [name, text] : scripts)
    Write(out, target, name, Bytes(text.begin(), text.end()));
}

kit::ZoneRecord Zone(int left, int top, int right, int bottom) {
  kit::ZoneRecord zone;
  zone.zoneLeft = static_cast<std::int16_t>(left);
  zone.zoneTop = static_cast<std::int16_t>(top);
  zone.zoneRight = static_cast<std::int16_t>(right);
  zone.zoneBottom = static_cast<std::int16_t>(bottom);
  return zone;
}

// Cell (row, column) as the zone that holds its hot spot and nothing else.
kit::ZoneRecord CellZone(int row, int column) {
  return Zone(8 * column + 3, 8 * row + 5, 8 * column + 3, 8 * row + 5);
}

void WorldSeeds(Out& out) {
  const char* target = "world_file_fuzz";
  kit::World world;
  // Talk at (5, 5); the choice dialogue confirms one row lower; meet at (10, 5); persons at (12,
  // 5) and (12, 6); an object at (14, 5).
  world.zones[0] = CellZone(7, 5);
  world.zones[1] = CellZone(7, 6);
  world.zones[2] = CellZone(12, 5);
  world.zones[3] = CellZone(12, 6);
  world.zones[4] = CellZone(5, 5);
  world.zones[5] = Zone(0, 8 * 6, 319, 8 * 6 + 7);
  world.zones[6] = CellZone(10, 5);
  world.zones[6].zoneItems = {1, 2, 3, 0, 0};
  world.zones[7] = CellZone(14, 5);
  world.zones[7].zoneItems = {4, 0, 0, 0, 0};
  world.persons[0] = {0, 1, 1, 0};
  world.persons[1] = {2, 0, 0, 0};
  world.persons[2] = {4, 0, 0, 0};
  for (int s = 0; s < 6; ++s) {
    kit::StateRecord& state = world.states[static_cast<std::size_t>(s)];
    state.metText = static_cast<std::uint8_t>(1 + s);
    state.metPicture = static_cast<std::uint8_t>(1 + s);
    state.metX = static_cast<std::int16_t>(8 * s);
    state.metY = static_cast<std::int16_t>(4 * s);
    state.failText = 9;
    state.effects = {static_cast<std::uint8_t>(20 + s), 0, 0, 0, 0};
    if (s % 2 == 0) {
      state.conditions = {0, 0, 0, 0, 0};
      state.choiceTexts = {7, 8, 0};
      state.choiceUpdatesMet[0][0] = {static_cast<std::uint8_t>(1 + s / 2), 2};
      state.choiceUpdatesMet[1][0] = {static_cast<std::uint8_t>(1 + s / 2), 99};
      state.choiceEffects[0] = {60, 0, 0, 0, 0};
    }
  }
  world.animations[0].frameCount = 2;
  world.animations[0].framePictures = {1, 2, 0, 0, 0};
  world.animations[0].frameX = {0, 16, 0, 0, 0};
  world.animations[0].frameY = {0, 8, 0, 0, 0};
  const Bytes file = Must(out, kit::WriteWorldFile(world), "world");
  // The trailer: person, options (bit 0 a second load keeping the persons, bit 1 PersonsMet, bits
  // 4 on the adapter), episode, six cells (row, column), nine keys (80h + scan code: extended).
  const Bytes meet_and_talk = {1, 0,  0, 10,   5,  5,    5,  12,   6,  5,    5,  14,
                               5, 12, 5, 0xD0, 13, 0xD0, 13, 0xCD, 13, 0xCB, 13, 27};
  const Bytes talk_on_cga = {1, 0x13, 2, 5,    5,  5,    5,    12, 5,    12, 6,  10,
                             5, 14,   5, 0xD0, 13, 0xC8, 0xD0, 13, 0xD0, 13, 27, 'y'};
  for (const auto& [name, trailer] :
       {std::pair{"meet-and-talk", meet_and_talk}, std::pair{"talk-on-cga", talk_on_cga}}) {
    Bytes seed = file;
    seed.insert(seed.end(), trailer.begin(), trailer.end());
    Write(out, target, name, seed);
  }
}

void TuneSeeds(Out& out) {
  const char* target = "tune_file_fuzz";
  const Bytes tune = {pp::kTuneOctave + 3,
                      pp::kTuneUnit + 4,
                      8,
                      pp::kTuneNote + 1,
                      pp::kTuneNote + 5,
                      4,
                      0xC8,
                      pp::kTuneHold + 2,
                      pp::kTuneNote,
                      pp::kTuneRestart};
  const Bytes file = Must(out, kit::WriteTuneFile(tune), "tune");
  // The trailer: ticks (little-endian), options (bit 0 off and on half way, bit 1 loaded again,
  // bits 2 on the episode).
  for (const auto& [name, trailer] :
       {std::pair{"scale", Bytes{200, 0, 0}}, std::pair{"scale-again", Bytes{0, 4, 3 | 2 << 2}}}) {
    Bytes seed = file;
    seed.insert(seed.end(), trailer.begin(), trailer.end());
    Write(out, target, name, seed);
  }
}

}  // namespace

// A translation's catalogue: a header, texts of one and of several lines, a fuzzy one, escapes.
void PoSeeds(Out& out) {
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  kit::PoEntry entry;
  entry.has_context = true;
  entry.context = "episode0/hello";
  entry.references = {"episode0/texts.txt:2"};
  entry.extracted = {"{at 18 10}: 5 lines of 29 characters (the original: 2)"};
  entry.id = "{at 18 10}Hello,\ntraveller.";
  entry.translation = "{at 18 10}{colour 14}Bonjour,\n\"voyageur\"\t\\ \xC3\xA9.";
  po += kit::WritePoEntry(entry);
  entry.context = "common/after-save";
  entry.fuzzy = true;
  entry.id = "{at 19 10}Done.";
  entry.translation = "{at 19 10}Fait.";
  po += kit::WritePoEntry(entry);
  Write(out, "po_file_fuzz", "catalogue", Bytes(po.begin(), po.end()));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  Out out{argv[1]};
  PictureSeeds(out);
  TextSeeds(out);
  ScriptSeeds(out);
  WorldSeeds(out);
  TuneSeeds(out);
  PoSeeds(out);
  return out.failed ? 1 : 0;
}
