#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace cantivo::control {

// Lengths are counted in parts: a 32nd note is 420 parts, so tuplets of 3, 5 and 7 in a
// quarter divide without remainder.
using Parts = std::int64_t;
constexpr Parts kPartsPer32nd = 420;
constexpr Parts kPartsPerQuarter = 8 * kPartsPer32nd;
constexpr int kMiddleC = 60;

struct NoteEvent {
    int pitch = kMiddleC;   // may lie outside 0..127; the sink decides what to do with it
    int velocity = 0;       // 0 for a rest
    Parts length = 0;
    bool rest = false;
};

// Receives every note with a length above 0; returns false to stop the walk.
using NoteSink = std::function<bool(const NoteEvent&)>;
// Asked before every character; false stops the walk.
using KeepRunning = std::function<bool()>;

enum class TieState { None, TieOpen, TupletOpen, TieClosing };

// Plays normalised score text: turns each note into a pitch and a length.
class ScoreWalker {
public:
    ScoreWalker(int diao, int velocity, NoteSink sink);

    // Walks the whole text; false when the sink or keepRunning stopped it.
    bool walk(std::string_view normalised, const KeepRunning& keepRunning);

    // Adds the dashes and dots that follow position to length; returns the position after them.
    static std::size_t ExtendLength(std::string_view score, std::size_t position, Parts& length, Parts last);
    // Folds a note into an open tie; returns the length to sound now (0 while the tie is open).
    static Parts AccumulateTie(Parts& accumulated, Parts length, TieState& state);

private:
    bool EmitNote(int velocity, bool rest);
    void changePitch(int delta);

    int diao_;
    int velocity_;
    NoteSink sink_;
    int pitch_;
    Parts length_ = kPartsPerQuarter;
    Parts last_ = kPartsPerQuarter;
    TieState tie_ = TieState::None;
    Parts tieLength_ = 0;
};

} // namespace cantivo::control
