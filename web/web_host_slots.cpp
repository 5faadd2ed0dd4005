// The page's menu: saves and loads sent as the game's own keys, and the slot's picture kept once
// the game has written its saved game.
#include <string>
#include <system_error>

#include "slots/slot_info.h"
#include "web/browser.h"
#include "web/web_host.h"

namespace pp::web {
namespace {

// How long a menu save may take to reach the save folder before it is taken as failed.
constexpr double kMenuSaveMs = 3000;

// The slot file's size and time of writing; empty when there is none.
std::string SlotFileSignature(const std::filesystem::path& path) {
  std::error_code size_ec;
  std::error_code time_ec;
  const auto size = std::filesystem::file_size(path, size_ec);
  const auto written = std::filesystem::last_write_time(path, time_ec);
  if (size_ec || time_ec) return "";
  return std::to_string(static_cast<unsigned long long>(size)) + ':' +
         std::to_string(static_cast<long long>(written.time_since_epoch().count()));
}

char SlotDigit(int slot) {
  return static_cast<char>('0' + slot);
}

}  // namespace

void WebHost::TellGameWait() {
  const int bits = game_wait_ ? game_wait_() : 0;
  if (bits == told_wait_) return;
  told_wait_ = bits;
  browser::GameWait(bits);
}

bool WebHost::MenuSave(int slot) {
  if (slot < 0 || slot >= slots::kSlots || (told_wait_ & kWaitsForCommand) == 0) return false;
  if (!pending_.empty() || menu_save_) return false;
  menu_save_ = MenuSaving{slot, frame_, SlotFileSignature(save_dir_ / slots::SavedGameName(slot)),
                          browser::NowMs() + kMenuSaveMs};
  pending_.push_back(*host::MapText(U's'));
  pending_.push_back(*host::MapText(static_cast<char32_t>(SlotDigit(slot))));
  return true;
}

bool WebHost::MenuLoad(int slot) {
  if (slot < 0 || slot >= slots::kSlots || (told_wait_ & kLoadAllowed) == 0) return false;
  if (!pending_.empty()) return false;
  // c, the digit, and a key for the "loaded" text.
  for (const char32_t c : {U'c', static_cast<char32_t>(SlotDigit(slot)), U' '}) {
    pending_.push_back(*host::MapText(c));
  }
  return true;
}

void WebHost::FinishMenuSave(const platform::Machine& machine) {
  if (!menu_save_ || !pending_.empty() || !machine.console.Empty()) return;
  const std::string now = SlotFileSignature(save_dir_ / slots::SavedGameName(menu_save_->slot));
  if (!now.empty() && now != menu_save_->before) {
    const host::Frame picture = slots::MakeThumbnail(menu_save_->screen);
    std::vector<std::uint8_t> rgba;
    FrameToRgba(picture, &rgba);
    browser::KeepSlotPicture(slots::ThumbnailName(menu_save_->slot), rgba.data(), picture.width,
                             picture.height);
    pending_.push_back(*host::MapText(U' '));
    menu_save_.reset();
    return;
  }
  if (browser::NowMs() >= menu_save_->until_ms) menu_save_.reset();
}

}  // namespace pp::web
