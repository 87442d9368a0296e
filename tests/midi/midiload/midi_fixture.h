/*
 * Builds a standard MIDI file in memory. track() opens an empty track chunk, and raw, on, off,
 * note, name, meta and end append delta-timed events to the last track opened, so a track must
 * exist before any event is added. bytes() writes the MThd header (length 6, then format, track
 * count and division, each two bytes big-endian) and then each track as an MTrk chunk with its
 * four-byte length.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace cantivo::midi::midiload::test {

// Builds standard MIDI files byte by byte.
class SmfBuilder {
 public:
  // The division is ticks per quarter and goes into the header's last two bytes.
  explicit SmfBuilder(int division = 480, int format = 1) : division_(division), format_(format) {}

  // Starts a new track chunk; events go into the last one.
  SmfBuilder& track() {
    tracks_.emplace_back();
    return *this;
  }
  // Bytes go out exactly as given, with no status check, so tests can write running status or
  // malformed events.
  SmfBuilder& raw(std::uint32_t delta, std::initializer_list<int> bytes) {
    varLen(delta);
    for (int b : bytes) tracks_.back().push_back(static_cast<char>(b));
    return *this;
  }
  SmfBuilder& on(std::uint32_t delta, int note, int velocity = 100, int channel = 0) {
    return raw(delta, {0x90 | channel, note, velocity});
  }
  SmfBuilder& off(std::uint32_t delta, int note, int channel = 0) {
    return raw(delta, {0x80 | channel, note, 64});
  }
  // A note that starts after `gap` ticks and lasts `length` ticks.
  SmfBuilder& note(int note, std::uint32_t length, std::uint32_t gap = 0) {
    // The gap is the note-on's delta and the length is the note-off's delta.
    return on(gap, note).off(length, note);
  }
  SmfBuilder& name(const std::string& text) { return meta(0, 0x03, text); }
  SmfBuilder& meta(std::uint32_t delta, int type, const std::string& data) {
    varLen(delta);
    tracks_.back().push_back(static_cast<char>(0xFF));
    tracks_.back().push_back(static_cast<char>(type));
    varLen(static_cast<std::uint32_t>(data.size()));
    tracks_.back() += data;
    return *this;
  }
  SmfBuilder& end(std::uint32_t delta = 0) { return meta(delta, 0x2F, ""); }

  // A non-negative headerTracks writes a count that differs from the chunks present; -1 writes the
  // real count.
  std::string bytes(int headerTracks = -1) const {
    std::string out = "MThd";
    be(out, 6, 4);
    be(out, static_cast<std::uint32_t>(format_), 2);
    be(out, static_cast<std::uint32_t>(headerTracks < 0 ? int(tracks_.size()) : headerTracks), 2);
    be(out, static_cast<std::uint32_t>(division_), 2);
    for (const std::string& t : tracks_) {
      out += "MTrk";
      be(out, static_cast<std::uint32_t>(t.size()), 4);
      out += t;
    }
    return out;
  }

  static void be(std::string& out, std::uint32_t v, int n) {
    // Writes the low n bytes, most significant first: be(out, 6, 4) gives 00 00 00 06.
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }

 private:
  // Seven bits go in each byte, and every byte but the last has its high bit set. The low group is
  // made first and the buffer is then written in reverse: 480 is 3 x 128 + 96, which gives 0x83
  // 0x60.
  void varLen(std::uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n > 0) tracks_.back().push_back(buf[--n]);
  }

  int division_;
  int format_;
  std::vector<std::string> tracks_;
};

}  // namespace cantivo::midi::midiload::test
