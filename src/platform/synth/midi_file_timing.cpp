/*
 * Reads a standard MIDI file only far enough to learn its division, its set-tempo events and the
 * last tick of its longest track. It then converts between ticks and milliseconds along that tempo
 * map. parse walks each MTrk chunk with a bounds-checked Reader and follows running status so
 * events are skipped byte-exactly. A damaged track is cut short rather than failing the file. Both
 * conversions rely on the tempo list parse leaves: sorted, starting at tick 0, with no zero tempo.
 */
#include "platform/synth/midi_file_timing.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace cantivo::synth {

namespace {

// Bounds-checked reading of the file's bytes.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) : b_(bytes), at_(from), end_(to) {}
    bool done() const { return at_ >= end_; }
    bool byte(std::uint8_t& out) {
        if (at_ >= end_) return false;
        out = b_[at_++];
        return true;
    }
    bool peek(std::uint8_t& out) const {
        if (at_ >= end_) return false;
        out = b_[at_];
        return true;
    }
    // Seven bits a byte, the high bit set on all but the last, at most four bytes: 0x81 0x00 gives
    // 128. False when the bytes run out or the fourth still has its high bit set.
    bool varLen(std::uint32_t& out) {
        out = 0;
        for (int k = 0; k < 4; ++k) {
            std::uint8_t c = 0;
            if (!byte(c)) return false;
            out = out << 7 | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    bool skip(std::size_t n) {
        // Compared as n > end_ - at_ so a huge size cannot overflow at_ + n.
        if (n > end_ - at_) return false;
        at_ += n;
        return true;
    }
    std::size_t at() const { return at_; }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t at_, end_;
};

// Does no bounds check; each caller has checked that the bytes exist.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | b[at + static_cast<std::size_t>(k)];
    return v;
}

// Channel-message data bytes by the status's high nibble.
int dataBytes(std::uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    default: return 2;
    }
}

} // namespace

std::optional<MidiFileTiming> MidiFileTiming::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes);
}

std::optional<MidiFileTiming> MidiFileTiming::parse(const std::vector<std::uint8_t>& b)
{
    // Fewer than 14 bytes cannot hold the chunk header plus the header fields up to the division.
    if (b.size() < 14 || b[0] != 'M' || b[1] != 'T' || b[2] != 'h' || b[3] != 'd')
        return std::nullopt;
    const std::uint32_t headerLength = bigEndian(b, 4, 4);
    const std::uint32_t division = bigEndian(b, 12, 2);
    // A division with the top bit set is SMPTE time, which has no ticks per quarter. A zero
    // division would be divided by in every conversion.
    if (headerLength < 6 || division == 0 || (division & 0x8000))
        return std::nullopt;
    MidiFileTiming timing;
    timing.division_ = static_cast<int>(division);
    // The header chunk may be longer than six bytes; chunks follow after its declared length.
    std::size_t at = 8 + std::size_t(headerLength);
    while (at + 8 <= b.size()) {
        const std::uint32_t length = bigEndian(b, at + 4, 4);
        const bool track = b[at] == 'M' && b[at + 1] == 'T' && b[at + 2] == 'r' && b[at + 3] == 'k';
        // A chunk that claims more bytes than the file holds is read as far as the file goes.
        const std::size_t end = std::min(b.size(), at + 8 + std::size_t(length));
        if (track) {
            Reader r(b, at + 8, end);
            std::int64_t tick = 0;
            std::uint8_t running = 0;
            while (!r.done()) {
                std::uint32_t delta = 0;
                if (!r.varLen(delta))
                    break;
                tick += delta;
                std::uint8_t status = 0;
                if (!r.peek(status))
                    break;
                // A byte without its high bit, where a status is expected, reuses the running
                // status and is left unread, so it is skipped as the first data byte. With no
                // running status yet, the track is given up.
                if (status & 0x80)
                    r.byte(status);
                else if (running)
                    status = running;
                else
                    break;
                if (status == 0xFF) {
                    std::uint8_t type = 0;
                    std::uint32_t size = 0;
                    if (!r.byte(type) || !r.varLen(size))
                        break;
                    // Set-tempo: three big-endian bytes of microseconds per quarter, recorded at
                    // the current tick.
                    if (type == 0x51 && size == 3 && r.at() + 3 <= end)
                        timing.tempos_.push_back({tick, bigEndian(b, r.at(), 3)});
                    if (!r.skip(size))
                        break;
                    // End of track stops reading the chunk even when its length claims more bytes.
                    if (type == 0x2F)
                        break;
                } else if (status == 0xF0 || status == 0xF7) {
                    std::uint32_t size = 0;
                    if (!r.varLen(size) || !r.skip(size))
                        break;
                } else if (status >= 0x80 && status < 0xF0) {
                    running = status;
                    if (!r.skip(std::size_t(dataBytes(status))))
                        break;
                } else {
                    break;
                }
            }
            // The file lasts as long as its longest track.
            timing.lengthTicks_ = std::max(timing.lengthTicks_, tick);
        }
        at = end;
        if (end == b.size())
            break;
    }
    // Stable, so changes at the same tick keep the order of the tracks. In the conversions the
    // later of them then governs, since the earlier spans zero ticks.
    std::stable_sort(timing.tempos_.begin(), timing.tempos_.end(),
                     [](const TempoChange& x, const TempoChange& y) { return x.tick < y.tick; });
    // A default TempoChange supplies 500000 microseconds per quarter from tick 0 until the first
    // tempo event.
    if (timing.tempos_.empty() || timing.tempos_.front().tick > 0)
        timing.tempos_.insert(timing.tempos_.begin(), TempoChange{});
    // A zero tempo would make msPerTick zero, and msToTicks divides by it.
    for (auto& t : timing.tempos_)
        if (t.microsPerQuarter == 0)
            t.microsPerQuarter = 1;
    return timing;
}

// Sums each tempo segment up to ticks. With division 480 and 500000 per quarter, 960 ticks give
// 960 * 500000 / 480 / 1000 = 1000 ms. Zero or negative ticks give 0.
double MidiFileTiming::ticksToMs(std::int64_t ticks) const
{
    double ms = 0;
    for (std::size_t k = 0; k < tempos_.size(); ++k) {
        const std::int64_t from = tempos_[k].tick;
        if (ticks <= from)
            break;
        const std::int64_t to = k + 1 < tempos_.size() ? std::min(ticks, tempos_[k + 1].tick) : ticks;
        ms += double(to - from) * tempos_[k].microsPerQuarter / division_ / 1000.0;
    }
    return ms;
}

// Walks the segments, subtracting each one's milliseconds until the rest falls inside one. The
// last segment has no end, so times past the file extrapolate at the last tempo. With division 480
// and 500000, 1000 ms gives 1000 / 1.0417 ≈ 960 ticks.
std::int64_t MidiFileTiming::msToTicks(double ms) const
{
    if (ms <= 0)
        return 0;
    double left = ms;
    for (std::size_t k = 0; k < tempos_.size(); ++k) {
        const double msPerTick = tempos_[k].microsPerQuarter / double(division_) / 1000.0;
        const bool last = k + 1 == tempos_.size();
        const double span = last ? left : double(tempos_[k + 1].tick - tempos_[k].tick) * msPerTick;
        if (last || left <= span)
            return tempos_[k].tick + std::int64_t(std::llround(left / msPerTick));
        left -= span;
    }
    // Reached only when there are no tempo entries, which parse never leaves.
    return lengthTicks_;
}

int MidiFileTiming::lengthMs() const
{
    // Rounded to the nearest millisecond.
    return int(std::llround(ticksToMs(lengthTicks_)));
}

} // namespace cantivo::synth
