#include "platform/memory/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace cantivo::platform::memory {
namespace {

// The C library's own threshold above which a block gets a mapping of its own.
constexpr int kDefaultMmapThreshold = 128 * 1024;

std::uintptr_t alignDown(std::uintptr_t at) { return at & ~std::uintptr_t(kHugePage - 1); }
std::uintptr_t alignUp(std::uintptr_t at) { return alignDown(at + kHugePage - 1); }

}  // namespace

std::size_t growHeapInHugePages(std::size_t bytes) {
  if (bytes < kHugePage || bytes > std::size_t(INT_MAX / 2)) return 0;
  // Each extension of the heap adds `bytes` more; up to twice that stays when freed at its top.
  mallopt(M_TRIM_THRESHOLD, int(bytes * 2));
  mallopt(M_TOP_PAD, int(bytes));
  // A block as large as the step, taken from the heap rather than from a mapping of its own,
  // makes the heap grow now.
  mallopt(M_MMAP_THRESHOLD, int(bytes * 2));
  void* block = std::malloc(bytes);
  mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
  if (!block) return 0;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  std::free(block);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // The block must lie in the heap just below its top (not in a mapping, nor in another
  // allocator's memory).
  if (start >= top || top - start > 4 * bytes) return 0;
  const std::uintptr_t from = alignUp(start);
  const std::uintptr_t to = alignDown(top);
  if (to <= from) return 0;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return 0;
  return to - from;
}

}  // namespace cantivo::platform::memory
