// Re-flow of a long document over all pages: reading the lines, planning and writing them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/schema/document_schema.h"
#include "editor/autolayout/auto_layout.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace {

namespace fs = std::filesystem;
using namespace cantivo;

// 50 pages of 24 rows, 1200 rows in all.
constexpr int kPages = 50;
constexpr int kLinesPerKind = 12;

// kPages pages of kLinesPerKind score lines, each followed by a lyric line.
struct FlowDocument {
  FlowDocument() {
    path = (fs::temp_directory_path() / ("cantivo_flow_bench_" + std::to_string(::getpid()) + ".cvd")).string();
    fs::remove(path);
    document::createEmptyDocument(path);
    file = std::make_unique<db::Database>(db::Database::open(path));
    db::Transaction tx(*file);
    db::Recordset rs(*file, document::memTable(), db::Query().top(1));
    const std::string draw(2000, 'L');
    for (int p = 0; p < kPages; ++p) {
      for (int i = 0; i < 2 * kLinesPerKind; ++i) {
        rs.addNew();
        rs.set("p", p);
        // Even rows are layer 1 (score) and odd rows are layer 2 (lyric), so they alternate down
        // the page.
        rs.set("t", i % 2 == 0 ? 1 : 2);
        rs.set("x", 900);
        // Rows start 650 twips apart: row 0 at 600, row 1 at 1250 and row 23 at 15550.
        rs.set("y", 600 + i * 650);
        rs.set("w", 11000);
        // h holds the bottom edge: 900 below the top for a score row and 350 for a lyric row, for
        // example 1500 for row 0 and 1600 for row 1.
        rs.set("h", 600 + i * 650 + (i % 2 == 0 ? 900 : 350));
        rs.set("datap", i % 2 == 0 ? "1 2 3 4 | 5 6 7 1 |" : "la la la la");
        rs.set("draw", draw);
        rs.update();
      }
    }
    tx.commit();
  }
  ~FlowDocument() {
    file.reset();
    fs::remove(path);
  }
  std::string path;
  std::unique_ptr<db::Database> file;
};

void BM_ReflowAllPages(benchmark::State& state) {
  FlowDocument doc;
  // The store reads from and writes back through this one cursor on mem, on every pass.
  db::Recordset cursor(*doc.file, document::memTable());
  editor::RecordsFlowRows store(cursor);
  editor::AutoLayoutSettings settings{.autoWidthTwips = 10000, .gapTwips = {200, 300, 400, 500}};
  for (auto _ : state) {
    // Each pass reads the rows again, so the previous pass's written positions feed the next plan.
    const auto rows = store.read(0, kPages);
    const auto placed = editor::planFlow(rows, settings, editor::FlowScope::kAllPages,
                                         {.widthTwips = 11906, .heightTwips = 16838, .firstPage = 0});
    // A failed write marks the run as failed, but the loop goes on.
    if (!store.write(placed)) state.SkipWithError("the flow could not be written");
    benchmark::DoNotOptimize(placed.data());
  }
  // Items are rows: 50 pages times 24 rows, or 1200 per iteration.
  state.SetItemsProcessed(state.iterations() * kPages * 2 * kLinesPerKind);
}
BENCHMARK(BM_ReflowAllPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
