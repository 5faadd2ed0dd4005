#pragma once
// The names a file is written under before it takes its own: hidden, unique to the process that
// writes it, and known again by the next start, which removes those a dead process left.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pp::durable {

// ".NAME.PID-SERIAL.part": `serial` tells apart the files one process writes.
std::string TemporaryName(std::string_view name, unsigned serial);
// Whether a host name is one TemporaryName makes (for any name, by any process).
bool IsTemporaryName(std::string_view host_name);
// Whether it is one made for `name` (or a name `of` accepts), by a process no longer running.
bool IsStrayTemporaryOf(std::string_view host_name, std::string_view name);
bool IsStrayTemporary(std::string_view host_name, const std::function<bool(std::string_view)>& of);
// Removes the regular files of `folder` that are stray temporaries of `name`, or of the names
// `of` accepts (none of a running process, nothing that is not a regular file). Returns how
// many.
int RemoveStrayTemporaries(const std::filesystem::path& folder, std::string_view name);
int RemoveStrayTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view)>& of);

}  // namespace pp::durable
