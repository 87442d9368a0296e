#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::render::batch {

inline constexpr char kScoreFolder[] = "gp";
inline constexpr char kPictureFolder[] = "pic";
inline constexpr char kFlashFolder[] = "swf";
inline constexpr char kScriptFile[] = "CVEMF2SWF.jsfl";

// Every "from" in the part of path below root replaced by "to", letters compared without case;
// root itself stays as it is. Paths use "/".
QString replaceBelowRoot(const QString& root, const QString& path, const QString& from, const QString& to);

// The folder a score's pages go to: its path below root with every "gp" made "pic"
// (root/gp/a/gpx.txt -> root/pic/a/picx.txt).
QString pictureFolderFor(const QString& root, const QString& scoreFile);

// The files below folder, sub-folders first and each level in name order. Symbolic links are
// not followed and not listed, so the walk never leaves the folder nor runs in a loop.
QStringList filesBelow(const QString& folder);
// The folders below folder (itself first), each level in name order, sub-folders first, no links.
QStringList foldersBelow(const QString& folder);

// One line of the conversion script for a folder of n pictures: its path as a file URL and the
// same path with ".asp" removed and "pic" made "swf" below root. The paths enter the script as
// fully encoded file URLs, so no quote, backslash or line break can end a string.
QString jsflLine(const QString& root, const QString& folder, int n);

}  // namespace cantivo::render::batch
