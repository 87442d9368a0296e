/*
 * Tests the lyric syllable measurer and the band walk that picks lyric records under a score line.
 * The Syllables fixture measures every character at 100 except the blank (50), "/" (40) and "("
 * (30). It passes measureSyllables a zeroed table and reads back one width per note slot.
 */
#include "render/layout/lyric_widths.h"

#include <gtest/gtest.h>

#include "fixed_measurer.h"

namespace cantivo::layout {
namespace {

using testing::FixedMeasurer;

class Syllables : public ::testing::Test {
protected:
    Syllables() {
        measurer.fallback = 100;  // every other character 100
        measurer.widths[U' '] = 50;
        measurer.widths[U'/'] = 40;
        measurer.widths[U'('] = 30;
    }
    // Slots left untouched by the lyric come back with the placeholder width, 1.5 x 40 = 60.
    std::vector<double> measure(std::u32string_view lyric, std::size_t count = 6) {
        std::vector<double> widths(count, 0);
        measureSyllables(lyric, font, measurer, widths);
        return widths;
    }
    FixedMeasurer measurer;
    FontSpec font{"serif", 16, false, false};
};

TEST_F(Syllables, WordsGroupsAndCjkCharacters) {
    // "/" placeholders and unfilled entries count 1.5 x 40.
    EXPECT_EQ(measure(U"ab cd"), (std::vector<double>{200, 200, 60, 60, 60, 60}));
    // The group between bars is one syllable: a, b, blank, c, d is 100 + 100 + 50 + 100 + 100 =
    // 450.
    EXPECT_EQ(measure(U"|ab cd|x"), (std::vector<double>{450, 100, 60, 60, 60, 60}));
    EXPECT_EQ(measure(U"\u6211\uFF0C\u4F60"), (std::vector<double>{100, 100, 60, 60, 60, 60}));
    EXPECT_EQ(measure(U"\u6211 \u4F60"), (std::vector<double>{100, 100, 60, 60, 60, 60}));
    EXPECT_EQ(measure(U"a / b"), (std::vector<double>{100, 60, 100, 60, 60, 60}));
    // The bracketed part adds no syllable, so "b" lands in slot 1.
    EXPECT_EQ(measure(U"a <H> b"), (std::vector<double>{100, 100, 60, 60, 60, 60}));
}

TEST_F(Syllables, OpeningMarksWidenTheSyllableBefore) {
    // The "(" before "b" widens the syllable ahead of it from 100 to 109; "b" itself stays 100.
    EXPECT_EQ(measure(U"a (b"), (std::vector<double>{109, 100, 60, 60, 60, 60}));
}

TEST_F(Syllables, EachLineCountsFromTheFirstNote) {
    // The second lyric line starts again at slot 0, and its 300 replaces the first line's 100.
    EXPECT_EQ(measure(U"a\r\nbbb"), (std::vector<double>{300, 60, 60, 60, 60, 60}));
}

TEST_F(Syllables, SyllablesBeyondTheTableAreNotRecorded) {
    std::u32string lyric;
    for (int k = 0; k < 1500; ++k) lyric += U"a ";
    const std::vector<double> widths = measure(lyric, kLyricWidthSlots);
    EXPECT_EQ(widths.size(), kLyricWidthSlots);
    // The last slot still holds a syllable's 100, not the placeholder 60, and the table keeps its
    // size.
    EXPECT_EQ(widths.back(), 100);
}

TEST_F(Syllables, WidthsOnlyGrow) {
    std::vector<double> widths(3, 0);
    measureSyllables(U"aaa", font, measurer, widths);
    measureSyllables(U"a b", font, measurer, widths);
    // The second call's "a" (100) does not shrink the 300 from the first call, while its "b"
    // raises slot 1 to 100.
    EXPECT_EQ(widths, (std::vector<double>{300, 100, 60}));
}

TEST(LyricBand, WalkStopsAtTheNextScoreLineOrBelowTheBand) {
    FixedMeasurer measurer;
    const std::vector<PageRecordView> following = {
        {kLyricLayer, 90, U"above", {}},
        {kLyricLayer, 100, U"top", {}},
        {kLyricLayer, 200, U"bottom", {}},
        {kLyricLayer, 201, U"below", {}},
        {kLyricLayer, 150, U"after the stop", {}},
    };
    std::vector<double> tops;
    std::vector<std::size_t> redraw;
    LyricBandScan scan;
    scan.redraw = &redraw;
    // Records at 100 and 200 lie in the band and are listed for redrawing. The one at 90 is
    // skipped, the one at 201 ends the walk, and the later one at 150 is never looked at.
    EXPECT_EQ(JiSuanGeCiKuanDu(100, 200, following, measurer, tops, scan), 200);
    EXPECT_EQ(tops, std::vector<double>{200});
    EXPECT_EQ(redraw, (std::vector<std::size_t>{1, 2}));
}

}  // namespace
}  // namespace cantivo::layout
