#pragma once

#include <cstddef>

namespace cantivo::platform::memory {

// The alignment and unit of a huge page on x86-64 and most 64-bit systems.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// How much the heap grows ahead at a start: the window's own objects take a few MiB.
inline constexpr std::size_t kStartHeapBytes = std::size_t(8) << 20;

// Grows the heap (the main thread's allocations) by `bytes` at once and asks the system for huge
// pages in it, so the first touch of that memory faults in a few 2 MiB pages instead of one for
// every 4 KiB; on some machines a fault costs more than the work that touches the page. Later
// growth keeps the same step. Only a hint: where the system refuses, the memory is as before.
// Call it first in main, before any other thread allocates. Returns the bytes asked for in huge
// pages, 0 when none.
std::size_t growHeapInHugePages(std::size_t bytes);

}  // namespace cantivo::platform::memory
