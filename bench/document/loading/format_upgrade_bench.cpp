/*
 * Times the upgrade of an older-format document to the current format. makeOldDocument builds one
 * source file per benchmark run: an empty document whose header is marked with version "4.0;" and
 * whose mem table gets the requested number of rows. Each iteration copies that file to work.cvd
 * with timing paused, then upgrades only the copy, so every pass starts from the same old file.
 * The upgrade environment points at the temporary folder, the data.dat template in the share
 * directory and a FixedMeasurer.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "document/loading/format_upgrade.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "core/code/text_measurer.h"

namespace {

using namespace cantivo;

// Gives every text a box of 120 twips wide and 270 high, whatever the string or font, so the
// upgrade's timings do not depend on font metrics.
class FixedMeasurer : public layout::TextMeasurer {
 public:
  double widthTwips(std::u32string_view, const layout::FontSpec&) const override { return 120; }
  double heightTwips(std::u32string_view, const layout::FontSpec&) const override { return 270; }
};

// A document of the older format with records of every layer.
QString makeOldDocument(const QString& folder, int records) {
  const QString file = QDir(folder).filePath("bench.cvd");
  // Any earlier file is removed first, so createEmptyDocument starts from nothing.
  QFile::remove(file);
  document::createEmptyDocument(file.toStdString());
  db::Database d = db::Database::open(file.toStdString());
  db::Transaction tx(d);
  db::Recordset h(d, document::headerTable());
  h.edit();
  h.set("ver", "4.0;");
  h.set("sign", "11000000");
  h.update();
  db::Recordset m(d, document::memTable());
  for (int i = 0; i < records; ++i) {
    m.addNew();
    m.set("t", i % 4);
    // p = i / 40 puts 40 rows on each page; with 500 rows that gives pages 0 to 12.
    m.set("p", i / 40);
    m.set("y", i * 100);
    m.set("fn", i % 4 == 1 ? "rododudarodo" : "Arial");
    m.set("datap", "1 2 3 4 | 5f 6d 7 1 |\r\n3 4 5 6 | 7 1 2 3 |");
    m.set("bak", "JJ3405");
    m.set("draw", std::string(400, 'x'));
    m.update();
  }
  tx.commit();
  return file;
}

void BM_UpgradeOldDocument(benchmark::State& state) {
  QTemporaryDir dir;
  FixedMeasurer measurer;
  document::UpgradeEnv env;
  env.scratchFolder = dir.path();
  env.templatePath = QStringLiteral(CANTIVO_SHARE_DIR "/data.dat");
  env.measurer = &measurer;
  // The original is built once, outside the timed loop; its size comes from the benchmark
  // argument, 500 or 3000 rows.
  const QString original = makeOldDocument(dir.path(), static_cast<int>(state.range(0)));
  const QString work = QDir(dir.path()).filePath("work.cvd");
  for (auto _ : state) {
    state.PauseTiming();
    // The previous pass's upgraded copy is removed before copying, so each pass upgrades a fresh
    // old-format file.
    QFile::remove(work);
    QFile::copy(original, work);
    state.ResumeTiming();
    // Any result other than kUpgraded, including a document judged already current, marks the run
    // as failed.
    if (document::upgradeDocument(work, env) != document::UpgradeResult::kUpgraded)
      state.SkipWithError("upgrade failed");
  }
  // Items are rows: for example 10 iterations at 3000 rows report 30000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpgradeOldDocument)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
