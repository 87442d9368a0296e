/*
 * Builds and checks the single frame that carries a command line from a later start to the running
 * instance.
 */
#include "platform/instance/hand_over_message.h"

#include <QStringDecoder>

namespace cantivo::platform {

namespace {
constexpr char kMagic[] = "CVHO";
}

QByteArray encodeHandOver(const QString& commandLine) {
  const QByteArray body = commandLine.toUtf8();
  // The length is written byte by byte, highest first: a 300-byte body gives 00 00 01 2C after the
  // magic.
  QByteArray frame(kMagic, 4);
  const quint32 n = static_cast<quint32>(body.size());
  frame.append(static_cast<char>((n >> 24) & 0xFF));
  frame.append(static_cast<char>((n >> 16) & 0xFF));
  frame.append(static_cast<char>((n >> 8) & 0xFF));
  frame.append(static_cast<char>(n & 0xFF));
  frame.append(body);
  return frame;
}

FrameState decodeHandOver(const QByteArray& bytes, QString* text) {
  const int magicSeen = std::min<int>(bytes.size(), 4);
  // Only the magic bytes received so far are compared, so a frame cut after "CV" is incomplete,
  // while one starting "CX" is refused at once.
  if (bytes.left(magicSeen) != QByteArray(kMagic, magicSeen)) return FrameState::kInvalid;
  if (bytes.size() < kHandOverHeaderBytes) return FrameState::kIncomplete;
  const auto byte = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(bytes[i])); };
  const quint32 n = (byte(4) << 24) | (byte(5) << 16) | (byte(6) << 8) | byte(7);
  if (n > static_cast<quint32>(kMaxHandOverBytes)) return FrameState::kInvalid;
  const qsizetype total = kHandOverHeaderBytes + static_cast<qsizetype>(n);
  // The total must match exactly: with a length of 256 the frame must be 264 bytes; fewer bytes
  // wait for more, and any extra byte is refused.
  if (bytes.size() < total) return FrameState::kIncomplete;
  if (bytes.size() > total) return FrameState::kInvalid;
  // Stateless, so hasError covers the whole body in one call, including a sequence cut off at its
  // end.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8(bytes.mid(kHandOverHeaderBytes));
  if (utf8.hasError() || decoded.contains(QChar(0))) return FrameState::kInvalid;
  if (text) *text = std::move(decoded);
  return FrameState::kComplete;
}

}  // namespace cantivo::platform
