#pragma once

#include <QIcon>
#include <QImage>
#include <QProxyStyle>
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

// A style whose standard pictures are standardPicture's, each image read when first painted;
// all else is its base style's (the desktop's when none is given). Widgets make some pictures as
// they are made, the menu bar its extension button's, that most never paint.
class StandardPicturesStyle : public QProxyStyle {
 public:
  explicit StandardPicturesStyle(QStyle* base = nullptr) : QProxyStyle(base) {}
  QIcon standardIcon(StandardPixmap sp, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace cantivo::widgets
