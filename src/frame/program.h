#pragma once
// The program-wide state: one plain struct per subsystem, each holding the named variables and
// tables its operations own, over the machine the program runs on. The operations are free
// functions taking Program&, grouped by folder.
#include "display/display_state.h"
#include "frame/frame_state.h"
#include "interaction/input_state.h"
#include "interaction/key_state.h"
#include "interaction/replay_state.h"
#include "interaction/text_state.h"
#include "music/music_state.h"
#include "pictures/picture_state.h"
#include "platform/machine.h"
#include "story/story_state.h"
#include "story/world_state.h"

namespace pp {

struct Program {
  explicit Program(platform::Machine& machine_) : machine(machine_) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Machine& machine;
  FrameState frame;         // entry, start-up, main loop
  WorldState world;         // world tables and flags
  StoryState story;         // state machine, episode change, checkpoint and saves
  PictureState pictures;    // picture banks, decoder, shown pictures
  DisplayState display;     // driver table, geometry, colours
  TextState text;           // text store, renderer, font
  InputState input;         // pointer, keyboard, joystick
  KeyState keys;            // key commands
  ReplayState replay;       // move recording and replay
  MusicState music;         // tune player
};

}  // namespace pp
