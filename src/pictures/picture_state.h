#pragma once
// Picture bank, decoder and shown-picture state.
#include <cstdint>
#include <span>

namespace pp {

struct PictureState {
  std::span<std::uint8_t> ImageBank;  // heap block of 33000 bytes
  std::uint16_t LineBufferSegment = 0;
  std::span<std::uint8_t> LineBuffer;  // DOS block of LineBufferSize paragraphs
  std::uint16_t PictureWidth = 0;      // pixels
  std::uint16_t PictureHeight = 0;     // lines
  std::uint8_t ColourSet = 0;
  std::uint8_t StoryPicture = 0;
  std::uint16_t StoryPictureX = 0;
  std::uint16_t StoryPictureY = 0;
  std::uint8_t ShownPicture = 255;
};

}  // namespace pp
