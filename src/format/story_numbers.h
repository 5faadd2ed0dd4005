#pragma once
// The numbers by which a story's data speaks to the engine: zones and the command codes they
// give, the steps of a person, the episodes, the flags and effects, and where portraits go.
#include <array>
#include <cstdint>

#include "format/screen.h"

namespace pp {

// Zones 0 to 6 have fixed roles; 7 to 11 are object zones. A confirm on zone z gives command
// code z + 1, and 0 when no live zone was hit.
inline constexpr int kMeetZone = 6;
inline constexpr int kFirstObjectZone = 7;
inline constexpr int kObjectZoneCount = 5;
// The fixed zones' roles, by zone, as sources, tools and input scripts name them.
inline constexpr std::array<const char*, kFirstObjectZone> kZoneRoleNames = {
    "previous-choice", "next-choice", "previous-person", "next-person", "talk", "confirm", "meet"};
inline constexpr std::uint8_t kCommandNone = 0;
inline constexpr std::uint8_t kCommandPreviousChoice = 1;
inline constexpr std::uint8_t kCommandNextChoice = 2;
inline constexpr std::uint8_t kCommandPreviousPerson = 3;
inline constexpr std::uint8_t kCommandNextPerson = 4;
inline constexpr std::uint8_t kCommandTalk = 5;
inline constexpr std::uint8_t kCommandConfirmChoice = 6;
inline constexpr std::uint8_t kCommandMeet = kMeetZone + 1;
inline constexpr std::uint8_t kCommandFirstObject = kFirstObjectZone + 1;
inline constexpr std::uint8_t kCommandLastObject = kFirstObjectZone + kObjectZoneCount;

// A person's `step`: 0 has nothing to say, 1 on name states from `firstState`, 99 ends the
// episode at the next command.
inline constexpr std::uint8_t kStepSilent = 0;
inline constexpr std::uint8_t kStepEnd = 99;

// Seven episodes, 0 to 6, by the digit of their file names. In the last one, picture 13 drawn at
// the top left corner ends the story.
inline constexpr int kLastEpisode = 6;
inline constexpr int kFinalPicture = 13;

// Flags 0 to 19 are the episode's own, cleared at its start: flag 0 is set by the meet zone,
// flags 10 to 14 make object zones 7 to 11 live, flags 15 to 19 are set when one is hit, and
// 1 to 9 are the story's. Flags 20 on are kept from episode to episode.
inline constexpr int kMeetUsedFlag = 0;
inline constexpr int kLastFreeLocalFlag = 9;
inline constexpr int kObjectLiveFlagOffset = 3;    // flag zone + 3 makes zone live
inline constexpr int kObjectLookedFlagOffset = 8;  // flag zone + 8 is set on a hit
inline constexpr int kLocalFlagCount = 20;
// An effect byte: 0 nothing, 1 to 49 sets that flag, 50 to 255 clears flag v - 50.
inline constexpr std::uint8_t kFirstClearingEffect = 50;
inline constexpr int kLastSettableFlag = kFirstClearingEffect - 1;

// Portraits and zone pictures stand at the left of the text window, drawn at (6, 144), which
// the 8-pixel rounding of x puts at 8.
inline constexpr std::int16_t kPortraitX = 6;
inline constexpr std::int16_t kPortraitY = static_cast<std::int16_t>(kTextWindowTop);
inline constexpr int kPortraitDrawnX = 8;
inline constexpr int kPortraitMaxWidth = kScreenWidth - kPortraitDrawnX;
inline constexpr int kPortraitMaxLines = kTextWindowLines;

}  // namespace pp
