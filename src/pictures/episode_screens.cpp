#include "pictures/episode_screens.h"

#include <optional>

#include "format/screen.h"
#include "interaction/pointer.h"
#include "pictures/picture_bank.h"
#include "pictures/picture_decoder.h"
#include "pictures/show_picture.h"

namespace pp {
namespace {

constexpr int kPresentationPortrait = 2;

// The drivers render these two pictures at a fixed size; one of another size is not rendered.
bool DecodeFixedSize(Program& p, std::uint16_t height) {
  return PictureDecoder(p, kDataAreaStart) && p.pictures.PictureWidth == kScreenWidth &&
         p.pictures.PictureHeight == height;
}

}  // namespace

void ShowPresentation(Program& p) {
  HidePointer(p);
  SelectColourSet(p);
  auto name = kPresentationBankName.With(0);
  LoadPictureBank(p, name.data());
  if (DecodeFixedSize(p, kTextWindowTop)) p.display.Driver.DrawPictureWindow(p);
  // The picture window now holds the new background, whatever picture was on it before.
  p.pictures.ShownPicture = kNothingShown;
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
  auto name = kTitleBankName.With(0);
  LoadPictureBank(p, name.data());
  if (DecodeFixedSize(p, kScreenLines)) {
    p.display.Driver.DrawFullScreenPicture(p);
    p.display.Driver.ShowFullScreen(p);
  }
}

}  // namespace pp
