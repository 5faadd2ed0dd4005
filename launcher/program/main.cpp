// panelplay: the launcher. Builds the emulated PC from the command line (and, for the desktop,
// the config file) and runs the engine on it headless (input script, snapshots, recorded
// sound), or hands a window's run over to panelplay-desktop.
#include "launcher/launch.h"

int main(int argc, char** argv) {
  return pp::launcher::Launch(argc, argv, nullptr);
}
