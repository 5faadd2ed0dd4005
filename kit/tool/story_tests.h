#pragma once
// panelplay-kit test: a story's own tests, the input scripts SRC/tests/*.txt, each played by
// panelplay headless on the sources from the title page with a save folder of its own. A script
// passes when the play ends or waits for a key with every expect: step held.
#include <filesystem>
#include <ostream>

namespace pp::kit::tool {

// Reports each script on out, as "tests/NAME.txt: passed" or "...: failed" and the run's
// messages; 0 when every one passed, 1 when any failed or there are none.
int RunStoryTests(const std::filesystem::path& source, std::ostream& out);

}  // namespace pp::kit::tool
