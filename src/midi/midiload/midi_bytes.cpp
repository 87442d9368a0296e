/*
 * Reads a byte view with bounds checks. Every read passes need, or PeekByte's own check, against
 * limit_. setLimit narrows limit_ to a chunk's end and clearLimit widens it to the file's end.
 * Reads move pos_ forward, and a read past the limit throws MidiReadError.
 */
#include "midi/midiload/midi_bytes.h"

namespace cantivo::midi::midiload {

void MidiByteReader::setLimit(std::size_t end) {
  // A limit before the position would make remaining() wrap around.
  if (end > bytes_.size() || end < pos_) throw MidiReadError("chunk beyond the end of the file");
  limit_ = end;
}

void MidiByteReader::need(std::size_t n) const {
  // Comparing n with limit_ - pos_, after checking pos_ <= limit_, avoids both underflow and an
  // overflowing pos_ + n.
  if (pos_ > limit_ || n > limit_ - pos_) throw MidiReadError("read beyond the end");
}

std::uint8_t MidiByteReader::ReadByte(std::size_t step) {
  // With a step above 1, the whole step must lie within the limit, not only the byte read.
  need(step > 1 ? step : 1);
  const auto b = static_cast<std::uint8_t>(bytes_[pos_]);
  pos_ += step;
  return b;
}

std::uint8_t MidiByteReader::PeekByte(std::size_t offset) const {
  if (pos_ > limit_ || offset >= limit_ - pos_) throw MidiReadError("read beyond the end");
  return static_cast<std::uint8_t>(bytes_[pos_ + offset]);
}

std::uint32_t MidiByteReader::ReadVarLen() {
  constexpr int kMaxVarLenBytes = 4;
  std::uint32_t value = 0;
  for (int i = 0; i < kMaxVarLenBytes; ++i) {
    const std::uint8_t b = ReadByte();
    // Seven bits come from each byte, and a clear high bit ends the number: 0x81 0x00 gives (1 <<
    // 7) | 0 = 128.
    value = (value << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) return value;
  }
  throw MidiReadError("variable-length quantity longer than four bytes");
}

std::string MidiByteReader::ReadText(std::size_t n) {
  need(n);
  std::string text(bytes_.substr(pos_, n));
  pos_ += n;
  return text;
}

std::uint32_t MidiByteReader::ReadBigEndian(int byteCount) {
  std::uint32_t value = 0;
  for (int i = 0; i < byteCount; ++i) value = (value << 8) | ReadByte();
  return value;
}

void MidiByteReader::skip(std::size_t n) {
  need(n);
  pos_ += n;
}

}  // namespace cantivo::midi::midiload
