// The CGA: BIOS mode 6, 640 x 200 with one bit per screen pixel at B800h, even lines from offset 0
// and odd lines from 2000h. Colours reduce to black, white and their checkerboard.
#include "display/adapter_profile.h"
#include "display/one_bit_drawing.h"

namespace pp {

const AdapterProfile kCgaProfile = {
    .kind = AdapterKind::kCga,
    .video_segment = 0xB800,
    .text_screen_segment = 0xB800,
    .buffer_paragraphs = 2048,
    // The BIOS clears both line banks.
    .enter_graphics = &BiosMode<0x06>,
    .leave_graphics = &BiosMode<0x03>,
    .rows = {.line_bytes = 80, .banks = 2, .bank_bytes = 0x2000, .first_line = 0, .first_byte = 0},
    // BackBuffer keeps the screen's split: the even lines of the layout, then its odd lines.
    .back = {.line_bytes = 80, .banks = 2, .bank_stride = 0},
    .copy_out = CopyOut::kBankBlocks,
    .family = &kOneBitFamily,
    .cells = kOneBitCells,
};

}  // namespace pp
