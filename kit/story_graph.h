#pragma once
// The story as a Graphviz DOT graph: per episode, its persons, states and object zones, an edge
// from each person to its first state and from each state along every choice's person updates
// (labelled with the flags the choice needs), from a state with conditions to a note of what it
// shows when they fail, dashed edges from a state that makes an object live to it and from
// an object to the states that ask whether it was looked at, bold edges from a state to each flag
// it sets or clears and dotted ones from a flag to the states that test it (a kept flag is one
// node for the whole story), and from each episode's end to the next episode's start.
#include <string>

#include "kit/story_folder.h"
#include "kit/story_names.h"

namespace pp::kit {

// Node ids: e<E>_p<P> for persons, e<E>_s<S> for states (e<E>_s<S>_fail for where one fails),
// e<E>_o<Z> for object zones, e<E>_f<F> for local flags, kept_f<F> for kept flags, e<E>_start
// and e<E>_end for the episode's start and end.
// Choice edges carry the choice's text name (or "next" for a state without choices); the
// updates of failed conditions are dotted and begin with "else: ".
std::string StoryGraphDot(const StoryFolder& story, const StoryNames& names);

}  // namespace pp::kit
