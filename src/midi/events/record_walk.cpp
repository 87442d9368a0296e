#include "midi/events/record_walk.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/code/rounding.h"
#include "render/layout/first_pass.h"
#include "render/layout/score_layout.h"
#include "render/layout/spreading.h"

namespace cantivo::midi {

namespace {

constexpr int kLowestNote = 36;
constexpr int kHighestNote = 95;

std::int16_t toInt16(double value) {
    const double r = textcode::roundHalfEven(value);
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

std::int32_t toInt32(double value) {
    const double r = textcode::roundHalfEven(value);
    return static_cast<std::int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Walks the slots of one voice line in step order.
class SlotCursor {
public:
    explicit SlotCursor(const layout::SlotList& slots) : slots_(slots.all()) {}
    const std::u32string* at(long step) {
        while (next_ < slots_.size() && slots_[next_].gridUnits < step) ++next_;
        if (next_ < slots_.size() && slots_[next_].gridUnits == step && !slots_[next_].text.empty())
            return &slots_[next_].text;
        return nullptr;
    }

private:
    const std::vector<layout::Slot>& slots_;
    std::size_t next_ = 0;
};

}  // namespace

bool RecordToMidiEvents(const WalkRecord& record, std::span<const layout::PageRecordView> following,
                        const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                        MidiWalkState& state) {
    if (!record.note || record.fields.bak == "BC") return false;

    layout::ScoreLineInput input;
    input.text = record.text;
    input.record = record.fields;
    input.settings = settings;
    input.following = following;
    layout::FirstPass pass = layout::runFirstPass(input, measurer);
    layout::spreadLine(pass);
    // A record the layout cannot lay out adds nothing; the walk goes on with the next one.
    if (pass.failed) return false;
    const std::vector<double> x = layout::gridStarts(pass);

    const int lines = static_cast<int>(std::min<std::size_t>(pass.lines.size(), kVoiceCount));
    std::vector<SlotCursor> slots;
    slots.reserve(static_cast<std::size_t>(lines));
    for (int v = 0; v < lines; ++v) slots.emplace_back(pass.lines[static_cast<std::size_t>(v)].slotList);

    VoiceEvents& voices = state.voices;
    PitchReader& pitch = state.pitch;
    pitch.beginRecord();
    // Every voice starts the record on a rest, so the silence before its first group is an item.
    std::array<int, kVoiceCount> current{};
    for (int v = 0; v < kVoiceCount; ++v) voices.setChordPrefix(v, {});

    const long last = std::max(0L, pass.endPosition - layout::kGridUnitsPerQuarter);
    const bool play = state.mode == PlayWalkMode::Play;
    if (play) state.cursor.reserve(state.cursor.size() + static_cast<std::size_t>(last) + 1);
    for (long t = 0; t <= last; ++t) {
        std::int16_t flag = 0;
        for (int v = 0; v < lines; ++v) {
            const std::u32string* text = slots[static_cast<std::size_t>(v)].at(t);
            if (!text) continue;
            flag = 1;
            int& note = current[static_cast<std::size_t>(v)];
            Diao read = pitch.GetDiao(*text, v);
            const int p = pitch.applyTieRule(read.pitch, v, note);
            if (p == Diao::kHold) continue;
            const bool sounds = p >= kLowestNote && p <= kHighestNote;
            // A pitch out of range does not sound: the voice's note goes on.
            if (!sounds && p != Diao::kNoNote && p != Diao::kRest) continue;
            voices.NoteOffHook(note, 0, v);
            if (sounds) {
                voices.NoteOnHook(p, 127, v);
                note = p;
                voices.setChordPrefix(v, std::move(read.chordPrefix));
            } else {
                note = p == Diao::kNoNote ? -1 : Diao::kRest;
                voices.setChordPrefix(v, {});
            }
        }
        if (t == last) {
            for (int v = 0; v < lines; ++v) {
                const int note = current[static_cast<std::size_t>(v)];
                if (note != -1 && voices.counter(v) > 0) voices.NoteOffHook(note, 0, v);
                // A chord closed here must not come back with the next record's first item.
                voices.setChordPrefix(v, {});
            }
        }
        if (play) {
            const double cursorX = static_cast<std::size_t>(t) < x.size() ? x[static_cast<std::size_t>(t)] : x.back();
            state.cursor.push_back({toInt32(cursorX), toInt32(record.fields.yTwips),
                                    toInt16(record.fields.bottomTwips), static_cast<std::int16_t>(record.page), flag});
        }
        // The record lasts `last` steps: its last step closes the notes and adds no time, so the
        // next record starts on the beat where this one ends.
        if (t < last) voices.TickAll();
    }
    return true;
}

}  // namespace cantivo::midi
