// Recording a dense page into a metafile file: what one page export costs.
#include "render/draw/primitives.h"
#include "render/meta/enh_meta.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>

#include "support/bench_application.h"
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace cantivo::render;

constexpr int kPageWidthPx = 794;  // A4 at 96 dpi
constexpr int kPageHeightPx = 1123;

void ensureApplication() { cantivo::bench::benchApplication(); }

// About 3,000 primitives laid out like 14 score lines of 4 voices. Returns the count.
int drawDensePage(draw::DrawingContext& ctx, draw::DrawTarget& screen) {
  const QString sans = QStringLiteral("Liberation Sans");
  int count = 0;
  for (int line = 0; line < 14; ++line) {
    const float top = 900 + line * 1150;
    for (int voice = 0; voice < 4; ++voice) {
      const float y = top + voice * 260;
      for (int note = 0; note < 24; ++note) {
        const float x = 900 + note * 450;
        draw::DrawAntiAliasText(ctx, screen, QString::number(1 + note % 7), x, y, 1, 1, sans, 12, 0);
        ++count;
        if (note % 2 == 0) draw::DrawLine(ctx, screen, x, y + 240, x + 400, y + 240, 0), ++count;
        if (note % 5 == 0) draw::FillEllipse(ctx, screen, (x + 120) / 15, (y - 40) / 15, 3, 3, 0), ++count;
        if (note % 4 == 3) draw::DrawLine(ctx, screen, x + 380, y - 20, x + 380, y + 240, 0), ++count;
        if (note % 8 == 1) draw::DrawBezier(ctx, screen, x, y - 60, x + 450, y - 200, x + 900, y - 60, 0), ++count;
        if (note % 12 == 5) draw::FlatNoteLinkLine(ctx, screen, x, y - 40, x + 450, note % 4, 0), ++count;
      }
    }
  }
  return count;
}

// The temporary folder and its file are removed when this function returns, so the file size is
// read before then.
void recordPage(benchmark::State& state, bool textAsCurves) {
  ensureApplication();
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("page.emf");
  meta::EnhMeta recorder;
  draw::DrawingContext ctx;
  ctx.MetaOutputMode = 1;
  ctx.TextAsCurves = textAsCurves;
  // With metafileTarget pointing at recorder, the drawing calls reach it through ctx, while screen
  // is a NullDrawTarget.
  ctx.metafileTarget = &recorder;
  draw::NullDrawTarget screen;
  int figures = 0;
  for (auto _ : state) {
    // Each iteration records a whole page between OpenMeta and CloseMeta at the same path, so the
    // timing includes opening and closing the file.
    recorder.OpenMeta(file, 0, 0, kPageWidthPx, kPageHeightPx);
    figures = drawDensePage(ctx, screen);
    recorder.CloseMeta();
  }
  state.counters["primitives"] = figures;
  // This is the size of the file the last iteration closed.
  state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_RecordDensePage(benchmark::State& state) { recordPage(state, false); }
void BM_RecordDensePageTextAsCurves(benchmark::State& state) { recordPage(state, true); }

BENCHMARK(BM_RecordDensePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordDensePageTextAsCurves)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
