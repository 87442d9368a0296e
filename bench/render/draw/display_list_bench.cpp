// Parsing and replaying the display list of a dense page: what the page compositor pays for
// every cached record on a redraw.
#include "render/draw/display_list.h"
#include "render/draw/painter_target.h"
#include "render/draw/primitives.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "support/bench_application.h"
#include <QPainter>

#include <memory>

namespace {

using namespace cantivo::render::draw;

constexpr int kPageWidthPx = 794;   // A4 at 96 dpi
constexpr int kPageHeightPx = 1123;

void ensureApplication() { cantivo::bench::benchApplication(); }

// About 3,000 primitives laid out like 14 score lines of 4 voices: note digits, underlines,
// octave dots, bar lines, slurs, ties, lyrics and bar numbers.
QString densePageList(int* primitiveCount)
{
    // The replay benchmarks set these two fields the same way on their own contexts, so the list
    // is replayed under the settings it was recorded with.
    DrawingContext ctx;
    NullDrawTarget target;
    ctx.RecordFirstBar = 1;
    ctx.barNumbers.interval = 1;
    ctx.beginRecording();
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    // Per voice the note loop makes 52 calls: 24 texts, 12 horizontal lines (even notes), 5
    // ellipses (notes 0, 5, 10, 15, 20), 6 vertical lines, 3 Béziers and 2 link lines. With 6 bar
    // numbers and one lyric that is 4 × 52 + 7 = 215 calls per line, 3,010 in all.
    for (int line = 0; line < 14; ++line) {
        const float top = 900 + line * 1150;
        for (int voice = 0; voice < 4; ++voice) {
            const float y = top + voice * 260;
            for (int note = 0; note < 24; ++note) {
                const float x = 900 + note * 450;
                DrawAntiAliasText(ctx, target, QString::number(1 + note % 7), x, y, 1, 1, sans, 12, 0);
                if (note % 2 == 0)
                    DrawLine(ctx, target, x, y + 240, x + 400, y + 240, 0);
                if (note % 5 == 0)
                    FillEllipse(ctx, target, (x + 120) / 15, (y - 40) / 15, 3, 3, 0);
                if (note % 4 == 3)
                    DrawLine(ctx, target, x + 380, y - 20, x + 380, y + 240, 0);
                if (note % 8 == 1)
                    DrawBezier(ctx, target, x, y - 60, x + 450, y - 200, x + 900, y - 60, 0);
                // note % 12 == 5 holds only for notes 5 and 17, and both give note % 4 == 1, so
                // the fourth argument is always 1.
                if (note % 12 == 5)
                    FlatNoteLinkLine(ctx, target, x, y - 40, x + 450, note % 4, 0);
            }
        }
        for (int bar = 0; bar < 6; ++bar)
            DrawBarNumber(ctx, target, 900 + bar * 1800, top - 200, bar, 0, serif, 9, 0);
        DrawAntiAliasText(ctx, target, QStringLiteral("la la la"), 900, top + 1000, 1, 1, serif, 10.5f, 0);
    }
    const QString list = ctx.endRecording();
    *primitiveCount = int(list.count(QStringLiteral("\r\n")));
    return list;
}

const QString& denseList(int* count)
{
    static int primitives = 0;
    // The comma operator creates the application before anything is recorded, inside the one
    // initialisation of list. primitives, constant-initialised to zero, is filled in by that
    // initialisation, and later calls only copy the stored count.
    static const QString list = (ensureApplication(), densePageList(&primitives));
    *count = primitives;
    return list;
}

void BM_ParseDensePage(benchmark::State& state)
{
    int count = 0;
    const QString& list = denseList(&count);
    for (auto _ : state) {
        QStringView rest = list;
        int parsed = 0;
        while (!rest.isEmpty()) {
            // Each pass takes the text up to the next kLineEnd. The tail after the last one is
            // taken whole, and a trailing kLineEnd ends the loop without producing an empty line.
            const qsizetype end = rest.indexOf(kLineEnd);
            const QStringView line = end < 0 ? rest : rest.first(end);
            rest = end < 0 ? QStringView() : rest.sliced(end + kLineEnd.size());
            // Counting the lines that parse, and handing the total to DoNotOptimize, keeps the
            // parsing from being dropped as unused.
            parsed += parseDisplayLine(line).has_value() ? 1 : 0;
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["primitives"] = count;
    state.counters["chars"] = double(list.size());
}
BENCHMARK(BM_ParseDensePage)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Replay without rasterising: parsing, figure geometry and text placement.
void BM_ReplayDensePageGeometry(benchmark::State& state)
{
    int count = 0;
    const QString& list = denseList(&count);
    DrawingContext ctx;
    ctx.RecordFirstBar = 1;
    ctx.barNumbers.interval = 1;
    NullDrawTarget target;
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawStrItems(ctx, target, list));
    state.counters["primitives"] = count;
}
BENCHMARK(BM_ReplayDensePageGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full replay onto a page image at zoom 1.
void BM_ReplayDensePageToImage(benchmark::State& state)
{
    int count = 0;
    const QString& list = denseList(&count);
    DrawingContext ctx;
    ctx.RecordFirstBar = 1;
    ctx.barNumbers.interval = 1;
    QImage page(kPageWidthPx, kPageHeightPx, QImage::Format_ARGB32_Premultiplied);
    // Clearing the page and starting a new QPainter in every iteration makes each replay draw onto
    // white. It also puts the painter's ending, when it leaves scope, inside the timed loop.
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        PainterTarget target(painter);
        benchmark::DoNotOptimize(DrawStrItems(ctx, target, list));
    }
    state.counters["primitives"] = count;
}
BENCHMARK(BM_ReplayDensePageToImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recording the same page (lines appended into the growing buffer) for comparison.
void BM_RecordDensePage(benchmark::State& state)
{
    int count = 0;
    // densePageList does not create the application itself, so denseList runs first to do it. Each
    // recording then overwrites count with the same value.
    denseList(&count);
    for (auto _ : state)
        benchmark::DoNotOptimize(densePageList(&count));
    state.counters["primitives"] = count;
}
BENCHMARK(BM_RecordDensePage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
