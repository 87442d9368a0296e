#pragma once

#include <cstddef>

namespace cantivo::platform {

// The heap a start-up grows into. A start touches some thirty megabytes for the first time, much
// of it in pictures (the page, the skins); one page fault per 4 KiB page is a large part of the
// start where faults are dear (a virtual machine).

// The room main gives the heap: twice what a start of the program allocates.
inline constexpr std::size_t kStartHeapBytes = std::size_t(64) << 20;

// The most room reserveStartHeap gives.
inline constexpr std::size_t kLargestStartHeap = std::size_t(256) << 20;

// The largest block the heap gives from itself; a larger one gets a mapping of its own.
inline constexpr std::size_t kLargestHeapBlock = std::size_t(32) << 20;

// Gives the main heap `bytes` more room at its top, backed by transparent huge pages where the
// system has them, and keeps that much free at its top from then on. Blocks up to
// `kLargestHeapBlock` come from the heap, so the pictures of a start share its pages instead of
// each faulting in a fresh mapping. Called first thing in main, before any thread starts. False
// when the heap did not grow: none or more than `kLargestStartHeap` asked, no room, or an
// allocator of another kind (as under a sanitizer).
bool reserveStartHeap(std::size_t bytes);

}  // namespace cantivo::platform
