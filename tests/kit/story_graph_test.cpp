// The DOT graph, parsed back into nodes and edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "format/story_numbers.h"
#include "kit/story_compiler.h"
#include "kit/story_graph.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

// Turns the DOT text from StoryGraphDot back into labels and edges, so the tests compare what the
// graph says and not how its lines are ordered or its nodes numbered. Parse resolves both ends of
// an edge to labels, and the tests then look for tuples of from, to and edge label. One test
// compiles the example story, two set records by hand in a story from MinimalStory, and the last
// runs the built tool and reads the files it writes.
struct Graph {
  std::map<std::string, std::string> labels;                          // node id to label
  std::set<std::tuple<std::string, std::string, std::string>> edges;  // from label, to label, label
  // Opening braces minus closing ones over the whole text, those inside labels included; 0 means
  // as many close as open.
  int open_braces = 0;
};

// Works line by line in two passes: nodes and raw edges are collected first, and the ends are
// looked up only once every node is known, so an edge may stand before the nodes it joins. Lines
// that fit neither pattern add only to the brace count.
Graph Parse(const std::string& dot) {
  Graph g;
  // A label may hold no double quote, and its line break stays as the two characters backslash and
  // n. That is why the expected labels below are written with \\n.
  const std::regex node(R"re(^\s*(\w+) \[shape=\w+, label="([^"]*)"\];$)re");
  // The style may stand before or after the label; both groups are optional and not captured, so a
  // style never reaches the compared tuple.
  const std::regex edge(
      R"re(^\s*(\w+) -> (\w+) \[(?:style=\w+, )?label="([^"]*)"(?:, style=\w+)?\];$)re");
  std::vector<std::tuple<std::string, std::string, std::string>> raw;
  std::size_t pos = 0;
  while (pos < dot.size()) {
    std::size_t end = dot.find('\n', pos);
    // A last line without a newline is still read; pos then passes the size and ends the loop.
    if (end == std::string::npos) end = dot.size();
    const std::string line = dot.substr(pos, end - pos);
    std::smatch m;
    if (std::regex_match(line, m, node)) g.labels[m[1]] = m[2];
    if (std::regex_match(line, m, edge)) raw.emplace_back(m[1], m[2], m[3]);
    g.open_braces += static_cast<int>(std::count(line.begin(), line.end(), '{')) -
                     static_cast<int>(std::count(line.begin(), line.end(), '}'));
    pos = end + 1;
  }
  for (const auto& [from, to, label] : raw) {
    // An edge to an undeclared node would show as "?".
    const auto f = g.labels.find(from);
    const auto t = g.labels.find(to);
    // The set merges edges with the same ends and label, so a repeated edge shows as one.
    g.edges.emplace(f == g.labels.end() ? "?" : f->second, t == g.labels.end() ? "?" : t->second,
                    label);
  }
  return g;
}

TEST(StoryGraph, TheExamplesPersonsStatesAndChoices) {
  auto compiled = CompileStory(testing::ExampleSource());
  ASSERT_TRUE(compiled) << compiled.error();
  const std::string dot = StoryGraphDot(compiled->story, compiled->names);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  ASSERT_EQ(dot.rfind("digraph story {", 0), 0u);
  const Graph g = Parse(dot);
  EXPECT_EQ(g.open_braces, 0);
  // The persons, the states with their conditions, where one fails, the object, the flag, the
  // episode's start and its end.
  EXPECT_EQ(g.labels.size(), 9u);
  using E = std::tuple<std::string, std::string, std::string>;
  // The whole set is compared, so an extra edge fails as well as a missing one. The label count
  // above covers what edges cannot show: a node that nothing leads to or from.
  EXPECT_EQ(g.edges, (std::set<E>{
                         E{"anna", "anna-hello", "first"},
                         E{"anna-hello", "anna-lamp\\nif asked", "ask-lamp"},
                         E{"anna-hello", "anna-bye", "goodbye"},
                         E{"anna-lamp\\nif asked", "anna-bye", "next"},
                         E{"anna-lamp\\nif asked", "fails: no text", "unless asked"},
                         E{"anna-lamp\\nif asked", "lamp", "+live"},
                         E{"lamp", "anna-bye", "looked"},
                         E{"anna-bye", "end of episode", "leave\\nif looked:lamp"},
                         E{"anna-bye", "end of episode", "else: leave"},
                         E{"anna-hello", "asked", "sets"},
                         E{"asked", "anna-lamp\\nif asked", "tested"},
                         E{"episode 0 begins", "anna", "meet"},
                     }))
      << dot;
}

// A kept flag is one node for the whole story, with where each episode sets and tests it, and
// an episode that ends leads to the next one's start.
TEST(StoryGraph, KeptFlagsAndEpisodeLinksCrossTheEpisodes) {
  StoryFolder story = MinimalStory(2);
  for (World* w : {&story.episodes[0].world, &story.episodes[1].world}) {
    w->zones[kMeetZone].zoneItems[0] = 1;
    w->states[0].metText = 1;
  }
  StateRecord& first = story.episodes[0].world.states[0];
  // The same number, 20, is used in both episodes: the first sets the flag, the second tests it as
  // a condition and clears it through a choice. A plain 20 sets, while kFirstClearingEffect + 20
  // clears.
  first.effects[0] = 20;
  // This choice ends episode 0, which the link from "end of episode" to "episode 1 begins" depends
  // on.
  first.choiceUpdatesMet[0][0] = {1, kStepEnd};
  StateRecord& second = story.episodes[1].world.states[0];
  second.conditions[0] = 20;
  second.choiceEffects[0][0] = kFirstClearingEffect + 20;
  const Graph g = Parse(StoryGraphDot(story, DefaultNames(story)));
  using E = std::tuple<std::string, std::string, std::string>;
  // Only these edges are looked for; others that the two episodes give are left unchecked.
  for (const E& e :
       {E{"state0", "flag20 (kept)", "sets"}, E{"flag20 (kept)", "state0\\nif flag20", "tested"},
        E{"state0\\nif flag20", "flag20 (kept)", "clears"},
        E{"end of episode", "episode 1 begins", "next episode"},
        E{"episode 1 begins", "person1", "meet"}}) {
    EXPECT_TRUE(g.edges.contains(e)) << std::get<0>(e) << " -> " << std::get<1>(e);
  }
  // Edges carry labels, so two nodes both labelled "flag20 (kept)" would look like one there.
  // Counting in the map, which is keyed by node id, tells them apart.
  EXPECT_EQ(std::count_if(g.labels.begin(), g.labels.end(),
                          [](const auto& l) { return l.second == "flag20 (kept)"; }),
            1);
}

// One choice has two outcomes: the met update {3, 0} is expected as a silent edge back to person3,
// the failed one {3, 2} as an "else:" edge to state5. Persons are labelled from 1, so persons[2]
// is person3, while states keep their index.
TEST(StoryGraph, SilentStepsLeadBackToThePerson) {
  StoryFolder story = MinimalStory(2);
  World& w = story.episodes[1].world;
  w.persons[2].firstState = 4;
  w.states[4].metText = 1;
  w.states[4].choiceTexts[0] = 1;
  w.states[4].choiceUpdatesMet[0][0] = {3, 0};
  w.states[4].choiceUpdatesFailed[0][0] = {3, 2};
  w.states[5].metText = 1;
  const Graph g = Parse(StoryGraphDot(story, DefaultNames(story)));
  using E = std::tuple<std::string, std::string, std::string>;
  // An exact set again: with no item put in the meeting zone and no choice that ends the episode,
  // no start or episode link may appear.
  EXPECT_EQ(g.edges, (std::set<E>{
                         E{"person3", "state4", "first"},
                         E{"state4", "person3", "text1 (silent)"},
                         E{"state4", "state5", "else: text1"},
                     }));
}

// The tool draws the graph as SVG with Graphviz, and writes the DOT beside it.
TEST(StoryGraph, TheToolDrawsItAsSvg) {
  testing::ScratchFolder scratch;
  const std::filesystem::path svg = scratch.root() / "story.svg";
  // Single quotes keep a path with spaces in one argument, and PP_BINARY_DIR has to be a string
  // literal for the pieces to join.
  const std::string command = "'" PP_BINARY_DIR "/panelplay-kit' graph '" +
                              testing::ExampleSource().string() + "' --svg '" + svg.string() +
                              "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string drawn = testing::ReadText(svg);
  EXPECT_NE(drawn.find("<svg"), std::string::npos) << drawn.substr(0, 200);
  // Each node's name is text of the picture (SVG writes '-' as &#45;).
  for (const char* name : {"anna&#45;hello", "anna&#45;bye", "end of episode", "lamp"}) {
    // The brackets make the match cover a whole text element: ">lamp<" is not found inside
    // "anna&#45;lamp".
    EXPECT_NE(drawn.find(std::string(">") + name + "<"), std::string::npos) << name;
  }
  EXPECT_NE(testing::ReadText(scratch.root() / "story.dot").find("digraph story"),
            std::string::npos);
}

}  // namespace
}  // namespace pp::kit
