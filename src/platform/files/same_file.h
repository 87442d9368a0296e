#pragma once

#include <QByteArray>
#include <QString>

namespace cantivo::platform {

// True when both paths name one file: after resolving links, and as the file system compares
// names (the same device and inode, so a differently cased name on a case-folding file
// system and a hard link count too). Paths of files that do not exist compare as cleaned
// absolute paths.
bool sameFile(const QString& a, const QString& b);

// True when the open file fd is the file the name path (not followed when a link) names now:
// false once the name was removed or given to another file.
bool isNamedBy(int fd, const QByteArray& path);

}  // namespace cantivo::platform
