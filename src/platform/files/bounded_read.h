#pragma once

#include <QByteArray>

class QIODevice;

namespace cantivo::platform {

// At most `limit` bytes from an open device, from where it stands. The buffer grows with what
// the device holds, not with the limit: a 40 KB file read with a limit of 8 MB takes 40 KB.
QByteArray readAtMost(QIODevice& device, qint64 limit);

}  // namespace cantivo::platform
