/*
 * Drives PageMouse with mouse and key events against a copied fixture document, then checks the
 * boxes written to its memory table, the count of undo snapshots, the selection and what the
 * fixture window was asked to do. SetUp builds a database, cursor, FixtureWindow,
 * RecordOperations, RecordSelectionStore and PageMouse in that order and adds two records, a and
 * b. FixtureWindow is both the mouse's host and the operations' record host. Its printdata and
 * DrawSelection refresh the selection's boxes from the rows, and its ApplySelMove and
 * deleteSelected forward to the real store and operations, so a drag or Delete goes through the
 * same write path. TearDown resets them in reverse order before removing the folder.
 */
#include "editor/pagemouse/page_mouse.h"
#include "editor/pagemouse/band_select.h"

#include "document/schema/document_schema.h"
#include "editor/selection_records/selection_records.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cantivo::editor {
namespace {

namespace fs = std::filesystem;
using document::RecordId;

// Counts the undo steps taken and always allows them, so each test can check that an action
// recorded exactly one step, or none.
class CountingUndo : public document::UndoRecorder {
 public:
  bool undoSave() override {
    ++snapshots;
    return true;
  }
  int snapshots = 0;
};

// Drops every message and refuses every URL, so no dialog opens while the tests run.
class QuietUi : public document::RecordUi {
 public:
  void showMessage(const QString&, const QString&, document::MessageIcon) override {}
  void showHtmlMessage(const QString&, const QString&) override {}
  bool confirmOpenUrl(const QUrl&) override { return false; }
  void openUrl(const QUrl&) override {}
};

// Measures 100 twips per byte at a fixed height of 300 for any font, so text sizes are
// predictable: "text" is 400 wide.
class FixedMeasure : public document::TextMeasure {
 public:
  double widthTwips(std::string_view text, const document::EditorFont&) const override {
    return 100.0 * static_cast<double>(text.size());
  }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return 300; }
};

// Reports no size for any picture path.
class NoPictures : public document::PictureSizeReader {
 public:
  std::optional<document::PictureSize> pictureSize(const QString&) const override {
    return std::nullopt;
  }
};

// The window around the canvas: the record operations of a fixture document, the page redraw
// refreshing the selection's boxes from the rows, and a log of what the tools asked for.
class FixtureWindow : public PageMouseHost, public document::RecordHost {
 public:
  // Holds the database and selection by reference, so TearDown resets this window before the
  // database it refers to.
  FixtureWindow(db::Database& file, SelectionSet& selection) : file_(file), selection_(selection) {}

  // PageMouseHost
  bool DocEditable() const override { return editable; }
  // Everything happens on page 0, which is also the page the fixture records are added on.
  int currentPage() const override { return 0; }
  // The same factor serves both axes; canvas points divided by it give page twips, e.g. at zoom 2
  // the click at 4000,2000 lands on 2000,1000 inside a.
  PageZoom zoom() const override { return {zoomFactor, zoomFactor}; }
  // Keeps the last pointer and icon asked for, which the tests compare against the tool they
  // expect.
  void setCanvasPointer(PointerKind kind, const std::string& icon) override {
    shown = kind;
    shownIcon = icon;
  }
  void inputToolChanged(bool active) override { inputTool = active; }
  void bandSelected() override { ++bandsSelected; }
  void selectCurrentLayer() override { ++layerSelects; }
  void ZoomOutIn(float, float) override { log.push_back("zoom"); }
  // Pans add up into the canvas offset; panDrag subtracts the current offset from each event's
  // point.
  void panCanvas(float dx, float dy) override {
    canvasLeft += dx;
    canvasTop += dy;
  }
  void redrawRulers() override {}
  bool miniToolbarVisible() const override { return miniShown; }
  void moveMiniToolbar(float, float) override {}
  void showMiniToolbar(float, float) override {
    miniShown = true;
    log.push_back("mini");
  }
  void showRecordPopup(float, float) override { log.push_back("popup"); }
  void commitEditor() override { log.push_back("commit"); }
  // The hit test goes to the real operations, so a click selects from the rows in the table.
  void readcurrecord(float x, float y, int shift) override { ops->readcurrecord(x, y, shift); }
  void mnupop2BianJi() override { log.push_back("edit"); }
  // Logs the shift value it received, then clears the selection. Band tests therefore check only
  // the rectangle and this log entry.
  void getselect(int shift) override {
    log.push_back("band " + std::to_string(shift));
    selection_.ClearSel();
  }
  // Counts redraws and lets the selection place its marks, which the handle tests read back
  // through handles().
  void DrawSelection() override {
    ++drawn;
    selection_.PlaceMarks(0);
  }
  void DrawRubberBand(float l, float t, float r, float b) override { band = {l, t, r, b}; }
  // Moves go through the real store, which was built with the counting undo, so each committed
  // move shows up in the snapshot count.
  void ApplySelMove() override { editor::ApplySelMove(selection_, *store); }
  void deleteSelected() override { ops->cmddelrecord(); }

  // RecordHost: no editor here, so its gate always lets go.
  bool DoTxttemp() override { return true; }
  void HideTxtTemp() override {}
  void GetTxtSize() override {}
  void showEditor() override {}
  void selectLayer(int) override {}
  void setDocModified() override {}
  // Walks every row of the memory table and passes its key, box and page to the selection, so the
  // selection's boxes follow what was written.
  void printdata() override {
    db::Recordset rs(file_, document::memTable());
    for (; !rs.eof(); rs.moveNext()) {
      selection_.UpdateSelRecBox(rs.key(), float(rs.value("x").toDouble()),
                                 float(rs.value("y").toDouble()), float(rs.value("w").toDouble()),
                                 float(rs.value("h").toDouble()), int(rs.value("p").toInt()));
    }
  }

  // Cleared by the read-only test to check that the left button is ignored.
  bool editable = true;
  float zoomFactor = 1;
  PointerKind shown = PointerKind::kDefault;
  std::string shownIcon;
  bool inputTool = false;
  int bandsSelected = 0;
  int layerSelects = 0;
  bool miniShown = false;
  float canvasLeft = 0;
  float canvasTop = 0;
  int drawn = 0;
  std::vector<float> band;
  std::vector<std::string> log;
  // Set in SetUp once the operations and the store exist, since both are built after this window
  // and need it.
  document::RecordOperations* ops = nullptr;
  RecordSelectionStore* store = nullptr;

 private:
  db::Database& file_;
  SelectionSet& selection_;
};

class PageMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a "/": the folder is one level, removed whole.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id and the test name keep the folders of concurrent runs and of different tests
    // apart.
    dir = fs::temp_directory_path() / ("cantivo_pagemouse_" + std::to_string(::getpid()) + "_" + name);
    // Clears anything left by an earlier run with the same id and name before copying.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each test writes to its own copy, so the shared data file stays as it is.
    fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", dir / "doc.cvd");
    file.emplace(db::Database::open((dir / "doc.cvd").string()));
    cursor.emplace(*file, document::memTable());
    window.emplace(*file, selection);
    // The operations take the window as their record host, so they can only be built after it.
    ops.emplace(*cursor, session, context, panel,
                document::RecordServices{undo, records, *window, ui, measure, pictures});
    store.emplace(*ops, undo, *window);
    window->ops = &*ops;
    window->store = &*store;
    mouse.emplace(selection, *window);
    // The fields are left, top, right and bottom. a spans 1000..3000 by 500..1500 with its centre
    // at 2000,1000, and b spans 5000..7000 by 4000..4600.
    a = add(1000, 500, 3000, 1500);
    b = add(5000, 4000, 7000, 4600);
  }
  // Each part is reset before the parts it refers to, and the folder is removed only after the
  // database is closed.
  void TearDown() override {
    mouse.reset();
    store.reset();
    ops.reset();
    window.reset();
    cursor.reset();
    file.reset();
    fs::remove_all(dir);
  }

  // Appends a text record on page 0 and returns the key of the new row.
  RecordId add(float x, float y, float w, float h) {
    db::Recordset rs(*file, document::memTable(), db::Query().top(1));
    rs.addNew();
    rs.set("t", 0);
    rs.set("p", 0);
    rs.set("x", x);
    rs.set("y", y);
    rs.set("w", w);
    rs.set("h", h);
    rs.set("datap", std::string("text"));
    rs.set("fn", std::string("Font"));
    rs.update();
    return *rs.lastModified();
  }
  // Looks the row up by its bh key and returns its box as "left top right bottom", or "<missing>"
  // once the row is gone.
  std::string boxOf(RecordId id) {
    db::Recordset rs(*file, document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    if (rs.eof()) return "<missing>";
    return rs.value("x").toText() + " " + rs.value("y").toText() + " " + rs.value("w").toText() +
           " " + rs.value("h").toText();
  }
  // Down and up at one point with no move in between, so the tool sees a click and not a drag.
  void click(float x, float y, int shift = 0) {
    mouse->MouseDown(kMouseLeft, shift, x, y);
    mouse->MouseUp(kMouseLeft, shift, x, y);
  }
  // Sends one move to the midpoint and one to the end before the release, so the tool sees a real
  // drag.
  void drag(float x0, float y0, float x1, float y1, int shift = 0, int button = kMouseLeft) {
    mouse->MouseDown(button, shift, x0, y0);
    mouse->MouseMove(button, shift, (x0 + x1) / 2, (y0 + y1) / 2);
    mouse->MouseMove(button, shift, x1, y1);
    mouse->MouseUp(button, shift, x1, y1);
  }
  // A drag given in work-area coordinates: the canvas that pans moves under the pointer, so
  // each event's point is taken in the canvas's place at that moment.
  void panDrag(float x0, float y0, float x1, float y1, int button) {
    // Calls the handler through a member pointer. Subtracting the offset at each event keeps the
    // pointer fixed in the work area: panDrag(100,100,400,250) pans the canvas by 300,150.
    const auto at = [&](float x, float y, auto handler) {
      ((*mouse).*handler)(button, 0, x - window->canvasLeft, y - window->canvasTop);
    };
    at(x0, y0, &PageMouse::MouseDown);
    at((x0 + x1) / 2, (y0 + y1) / 2, &PageMouse::MouseMove);
    at(x1, y1, &PageMouse::MouseMove);
    at(x1, y1, &PageMouse::MouseUp);
  }
  void selectA() {
    click(2000, 1000);
    ASSERT_EQ(selection.selectedIds(), std::vector<SelRecordId>{a});
  }

  // Members are destroyed in reverse order of declaration; the optionals are reset explicitly in
  // TearDown before that happens.
  fs::path dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
  SelectionSet selection;
  // Built from selection, which is declared above it and so is constructed first.
  SelectionRecords records{selection};
  document::EditSession session;
  document::RecordContext context;
  document::PropertiesPanel panel;
  CountingUndo undo;
  QuietUi ui;
  FixedMeasure measure;
  NoPictures pictures;
  std::optional<FixtureWindow> window;
  std::optional<document::RecordOperations> ops;
  std::optional<RecordSelectionStore> store;
  std::optional<PageMouse> mouse;
  RecordId a = 0;
  RecordId b = 0;
};

TEST_F(PageMouseTest, ClickOnASelectedRecordKeepsTheSelectionAndOnEmptyPageClearsIt) {
  selectA();
  // 2500,1200 lies inside a, so the click keeps the selection. 9000,9000 hits no record, so the
  // next click clears it.
  click(2500, 1200);
  EXPECT_EQ(selection.selectedIds(), std::vector<SelRecordId>{a});
  click(9000, 9000);
  EXPECT_TRUE(selection.empty());
  EXPECT_EQ(undo.snapshots, 0);
  EXPECT_EQ(boxOf(a), "1000 500 3000 1500");
}

TEST_F(PageMouseTest, DraggingASelectedRecordWritesItWithOneSnapshot) {
  selectA();
  // At zoom 1 the drag by +300,+100 moves all four edges: 1000→1300, 500→600, 3000→3300 and
  // 1500→1600.
  drag(2000, 1000, 2300, 1100);
  EXPECT_EQ(boxOf(a), "1300 600 3300 1600");
  EXPECT_EQ(undo.snapshots, 1);
  EXPECT_FALSE(selection.moved());
  // A drag that starts on empty page moves nothing and selects by the click.
  drag(9000, 9000, 9500, 9500);
  EXPECT_EQ(boxOf(a), "1300 600 3300 1600");
  EXPECT_EQ(undo.snapshots, 1);
  EXPECT_TRUE(selection.empty());
}

TEST_F(PageMouseTest, ShiftDragChangesOnlyYAndHAndCtrlDragOnlyXAndW) {
  selectA();
  // Shift keeps only the vertical part of +400,+300: 500→800 and 1500→1800. Ctrl then keeps only
  // the horizontal part, starting from the moved box: 1000→1400 and 3000→3400.
  drag(2000, 1000, 2400, 1300, kShiftState);
  EXPECT_EQ(boxOf(a), "1000 800 3000 1800");
  drag(2000, 1000, 2400, 1300, kCtrlState);
  EXPECT_EQ(boxOf(a), "1400 800 3400 1800");
  EXPECT_EQ(undo.snapshots, 2);
}

TEST_F(PageMouseTest, CtrlClickWithoutMovementTogglesTheRecordOffOnAnyLayer) {
  selectA();
  click(2000, 1000, kCtrlState);
  EXPECT_TRUE(selection.empty());
  EXPECT_EQ(undo.snapshots, 0);
}

// One case per selection handle, with the pointer expected over that handle.
struct HandleCase {
  int handle;
  PointerKind pointer;
  const char* box;  // record a after dragging the handle by +100, +100 at zoom 2
};

class PageMouseHandles : public PageMouseTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(PageMouseHandles, EachHandleMovesItsOwnEdges) {
  const HandleCase& c = GetParam();
  window->zoomFactor = 2;
  click(4000, 2000);  // a at zoom 2
  ASSERT_EQ(selection.selectedIds(), std::vector<SelRecordId>{a});
  const auto corner = selection.handles()[static_cast<size_t>(c.handle)];
  ASSERT_TRUE(corner.has_value());
  // Handle points are in page units; +1 steps inside the handle, and ×2 gives the canvas point at
  // this zoom.
  const float x = (corner->x + 1) * 2;
  const float y = (corner->y + 1) * 2;
  // A move with button 0 is a hover, which is what sets the pointer shown.
  mouse->MouseMove(0, 0, x, y);
  EXPECT_EQ(window->shown, c.pointer);
  // At zoom 2, +100 canvas points is +50 twips on each edge the handle owns.
  drag(x, y, x + 100, y + 100);
  EXPECT_EQ(boxOf(a), c.box);
  EXPECT_EQ(undo.snapshots, 1);
  // Off the handles the tool's own pointer comes back.
  mouse->MouseMove(0, 0, 15000, 15000);
  EXPECT_EQ(window->shown, PointerKind::kDefault);
}

// Handles run clockwise from the top-left. 0 moves left and top, 1 the top, 2 top and right, 3 the
// right, 4 right and bottom, 5 the bottom, 6 bottom and left, 7 the left, each by 50.
INSTANTIATE_TEST_SUITE_P(
    Eight, PageMouseHandles,
    ::testing::Values(HandleCase{0, PointerKind::kSizeNWSE, "1050 550 3000 1500"},
                      HandleCase{1, PointerKind::kSizeNS, "1000 550 3000 1500"},
                      HandleCase{2, PointerKind::kSizeNESW, "1000 550 3050 1500"},
                      HandleCase{3, PointerKind::kSizeWE, "1000 500 3050 1500"},
                      HandleCase{4, PointerKind::kSizeNWSE, "1000 500 3050 1550"},
                      HandleCase{5, PointerKind::kSizeNS, "1000 500 3000 1550"},
                      HandleCase{6, PointerKind::kSizeNESW, "1050 500 3000 1550"},
                      HandleCase{7, PointerKind::kSizeWE, "1050 500 3000 1500"}),
    [](const auto& info) { return "Handle" + std::to_string(info.param.handle); });

TEST_F(PageMouseTest, ClickOnAHandleCommitsTheUnmovedBoxInOneStep) {
  selectA();
  const auto corner = selection.handles()[4];
  ASSERT_TRUE(corner.has_value());
  mouse->MouseMove(0, 0, corner->x + 1, corner->y + 1);
  ASSERT_EQ(window->shown, PointerKind::kSizeNWSE);
  // Even without movement the press on a handle counts as one resize step, which writes the same
  // box.
  click(corner->x + 1, corner->y + 1);
  EXPECT_EQ(undo.snapshots, 1);
  EXPECT_EQ(boxOf(a), "1000 500 3000 1500");
}

TEST_F(PageMouseTest, ResizeNeverTurnsABoxInsideOut) {
  selectA();
  const auto corner = selection.handles()[3];  // right middle
  mouse->MouseMove(0, 0, corner->x + 1, corner->y + 1);
  // Dragging the right edge 5000 to the left would pass the left edge, so the test expects the box
  // as it was.
  drag(corner->x + 1, corner->y + 1, corner->x - 5000, corner->y + 1);
  EXPECT_EQ(boxOf(a), "1000 500 3000 1500");
}

TEST_F(PageMouseTest, ReadOnlyDocumentIgnoresTheLeftButtonButNotTheRightOrThePan) {
  selectA();
  window->editable = false;
  drag(2000, 1000, 2300, 1100);
  click(9000, 9000);
  EXPECT_EQ(selection.selectedIds(), std::vector<SelRecordId>{a});
  EXPECT_EQ(boxOf(a), "1000 500 3000 1500");
  // With the document read-only, arrow and Delete keys leave both records alone.
  mouse->KeyDown(kKeyRight, 0);
  mouse->KeyUp(kKeyRight, 0);
  mouse->KeyUp(kKeyDelete, 0);
  EXPECT_EQ(boxOf(a), "1000 500 3000 1500");
  EXPECT_EQ(boxOf(b), "5000 4000 7000 4600");
  EXPECT_EQ(undo.snapshots, 0);
  mouse->MouseUp(kMouseRight, 0, 100, 100);
  EXPECT_EQ(window->log.back(), "popup");
  // With the move tool, a left drag pans even though the document is read-only: 300,150.
  mouse->SetMousePointer("move.ico");
  panDrag(100, 100, 400, 250, kMouseLeft);
  EXPECT_EQ(window->canvasLeft, 300);
  EXPECT_EQ(window->canvasTop, 150);
}

TEST_F(PageMouseTest, HeldArrowMovesTenTwipsPerRepeatAndCommitsOnceOnTheRealRelease) {
  selectA();
  window->zoomFactor = 2;
  for (int i = 0; i < 3; ++i) {
    mouse->KeyDown(kKeyRight, 0);
    // The repeats move the record but take no snapshot; only the release that is not a repeat
    // commits, at the step checked below.
    mouse->KeyUp(kKeyRight, 0, /*autoRepeat=*/true);
  }
  EXPECT_EQ(undo.snapshots, 0);
  mouse->KeyUp(kKeyRight, 0);
  // Three 10-twip steps, unscaled by zoom 2: 1000→1030 and 3000→3030.
  EXPECT_EQ(boxOf(a), "1030 500 3030 1500");
  EXPECT_EQ(undo.snapshots, 1);
  mouse->KeyDown(kKeyUp, 0);
  mouse->KeyUp(kKeyUp, 0);
  // Up moves the top and bottom by 10: 500→490 and 1500→1490, each release taking one more
  // snapshot.
  EXPECT_EQ(boxOf(a), "1030 490 3030 1490");
  EXPECT_EQ(undo.snapshots, 2);
}

TEST_F(PageMouseTest, DeleteReleasedDeletesTheSelection) {
  selectA();
  mouse->KeyDown(kKeyDelete, 0);
  mouse->KeyUp(kKeyDelete, 0);
  EXPECT_EQ(boxOf(a), "<missing>");
  EXPECT_EQ(boxOf(b), "5000 4000 7000 4600");
  EXPECT_EQ(undo.snapshots, 1);
}

TEST_F(PageMouseTest, DeleteReleaseWhosePressTheWindowTookDeletesNothingMore) {
  selectA();
  // The Edit menu's Delete took the press; only the release reaches the canvas.
  mouse->KeyUp(kKeyDelete, 0);
  EXPECT_EQ(boxOf(a), "1000 500 3000 1500");
  EXPECT_EQ(undo.snapshots, 0);
  // With nothing selected the canvas's own Delete is no change at all.
  selection.ClearSel();
  mouse->KeyDown(kKeyDelete, 0);
  mouse->KeyUp(kKeyDelete, 0);
  EXPECT_EQ(undo.snapshots, 0);
}

TEST_F(PageMouseTest, OneBandThenTheDefaultToolReturns) {
  mouse->SetMousePointer("edit");
  mouse->SetMousePointer("select");
  EXPECT_EQ(window->shown, PointerKind::kCross);
  // The band from 500,200 to 100,900 is normalised to left 100, top 200, right 500, bottom 900.
  // getselect gets 1 for the shift drag, and after this one band the default tool returns, not the
  // edit tool chosen before.
  drag(500, 200, 100, 900, kShiftState);
  EXPECT_EQ(window->band, (std::vector<float>{100, 200, 500, 900}));
  EXPECT_EQ(window->log.back(), "band 1");
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kDefault);
  EXPECT_EQ(window->shown, PointerKind::kDefault);
}

TEST_F(PageMouseTest, AFreeSelectClickWithoutMovingLeavesAnEmptyBandAtThePoint) {
  selection.setBand(100, 200, 500, 900);  // an earlier band
  mouse->SetMousePointer("select");
  // A press and release at one point replace the earlier band with an empty one at 300,400, and
  // getselect gets 0 without shift.
  drag(300, 400, 300, 400);
  EXPECT_EQ(selection.band(), (std::array<float, 4>{300, 400, 300, 400}));
  EXPECT_EQ(window->log.back(), "band 0");
}

TEST_F(PageMouseTest, EditToolOpensTheSelectedRecordOrHitTestsElsewhere) {
  mouse->SetMousePointer("edit");
  EXPECT_TRUE(window->inputTool);
  // With nothing selected, the edit tool first commits the open editor, then the hit test selects
  // a.
  click(2000, 1000);  // nothing selected: commit, then the hit test selects a
  EXPECT_EQ(window->log, (std::vector<std::string>{"commit"}));
  EXPECT_EQ(selection.selectedIds(), std::vector<SelRecordId>{a});
  click(2000, 1000);  // now it is selected: it opens
  EXPECT_EQ(window->log.back(), "edit");
}

TEST_F(PageMouseTest, CtrlShowsTheDefaultToolOverTheEditToolAndItsReleaseGoesBack) {
  mouse->SetMousePointer("edit");
  mouse->KeyDown(kKeyControl, kCtrlState);
  // The second press of Ctrl is a repeat and must not save the default tool as the tool to return
  // to.
  mouse->KeyDown(kKeyControl, kCtrlState);  // repeats change nothing
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kDefault);
  mouse->KeyUp(kKeyControl, 0);
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kIBeam);
  // Held over a handle, the release still finds the edit tool.
  selectA();
  const auto corner = selection.handles()[1];
  mouse->MouseMove(0, 0, corner->x + 1, corner->y + 1);
  ASSERT_EQ(window->shown, PointerKind::kSizeNS);
  mouse->KeyDown(kKeyControl, kCtrlState);
  mouse->KeyUp(kKeyControl, 0);
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kIBeam);
  // Whenever the tool before is the edit tool, the release goes back to it: so also from the
  // default tool chosen after the edit tool.
  mouse->SetMousePointer("default");
  mouse->KeyDown(kKeyControl, kCtrlState);
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kDefault);
  mouse->KeyUp(kKeyControl, 0);
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kIBeam);
  // A tool chosen after another one than the edit tool stays.
  mouse->SetMousePointer("default");
  mouse->SetMousePointer("select");
  mouse->KeyDown(kKeyControl, kCtrlState);
  mouse->KeyUp(kKeyControl, 0);
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kCross);
}

TEST_F(PageMouseTest, MiddleButtonPansFromAnyToolAndBackReturnsToIt) {
  mouse->SetMousePointer("edit");
  // In work-area terms the pointer goes +200,-100, and the canvas follows it by the same amount.
  panDrag(1000, 1000, 1200, 900, kMouseMiddle);
  EXPECT_EQ(window->canvasLeft, 200);
  EXPECT_EQ(window->canvasTop, -100);
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kIBeam);
  EXPECT_EQ(window->shown, PointerKind::kIBeam);
}

TEST_F(PageMouseTest, SetMousePointerKeepsThePreviousToolAndIcon) {
  // An empty name chooses the default tool.
  mouse->SetMousePointer("");
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kDefault);
  // An icon file name gives the custom pointer with that icon, and the zoom tool reports itself
  // active.
  mouse->SetMousePointer("zoomin.ico");
  EXPECT_EQ(window->shown, PointerKind::kCustom);
  EXPECT_EQ(window->shownIcon, "zoomin.ico");
  EXPECT_TRUE(mouse->zoomToolActive());
  mouse->SetMousePointer("move.ico");
  EXPECT_EQ(mouse->previousIconName(), "zoomin.ico");
  // back returns to the previous tool and its icon; a second back is expected to leave that tool
  // in place.
  mouse->SetMousePointer("back");
  EXPECT_EQ(mouse->iconName(), "zoomin.ico");
  EXPECT_EQ(window->shownIcon, "zoomin.ico");
  mouse->SetMousePointer("back");  // twice gives the same tool
  EXPECT_EQ(mouse->currentPointer(), PointerKind::kCustom);
  EXPECT_EQ(mouse->iconName(), "zoomin.ico");
}

TEST_F(PageMouseTest, ZoomToolZoomsOnTheLeftAndShowsTheMiniToolbarOnTheRight) {
  selectA();
  mouse->SetMousePointer("zoomin.ico");
  // The zoom tool's left click zooms and leaves the selection as it is.
  click(300, 300);
  EXPECT_EQ(window->log.back(), "zoom");
  EXPECT_EQ(selection.selectedIds(), std::vector<SelRecordId>{a});
  mouse->MouseDown(kMouseRight, 0, 300, 300);
  mouse->MouseUp(kMouseRight, 0, 300, 300);
  EXPECT_EQ(window->log.back(), "mini");
  EXPECT_EQ(undo.snapshots, 0);
}

TEST_F(PageMouseTest, BandTakesRecordsWhoseCentreLiesInsideItOnThisPageInYOrder) {
  // Fields are left, top, right and bottom, so c's centre is 2000,200.
  const RecordId c = add(1000, 100, 3000, 300);  // centre 2000, 200: above a, taken first
  {
    db::Recordset rs(*file, document::memTable(), db::Query().top(1));
    rs.addNew();  // a bar-count record in the band: never taken
    rs.set("p", 0);
    rs.set("x", 1500.0);
    rs.set("y", 700.0);
    rs.set("w", 1600.0);
    rs.set("h", 800.0);
    rs.set("bak", std::string("BC"));
    rs.update();
    rs.addNew();  // inside the band but on another page
    rs.set("p", 1);
    rs.set("x", 1500.0);
    rs.set("y", 700.0);
    rs.set("w", 1600.0);
    rs.set("h", 800.0);
    rs.update();
  }
  // A cursor of its own, apart from the fixture's, for the direct call to selectByBand.
  db::Recordset cursor(*file, document::memTable());
  // At zoom 2: the band from 0,0 to 6000,2000 covers page 0..3000, 0..1000 (centre of a: 2000, 1000).
  selectByBand(cursor, selection, {0, 0, 6000, 2000}, {2, 2}, 0);
  EXPECT_EQ(selection.selectedIds(), (std::vector<SelRecordId>{c, a}));
  // A bottom of 1999 at zoom 2 is 999.5 on the page, just short of a's centre at 1000, so only c
  // is taken.
  selectByBand(cursor, selection, {0, 0, 6000, 1999}, {2, 2}, 0);
  EXPECT_EQ(selection.selectedIds(), (std::vector<SelRecordId>{c}));
}

}  // namespace
}  // namespace cantivo::editor
