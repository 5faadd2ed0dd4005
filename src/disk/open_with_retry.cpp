/*
 * Tries the open afresh on every pass, so a disk changed during Prompt is found by the next
 * attempt.
 */
#include "disk/open_with_retry.h"

#include "platform/program_exit.h"

namespace pp {

std::uint16_t OpenWithRetry(Program& p, const char* name) {
  for (;;) {
    const platform::DosResult result = p.machine.files.Open(name, platform::DosAccess::kRead);
    if (result.ok()) return result.value;
    if (p.disk.Prompt == nullptr) platform::Terminate(1);
    p.disk.Prompt(p);
  }
}

}  // namespace pp
