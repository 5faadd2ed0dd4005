/*
 * Turns the story's tables into one DOT string, walking the episodes in order and each episode's
 * states in turn. Node lines for states go straight to the output, while edges wait in a string of
 * their own and the persons, objects and flags met on the way gather in sets. Those sets are
 * complete only after the last state, so their nodes are declared after the walk and the edges
 * follow. Kept flags and links between episodes outlive the loop and are written after the last
 * cluster.
 */
#include "kit/story_graph.h"

#include <array>
#include <functional>
#include <map>
#include <set>

#include "format/story_numbers.h"

namespace pp::kit {
namespace {

// A quote in a name would end the DOT label early, so quotes and backslashes get a backslash in
// front. Callers add their "\n" line breaks after escaping, since Escape would turn a break into
// plain characters.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The flags a list of five condition bytes tests, by name: "a, b".
std::string Conditions(const std::array<std::uint8_t, 5>& bytes, const EpisodeNames& n) {
  std::string out;
  for (std::uint8_t f : bytes) {
    // Zero marks an unused slot in the list, so flag 0 never shows up as a condition.
    if (f != 0) out += (out.empty() ? "" : ", ") + n.flags[f];
  }
  return out;
}

// Text numbers count from 1 and the vector from 0: with three names, text 3 is texts[2] and text 4
// falls back to "text 4" instead of reading past the end.
std::string TextName(int t, const EpisodeNames& n) {
  if (t == 0) return "no text";
  return t <= static_cast<int>(n.texts.size()) ? n.texts[t - 1].name : "text " + std::to_string(t);
}

// Flags with a role of their own (objects made live or looked at) are drawn as the object's
// edges; the rest get a node of their own.
bool PlainFlag(int f) {
  // The excluded band runs from the first object's live flag to the last object's looked flag, so
  // one range test drops both kinds. Flag 0 fails as well, being the empty slot of condition and
  // effect lists.
  return f >= 1 && f < kFirstClearingEffect &&
         !(f >= kFirstObjectZone + kObjectLiveFlagOffset &&
           f < kZoneCount + kObjectLookedFlagOffset);
}

// Kept flags live across episodes, so their nodes stand outside the episodes' clusters.
std::string FlagNode(const std::string& episode, int f) {
  // A kept flag's id leaves the episode out, so that edges from different episodes meet at the
  // same node. A local flag 5 of e1 gives e1_f5.
  return f >= kLocalFlagCount ? "kept_f" + std::to_string(f) : episode + "_f" + std::to_string(f);
}

}  // namespace

std::string StoryGraphDot(const StoryFolder& story, const StoryNames& names) {
  std::string out = "digraph story {\n  rankdir=LR;\n  node [fontname=\"Helvetica\"];\n";
  std::map<int, std::string> kept;  // the kept flags drawn, by number, with their names
  std::string links;                // from each episode's end to the next one's start
  // Stops at the shorter of the two lists, so both indexes hold even when names and tables differ
  // in length.
  for (std::size_t e = 0; e < story.episodes.size() && e < names.episodes.size(); ++e) {
    const World& w = story.episodes[e].world;
    const EpisodeNames& n = names.episodes[e];
    const std::string id = "e" + std::to_string(e);
    out += "  subgraph cluster_" + id + " {\n    label=\"episode " + std::to_string(e) + "\";\n";
    std::set<int> persons;
    for (int p = 1; p <= kPersonCount; ++p) {
      if (w.persons[p - 1] != PersonRecord{}) persons.insert(p);
    }
    // A person listed in zone 6 gets a node even when its record is blank.
    for (std::uint8_t p : w.zones[6].zoneItems) {
      if (p >= 1 && p <= kPersonCount) persons.insert(p);
    }
    std::string edges;
    std::set<int> objects;
    for (int z = kFirstObjectZone; z < kZoneCount; ++z) {
      if (w.zones[static_cast<std::size_t>(z)] != ZoneRecord{}) objects.insert(z);
    }
    bool ends = false;
    std::set<int> local_flags;
    auto state_node = [&](int s) { return id + "_s" + std::to_string(s); };
    // A flag's node, noted so that it is declared once.
    auto flag_node = [&](int f) {
      if (f >= kLocalFlagCount) {
        // Each use overwrites the entry, so a kept flag is shown under the name from the last
        // episode that draws it.
        kept[f] = n.flags[static_cast<std::size_t>(f)];
      } else {
        local_flags.insert(f);
      }
      return FlagNode(id, f);
    };
    for (int s = 0; s < kStateCount; ++s) {
      const StateRecord& r = w.states[s];
      // A blank record is an unused state: it gets no node and no edges of its own.
      if (r == StateRecord{}) continue;
      const std::string tested = Conditions(r.conditions, n);
      out += "    " + state_node(s) + " [shape=ellipse, label=\"" + Escape(n.states[s].name) +
             (tested.empty() ? "" : "\\nif " + Escape(tested)) + "\"];\n";
      // A state whose conditions fail shows its fail text and ends the talk there.
      if (!tested.empty()) {
        out += "    " + state_node(s) + "_fail [shape=note, label=\"" +
               Escape("fails: " + TextName(r.failText, n)) + "\"];\n";
        edges += "    " + state_node(s) + " -> " + state_node(s) + "_fail [label=\"" +
                 Escape("unless " + tested) + "\", style=dotted];\n";
      }
      // Objects: a state that makes one live, and one whose conditions ask it was looked at.
      const auto object_edges = [&](const std::array<std::uint8_t, 5>& conditions) {
        for (std::uint8_t f : conditions) {
          // Any byte that is not a looked flag lands outside the object zones here and draws
          // nothing.
          const int zone = f - kObjectLookedFlagOffset;
          if (zone >= kFirstObjectZone && zone < kZoneCount) {
            objects.insert(zone);
            edges += "    " + id + "_o" + std::to_string(zone) + " -> " + state_node(s) +
                     " [label=\"looked\", style=dashed];\n";
          }
        }
      };
      object_edges(r.conditions);
      // Choices have no nodes, so what a choice asks is drawn to the state that offers it.
      for (const auto& conditions : r.choiceConditions) object_edges(conditions);
      // Where each flag is set or cleared, and which states and choices test it.
      for (const auto* conditions : {&r.conditions, &r.choiceConditions[0], &r.choiceConditions[1],
                                     &r.choiceConditions[2]}) {
        for (std::uint8_t f : *conditions) {
          if (PlainFlag(f)) {
            edges += "    " + flag_node(f) + " -> " + state_node(s) +
                     " [label=\"tested\", style=dotted];\n";
          }
        }
      }
      // A braced list holds its elements by value; std::cref keeps the effect arrays from being
      // copied into it.
      for (const auto& effects : {std::cref(r.effects), std::cref(r.choiceEffects[0]),
                                  std::cref(r.choiceEffects[1]), std::cref(r.choiceEffects[2])}) {
        for (std::uint8_t v : effects.get()) {
          // One effect byte holds both the flag and what is done to it: below kFirstClearingEffect
          // it sets flag v, from there on it clears v - kFirstClearingEffect. So
          // kFirstClearingEffect + 20 clears flag 20.
          const bool sets = v < kFirstClearingEffect;
          const int f = sets ? v : v - kFirstClearingEffect;
          if (v != 0 && PlainFlag(f)) {
            edges += "    " + state_node(s) + " -> " + flag_node(f) + " [label=\"" +
                     (sets ? "sets" : "clears") + "\", style=bold];\n";
          }
        }
      }
      for (const auto& effects : {std::cref(r.effects), std::cref(r.choiceEffects[0]),
                                  std::cref(r.choiceEffects[1]), std::cref(r.choiceEffects[2])}) {
        for (std::uint8_t v : effects.get()) {
          const int zone = v - kObjectLiveFlagOffset;
          // Only setting a live flag draws an edge; clearing one draws none, as PlainFlag refuses
          // it above too.
          if (v != 0 && v < kFirstClearingEffect && zone >= kFirstObjectZone && zone < kZoneCount) {
            objects.insert(zone);
            edges += "    " + state_node(s) + " -> " + id + "_o" + std::to_string(zone) +
                     " [label=\"+live\", style=dashed];\n";
          }
        }
      }
      for (int c = 0; c < 3; ++c) {
        const int t = r.choiceTexts[c];
        const std::string choice = t == 0 ? "next"
                                   : t <= static_cast<int>(n.texts.size())
                                       ? n.texts[t - 1].name
                                       : "text " + std::to_string(t);
        // The first pass draws the updates made when the choice's conditions hold, the second
        // those made when they fail.
        for (int failed = 0; failed < 2; ++failed) {
          const auto& updates = failed ? r.choiceUpdatesFailed[c] : r.choiceUpdatesMet[c];
          for (const PersonUpdate& u : updates) {
            if (u.person < 1 || u.person > kPersonCount) continue;
            persons.insert(u.person);
            std::string target;
            // kStepEnd is tested before the arithmetic below, which would otherwise count it as an
            // ordinary step.
            if (u.step == kStepEnd) {
              target = id + "_end";
              ends = true;
            } else if (u.step == 0) {
              target = id + "_p" + std::to_string(u.person);
            } else {
              // Steps count from 1 at the person's first state: with firstState 30, step 3 leads
              // to state 32. A sum past the state table draws no edge, though the person still
              // gets its node.
              const int next = w.persons[u.person - 1].firstState + u.step - 1;
              if (next >= kStateCount) continue;
              target = state_node(next);
            }
            const std::string holds = Conditions(r.choiceConditions[c], n);
            std::string label = Escape((failed ? "else: " : "") + choice);
            if (u.step == 0) label += " (silent)";
            // DOT's line break, between the choice and what it needs.
            if (!failed && !holds.empty()) label += "\\nif " + Escape(holds);
            edges += "    " + state_node(s) + " -> " + target + " [label=\"" + label + "\"" +
                     (failed ? ", style=dotted" : "") + "];\n";
          }
        }
      }
    }
    for (int p : persons) {
      out += "    " + id + "_p" + std::to_string(p) + " [shape=box, label=\"" +
             Escape(n.persons[p].name) + "\"];\n";
      // Person records are indexed from 0 but names by the person's number, hence p - 1 here and
      // plain p above.
      const int first = w.persons[p - 1].firstState;
      if (first < kStateCount && w.states[first] != StateRecord{}) {
        edges += "    " + id + "_p" + std::to_string(p) + " -> " + state_node(first) +
                 " [style=dashed, label=\"first\"];\n";
      }
    }
    for (int z : objects) {
      out += "    " + id + "_o" + std::to_string(z) + " [shape=component, label=\"" +
             Escape(n.zones[static_cast<std::size_t>(z)].name) + "\"];\n";
    }
    for (int f : local_flags) {
      out += "    " + FlagNode(id, f) + " [shape=diamond, label=\"" +
             Escape(n.flags[static_cast<std::size_t>(f)]) + "\"];\n";
    }
    // The episode begins with the persons its meet zone lists.
    out += "    " + id + "_start [shape=circle, label=\"episode " + std::to_string(e) +
           " begins\"];\n";
    for (std::uint8_t p : w.zones[kMeetZone].zoneItems) {
      if (p >= 1 && p <= kPersonCount) {
        edges += "    " + id + "_start -> " + id + "_p" + std::to_string(p) +
                 " [label=\"meet\", style=dashed];\n";
      }
    }
    if (ends) {
      out += "    " + id + "_end [shape=doublecircle, label=\"end of episode\"];\n";
      // The link needs a following episode in the story, and kLastEpisode never leads on.
      if (e + 1 < story.episodes.size() && e < kLastEpisode) {
        links += "  " + id + "_end -> e" + std::to_string(e + 1) +
                 "_start [label=\"next episode\", style=bold];\n";
      }
    }
    out += edges + "  }\n";
  }
  // Written once after all episodes, since several of them may share a kept flag. FlagNode ignores
  // the episode for these, so an empty one will do.
  for (const auto& [f, name] : kept) {
    out +=
        "  " + FlagNode("", f) + " [shape=diamond, label=\"" + Escape(name + " (kept)") + "\"];\n";
  }
  return out + links + "}\n";
}

}  // namespace pp::kit
