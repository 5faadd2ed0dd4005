#include "launcher/launch.h"

#include <csignal>
#include <exception>
#include <iostream>

#include "command_line/printable.h"
#include "format/adapters.h"
#include "headless/script_host.h"
#include "host/run_to_exit.h"
#include "launcher/desktop_handover.h"
#include "launcher/headless_run.h"
#include "launcher/options.h"
#include "words/translate.h"

namespace pp::launcher {
namespace {

// The status the engine's entry ends with when its two words are not the launcher's.
constexpr int kEngineRefusedWordsStatus = 1;

int Run(const CommandLine& command_line, const DesktopFrontEnd* desktop) {
  std::unique_ptr<RunPlan> plan = PlanRun(command_line, desktop != nullptr, std::cerr);
  if (!plan) return headless::kStatusRunnerFailure;
  platform::Machine machine(plan->machine);
  if (plan->desktop) return (*desktop)(*plan, machine);
  return RunHeadlessPlan(*plan, machine, std::cerr);
}

}  // namespace

int Launch(int argc, char** argv, const DesktopFrontEnd* desktop) {
  // A file-size quota then fails the write, which the save reports, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // The words from here on, --help included, in the language asked for (or the environment's).
  ChooseLanguage(LanguageOnCommandLine(argc, argv));
  int status = 0;
  const std::optional<CommandLine> command_line = ParseCommandLine(argc, argv, &status);
  if (!command_line) return status;
  // A language the program has no words in may still be one a story is translated into.
  if (const std::string& language = command_line->options.language;
      !language.empty() && !IsShippedLanguage(language)) {
    std::cerr << "panelplay: "
              << Tr("the program has no words in {1}; they are in English (it has {2})",
                    {language, ShippedLanguageList()})
              << "\n";
  }
  if (desktop == nullptr && !command_line->options.headless) HandOverToDesktop(argv);
  try {
    status = host::RunToExit([&] { return Run(*command_line, desktop); });
    if (command_line->engine_args && status == kEngineRefusedWordsStatus) {
      std::cerr << "panelplay: "
                << Tr("the engine refused the words after --: it takes the adapter letter ({1}) "
                      "and the launcher marker",
                      {JoinAdapterLetters(", ", Tr(" or "))})
                << "\n";
    }
    return status;
  } catch (const std::exception& e) {
    std::cerr << "panelplay: " << Printable(e.what()) << "\n";
    return headless::kStatusRunnerFailure;
  }
}

}  // namespace pp::launcher
