#pragma once

#include <QImage>
#include <QSize>

namespace cantivo::platform::pictures {

// Pixels of at least this many bytes get memory of their own (see largeImage).
inline constexpr qsizetype kLargeImageBytes = qsizetype(2) << 20;

// A new image, as QImage(size, format) makes it (pixels not yet set), whose pixels, when they take
// kLargeImageBytes or more, lie in a mapping of their own that asks the system for huge pages:
// the first fill of a page-sized image then faults in a few pages instead of one for every
// 4 KiB, which on some machines costs more than the drawing. Where the system refuses, the
// pixels come from an ordinary allocation.
QImage largeImage(QSize size, QImage::Format format);

}  // namespace cantivo::platform::pictures
