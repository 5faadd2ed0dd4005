// The Tandy: BIOS mode 9, 320 x 200 in 16 colours at B800h, two pixels a byte and four line
// banks.
#include "display/adapter_profile.h"
#include "display/pointer_tables.h"

namespace pp {
namespace {

// One plane of 4-byte cell lines; the pointer's ring is in its own colour.
constexpr ScreenCells kCells = OnePlaneCells(4, kTandyPointerShape, kTandyPointerMask);
static_assert(FitsPointerCell(kCells));

}  // namespace

const AdapterProfile kTandyProfile = {
    .kind = AdapterKind::kTandy,
    .video_segment = 0xB800,
    .text_screen_segment = 0xB800,
    .buffer_paragraphs = 2048,
    // The BIOS clears the four banks and leaves the standard 16-colour palette.
    .enter_graphics = &BiosMode<0x09>,
    .leave_graphics = &BiosMode<0x03>,
    .rows = {.line_bytes = 160, .banks = 4, .bank_bytes = 0x2000, .first_line = 0, .first_byte = 0},
    // BackBuffer has the screen's layout, each line copied out to its own place.
    .back = {.line_bytes = 160, .banks = 4, .bank_stride = 0x2000},
    .copy_out = CopyOut::kLines,
    .family = &kPackedFamily,
    .cells = kCells,
};

}  // namespace pp
