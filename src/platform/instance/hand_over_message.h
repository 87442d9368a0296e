#pragma once

#include <QByteArray>
#include <QString>

namespace cantivo::platform {

// A hand-over is one frame: the magic "CVHO", the UTF-8 length as 4 bytes big-endian, then
// the UTF-8 text. Anything longer than this is refused by both sides.
inline constexpr int kMaxHandOverBytes = 32 * 1024;
inline constexpr int kHandOverHeaderBytes = 8;

QByteArray encodeHandOver(const QString& commandLine);

enum class FrameState { kIncomplete, kComplete, kInvalid };

// Reads a frame from the bytes received so far. kComplete sets *text; kInvalid means the
// sender is to be dropped (bad magic, length over the limit, bytes past the frame, bad UTF-8).
FrameState decodeHandOver(const QByteArray& bytes, QString* text);

}  // namespace cantivo::platform
