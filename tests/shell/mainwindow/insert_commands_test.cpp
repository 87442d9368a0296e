/*
 * Checks the main window's insert and selection commands against a three-page document: symbol
 * items, the any-line dialog, pictures, menu state, select all and band selection. Each test reads
 * the working copy's mem table back through rows, ordered by bh. It then compares positions,
 * texts, fonts and tags with what the command should have written. undoPosition shows whether a
 * command took exactly one undo snapshot. Dialogs and gates are replaced by questions the tests
 * answer, so every path, Cancel included, runs without user input.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "document/records_ui/qt_text_measure.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/insert/symbol_inserts.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/insert_commands.h"
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/select_commands.h"
#include "shell/mainwindow/window_fixture.h"

namespace cantivo::shell {
namespace {

// One mem record as the tests read it. w and h hold the right and bottom edges, not sizes, as the
// w - x checks show. bak holds the tag and size the font size.
struct Row {
  long long id;
  int page, layer;
  double x, y, w, h;
  std::string text, font, bak;
  double size;
};

class InsertCommandsTest : public testing::ThreePageWindowTest {
 protected:
  void SetUp() override {
    ThreePageWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // Every test here relies on the fixture document laying out to exactly three pages, so a
    // mismatch stops the test before it starts.
    ASSERT_EQ(window_->pageCount(), 3);
  }
  std::vector<Row> rows(db::Query q = db::Query()) {
    std::vector<Row> out;
    db::Recordset mem(*window_->workingCopy(), document::memTable(), q.orderBy("bh"));
    for (; !mem.eof(); mem.moveNext()) {
      out.push_back({mem.key(), int(mem.value("p").toInt()), int(mem.value("t").toInt()), mem.value("x").toDouble(),
                     mem.value("y").toDouble(), mem.value("w").toDouble(), mem.value("h").toDouble(),
                     mem.value("datap").toText(), mem.value("fn").toText(), mem.value("bak").toText(),
                     mem.value("fs").toDouble()});
    }
    return out;
  }
  // Only records whose t is 3, which is where these tests find every inserted symbol.
  std::vector<Row> symbols() { return rows(db::Query().where("t", db::Op::kEq, 3LL)); }
  // The current document's undo position; a command that takes one snapshot raises it by one.
  int undoPosition() { return window_->documents().current().undo.UndoPosition; }
  // Left and Top are given at the current zoom. At zoom 2, the point 2400, 1800 lands on the page
  // at 1200, 900.
  void placeEditor(double left, double top) {
    window_->editing().session().Left = left;
    window_->editing().session().Top = top;
  }

};

TEST_F(InsertCommandsTest, EverySymbolItemAddsItsRecordAtTheEditorPointWithOneSnapshot) {
  window_->showPage(1);
  window_->setZoomFactor({2, 2});
  window_->editing().context().zoomX = 2;
  window_->editing().context().zoomY = 2;
  placeEditor(2400, 1800);  // page 1200, 900
  const std::size_t before = symbols().size();
  for (const editor::SymbolInsert& item : editor::symbolInserts()) {
    if (QLatin1String(item.id) == QLatin1String(editor::kAnyLineId)) continue;
    const int undo = undoPosition();
    ASSERT_TRUE(window_->commands().trigger(QLatin1String(item.id))) << item.id;
    const std::vector<Row> now = symbols();
    ASSERT_EQ(now.size(), before + 1) << item.id;
    const Row& r = now.back();
    EXPECT_EQ(r.text, item.datap);
    EXPECT_EQ(r.page, 1);
    EXPECT_EQ(r.x, 1200);
    EXPECT_EQ(r.y, 900);
    // An item without a font of its own is written in Liberation Sans.
    EXPECT_EQ(r.font, item.font ? item.font : "Liberation Sans") << item.id;
    EXPECT_EQ(r.size, item.size);
    // Only items with a fixed width have their box checked: w - x and h - y must equal the item's
    // width and height.
    if (item.width > 0) {
      EXPECT_EQ(r.w - r.x, item.width) << item.id;
      EXPECT_EQ(r.h - r.y, item.height) << item.id;
    }
    EXPECT_EQ(undoPosition(), undo + 1) << item.id;
    // The next item starts from the same document.
    db::Recordset mem(*window_->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(r.id)));
    // Deleting the record keeps the count at before, so each item must add exactly one.
    mem.remove();
  }
  EXPECT_EQ(window_->editing().context().CurrentLayer, document::kLayerSymbols);
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(InsertCommandsTest, DynamicsAreMeasuredInTheMusicFont) {
  placeEditor(600, 600);
  document::QtTextMeasure measure;
  document::EditorFont font;
  // The dynamics are measured in ZUVO2 at 14 points, and the width must agree within half a twip.
  font.name = "ZUVO2";
  font.sizePoints = 14;
  for (const char* id : {"mnuinsertLD_f", "mnuinsertLD_fff"}) {
    ASSERT_TRUE(window_->commands().trigger(QLatin1String(id)));
    const Row r = symbols().back();
    const std::string letter = editor::findSymbolInsert(id)->datap;
    EXPECT_NEAR(r.w - r.x, measure.widthTwips(letter, font), 0.5) << id;
    // The page pass keeps a symbol's height to whole pixels.
    EXPECT_NEAR(r.h - r.y, measure.heightTwips(letter, font), 15) << id;
    EXPECT_GT(r.w - r.x, 0);
  }
  // "fff" is wider than "f".
  const std::vector<Row> s = symbols();
  // The last two symbols are the f and the fff just inserted, in that order.
  EXPECT_GT(s[s.size() - 1].w - s[s.size() - 1].x, s[s.size() - 2].w - s[s.size() - 2].x);
}

TEST_F(InsertCommandsTest, CancellingTheEditorGateAddsNothing) {
  // Opens the inline editor and types into it, so a pending edit stands between the command and
  // the insert.
  window_->editing().openRecordAt(QPointF(9000, 15000));
  ASSERT_TRUE(window_->editing().session().visible);
  QTest::keyClicks(&window_->editing().TxtTemp(), "1 2");
  // The gate answers Cancel, so the command must stop before writing any record or taking a
  // snapshot.
  window_->editing().setGateQuestion([] { return GateAnswer::kCancel; });
  const std::size_t before = rows().size();
  const int undo = undoPosition();
  window_->commands().trigger(QStringLiteral("mnuinsertDKH"));
  EXPECT_EQ(rows().size(), before);
  EXPECT_EQ(undoPosition(), undo);
}

TEST_F(InsertCommandsTest, TaggedLineTagsOnlyItsOwnRecord) {
  placeEditor(300, 300);
  // The dialog answers 5 and 12. The line it inserts is tagged DLY5 at size 12, and the editor's
  // size becomes 12; the BLX1 record inserted next must stay untagged.
  mnuinsertdly(*window_, [] { return std::optional<editor::AnyLineValues>(editor::AnyLineValues{5, 12}); });
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuinsertBLX1")));
  const std::vector<Row> s = symbols();
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[s.size() - 2].text, ">lianyinxian1");
  EXPECT_EQ(s[s.size() - 2].bak, "DLY5");
  EXPECT_EQ(s[s.size() - 2].size, 12);
  EXPECT_EQ(s.back().bak, "");
  EXPECT_EQ(window_->editing().session().font.sizePoints, 12);

  // A closed dialog still inserts the line, untagged at the editor's size, in one undo step.
  const int undo = undoPosition();
  mnuinsertdly(*window_, [] { return std::optional<editor::AnyLineValues>(); });
  const std::vector<Row> after = symbols();
  ASSERT_EQ(after.size(), s.size() + 1);
  EXPECT_EQ(after.back().text, ">lianyinxian1");
  EXPECT_EQ(after.back().bak, "");
  EXPECT_EQ(after.back().size, 12);
  EXPECT_EQ(undoPosition(), undo + 1);
}

TEST_F(InsertCommandsTest, ACancelledPictureDialogAddsAndShowsNothing) {
  const std::size_t before = rows().size();
  // An empty path stands for a cancelled file dialog: nothing is inserted and no message is shown.
  EXPECT_FALSE(insertPictureFile(*window_, QString()));
  EXPECT_EQ(rows().size(), before);
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_TRUE(pictureFileFilter().contains("*.JPG"));
}

TEST_F(InsertCommandsTest, InsertMenuHoldsTheSymbolMenusAndFollowsEditability) {
  QMenu* lyx = window_->commands().menu(QStringLiteral("mnuinsertlyx"));
  ASSERT_NE(lyx, nullptr);
  EXPECT_TRUE(lyx->actions().contains(window_->commands().action(QStringLiteral("mnuinsertdly"))));
  // Enablement is recomputed only by refresh, so each change of DocEditable is followed by one.
  window_->editing().context().DocEditable = false;
  window_->commands().refresh();
  EXPECT_FALSE(window_->commands().action(QStringLiteral("mnuinsertLD_p"))->isEnabled());
  window_->editing().context().DocEditable = true;
  window_->commands().refresh();
  EXPECT_TRUE(window_->commands().action(QStringLiteral("mnuinsertLD_p"))->isEnabled());
}

TEST_F(InsertCommandsTest, SelectAllTakesShownLayersOfEveryPageAndCancelKeepsTheSet) {
  const std::vector<Row> all = rows();
  std::optional<editor::LayerScope> answer;
  int asked = 0;
  window_->tools().setScopeQuestion([&] {
    ++asked;
    return answer;
  });
  editor::LayerScope every;
  // The answer covers all four layers and all pages, yet layer 1 is hidden in the view. So want
  // counts only records off layer 1 whose bak is not BC.
  every.layers = {true, true, true, true};
  every.allPages = true;
  answer = every;
  window_->viewOptions().layerShown = {true, false, true, true};
  mnueditselall(*window_);
  std::size_t want = 0;
  for (const Row& r : all) want += (r.layer != 1 && r.bak != "BC") ? 1 : 0;
  ASSERT_GT(want, 0u);
  EXPECT_EQ(window_->editing().selection().selectedIds().size(), want);

  // Cancel keeps the set.
  answer.reset();
  // An empty answer means Cancel and leaves the earlier selection as it was; asked proves the
  // question was put both times.
  mnueditselall(*window_);
  EXPECT_EQ(window_->editing().selection().selectedIds().size(), want);
  EXPECT_EQ(asked, 2);

  // With the editor open its text is selected and no dialog opens.
  window_->editing().openRecordAt(QPointF(9000, 15000));
  QTest::keyClicks(&window_->editing().TxtTemp(), "1 2 3");
  // With the editor open, select all selects the editor's text instead, and the scope question is
  // not asked.
  mnueditselall(*window_);
  EXPECT_EQ(window_->editing().TxtTemp().textCursor().selectedText(), "1 2 3");
  EXPECT_EQ(asked, 2);
}

TEST_F(InsertCommandsTest, CtrlBandCopiesItsAreaAndSelectsNothing) {
  QApplication::clipboard()->clear();
  editor::SelectionSet& selection = window_->editing().selection();
  // A band of 3000 by 1500 twips copied with Ctrl yields a 200 by 100 pixel PNG, that is 15 twips
  // per pixel.
  selection.setBand(0, 0, 3000, 1500);
  window_->tools().getselect(document::kCtrlMask);
  EXPECT_TRUE(selection.empty());
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat("image/png"));
  QImage png;
  ASSERT_TRUE(png.loadFromData(data->data("image/png"), "PNG"));
  EXPECT_EQ(png.size(), QSize(200, 100));

  // Shift with Cancel leaves the selection cleared.
  selection.ToggleSelRec(1, 0, 0, 10, 10, 0);
  window_->tools().setScopeQuestion([] { return std::optional<editor::LayerScope>(); });
  window_->tools().getselect(document::kShiftMask);
  EXPECT_TRUE(selection.empty());
}

TEST_F(InsertCommandsTest, ShiftBandTakesTheChosenLayerOnThePageOrEveryPage) {
  const std::vector<Row> all = rows();
  editor::LayerScope scope;
  scope.layers = {false, true, false, false};
  window_->tools().setScopeQuestion([&] { return std::optional<editor::LayerScope>(scope); });
  editor::SelectionSet& selection = window_->editing().selection();
  // The band reaches 1e7 twips each way, so it covers the whole page and only layer and page
  // decide what is taken.
  selection.setBand(0, 0, 1e7f, 1e7f);
  const int page = window_->tools().currentPage();
  std::size_t onPage = 0, everywhere = 0;
  for (const Row& r : all) {
    if (r.layer != 1 || r.bak == "BC") continue;
    ++everywhere;
    if (r.page == page) ++onPage;
  }
  // The document must hold layer 1 records off the current page, or the page-only and every-page
  // counts could not differ.
  ASSERT_GT(everywhere, onPage);
  window_->tools().getselect(document::kShiftMask);
  EXPECT_EQ(selection.selectedIds().size(), onPage);
  scope.allPages = true;
  window_->tools().getselect(document::kShiftMask);
  EXPECT_EQ(selection.selectedIds().size(), everywhere);
}

}  // namespace
}  // namespace cantivo::shell
