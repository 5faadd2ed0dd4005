#pragma once
// Where a write to a name the user gave lands: a link there (a settings file kept among one's
// own files, say) is followed to its target, which is written in its place while the link
// stays; a link someone else made is not followed.
#include <filesystem>
#include <optional>
#include <string>

namespace pp::durable {

// The name at the end of `path`'s links: `path` itself when it is no link. Only links owned by
// the user running the program, or by root, are followed (as the kernel's protected_symlinks
// does in shared folders). Nullopt with the reason in *error for a loop or a stranger's link.
std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path,
                                                std::string* error);

}  // namespace pp::durable
