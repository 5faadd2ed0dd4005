#pragma once
// The tune player on the timer tick and the PC speaker.
#include "program/program.h"

namespace pp {

// Takes TuneBlock from DOS and hooks MusicTick at vector 1Ch. When the block can't be had: a
// beep (BEL to standard output) and the end of the program with the DOS error code.
void InstallMusicPlayer(Program& p);
// Loads music<EpisodeNumber>.bin into TuneBlock, at the disk-error prompt until it opens. Call
// only while the music is off.
void LoadTune(Program& p);
void MusicOn(Program& p);
// Silences the speaker and rewinds the tune to its first byte.
void MusicOff(Program& p);
// MusicOff, then puts back the 1Ch vector found at installation.
void RemoveMusicPlayer(Program& p);

// The 1Ch handler; its context is the Program.
void MusicTick(void* context);

}  // namespace pp
