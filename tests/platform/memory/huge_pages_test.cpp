/*
 * Checks growHeapInHugePages against what the kernel reports. The size it returns must be whole
 * huge pages within kStartHeapBytes. Mappings below the current break that /proc/self/smaps flags
 * for huge pages must cover at least that size. The heap must then still serve many allocations.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory/huge_pages.h"

namespace cantivo::platform::memory {
namespace {

// Whether the system hands out huge pages to memory that asks for them.
bool hugePagesOnRequest() {
  // The active mode is the one in brackets; only always and madvise give huge pages to memory that
  // asks for them.
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(in, modes);
  return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

struct Area {
  std::uintptr_t from = 0;
  std::uintptr_t to = 0;
  std::string flags;
};

// The process's mappings with their VmFlags, from /proc/self/smaps.
std::vector<Area> areas() {
  std::ifstream in("/proc/self/smaps");
  std::vector<Area> out;
  std::string line;
  // A header line opens an area, and the VmFlags line that follows belongs to it. Other field
  // lines do not parse as two hex numbers joined by a dash and are skipped.
  while (std::getline(in, line)) {
    if (line.rfind("VmFlags:", 0) == 0) {
      if (!out.empty()) out.back().flags = line;
      continue;
    }
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') out.push_back({from, to, {}});
  }
  return out;
}

// The heap grows ahead in huge pages, and allocating, touching and freeing in it works after it.
TEST(HugePages, TheHeapGrowsAheadInHugePagesAndStillServes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator has no heap of the C library's";
#endif
  if (!hugePagesOnRequest()) GTEST_SKIP() << "no huge pages on request here";
  const std::size_t advised = growHeapInHugePages(kStartHeapBytes);
  ASSERT_GE(advised, kHugePage);
  EXPECT_LE(advised, kStartHeapBytes);
  EXPECT_EQ(advised % kHugePage, 0u);

  // sbrk(0) is the current end of the heap. Every area ending at or below it, heap or not, adds to
  // marked when its flags contain hg.
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::size_t marked = 0;
  for (const Area& a : areas())
    if (a.to <= top && a.flags.find(" hg") != std::string::npos) marked += a.to - a.from;
  EXPECT_GE(marked, advised) << "the heap's new part asks for huge pages";

  std::vector<std::unique_ptr<char[]>> blocks;
  // Block sizes run from 64 to 64 + 1999 * 7 = 14057 bytes, and each block is filled with the low
  // byte of its index.
  for (int i = 0; i < 2000; ++i) {
    blocks.emplace_back(new char[size_t(64 + i * 7)]);
    std::memset(blocks.back().get(), i & 0xFF, size_t(64 + i * 7));
  }
  // Every 97th block is read at offset i * 7, which always lies inside its 64 + i * 7 bytes.
  for (int i = 0; i < 2000; i += 97) EXPECT_EQ(blocks[size_t(i)][size_t(i * 7)], char(i & 0xFF)) << i;
}

}  // namespace
}  // namespace cantivo::platform::memory
