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

// The process id inside a temporary name of `name`, if it is one.
std::optional<long> WriterOf(std::string_view host_name, std::string_view name) {
  const std::string head = "." + std::string(name) + ".";
  if (!host_name.starts_with(head) || !host_name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view middle =
      host_name.substr(head.size(), host_name.size() - head.size() - kSuffix.size());
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  long pid = 0;
  const auto [end, error] = std::from_chars(middle.data(), middle.data() + dash, pid);
  if (error != std::errc() || end != middle.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

bool Running(long pid) {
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
  const std::optional<long> pid = WriterOf(host_name, name);
  return pid && !Running(*pid);
}

int RemoveStrayTemporaries(const std::filesystem::path& folder, std::string_view name) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path path = it->path();
    struct stat st {};
    if (!IsStrayTemporaryOf(path.filename().string(), name)) continue;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace pp::durable
