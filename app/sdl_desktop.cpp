#include "app/sdl_desktop.h"

#include <memory>
#include <string>
#include <utility>

#include "host/host.h"
#include "host/run_to_exit.h"
#include "words/translate.h"

namespace pp::app {
namespace {

constexpr int kStatusNoWindow = 2;

// Clears the machine's host when the run ends, however it ends.
struct HostBinding {
  platform::Machine& machine;
  HostBinding(platform::Machine& m, platform::HostHooks* hooks) : machine(m) {
    machine.SetHost(hooks);
  }
  ~HostBinding() { machine.SetHost(nullptr); }
  HostBinding(const HostBinding&) = delete;
  HostBinding& operator=(const HostBinding&) = delete;
};

}  // namespace

int RunDesktop(platform::Machine& machine, const DesktopOptions& options,
               const std::function<int()>& program, std::function<void()> on_close,
               std::ostream& log) {
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(options, std::move(on_close), log, &error);
  if (!host) {
    log << "panelplay: " << Tr("{1} (--headless runs without a window)", {error}) << "\n";
    return kStatusNoWindow;
  }
  if (options.session != nullptr) {
    // The session binds the window to the machine, and lets go however the run ends.
    struct Bound {
      session::Session& s;
      ~Bound() { s.Detach(); }
    } bound{*options.session};
    options.session->Attach(*host);
    return host::RunToExit(program);
  }
  host::HostDriver driver(*host);
  HostBinding binding(machine, &driver);
  return host::RunToExit(program);
}

}  // namespace pp::app
