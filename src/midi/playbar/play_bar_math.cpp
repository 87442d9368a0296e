/*
 * Maps between play time, cursor record index and slider thumb position, and formats the time
 * label. The index and thumb mappings scale through cursorFileSize(records) and a factor of 14,
 * and clamp their results so that an index stays within the records and a thumb within the track.
 */
#include "midi/playbar/play_bar_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cantivo::midi {

std::size_t cursorRecordIndex(int positionMs, int lengthMs, std::size_t records, long drift) {
    // No records gives index 0; the controller checks for an empty list before using the index.
    if (records == 0) return 0;
    double k = 0;
    // With a length of 0, only the drift decides the index, still clamped to 0 through records -
    // 1.
    if (lengthMs > 0)
        k = std::floor(static_cast<double>(positionMs) * cursorFileSize(records) / (static_cast<double>(lengthMs) * 14));
    const double index = std::clamp(k + static_cast<double>(drift), 0.0, static_cast<double>(records - 1));
    return static_cast<std::size_t>(index);
}

long driftPerInterval(int lengthMs, std::size_t records, int intervalMs) {
    if (lengthMs <= 0) return 0;
    // Rounded to a whole step, so a small share per poll can round to 0 and add no drift.
    return static_cast<long>(
        std::nearbyint(cursorFileSize(records) / (static_cast<double>(lengthMs) * 14) * intervalMs));
}

std::string minutesSeconds(int ms) {
    // Negative times show as 00:00, and minutes do not wrap: 61400 ms gives "01:01", 3600 s gives
    // "60:00".
    const long seconds = std::max(0L, static_cast<long>(std::nearbyint(ms / 1000.0)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

std::string timeLabel(int positionMs, int lengthMs) { return minutesSeconds(positionMs) + "/" + minutesSeconds(lengthMs); }

double thumbLeftFor(std::size_t index, std::size_t records, const SliderTrack& track) {
    const double cursorPosition = 14.0 * static_cast<double>(index) + 1;
    return clampThumb(track.left + cursorPosition / cursorFileSize(records) * track.travel(), track);
}

double clampThumb(double left, const SliderTrack& track) {
    // A negative travel counts as 0, which pins the thumb to the track's left.
    return std::clamp(left, track.left, track.left + std::max(0.0, track.travel()));
}

int positionForThumb(double left, const SliderTrack& track, int lengthMs) {
    // Example: travel 1000, thumb 250 past the left and length 120000 give 30000 ms.
    if (track.travel() <= 0 || lengthMs <= 0) return 0;
    const double share = (clampThumb(left, track) - track.left) / track.travel();
    return static_cast<int>(std::nearbyint(share * lengthMs));
}

}  // namespace cantivo::midi
