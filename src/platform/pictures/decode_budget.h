#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;
class QImageReader;

namespace cantivo::platform::pictures {

// A progressive JPEG is decoded in one pass over the whole picture for each of its scans, so
// its decoding time grows with scans times pixels. Encoders write about ten scans.
inline constexpr int kMaxJpegScans = 500;
// Scans times pixels a JPEG may cost: 25 scans of a 40-megapixel picture, under a second.
inline constexpr qint64 kMaxJpegScanPixels = 1'000'000'000;

// The start-of-scan markers of the JPEG stream on the device, counted from its start up to
// stopAfter (a count never below the stream's scans); the device keeps its position.
int countJpegScans(QIODevice& device, int stopAfter);

// Whether the picture the reader points at decodes within the budget; false, and why, for a
// JPEG of more scans, or scans times pixels, than it allows. Other formats decode in one pass.
bool withinDecodeBudget(QImageReader& reader, QString* reason = nullptr);

}  // namespace cantivo::platform::pictures
