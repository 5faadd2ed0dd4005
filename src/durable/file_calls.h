#pragma once
// The host's file calls as every writer here needs them: whole transfers, and a folder's flush
// that tells a disk's fault from a file system that cannot flush folders.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace pp::durable {

// Every byte of `source`, a part at a time as the kernel takes them. Sets `failed` when the disk
// refused any; a full disk or a quota gives the bytes taken, any other fault nullopt.
std::optional<std::size_t> WriteAll(int fd, std::span<const std::uint8_t> source, bool& failed);
// Up to destination.size() bytes, fewer only at the end of the file; nullopt on a fault.
std::optional<std::size_t> ReadAll(int fd, std::span<std::uint8_t> destination);

// Makes the renames and removals made in `folder` last through a power cut. 0 when they do, or
// when the host cannot flush the folder at all (some file systems refuse it for folders, and a
// folder that may not be read cannot be opened to be flushed); the disk's error otherwise (EIO,
// or ENOSPC and EDQUOT from a file system that writes the folder out only now).
int SyncFolder(const std::filesystem::path& folder);

}  // namespace pp::durable
