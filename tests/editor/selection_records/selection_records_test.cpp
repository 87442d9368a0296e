/*
 * Runs the selection commit and hit test against a real document. Each test copies data.dat from
 * the share directory into a temporary folder named by process and test, opens it, and wires
 * RecordOperations, the selection and a RecordSelectionStore together. Results are read back
 * through mem table recordsets filtered on bh, so the tests see exactly what was stored.
 * RefreshingHost stands in for the page redraw by pushing every row's box back into the selection.
 * CountingUndo counts snapshots, and the measure and picture services give fixed answers.
 */
#include "editor/selection_records/selection_records.h"

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace cantivo::editor {
namespace {

namespace fs = std::filesystem;
using document::RecordId;

class CountingUndo : public document::UndoRecorder {
 public:
  bool undoSave() override {
    ++snapshots;
    return true;
  }
  int snapshots = 0;
};

// Redraws the way the page compositor does as far as the selection is concerned: every row of
// the page refreshes its slot.
class RefreshingHost : public document::RecordHost {
 public:
  RefreshingHost(db::Database& file, SelectionSet& selection)
      : file_(file), selection_(selection) {}
  // No editor and no layer list here: only the redraw is looked at.
  bool DoTxttemp() override { return true; }
  void HideTxtTemp() override {}
  void GetTxtSize() override {}
  void showEditor() override {}
  void DrawSelection() override {}
  void selectLayer(int) override {}
  void setDocModified() override {}
  // Each row's stored box and page go into the selection under the row's key; this is how written
  // boxes reach the slots.
  void printdata() override {
    ++redraws;
    db::Recordset rs(file_, document::memTable());
    for (; !rs.eof(); rs.moveNext()) {
      selection_.UpdateSelRecBox(rs.key(), static_cast<float>(rs.value("x").toDouble()),
                                 static_cast<float>(rs.value("y").toDouble()),
                                 static_cast<float>(rs.value("w").toDouble()),
                                 static_cast<float>(rs.value("h").toDouble()),
                                 static_cast<int>(rs.value("p").toInt()));
    }
  }
  int redraws = 0;

 private:
  db::Database& file_;
  SelectionSet& selection_;
};

class QuietUi : public document::RecordUi {
 public:
  void showMessage(const QString&, const QString&, document::MessageIcon) override {}
  void showHtmlMessage(const QString&, const QString&) override {}
  bool confirmOpenUrl(const QUrl&) override { return false; }
  void openUrl(const QUrl&) override {}
};

class FixedMeasure : public document::TextMeasure {
 public:
  // Each byte of text is 100 twips wide and every line is 300 high, so sizes derived from text are
  // predictable.
  double widthTwips(std::string_view text, const document::EditorFont&) const override {
    return 100.0 * static_cast<double>(text.size());
  }
  double heightTwips(std::string_view, const document::EditorFont&) const override {
    return 300;
  }
};

class NoPictures : public document::PictureSizeReader {
 public:
  std::optional<document::PictureSize> pictureSize(const QString&) const override {
    // No picture reports a size.
    return std::nullopt;
  }
};

// A fresh document with the record operations and the selection wired together.
class SelectionRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep runs and tests from sharing a file; leftovers are removed
    // first.
    dir = fs::temp_directory_path() /
          ("cantivo_selrec_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", dir / "doc.cvd");
    file.emplace(db::Database::open((dir / "doc.cvd").string()));
    cursor.emplace(*file, document::memTable());
    host.emplace(*file, selection);
    // ops shares session, context and panel with the fixture, so tests can read what it sets
    // there.
    ops.emplace(*cursor, session, context, panel,
                document::RecordServices{undo, records, *host, ui, measure, pictures});
    store.emplace(*ops, undo, *host);
  }
  // Resets run in the reverse order of SetUp, so each object goes before what it was built from,
  // and the file is closed before its folder is removed.
  void TearDown() override {
    store.reset();
    ops.reset();
    host.reset();
    cursor.reset();
    file.reset();
    fs::remove_all(dir);
  }

  // Adds a layer-0 text record with a cached draw value and the given bold flag, and returns its
  // key.
  RecordId add(int page, float x, float y, float w, float h, bool bold = false) {
    db::Recordset rs(*file, document::memTable(), db::Query().top(1));
    rs.addNew();
    rs.set("t", 0);
    rs.set("p", page);
    rs.set("x", x);
    rs.set("y", y);
    rs.set("w", w);
    rs.set("h", h);
    rs.set("datap", std::string("text"));
    rs.set("draw", std::string("cached"));
    rs.set("fb", bold);
    rs.set("fn", std::string("Font"));
    rs.update();
    return *rs.lastModified();
  }
  // Returns the field as text, or "<missing>" when no row has this key.
  std::string field(RecordId id, const char* name) {
    db::Recordset rs(*file, document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    return rs.eof() ? "<missing>" : rs.value(name).toText();
  }
  std::string boxOf(RecordId id) {
    return field(id, "x") + " " + field(id, "y") + " " + field(id, "w") + " " + field(id, "h");
  }
  void remove(RecordId id) {
    db::Recordset rs(*file, document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    rs.remove();
  }

  fs::path dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
  SelectionSet selection;
  // records is built from selection, so selection must be declared before it.
  SelectionRecords records{selection};
  document::EditSession session;
  document::RecordContext context;
  document::PropertiesPanel panel;
  CountingUndo undo;
  // Members held in optional are built in SetUp, once the file is open.
  std::optional<RefreshingHost> host;
  QuietUi ui;
  FixedMeasure measure;
  NoPictures pictures;
  std::optional<document::RecordOperations> ops;
  std::optional<RecordSelectionStore> store;
};

TEST_F(SelectionRecordsTest, DraggedBoxesOfEveryPageAreWrittenWithOneSnapshot) {
  const RecordId a = add(0, 1000, 500, 2000, 800);
  const RecordId b = add(2, 3000, 900, 4000, 1200);
  selection.ToggleSelRec(a, 1000, 500, 2000, 800, 0);
  selection.ToggleSelRec(b, 3000, 900, 4000, 1200, 2);
  selection.setLastPoint({0, 0});
  // Only the last two edge flags are set, so just y1 and y2 move, by 200 / 2 = 100, on both pages.
  selection.DragSelEdges({false, false, true, true}, {0, 200}, true, {2, 2});

  EXPECT_TRUE(ApplySelMove(selection, *store));
  EXPECT_EQ(boxOf(a), "1000 600 2000 900");
  EXPECT_EQ(boxOf(b), "3000 1000 4000 1300");
  // Writing a new box clears the cached drawing.
  EXPECT_EQ(field(a, "draw"), "");
  EXPECT_EQ(field(b, "draw"), "");
  EXPECT_EQ(undo.snapshots, 1);
  EXPECT_EQ(host->redraws, 1);
  EXPECT_FALSE(selection.moved());
  EXPECT_EQ(session.EditRecordId, document::kNewRecordId);  // two records: no properties refill
}

TEST_F(SelectionRecordsTest, SingleRecordCommitRefillsProperties) {
  const RecordId a = add(0, 1500, 900, 3000, 1500);
  selection.ToggleSelRec(a, 1500, 900, 3000, 1500, 0);
  selection.setLastPoint({0, 0});
  // Only the right edge moves: 3000 + 150 = 3150.
  selection.DragSelEdges({false, true, false, false}, {150, 0}, false, {1, 1});
  EXPECT_TRUE(ApplySelMove(selection, *store));
  EXPECT_EQ(boxOf(a), "1500 900 3150 1500");
  EXPECT_EQ(session.EditRecordId, a);
  // The new width is 3150 - 1500 = 1650, and 1650 / 15 = 110.
  EXPECT_EQ(panel.wPixels, 110);
}

TEST_F(SelectionRecordsTest, VanishedRecordIsReportedAndTheOthersWritten) {
  const RecordId a = add(0, 100, 100, 200, 200);
  const RecordId b = add(0, 300, 300, 400, 400);
  selection.ToggleSelRec(a, 100, 100, 200, 200, 0);
  selection.ToggleSelRec(b, 300, 300, 400, 400, 0);
  // a is deleted behind the selection, so its write fails, while b still moves 50 to the right.
  remove(a);
  selection.setLastPoint({0, 0});
  selection.DragSelEdges({true, true, false, false}, {50, 0}, true, {1, 1});
  EXPECT_FALSE(ApplySelMove(selection, *store));
  EXPECT_EQ(boxOf(b), "350 300 450 400");
}

TEST_F(SelectionRecordsTest, ItemChangeTogglesEachSelectedRecord) {
  const RecordId a = add(0, 100, 100, 200, 200, true);
  const RecordId b = add(1, 300, 300, 400, 400, false);
  const RecordId c = add(0, 500, 500, 600, 600, false);
  selection.ToggleSelRec(a, 100, 100, 200, 200, 0);
  selection.ToggleSelRec(b, 300, 300, 400, 400, 1);
  EXPECT_TRUE(ApplySelItemChg(selection, *store, "fb=not"));
  // fb=not flips each selected record: a goes from true to False and b from false to True, while
  // the unselected c stays False.
  EXPECT_EQ(field(a, "fb"), "False");
  EXPECT_EQ(field(b, "fb"), "True");
  EXPECT_EQ(field(c, "fb"), "False");
  EXPECT_EQ(undo.snapshots, 1);

  selection.setItemChangeLock(true);
  // With the lock on, nothing is written and no snapshot is taken.
  EXPECT_TRUE(ApplySelItemChg(selection, *store, "fb=not"));
  EXPECT_EQ(field(a, "fb"), "False");
  EXPECT_EQ(undo.snapshots, 1);
}

TEST_F(SelectionRecordsTest, HitTestFillsTheSelectionSet) {
  const RecordId a = add(0, 1000, 1000, 2000, 1300);
  context.CurrentLayer = 0;
  // The point lies inside a's box on layer 0, so a is selected with its stored box.
  ops->readcurrecord(1500, 1100, 0);
  ASSERT_EQ(selection.selectedIds(), (std::vector<SelRecordId>{a}));
  EXPECT_EQ(selection.slot(0).box, (SelBox{1000, 1000, 2000, 1300}));
  // A point on no record empties the selection.
  ops->readcurrecord(5000, 5000, 0);
  EXPECT_TRUE(selection.empty());
}

}  // namespace
}  // namespace cantivo::editor
