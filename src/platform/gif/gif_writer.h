#pragma once

#include <QImage>
#include <QString>

namespace cantivo::platform::gif {

// The most colours a GIF picture holds.
inline constexpr int kMaxColours = 256;

// Writes the picture as a GIF file: its colours reduced to at most 256 by median cut, no
// transparency. The file appears under its name only when it was written completely. False
// (with the reason) on any failure; nothing is left under the name then.
bool writeGif(const QImage& picture, const QString& path, QString* error = nullptr);

}  // namespace cantivo::platform::gif
