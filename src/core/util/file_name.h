#pragma once

#include <QString>

namespace cantivo::util {

// The text after the last "\" or "/" of a path; the whole path when it has neither, and ""
// when it ends with one.
QString FileNameFromPath(const QString& path);

}  // namespace cantivo::util
