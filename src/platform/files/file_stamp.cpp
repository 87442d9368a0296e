/*
 * Fills a FileStamp from one stat call on the path, following links, and joins seconds and
 * nanoseconds of the change time into one count.
 */
#include "platform/files/file_stamp.h"

#include <sys/stat.h>

#include <QFile>

namespace cantivo::platform {

FileStamp fileStamp(const QString& path) {
  struct stat st {};
  // Any stat failure, a missing file among them, gives the default stamp, whose exists is false.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
          std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace cantivo::platform
