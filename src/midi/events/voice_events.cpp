/*
 * Builds per-voice text lists of notes and durations. TickAll advances each voice's step counter.
 * Closing an item writes the chord prefix, note and count, adds the count to the voice total and
 * restarts the counter; e.g. an empty prefix, note 60 and 80 steps give "60,80;".
 */
#include "midi/events/voice_events.h"

namespace cantivo::midi {

namespace {
bool isVoice(int voice) { return voice >= 0 && voice < kVoiceCount; }
}  // namespace

void VoiceEvents::ResetVoices() {
    for (auto& l : lists_) l.clear();
    for (auto& p : chordPrefix_) p.clear();
    counters_.fill(0);
    totals_.fill(0);
}

void VoiceEvents::ResetTickCounters() { counters_.fill(0); }

void VoiceEvents::TickAll() {
    for (auto& c : counters_) ++c;
}

void VoiceEvents::EndVoiceItem(int voice, int note) {
    if (!isVoice(voice)) return;
    const auto v = static_cast<std::size_t>(voice);
    // A counter of 0 writes nothing, so a second close at the same step adds no zero-length item.
    if (counters_[v] <= 0) return;
    std::string& list = lists_[v];
    list += chordPrefix_[v];
    list += std::to_string(note);
    list += ',';
    list += std::to_string(counters_[v]);
    list += ';';
    totals_[v] += counters_[v];
    counters_[v] = 0;
}

void VoiceEvents::NoteOffHook(int note, int velocity, int voice) {
    if (note >= 0) EndVoiceItem(voice, note);
}

void VoiceEvents::setChordPrefix(int voice, std::string prefix) {
    if (isVoice(voice)) chordPrefix_[static_cast<std::size_t>(voice)] = std::move(prefix);
}

}  // namespace cantivo::midi
