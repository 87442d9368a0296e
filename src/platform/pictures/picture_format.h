#pragma once

#include <QByteArray>
#include <QImage>

class QImageReader;

namespace cantivo::platform::pictures {

// "bmp", "gif", "jpeg" or "png" by the signature the bytes start with; empty for anything else.
// A reader given it, with format detection off, loads no image plugin but the format's own;
// guessing from the content asks every installed plugin, each loaded for it.
QByteArray pictureFormatOf(const QByteArray& bytes);

// Has the reader read its device in the format the device's signature names, and tell any other
// format from the content (as setDecideFormatFromContent does), whatever the file's name says.
void readByContent(QImageReader& reader);

// The picture in the format the painter draws from without converting: RGB32 when opaque,
// ARGB32_Premultiplied when not. A picture in another format (a GIF's palette, a BMP's 24 bits)
// would be converted again at every paint, on threads started for it.
QImage paintReady(QImage picture);

}  // namespace cantivo::platform::pictures
