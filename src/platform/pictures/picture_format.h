#pragma once

#include <QByteArray>

namespace cantivo::platform::pictures {

// "bmp", "gif", "jpeg" or "png" by the signature the bytes start with; empty for anything else.
// A reader given it, with format detection off, loads no image plugin but the format's own;
// guessing from the content asks every installed plugin, each loaded for it.
QByteArray pictureFormatOf(const QByteArray& bytes);

}  // namespace cantivo::platform::pictures
