/*
 * Checks the font metric tables and the rounding they depend on. CVFontInit builds per-size
 * octave-dot offsets, underline offsets and note widths for sizes 1 to 60. A lookup gives no value
 * for a size outside that range or on an object whose tables were never built. fontSizeIndex
 * rounds a point size half-to-even into that range, and Beat2NoteWidth picks one of four width
 * factors by the rounded beat.
 */
#include "core/code/notation_metrics.h"

#include "core/code/rounding.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

// Exact halves go to the even neighbour (2.5 gives 2, -2.5 gives -2), while wholePart floors, so
// -0.5 gives -1 rather than 0.
TEST(Rounding, HalvesGoToEvenAndWholePartIsFloor) {
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(wholePart(26.67), 26);
    EXPECT_EQ(wholePart(-0.5), -1);
}

TEST(NotationMetrics, TablesHoldTheirValuesForSizesOneToSixty) {
    NotationMetrics metrics;
    metrics.CVFontInit();
    struct Case {
        int size;
        double octaveDot, underline, noteWidth;
    };
    const Case cases[] = {
        {1, 4, 4, 1},       {5, 14, 14, 1},      {6, 11, 18, 3},  // size 6 dips below size 5
        {7, 12.6, 20, 4},   {16, 30.4, 43, 9},   {32, 60, 83, 18},
        {59, 112.6, 152, 32}, {60, 114, 155, 33},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(*metrics.OctaveDotOffsets(c.size), c.octaveDot) << c.size;
        EXPECT_DOUBLE_EQ(*metrics.UnderlineOffsets(c.size), c.underline) << c.size;
        EXPECT_DOUBLE_EQ(*metrics.NoteWidthUnits(c.size), c.noteWidth) << c.size;
    }
    // Beyond the sampled sizes, every size in range must have a positive underline offset and a
    // width of at least one.
    for (int size = kMinMetricFontSize; size <= kMaxMetricFontSize; ++size) {
        EXPECT_GT(*metrics.UnderlineOffsets(size), 0) << size;
        EXPECT_GE(*metrics.NoteWidthUnits(size), 1) << size;
    }
}

TEST(NotationMetrics, SizesOutsideTheTablesAndAnUnbuiltTableHaveNoValue) {
    const NotationMetrics& metrics = notationMetrics();
    for (int size : {0, 61, -1, 1000}) {
        EXPECT_FALSE(metrics.OctaveDotOffsets(size)) << size;
        EXPECT_FALSE(metrics.UnderlineOffsets(size)) << size;
        EXPECT_FALSE(metrics.NoteWidthUnits(size)) << size;
    }
    const NotationMetrics unbuilt;
    EXPECT_FALSE(unbuilt.NoteWidthUnits(12));
    EXPECT_DOUBLE_EQ(*metrics.NoteWidthUnits(12), 7);
}

TEST(NotationMetrics, FontSizeIndexRoundsHalvesToEven) {
    struct Case {
        double points;
        std::optional<int> index;
    };
    // 0.5 rounds to 0, which is below the range, so it is empty, while 0.6 rounds to 1. 60.5
    // rounds to 60 and is kept, but 60.6 rounds to 61 and is rejected.
    const Case cases[] = {{12, 12},    {12.5, 12},  {13.5, 14}, {0.5, std::nullopt}, {0.6, 1},
                          {60.5, 60},  {60.6, std::nullopt}, {-3, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(NotationMetrics::fontSizeIndex(c.points), c.index) << c.points;
    EXPECT_FALSE(NotationMetrics::fontSizeIndex(std::nan("")));
}

// Rounded beats 8, 4, 2 and 1 select the four factors in turn; 8.4 rounds to 8 and 3.5 to 4. Other
// beats such as 12, 6 and 8/3 (about 2.67, rounded to 3) all give 1 here.
TEST(Beat2NoteWidth, PicksTheFactorByRoundedBeat) {
    const NoteWidthFactors factors{4, 3, 2, 1};
    struct Case {
        double beat;
        int width;
    };
    const Case cases[] = {{8, 4}, {4, 3}, {2, 2}, {1, 1}, {12, 1}, {16, 1}, {32, 1},
                          {8.4, 4}, {2.5, 2}, {3.5, 3}, {6, 1}, {8.0 / 3, 1}};
    for (const Case& c : cases) EXPECT_EQ(Beat2NoteWidth(c.beat, factors), c.width) << c.beat;
    // The chosen factor is itself rounded half to even: 2.5 gives 2 and 3.5 gives 4, and all-zero
    // factors give 0.
    EXPECT_EQ(Beat2NoteWidth(8, NoteWidthFactors{2.5, 0, 0, 0}), 2);
    EXPECT_EQ(Beat2NoteWidth(8, NoteWidthFactors{3.5, 0, 0, 0}), 4);
    EXPECT_EQ(Beat2NoteWidth(4, NoteWidthFactors{}), 0);
}

}  // namespace
}  // namespace cantivo::textcode
