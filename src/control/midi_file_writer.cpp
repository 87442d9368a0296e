/*
 * Builds a one-track standard MIDI file in memory and hands it to an atomic file in one commit.
 * The calls go in order. OpenMidiFile creates the file and queues the header, and the Append
 * methods add events to track_. WriteTrackChunk queues track_ behind its chunk header, and
 * CloseMidiFile commits the queued bytes, or discards them when any write failed.
 */
#include "control/midi_file_writer.h"
#include "control/midi_values.h"

#include "core/smf/var_len.h"
#include "platform/synth/midi_out.h"

#include <limits>

namespace cantivo::control {

namespace {

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

} // namespace

bool PackVarLen(std::uint32_t value, std::vector<std::uint8_t>& out)
{
    return smf::appendVarLen(value, out);
}

MidiFileWriter::~MidiFileWriter() = default;

bool MidiFileWriter::write(const void* data, std::size_t size)
{
    // Writes only collect bytes in bytes_; nothing reaches disk before commit. A write while no
    // file is open marks the run failed.
    if (!file_.isOpen()) {
        failed_ = true;
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return true;
}

bool MidiFileWriter::OpenMidiFile(const std::string& path)
{
    // A second open without a close or discard is refused, so bytes of an earlier file are never
    // mixed in.
    if (file_.isOpen() || path.empty())
        return false;
    if (!file_.create(path))
        return false;
    path_ = path;
    bytes_.clear();
    track_.clear();
    failed_ = false;
    // The header says format 1 with one track and division 0x0180 = 384 ticks per quarter,
    // matching kTicksPerQuarter.
    static constexpr std::uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0x80};
    return write(header, sizeof header);
}

bool MidiFileWriter::AppendTimeSignature(int s1, int s2)
{
    if (s1 < 1 || s1 > 0xFF || s2 < 1 || (s2 & (s2 - 1)) != 0)
        return false;
    // The file stores the denominator as a power of two; e.g. s2 = 8 gives log2 = 3. The
    // power-of-two check above keeps this loop exact.
    int log2 = 0;
    while ((1 << log2) < s2)
        ++log2;
    // Twelve clocks per numerator unit, as a byte.
    const int clocks = s1 * 12 > 0xFF ? 0xFF : s1 * 12;
    track_.insert(track_.end(), {0x00, 0xFF, 0x58, 0x04, std::uint8_t(s1), std::uint8_t(log2),
                                 std::uint8_t(clocks), 0x0A});
    return true;
}

bool MidiFileWriter::AppendTempo(int speed)
{
    if (speed <= 0)
        return false;
    // The tempo meta event holds microseconds per quarter; e.g. speed 120 gives 500000. Speeds
    // above 60000000 give 0 and are refused.
    const std::uint32_t micros = 60000000u / std::uint32_t(speed);
    if (micros == 0 || micros > 0xFFFFFF)
        return false;
    track_.insert(track_.end(), {0x00, 0xFF, 0x51, 0x03, std::uint8_t(micros >> 16),
                                 std::uint8_t(micros >> 8), std::uint8_t(micros)});
    return true;
}

bool MidiFileWriter::AppendProgramChange(int tract, int program)
{
    if (!isFileChannel(tract) || !isDataByte(program))
        return false;
    track_.insert(track_.end(), {0x00, std::uint8_t(synth::kProgramChange + tract - 1), std::uint8_t(program)});
    return true;
}

bool MidiFileWriter::AppendNote(int tract, int pitch, int velocity, std::uint32_t lengthTicks)
{
    if (!isFileChannel(tract) || !isDataByte(pitch) || !isDataByte(velocity) || lengthTicks > kMaxVarLen)
        return false;
    // Each note is a note-on at delta 0, then its length as the delta before the note-off, so
    // notes follow one another without gaps.
    track_.insert(track_.end(), {0x00, std::uint8_t(synth::kNoteOn + tract - 1), std::uint8_t(pitch),
                                 std::uint8_t(velocity)});
    PackVarLen(lengthTicks, track_);
    track_.insert(track_.end(), {std::uint8_t(synth::kNoteOff + tract - 1), std::uint8_t(pitch), std::uint8_t(velocity)});
    return true;
}

void MidiFileWriter::AppendEndOfTrack()
{
    track_.insert(track_.end(), {0x00, 0xFF, 0x2F, 0x00});
}

bool MidiFileWriter::WriteTrackChunk()
{
    if (track_.size() > std::numeric_limits<std::uint32_t>::max()) {
        failed_ = true;
        return false;
    }
    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    appendBigEndian32(chunk, std::uint32_t(track_.size()));
    return write(chunk.data(), chunk.size()) && write(track_.data(), track_.size());
}

bool MidiFileWriter::CloseMidiFile()
{
    if (!file_.isOpen())
        return false;
    if (failed_) {
        file_.discard();
        return false;
    }
    const bool done = file_.commit(bytes_);
    bytes_.clear();
    return done;
}

void MidiFileWriter::Discard()
{
    file_.discard();
    bytes_.clear();
    path_.clear();
}

} // namespace cantivo::control
