/*
 * Tests the insert commands for key signs, page numbers and symbols on a three-page document
 * window. Each test runs a command, then reads the records back from the working copy's mem table
 * with rows or textRows and checks their page, layer, box, text, font and size. It also checks the
 * undo position, the modified flag and the pending state. SetUp routes the command's message keys
 * into ui_. refuseInsertsOnPage makes the store reject inserts on one page, so a failing write can
 * be tested.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/insert_dialogs_ui/frm_page_num.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/key_sign_commands.h"
#include "shell/mainwindow/window_fixture.h"

namespace cantivo::shell {
namespace {

// One mem record as read back: page p, layer t, box x, y, w, h, text datap, font fn, tag bak and
// size fs.
struct Row {
  int page;
  int layer;
  double x, y, w, h;
  std::string text, font, bak;
  double size;
};

// The command's messages go to ui_.
class KeySignCommandsTest : public testing::ThreePageWindowTest {
 protected:
  // A fatal failure in the base fixture returns before window_ is touched, and the page-number
  // tests rely on exactly three pages.
  void SetUp() override {
    ThreePageWindowTest::SetUp();
    if (HasFatalFailure()) return;
    window_->editing().setRecordUi(&ui_);
    ASSERT_EQ(window_->pageCount(), 3);
  }
  // Reads every mem record whose bak equals the given value, ordered by page. So rows("YM")
  // returns the page-number records with index 0 for page 0.
  std::vector<Row> rows(const std::string& bak) {
    std::vector<Row> out;
    db::Recordset mem(*window_->workingCopy(), document::memTable(),
                      db::Query().where("bak", db::Op::kEq, bak).orderBy("p"));
    for (; !mem.eof(); mem.moveNext()) {
      out.push_back({int(mem.value("p").toInt()), int(mem.value("t").toInt()), mem.value("x").toDouble(),
                     mem.value("y").toDouble(), mem.value("w").toDouble(), mem.value("h").toDouble(),
                     mem.value("datap").toText(), mem.value("fn").toText(), mem.value("bak").toText(),
                     mem.value("fs").toDouble()});
    }
    return out;
  }
  // Key-sign and symbol records carry an empty bak, so they are found among those records by their
  // text.
  std::vector<Row> textRows(const std::string& text) {
    std::vector<Row> out;
    for (const Row& r : rows("")) {
      if (r.text == text) out.push_back(r);
    }
    return out;
  }
  // Each command that changes the document should raise this by exactly one snapshot, and a
  // refused or empty command should leave it unchanged.
  int undoPosition() { return window_->documents().current().undo.UndoPosition; }
  // Adds the trigger through a separate raw connection to the working copy file and closes that
  // connection, so the window's own connection stays in use. The trigger aborts every insert whose
  // p equals the given page.
  void refuseInsertsOnPage(int page) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(window_->workingCopy()->path().c_str(), &raw), SQLITE_OK);
    const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON mem WHEN NEW.p = " + std::to_string(page) +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Triggers of a file never fire on the program's connection; this one is the test's own
    // stand-in for a failing store, so it is let fire there.
    int on = 0;
    sqlite3_db_config(window_->workingCopy()->connection().handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &on);
  }
  // Index 0 of xPixels and yPixels is used for even page numbers and index 1 for odd ones. The
  // tests expect stored coordinates of these pixels times 15.
  static editor::PageNumberSettings numbers(int start) {
    editor::PageNumberSettings s;
    s.fontName = "Liberation Sans";
    s.fontSize = 11;
    s.startPage = start;
    s.templateText = "- %page% -";
    s.xPixels = {100, 600};  // even, odd
    s.yPixels = {50, 1000};
    return s;
  }

  testing::MessageKeys ui_;
};

// The three commands must sit in the Insert menu, and the one with id mnuinsertTTF must be bound
// to Ctrl+G.
TEST_F(KeySignCommandsTest, TheInsertMenuHoldsTheCommands) {
  QMenu* insert = window_->commands().menu(QStringLiteral("mnuinsert"));
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(window_->commands().action(QStringLiteral("mnuinsertTTF"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  for (const char* id : {"mnuinsertDiao", "mnuinsertPageNum", "mnuinsertTTF"}) {
    QAction* a = window_->commands().action(QLatin1String(id));
    ASSERT_NE(a, nullptr) << id;
    EXPECT_TRUE(insert->actions().contains(a)) << id;
  }
}

// The record is placed at the session's Left and Top, lands on the text layer even though the
// score layer was selected, and makes the text layer current. The session text is empty
// afterwards.
TEST_F(KeySignCommandsTest, KeySignIsATextRecordInTheMusicFontWithOneSnapshot) {
  window_->editing().selectLayer(document::kLayerScore);
  window_->editing().session().Left = 1200;
  window_->editing().session().Top = 900;
  const int undo = undoPosition();
  editor::KeySignChoice choice;
  choice.key = "bB";
  insertKeySign(*window_, choice);
  const std::vector<Row> made = textRows("1=.B");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].layer, document::kLayerText);
  EXPECT_EQ(made[0].font, "ZAzi_A");
  EXPECT_EQ(made[0].size, 11);
  EXPECT_EQ(made[0].x, 1200);
  EXPECT_EQ(made[0].y, 900);
  // w holds the right edge rather than a width, as the centre test (x + w) / 2 in the next test
  // shows.
  EXPECT_GT(made[0].w, made[0].x);
  EXPECT_EQ(window_->editing().context().CurrentLayer, document::kLayerText);
  EXPECT_EQ(undoPosition(), undo + 1);
  EXPECT_TRUE(window_->documents().current().DocModified);
  EXPECT_TRUE(window_->editing().session().text.empty());
}

TEST_F(KeySignCommandsTest, PageNumbersTakeTheColumnOfTheirNumberCentredOnThePoint) {
  const int undo = undoPosition();
  ASSERT_TRUE(insertPageNumbers(*window_, numbers(1)));
  const std::vector<Row> made = rows("YM");
  ASSERT_EQ(made.size(), 3u);
  // Expected centre points in stored units, for example 100 pixels times 15 gives 1500.
  const double points[2][2] = {{100 * 15.0, 50 * 15.0}, {600 * 15.0, 1000 * 15.0}};  // by column
  for (int page = 0; page < 3; ++page) {
    const Row& r = made[page];
    EXPECT_EQ(r.page, page);
    EXPECT_EQ(r.layer, document::kLayerText);
    EXPECT_EQ(r.text, "- " + std::to_string(page + 1) + " -");
    EXPECT_EQ(r.font, "Liberation Sans");
    // With start 1, page 0 gets number 1, which is odd, so (0 + 1) % 2 gives column 1. Page 1 gets
    // number 2, which gives column 0.
    const int column = (page + 1) % 2;  // pages 0 and 2 are odd numbers
    EXPECT_NEAR((r.x + r.w) / 2, points[column][0], 0.5) << page;
    // The record's top lies above the y point, but by less than 400.
    EXPECT_LT(r.y, points[column][1]);
    EXPECT_GT(r.y, points[column][1] - 400);
  }
  EXPECT_EQ(undoPosition(), undo + 1);
  // The command leaves the last page current.
  EXPECT_EQ(window_->pageList().CurrentPage(), 2);
  EXPECT_TRUE(window_->editing().context().PendingBak.empty());
  EXPECT_TRUE(window_->documents().current().DocModified);

  // A second run replaces them; a template without the placeholder is the same on every page.
  editor::PageNumberSettings plain = numbers(4);
  plain.templateText = "Page";
  ASSERT_TRUE(insertPageNumbers(*window_, plain));
  const std::vector<Row> again = rows("YM");
  ASSERT_EQ(again.size(), 3u);
  for (const Row& r : again) EXPECT_EQ(r.text, "Page");
  // Start 4: page 0 is even now.
  EXPECT_NEAR((again[0].x + again[0].w) / 2, points[0][0], 0.5);
  EXPECT_NEAR((again[1].x + again[1].w) / 2, points[1][0], 0.5);
}

// At zoom 2, page 0 is still centred on 600 times 15, so coordinates reach the store as at zoom
// one, and both zoom values are left as they were.
TEST_F(KeySignCommandsTest, PageNumbersKeepTheZoomAndReachTheStoreAtZoomOne) {
  window_->setZoomFactor({2, 2});
  window_->editing().context().zoomX = 2;
  window_->editing().context().zoomY = 2;
  ASSERT_TRUE(insertPageNumbers(*window_, numbers(1)));
  EXPECT_EQ(window_->editing().context().zoomX, 2);
  EXPECT_EQ(window_->zoomFactor().x, 2);
  const std::vector<Row> made = rows("YM");
  ASSERT_EQ(made.size(), 3u);
  EXPECT_NEAR((made[0].x + made[0].w) / 2, 600 * 15.0, 0.5);
}

// The second run fails when it inserts page 2, yet every old text survives. The replacement
// therefore applies to all pages or to none of them.
TEST_F(KeySignCommandsTest, AStoreFailureKeepsTheOldPageNumbers) {
  ASSERT_TRUE(insertPageNumbers(*window_, numbers(1)));
  const std::vector<Row> before = rows("YM");
  refuseInsertsOnPage(2);
  EXPECT_FALSE(insertPageNumbers(*window_, numbers(7)));
  EXPECT_EQ(ui_.keys, QStringList{"Err_RecordCreatFail"});
  const std::vector<Row> after = rows("YM");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].text, before[i].text);
  EXPECT_TRUE(window_->editing().context().PendingBak.empty());
  EXPECT_TRUE(window_->editing().session().text.empty());
}

TEST_F(KeySignCommandsTest, BadBoxesThroughTheMenuKeepRecordsUndoAndZoom) {
  ASSERT_TRUE(insertPageNumbers(*window_, numbers(1)));
  const std::vector<Row> before = rows("YM");
  window_->setZoomFactor({1.5, 1.5});
  const int undo = undoPosition();
  QStringList dialogMessages;
  bool seen = false;
  // trigger opens the dialog modally, so this zero-delay timer runs inside the dialog's event loop
  // while the dialog is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<editor::frmPageNum*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    d->setMessage([&](const QString& key) { dialogMessages << key; });
    d->txtFontSize->setText("x");
    d->Command1->click();
    d->txtFontSize->setText("11");
    d->txtStartPage->setText("-1");
    d->Command1->click();
    // Each invalid entry, the font size "x" and then the start page -1, reports Err_InputInvalid
    // and keeps the dialog open. Rejecting it then changes nothing.
    EXPECT_TRUE(d->isVisible());
    d->reject();
  });
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuinsertPageNum")));
  EXPECT_TRUE(seen);
  EXPECT_EQ(dialogMessages, (QStringList{"Err_InputInvalid", "Err_InputInvalid"}));
  const std::vector<Row> after = rows("YM");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].y, before[i].y);
  EXPECT_EQ(undoPosition(), undo);
  EXPECT_EQ(window_->zoomFactor().x, 1.5);
  EXPECT_TRUE(window_->editing().context().PendingBak.empty());
}

// In the cases table, a score-layer insertion in ZUvo2 moves to the symbols layer, one in
// rododudarodo stays on the score layer, and a text-layer insertion stays on the text layer.
TEST_F(KeySignCommandsTest, SymbolsLeaveTheScoreLayerUnlessInTheNotationFont) {
  const struct {
    int layer;
    const char* font;
    const char* text;
    int expectedLayer;
  } cases[] = {
      {document::kLayerScore, "ZUvo2", "a\r\nb", document::kLayerSymbols},
      {document::kLayerScore, "rododudarodo", "12", document::kLayerScore},
      {document::kLayerText, "ZUvo2", "xy", document::kLayerText},
  };
  for (const auto& c : cases) {
    window_->editing().selectLayer(c.layer);
    window_->editing().session().Left = 600;
    window_->editing().session().Top = 6000;
    const int undo = undoPosition();
    insertSymbols(*window_, {c.text, c.font, 12});
    const std::vector<Row> made = textRows(c.text);
    ASSERT_EQ(made.size(), 1u) << c.text;
    EXPECT_EQ(made[0].layer, c.expectedLayer) << c.text;
    EXPECT_EQ(made[0].font, c.font);
    EXPECT_EQ(made[0].size, 12);
    EXPECT_EQ(made[0].x, 600);
    EXPECT_EQ(undoPosition(), undo + 1);
  }
  // Nothing picked: no record and no snapshot.
  const int undo = undoPosition();
  insertSymbols(*window_, {"", "ZUvo2", 12});
  EXPECT_EQ(undoPosition(), undo);
}

}  // namespace
}  // namespace cantivo::shell
