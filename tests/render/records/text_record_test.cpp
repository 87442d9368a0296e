#include "render/records/text_record.h"

#include "records_test_support.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>

namespace cantivo::render::records {
namespace {

using testing::FixedMeasurer;
using testing::oneVoice;
using testing::Scene;
using testing::textRecord;

// One drawn text item reduced to what the tests check: its text and the first two values of its
// DisplayItem, which hold its x and y.
struct Drawn {
    QString text;
    float x;
    float y;
};

// Keeps the scene's drawing order, so index 0 is the first syllable or token that was drawn.
std::vector<Drawn> drawnTexts(const Scene& scene)
{
    std::vector<Drawn> out;
    for (const draw::DisplayItem& item : scene.texts())
        out.push_back({item.text, item.v[0], item.v[1]});
    return out;
}

class AlignedLyricTest : public ::testing::Test {
protected:
    // One voice line of four notes at 1000, 2000, 3000 and 4000. haveNotes must be set too, or
    // lyrics are drawn as plain text, as the WithoutAScoreLineAbove test shows.
    AlignedLyricTest()
    {
        scene.notes = oneVoice({1000, 2000, 3000, 4000});
        scene.haveNotes = true;
    }
    // Draws the text on the lyric layer, which is the layer that gets aligned to notes.
    RecordBoxUpdate lyric(const QString& text) { return scene.draw(textRecord(text, kLyricLayer)); }
    Scene scene;
};

TEST_F(AlignedLyricTest, SyllablesCentreTheirFirstCharacterOnTheNotes)
{
    // The blank stays with 二, so there are three syllables on the first three notes, and the
    // fourth note gets none.
    const RecordBoxUpdate box = lyric(QStringLiteral("一二 三"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 3u);
    // A wide character is 200 wide, like the note digits, so it starts at the note's left.
    EXPECT_EQ(texts[0].text, QStringLiteral("一"));
    EXPECT_FLOAT_EQ(texts[0].x, 1000);
    EXPECT_EQ(texts[1].text, QStringLiteral("二 "));
    EXPECT_FLOAT_EQ(texts[1].x, 2000);
    EXPECT_FLOAT_EQ(texts[2].x, 3000);
    EXPECT_FLOAT_EQ(texts[2].y, 2000);
    // The box spans every note of the voice line, not only those that took a syllable.
    ASSERT_TRUE(box.x && box.right && box.bottom);
    EXPECT_DOUBLE_EQ(*box.x, 1000);
    // 4200 is the last note's 4000 plus its digit width of 200.
    EXPECT_DOUBLE_EQ(*box.right, 4200);
    EXPECT_DOUBLE_EQ(*box.bottom, 2000 + FixedMeasurer::kLine);
}

TEST_F(AlignedLyricTest, OpeningQuoteHangsLeftOfTheNote)
{
    lyric(QStringLiteral("“一"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("“一"));
    // The quote is a prefix and does not count as the syllable's first character. 一 is still
    // centred on the note, so the whole token starts one wide width to the left, at 800.
    EXPECT_FLOAT_EQ(texts[0].x, 1000 - FixedMeasurer::kWide);
}

TEST_F(AlignedLyricTest, PlaceholderTakesANoteAndDrawsNothing)
{
    // Verse one puts a on note 1, lets / take note 2 and puts b on note 3. Verse two restarts, so
    // ／ takes note 1 and c lands on note 2.
    lyric(QStringLiteral("a / b\r\n／c"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("a"));
    // 1050 = 1000 + 200 / 2 - 100 / 2: the first character's centre meets the centre of the note
    // digit.
    EXPECT_FLOAT_EQ(texts[0].x, 1050);
    EXPECT_EQ(texts[1].text, QStringLiteral("b"));
    EXPECT_FLOAT_EQ(texts[1].x, 3050);
    EXPECT_EQ(texts[2].text, QStringLiteral("c"));
    EXPECT_FLOAT_EQ(texts[2].x, 2050);
}

TEST_F(AlignedLyricTest, SurplusSyllablesAreDropped)
{
    const RecordBoxUpdate box = lyric(QStringLiteral("a b c d e f"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3].text, QStringLiteral("d"));
    EXPECT_FLOAT_EQ(texts[3].x, 4050);
    // The dropped syllables do not widen the box past the last note.
    EXPECT_DOUBLE_EQ(*box.right, 4200);
}

TEST_F(AlignedLyricTest, GroupIsOneSyllableOnOneNote)
{
    lyric(QStringLiteral("|ab cd| e"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 2u);
    // The bars are removed, and the whole group is centred by its first character on one note.
    EXPECT_EQ(texts[0].text, QStringLiteral("ab cd"));
    EXPECT_FLOAT_EQ(texts[0].x, 1050);
    EXPECT_FLOAT_EQ(texts[1].x, 2050);
}

TEST_F(AlignedLyricTest, HiddenSyllablesStillTakeTheirNotes)
{
    // b lies between <H> and <S> and is not drawn, yet it still takes note 2, so c lands on note 3
    // at 3050.
    lyric(QStringLiteral("a <H> b <S> c <H>"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("a"));
    EXPECT_EQ(texts[1].text, QStringLiteral("c"));
    EXPECT_FLOAT_EQ(texts[1].x, 3050);
    // A line that ends hidden does not hide the records drawn after it.
    EXPECT_TRUE(scene.ctx.DrawVisible);
}

TEST_F(AlignedLyricTest, EachVerseStartsAtTheFirstNote)
{
    const RecordBoxUpdate box = lyric(QStringLiteral("a b\r\nc"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, QStringLiteral("c"));
    // The second verse starts again at note 1, one line lower.
    EXPECT_FLOAT_EQ(texts[2].x, 1050);
    EXPECT_FLOAT_EQ(texts[2].y, 2000 + FixedMeasurer::kLine);
    EXPECT_DOUBLE_EQ(*box.bottom, 2000 + 2 * FixedMeasurer::kLine);
}

TEST_F(AlignedLyricTest, LineTitleGoesWhereTheFirstSyllableWent)
{
    TextRecordFields record = textRecord(QStringLiteral("/ a"), kLyricLayer);
    record.exp = QStringLiteral("0,,,,,,S.\\TTShow|,");
    scene.draw(record);
    ASSERT_EQ(scene.marks.calls.size(), 1);
    // / skips note 1, so a sits at 2050. The title takes that x and the line's y, followed by 300
    // and the line number 1.
    EXPECT_EQ(scene.marks.calls[0], QStringLiteral("title 2050 2000 300 S.\\TTShow 1"));
}

TEST_F(AlignedLyricTest, PicksTheVoiceLineWhoseBandTheRecordIsIn)
{
    // There are two voice lines whose lyric bands start at 0 and 5000. A record at y 5000 belongs
    // to the second line, which has one note at 7000.
    scene.notes.LastVoiceLine = 1;
    scene.notes.LyricBandTop = {0, 5000};
    scene.notes.NoteCounts.push_back(1);
    scene.notes.NoteXPositions.push_back({7000});
    scene.notes.NoteDigitWidths.push_back({200});
    TextRecordFields record = textRecord(QStringLiteral("a b"), kLyricLayer);
    record.y = 5000;
    const RecordBoxUpdate box = scene.draw(record);
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 1u);
    // a takes the only note and b is dropped. The box covers just that note, from 7000 to 7200.
    EXPECT_FLOAT_EQ(texts[0].x, 7050);
    EXPECT_DOUBLE_EQ(*box.x, 7000);
    EXPECT_DOUBLE_EQ(*box.right, 7200);
}

TEST_F(AlignedLyricTest, VoiceLineWithoutNotesWritesNothingBack)
{
    scene.notes = oneVoice({});
    // A voice line with no notes gives an update with no fields set.
    EXPECT_TRUE(lyric(QStringLiteral("a b")).empty());
}

TEST_F(AlignedLyricTest, WithoutTheOptionLyricsAreTextAndOnlyTheBottomMoves)
{
    scene.autoAlign = false;
    // Without alignment the tokens a, blank and b run on from 1000 as 1000, 1100 and 1200. Only
    // bottom is written: 2000 + 300.
    const RecordBoxUpdate box = lyric(QStringLiteral("a b"));
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FLOAT_EQ(texts[0].x, 1000);
    EXPECT_FLOAT_EQ(texts[2].x, 1200);
    EXPECT_FALSE(box.x);
    EXPECT_FALSE(box.right);
    EXPECT_DOUBLE_EQ(*box.bottom, 2300);
}

TEST_F(AlignedLyricTest, WithoutAScoreLineAboveLyricsAreText)
{
    scene.haveNotes = false;
    const RecordBoxUpdate box = lyric(QStringLiteral("a b"));
    EXPECT_EQ(drawnTexts(scene).size(), 3u);
    EXPECT_FALSE(box.x);
    EXPECT_TRUE(box.bottom);
}

// A score line laid out by the layout itself, then a lyric under it.
TEST(LyricUnderLaidOutLineTest, FollowsTheLayoutsNotePositions)
{
    FixedMeasurer measurer;
    layout::ScoreLineInput input;
    const std::u32string score = U"1 2 3 4";
    input.text = score;
    input.record.xTwips = 1000;
    input.record.yTwips = 1000;
    input.record.rightTwips = 9000;
    input.record.bottomTwips = 1500;
    // The positions come from the real layout, so the test reads x and width back from it instead
    // of assuming them.
    const layout::ScoreLineLayout laid = layout::layoutScoreLine(input, measurer);
    ASSERT_EQ(laid.positions.LastVoiceLine, 0);
    ASSERT_EQ(laid.positions.NoteCounts.at(0), 4);

    Scene scene;
    scene.notes = laid.positions;
    scene.haveNotes = true;
    TextRecordFields record = textRecord(QStringLiteral("a / b c d"), kLyricLayer);
    // Placing the record at the laid-out line's bottom puts it in that line's lyric band.
    record.y = laid.bottomTwips;
    const RecordBoxUpdate box = scene.draw(record);

    const std::vector<double>& xs = laid.positions.NoteXPositions[0];
    const std::vector<double>& ws = laid.positions.NoteDigitWidths[0];
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 3u);  // "/" skips note 1, "d" has no note left
    // 50 is half the width of a narrow character, so each syllable is centred on its note digit.
    EXPECT_NEAR(texts[0].x, xs[0] + ws[0] / 2 - 50, 0.01);
    EXPECT_EQ(texts[1].text, QStringLiteral("b"));
    EXPECT_NEAR(texts[1].x, xs[2] + ws[2] / 2 - 50, 0.01);
    EXPECT_NEAR(texts[2].x, xs[3] + ws[3] / 2 - 50, 0.01);
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_DOUBLE_EQ(*box.x, xs[0]);
    EXPECT_DOUBLE_EQ(*box.right, xs[3] + ws[3]);
}

TEST(TextRecordTest, JustifiedLineFillsTheBoxInEqualGaps)
{
    Scene scene;
    TextRecordFields record = textRecord(QStringLiteral("a b c"));
    record.exp = QStringLiteral("1,");
    scene.draw(record);
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 5u);
    // There are five tokens of 100 each, giving 500. The 5000-wide box leaves 4500 spare over four
    // gaps, so token i starts at 1000 + i * 1225, and the last one ends at 6000.
    const double gap = (5000 - 500) / 4.0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_FLOAT_EQ(texts[i].x, float(1000 + i * (100 + gap))) << i;
    EXPECT_FLOAT_EQ(texts[4].x + 100, 6000);
}

TEST(TextRecordTest, JustifyMeasuresTheLineWithoutGroupMarks)
{
    Scene scene;
    // The group "a b" is one token 300 wide, followed by a blank and c.
    TextRecordFields record = textRecord(QStringLiteral("|a b| c"));
    record.exp = QStringLiteral("1,");
    scene.draw(record);
    const std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 3u);
    // "a b c" is 500 wide; 4500 spare in two gaps.
    EXPECT_FLOAT_EQ(texts[1].x, 1000 + 300 + 2250);
    EXPECT_FLOAT_EQ(texts[2].x, 1000 + 400 + 4500);
}

TEST(TextRecordTest, LyricsAndSingleTokenLinesAreNotJustified)
{
    Scene scene;
    scene.autoAlign = false;
    TextRecordFields record = textRecord(QStringLiteral("a b\r\nc"), kLyricLayer);
    // Field "1," asks for justification, but a lyric record ignores it, so b stays at 1200.
    record.exp = QStringLiteral("1,");
    scene.draw(record);
    std::vector<Drawn> texts = drawnTexts(scene);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_FLOAT_EQ(texts[2].x, 1200);

    record.layer = kTextLayer;
    scene.draw(record);
    texts = drawnTexts(scene);
    EXPECT_FLOAT_EQ(texts[3].x, 1000);  // "c" alone keeps the line start
}

TEST(TextRecordTest, LineSizesAndGapsComeFromTheirFields)
{
    Scene scene;
    TextRecordFields record = textRecord(QStringLiteral("a\r\nb\r\nc"));
    // The fifth field gives per-line sizes and the sixth per-line gaps. Empty entries keep the
    // record's size of 12 and add no gap.
    record.exp = QStringLiteral("0,,,,|14|,5|,");
    const RecordBoxUpdate box = scene.draw(record);
    const std::vector<draw::DisplayItem> texts = scene.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FLOAT_EQ(texts[0].fontSize, 12);
    EXPECT_FLOAT_EQ(texts[1].fontSize, 14);
    EXPECT_FLOAT_EQ(texts[2].fontSize, 12);
    EXPECT_FLOAT_EQ(texts[1].v[1], 2000 + 300 + 5 * 15);
    EXPECT_FLOAT_EQ(texts[2].v[1], 2000 + 600 + 5 * 15);
    EXPECT_DOUBLE_EQ(*box.bottom, 2000 + 900 + 5 * 15);
}

TEST(TextRecordTest, StyleAndColourComeFromTheRecord)
{
    Scene scene;
    TextRecordFields record = textRecord(QStringLiteral("a"));
    record.bold = true;
    record.italic = true;
    record.colour = 0x0000ff;
    scene.draw(record);
    const std::vector<draw::DisplayItem> texts = scene.texts();
    ASSERT_EQ(texts.size(), 1u);
    // Bold and italic together are expected as n1 3.
    EXPECT_EQ(texts[0].n1, 3);
    EXPECT_EQ(texts[0].colour, 0x0000ff);
    EXPECT_EQ(texts[0].fontName, testing::kTextFont);
}

TEST(TextRecordTest, LineTitlesOfTextRecordsGoAtTheRecordStart)
{
    Scene scene;
    TextRecordFields record = textRecord(QStringLiteral("a\r\nb"));
    record.exp = QStringLiteral("0,,,,,,|T2,");
    scene.draw(record);
    ASSERT_EQ(scene.marks.calls.size(), 1);
    EXPECT_EQ(scene.marks.calls[0], QStringLiteral("title 1000 2300 300 T2 2"));
}

TEST(TextRecordTest, MoreLinesThanStoredEntriesAreAllDrawn)
{
    Scene scene;
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("x");
    const RecordBoxUpdate box = scene.draw(textRecord(lines.join(QStringLiteral("\r\n"))));
    EXPECT_EQ(scene.texts().size(), 60u);
    // 60 lines of 300 each end at 2000 + 18000 = 20000.
    EXPECT_DOUBLE_EQ(*box.bottom, 2000 + 60 * 300);
}

TEST(TextRecordTest, SizeWithoutMetricsEndsSilentlyWithoutWriteBack)
{
    // Sizes of 0, 61 and -3 draw nothing and write nothing back.
    for (const double size : {0.0, 61.0, -3.0}) {
        Scene scene;
        TextRecordFields record = textRecord(QStringLiteral("a"));
        record.fontSize = size;
        EXPECT_TRUE(scene.draw(record).empty()) << size;
        EXPECT_TRUE(scene.texts().empty());
    }
    Scene scene;
    TextRecordFields record = textRecord(QStringLiteral("a\r\nb"));
    record.exp = QStringLiteral("0,,,,|70|,");
    EXPECT_TRUE(scene.draw(record).empty());
    EXPECT_EQ(scene.texts().size(), 1u);  // what was drawn before stays
}

// A document of another system names families this one lacks: the record is drawn all the same,
// in the family the name resolves to.
TEST(TextRecordTest, AnUnknownFontIsDrawnAllTheSame)
{
    // The first family name is not expected to exist. Both names must still draw one item and
    // return a non-empty update.
    for (const char* family : {"No Such Family 9c1e", "Arial"}) {
        Scene scene;
        TextRecordFields record = textRecord(QStringLiteral("a"));
        record.fontName = QString::fromLatin1(family);
        EXPECT_FALSE(scene.draw(record).empty()) << family;
        EXPECT_EQ(scene.texts().size(), 1u) << family;
    }
}

// Records come from documents of any origin: random texts and `exp` fields never break the page.
TEST(TextRecordTest, RandomRecordsNeverThrowOrLeaveDrawingOff)
{
    // The alphabet mixes the characters the parsers react to: bars, slashes, quotes, wide
    // characters, line breaks, markers and digits.
    const QString alphabet = QStringLiteral("ab |/(“一，\r\n<H>S,1-9.>img");
    QRandomGenerator random(20261215);
    auto randomText = [&](int maxLength) {
        QString text;
        const int length = random.bounded(maxLength);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        return text;
    };
    Scene scene;
    scene.notes = oneVoice({1000, 2000});
    for (int round = 0; round < 1500; ++round) {
        scene.haveNotes = random.bounded(2) == 0;
        // Layers 0 to 3 are chosen at random. exp is filled in two rounds of three, and otherwise
        // keeps textRecord's value.
        TextRecordFields record = textRecord(randomText(40), random.bounded(4));
        if (random.bounded(3) != 0)
            record.exp = randomText(30);
        const RecordBoxUpdate box = scene.draw(record);
        // Each written-back value is either absent or finite.
        for (const std::optional<double>& v : {box.x, box.right, box.bottom})
            ASSERT_TRUE(!v || std::isfinite(*v)) << round;
        // DrawVisible must be back on after every record, including one that ends inside a hidden
        // marker.
        ASSERT_TRUE(scene.ctx.DrawVisible) << round;
    }
}

}  // namespace
}  // namespace cantivo::render::records
