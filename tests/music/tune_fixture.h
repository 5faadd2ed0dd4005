#pragma once
// A fresh machine whose timer-tick vector holds a stand-in for the BIOS handler, with the music
// player installed over it and ticks driven by machine time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "music/music_player.h"
#include "platform/machine.h"
#include "program/program.h"
#include "support/temp_folders.h"

namespace pp::testing {

using Bytes = std::vector<std::uint8_t>;

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() : machine_(folders_.Config(false)), p_(machine_) {
    machine_.clock.SetVector(platform::kTimerTickVector, bios_tick_);
    InstallMusicPlayer(p_);
  }

  // Puts the tune's code at the start of TuneBlock, as LoadTune would, and switches it on.
  void Play(const Bytes& code) {
    std::copy(code.begin(), code.end(), p_.music.TuneBlock.begin());
    MusicOn(p_);
  }
  // One timer tick falls due and is delivered.
  void Tick() {
    machine_.clock.Advance(platform::kTickCycles);
    machine_.clock.DeliveryPoint();
  }
  // The divisor the speaker sounds, 0 when it is silent.
  std::uint16_t Sounding() const {
    return machine_.pit.CurrentFrequency() > 0 ? machine_.pit.Channel2Divisor() : 0;
  }

  static void CountBiosTick(void* calls) { ++*static_cast<int*>(calls); }

  TempFolders folders_{"pp-music"};
  platform::Machine machine_;
  Program p_;
  int bios_ticks_ = 0;
  const platform::InterruptVector bios_tick_{&CountBiosTick, &bios_ticks_};
};

}  // namespace pp::testing
