/*
 * Makes temporary file names that carry their writer's process id, and removes those whose writer
 * is gone. TemporaryName builds a name and Parse takes it apart again, so the two must change
 * together. The removal lists a folder, and IsStrayTemporary decides on each entry by form, by
 * name and by whether the process still runs.
 */
#include "durable/temporary_name.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>

namespace pp::durable {
namespace {

constexpr std::string_view kSuffix = ".part";

struct Temporary {
  // A view into the string given to Parse, which must outlive it.
  std::string_view name;
  long pid = 0;
};

// The name and the writer's process id of a temporary name, if it is one.
std::optional<Temporary> Parse(std::string_view host_name) {
  if (!IsTemporaryName(host_name)) return std::nullopt;
  // Without the leading dot and the suffix, ".a.txt.123-4.part" leaves "a.txt.123-4".
  const std::string_view inner = host_name.substr(1, host_name.size() - 1 - kSuffix.size());
  // The last dot is the one sought because the name may hold dots itself: here it parts "a.txt"
  // from "123-4".
  const std::size_t dot = inner.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view writer = inner.substr(dot + 1);
  const std::size_t dash = writer.find('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  long pid = 0;
  const auto [end, error] = std::from_chars(writer.data(), writer.data() + dash, pid);
  // All characters before the dash must be digits of one number. Zero is refused because kill
  // would take it as the caller's process group.
  if (error != std::errc() || end != writer.data() + dash || pid <= 0) return std::nullopt;
  return Temporary{inner.substr(0, dot), pid};
}

bool Running(long pid) {
  // Signal 0 sends nothing and only tests for the process. EPERM means that it exists under
  // another user, so only ESRCH counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string TemporaryName(std::string_view name, unsigned serial) {
  return "." + std::string(name) + "." + std::to_string(::getpid()) + "-" + std::to_string(serial) +
         std::string(kSuffix);
}

bool IsTemporaryName(std::string_view host_name) {
  return host_name.size() > kSuffix.size() + 1 && host_name.front() == '.' &&
         host_name.ends_with(kSuffix);
}

bool IsStrayTemporaryOf(std::string_view host_name, std::string_view name) {
  return IsStrayTemporary(host_name, [&](std::string_view n) { return n == name; });
}

bool IsStrayTemporary(std::string_view host_name, const std::function<bool(std::string_view)>& of) {
  const std::optional<Temporary> temporary = Parse(host_name);
  // A process id in use again by another program makes the file look live, and it is kept.
  return temporary && of(temporary->name) && !Running(temporary->pid);
}

int RemoveStrayTemporaries(const std::filesystem::path& folder, std::string_view name) {
  return RemoveStrayTemporaries(folder, [&](std::string_view n) { return n == name; });
}

int RemoveStrayTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view)>& of) {
  int removed = 0;
  std::error_code ec;
  // With the error code nothing is thrown for a folder that cannot be listed: the loop ends and
  // the count so far is returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path path = it->path();
    struct stat st {};
    if (!IsStrayTemporary(path.filename().string(), of)) continue;
    // lstat does not follow links, so a link with such a name is left where it is.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace pp::durable
