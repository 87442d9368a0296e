#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cantivo::midi::midiload {

// A MIDI file that cannot be read as the importer needs it.
class MidiReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the bytes of a MIDI file. Every read is checked against the current limit (the end of
// the file, or of the chunk being read) and raises MidiReadError past it.
class MidiByteReader {
 public:
  explicit MidiByteReader(std::string_view bytes) : bytes_(bytes), limit_(bytes.size()) {}

  std::size_t position() const { return pos_; }
  std::size_t limit() const { return limit_; }
  std::size_t remaining() const { return limit_ - pos_; }
  bool atLimit() const { return pos_ >= limit_; }
  // Reads stop at `end` from now on; it may not lie beyond the file.
  void setLimit(std::size_t end);
  void clearLimit() { limit_ = bytes_.size(); }

  // The byte at the position; the position then moves on by `step`.
  std::uint8_t ReadByte(std::size_t step = 1);
  // The byte at position + offset, without moving.
  std::uint8_t PeekByte(std::size_t offset = 0) const;
  // A variable-length quantity of at most four bytes.
  std::uint32_t ReadVarLen();
  // n bytes as they stand (text in the system code page).
  std::string ReadText(std::size_t n);
  // A big-endian number of 2 or 4 bytes.
  std::uint32_t ReadBigEndian(int byteCount);
  void skip(std::size_t n);

 private:
  void need(std::size_t n) const;

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t limit_;
};

}  // namespace cantivo::midi::midiload
