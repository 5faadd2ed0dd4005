#pragma once
// The tune player on the timer tick and the PC speaker.
#include "frame/program.h"

namespace pp {

void InstallMusicPlayer(Program& p);
void LoadTune(Program& p);
void MusicOn(Program& p);
void MusicOff(Program& p);
void RemoveMusicPlayer(Program& p);

}  // namespace pp
