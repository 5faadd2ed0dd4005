#include "kit/tool/preview.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include "format/story_numbers.h"
#include "kit/diagnostics.h"
#include "kit/file_io.h"
#include "kit/output_folder.h"
#include "kit/saved_game.h"
#include "kit/story_compiler.h"
#include "kit/temp_folder.h"
#include "kit/tool/child_process.h"

namespace pp::kit::tool {
namespace {

namespace fs = std::filesystem;

struct StateAt {
  int episode = 0;
  int state = 0;
  std::string name;
};

int Fail(const std::string& message) {
  std::cerr << "panelplay-kit: " << message << "\n";
  return 1;
}

// panelplay beside this program (a build tree, /usr/bin), else the one on PATH.
std::string PlayerProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = self.parent_path() / "panelplay";
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "panelplay";
}

// The states named by `wanted` ("NAME" or "EPISODE/NAME") among the story's.
std::vector<StateAt> FindStates(const CompiledStory& story, const std::string& wanted) {
  std::optional<int> episode;
  std::string name = wanted;
  if (const std::size_t slash = wanted.find('/'); slash != std::string::npos) {
    episode = std::atoi(wanted.substr(0, slash).c_str());
    name = wanted.substr(slash + 1);
  }
  std::vector<StateAt> found;
  for (std::size_t e = 0; e < story.names.episodes.size(); ++e) {
    if (episode && *episode != static_cast<int>(e)) continue;
    const auto& states = story.names.episodes[e].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
      if (states[s].name == name && story.story.episodes[e].world.states[s] != StateRecord{}) {
        found.push_back({static_cast<int>(e), static_cast<int>(s), name});
      }
    }
  }
  return found;
}

// The saved game that has the state played at the next talk: the person whose records reach it
// from the nearest first state, at the step that plays it, met and current.
std::optional<SavedGame> GameAtState(const CompiledStory& story, const StateAt& at,
                                     std::string* error) {
  const World& world = story.story.episodes[static_cast<std::size_t>(at.episode)].world;
  // The persons of the episode: those the meet zone lists and those with a record.
  const auto& met = world.zones[kMeetZone].zoneItems;
  const auto in_story = [&](int p) {
    return world.persons[static_cast<std::size_t>(p - 1)] != PersonRecord{} ||
           std::find(met.begin(), met.end(), p) != met.end();
  };
  int person = 0;
  for (int p = 1; p <= kPersonCount; ++p) {
    const PersonRecord& r = world.persons[static_cast<std::size_t>(p - 1)];
    const int step = at.state - r.firstState + 1;
    if (!in_story(p) || step < 1 || step > 255 || step == kStepEnd) continue;
    if (person == 0 ||
        r.firstState > world.persons[static_cast<std::size_t>(person - 1)].firstState) {
      person = p;
    }
  }
  if (person == 0) {
    *error = "no person of episode " + std::to_string(at.episode) + " plays state " + at.name;
    return std::nullopt;
  }
  SavedGame game;
  game.EpisodeNumber = static_cast<std::uint16_t>(at.episode);
  game.PersonsMet = 1;
  game.CurrentPerson = static_cast<std::uint8_t>(person);
  // Every condition holds: the state shows its met face, as when the player has done it all.
  game.FlagTable.fill(1);
  game.PersonTable = world.persons;
  PersonRecord& r = game.PersonTable[static_cast<std::size_t>(person - 1)];
  r.met = 1;
  r.step = static_cast<std::uint8_t>(at.state - r.firstState + 1);
  return game;
}

// Runs panelplay headless on the sources to the state and writes its screen to out.
int DrawState(const fs::path& source, const CompiledStory& story, const StateAt& at, char adapter,
              const fs::path& out) {
  std::string error;
  const std::optional<SavedGame> game = GameAtState(story, at, &error);
  if (!game) return Fail(error);
  // A private folder for the run: nobody else can plant a name in it.
  auto made = TempFolder::Make("panelplay-preview");
  if (!made) return Fail(made.error());
  const TempFolder& work = **made;
  auto save = work.MakeFolder("save");
  if (!save) return Fail(save.error());
  if (auto s = work.Write("save/skar0", WriteSavedGame(*game)); !s) return Fail(s.error());
  // Past the title and the prompt before it, load slot 0 and its "loaded" text, then talk.
  if (auto s = work.Write("script.txt",
                          "Space wait:300 a wait:300 c 0 wait:300 Space wait:300 "
                          "zone:talk snap:state\n");
      !s) {
    return Fail(s.error());
  }
  const int log = work.Create("log.txt", &error);
  if (log < 0) return Fail(error);
  const ChildRun run =
      RunLogged({PlayerProgram(), "--headless", "--data", fs::absolute(source).string(),
                 "--adapter", std::string(1, adapter), "--save-dir", save->string(), "--snapshots",
                 work.path().string(), "--input", (work.path() / "script.txt").string()},
                log);
  ::close(log);
  auto shot = work.Read("state.png");
  // The run ends waiting in the state's dialogue or after it: its script used up.
  if (run.status != 3 || !shot) {
    return Fail("the engine did not reach state " + at.name + " (status " +
                std::to_string(run.status) + "): " + run.output);
  }
  std::error_code ec;
  fs::create_directories(fs::absolute(out).parent_path(), ec);
  if (auto s = WriteFileBytes(out, *shot); !s) return Fail(s.error());
  return 0;
}

std::optional<CompiledStory> Compile(const fs::path& source) {
  auto compiled = CompileStory(source);
  if (!compiled) {
    std::cerr << compiled.error() << "\n";
    return std::nullopt;
  }
  return std::move(compiled.value());
}

}  // namespace

int Preview(const fs::path& source, const std::string& state, char adapter, const fs::path& out) {
  const std::optional<CompiledStory> story = Compile(source);
  if (!story) return 1;
  const std::vector<StateAt> found = FindStates(*story, state);
  if (found.empty()) {
    std::vector<std::string> known;
    for (const EpisodeNames& episode : story->names.episodes) {
      for (const Named& s : episode.states) known.push_back(s.name);
    }
    return Fail("no state named '" + state + "'" + DidYouMean(state, known));
  }
  if (found.size() > 1) {
    return Fail("state '" + state + "' is in more than one episode; name it EPISODE/" + state);
  }
  return DrawState(source, *story, found.front(), adapter, out);
}

int PreviewAll(const fs::path& source, char adapter, const fs::path& dir) {
  const std::optional<CompiledStory> story = Compile(source);
  if (!story) return 1;
  // Only a folder of its own: it writes file by file into it.
  if (Status s = MakeOutputFolder(dir, source); !s) return Fail(s.error());
  std::string html =
      "<!doctype html>\n<meta charset=\"utf-8\">\n<title>States</title>\n"
      "<style>figure{display:inline-block;margin:8px}img{width:320px;image-rendering:pixelated}"
      "</style>\n";
  int failed = 0;
  for (std::size_t e = 0; e < story->names.episodes.size(); ++e) {
    html += "<h2>Episode " + std::to_string(e) + "</h2>\n";
    const auto& states = story->names.episodes[e].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
      if (story->story.episodes[e].world.states[s] == StateRecord{}) continue;
      const StateAt at{static_cast<int>(e), static_cast<int>(s), states[s].name};
      const std::string file = std::to_string(e) + "-" + states[s].name + ".png";
      if (DrawState(source, *story, at, adapter, dir / file) != 0) {
        ++failed;
        continue;
      }
      html += "<figure><img src=\"" + file + "\" alt=\"" + states[s].name + "\"><figcaption>" +
              states[s].name + " (" + states[s].place + ")</figcaption></figure>\n";
    }
  }
  std::ofstream(dir / "index.html") << html;
  if (Status s = MarkOutputFolder(dir, source); !s) return Fail(s.error());
  return failed > 0 ? 1 : 0;
}

}  // namespace pp::kit::tool
