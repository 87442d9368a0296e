#pragma once

#include <QIcon>
#include <QStyle>

namespace cantivo::widgets {

// The standard picture sp, built from Qt's own images for the pictures the program shows, so it
// looks the same on every desktop and no icon theme is searched; any other picture, or one whose
// images are missing, is style's.
QIcon standardPicture(QStyle::StandardPixmap sp, const QStyle& style);

}  // namespace cantivo::widgets
