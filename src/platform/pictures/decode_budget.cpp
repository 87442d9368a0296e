/*
 * Guards picture loading against progressive JPEGs whose decoding time grows with scans times
 * pixels. withinDecodeBudget derives an allowed scan count from the picture's size. countJpegScans
 * then counts start-of-scan markers in the raw bytes, stopping just past that count.
 */
#include "platform/pictures/decode_budget.h"

#include <QIODevice>
#include <QImageReader>

namespace cantivo::platform::pictures {

int countJpegScans(QIODevice& device, int stopAfter) {
  // A sequential device cannot be rewound, so nothing is counted and the picture passes.
  if (!device.isOpen() || device.isSequential()) return 0;
  const qint64 kept = device.pos();
  if (!device.seek(0)) return 0;
  constexpr qint64 kChunk = 64 * 1024;
  int scans = 0;
  bool afterFf = false;
  // Reading stops once the count passes stopAfter. afterFf carries over between chunks, so a
  // marker split across a chunk boundary is still counted.
  while (scans <= stopAfter) {
    const QByteArray chunk = device.read(kChunk);
    if (chunk.isEmpty()) break;
    for (const char c : chunk) {
      const auto byte = static_cast<unsigned char>(c);
      if (afterFf && byte == 0xDA) ++scans;
      afterFf = byte == 0xFF;
    }
  }
  device.seek(kept);
  return scans;
}

bool withinDecodeBudget(QImageReader& reader, QString* reason) {
  if (reader.format().toLower() != "jpeg" || !reader.device()) return true;
  const QSize size = reader.size();
  const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
  // A 40,000,000-pixel picture gets 1,000,000,000 / 40,000,000 = 25 scans. An unknown size gets
  // kMaxJpegScans. The result is then kept between 1 and kMaxJpegScans.
  const qint64 byPixels = pixels > 0 ? kMaxJpegScanPixels / pixels : kMaxJpegScans;
  const int allowed = int(qMin<qint64>(kMaxJpegScans, qMax<qint64>(1, byPixels)));
  const int scans = countJpegScans(*reader.device(), allowed);
  if (scans <= allowed) return true;
  if (reason) {
    *reason = QStringLiteral("the picture has more than %1 scans and would take too long to decode").arg(allowed);
  }
  return false;
}

}  // namespace cantivo::platform::pictures
