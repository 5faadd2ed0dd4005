#include "words/catalogue_folder.h"

#include <filesystem>
#include <system_error>

namespace pp {

std::string CatalogueFolder() {
#ifdef __EMSCRIPTEN__
  // The page puts the compiled catalogues into its file system there (web/).
  return "/locale";
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // French is always shipped, so its catalogue tells a folder of ours from a system one of
  // other programs' catalogues.
  const auto ours = [](const fs::path& folder) {
    std::error_code exists_ec;
    return fs::is_regular_file(folder / "fr/LC_MESSAGES/panelplay.mo", exists_ec);
  };
  if (!ec) {
    // bin/panelplay and libexec/panelplay/panelplay-desktop, installed under one prefix.
    for (const char* up : {"../share/locale", "../../share/locale"}) {
      const fs::path folder = (self.parent_path() / up).lexically_normal();
      if (ours(folder)) return folder.string();
    }
  }
#ifdef PP_BUILD_LOCALE_DIR
  if (ours(PP_BUILD_LOCALE_DIR)) return PP_BUILD_LOCALE_DIR;
#endif
#ifdef PP_INSTALLED_LOCALE_DIR
  return PP_INSTALLED_LOCALE_DIR;
#else
  return "/usr/share/locale";
#endif
#endif
}

}  // namespace pp
