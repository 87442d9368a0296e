#pragma once

#include <QIcon>
#include <QImage>
#include <QStyle>

namespace cantivo::widgets {

// The standard picture sp, built from Qt's own images for the pictures the program shows, so it
// looks the same on every desktop and no icon theme is searched; any other picture, or one whose
// images are missing, is style's.
QIcon standardPicture(QStyle::StandardPixmap sp, const QStyle& style);
// What the built-in picture sp paints into a square of side pixels at a pixel ratio of 1,
// centred in it, as an image any thread may make; a null image for a picture that is the
// style's or whose images are not of their sizes.
QImage standardPictureImage(QStyle::StandardPixmap sp, int side);

}  // namespace cantivo::widgets
