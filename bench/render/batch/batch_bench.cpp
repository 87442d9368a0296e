// Batch conversion of 50 one-page text scores to PNG pages, in wall time. Goal: at most 0.1 s a score.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "render/batch/batch_job.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"
#include "support/bench_application.h"

namespace {

using namespace cantivo;

// Builds the text of one score: a header of KEY(value)= fields, then ten identical four-bar score
// lines.
QByteArray onePageScore(int n) {
  QByteArray t = "NAME(Score " + QByteArray::number(n) + ")=JIEPAI(31)=DIAO(0)=SPEED(120)=PICW(11907)=PICH(16840)=VER(5;)=";
  for (int line = 0; line < 10; ++line) {
    // Lines start at y 1500 and step 1400, so the last starts at 14100 and ends at 14500.
    const int y = 1500 + line * 1400;
    t += "X(1200)=Y(" + QByteArray::number(y) + ")=W(10700)=H(" + QByteArray::number(y + 400) +
         ")=T(1)=P(0)=FN(rododudarodo)=FS(16)=FC(0)=FB(0)=FI(0)=BAK()=EXP(0,)=NOTE(True)="
         "DATAP(1 2 3 4/z5z6 z7z1 2:/3; z2 1 7/*6 *5 <4 3/)=";
  }
  return t;
}

void BM_FiftyScoresToPng(benchmark::State& state) {
  bench::benchApplication();
  static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
  if (!fonts) state.SkipWithError("notation fonts missing");
  QTemporaryDir dir;
  for (int i = 0; i < 50; ++i) {
    // Files go to gp/s00.txt through gp/s49.txt, with two-digit numbers; mkpath makes the gp
    // folder first.
    const QString path = dir.filePath(QString("gp/s%1.txt").arg(i, 2, 10, QChar('0')));
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(onePageScore(i));
  }
  layout::FontMeasurer measurer;
  // One converter serves every pass; it is given the template, the temporary folder twice, the
  // system font and the measurer.
  render::batch::DocumentScoreConverter converter(
      {QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), dir.path(), dir.path(), "Liberation Sans", &measurer});
  for (auto _ : state) {
    // A new job over the folder on each pass; it finishes when step returns false.
    render::batch::BatchJob job(dir.path(), ".png", false, converter);
    job.start();
    while (job.step()) {
    }
    if (!job.problems().isEmpty()) state.SkipWithError("a score failed");
  }
  // The rate counts 50 scores per iteration over the time, and kInvert turns it into seconds per
  // score: 3 passes taking 9 s give 150 / 9 scores a second, or 0.06 s a score.
  state.counters["s_per_score"] = benchmark::Counter(50, benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_FiftyScoresToPng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
