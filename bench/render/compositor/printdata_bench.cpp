// A dense A4 page: 12 score lines of 4 bars, each with a lyric line, drawn through printdata
// with the real engraver: with every record laid out, replayed from the stored lists, and
// composed from the records' page images.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

#include "support/bench_application.h"
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/compositor/printdata.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/fonts/notation_fonts.h"

namespace {

using namespace cantivo;
using namespace cantivo::render::compositor;

QGuiApplication& application()
{
    QGuiApplication& app = cantivo::bench::benchApplication();
    static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
    (void)fonts;
    return app;
}

struct PageRecord {
    int layer;
    double y, bottom;
    std::string text;
    bool note;
    const char* font;
    double size;
};

// Twelve score lines start at y 900 + 1250 × line, each with a lyric 700 twips lower, making 24
// records on page 0.
std::vector<PageRecord> denseRecords()
{
    std::vector<PageRecord> records;
    for (int line = 0; line < 12; ++line) {
        const double y = 900 + line * 1250;
        records.push_back({1, y, y + 600, "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /", true, "rododudarodo", 16});
        records.push_back({2, y + 700, y + 1000, "one two three four five six se ven eight nine ten e le ven twelve",
                           false, "Liberation Sans", 11});
    }
    return records;
}

class DensePage {
public:
    // Builds the page in a copy of data.dat; the engraver, scene and images are kept for every
    // draw.
    explicit DensePage(const std::vector<PageRecord>& records = denseRecords())
    {
        application();
        const QString path = dir_.filePath(QStringLiteral("dense.cvd"));
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db_ = std::make_unique<db::Database>(db::Database::open(path.toStdString()));
        cursor_ = std::make_unique<db::Recordset>(*db_, document::memTable());
        db::Transaction transaction(*cursor_);
        for (const PageRecord& r : records)
            add(r.layer, r.y, r.bottom, r.text, r.note, r.font, r.size);
        transaction.commit();
        EngravingOptions options;
        options.systemFont = "Liberation Sans";
        options.barNumbers = {"Liberation Sans", 8, 0, true};
        layouter_ = std::make_unique<EngravingLayouter>(options);
        // The scene holds references to the members above, which are declared before scene_ and so
        // are destroyed after it.
        scene_ = std::make_unique<PageScene>(
            PageScene{*cursor_, *layouter_, selection_, bars_, ctx_, canvas_});
        scene_->recordImages = &images_;
        view_.sysFont = "Liberation Sans";
    }

    PrintResult draw() { return printdata(*scene_, view_); }
    // Drops only the in-memory page images, so the next draw replays the stored drawing lists.
    void forgetRecordImages() { images_.clear(); }

    void clearCaches()
    {
        // The cursor the scene reads is reopened here with a filter on non-null draw, and every
        // stored drawing is set to null, so the next draw lays out each record again.
        cursor_->open(document::memTable(), db::Query().where("draw", db::Op::kNotNull));
        db::Transaction transaction(*cursor_);
        for (; !cursor_->eof(); cursor_->moveNext()) {
            cursor_->edit();
            cursor_->set("draw", db::Value());
            cursor_->update();
        }
        transaction.commit();
    }

private:
    void add(int layer, double y, double bottom, const std::string& text, bool note, const char* font, double size)
    {
        cursor_->addNew();
        cursor_->set("p", 0);
        cursor_->set("t", layer);
        cursor_->set("x", 900);
        cursor_->set("y", y);
        cursor_->set("w", 11000);
        cursor_->set("h", bottom);
        cursor_->set("datap", text);
        cursor_->set("note", note);
        cursor_->set("bak", "DQY");
        cursor_->set("fn", font);
        cursor_->set("fs", size);
        cursor_->update();
    }

    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<db::Recordset> cursor_;
    std::unique_ptr<EngravingLayouter> layouter_;
    editor::SelectionSet selection_;
    document::BarNumberSettings bars_;
    render::draw::DrawingContext ctx_;
    PageCanvas canvas_;
    RecordImageCache images_;
    std::unique_ptr<PageScene> scene_;
    PageView view_;
};

void BM_FirstRenderWithLayout(benchmark::State& state)
{
    DensePage page;
    // The untimed first draw is done before any timed pass.
    page.draw();
    for (auto _ : state) {
        state.PauseTiming();
        page.clearCaches();
        state.ResumeTiming();
        const PrintResult result = page.draw();
        // 24 = 12 score lines + 12 lyric lines.
        if (result.laidOut != 24)
            state.SkipWithError("not every record was laid out");
    }
}
BENCHMARK(BM_FirstRenderWithLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CachedRedraw(benchmark::State& state)
{
    DensePage page;
    // Two untimed draws leave both the stored lists and the page images in place; the timed draws
    // must then replay and compose all 24 records.
    page.draw();
    page.draw();
    for (auto _ : state) {
        const PrintResult result = page.draw();
        if (result.replayed != 24 || result.composed != 24)
            state.SkipWithError("records were not composed from their page images");
    }
}
BENCHMARK(BM_CachedRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first redraw after opening the document or changing the zoom: lists replayed figure by
// figure, and the records' page images made again.
void BM_ReplayFromStoredLists(benchmark::State& state)
{
    DensePage page;
    page.draw();
    for (auto _ : state) {
        state.PauseTiming();
        // With the images gone, every record must be replayed from its list and none composed.
        page.forgetRecordImages();
        state.ResumeTiming();
        const PrintResult result = page.draw();
        if (result.replayed != 24 || result.composed != 0)
            state.SkipWithError("records were not replayed from their lists");
    }
}
BENCHMARK(BM_ReplayFromStoredLists)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first render of a page of many one-bar score lines: each line reads only the rows down to
// the next one, so the time grows with the lines, not with their square.
void BM_ManyScoreLinesOnOnePage(benchmark::State& state)
{
    std::vector<PageRecord> records;
    // Each line is one bar, one twip below the last; the argument runs 750, 1500, 3000 and 6000.
    for (int i = 0; i < state.range(0); ++i)
        records.push_back({1, 1500.0 + i, 2100.0 + i, "1 \"", true, "rododudarodo", 16});
    DensePage page(records);
    for (auto _ : state) {
        state.PauseTiming();
        page.clearCaches();
        state.ResumeTiming();
        if (page.draw().laidOut != state.range(0))
            state.SkipWithError("not every line was laid out");
    }
    // n is the line count, fitted against O(n).
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManyScoreLinesOnOnePage)->RangeMultiplier(2)->Range(750, 6000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// One score line of n nested grace openers around one note and n closers: each opener finds its
// group's end from an index of the line, not by reading the rest of the line again.
void BM_NestedGraceGroups(benchmark::State& state)
{
    const auto n = std::size_t(state.range(0));
    // n openers, one note and n closers: for n = 2 the text is !!z1@@ followed by a space and a
    // quote.
    const std::string text = std::string(n, '!') + "z1" + std::string(n, '@') + " \"";
    DensePage page({{1, 1500, 2100, text, true, "rododudarodo", 16}});
    for (auto _ : state) {
        state.PauseTiming();
        page.clearCaches();
        state.ResumeTiming();
        if (page.draw().laidOut != 1)
            state.SkipWithError("the line was not laid out");
    }
    state.SetComplexityN(state.range(0));
}
// n runs 12500, 25000, 50000 and 100000.
BENCHMARK(BM_NestedGraceGroups)->RangeMultiplier(2)->Range(12500, 100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
