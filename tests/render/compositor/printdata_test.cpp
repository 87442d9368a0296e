/*
 * Tests printdata, which draws one page of the document's mem rows onto the page canvas. Each
 * record is laid out through the RecordLayouter or replayed from the display list in its draw
 * column. With a RecordImageCache it can also be composed from a cached image, and PrintResult
 * counts each path. The spy layouter draws one line per record, counts layouts, and can fail,
 * throw, mark rows stale or claim output-mode drawing. That shows when lists are stored, kept,
 * dropped or reused. Page size, zoom, grid, frame, layers and the metafile target come from
 * PageView and the DrawingContext.
 */
#include "render/compositor/printdata.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "document/schema/document_schema.h"
#include "fixture_document.h"
#include "render/draw/primitives.h"

namespace cantivo::render::compositor {
namespace {

using testing::FixtureRows;
using testing::RowSpec;

// Counts layouts and records one line per record, nothing for pictures, as the real drawings do.
class SpyLayouter final : public RecordLayouter {
public:
    void beginPage() override { ++pages; }
    RecordLayoutOutcome layoutScoreLine(const PageRow& row, std::span<const PageRow> following,
                                        draw::DrawingContext& ctx, draw::DrawTarget& target) override
    {
        // Keeps the first bar number printdata passed for this score line, for the bar-count test.
        firstBars[row.bh] = ctx.RecordFirstBar;
        RecordLayoutOutcome outcome = draw(row, ctx, target);
        // Every score line reports its bottom as 555 twips below its top, e.g. 1500 becomes 2055.
        // The tests find that value in the stored h and in the selection box.
        outcome.h = row.y + 555;
        // Names each following row marked stale, so a test can see printdata lay that row out
        // again.
        for (const PageRow& next : following)
            if (staleAfterScore.count(next.bh))
                outcome.staleRows.push_back(next.bh);
        return outcome;
    }
    RecordLayoutOutcome layoutRecord(const PageRow& row, draw::DrawingContext& ctx,
                                     draw::DrawTarget& target) override
    {
        return draw(row, ctx, target);
    }
    bool drawsByOutputMode() const override { return byOutputMode; }

    bool byOutputMode = false;
    std::set<std::int64_t> drawnForOutput;  // these draw a figure the output mode chose
    std::map<std::int64_t, int> layouts;
    std::map<std::int64_t, int> firstBars;
    std::set<std::int64_t> failing;         // these draw part of themselves, then fail
    std::set<std::int64_t> throwing;
    std::set<std::int64_t> staleAfterScore; // named by every score line as needing a new layout
    int pages = 0;

private:
    RecordLayoutOutcome draw(const PageRow& row, draw::DrawingContext& ctx, draw::DrawTarget& target)
    {
        // Counted before the throw, so a throwing record still shows as laid out once.
        ++layouts[row.bh];
        if (throwing.count(row.bh))
            throw std::runtime_error("layout failed");
        RecordLayoutOutcome outcome;
        // Picture records draw nothing here, so no list is recorded for them and they are laid out
        // on every pass.
        if (row.datap.startsWith(QLatin1String(">img")))
            return outcome;
        draw::DrawLine(ctx, target, float(row.x), float(row.y), float(row.w), float(row.y), 0);
        if (drawnForOutput.count(row.bh))
            ctx.DrewForOutputMode = true;
        // A failing record has already drawn its line, leaving printdata a half-drawn record.
        outcome.completed = !failing.count(row.bh);
        return outcome;
    }
};

// A target that counts the figures it receives.
class CountingTarget final : public draw::DrawTarget {
public:
    void setWorldTransform(const QTransform&) override {}
    void fillPath(const QPainterPath&, QRgb) override { ++figures; }
    void strokePath(const QPainterPath&, qreal, QRgb) override { ++figures; }
    void drawText(const draw::TextRun&) override { ++figures; }
    void drawImage(const QImage&, const QRectF&) override { ++figures; }
    int figures = 0;
};

class PrintdataTest : public ::testing::Test {
protected:
    // dir_ is declared first, so the temporary folder exists before the document is copied into
    // it. mem_ adds rows, while cursor_ is the recordset the scene reads and the tests edit
    // through.
    PrintdataTest()
        : db_(testing::makeDocument(dir_.filePath(QStringLiteral("doc.cvd")).toStdString())),
          mem_(db_, document::memTable()),
          cursor_(db_, document::memTable()),
          scene_{cursor_, spy_, selection_, barNumbers_, ctx_, canvas_}
    {
        // 6000 x 4500 twips, which is 400 x 300 pixels at zoom 1.
        view_.PageWidth = 6000;
        view_.PageHeight = 4500;
        view_.sysFont = "Liberation Sans";
    }

    // Reads one column, as text, from the row whose bh equals key.
    QString field(std::int64_t key, const char* name)
    {
        db::Recordset row(db_, document::memTable(), db::Query().where("bh", db::Op::kEq, key));
        return QString::fromStdString(row.value(name).toText());
    }
    // Reads and parses the datap of a page's BC row; -100 marks a page without one.
    int storedBars(int page)
    {
        db::Recordset row(db_, document::memTable(),
                          db::Query().where("p", db::Op::kEq, page).where("bak", db::Op::kEq, "BC"));
        if (row.eof())
            return -100;
        return document::BarCountData::parse(row.value("datap").toText()).count;
    }

    QTemporaryDir dir_;
    db::Database db_;
    db::Recordset mem_;
    db::Recordset cursor_;
    SpyLayouter spy_;
    editor::SelectionSet selection_;
    document::BarNumberSettings barNumbers_;
    draw::DrawingContext ctx_;
    PageCanvas canvas_;
    PageScene scene_;
    PageView view_;
};

TEST_F(PrintdataTest, CacheIsFilledOnFirstPassAndReplayedOnSecond)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    const PrintResult first = printdata(scene_, view_);
    ASSERT_TRUE(first.completed);
    EXPECT_EQ(first.laidOut, 6);  // every record but the "BC" row
    EXPECT_EQ(first.replayed, 0);
    for (std::int64_t key : {rows.title, rows.score, rows.lyric1, rows.lyric2, rows.symbol})
        EXPECT_TRUE(field(key, "draw").startsWith(QLatin1String("DL<p>"))) << key;
    EXPECT_TRUE(field(rows.picture, "draw").isEmpty());
    EXPECT_EQ(spy_.layouts.count(rows.barCount), 0u);
    // The score line's h column now holds the spy's 1500 + 555.
    EXPECT_EQ(field(rows.score, "h").toDouble(), 1500 + 555);

    const PrintResult second = printdata(scene_, view_);
    ASSERT_TRUE(second.completed);
    // The five stored lists replay, and no record but the picture is laid out a second time.
    EXPECT_EQ(second.replayed, 5);
    EXPECT_EQ(second.laidOut, 1);  // the picture, which records nothing
    EXPECT_EQ(spy_.layouts[rows.score], 1);
    EXPECT_EQ(spy_.layouts[rows.lyric1], 1);
    EXPECT_EQ(spy_.layouts[rows.picture], 2);
    // Nothing changed, so nothing is written back.
    EXPECT_EQ(second.rowsUpdated, 0);
}

TEST_F(PrintdataTest, ReplayDrawsTheSamePixelsAsTheLayout)
{
    testing::addFixtureRows(mem_);
    printdata(scene_, view_);
    const QImage laidOut = canvas_.Piczoom.copy();
    printdata(scene_, view_);
    EXPECT_EQ(canvas_.Piczoom, laidOut);
    // The score line's stroke, from x 900 to 11000 twips at y 1500 (clipped by the page width).
    int inked = 0;
    // 1500 twips is 100 pixels at zoom 1, and x 200 pixels is 3000 twips, inside the line. Rows 98
    // to 102 allow for the stroke, while row 90 stays background.
    for (int y = 98; y <= 102; ++y)
        inked += laidOut.pixel(200, y) != kPageBackground.rgb();
    EXPECT_GT(inked, 0);
    EXPECT_EQ(laidOut.pixel(200, 90), kPageBackground.rgb());
}

// a has four bars and b three. none has no bar line and off switches counting off in exp, so
// neither adds to the 7.
TEST_F(PrintdataTest, RunningBarNumbersCountHiddenScoreLines)
{
    // Page 0: four bars, a line without bar lines, then three bars; page 1 numbers on from 8.
    const auto a = testing::addRow(mem_, {.layer = 1, .y = 100, .text = "1 2 / 3 4 / 5 6 / 7 1 /", .note = true});
    const auto none = testing::addRow(mem_, {.layer = 1, .y = 900, .text = "1 2 3 4", .note = true});
    const auto b = testing::addRow(mem_, {.layer = 1, .y = 1800, .text = "1 / 2 / 3 /", .note = true});
    const auto off = testing::addRow(mem_, {.layer = 1, .y = 2600, .text = "1 / 2 /", .note = true, .exp = "0,0,"});
    const auto next = testing::addRow(mem_, {.page = 1, .layer = 1, .y = 100, .text = "1 / 2 /", .note = true});

    // With the score layer hidden nothing is laid out, yet the bars are still counted and stored.
    view_.layerShown[kScoreLayer] = false;
    const PrintResult hidden = printdata(scene_, view_);
    ASSERT_TRUE(hidden.completed);
    EXPECT_EQ(hidden.barsOnPage, 7);
    EXPECT_EQ(storedBars(0), 7);
    EXPECT_TRUE(spy_.layouts.empty());

    view_.layerShown[kScoreLayer] = true;
    printdata(scene_, view_);
    // b's first bar is 5 because a's four come before it.
    EXPECT_EQ(spy_.firstBars[a], 1);
    EXPECT_EQ(spy_.firstBars[none], -1);
    EXPECT_EQ(spy_.firstBars[b], 5);
    EXPECT_EQ(spy_.firstBars[off], -1);  // bar counting switched off in `exp`

    // Page 1 numbers on from the 7 stored for page 0.
    view_.currentPage = 1;
    const PrintResult page1 = printdata(scene_, view_);
    EXPECT_EQ(spy_.firstBars[next], 8);
    EXPECT_EQ(page1.barsOnPage, 2);
    EXPECT_EQ(storedBars(1), 2);
}

// A hidden layer's lists stay in the file unchanged and replay, without a new layout, once it is
// shown.
TEST_F(PrintdataTest, HiddenLayerKeepsItsCacheAndReplaysWhenShownAgain)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    printdata(scene_, view_);
    const QString cached = field(rows.lyric1, "draw");
    view_.layerShown[kLyricLayer] = false;
    const PrintResult hidden = printdata(scene_, view_);
    EXPECT_EQ(field(rows.lyric1, "draw"), cached);
    // With lyrics hidden, three lists replay: the title, the score line and the symbol.
    EXPECT_EQ(hidden.replayed, 3);
    view_.layerShown[kLyricLayer] = true;
    const PrintResult shown = printdata(scene_, view_);
    EXPECT_EQ(shown.replayed, 5);
    EXPECT_EQ(spy_.layouts[rows.lyric1], 1);
}

// lyric1 draws half of itself and fails, and symbol throws. Neither list is stored, the rows after
// them still are, and recording is off afterwards.
TEST_F(PrintdataTest, FailedLayoutIsNotCachedAndTheRestOfThePageIsDrawn)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    spy_.failing.insert(rows.lyric1);
    spy_.throwing.insert(rows.symbol);
    const PrintResult first = printdata(scene_, view_);
    ASSERT_TRUE(first.completed);
    EXPECT_TRUE(field(rows.lyric1, "draw").isEmpty());
    EXPECT_TRUE(field(rows.symbol, "draw").isEmpty());
    EXPECT_FALSE(field(rows.lyric2, "draw").isEmpty());
    EXPECT_FALSE(field(rows.title, "draw").isEmpty());
    EXPECT_FALSE(ctx_.DisplayListRecording);

    // With both faults gone, each of those two is laid out a second time and now stores its list.
    spy_.failing.clear();
    spy_.throwing.clear();
    printdata(scene_, view_);
    EXPECT_EQ(spy_.layouts[rows.lyric1], 2);
    EXPECT_EQ(spy_.layouts[rows.symbol], 2);
    EXPECT_FALSE(field(rows.lyric1, "draw").isEmpty());
}

// With a FailedLayouts set, a failed record is not laid out again and the page looks the same.
// That lasts until something it depends on changes: its own text, place or font, the score line
// above a lyric, or a lyric below a score line.
TEST_F(PrintdataTest, AFailedLayoutIsRememberedUntilTheRecordChanges)
{
    FailedLayouts failed;
    scene_.failedLayouts = &failed;
    const FixtureRows rows = testing::addFixtureRows(mem_);
    const auto set = [&](std::int64_t key, const char* name, db::Value value) {
        cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, key));
        cursor_.edit();
        cursor_.set(name, std::move(value));
        cursor_.update();
    };
    const struct {
        const char* what;
        std::int64_t failing;
        std::function<void()> change;
    } cases[] = {
        {"the lyric's text", rows.lyric1, [&] { set(rows.lyric1, "datap", "Two ti gers"); }},
        {"the lyric's place", rows.lyric1, [&] { set(rows.lyric1, "y", 2350.0); }},
        {"the lyric's font", rows.lyric1, [&] { set(rows.lyric1, "fs", 14.0); }},
        // A score line laid out afresh above it gives it other notes to follow.
        {"the score line above", rows.lyric1, [&] { set(rows.score, "draw", db::Value()); }},
        {"the score line's text", rows.score, [&] { set(rows.score, "datap", "1 2 3 1 /"); }},
        // The score line reads the lyrics below it.
        {"a lyric below the score line", rows.score, [&] { set(rows.lyric2, "datap", "Bro ther"); }},
    };
    // Each case starts clean: the failing record loses its list and fails once in the first pass.
    for (const auto& c : cases) {
        failed.clear();
        spy_.layouts.clear();
        spy_.failing = {c.failing};
        set(c.failing, "draw", db::Value());
        const PrintResult first = printdata(scene_, view_);
        ASSERT_TRUE(first.completed) << c.what;
        const QImage drawn = canvas_.Piczoom.copy();
        EXPECT_EQ(spy_.layouts[c.failing], 1) << c.what;
        EXPECT_TRUE(field(c.failing, "draw").isEmpty()) << c.what << ": nothing half-drawn goes into the file";

        // However often the page is drawn again, the record is not laid out again and looks the same.
        spy_.failing.clear();
        // Two more passes without the fault: the failure is kept, counted in failedKept, and the
        // page pixels match the first pass.
        for (int pass = 0; pass < 2; ++pass) {
            const PrintResult again = printdata(scene_, view_);
            EXPECT_EQ(spy_.layouts[c.failing], 1) << c.what;
            EXPECT_EQ(again.failedKept, 1) << c.what;
            EXPECT_EQ(canvas_.Piczoom, drawn) << c.what;
        }
        // After the change the record is laid out in full, its list is stored and the set is empty
        // again.
        c.change();
        printdata(scene_, view_);
        EXPECT_EQ(spy_.layouts[c.failing], 2) << c.what;
        EXPECT_FALSE(field(c.failing, "draw").isEmpty()) << c.what << ": laid out in full this time";
        EXPECT_EQ(failed.size(), 0u) << c.what;
    }
}

// Once its list is cleared, the score line is laid out again and names lyric2 stale. lyric2 is
// laid out a second time while lyric1 still replays.
TEST_F(PrintdataTest, ScoreLineDropsTheCacheOfTheLyricsItNames)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    printdata(scene_, view_);
    // The score line is edited: its cache is emptied and its new layout widens the second verse.
    cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, rows.score));
    cursor_.edit();
    cursor_.set("draw", db::Value());
    cursor_.update();
    spy_.staleAfterScore.insert(rows.lyric2);
    printdata(scene_, view_);
    EXPECT_EQ(spy_.layouts[rows.lyric1], 1);
    EXPECT_EQ(spy_.layouts[rows.lyric2], 2);
    EXPECT_FALSE(field(rows.lyric2, "draw").isEmpty());
}

// The width is the largest right minus left among score and lyric rows, shown or hidden. Text
// records do not count, and a page with neither gives 80 percent of the page width.
TEST_F(PrintdataTest, NewRecordWidthIsTheWidestScoreOrLyricRecord)
{
    struct Case {
        const char* name;
        std::vector<RowSpec> rows;
        double expected;
    };
    // Case two: score 4000 - 1000 = 3000 and lyric 4100 - 500 = 3600, text ignored, so 3600. Case
    // three: 2000 - 0, with lyrics hidden.
    const std::vector<Case> cases = {
        {"only a text", {{.layer = 0, .x = 100, .y = 10, .w = 5900, .text = "T"}}, 6000 * 0.8},
        {"score and lyric",
         {{.layer = 1, .x = 1000, .y = 10, .w = 4000, .text = "1", .note = true},
          {.layer = 2, .x = 500, .y = 900, .w = 4100, .text = "la"},
          {.layer = 0, .x = 0, .y = 1900, .w = 6000, .text = "wide text"}},
         3600},
        {"hidden lyric counts too", {{.layer = 2, .x = 0, .y = 10, .w = 2000, .text = "la"}}, 2000},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (RowSpec row : cases[i].rows) {
            row.page = int(i);
            testing::addRow(mem_, row);
        }
        view_.currentPage = int(i);
        // Each case uses its own page, so rows of earlier cases are not counted.
        view_.layerShown[kLyricLayer] = i != 2;
        printdata(scene_, view_);
        EXPECT_FLOAT_EQ(scene_.NewRecordWidth, cases[i].expected) << cases[i].name;
    }
}

TEST_F(PrintdataTest, BoxesOfEveryRowReachTheSelection)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    selection_.ToggleSelRec(rows.barCount, 1, 1, 2, 2, 0);
    selection_.ToggleSelRec(rows.score, 1, 1, 2, 2, 0);
    printdata(scene_, view_);
    EXPECT_EQ(selection_.slot(0).box, (editor::SelBox{0, 0, 0, 0}));
    EXPECT_EQ(selection_.slot(1).box, (editor::SelBox{900, 1500, 11000, 1500 + 555}));
}

// With no rows the result is empty and not completed. The images are resized from the 5 x 5 start
// to the zoomed page.
TEST_F(PrintdataTest, EmptyPageShowsGridAndFrameOnly)
{
    view_.showGrid = true;
    view_.showFrame = true;
    view_.GridStep = {600, 300};
    view_.PageFrame = {1500, 1500, 4500, 3000};
    view_.ZoomFactor = 2;
    canvas_.Piczoom = QImage(5, 5, QImage::Format_ARGB32_Premultiplied);
    const PrintResult result = printdata(scene_, view_);
    EXPECT_TRUE(result.empty);
    EXPECT_FALSE(result.completed);
    // 400 x 300 page pixels at zoom 2 give 800 x 600.
    EXPECT_EQ(canvas_.Piczoom.size(), QSize(800, 600));
    EXPECT_EQ(canvas_.pic.size(), QSize(800, 600));
    EXPECT_FLOAT_EQ(scene_.NewRecordWidth, 6000 * 0.8);
    EXPECT_EQ(storedBars(0), -100);  // no bar count stored
    const QImage& image = canvas_.Piczoom;
    // Horizontal lines every 600 zoomed twips (40 px), vertical every 1200 (80 px).
    EXPECT_EQ(QColor(image.pixel(13, 40)), kGridColor);
    EXPECT_EQ(QColor(image.pixel(13, 80)), kGridColor);
    EXPECT_EQ(QColor(image.pixel(80, 13)), kGridColor);
    EXPECT_EQ(QColor(image.pixel(13, 60)), kPageBackground);
    EXPECT_EQ(QColor(image.pixel(40, 13)), kPageBackground);
    // The frame: 1500 twips x 2 = 200 px; on the image and on the canvas.
    auto frameAtLeftEdge = [](const QImage& picture) {
        // Either pixel beside x 200 may carry the frame, depending on how the line rounds.
        return QColor(picture.pixel(199, 250)) == kFrameColor || QColor(picture.pixel(200, 250)) == kFrameColor;
    };
    EXPECT_TRUE(frameAtLeftEdge(image));
    EXPECT_TRUE(frameAtLeftEdge(canvas_.pic));
    EXPECT_EQ(QColor(image.pixel(150, 250)), kPageBackground);
    EXPECT_EQ(QColor(canvas_.pic.pixel(13, 40)), kPageBackground);  // the grid is on the image only
}

// A page size or zoom from a damaged document never asks for gigabytes of page image, nor rounds
// past what an int holds.
TEST(PageImageSize, IsHeldWithinItsCapsWhateverThePageSize)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double width, height;
        float zoom;
        QSize size;
    } cases[] = {
        {11907, 16840, 1, {794, 1123}},                              // A4 as it is
        {450000, 450000, 1, {30000, int(kMaxPageImagePixels / 30000)}},  // cut at the bottom
        {1e300, 4500, 1, {kMaxPageImageSide, 300}},
        {6000, 4500, 1e30f, {kMaxPageImageSide, int(kMaxPageImagePixels / kMaxPageImageSide)}},
        {nan, nan, 1, {1, 1}},
        {-1e300, -5, 1, {1, 1}},
        {6000, 4500, std::numeric_limits<float>::quiet_NaN(), {1, 1}},
    };
    // Pixels are twips over 15 times zoom, e.g. A4 width 11907 / 15 = 793.8, so 794. Each side is
    // capped at kMaxPageImageSide, and the product at kMaxPageImagePixels by cutting the height.
    // NaN or negative sizes give 1 x 1.
    for (const auto& c : cases) {
        PageView view;
        view.PageWidth = c.width;
        view.PageHeight = c.height;
        view.ZoomFactor = c.zoom;
        EXPECT_EQ(pageImageSize(view), c.size) << c.width << " x " << c.height << " at " << c.zoom;
    }
    // zoomedPixels clamps to plus or minus kMaxZoomedPixels before the value becomes an int.
    EXPECT_EQ(zoomedPixels(1e300, 1), int(kMaxZoomedPixels));
    EXPECT_EQ(zoomedPixels(-1e300, 1), -int(kMaxZoomedPixels));
}

// 150 twips high is 10 pixels; both images are cut to the side cap in width.
TEST_F(PrintdataTest, AVeryWidePageGetsImagesOfTheCappedSize)
{
    testing::addFixtureRows(mem_);
    view_.PageWidth = 1e12;
    view_.PageHeight = 150;
    printdata(scene_, view_);
    EXPECT_EQ(canvas_.Piczoom.size(), QSize(kMaxPageImageSide, 10));
    EXPECT_EQ(canvas_.pic.size(), QSize(kMaxPageImageSide, 10));
}

// A zero step draws no grid line, so even pixel 0,0 stays background.
TEST_F(PrintdataTest, GridStepThatRoundsToZeroDrawsNoGrid)
{
    view_.showGrid = true;
    view_.GridStep = {0, 0};
    printdata(scene_, view_);
    EXPECT_EQ(QColor(canvas_.Piczoom.pixel(0, 0)), kPageBackground);
}

// With a metafile target and output mode 1, the export page 0 is drawn, not current page 2, and
// its five lists replay into the metafile. Piczoom is left as it was despite the grid and zoom
// settings, and nothing is laid out again.
TEST_F(PrintdataTest, MetafileModeReplaysIntoTheMetafileWithoutTouchingTheImage)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    testing::addRow(mem_, {.page = 2, .layer = 0, .y = 10, .text = "other page"});
    printdata(scene_, view_);
    const QImage before = canvas_.Piczoom.copy();

    CountingTarget metafile;
    ctx_.metafileTarget = &metafile;
    ctx_.MetaOutputMode = 1;
    view_.ExportPage = 0;
    view_.currentPage = 2;
    view_.showGrid = true;
    view_.ZoomFactor = 3;
    const PrintResult result = printdata(scene_, view_);
    EXPECT_EQ(result.page, 0);
    EXPECT_EQ(result.replayed, 5);
    EXPECT_GE(metafile.figures, 5);
    EXPECT_EQ(canvas_.Piczoom, before);
    EXPECT_EQ(spy_.layouts[rows.score], 1);
}

// A layouter that draws some figures by the output mode: a metafile pass replays no list and
// keeps only the lists the page would draw the same; what it laid out again for itself leaves
// the rows below it their lists.
TEST_F(PrintdataTest, AMetafileDrawnByOutputModeLaysOutAfreshAndKeepsOnlyThePagesLists)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    printdata(scene_, view_);
    const QString score = field(rows.score, "draw");
    const QString lyric = field(rows.lyric1, "draw");
    ASSERT_FALSE(score.isEmpty());
    for (const std::int64_t key : {rows.title, rows.symbol}) {
        cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, key));
        cursor_.edit();
        cursor_.set("draw", db::Value());
        cursor_.update();
    }
    // Title and symbol have lost their lists. The spy now says symbol and score draw by output
    // mode, and score names lyric1 stale.
    spy_.byOutputMode = true;
    spy_.drawnForOutput = {rows.symbol, rows.score};
    spy_.staleAfterScore = {rows.lyric1};

    CountingTarget metafile;
    ctx_.metafileTarget = &metafile;
    ctx_.MetaOutputMode = 1;
    // In this mode nothing replays and all six records are laid out for the metafile.
    const PrintResult result = printdata(scene_, view_);
    EXPECT_EQ(result.replayed, 0);
    EXPECT_EQ(result.laidOut, 6);
    EXPECT_GE(metafile.figures, 5);
    // Score and lyric1 keep their lists from the page pass. Symbol's list, drawn only for the
    // metafile, is not stored, while title's, drawn the same for both, is.
    EXPECT_EQ(field(rows.score, "draw"), score) << "the page's own list stays";
    EXPECT_EQ(field(rows.lyric1, "draw"), lyric);
    EXPECT_TRUE(field(rows.symbol, "draw").isEmpty()) << "a list only the metafile draws is not kept";
    EXPECT_TRUE(field(rows.title, "draw").startsWith(QLatin1String("DL<p>")));

    // The page lays out what the metafile left empty, and replays the rest.
    ctx_.MetaOutputMode = 0;
    ctx_.metafileTarget = nullptr;
    // Back on the page, the symbol and picture are laid out, while title, score and both lyrics
    // replay.
    const PrintResult page = printdata(scene_, view_);
    EXPECT_EQ(page.laidOut, 2);  // the symbol and the picture
    EXPECT_EQ(page.replayed, 4);
    EXPECT_FALSE(field(rows.symbol, "draw").isEmpty());
}

// The same fixture with a RecordImageCache, so unchanged records can be composed from images made
// on an earlier pass.
class RecordImagesTest : public PrintdataTest {
protected:
    RecordImagesTest() { scene_.recordImages = &images_; }

    // An empty string clears the column to null; anything else replaces the record's stored list.
    void setDraw(std::int64_t key, const QString& list)
    {
        cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, key));
        cursor_.edit();
        cursor_.set("draw", list.isEmpty() ? db::Value() : db::Value(list.toStdString()));
        cursor_.update();
    }

    RecordImageCache images_;
};

// The first pass lays out and the second replays. The third composes all five from images with
// identical pixels.
TEST_F(RecordImagesTest, UnchangedRecordsAreComposedFromTheirImages)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    printdata(scene_, view_);
    const PrintResult replayed = printdata(scene_, view_);
    EXPECT_EQ(replayed.replayed, 5);
    EXPECT_EQ(replayed.composed, 0);
    const QImage fromLists = canvas_.Piczoom.copy();

    const PrintResult composed = printdata(scene_, view_);
    EXPECT_EQ(composed.replayed, 5);
    EXPECT_EQ(composed.composed, 5);
    EXPECT_EQ(composed.laidOut, 1);  // the picture
    EXPECT_EQ(canvas_.Piczoom, fromLists);

    // A new list for one record: only that one is drawn afresh.
    setDraw(rows.symbol, field(rows.title, "draw"));
    // Giving symbol a different list makes only its image stale.
    EXPECT_EQ(printdata(scene_, view_).composed, 4);
    // Another zoom: every image is made again.
    view_.ZoomFactor = 1.5f;
    // A new zoom drops every image, and the pass after that rebuilds them.
    EXPECT_EQ(printdata(scene_, view_).composed, 0);
    EXPECT_EQ(printdata(scene_, view_).composed, 5);
}

TEST_F(RecordImagesTest, OnlyTheLastPageDrawnKeepsImages)
{
    testing::addFixtureRows(mem_);
    testing::addRow(mem_, {.page = 1, .layer = 0, .y = 10, .text = "other page"});
    printdata(scene_, view_);
    printdata(scene_, view_);
    // Five images for page 0, then one after moving to page 1. Going back to page 0 composes
    // nothing, so page 0's images were dropped.
    EXPECT_EQ(images_.size(), 5u);
    view_.currentPage = 1;
    printdata(scene_, view_);
    printdata(scene_, view_);
    EXPECT_EQ(images_.size(), 1u);
    view_.currentPage = 0;
    EXPECT_EQ(printdata(scene_, view_).composed, 0);
}

TEST_F(RecordImagesTest, ABarNumberFollowsTheBarsAboveIt)
{
    const auto first = testing::addRow(mem_, {.layer = 1, .y = 100, .text = "1 / 2 /", .note = true});
    const auto second = testing::addRow(mem_, {.layer = 1, .y = 1500, .text = "3 / 4 /", .note = true});
    // With bar numbers at line starts, second's list below draws a number at its start. Its image
    // depends on the bars above: 3 after first's two bars, 4 once first gains one.
    ctx_.barNumbers.atLineStart = true;
    printdata(scene_, view_);
    // The second line's list numbers its first bar.
    ctx_.beginRecording();
    draw::NullDrawTarget nowhere;
    draw::DrawBarNumber(ctx_, nowhere, 1200, 1500, 0, 0, QStringLiteral("Liberation Sans"), 14, 0);
    setDraw(second, ctx_.endRecording());
    printdata(scene_, view_);
    const PrintResult composed = printdata(scene_, view_);
    // By the third pass both lines compose from images.
    EXPECT_EQ(composed.composed, 2);
    const QImage numberedThree = canvas_.Piczoom.copy();

    // One more bar above: the number becomes 4 and the image is made again.
    cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, first));
    cursor_.edit();
    cursor_.set("datap", "1 / 2 / 3 /");
    cursor_.update();
    // After first's text changes, only one record still composes, and the numbered line looks
    // different.
    const PrintResult renumbered = printdata(scene_, view_);
    EXPECT_EQ(renumbered.composed, 1);
    EXPECT_NE(canvas_.Piczoom, numberedThree);
}

// The title's list names a font family that does not exist. With and without the image cache, the
// page still completes, all five lists replay and the score line keeps its list.
TEST_F(RecordImagesTest, AListNamingAMissingFontDoesNotEndThePage)
{
    const FixtureRows rows = testing::addFixtureRows(mem_);
    printdata(scene_, view_);
    ctx_.beginRecording();
    draw::NullDrawTarget nowhere;
    draw::DrawAntiAliasText(ctx_, nowhere, QStringLiteral("T"), 300, 300, 1, 1, QStringLiteral("Liberation Sans"), 12, 0);
    setDraw(rows.title, ctx_.endRecording().replace(QStringLiteral("Liberation Sans"),
                                                    QStringLiteral("No Such Family Here")));
    for (RecordImageCache* images : {static_cast<RecordImageCache*>(nullptr), &images_}) {
        scene_.recordImages = images;
        const PrintResult result = printdata(scene_, view_);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.replayed, 5);
        EXPECT_FALSE(field(rows.score, "draw").isEmpty());
    }
}

}  // namespace
}  // namespace cantivo::render::compositor
