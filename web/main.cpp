// The page's program: the engine on an emulated PC whose data folder is the built-in demo or
// the files the page fetched or the player chose (/data), whose save folder is the browser's
// storage (/save for the demo, a folder of its own for each other story), and whose front end is
// the page. Arguments: the adapter letter chosen on the page, "demo" for the built-in story or
// "folder" for /data, and the save folder when it is not /save.
#include <emscripten.h>

#include <string>
#include <vector>

#include "format/file_names.h"
#include "frame/entry.h"
#include "host/host.h"
#include "host/run_to_exit.h"
#include "platform/machine.h"
#include "program/program.h"
#include "session/session.h"
#include "slots/slot_game.h"
#include "web/browser.h"
#include "web/web_host.h"
#include "words/translate.h"

// Set by the build when it compiles the demo story in.
#ifndef PP_WEB_DEMO
#define PP_WEB_DEMO 0
#endif
#if PP_WEB_DEMO
#include "demo/demo_files.h"
#endif

namespace {

constexpr char kDataDir[] = "/data";
// The demo's saves; a story of the player's own keeps its saves in a folder of its own.
constexpr char kDemoSaveDir[] = "/save";

int Run(const std::string& adapter, bool demo, const std::string& save_dir) {
  pp::platform::MachineConfig config = pp::platform::DefaultMachineConfig();
  config.adapter =
      pp::platform::AdapterForLetter(adapter[0]).value_or(pp::platform::AdapterKind::kEga);
  config.data_dir = kDataDir;
  config.save_dir = save_dir;
#if PP_WEB_DEMO
  // The demo in the page's language where it has a translation, else as written.
  if (demo) config.data_files = pp::demo::DemoFilesIn(pp::CurrentLanguage());
  if (demo && !config.data_files) config.data_files = pp::demo::DemoFiles();
#else
  (void)demo;
#endif
  pp::platform::Machine machine(config);
  pp::web::WebHost host(save_dir);
  pp::Program program(machine);
  pp::session::Session session(program);
  session.Attach(host);
  host.SetSession(&session);
  host.SetProgram(&program);
  pp::web::browser::AttachHost(&host);
  const std::vector<std::string> args = {
      adapter, std::string(pp::kDefaultLauncherMarker.begin(), pp::kDefaultLauncherMarker.end())};
  const int status = pp::host::RunToExit([&]() -> int { pp::RunProgram(program, args); });
  host.CheckSaves();
  host.SetSession(nullptr);
  host.SetProgram(nullptr);
  pp::web::browser::AttachHost(nullptr);
  return status;
}

}  // namespace

// The page's input handlers call these while the program sleeps; `host` is what AttachHost gave.
extern "C" {

// The names of the files the first episode needs on the adapter with this letter, separated by
// spaces, for the page to check a story of the player's own before it plays it.
EMSCRIPTEN_KEEPALIVE const char* pp_web_start_files(int adapter) {
  static std::string names;
  names.clear();
  for (const std::string& name : pp::StartFileNames(static_cast<char>(adapter))) {
    names += (names.empty() ? "" : " ") + name;
  }
  return names.c_str();
}

// Whether this build holds the demo story.
EMSCRIPTEN_KEEPALIVE int pp_web_has_demo() {
  return PP_WEB_DEMO;
}

// The built-in demo's zones.txt, the names of its object zones for the page's buttons; empty
// when it has none. (A story of the player's own has its file among the others in /data.)
EMSCRIPTEN_KEEPALIVE const char* pp_web_demo_zone_names() {
  static std::string text;
#if PP_WEB_DEMO
  const auto files = pp::demo::DemoFiles();
  const auto it = files->find(pp::kZoneNamesFileName);
  text = it == files->end() ? "" : std::string(it->second.begin(), it->second.end());
#endif
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int pp_web_key_down(pp::web::WebHost* host, int key, int shift, int ctrl,
                                         int alt) {
  if (key < 0 || key > static_cast<int>(pp::host::Key::kZ)) return 0;
  pp::host::KeyEvent event{static_cast<pp::host::Key>(key), {shift != 0, ctrl != 0, alt != 0}};
  return host->KeyDown(event) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pp_web_text(pp::web::WebHost* host, int character) {
  return host->TextDown(static_cast<char32_t>(character)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pp_web_key_up(pp::web::WebHost* host) {
  host->KeyUp();
}

EMSCRIPTEN_KEEPALIVE void pp_web_gamepad(pp::web::WebHost* host, int connected, double x, double y,
                                         int button0, int button1) {
  host->SetGamepad(connected != 0, x, y, button0 != 0, button1 != 0);
}

EMSCRIPTEN_KEEPALIVE void pp_web_point(pp::web::WebHost* host, int row, int column, int click) {
  host->Point(row, column, click != 0);
}

EMSCRIPTEN_KEEPALIVE int pp_web_menu_save(pp::web::WebHost* host, int slot) {
  return host->MenuSave(slot) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pp_web_menu_load(pp::web::WebHost* host, int slot) {
  return host->MenuLoad(slot) ? 1 : 0;
}

// A slot of the host's save folder as the menu lists it: "PICTURE<tab>EPISODE<tab>DATE", the
// name of the picture kept beside it first, the episode empty when the slot holds no saved game.
EMSCRIPTEN_KEEPALIVE const char* pp_web_slot(pp::web::WebHost* host, int slot) {
  static std::string text;
  const pp::slots::SlotInfo info = pp::slots::ReadSlotGame(host->save_dir(), slot);
  text = pp::slots::ThumbnailName(slot) + '\t';
  if (info.used) text += std::to_string(info.episode) + '\t' + info.saved_at;
  return text.c_str();
}

// A prompt's answer (a session::Action and its slot) from the page's buttons.
EMSCRIPTEN_KEEPALIVE int pp_web_answer(pp::web::WebHost* host, int action, int slot) {
  return host->Answer(action, slot) ? 1 : 0;
}

// What a confirm at a cell would hit now, and the live zones' rectangles (web_host.h).
EMSCRIPTEN_KEEPALIVE int pp_web_zone_at(pp::web::WebHost* host, int row, int column) {
  return host->ZoneAt(row, column);
}

EMSCRIPTEN_KEEPALIVE const char* pp_web_live_zones(pp::web::WebHost* host) {
  static std::string text;
  text = host->LiveZoneRects();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int pp_web_pending_keys(pp::web::WebHost* host) {
  return static_cast<int>(host->PendingKeys());
}

}  // extern "C"

int main(int argc, char** argv) {
  // The program's messages in the page's language (the page sets LANG and gives the catalogue).
  pp::ChooseLanguage("");
  const std::string adapter = argc > 1 && argv[1][0] != '\0' ? argv[1] : "E";
  const bool demo = argc > 2 && std::string(argv[2]) == "demo";
  const std::string save_dir = argc > 3 && argv[3][0] != '\0' ? argv[3] : kDemoSaveDir;
  const int status = Run(adapter, demo, save_dir);
  pp::web::browser::ProgramEnded(status);
  return status;
}
