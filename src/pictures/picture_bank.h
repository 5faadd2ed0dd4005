#pragma once
// Picture banks: the bank file's layout in ImageBank, loading a bank, and the colour set.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "format/file_names.h"
#include "format/picture_bank.h"
#include "program/program.h"

namespace pp {

// ImageBank holds the bank file from its byte 5 on: PictureIndex, then the data area.

// Writes the episode digit into the bank name, opens that file (retrying at the disk-error prompt),
// throws away its 5 header bytes and reads up to 33000 bytes into ImageBank.
void LoadPictureBank(Program& p, char* name);

// ColourSet 0 in episodes 1, 3 and 6, 1 in every other.
void SelectColourSet(Program& p);

// The bytes the last LoadPictureBank read into ImageBank; every picture read stays inside them.
std::span<const std::uint8_t> LoadedBank(const Program& p);

// The address (ImageBank offset) of bank picture n, 1..128, or nothing when n is out of range or
// its PictureIndex entry was not loaded.
std::optional<std::size_t> BankPictureAddress(const Program& p, int n);

}  // namespace pp
