#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace cantivo::platform {

// Why a write failed, for the message the user gets.
enum class WriteFailure {
  kNone,
  kDiskFull,     // no room left (or past the file-size limit)
  kReadOnly,     // the file is read-only, or the file system is
  kHardLinked,   // the file has other names, which a replacement would part from it
  kNotRegular,   // a pipe, a device or a folder
  kOther,
};

// The one way every output reaches its file: either the earlier file or the complete new one
// is there at every moment. The bytes go to a scratch file beside the target (a hidden name
// that stays within the file system's name limit, listed in the process's scratch journal),
// every write and the flush are checked, the data reaches the disk, and only then the
// scratch file is renamed onto the target. A target reached through symbolic links is the
// file they lead to, and the links stay. Refused before anything is written: a target that
// is not a regular file, a read-only file, and a file with more than one name (hard links:
// a replacement would leave the other names on the old content, and writing in place is
// not atomic). The new file keeps the old one's permissions and owner. On failure the earlier
// file is kept and the scratch file is removed.
class AtomicFileTarget {
 public:
  // kNoWait is for files nothing reads after the machine stops (working copies, snapshots):
  // the rename still replaces the file whole if the process dies, without waiting for the disk.
  enum class Durability { kToDisk, kNoWait };
  explicit AtomicFileTarget(const QString& path, Durability durability = Durability::kToDisk);
  ~AtomicFileTarget();
  AtomicFileTarget(const AtomicFileTarget&) = delete;
  AtomicFileTarget& operator=(const AtomicFileTarget&) = delete;

  // The scratch file, for a writer that opens it by name (a printer, a picture writer);
  // empty when none could be made (see error()).
  const QString& scratchPath() const { return scratch_; }
  // The file that commit() replaces: the path with its symbolic links followed.
  const QString& targetPath() const { return target_; }
  // Appends to the scratch file.
  bool write(const char* data, qint64 size);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  // Checks that the scratch file reached the disk and renames it onto the target.
  bool commit(QString* error = nullptr);
  const QString& error() const { return error_; }
  WriteFailure failure() const { return failure_; }
  // Gives up without removing the scratch file, as a crash at this moment would.
  void abandon() { committed_ = true; }

 private:
  bool failWith(WriteFailure kind, const QString& why);
  bool failFromErrno(const QString& what);

  QString path_;
  QString target_;
  QByteArray targetName_;
  QString scratch_;
  QByteArray scratchName_;
  QString error_;
  WriteFailure failure_ = WriteFailure::kNone;
  Durability durability_;
  int fd_ = -1;
  bool committed_ = false;
};

// Writes a whole file through an AtomicFileTarget; false with the reason (and its kind).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         WriteFailure* failure = nullptr,
                         AtomicFileTarget::Durability durability = AtomicFileTarget::Durability::kToDisk);

// Copies what `source` holds from where it stands through an AtomicFileTarget.
bool copyFileAtomically(QIODevice& source, const QString& path, QString* error = nullptr,
                        WriteFailure* failure = nullptr);

// The kind of failure an errno stands for.
WriteFailure writeFailureOf(int errorNumber);

// A write past the process's file-size limit fails with an error (reported like a full disk)
// instead of ending the process. Each tool and the program call it at start.
void reportFileSizeLimitAsError();

}  // namespace cantivo::platform
