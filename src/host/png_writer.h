#pragma once
// PNG files of scanned-out frames: snapshots, screenshots and test goldens.
#include <filesystem>
#include <optional>
#include <string>

#include "durable/new_file.h"
#include "host/scan_out.h"

namespace pp::host {

// Writes a PNG: a palette of 1, 2, 4 or 8 bits a pixel when the frame has at most 256 colours,
// 8-bit RGB otherwise; on failure returns false and says why in *error (when not null). The file
// is written whole as `options` say (durable/new_file.h): flushed, replacing any older one.
bool WritePng(const std::filesystem::path& path, const Frame& frame, std::string* error,
              const durable::NewFileOptions& options = {});
// The same for colour numbers already packed (host/scan_out.h).
bool WritePng(const std::filesystem::path& path, const PackedFrame& frame, std::string* error,
              const durable::NewFileOptions& options = {});
// The screen the adapter shows (a snapshot): packed straight from video memory where it can be,
// written whole but not flushed, as an output of a run that a power cut costs nothing.
bool WriteScreenPng(const std::filesystem::path& path, const platform::VideoAdapter& adapter,
                    std::string* error);
// Reads any PNG as 8-bit RGB (alpha dropped); nullopt when the file is missing, not a regular
// file, larger than any frame's PNG, or not a PNG.
std::optional<Frame> ReadPng(const std::filesystem::path& path);

}  // namespace pp::host
