/*
 * Gives large QImages a pixel buffer in an anonymous mapping of their own, aligned to a huge page
 * and marked MADV_HUGEPAGE. The image releases the mapping through unmap when its pixel data is
 * freed. Small images, sizes past int range and a failed mmap fall back to QImage's own
 * allocation.
 */
#include "platform/pictures/large_image.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

#include "platform/memory/huge_pages.h"

namespace cantivo::platform::pictures {
namespace {

using memory::kHugePage;

// Passed to QImage as cleanup info, so unmap knows which range to release.
struct Mapping {
  void* base;
  std::size_t length;
};

void unmap(void* info) {
  auto* mapping = static_cast<Mapping*>(info);
  munmap(mapping->base, mapping->length);
  delete mapping;
}

// `length` bytes at a huge-page boundary, or nullptr.
Mapping* mapAligned(std::size_t length) {
  // Reserving one huge page more than needed guarantees an aligned start inside the mapping with
  // length bytes after it.
  const std::size_t reserved = length + kHugePage;
  void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  // The head before the aligned start and the tail after aligned+length are unmapped, so exactly
  // length bytes stay mapped at base. unmap later releases that same range.
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + length;
  if (start + reserved > end) munmap(reinterpret_cast<void*>(end), start + reserved - end);
  void* base = reinterpret_cast<void*>(aligned);
  // Only a hint: without it the mapping still works, with small pages.
  madvise(base, length, MADV_HUGEPAGE);
  return new Mapping{base, length};
}

}  // namespace

QImage largeImage(QSize size, QImage::Format format) {
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  if (size.isEmpty() || depth <= 0 || format == QImage::Format_Invalid) return QImage(size, format);
  // Scan lines padded to 32 bits, as QImage pads its own.
  const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
  const qint64 bytes = bytesPerLine * size.height();
  if (bytes < kLargeImageBytes || bytes > std::numeric_limits<int>::max()) return QImage(size, format);
  // Rounds up to whole huge pages; the mask works only because kHugePage is a power of two.
  const std::size_t length = (std::size_t(bytes) + kHugePage - 1) & ~(kHugePage - 1);
  Mapping* mapping = mapAligned(length);
  if (!mapping) return QImage(size, format);
  // The image does not own the buffer; unmap runs with mapping when the image's data is released,
  // so mapping is not freed here.
  return QImage(static_cast<uchar*>(mapping->base), size.width(), size.height(), qsizetype(bytesPerLine),
                format, unmap, mapping);
}

}  // namespace cantivo::platform::pictures
