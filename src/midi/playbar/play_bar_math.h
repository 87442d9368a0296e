#pragma once

#include <cstddef>
#include <string>

namespace cantivo::midi {

// The slider of the play bar in twips: the track and the thumb moved along it.
struct SliderTrack {
    double left = 240;
    double width = 3975;
    double thumbWidth = 375;

    double travel() const { return width - thumbWidth; }
};

// Bytes of the cursor file with this many records, as the walk left its next write position.
inline double cursorFileSize(std::size_t records) { return 14.0 * static_cast<double>(records) + 1; }

// The cursor record that belongs to a position: Int(position × T / (length × 14)) plus the drift,
// kept within the records; 0 for a zero length or an empty cursor file.
std::size_t cursorRecordIndex(int positionMs, int lengthMs, std::size_t records, long drift);

// Cursor records one status interval spans, rounded half to even; 0 for a zero length.
long driftPerInterval(int lengthMs, std::size_t records, int intervalMs);

// "mm:ss" of a time: the seconds rounded half to even first, so 59.6 s is "01:00".
std::string minutesSeconds(int ms);
// The time display: position and length joined by "/".
std::string timeLabel(int positionMs, int lengthMs);

// The thumb's left edge for a cursor record index.
double thumbLeftFor(std::size_t index, std::size_t records, const SliderTrack& track);
// The thumb kept on the track.
double clampThumb(double left, const SliderTrack& track);
// The position a thumb edge stands for, rounded; the thumb is clamped first.
int positionForThumb(double left, const SliderTrack& track, int lengthMs);

}  // namespace cantivo::midi
