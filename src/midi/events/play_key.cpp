/*
 * Turns the key index, title text and speed from a document header into a semitone offset and a
 * tempo, falling back to C and to the default tempo when the inputs give nothing usable.
 */
#include "midi/events/play_key.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/code/rounding.h"

namespace cantivo::midi {

namespace {
constexpr std::array<int, 17> kKeyOffsets = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
constexpr int kTempoLineIndex = 3;
}  // namespace

int keyOffsetOf(int diao) {
    if (diao < 0 || diao >= static_cast<int>(kKeyOffsets.size())) return 0;
    return kKeyOffsets[static_cast<std::size_t>(diao)];
}

double tempoFactorOf(std::string_view name) {
    // The fourth line: title, subtitle, style, tempo glyph, tempo text.
    for (int k = 0; k < kTempoLineIndex; ++k) {
        const std::size_t end = name.find("\r\n");
        if (end == std::string_view::npos) return 1;  // the line is missing: empty
        name.remove_prefix(end + 2);
    }
    // The fourth line must match one of the four strings exactly; e.g. "A\r\nB\r\nC\r\ni" gives
    // 0.5, and any other text gives 1.
    const std::string_view line = name.substr(0, name.find("\r\n"));
    if (line == "i") return 0.5;
    if (line == "j") return 1;
    if (line == "k ") return 2;
    if (line == "l ") return 4;
    return 1;
}

PlayKey loadPlayKey(int diao, std::string_view name, double speed) {
    PlayKey key;
    key.PlayKeyOffset = keyOffsetOf(diao);
    const double tempo = std::isfinite(speed) ? textcode::roundHalfEven(speed * tempoFactorOf(name)) : 0;
    // A speed of 100 on a 0.5 line gives 50; a non-finite speed, or a result of 0 or below or
    // beyond int, gives the default.
    key.PlayTempo = tempo > 0 && tempo <= std::numeric_limits<int>::max() ? static_cast<int>(tempo) : kDefaultTempo;
    return key;
}

}  // namespace cantivo::midi
