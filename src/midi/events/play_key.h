#pragma once

#include <string_view>

namespace cantivo::midi {

inline constexpr int kDefaultTempo = 120;

// What `loadPlayKey` reads from the document's header.
struct PlayKey {
    int PlayKeyOffset = 0;        // semitones added to every pitch
    int PlayTempo = kDefaultTempo;  // quarter notes a minute
};

// Semitones of the 17 keys C, #C, bD, D, #D, bE, E, F, #F, bG, G, #G, bA, A, #A, bB, B; a key
// outside the list plays in C.
int keyOffsetOf(int diao);

// The tempo factor of the tempo glyph on line 4 of the title lines (lines split at CR LF).
double tempoFactorOf(std::string_view name);

// `loadPlayKey` over the header's `diao`, `name` and `speed`: the tempo is speed times the
// glyph's factor, rounded half to even, and 120 when that is 0 or less.
PlayKey loadPlayKey(int diao, std::string_view name, double speed);

}  // namespace cantivo::midi
