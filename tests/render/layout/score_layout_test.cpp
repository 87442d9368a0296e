#include "render/layout/score_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixed_measurer.h"
#include "render/layout/document_layout_settings.h"
#include "render/layout/spreading.h"

namespace cantivo::layout {
namespace {

using testing::FixedMeasurer;
using testing::inputFor;

// Record 0..3000, "1 2 3 4 /", digits 100, blank 50, "/" 40, note unit 135 (size 16), quarter
// factor 4. Each note's slot is its blank plus 4 x 135: 590 over 80 units = 7.375 a unit. The
// bar line's 40 goes over the 80 units of the tail. Natural width 320 x 7.375 + 40 = 2400; the
// free 600 is shared by the 320 units before the last slot: 1.875 each, given to all 401.
TEST(Spreading, NormalSpreadingWorkedByHand) {
    FixedMeasurer measurer;
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U"1 2 3 4 /"), measurer);
    const FirstPass& pass = layout.pass;
    ASSERT_EQ(pass.endPosition, 400);
    EXPECT_DOUBLE_EQ(pass.grid.unitWidth[0], 9.25);
    EXPECT_DOUBLE_EQ(pass.grid.unitWidth[319], 9.25);
    EXPECT_DOUBLE_EQ(pass.grid.unitWidth[320], 2.375);
    EXPECT_DOUBLE_EQ(pass.grid.unitWidth[400], 1.875);
    const std::vector<double> x = gridStarts(pass);
    EXPECT_DOUBLE_EQ(x[80], 740);
    EXPECT_DOUBLE_EQ(x[320], 2960);  // the closing bar line, 40 wide, ends at the right edge
    // Note heads: position + lead-in + (note unit - digit) / 2.
    ASSERT_EQ(layout.positions.NoteCounts, std::vector<int>{4});
    EXPECT_EQ(layout.positions.NoteXPositions[0], (std::vector<double>{17.5, 757.5, 1497.5, 2237.5}));
    EXPECT_EQ(layout.positions.NoteDigitWidths[0], (std::vector<double>(4, 100)));
}

TEST(Spreading, ShortLinesAreNotSpread) {
    FixedMeasurer measurer;
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U""), measurer);
    EXPECT_EQ(layout.pass.endPosition, 80);
    for (double unit : layout.pass.grid.unitWidth) EXPECT_EQ(unit, 0);
}

TEST(Spreading, NarrowRecordsClampUnitsAtZero) {
    FixedMeasurer measurer;
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U"1 2 3 4 /", 100), measurer);
    for (long p = 0; p <= layout.pass.endPosition; ++p) EXPECT_GE(layout.pass.grid.unitWidth[p], 0);
}

double barWidth(const std::vector<double>& x, long from, long to) { return x[to] - x[from]; }

TEST(Spreading, EqualBarsGiveBarsOfOneWidth) {
    FixedMeasurer measurer;
    auto in = inputFor(U"1 / 2 3 / z1z2z3z4z5z6z7z1 /", 6000);
    in.record.exp = "1,";
    const ScoreLineLayout layout = layoutScoreLine(in, measurer);
    const FirstPass& pass = layout.pass;
    ASSERT_EQ(pass.barCount, 3);
    const std::vector<double> x = gridStarts(pass);
    const double target = (6000 - 40) / 3.0;
    // Bar lines at 80, 240 and 560; each bar within a unit's share of the target.
    EXPECT_NEAR(barWidth(x, 0, 80), target, target * 0.02);
    EXPECT_NEAR(barWidth(x, 80, 240), target, target * 0.02);
    EXPECT_NEAR(barWidth(x, 240, 560), target, target * 0.02);
    // Without the switch the bars follow their notes.
    in.record.exp = "0,";
    const std::vector<double> natural = gridStarts(layoutScoreLine(in, measurer).pass);
    EXPECT_LT(barWidth(natural, 0, 80) * 3, barWidth(natural, 240, 560));
}

TEST(Spreading, DocumentOptionAlsoSwitchesToEqualBars) {
    FixedMeasurer measurer;
    auto in = inputFor(U"1 / 2 3 / z1z2z3z4z5z6z7z1 /", 6000);
    in.settings.allBarEquallySplit = true;
    const std::vector<double> x = gridStarts(layoutScoreLine(in, measurer).pass);
    EXPECT_NEAR(barWidth(x, 0, 80), barWidth(x, 240, 560), 0.02 * barWidth(x, 0, 80));
}

TEST(Spreading, EqualBarsWithoutABarEndTheLayout) {
    FixedMeasurer measurer;
    for (const char32_t* text : {U"", U"/ /", U"  "}) {
        auto in = inputFor(text);
        in.record.exp = "1,";
        EXPECT_TRUE(layoutScoreLine(in, measurer).pass.failed);
        in.record.exp = "0,";
        const ScoreLineLayout normal = layoutScoreLine(in, measurer);
        EXPECT_FALSE(normal.pass.failed);
        for (double unit : normal.pass.grid.unitWidth) EXPECT_TRUE(std::isfinite(unit));
    }
}

TEST(Spreading, EqualBarsWithoutABarLineMakeTheLineOneBar) {
    FixedMeasurer measurer;
    auto in = inputFor(U"1 2 3 4");
    in.record.exp = "1,";
    const ScoreLineLayout layout = layoutScoreLine(in, measurer);
    EXPECT_EQ(layout.pass.barCount, 1);
    const std::vector<double> x = gridStarts(layout.pass);
    EXPECT_NEAR(x[layout.pass.endPosition], 3000, 3000 * 0.02);
}

TEST(Spreading, NoteWidthFactorsComeFromTheDocument) {
    FixedMeasurer measurer;
    document::DocumentSettings settings;
    settings.noteWidth = {6, 3, 2, 1};
    settings.allBarEquallySplit = true;
    auto in = inputFor(U"1 2 z3z4 /", 20000);
    in.settings = layoutSettingsFrom(settings);
    EXPECT_TRUE(runFirstPass(in, measurer).equalBars);
    // Before spreading a quarter's slot is its blank plus 6 note units; an eighth's 3 units.
    const FirstPass pass = runFirstPass(in, measurer);
    EXPECT_DOUBLE_EQ(pass.grid.unitWidth[0], (50 + 6 * 135) / 80.0);
    EXPECT_DOUBLE_EQ(pass.grid.unitWidth[160], 3 * 135 / 40.0);
}

TEST(NotePositions, VoiceLinesLineUpNoteForNote) {
    FixedMeasurer measurer;
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U"1 2 3 4 /\r\nz1z1z1z1z1z1z1z1 /", 6000), measurer);
    const auto& xs = layout.positions.NoteXPositions;
    ASSERT_EQ(xs.size(), 2u);
    ASSERT_EQ(xs[0].size(), 4u);
    ASSERT_EQ(xs[1].size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(xs[0][k], xs[1][2 * k]);
    EXPECT_LT(xs[1][0], xs[1][1]);
    EXPECT_EQ(layout.positions.LastVoiceLine, 1);
}

TEST(NotePositions, AnAccidentalInOneVoiceShiftsEveryHeadOfThatPosition) {
    FixedMeasurer measurer;
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U"1 <2 3\r\n1 2 3"), measurer);
    const auto& xs = layout.positions.NoteXPositions;
    EXPECT_DOUBLE_EQ(xs[0][1], xs[1][1]);
    EXPECT_GT(xs[0][1] - xs[0][0], xs[0][2] - xs[0][1]);
}

TEST(NotePositions, ChordsBarRepeatsAndRestsRecordOnlyWhatTheyDraw) {
    FixedMeasurer measurer;
    // A chord records one position, grace notes and the bar repeat none.
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U"q1 3 5w !z4@2 / \u250C /"), measurer);
    EXPECT_EQ(layout.positions.NoteCounts, std::vector<int>{2});
}

TEST(NotePositions, OnlyScoreLinesLeavePositions) {
    FixedMeasurer measurer;
    auto in = inputFor(U"1 2");
    in.record.layer = 0;
    const ScoreLineLayout layout = layoutScoreLine(in, measurer);
    EXPECT_TRUE(layout.positions.NoteXPositions.empty());
    EXPECT_TRUE(layout.positions.LyricBandTop.empty());
    EXPECT_EQ(layout.positions.VoiceLineHeights, std::vector<double>{200});
}

TEST(Bottom, OneLineEndsBelowTheDigitAndSeveralBelowTheLastLine) {
    FixedMeasurer measurer;
    const ScoreLineLayout empty = layoutScoreLine(inputFor(U""), measurer);
    EXPECT_EQ(empty.bottomTwips, 1200);
    auto in = inputFor(U"1\r\n2\r\n3");
    in.record.exp = "0,,,,|8|,0|3|2,";
    const ScoreLineLayout three = layoutScoreLine(in, measurer);
    // Lines of 200, 100 and 200 twips with 0, 3 and 2 pixels under them.
    EXPECT_EQ(three.positions.VoiceLineTops, (std::vector<double>{1000, 1200, 1345}));
    EXPECT_EQ(three.bottomTwips, 1345 + 200 + 30);
    EXPECT_EQ(three.positions.VoiceLineHeights, (std::vector<double>{200, 100, 200}));
}

TEST(LyricBands, EmptyScoreLineStillMeasuresItsBands) {
    FixedMeasurer measurer;
    const ScoreLineLayout layout = layoutScoreLine(inputFor(U""), measurer);
    // Top of line 0's band, its bottom, and one more band after the last line.
    EXPECT_EQ(layout.positions.LyricBandTop, (std::vector<double>{1060, 1260, 1460}));
}

TEST(LyricBands, LyricRecordsInTheBandsAreRedrawn) {
    FixedMeasurer measurer;
    std::vector<PageRecordView> following = {
        {kLyricLayer, 1100, U"a", {}},   // in line 0's band
        {0, 1150, U"title", {}},         // not a lyric record
        {kLyricLayer, 1300, U"b", {}},   // in the band after the line
        {kLyricLayer, 1500, U"c", {}},   // below every band
    };
    auto in = inputFor(U"1 2");
    in.following = following;
    const ScoreLineLayout layout = layoutScoreLine(in, measurer);
    EXPECT_EQ(layout.pass.lyricRecordsToRedraw, (std::vector<std::size_t>{0, 2}));

    // A score line below stops the walk.
    following.insert(following.begin() + 1, PageRecordView{kScoreLayer, 1120, U"1", {}});
    in.following = following;
    EXPECT_EQ(layoutScoreLine(in, measurer).pass.lyricRecordsToRedraw, (std::vector<std::size_t>{0}));
}

TEST(LyricBands, LongSyllablesWidenTheirNotes) {
    FixedMeasurer measurer;
    measurer.widths[U'W'] = 400;
    const FontSpec lyricFont{"serif", 16, false, false};
    std::vector<PageRecordView> following = {{kLyricLayer, 1100, U"WWW a b", lyricFont}};
    auto in = inputFor(U"1 2 3 /", 6000);
    in.following = following;
    in.settings.wordAutoWidth = true;
    const ScoreLineLayout wide = layoutScoreLine(in, measurer);
    const auto& xs = wide.positions.NoteXPositions[0];
    // The first syllable (1200) is wider than the note's spacing (540): the slot grows by 660.
    EXPECT_NEAR((xs[1] - xs[0]) - (xs[2] - xs[1]), 660, 1e-6);
    in.settings.wordAutoWidth = false;
    const ScoreLineLayout narrow = layoutScoreLine(in, measurer);
    const auto& plain = narrow.positions.NoteXPositions[0];
    EXPECT_NEAR(plain[1] - plain[0], plain[2] - plain[1], 1e-6);
}

}  // namespace
}  // namespace cantivo::layout
