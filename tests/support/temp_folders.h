#pragma once
// A story data folder and a save folder of the test's own under the system's temporary folder,
// removed afterwards, and the default machine's configuration over them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/machine.h"

namespace pp::testing {

class TempFolders {
 public:
  // The folder is named prefix-pid-serial, so that leftovers show which suite made them.
  explicit TempFolders(std::string_view prefix) {
    static int serial = 0;
    root =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(save());
  }
  ~TempFolders() { std::filesystem::remove_all(root); }
  TempFolders(const TempFolders&) = delete;
  TempFolders& operator=(const TempFolders&) = delete;

  std::filesystem::path data() const { return root / "data"; }
  std::filesystem::path save() const { return root / "save"; }

  // Writes a file into the data folder; false if it could not be written.
  bool Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(data() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out.good();
  }

  // The default machine over these folders, with or without a game port.
  platform::MachineConfig Config(bool game_port) const {
    platform::MachineConfig config = platform::DefaultMachineConfig();
    config.data_dir = data();
    config.save_dir = save();
    config.game_port_installed = game_port;
    return config;
  }

  std::filesystem::path root;
};

}  // namespace pp::testing
