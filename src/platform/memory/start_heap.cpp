#include "platform/memory/start_heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define CANTIVO_START_HEAP 1
#endif

namespace cantivo::platform {

#ifdef CANTIVO_START_HEAP

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

std::uintptr_t heapTop() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}  // namespace

bool reserveStartHeap(std::size_t bytes) {
  // mallopt takes an int, and the trim threshold is twice the room.
  if (bytes == 0 || bytes > kLargestStartHeap) return false;
  // The heap grows by the pad each time it grows, and gives back only what is free beyond
  // twice the pad, so the room stays once made.
  if (!mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock)) || !mallopt(M_TOP_PAD, int(bytes)) ||
      !mallopt(M_TRIM_THRESHOLD, int(2 * bytes)))
    return false;
  const std::uintptr_t before = heapTop();
  // More than the heap has free at its top, so it grows by the pad now.
  void* volatile grow = std::malloc(kHugePage);
  std::free(grow);
  const std::uintptr_t after = heapTop();
  if (before == std::uintptr_t(-1) || after < before + bytes) return false;
  const std::uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1);
  // Without huge pages the room is still there, in small pages.
  if (after > first) madvise(reinterpret_cast<void*>(first), after - first, MADV_HUGEPAGE);
  return true;
}

#else

bool reserveStartHeap(std::size_t) { return false; }

#endif

}  // namespace cantivo::platform
