#include "kit/tool/preview.h"

#include <sys/wait.h>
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
#include "kit/story_compiler.h"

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

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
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

// The flags the start sets: those the state's conditions name, so that it shows its met face,
// and the kept flags the episodes before it set, as a player who played them would have them.
std::vector<int> FlagsAtState(const CompiledStory& story, const StateAt& at) {
  std::vector<bool> set(256, false);
  const World& world = story.story.episodes[static_cast<std::size_t>(at.episode)].world;
  for (const std::uint8_t flag : world.states[static_cast<std::size_t>(at.state)].conditions) {
    set[flag] = flag != 0;
  }
  const auto kept = [&](std::uint8_t effect) {
    // Effects 1 to 49 set a flag; the local ones are cleared at each episode's start.
    if (effect >= kLocalFlagCount && effect < 50) set[effect] = true;
  };
  for (int e = 0; e < at.episode; ++e) {
    for (const StateRecord& state :
         story.story.episodes[static_cast<std::size_t>(e)].world.states) {
      for (const std::uint8_t effect : state.effects) kept(effect);
      for (const auto& effects : state.choiceEffects) {
        for (const std::uint8_t effect : effects) kept(effect);
      }
    }
  }
  std::vector<int> flags;
  for (int flag = 1; flag < 50; ++flag) {
    if (set[static_cast<std::size_t>(flag)]) flags.push_back(flag);
  }
  return flags;
}

// Runs panelplay headless on the sources, started at the state's episode with its person met,
// and writes the screen after one talk to out.
int DrawState(const fs::path& source, const CompiledStory& story, const StateAt& at, char adapter,
              const fs::path& out) {
  const fs::path work =
      fs::temp_directory_path() / ("panelplay-preview-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work / "save", ec);
  if (ec) return Fail(work.string() + ": " + ec.message());
  std::ofstream(work / "script.txt") << "zone:talk snap:state\n";
  std::string flags;
  for (const int flag : FlagsAtState(story, at)) flags += " --flag " + std::to_string(flag);
  const std::string command =
      Quote(PlayerProgram()) + " --headless --data " + Quote(fs::absolute(source).string()) +
      " --start " + std::to_string(at.episode) + ":" + std::to_string(at.state) + flags +
      " --adapter " + std::string(1, adapter) + " --save-dir " + Quote((work / "save").string()) +
      " --snapshots " + Quote(work.string()) + " --input " + Quote((work / "script.txt").string()) +
      " >" + Quote((work / "log.txt").string()) + " 2>&1";
  const int raw = std::system(command.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::string log;
  if (auto bytes = ReadFileBytes(work / "log.txt")) log.assign(bytes->begin(), bytes->end());
  // The run ends waiting in the state's dialogue or after it: its script used up.
  if (status != 3 || !fs::exists(work / "state.png")) {
    fs::remove_all(work, ec);
    return Fail("the engine did not reach state " + at.name + " (status " + std::to_string(status) +
                "): " + log);
  }
  fs::create_directories(fs::absolute(out).parent_path(), ec);
  fs::copy_file(work / "state.png", out, fs::copy_options::overwrite_existing, ec);
  fs::remove_all(work, ec);
  if (ec) return Fail(out.string() + ": " + ec.message());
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

std::string PlayerProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = self.parent_path() / "panelplay";
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "panelplay";
}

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
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail(dir.string() + ": " + ec.message());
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
  return failed > 0 ? 1 : 0;
}

}  // namespace pp::kit::tool
