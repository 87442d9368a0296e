/*
 * Turns the walk state's per-voice event lists into a format 1 standard MIDI file. nextItem parses
 * each voice's "note,steps;" list, and buildTrackChunk turns it into an MTrk chunk through
 * TrackBytes. TrackBytes puts a variable-length delta before each channel event. buildMidiFile
 * puts the header before the chunks of every channel, and WriteMidiFile writes the result through
 * writeFileWhole. Any failure gives an empty optional or false, with the reason in error.
 */
#include "midi/midifile/midi_file_writer.h"

#include <QFile>
#include <QString>

#include <charconv>
#include <limits>
#include <string_view>

#include "core/code/rounding.h"
#include "core/smf/var_len.h"
#include "platform/files/atomic_file.h"

namespace cantivo::midi {

namespace {

// The largest value the three data bytes of the tempo meta event hold.
constexpr std::uint32_t kMaxTempoValue = 0xFFFFFF;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kVelocity = 0x7F;

struct Item {
    int note = 0;
    std::int64_t steps = 0;
};

// The next "note,steps;" item from at; false at the end. A malformed item is read as far as its ";".
bool nextItem(std::string_view list, std::size_t& at, Item& item) {
    while (at < list.size()) {
        const std::size_t end = list.find(';', at);
        // The item runs to the next ';' or, without one, to the end of the list; at then moves
        // past that ';'.
        const std::string_view text = list.substr(at, end == std::string_view::npos ? list.size() - at : end - at);
        at = end == std::string_view::npos ? list.size() : end + 1;
        const std::size_t comma = text.find(',');
        // Items without a comma, with a number that does not parse or with negative steps are
        // skipped, and the loop tries the next. Only the leading digits of each number are read.
        if (comma == std::string_view::npos) continue;
        Item parsed;
        const auto a = std::from_chars(text.data(), text.data() + comma, parsed.note);
        const auto b = std::from_chars(text.data() + comma + 1, text.data() + text.size(), parsed.steps);
        if (a.ec != std::errc() || b.ec != std::errc() || parsed.steps < 0) continue;
        item = parsed;
        return true;
    }
    return false;
}

class TrackBytes {
public:
    explicit TrackBytes(int channel) : channel_(static_cast<std::uint8_t>(channel)) {}

    bool delta(std::int64_t ticks) {
        // A negative delta or one beyond smf::kMaxVarLen fails, and callers report it as too long.
        if (ticks < 0 || ticks > smf::kMaxVarLen) return false;
        return smf::appendVarLen(static_cast<std::uint32_t>(ticks), bytes_);
    }
    bool event(std::int64_t ticks, std::uint8_t status, int note, std::uint8_t velocity) {
        if (!delta(ticks)) return false;
        // The event kind in the high nibble, ORed with the channel; the note is cut to 7 bits.
        bytes_.push_back(static_cast<std::uint8_t>(status | channel_));
        bytes_.push_back(static_cast<std::uint8_t>(note & 0x7F));
        bytes_.push_back(velocity);
        return true;
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::uint8_t channel_;
    std::vector<std::uint8_t> bytes_;
};

// Only 1..127 sound; every other note value is a rest whose steps are added to the silence before
// the next note.
bool isNote(int note) { return note > 0 && note <= 127; }

}  // namespace

std::uint32_t tempoMicroseconds(int PlayTempo) {
    const int tempo = PlayTempo > 0 ? PlayTempo : kDefaultTempo;
    // Example: tempo 96 gives 120 / 96 × 500000 = 625000; tempo 120 gives 500000.
    const double micros = textcode::roundHalfEven(120.0 / tempo * 500000.0);
    if (micros < 1) return 1;
    if (micros > kMaxTempoValue) return kMaxTempoValue;
    return static_cast<std::uint32_t>(micros);
}

std::optional<std::vector<std::uint8_t>> buildTrackChunk(int channel, const std::string& events,
                                                         std::uint8_t program, int PlayTempo, std::string& error) {
    TrackBytes track(channel);
    auto& out = track.bytes();
    const std::uint32_t micros = tempoMicroseconds(PlayTempo);
    // A tempo meta event at delta 0 (FF 51, length 3), then a program change, also at delta 0.
    out.insert(out.end(), {0x00, 0xFF, 0x51, 0x03});
    smf::appendBigEndian(micros, 3, out);
    out.push_back(0x00);
    out.push_back(static_cast<std::uint8_t>(kProgramChange | channel));
    out.push_back(static_cast<std::uint8_t>(program & 0x7F));

    bool sounded = false;
    // lastNote and lastSteps describe the note started last; rest counts the rest steps since it
    // started.
    int lastNote = 0;
    std::int64_t lastSteps = 0;
    std::int64_t rest = 0;
    std::vector<int> pendingOffs;

    // The note-offs of a chord's earlier notes, then the last note's own, n_L steps after its start.
    auto closeLast = [&]() {
        // Example: "60,0;64,0;67,4;" starts 60, 64 and 67 at delta 0. On close, 60 stops after 4 ×
        // kTicksPerStep ticks, then 64 and 67 stop at delta 0.
        std::int64_t d = lastSteps * kTicksPerStep;
        for (int note : pendingOffs) {
            if (!track.event(d, kNoteOff, note, 0)) return false;
            d = 0;
        }
        pendingOffs.clear();
        return track.event(d, kNoteOff, lastNote, 0);
    };
    auto tooLong = [&] {
        error = "a note or rest is too long for a MIDI file";
        return std::nullopt;
    };

    std::size_t at = 0;
    Item item;
    while (nextItem(events, at, item)) {
        if (!isNote(item.note)) {
            rest += item.steps;
            continue;
        }
        // The previous note closes before the next one starts, unless it was a chord member of 0
        // steps whose note-off waits in pendingOffs.
        if (sounded && lastSteps > 0 && !closeLast()) return tooLong();
        // The note-on's delta is the rest gathered since the previous note ended, or since the
        // track started.
        if (!track.event(rest * kTicksPerStep, kNoteOn, item.note, kVelocity)) return tooLong();
        if (item.steps == 0) {
            if (pendingOffs.size() >= kMaxPendingChordNotes) {
                error = "a chord has more than " + std::to_string(kMaxPendingChordNotes) + " notes";
                return std::nullopt;
            }
            pendingOffs.push_back(item.note);
        }
        sounded = true;
        lastNote = item.note;
        lastSteps = item.steps;
        rest = 0;
    }
    if (sounded) {
        if (!closeLast()) return tooLong();
        // A trailing rest adds a further note-off of the last note at the rest's end, so the
        // end-of-track event falls after the rest.
        if (rest > 0 && !track.event(rest * kTicksPerStep, kNoteOff, lastNote, 0)) return tooLong();
    }
    out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});

    // The chunk length must fit its four-byte size field.
    if (out.size() > std::numeric_limits<std::uint32_t>::max()) return tooLong();
    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    smf::appendBigEndian(static_cast<std::uint32_t>(out.size()), 4, chunk);
    chunk.insert(chunk.end(), out.begin(), out.end());
    return chunk;
}

std::optional<std::vector<std::uint8_t>> buildMidiFile(const MidiWalkState& state, std::string& error) {
    // Header length 6, format 1, kChannelCount tracks and division 0x01E0, which is 480 ticks a
    // quarter and matches kTicksPerQuarter.
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kChannelCount, 0x01, 0xE0};
    for (int v = 0; v < kChannelCount; ++v) {
        auto chunk = buildTrackChunk(v, state.voices.list(v), state.VoiceProgram[static_cast<std::size_t>(v)],
                                     state.PlayTempo, error);
        if (!chunk) {
            // The track's reason gets its number from 1, as in "track 3: a chord has more than 50
            // notes".
            error = "track " + std::to_string(v + 1) + ": " + error;
            return std::nullopt;
        }
        file.insert(file.end(), chunk->begin(), chunk->end());
    }
    return file;
}

bool writeFileWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    QString why;
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (platform::writeFileAtomically(QString::fromStdString(path), data, &why)) return true;
    error = why.toStdString();
    return false;
}

bool WriteMidiFile(const std::string& path, const MidiWalkState& state, std::string& error) {
    const auto bytes = buildMidiFile(state, error);
    // The whole file is built before anything is written, so a build error writes nothing.
    return bytes && writeFileWhole(path, *bytes, error);
}

}  // namespace cantivo::midi
