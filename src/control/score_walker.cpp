/*
 * Turns score text into note events one character at a time, passing each to a sink that can stop
 * the walk. Pitch, length, last length and tie state live in members. Most characters shift pitch,
 * set length, or open ties and tuplets, and each digit finishes a note through EmitNote, which
 * resets pitch and length. Within a tie, AccumulateTie holds lengths back so the tied notes come
 * out as one.
 */
#include "control/score_walker.h"

#include <algorithm>

namespace cantivo::control {

namespace {

constexpr int kDegreeOffsets[7] = {0, 2, 4, 5, 7, 9, 11};
// Keeps a pitch made of many octave marks from overflowing; it is out of range long before.
constexpr int kPitchLimit = 1 << 16;

} // namespace

ScoreWalker::ScoreWalker(int diao, int velocity, NoteSink sink)
    : diao_(diao), velocity_(velocity), sink_(std::move(sink)), pitch_(diao)
{
}

void ScoreWalker::changePitch(int delta)
{
    // pitch_ starts at diao_ for each note, and shifts add up until the digit; e.g. diao 0 with
    // "8" then "3" gives kMiddleC + 12 + 4.
    pitch_ = std::clamp(pitch_ + delta, -kPitchLimit, kPitchLimit);
}

std::size_t ScoreWalker::ExtendLength(std::string_view score, std::size_t position, Parts& length, Parts last)
{
    // Each further dot adds half of what the dot before it added.
    Parts dot = last;
    // For example, with last at 8 parts, ';' adds 4 and a second ';' adds 2, while ':' always adds
    // a quarter.
    while (position < score.size()) {
        const char c = score[position];
        if (c == ':') {
            length += kPartsPerQuarter;
        } else if (c == ';' || c == '\'') {
            dot /= 2;
            length += dot;
        } else {
            break;
        }
        ++position;
    }
    return position;
}

Parts ScoreWalker::AccumulateTie(Parts& accumulated, Parts length, TieState& state)
{
    switch (state) {
    case TieState::TieOpen:
        accumulated += length;
        return 0;
    // For example, after "Q", a note of 8 parts, then "V", then another note of 8 parts, the
    // walker emits one note of 16.
    case TieState::TieClosing:
        state = TieState::None;
        return accumulated + length;
    default:
        return length;
    }
}

bool ScoreWalker::EmitNote(int velocity, bool rest)
{
    bool go = true;
    if (length_ > 0) {
        NoteEvent event;
        event.pitch = rest ? diao_ + kMiddleC : pitch_;
        event.velocity = rest ? 0 : velocity;
        event.length = length_;
        event.rest = rest;
        go = sink_(event);
    }
    length_ = kPartsPerQuarter;
    pitch_ = diao_;
    return go;
}

bool ScoreWalker::walk(std::string_view score, const KeepRunning& keepRunning)
{
    std::size_t i = 0;
    while (i < score.size()) {
        if (!keepRunning())
            return false;
        const char c = score[i++];
        bool timed = true;   // the tuplet length applies after this character
        if (c >= '0' && c <= '7') {
            const bool rest = c == '0';
            changePitch(rest ? kMiddleC : kMiddleC + kDegreeOffsets[c - '1']);
            i = ExtendLength(score, i, length_, last_);
            length_ = AccumulateTie(tieLength_, length_, tie_);
            if (!EmitNote(velocity_, rest))
                return false;
            last_ = kPartsPerQuarter;
        } else {
            switch (c) {
            case '8': changePitch(12); break;
            case '9': changePitch(24); break;
            case '*': changePitch(-12); break;
            case '(': changePitch(-24); break;
            case '<': changePitch(1); break;
            case '>': changePitch(-1); break;
            // A length mark comes before its digit and lasts only for that note, since EmitNote
            // and the line after it reset both lengths to a quarter.
            case 'z': case 'v': case 'm': length_ = last_ = 4 * kPartsPer32nd; break;
            case 'x': case 'b': case ',': length_ = last_ = 2 * kPartsPer32nd; break;
            case 'c': case 'n': case '.': length_ = last_ = kPartsPer32nd; break;
            case 'Q': case 'Z':
                tie_ = TieState::TieOpen;
                tieLength_ = 0;
                timed = false;
                break;
            case 'R': case 'V':
                tie_ = tie_ == TieState::TieOpen ? TieState::TieClosing : TieState::None;
                timed = false;
                break;
            case 'T': case 'U': case 'Y':
                tie_ = TieState::TupletOpen;
                tieLength_ = kPartsPerQuarter / (c == 'T' ? 3 : c == 'U' ? 7 : 5);
                length_ = last_ = tieLength_;
                timed = false;
                break;
            default: break;
            }
            // The letters v, b and n also drop one octave, and m, comma and period drop two, on
            // top of the length they set.
            if (c == 'v' || c == 'b' || c == 'n')
                changePitch(-12);
            else if (c == 'm' || c == ',' || c == '.')
                changePitch(-24);
        }
        // While a tuplet is open, every timed character restores the tuplet length, so a length
        // mark cannot override it; e.g. after 'T' each note is a third of a quarter.
        if (timed && tie_ == TieState::TupletOpen)
            length_ = tieLength_;
    }
    return true;
}

} // namespace cantivo::control
