#include "platform/memory/start_heap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace cantivo::platform {
namespace {

#if !defined(__SANITIZE_ADDRESS__)
std::uintptr_t heapTop() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// What /proc/self/smaps says of the mapping that holds `address`: its name ("[heap]") and its
// VmFlags line.
struct Mapping {
  std::string name;
  std::string flags;
};

Mapping mappingOf(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  Mapping found;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
      inside = address >= from && address < to;
      if (inside) found.name = line.substr(line.find_last_of(' ') + 1);
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      found.flags = line;
    }
  }
  return found;
}

bool hugePagesKnown() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

// Each case runs in a child process of its own: the heap's settings are the process's.
// The child's exit code names the first check that failed.
int reservedHeapChecks() {
  constexpr std::size_t kReserve = std::size_t(16) << 20;
  const std::uintptr_t before = heapTop();
  if (!reserveStartHeap(kReserve)) return 1;
  const std::uintptr_t top = heapTop();
  if (top < before + kReserve) return 2;
  // A picture-sized block comes from the reserve, not from a mapping of its own, and needs no
  // growth of the heap.
  auto* block = static_cast<char*>(std::malloc(std::size_t(8) << 20));
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  if (!block || mappingOf(at).name != "[heap]" || at + (std::size_t(8) << 20) > top) return 3;
  std::memset(block, 1, std::size_t(8) << 20);
  if (heapTop() != top) return 4;
  if (hugePagesKnown() && mappingOf(at + (std::size_t(4) << 20)).flags.find(" hg") == std::string::npos)
    return 5;
  // Freed, the room stays for the next picture.
  std::free(block);
  if (heapTop() < before + kReserve) return 6;
  // A block beyond the largest the heap gives gets its own mapping, outside the heap.
  auto* huge = static_cast<char*>(std::malloc(kLargestHeapBlock + (std::size_t(1) << 20)));
  const auto hugeAt = reinterpret_cast<std::uintptr_t>(huge);
  if (!huge || mappingOf(hugeAt).name == "[heap]") return 7;
  std::free(huge);
  return 0;
}

#endif

TEST(StartHeap, PicturesComeFromAReserveThatStaysWhenTheyAreFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator has no heap of this kind";
#else
  EXPECT_EXIT(std::_Exit(reservedHeapChecks()), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(StartHeap, NoReserveOfNothingOrOfMoreThanTheLargest) {
  EXPECT_EXIT(std::_Exit(!reserveStartHeap(0) && !reserveStartHeap(kLargestStartHeap + 1) &&
                                 !reserveStartHeap(std::size_t(2) << 30)
                             ? 0
                             : 1),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cantivo::platform
