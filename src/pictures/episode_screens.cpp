#include "pictures/episode_screens.h"

#include <optional>

#include "interaction/pointer.h"
#include "pictures/picture_bank.h"
#include "pictures/picture_decoder.h"
#include "pictures/show_picture.h"

namespace pp {
namespace {

constexpr int kPresentationPortrait = 2;
constexpr std::int16_t kTextWindowTop = 144;
constexpr std::uint16_t kScreenWidth = 320;
constexpr std::uint16_t kScreenHeight = 200;

// The drivers render these two pictures at a fixed size; one of another size is not rendered.
bool DecodeFixedSize(Program& p, std::uint16_t height) {
  return PictureDecoder(p, kDataAreaStart) && p.pictures.PictureWidth == kScreenWidth &&
         p.pictures.PictureHeight == height;
}

}  // namespace

void ShowPresentation(Program& p) {
  HidePointer(p);
  SelectColourSet(p);
  char name[] = "prese0.bin";
  LoadPictureBank(p, name);
  if (DecodeFixedSize(p, kTextWindowTop)) p.display.Driver.DrawPictureWindow(p);
  const std::optional<std::size_t> portrait = BankPictureAddress(p, kPresentationPortrait);
  const bool portrait_decoded = portrait && PictureDecoder(p, *portrait);
  p.display.Driver.ShowPictureWindow(p);
  if (portrait_decoded) DrawDecodedPicture(p, 0, kTextWindowTop);
  ResetPointer(p);
}

void ShowTitlePicture(Program& p) {
  // The title page is drawn in the colours of episode 1 but read from the bank of episode 0.
  p.story.EpisodeNumber = 1;
  SelectColourSet(p);
  p.story.EpisodeNumber = 0;
  char name[] = "garde0.bin";
  LoadPictureBank(p, name);
  if (DecodeFixedSize(p, kScreenHeight)) {
    p.display.Driver.DrawFullScreenPicture(p);
    p.display.Driver.ShowFullScreen(p);
  }
}

}  // namespace pp
