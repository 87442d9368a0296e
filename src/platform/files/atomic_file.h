#pragma once

#include <QByteArray>
#include <QString>

namespace cantivo::platform {

// Writes a whole file so that it is either complete or not there: the bytes go to a scratch
// file beside the target, every write and the flush are checked, the data reaches the disk,
// and only then the scratch file replaces the target. On failure the earlier file is kept,
// no scratch file is left, and `error` says why. A name that holds something other than a
// regular file (a pipe, a device) is refused, never replaced.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A write past the process's file-size limit fails with an error (reported like a full disk)
// instead of ending the process. Each tool and the program call it at start.
void reportFileSizeLimitAsError();

// A file written by someone else (a printer, a picture writer) under a scratch name beside
// the target, put in place by commit() once it is complete. The scratch file is removed
// unless committed. A target that is not a regular file gets no scratch file (see error()).
class AtomicFileTarget {
 public:
  explicit AtomicFileTarget(const QString& path);
  ~AtomicFileTarget();
  AtomicFileTarget(const AtomicFileTarget&) = delete;
  AtomicFileTarget& operator=(const AtomicFileTarget&) = delete;

  // The scratch file to write (empty when none could be made; see error()).
  const QString& scratchPath() const { return scratch_; }
  // Checks that the scratch file reached the disk and renames it onto the target.
  bool commit(QString* error = nullptr);
  const QString& error() const { return error_; }

 private:
  QString path_;
  QString scratch_;
  QString error_;
  bool committed_ = false;
};

}  // namespace cantivo::platform
