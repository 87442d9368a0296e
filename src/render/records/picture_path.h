#pragma once

#include <QString>
#include <QStringView>

namespace cantivo::render::records {

// Why a picture reference names no file that may be read.
enum class PicturePathProblem {
    None,
    NotPicture,    // the line is no ">img" reference
    Empty,         // no path after the kind digit
    Escapes,       // ">img2"/">img3": absolute, "..", or a link that leads out of the folder
    NotAbsolute,   // ">img1": a full path is required
};

struct PictureReference {
    QString path;  // the file to read; empty unless problem is None
    PicturePathProblem problem = PicturePathProblem::None;
};

// Longest path a reference carries; the rest of the line is ignored.
inline constexpr qsizetype kMaxPictureReference = 256;

// The file a picture line names: ">img3" + a path inside the program folder's "wmf", ">img2"
// inside its "pic", any other kind digit a full path. Stored "\" separators of the two folder
// kinds read as "/". Documents come from outside, so the folder kinds never leave their folder.
PictureReference resolvePicturePath(QStringView line, const QString& programFolder);

}  // namespace cantivo::render::records
