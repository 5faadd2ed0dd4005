#pragma once
// The world file str<N>.dat, zero-run compressed, expanded straight into the four episode tables,
// and the effect bytes by which the story sets and clears flags.
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/world_file.h"
#include "program/program.h"

namespace pp {

// Loads the current episode's world file into the four tables. With keepPersons 1 PersonTable
// stays as it is and the file's 80 person bytes are passed over. Bytes of a table that the
// stream does not reach keep what they held.
void LoadWorld(Program& p, std::uint8_t keepPersons);
// Opens the current episode's world file (retrying at the disk-error prompt), reads up to 2000
// bytes of it into WorldBuffer and resets the expander.
void OpenWorldFile(Program& p);
// The next byte of the expanded stream; 0 once the bytes read are used up.
std::uint8_t NextWorldByte(Program& p);
// Fills destination with up to count expanded bytes, stopping where the stream ends. Bytes the
// destination has no room for are expanded and dropped, so the stream stays in step.
void ReadWorldBytes(Program& p, std::span<std::uint8_t> destination, std::size_t count);

// An effect byte: 0 nothing, 1 to 49 sets that flag, 50 to 255 clears flag v - 50.
void ApplyEffect(Program& p, std::uint8_t v);

}  // namespace pp
