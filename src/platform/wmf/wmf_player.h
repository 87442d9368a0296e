#pragma once

#include <QByteArray>
#include <QImage>

namespace cantivo::platform::wmf {

// Longest side of a rendered picture in pixels; larger pictures are drawn scaled down.
inline constexpr int kMaxRenderedSide = 2048;

// True when the bytes start like a Windows metafile (placeable or plain header).
bool looksLikeWmf(const QByteArray& bytes);

// A player of our own rather than a general metafile library: gallery pictures use a handful of
// records, and a file that arrives inside a document is read with every length checked here.
//
// Plays a Windows metafile into a transparent image: pens, brushes, lines, polygons,
// rectangles, ellipses and stretched device-independent bitmaps; text and other records are
// skipped. The size comes from the placeable header at 96 dpi, else from the window extent.
// Every length is checked against the file; a damaged file gives a null image.
QImage renderWmf(const QByteArray& bytes);

}  // namespace cantivo::platform::wmf
