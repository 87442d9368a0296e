// Cost of the walks the page compositor and the option commands make over `mem`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace {

namespace fs = std::filesystem;
using namespace cantivo;

// Rows are spread over pages 0 to 19, so a walk over one page reads a twentieth of the table.
constexpr int kPages = 20;

// A document of `records` rows spread over kPages pages, each with a cached drawing.
struct BenchDocument {
  explicit BenchDocument(int records) {
    // The process id in the file name keeps two bench processes from sharing a file.
    path = (fs::temp_directory_path() / ("cantivo_db_bench_" + std::to_string(::getpid()) + ".cvd")).string();
    fs::remove(path);
    document::createEmptyDocument(path);
    file = std::make_unique<db::Database>(db::Database::open(path));
    db::Transaction tx(*file);
    // The appending cursor is opened with top(1), so its query loads at most one existing row.
    db::Recordset rs(*file, document::memTable(), db::Query().top(1));
    const std::string draw(2000, 'L');
    for (int i = 0; i < records; ++i) {
      rs.addNew();
      // With 1000 rows, page 3 gets 50 rows; with 4000 rows it gets 200.
      rs.set("p", i % kPages);
      rs.set("y", (i * 37) % 16000);
      rs.set("t", i % 4);
      rs.set("datap", "1 2 3 4 | 5 6 7 1 |");
      rs.set("draw", draw);
      rs.update();
    }
    tx.commit();
  }
  // The database is released before the file is removed, while nothing holds the file open.
  ~BenchDocument() {
    file.reset();
    fs::remove(path);
  }
  std::string path;
  std::unique_ptr<db::Database> file;
};

void BM_PageWalk(benchmark::State& state) {
  BenchDocument doc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    db::Recordset rs(*doc.file, document::memTable(),
                     db::Query().where("p", db::Op::kEq, 3).orderBy("y"));
    size_t chars = 0;
    // Reading each row's 2000-character drawing adds its read cost to the walk.
    for (; !rs.eof(); rs.moveNext()) chars += rs.value("draw").toText().size();
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_PageWalk)->Arg(1000)->Arg(4000)->UseRealTime();

void BM_ClearAllDrawings(benchmark::State& state) {
  BenchDocument doc(static_cast<int>(state.range(0)));
  const std::string draw(2000, 'L');
  for (auto _ : state) {
    db::Transaction tx(*doc.file);
    db::Recordset rs(*doc.file, document::memTable());
    for (; !rs.eof(); rs.moveNext()) {
      rs.edit();
      // Every row is written either an empty string or the full drawing, picked by the low bit of
      // state.iterations(), all in one transaction per pass.
      rs.set("draw", (state.iterations() & 1) ? std::string() : draw);
      rs.update();
    }
    tx.commit();
  }
}
BENCHMARK(BM_ClearAllDrawings)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
