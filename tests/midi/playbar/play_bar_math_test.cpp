/*
 * Checks the pure arithmetic behind the play bar: which cursor record matches a play position, how
 * many records one timer interval drifts by, the rounded minutes:seconds label, and the mapping
 * between the slider thumb and the play position. Each test calls the functions directly with
 * fixed numbers, so no window or player is involved.
 */
#include "midi/playbar/play_bar_math.h"

#include <gtest/gtest.h>

namespace cantivo::midi {
namespace {

TEST(PlayBarMath, CursorIndexFollowsThePositionAndStaysOnTheRecords) {
    // One row of the table below: the position and length in milliseconds, the number of cursor
    // records, the extra records of drift, and the record index expected back.
    struct Case {
        int position, length;
        std::size_t records;
        long drift;
        std::size_t index;
    };
    // With drift 3 the index moves from 50 to 53. With drift 40, 90 + 40 = 130 is pulled back to
    // 99, the last record. Zero records and a single record both give index 0.
    const Case cases[] = {
        {0, 10000, 100, 0, 0},
        {5000, 10000, 100, 0, 50},   // Int(5000 × 1401 / 140000) = 50
        {9999, 10000, 100, 0, 99},
        {10000, 10000, 100, 0, 99},  // the end: the last record, not one past it
        {5000, 10000, 100, 3, 53},
        {9000, 10000, 100, 40, 99},  // drift past the end
        {5000, 0, 100, 0, 0},        // a zero length divides nothing
        {5000, 10000, 0, 0, 0},
        {5000, 10000, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorRecordIndex(c.position, c.length, c.records, c.drift), c.index)
            << c.position << "/" << c.length << " " << c.records << " +" << c.drift;
}

TEST(PlayBarMath, DriftIsTheRecordsOfOneInterval) {
    EXPECT_EQ(driftPerInterval(10000, 100, 200), 2);  // 1401 / 140000 × 200 = 2.001
    EXPECT_EQ(driftPerInterval(1000, 1000, 200), 200);
    // A zero length gives no drift instead of a division by zero.
    EXPECT_EQ(driftPerInterval(0, 100, 200), 0);
}

TEST(PlayBarMath, LabelRoundsTheSecondsFirst) {
    EXPECT_EQ(minutesSeconds(0), "00:00");
    // 59.6 seconds rounds up to 60, so the minute carries over; 59.4 rounds down to 59.
    EXPECT_EQ(minutesSeconds(59600), "01:00");
    EXPECT_EQ(minutesSeconds(59400), "00:59");
    EXPECT_EQ(minutesSeconds(2500), "00:02");  // half to even
    // 3.5 rounds to the even 4, as 2.5 rounds to the even 2 above.
    EXPECT_EQ(minutesSeconds(3500), "00:04");
    EXPECT_EQ(minutesSeconds(61000), "01:01");
    // Minutes are not capped at two digits: 6000 seconds shows as 100:00.
    EXPECT_EQ(minutesSeconds(6000000), "100:00");
    EXPECT_EQ(timeLabel(59600, 125000), "01:00/02:05");
}

TEST(PlayBarMath, ThumbAndPositionAreTwoViewsOfOneShare) {
    // The expectations put the thumb's travel at 3600 pixels, from 240 to 3840, which is 3975 −
    // 375.
    const SliderTrack track{240, 3975, 375};
    EXPECT_DOUBLE_EQ(thumbLeftFor(0, 100, track), 240 + 1.0 / 1401 * 3600);
    // Position 99 of 100 is step 99 × 14 + 1 = 1387 of 1401, as position 0 is step 1.
    EXPECT_NEAR(thumbLeftFor(99, 100, track), 240 + 1387.0 / 1401 * 3600, 1e-9);
    EXPECT_EQ(positionForThumb(240, track, 60000), 0);
    // Half the travel, 1800 pixels, is half of the 60000 length.
    EXPECT_EQ(positionForThumb(240 + 1800, track, 60000), 30000);
    EXPECT_EQ(positionForThumb(240 + 3600, track, 60000), 60000);
    // Past either end the thumb stops there.
    EXPECT_EQ(positionForThumb(-500, track, 60000), 0);
    EXPECT_EQ(positionForThumb(9000, track, 60000), 60000);
    EXPECT_DOUBLE_EQ(clampThumb(9000, track), 3840);
    EXPECT_DOUBLE_EQ(clampThumb(0, track), 240);
    // A zero length maps any thumb place to position 0.
    EXPECT_EQ(positionForThumb(2000, track, 0), 0);
}

}  // namespace
}  // namespace cantivo::midi
