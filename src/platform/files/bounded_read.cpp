#include "platform/files/bounded_read.h"

#include <QIODevice>

#include <algorithm>
#include <utility>

namespace cantivo::platform {

QByteArray readAtMost(QIODevice& device, qint64 limit) {
  // What is known to be there, or a small piece at a time where nothing is known.
  constexpr qint64 kPiece = 64 * 1024;
  QByteArray bytes;
  while (bytes.size() < limit) {
    const qint64 want = std::min(limit - bytes.size(), std::max(device.bytesAvailable(), kPiece));
    QByteArray part = device.read(want);
    if (part.isEmpty()) break;
    if (bytes.isEmpty()) bytes = std::move(part);
    else bytes += part;
  }
  return bytes;
}

}  // namespace cantivo::platform
