// panelplay-desktop: the launcher with the desktop front end, which panelplay becomes for a
// window.
#include "app/desktop_run.h"
#include "launcher/launch.h"

int main(int argc, char** argv) {
  const pp::launcher::DesktopFrontEnd desktop = pp::app::RunDesktopPlan;
  return pp::launcher::Launch(argc, argv, &desktop);
}
