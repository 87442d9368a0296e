#include "core/util/file_name.h"

#include <algorithm>

namespace cantivo::util {

QString FileNameFromPath(const QString& path) {
  // Stored paths may still use "\" while the file system uses "/".
  const qsizetype cut =
      std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return path.mid(cut + 1);
}

}  // namespace cantivo::util
