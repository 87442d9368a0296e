/*
 * Turns a QImage into GIF bytes in memory and only then hands them to writeFileAtomically. The
 * pixels are split into three channel planes. exactPalette keeps the colours as they are when
 * there are at most 256; otherwise giflib's GifQuantizeBuffer reduces them, and refinePalette
 * replaces each entry with the rounded mean of its pixels. The palette is padded to a power of
 * two, and one full-frame image is written line by line through writeToDevice into a QBuffer.
 */
#include "platform/gif/gif_writer.h"

#include <QBuffer>

#include <gif_lib.h>

#include "platform/files/atomic_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace cantivo::platform::gif {
namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// giflib's output callback: UserData holds the QBuffer given to EGifOpen, and the returned count
// tells giflib how many bytes were taken.
int writeToDevice(GifFileType* file, const GifByteType* bytes, int length) {
  auto* out = static_cast<QBuffer*>(file->UserData);
  return int(out->write(reinterpret_cast<const char*>(bytes), length));
}

QString gifError(int code) {
  const char* text = GifErrorString(code);
  return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

// Deleter for the early returns, where the result of the close is not needed.
struct CloseGif {
  void operator()(GifFileType* file) const {
    int code = 0;
    EGifCloseFile(file, &code);
  }
};

struct FreeColourMap {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A picture of at most 256 colours keeps them exactly.
bool exactPalette(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                  const std::vector<GifByteType>& blue, std::vector<GifByteType>& indices,
                  std::vector<GifColorType>& colours, int& count) {
  // Maps a packed 0xRRGGBB value to its palette slot, handed out in order of first appearance:
  // black pixels followed by white ones give black slot 0 and white slot 1.
  std::unordered_map<std::uint32_t, GifByteType> index;
  for (size_t i = 0; i < red.size(); ++i) {
    const std::uint32_t rgb = std::uint32_t(red[i]) << 16 | std::uint32_t(green[i]) << 8 | blue[i];
    auto found = index.find(rgb);
    if (found == index.end()) {
      // The 257th distinct colour ends the exact attempt; indices is then overwritten by the
      // quantizer.
      if (index.size() == size_t(kMaxColours)) return false;
      found = index.emplace(rgb, GifByteType(index.size())).first;
      colours[found->second] = GifColorType{red[i], green[i], blue[i]};
    }
    indices[i] = found->second;
  }
  count = std::max(1, int(index.size()));
  return true;
}

// The median cut works on 5 bits a channel; each entry becomes the mean of the pixels it
// stands for, so white stays white and dark text stays dark.
void refinePalette(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                   const std::vector<GifByteType>& blue, const std::vector<GifByteType>& indices,
                   std::vector<GifColorType>& colours, int count) {
  std::vector<std::array<std::uint64_t, 4>> sums(size_t(count), {0, 0, 0, 0});
  for (size_t i = 0; i < indices.size(); ++i) {
    // Keeps sums from being indexed by a value outside the palette.
    if (indices[i] >= count) continue;
    auto& s = sums[indices[i]];
    s[0] += red[i];
    s[1] += green[i];
    s[2] += blue[i];
    ++s[3];
  }
  for (int k = 0; k < count; ++k) {
    const auto& s = sums[size_t(k)];
    if (s[3] == 0) continue;
    // Rounded mean: a channel sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. An entry that no pixel
    // uses keeps the quantizer's colour.
    colours[size_t(k)] = GifColorType{GifByteType((s[0] + s[3] / 2) / s[3]), GifByteType((s[1] + s[3] / 2) / s[3]),
                                      GifByteType((s[2] + s[3] / 2) / s[3])};
  }
}

}  // namespace

bool writeGif(const QImage& picture, const QString& path, QString* error) {
  if (picture.isNull()) return fail(error, QStringLiteral("no picture"));
  // RGB888 gives exactly three bytes per pixel in red, green, blue order, which the plane split
  // below relies on.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  const int width = rgb.width();
  const int height = rgb.height();
  // GIF stores width and height in 16 bits.
  if (width > 0xffff || height > 0xffff) return fail(error, QStringLiteral("the picture is too large for GIF"));

  const size_t pixels = size_t(width) * size_t(height);
  std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
  for (int y = 0; y < height; ++y) {
    const uchar* line = rgb.constScanLine(y);
    for (int x = 0; x < width; ++x) {
      const size_t at = size_t(y) * size_t(width) + size_t(x);
      red[at] = line[3 * x];
      green[at] = line[3 * x + 1];
      blue[at] = line[3 * x + 2];
    }
  }
  std::vector<GifColorType> colours(kMaxColours);
  int colourCount = kMaxColours;
  if (!exactPalette(red, green, blue, indices, colours, colourCount)) {
    // GifQuantizeBuffer reads this as the most colours wanted and sets it to how many it made.
    colourCount = kMaxColours;
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &colourCount, red.data(), green.data(),
                          blue.data(), indices.data(), colours.data()) == GIF_ERROR) {
      return fail(error, QStringLiteral("the colours could not be reduced"));
    }
    refinePalette(red, green, blue, indices, colours, colourCount);
  }
  // The colour table of a GIF has a power of two entries.
  int tableSize = 2;
  while (tableSize < colourCount) tableSize *= 2;
  // Example: 5 colours give a table of 8 (2, 4, 8), and 256 stay 256; the unused slots are filled
  // with black.
  std::unique_ptr<ColorMapObject, FreeColourMap> map(GifMakeMapObject(tableSize, nullptr));
  if (!map) return fail(error, QStringLiteral("out of memory"));
  for (int i = 0; i < tableSize; ++i) map->Colors[i] = i < colourCount ? colours[size_t(i)] : GifColorType{0, 0, 0};

  QBuffer out;
  out.open(QIODevice::WriteOnly);
  int code = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(EGifOpen(&out, writeToDevice, &code));
  if (!gif) return fail(error, gifError(code));
  // The map's bits per pixel serve as the colour resolution, and the global map covers the single
  // non-interlaced image that fills the whole screen.
  if (EGifPutScreenDesc(gif.get(), width, height, map->BitsPerPixel, 0, map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR) {
    return fail(error, gifError(gif->Error));
  }
  for (int y = 0; y < height; ++y) {
    if (EGifPutLine(gif.get(), indices.data() + size_t(y) * size_t(width), width) == GIF_ERROR) {
      return fail(error, gifError(gif->Error));
    }
  }
  // EGifCloseFile flushes the last data and frees the file whether or not it succeeds, so the
  // deleter gives it up first.
  GifFileType* raw = gif.release();
  if (EGifCloseFile(raw, &code) == GIF_ERROR) return fail(error, gifError(code));
  return platform::writeFileAtomically(path, out.data(), error);
}

}  // namespace cantivo::platform::gif
