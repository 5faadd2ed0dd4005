/*
 * Turns an adapter's letter into its kind, or nothing when no adapter has that letter, and a kind
 * into a new display adapter that the caller owns.
 */
#include "platform/video_adapter.h"

#include "platform/cga.h"
#include "platform/ega.h"
#include "platform/hercules.h"
#include "platform/pc1512.h"
#include "platform/tandy.h"

namespace pp::platform {

std::optional<AdapterKind> AdapterForLetter(char letter) {
  if (const AdapterInfo* adapter = FindAdapter(letter)) return adapter->kind;
  return std::nullopt;
}

std::unique_ptr<VideoAdapter> MakeVideoAdapter(AdapterKind kind, AddressSpace& memory,
                                               PortBus& ports) {
  switch (kind) {
    case AdapterKind::kCga:
      return std::make_unique<Cga>(memory, ports);
    case AdapterKind::kPc1512:
      return std::make_unique<Pc1512>(memory, ports);
    case AdapterKind::kTandy:
      return std::make_unique<Tandy>(memory, ports);
    case AdapterKind::kHercules:
      return std::make_unique<Hercules>(memory, ports);
    case AdapterKind::kEga:
      break;
  }
  // The EGA's case breaks out to here, so a value that matches no case also gets an EGA and the
  // result is never null.
  return std::make_unique<Ega>(memory, ports);
}

}  // namespace pp::platform
