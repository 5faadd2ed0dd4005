#pragma once
// Tells AddressSanitizer of a switch between the front's stack and the engine's (CoreGame), so
// that it checks each stack as its own; nothing in a build without it.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PP_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PP_ASAN_FIBERS 1
#endif
#endif
#if defined(PP_ASAN_FIBERS)
#include <sanitizer/common_interface_defs.h>
#endif

namespace pp::libretro {

// Before a switch to the stack [bottom, bottom + size); `fake_stack` keeps the one left (null
// when it is left for good).
inline void StartSwitch(void** fake_stack, const void* bottom, std::size_t size) {
#if defined(PP_ASAN_FIBERS)
  __sanitizer_start_switch_fiber(fake_stack, bottom, size);
#else
  (void)fake_stack, (void)bottom, (void)size;
#endif
}

// After a switch, on the new stack: the stack switched from is given back in *bottom, *size.
inline void FinishSwitch(void* fake_stack, const void** bottom, std::size_t* size) {
#if defined(PP_ASAN_FIBERS)
  __sanitizer_finish_switch_fiber(fake_stack, bottom, size);
#else
  (void)fake_stack, (void)bottom, (void)size;
#endif
}

}  // namespace pp::libretro
