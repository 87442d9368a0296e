#include "midi/midiload/load_midi_file.h"

#include <cstdint>
#include <fstream>

#include "core/code/rounding.h"
#include "midi/midiload/midi_bytes.h"
#include "midi/midiload/track_writer.h"

namespace cantivo::midi::midiload {
namespace {

constexpr std::string_view kHeaderId = "MThd";
constexpr std::string_view kTrackId = "MTrk";
constexpr std::uint32_t kMinHeaderLength = 6;
constexpr int kFormat1 = 1;
constexpr int kQuartersTo32nds = 8;
// Beyond this a file makes no score: about 17 hours of 4/4 at 120 a minute.
constexpr double kMaxTrackTime32 = 1'000'000;
constexpr std::size_t kMaxTrackText = 4u << 20;

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;

struct Header {
  int trackCount = 0;
  int division = 0;  // ticks a quarter note
};

Header readHeader(MidiByteReader& in) {
  if (in.ReadText(kHeaderId.size()) != kHeaderId) throw MidiReadError("no MIDI file header");
  const std::uint32_t length = in.ReadBigEndian(4);
  if (length < kMinHeaderLength || length > in.remaining()) throw MidiReadError("bad header length");
  const std::size_t end = in.position() + length;
  const int format = static_cast<int>(in.ReadBigEndian(2));
  if (format != kFormat1) throw MidiReadError("not format 1");
  Header header;
  header.trackCount = static_cast<int>(in.ReadBigEndian(2));
  const std::uint32_t division = in.ReadBigEndian(2);
  // The high bit marks SMPTE time, which has no quarter note to count in.
  if (division == 0 || (division & 0x8000u) != 0) throw MidiReadError("no ticks per quarter");
  header.division = static_cast<int>(division);
  if (header.trackCount > kMaxImportTracks) throw MidiReadError("too many tracks");
  in.skip(end - in.position());
  return header;
}

// Moves to the body of the next track chunk, skipping chunks of other kinds; returns its end.
std::size_t nextTrackChunk(MidiByteReader& in) {
  for (;;) {
    const std::string id = in.ReadText(4);
    const std::uint32_t length = in.ReadBigEndian(4);
    if (length > in.remaining()) throw MidiReadError("chunk longer than the file");
    if (id == kTrackId) return in.position() + length;
    in.skip(length);
  }
}

// The event loop of one track, turning note events into the writer's pieces.
class TrackReader {
 public:
  TrackReader(MidiByteReader& in, const Header& header, const ImportOptions& options)
      : in_(in), header_(header), options_(options), writer_(options) {}

  void read(ImportTrack& track) {
    while (!in_.atLimit()) {
      const std::uint32_t delta = in_.ReadVarLen();
      ticks_ += delta;
      now32_ = static_cast<double>(ticks_) * kQuartersTo32nds / header_.division;
      if (now32_ > kMaxTrackTime32) throw MidiReadError("track too long");
      if (!event(delta, track)) break;
      if (writer_.text().size() > kMaxTrackText) throw MidiReadError("track text too long");
    }
    if (options_.ignoreRests) writeUntil(lastOff32_);
    track.text = writer_.takeText();
  }

 private:
  // False at the end of the track.
  bool event(std::uint32_t delta, ImportTrack& track) {
    std::uint8_t status = in_.PeekByte();
    if (status < 0x80) {
      if (running_ == 0) throw MidiReadError("data byte without a status");
      status = running_;
    } else {
      in_.ReadByte();
    }
    if (status == kMeta) {
      const std::uint8_t type = in_.ReadByte();
      const std::uint32_t length = in_.ReadVarLen();
      if (type == kMetaTrackName) {
        track.name = in_.ReadText(length);
        track.named = true;
      } else {
        in_.skip(length);
      }
      return type != kMetaEndOfTrack;
    }
    if (status == kSysEx || status == kSysExEscape) {
      in_.skip(in_.ReadVarLen());
      return true;
    }
    if (status >= 0xF0) throw MidiReadError("system message in a track");
    running_ = status;
    switch (status & 0xF0) {
      case 0x80:
      case 0x90: {
        const int note = in_.ReadByte() & 0x7F;
        const int velocity = in_.ReadByte() & 0x7F;
        if ((status & 0xF0) == 0x90 && velocity > 0) {
          ++track.notes;
          noteOn(delta, note);
        } else {
          noteOff(note);
        }
        break;
      }
      case 0xC0:
      case 0xD0: in_.skip(1); break;
      default: in_.skip(2); break;  // key pressure, controller, pitch bend
    }
    return true;
  }

  void noteOn(std::uint32_t delta, int note) {
    if (delta == 0 && lastWasOn_ && !options_.ignoreChords) {
      writer_.addChordMember(note);
      return;
    }
    // Whatever sounds now (or the rest) lasts until this note starts.
    writeUntil(now32_);
    writer_.currentNote = note;
    lastWasOn_ = true;
  }

  void noteOff(int note) {
    lastWasOn_ = false;
    lastOff32_ = now32_;
    if (options_.ignoreRests) return;
    // Only the sounding note ends here: the release of an overlapped note is not a rest.
    if (note != writer_.currentNote) return;
    writeUntil(now32_);
    writer_.currentNote = textcode::kRestNote;
  }

  // Writes the time since the last piece. Lengths are taken between onsets rounded from
  // the absolute time, so rounding never adds up along a track; triplets keep their exact length.
  void writeUntil(double end32) {
    const double length = end32 - written32_;
    if (length <= 0) return;
    if (isTripletLength(length)) {
      writer_.DurationToText(length);
    } else {
      writer_.DurationToText(textcode::roundHalfEven(end32) - textcode::roundHalfEven(written32_));
    }
    written32_ = end32;
  }

  MidiByteReader& in_;
  const Header& header_;
  const ImportOptions& options_;
  TrackWriter writer_;
  std::uint64_t ticks_ = 0;
  double now32_ = 0;
  double written32_ = 0;
  double lastOff32_ = 0;
  std::uint8_t running_ = 0;
  bool lastWasOn_ = false;
};

void clearTracks(ImportTracks& out) {
  for (ImportTrack& track : out.tracks) track = ImportTrack{};
  out.count = 0;
}

}  // namespace

bool ParseMidiBytes(std::string_view bytes, const ImportOptions& options, ImportTracks& out) {
  clearTracks(out);
  if (bytes.size() > kMaxMidiFileBytes) return false;
  try {
    MidiByteReader in(bytes);
    const Header header = readHeader(in);
    for (int i = 0; i < header.trackCount; ++i) {
      in.setLimit(nextTrackChunk(in));
      TrackReader(in, header, options).read(out.tracks[static_cast<std::size_t>(i)]);
      // Bytes after the end-of-track event belong to no event.
      in.skip(in.remaining());
      in.clearLimit();
    }
    out.count = header.trackCount;
    return true;
  } catch (const MidiReadError&) {
    clearTracks(out);
    return false;
  }
}

bool ParseMidiFile(const std::string& path, const ImportOptions& options, ImportTracks& out) {
  clearTracks(out);
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxMidiFileBytes) return false;
  file.seekg(0, std::ios::beg);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!file.read(bytes.data(), size)) return false;
  return ParseMidiBytes(bytes, options, out);
}

}  // namespace cantivo::midi::midiload
