#pragma once

#include <QtGlobal>
#include <QtGui/qrgb.h>

namespace cantivo::render::draw {

// Windows RGB values keep red in the low byte (0x00BBGGRR); ARGB values keep alpha on top.

inline constexpr QRgb PackArgb(quint8 alpha, quint8 red, quint8 green, quint8 blue)
{
    return (QRgb(alpha) << 24) | (QRgb(red) << 16) | (QRgb(green) << 8) | QRgb(blue);
}

inline constexpr QRgb ColorToArgb(qint32 colour, quint8 alpha)
{
    const auto c = quint32(colour);
    return PackArgb(alpha, quint8(c & 0xff), quint8((c >> 8) & 0xff), quint8((c >> 16) & 0xff));
}

inline constexpr QRgb SetColorAlpha(QRgb argb, quint8 alpha)
{
    return (argb & 0x00ffffffu) | (QRgb(alpha) << 24);
}

// Every figure of the drawing layer is opaque.
inline constexpr quint8 kOpaque = 255;

}  // namespace cantivo::render::draw
