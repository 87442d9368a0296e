#pragma once

#include <QString>
#include <QTemporaryDir>

namespace cantivo::platform {

// A folder of scratch files that belongs to one process: a unique name under `parent`, held
// (a lock on a file inside it) for as long as the object lives and removed with it. Folders
// of the same prefix whose holder has gone (a killed process) are removed when the next one
// is made, so a kill leaves nothing behind for long.
class ScratchFolder {
 public:
  ScratchFolder(const QString& parent, const QString& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool isValid() const { return lockFd_ >= 0; }
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  int lockFd_ = -1;
};

// The folder for scratch copies of the tools: the system's temporary folder.
QString temporaryFolder();

}  // namespace cantivo::platform
