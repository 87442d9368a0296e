// One Option menu toggle on a 40-page document: the undo snapshot of the working copy,
// `SaveOpt` (which empties every record's drawing) and the redraw of the current page with
// every record laid out again. The goal is under 200 ms.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "document/options/document_options.h"
#include "document/schema/document_schema.h"
#include "document/undo/undo_commands.h"
#include "editor/options/option_commands.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/compositor/printdata.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/engrave/engrave_settings.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout/document_layout_settings.h"
#include "support/bench_application.h"

namespace {

using namespace cantivo;
using namespace cantivo::render::compositor;

// 40 pages of 12 score lines, each with a lyric line, make 960 records.
constexpr int kPages = 40;
constexpr int kLinesPerPage = 12;

// Stands in for the window: it gives the commands the working copy, takes the undo snapshot, and
// redraws page 0 when the options change, keeping the result in last.
class ToggleHost : public editor::options::OptionHost {
 public:
  // Snapshots go to the given folder; doc_ names the working copy they are taken from.
  ToggleHost(const QString& folder, const QString& workingCopy) : undo_(document::SnapshotStore(folder)) {
    doc_.WorkingCopyPath = workingCopy;
    doc_.workingCopyNumber = 1;
  }
  // Must be called before any toggle, since workingCopy, optionsChanged and the redraw use db_,
  // settings_ and cursor_ unchecked.
  void attach(db::Database& db, const document::DocumentSettings& settings) {
    db_ = &db;
    settings_ = &settings;
    cursor_ = std::make_unique<db::Recordset>(db, document::memTable());
    view_.sysFont = "Liberation Sans";
  }
  db::Database* workingCopy() override { return db_; }
  // Takes a real snapshot of the working copy, so its copy cost is part of each toggle.
  bool undoSave() override { return undo_.undoSave(doc_); }
  // Builds a new layouter from the current settings and lays out the page through a scene made on
  // the stack; the record images are not kept between toggles.
  void optionsChanged() override {
    // New options: a new layouter, as the page renderer makes one.
    EngravingOptions options;
    options.systemFont = "Liberation Sans";
    options.engrave = engrave::EngraveSettings::fromDocument(*settings_);
    options.layout = layout::layoutSettingsFrom(*settings_);
    // The bar-count flag flipped by the toggle reaches the layout through this field.
    options.barNumbers = {"Liberation Sans", 8, 0, settings_->showsBarCount};
    EngravingLayouter layouter(options);
    PageScene scene{*cursor_, layouter, selection_, bars_, ctx_, canvas_};
    last = printdata(scene, view_);
  }
  // Only records that an error happened; the message is dropped.
  void showError(const std::string&) override { failed = true; }

  PrintResult last;
  bool failed = false;

 private:
  document::UndoCommands undo_;
  document::OpenDocument doc_;
  db::Database* db_ = nullptr;
  const document::DocumentSettings* settings_ = nullptr;
  std::unique_ptr<db::Recordset> cursor_;
  editor::SelectionSet selection_;
  document::BarNumberSettings bars_;
  render::draw::DrawingContext ctx_;
  PageCanvas canvas_;
  PageView view_;
};

void BM_OptionToggleOnFortyPages(benchmark::State& state) {
  bench::benchApplication();
  static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
  (void)fonts;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("1.tmp"));
  // QFile::copy keeps the template's permissions, so owner read and write are set before the
  // database opens the file.
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), path);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  db::Database db = db::Database::open(path.toStdString());
  {
    // The appending cursor loads at most one existing row.
    db::Recordset rs(db, document::memTable(), db::Query().top(1));
    db::Transaction tx(rs);
    const std::string drawn(2000, 'L');
    for (int p = 0; p < kPages; ++p) {
      for (int line = 0; line < kLinesPerPage; ++line) {
        const double y = 900 + line * 1250;
        for (int layer : {1, 2}) {
          rs.addNew();
          rs.set("p", p);
          rs.set("t", layer);
          rs.set("x", 900);
          // The lyric line sits 700 twips under its score line and ends 1000 under it; the score
          // line ends 600 under.
          rs.set("y", layer == 1 ? y : y + 700);
          rs.set("w", 11000);
          rs.set("h", layer == 1 ? y + 600 : y + 1000);
          rs.set("datap", layer == 1 ? "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /" : "la la la la la la");
          rs.set("note", layer == 1);
          rs.set("bak", "DQY");
          rs.set("fn", layer == 1 ? "rododudarodo" : "Liberation Sans");
          rs.set("fs", layer == 1 ? 16 : 11);
          rs.set("draw", drawn);
          rs.update();
        }
      }
    }
    tx.commit();
  }
  db::Recordset header(db, document::headerTable());
  // The settings are read from the header, with Liberation Sans as the default font name.
  document::DocumentSettings settings = document::LoadOptions(header, "Liberation Sans");
  ToggleHost host(dir.filePath(QStringLiteral("doc")), path);
  host.attach(db, settings);
  editor::options::OptionCommands commands(settings, host);
  db::Recordset rows(db, document::memTable());
  // Before each timed toggle, every row gets this drawing back, since the timed SaveOpt empties
  // each record's drawing.
  const std::string draw(2000, 'L');
  for (auto _ : state) {
    // Every record holds a drawing again, as after browsing the whole document.
    state.PauseTiming();
    {
      db::Transaction tx(rows);
      // Reopening mem each pass sends the cursor back to the first row.
      for (rows.open(document::memTable()); !rows.eof(); rows.moveNext()) {
        rows.edit();
        rows.set("draw", draw);
        rows.update();
      }
      tx.commit();
    }
    state.ResumeTiming();
    // Each pass flips showsBarCount, so the option alternates on and off.
    if (commands.toggle(&document::DocumentSettings::showsBarCount) !=
        editor::options::OptionResult::kStored) {
      state.SkipWithError("the toggle was not stored");
      break;
    }
    // All 24 records of the redrawn page must be laid out again; a miss ends the loop after the
    // error.
    if (host.last.laidOut != 2 * kLinesPerPage) {
      state.SkipWithError("the page was not laid out again");
      break;
    }
  }
}
BENCHMARK(BM_OptionToggleOnFortyPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
