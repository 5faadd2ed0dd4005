#pragma once
// The program-wide state: one plain struct per subsystem, each holding the named variables and
// tables its operations own, over the machine the program runs on. The operations are free
// functions taking Program&, grouped by folder.
#include "platform/machine.h"
#include "program/disk_state.h"
#include "program/display_state.h"
#include "program/frame_state.h"
#include "program/input_state.h"
#include "program/key_state.h"
#include "program/music_state.h"
#include "program/narration_state.h"
#include "program/picture_state.h"
#include "program/replay_state.h"
#include "program/story_state.h"
#include "program/text_state.h"
#include "program/world_state.h"

namespace pp {

struct Program {
  explicit Program(platform::Machine& machine_) : machine(machine_) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Machine& machine;
  FrameState frame;          // entry, start-up, main loop
  WorldState world;          // world tables and flags
  StoryState story;          // state machine, episode change, checkpoint and saves
  PictureState pictures;     // picture banks, decoder, shown pictures
  DisplayState display;      // driver table, geometry, colours
  TextState text;            // text store, renderer, font
  InputState input;          // pointer, keyboard, joystick
  KeyState keys;             // key commands
  ReplayState replay;        // move recording and replay
  MusicState music;          // tune player
  NarrationState narration;  // the words told to the host beside the screen
  DiskState disk;            // what a failed open shows

  // Every part as `other` holds it: a program kept at a resume point, over the same machine,
  // put back (frame/entry.h's ResumeProgram). A part added above is added here.
  void AssignParts(const Program& other) {
    frame = other.frame;
    world = other.world;
    story = other.story;
    pictures = other.pictures;
    display = other.display;
    text = other.text;
    input = other.input;
    keys = other.keys;
    replay = other.replay;
    music = other.music;
    narration = other.narration;
    disk = other.disk;
  }
};

}  // namespace pp
