#pragma once

#include <QString>

namespace cantivo::platform {

// A file this process still holds open although its name was removed (its folder deleted,
// say): a new read-only descriptor on it, or -1 when the process holds no such file.
int openRemovedFile(const QString& path);

}  // namespace cantivo::platform
