/*
 * Reads note groups for playback through a PitchReader that keeps, per voice, the bar's
 * accidentals, a tie state and two tuplet flags. GetDiao walks one group, updating register,
 * accidentals, ties and tuplets and collecting chord notes. It returns the last pitch, with the
 * earlier chord notes as a prefix string. applyTieRule then turns a tied repeat into a hold and
 * moves the tie state on. reset clears everything for a play; beginRecord clears only the tuplets.
 */
#include "midi/events/get_diao.h"

#include <algorithm>

#include "core/code/char_classes.h"

namespace cantivo::midi {

namespace {

namespace ch = textcode::ch;

// Groups read at most this many characters.
constexpr std::size_t kMaxTokenChars = 256;
constexpr int kMiddleBase = 60;
constexpr std::array<int, 7> kDegreeSemitones = {0, 2, 4, 5, 7, 9, 11};

bool oneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Time tokens that sound as a rest. Bar repeats and multi-bar rests are rests of their length,
// so the note after them starts on time.
bool isSilentToken(char32_t c) {
    return c == U'o' || c == U'l' || c == ch::kLeftArrow || c == ch::kUpArrow || c == ch::kRightArrow ||
           c == ch::kBarRepeat || c == ch::kNu;
}

// Returns the index of the closing character after from, or the text's end if there is none, so
// the loop's ++i steps past it.
std::size_t skipTo(std::u32string_view text, std::size_t from, char32_t close) {
    const std::size_t at = text.find(close, from + 1);
    return at == std::u32string_view::npos ? text.size() : at;
}

}  // namespace

PitchReader::PitchReader() { reset(); }

void PitchReader::reset() {
    clearAccidentals();
    tie_.fill(kNoTie);
    beginRecord();
}

void PitchReader::beginRecord() {
    for (auto& open : tupletOpen_) open = {false, false};
}

void PitchReader::clearAccidentals() {
    for (std::size_t v = 0; v < accidentals_.size(); ++v) clearAccidentals(v);
}

void PitchReader::clearAccidentals(std::size_t voice) { accidentals_[voice].fill(0); }

int PitchReader::accidental(int voice, int writtenPitch) const {
    if (writtenPitch < 0 || writtenPitch >= kWrittenPitches) return 0;
    return accidentals_.at(static_cast<std::size_t>(voice))[static_cast<std::size_t>(writtenPitch)];
}

Diao PitchReader::GetDiao(std::u32string_view token, int voice) {
    Diao out;
    if (voice < 0 || voice >= kVoiceCount) return out;
    const auto v = static_cast<std::size_t>(voice);
    token = token.substr(0, std::min(token.size(), kMaxTokenChars));

    int base = kMiddleBase;
    bool pendingSet = false;
    int pending = 0;
    std::string chordList;
    std::size_t lastItem = 0;  // where the last item of the chord list starts
    bool endsOpenTie = false;

    for (std::size_t i = 0; i < token.size(); ++i) {
        const char32_t c = token[i];
        if (c == U'!') {
            // The spans "!...@" and "#...$" are skipped whole; "T" or theta also marks its tuplet
            // channel open before skipping to "Y".
            i = skipTo(token, i, U'@');
        } else if (c == U'#') {
            i = skipTo(token, i, U'$');
        } else if (c == U'T' || c == ch::kTheta) {
            tupletOpen_[v][c == U'T' ? 0 : 1] = true;
            i = skipTo(token, i, U'Y');
        } else if (c == U'8') {
            // A register prefix lasts only until the next degree, which resets the base to the
            // middle 60.
            base = 72;
        } else if (c == U'9') {
            base = 84;
        } else if (oneOf(c, U"(^)=m,.")) {
            base = 36;
        } else if (oneOf(c, U"*%&+vbn")) {
            base = 48;
        } else if (c == U'<') {
            pendingSet = true;
            pending = 1;
        } else if (c == U'>') {
            pendingSet = true;
            pending = -1;
        } else if (c == U'|') {
            pendingSet = true;
            pending = 0;
        } else if (c == U'0') {
            // A rest can be overwritten by a later degree, while silent tokens give a rest only if
            // nothing was read before them.
            out.pitch = Diao::kRest;
        } else if (c == U':') {
            // A dash ends the group at once as a hold, with no chord prefix.
            out.pitch = Diao::kHold;
            out.chordPrefix.clear();
            return out;
        } else if (isSilentToken(c)) {
            if (out.pitch == Diao::kNoNote) out.pitch = Diao::kRest;
        } else if (c == U'Q' || c == U'Z') {
            // A group that ends an open tie and opens the next ("VZ") is a middle piece of one
            // held note: the tie goes on.
            tie_[v] = endsOpenTie ? kTieOpen : kTieOpened;
        } else if (c == U'V' || c == U'R') {
            // The closer of an open tuplet on this channel ends the tuplet, not a tie.
            bool& tuplet = tupletOpen_[v][c == U'V' ? 0 : 1];
            if (tuplet) {
                tuplet = false;
            } else {
                // Kept for a "Q" or "Z" later in the same group.
                endsOpenTie = tie_[v] == kTieOpen;
                tie_[v] = kTieClosing;
            }
        } else if (textcode::isBarLine(c)) {
            clearAccidentals(v);
        } else if (c >= U'1' && c <= U'7') {
            // Example: "8<4" gives 72 + 5 = 77 and sets the sharp for written 77 in this voice, so
            // it sounds 78 plus the key offset; a later "84" in the bar sounds the same.
            const int written = base + kDegreeSemitones[static_cast<std::size_t>(c - U'1')];
            auto& memory = accidentals_[v][static_cast<std::size_t>(written)];
            if (pendingSet) memory = static_cast<std::int8_t>(pending);
            out.pitch = written + keyOffset_ + memory;
            // Each note is appended as "pitch,0;", and lastItem marks where the final one starts
            // so it can be cut off.
            lastItem = chordList.size();
            chordList += std::to_string(out.pitch);
            chordList += ",0;";
            pendingSet = false;
            base = kMiddleBase;
        }
    }
    // Example: with no key offset, a group reading 60 then 64 returns pitch 64 with prefix
    // "60,0;".
    out.chordPrefix = chordList.substr(0, lastItem);
    return out;
}

int PitchReader::applyTieRule(int pitch, int voice, int currentNote) {
    if (voice < 0 || voice >= kVoiceCount) return pitch;
    int& state = tie_[static_cast<std::size_t>(voice)];
    // Only an open or closing tie holds a repeated pitch; a tie opened in the group just read
    // holds nothing until the next call.
    if ((state == kTieOpen || state == kTieClosing) && pitch == currentNote) pitch = Diao::kHold;
    if (state == kTieClosing) {
        state = kNoTie;
    } else if (state == kTieOpened) {
        state = kTieOpen;
    }
    return pitch;
}

}  // namespace cantivo::midi
