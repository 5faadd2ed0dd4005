#include "kit/story_graph.h"

#include <set>

#include "format/story_numbers.h"

namespace pp::kit {
namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string StoryGraphDot(const StoryFolder& story, const StoryNames& names) {
  std::string out = "digraph story {\n  rankdir=LR;\n  node [fontname=\"Helvetica\"];\n";
  for (std::size_t e = 0; e < story.episodes.size() && e < names.episodes.size(); ++e) {
    const World& w = story.episodes[e].world;
    const EpisodeNames& n = names.episodes[e];
    const std::string id = "e" + std::to_string(e);
    out += "  subgraph cluster_" + id + " {\n    label=\"episode " + std::to_string(e) + "\";\n";
    std::set<int> persons;
    for (int p = 1; p <= kPersonCount; ++p) {
      if (w.persons[p - 1] != PersonRecord{}) persons.insert(p);
    }
    for (std::uint8_t p : w.zones[6].zoneItems) {
      if (p >= 1 && p <= kPersonCount) persons.insert(p);
    }
    std::string edges;
    bool ends = false;
    auto state_node = [&](int s) { return id + "_s" + std::to_string(s); };
    for (int s = 0; s < kStateCount; ++s) {
      const StateRecord& r = w.states[s];
      if (r == StateRecord{}) continue;
      out += "    " + state_node(s) + " [shape=ellipse, label=\"" + Escape(n.states[s].name) +
             "\"];\n";
      for (int c = 0; c < 3; ++c) {
        const int t = r.choiceTexts[c];
        const std::string choice = t == 0 ? "next"
                                   : t <= static_cast<int>(n.texts.size())
                                       ? n.texts[t - 1].name
                                       : "text " + std::to_string(t);
        for (int failed = 0; failed < 2; ++failed) {
          const auto& updates = failed ? r.choiceUpdatesFailed[c] : r.choiceUpdatesMet[c];
          for (const PersonUpdate& u : updates) {
            if (u.person < 1 || u.person > kPersonCount) continue;
            persons.insert(u.person);
            std::string target;
            if (u.step == kStepEnd) {
              target = id + "_end";
              ends = true;
            } else if (u.step == 0) {
              target = id + "_p" + std::to_string(u.person);
            } else {
              const int next = w.persons[u.person - 1].firstState + u.step - 1;
              if (next >= kStateCount) continue;
              target = state_node(next);
            }
            std::string label = (failed ? "else: " : "") + choice;
            if (u.step == 0) label += " (silent)";
            edges += "    " + state_node(s) + " -> " + target + " [label=\"" + Escape(label) +
                     "\"" + (failed ? ", style=dotted" : "") + "];\n";
          }
        }
      }
    }
    for (int p : persons) {
      out += "    " + id + "_p" + std::to_string(p) + " [shape=box, label=\"" +
             Escape(n.persons[p].name) + "\"];\n";
      const int first = w.persons[p - 1].firstState;
      if (first < kStateCount && w.states[first] != StateRecord{}) {
        edges += "    " + id + "_p" + std::to_string(p) + " -> " + state_node(first) +
                 " [style=dashed, label=\"first\"];\n";
      }
    }
    if (ends) out += "    " + id + "_end [shape=doublecircle, label=\"end of episode\"];\n";
    out += edges + "  }\n";
  }
  return out + "}\n";
}

}  // namespace pp::kit
