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
#include "kit/output_folder.h"
#include "kit/story_compiler.h"
#include "kit/story_folder.h"
#include "kit/temp_folder.h"
#include "kit/tool/child_process.h"
#include "kit/tool/episode_alone.h"

namespace pp::kit::tool {
namespace {

namespace fs = std::filesystem;

// Both numbers are zero-based indices, the second into the states of that episode; name serves the
// messages.
struct StateAt {
  int episode = 0;
  int state = 0;
  std::string name;
};

int Fail(const std::string& message) {
  std::cerr << "panelplay-kit: " << message << "\n";
  return 1;
}

// The states named by `wanted` ("NAME" or "EPISODE/NAME") among the story's.
std::vector<StateAt> FindStates(const CompiledStory& story, const std::string& wanted) {
  std::optional<int> episode;
  std::string name = wanted;
  // "2/hall" gives episode 2 and the name hall. Without a slash episode stays empty and the states
  // of every episode are searched.
  if (const std::size_t slash = wanted.find('/'); slash != std::string::npos) {
    episode = std::atoi(wanted.substr(0, slash).c_str());
    name = wanted.substr(slash + 1);
  }
  std::vector<StateAt> found;
  for (std::size_t e = 0; e < story.names.episodes.size(); ++e) {
    if (episode && *episode != static_cast<int>(e)) continue;
    const auto& states = story.names.episodes[e].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
      // Names and records share the same index. A name whose record is still blank is passed over,
      // as there is no state to draw.
      if (states[s].name == name && story.story.episodes[e].world.states[s] != StateRecord{}) {
        found.push_back({static_cast<int>(e), static_cast<int>(s), name});
      }
    }
  }
  return found;
}

// The flags the start sets: those the state's conditions name, so that it shows its met face,
// and the kept flags the episodes before it set, as a player who played them would have them.
std::vector<int> FlagsAtState(const CompiledStory& story, const StateAt& at, bool earlier_played) {
  std::vector<bool> set(256, false);
  const World& world = story.story.episodes[static_cast<std::size_t>(at.episode)].world;
  for (const std::uint8_t flag : world.states[static_cast<std::size_t>(at.state)].conditions) {
    set[flag] = flag != 0;
  }
  const auto kept = [&](std::uint8_t effect) {
    // Effects 1 to 49 set a flag; the local ones are cleared at each episode's start.
    if (effect >= kLocalFlagCount && effect < 50) set[effect] = true;
  };
  for (int e = 0; earlier_played && e < at.episode; ++e) {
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

// A compiled story, and whether its episodes before each are the story's own (not stand-ins for
// an episode compiled alone).
struct Previewed {
  CompiledStory story;
  bool whole = true;
};

// Runs panelplay headless on the story's data, started at the state's episode with its person
// met, and writes the screen after one talk to out. The data, not the sources: the checker's
// findings have been printed already and must not stop a preview.
int DrawState(const Previewed& previewed, const StateAt& at, char adapter, const fs::path& out) {
  const CompiledStory& story = previewed.story;
  // A private folder for the run: nobody else can plant a name in it.
  auto made = TempFolder::Make("panelplay-preview");
  if (!made) return Fail(made.error());
  const TempFolder& work = **made;
  auto save = work.MakeFolder("save");
  if (!save) return Fail(save.error());
  auto data = work.MakeFolder("data");
  if (!data) return Fail(data.error());
  if (const Status s = WriteStoryFolder(story.story, *data); !s) return Fail(s.error());
  if (auto s = work.Write("script.txt", "zone:talk snap:state\n"); !s) return Fail(s.error());
  std::vector<std::string> argv = {
      PlayerProgram(), "--headless", "--data",
      data->string(),  "--start",    std::to_string(at.episode) + ":" + std::to_string(at.state)};
  for (const int flag : FlagsAtState(story, at, previewed.whole)) {
    argv.insert(argv.end(), {"--flag", std::to_string(flag)});
  }
  argv.insert(argv.end(),
              {"--adapter", std::string(1, adapter), "--save-dir", save->string(), "--snapshots",
               work.path().string(), "--input", (work.path() / "script.txt").string()});
  std::string error;
  const int log = work.Create("log.txt", &error);
  if (log < 0) return Fail(error);
  const ChildRun run = RunLogged(argv, log);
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

// The story, or where it has errors (printed) each episode that compiles alone, by number.
std::vector<std::pair<int, Previewed>> Compile(const fs::path& source) {
  std::vector<std::pair<int, Previewed>> out;
  auto compiled = CompileStory(source);
  if (compiled) {
    out.push_back({-1, Previewed{std::move(compiled.value()), true}});
    return out;
  }
  std::cerr << compiled.error() << "\n";
  for (const int e : EpisodeFolders(source)) {
    std::string error;
    if (std::optional<CompiledStory> alone = CompileEpisodeAlone(source, e, &error)) {
      std::cerr << "panelplay-kit: the story has errors; episode " << e
                << " compiles alone and is previewed without the episodes before it\n";
      out.push_back({e, Previewed{std::move(*alone), false}});
    }
  }
  return out;
}

// The states named by `wanted` in what compiled: of the whole story, or of the episodes alone.
std::vector<std::pair<const Previewed*, StateAt>> Find(
    const std::vector<std::pair<int, Previewed>>& compiled, const std::string& wanted) {
  std::vector<std::pair<const Previewed*, StateAt>> found;
  for (const auto& [episode, previewed] : compiled) {
    for (const StateAt& at : FindStates(previewed.story, wanted)) {
      if (episode < 0 || at.episode == episode) found.push_back({&previewed, at});
    }
  }
  return found;
}

}  // namespace

// panelplay beside this program (a build tree, /usr/bin), else the one on PATH.
std::string PlayerProgram() {
  std::error_code ec;
  // On Linux this link names the running program. Where it cannot be read, or no executable
  // panelplay lies beside it, the bare name leaves the search to the shell.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = self.parent_path() / "panelplay";
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "panelplay";
}

int Preview(const fs::path& source, const std::string& state, char adapter, const fs::path& out) {
  const std::vector<std::pair<int, Previewed>> compiled = Compile(source);
  if (compiled.empty()) return 1;
  const auto found = Find(compiled, state);
  if (found.empty() && compiled.front().first >= 0) {
    return Fail("no episode that compiles alone has a state '" + state +
                "'; the errors above stand in its way");
  }
  if (found.empty()) {
    std::vector<std::string> known;
    for (const auto& [episode, previewed] : compiled) {
      for (const EpisodeNames& names : previewed.story.names.episodes) {
        for (const Named& s : names.states) known.push_back(s.name);
      }
    }
    return Fail("no state named '" + state + "'" + DidYouMean(state, known));
  }
  if (found.size() > 1) {
    return Fail("state '" + state + "' is in more than one episode; name it EPISODE/" + state);
  }
  return DrawState(*found.front().first, found.front().second, adapter, out);
}

int PreviewAll(const fs::path& source, char adapter, const fs::path& dir) {
  const std::vector<std::pair<int, Previewed>> compiled = Compile(source);
  if (compiled.empty()) return 1;
  // Only a folder of its own: it writes file by file into it.
  if (Status s = MakeOutputFolder(dir, source); !s) return Fail(s.error());
  std::string html =
      "<!doctype html>\n<meta charset=\"utf-8\">\n<title>States</title>\n"
      "<style>figure{display:inline-block;margin:8px}img{width:320px;image-rendering:pixelated}"
      "</style>\n";
  // A story with errors fails, whatever of it could be drawn.
  int failed = compiled.front().first < 0 ? 0 : 1;
  for (const auto& [episode, previewed] : compiled) {
    const CompiledStory& story = previewed.story;
    for (std::size_t e = 0; e < story.names.episodes.size(); ++e) {
      if (episode >= 0 && static_cast<int>(e) != episode) continue;
      html += "<h2>Episode " + std::to_string(e) + "</h2>\n";
      const auto& states = story.names.episodes[e].states;
      for (std::size_t s = 0; s < states.size(); ++s) {
        if (story.story.episodes[e].world.states[s] == StateRecord{}) continue;
        const StateAt at{static_cast<int>(e), static_cast<int>(s), states[s].name};
        const std::string file = std::to_string(e) + "-" + states[s].name + ".png";
        if (DrawState(previewed, at, adapter, dir / file) != 0) {
          ++failed;
          continue;
        }
        html += "<figure><img src=\"" + file + "\" alt=\"" + states[s].name + "\"><figcaption>" +
                states[s].name + " (" + states[s].place + ")</figcaption></figure>\n";
      }
    }
  }
  std::ofstream(dir / "index.html") << html;
  if (Status s = MarkOutputFolder(dir, source); !s) return Fail(s.error());
  return failed > 0 ? 1 : 0;
}

}  // namespace pp::kit::tool
