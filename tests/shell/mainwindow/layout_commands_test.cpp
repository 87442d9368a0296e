/*
 * Drives the main window's layout and editing commands against a real document file and checks the
 * stored records afterwards. Each test starts from a fixture that copies the shipped data file
 * into a temporary folder, writes two text records onto page 0 straight through the database, and
 * then opens the file in a window whose messages are collected instead of shown. Commands are
 * fired by id through the window's command registry or by clicking its widgets. Results are read
 * back from the window's working copy by the record id in `bh`, so unsaved edits are visible to
 * the checks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QMessageBox>
#include <QTimer>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/autolayout_ui/frm_auto_pb.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/font_drawability.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/message_box_capture.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "widgets/dialogs/frm_input.h"

namespace cantivo::shell {
namespace {

// A document with two symbol records on page 0, both selected.
class LayoutCommandsTest : public ::testing::Test {
 protected:
  // The order matters: fonts are registered before the window exists, and the program folder is
  // seeded before its language.ini is loaded. The data file is copied, made writable and given its
  // records before the window opens it.
  void SetUp() override {
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    const QString home = dir.filePath("home");
    seedProgramFolder(home);
    lang.LoadLanguageFile(home + "/language.ini");
    path = dir.filePath("song.cvd");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", path);
    // Owner read and write are set explicitly so the records below can be written into the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
      // The database and recordset live only inside this block, so they are closed before the
      // window opens the same file.
      auto db = db::Database::open(path.toStdString());
      db::Recordset mem(db, document::memTable());
      a = add(mem, 1200, 3000, 2200, 3300);
      b = add(mem, 500, 4000, 800, 4300);
    }
    window = std::make_unique<frmmain>(lang);
    // Messages go into `messages` rather than a dialog, so tests can compare texts without a modal
    // box blocking them.
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    window->show();
    ASSERT_TRUE(window->openDocumentPath(path));
  }
  void TearDown() override {
    // The window is destroyed before the cached fonts are released, since it may still hold them.
    // Clearing CANTIVO_HOME keeps later tests in the process from seeing this folder.
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }
  // The `w` and `h` columns are filled as right and bottom edges, not sizes, as the tests read
  // them. So `a` spans left 1200 to right 2200, and `b` spans 500 to 800.
  static std::int64_t add(db::Recordset& mem, double x, double y, double w, double h) {
    mem.addNew();
    mem.set("p", 0);
    mem.set("t", 3);
    mem.set("x", x);
    mem.set("y", y);
    mem.set("w", w);
    mem.set("h", h);
    mem.set("datap", std::string("Text"));
    mem.set("fn", std::string("Liberation Sans"));
    mem.set("fs", 12);
    mem.update();
    // Returns the id of the row just written; this assumes the update recorded one.
    return *mem.lastModified();
  }
  double left(std::int64_t id) {
    // Queries the working copy, not the file at `path`, so the value reflects edits not yet saved.
    db::Recordset mem(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    return mem.value("x").toDouble();
  }
  // The boxes passed to the selection must match the stored coordinates of `a` and `b`.
  void selectBoth() {
    auto& s = window->editing().selection();
    s.ClearSel();
    s.ToggleSelRec(a, 1200, 3000, 2200, 3300, 0);
    s.ToggleSelRec(b, 500, 4000, 800, 4300, 0);
    // Without refresh, the actions' enabled states would still follow the old, empty selection.
    window->commands().refresh();
  }

  QTemporaryDir dir;
  QString path;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
  std::int64_t a = 0, b = 0;
};

TEST_F(LayoutCommandsTest, F5AlignsTheSelectedRecordsLeftAsOneUndoStep) {
  selectBoth();
  QAction* action = window->commands().action("mnueditL");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_TRUE(window->commands().menu("mnuedit")->actions().contains(action));
  ASSERT_TRUE(window->commands().trigger("mnueditL"));
  // Left alignment takes the smallest left edge, 500 from `b`, for both records.
  EXPECT_EQ(left(a), 500);
  EXPECT_EQ(left(b), 500);
  EXPECT_TRUE(window->documents().current().DocModified);
  ASSERT_TRUE(window->commands().trigger("mnueditCenterJ"));
  // `a` is 1000 wide (2200 - 1200), so centring puts its left edge at (PageWidth - 1000) / 2.
  EXPECT_EQ(left(a), (window->settings().PageWidth - 1000) / 2);
}

TEST_F(LayoutCommandsTest, SameDistanceStepsBySelectionSlotFromTheFirstRecord) {
  std::int64_t c = 0;
  {
    db::Recordset mem(*window->workingCopy(), document::memTable());
    c = add(mem, 100, 8000, 900, 8200);
  }
  auto& s = window->editing().selection();
  s.ClearSel();
  s.ToggleSelRec(a, 1200, 3000, 2200, 3300, 0);
  s.ToggleSelRec(b, 500, 4000, 800, 4300, 0);
  s.ToggleSelRec(c, 100, 8000, 900, 8200, 0);
  // Toggling `b` a second time deselects it, leaving `a` in slot 0 and `c` in slot 2.
  s.ToggleSelRec(b, 500, 4000, 800, 4300, 0);  // frees slot 1: c stays in slot 2
  window->commands().refresh();
  const int undo = window->documents().current().undo.UndoPosition;
  // A zero-delay timer fires once the dialog's modal loop is running, so it can find and confirm
  // the dialog.
  QTimer::singleShot(0, [] {
    auto* input = qobject_cast<dialogs::frmInput*>(QApplication::activeModalWidget());
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input->cmdOK, Qt::LeftButton);  // the offered 1000 twips
  });
  ASSERT_TRUE(window->commands().trigger("mnueditdj"));
  const auto top = [this](std::int64_t id) {
    db::Recordset mem(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    return mem.value("y").toDouble();
  };
  EXPECT_EQ(top(a), 3000);
  // Spacing counts slots, not selected records: 3000 + 2 × 1000 = 5000 for `c` in slot 2.
  EXPECT_EQ(top(c), 5000);  // two steps below the first
  EXPECT_EQ(top(b), 4000);  // no longer selected
  // The whole move must be a single undo step.
  EXPECT_EQ(window->documents().current().undo.UndoPosition, undo + 1);
}

TEST_F(LayoutCommandsTest, AutomaticLayoutCentresLinesWiderThanThePagePastItsEdges) {
  std::int64_t score = 0, lyric = 0;
  {
    db::Recordset mem(*window->workingCopy(), document::memTable());
    score = add(mem, 900, 1500, 11000, 2100);
    // The recordset is reopened on just the new row so that it can be edited into a score line of
    // type 1 in the notation font.
    mem.open(document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(score)));
    mem.edit();
    mem.set("t", 1);
    mem.set("note", true);
    mem.set("datap", std::string("1 2 3 4 /"));
    mem.set("fn", std::string("rododudarodo"));
    mem.set("fs", 16);
    mem.update();
    lyric = add(mem, 900, 2600, 11000, 2900);
    mem.open(document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(lyric)));
    mem.edit();
    mem.set("t", 2);
    mem.update();
  }
  // The dialog is filled and confirmed from inside its own modal loop; the 12000 width and 500 gap
  // below are the results this test expects from these entries.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<editor::frmautoPB*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->txtTW->setText("120");
    for (QLineEdit* gap : d->txtautoPB) gap->setText("5");
    QTest::mouseClick(d->cmdok, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnueditauto"));
  const auto row = [this](std::int64_t id) {
    return db::Recordset(*window->workingCopy(), document::memTable(),
                         db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
  };
  // The lines are wider than the page, so x comes out negative and the right edge passes the
  // page's far side.
  const double x = (window->settings().PageWidth - 12000) / 2;
  for (const std::int64_t id : {score, lyric}) {
    EXPECT_EQ(row(id).value("x").toDouble(), x) << id;
    EXPECT_EQ(row(id).value("w").toDouble(), x + 12000) << id;
  }
  EXPECT_EQ(row(lyric).value("y").toDouble(), row(score).value("h").toDouble() + 500);
  // Only the lines are laid out; the type-3 record `a` keeps its place.
  EXPECT_EQ(row(a).value("x").toDouble(), 1200);  // symbols stay
}

TEST_F(LayoutCommandsTest, UndoAndRedoTakeTheAlignmentBackAndForth) {
  selectBoth();
  // Redo starts disabled because there is nothing to redo yet.
  EXPECT_FALSE(window->commands().action("mnueditredo")->isEnabled());
  ASSERT_TRUE(window->commands().trigger("mnueditL"));
  ASSERT_EQ(left(a), 500);
  // The undo command's id is used as it is registered.
  ASSERT_TRUE(window->commands().trigger("mnudeitundo"));
  EXPECT_EQ(left(a), 1200);
  EXPECT_TRUE(window->commands().action("mnueditredo")->isEnabled());
  ASSERT_TRUE(window->commands().trigger("mnueditredo"));
  EXPECT_EQ(left(a), 500);
  EXPECT_EQ(window->commands().action("mnudeitundo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

TEST_F(LayoutCommandsTest, NothingSelectedTellsTheUser) {
  window->editing().selection().ClearSel();
  ASSERT_TRUE(window->commands().trigger("mnueditrj"));
  ASSERT_EQ(messages.size(), 1);
  // With nothing selected, the command still runs but only reports, and the record does not move.
  EXPECT_EQ(messages[0], lang.GetLangText("Err_SelectFirst"));
  EXPECT_EQ(left(a), 1200);
}

TEST_F(LayoutCommandsTest, NothingSelectedIsATipWithTheInformationIcon) {
  window->editing().selection().ClearSel();
  // An empty sink makes the window show a real message box, which is captured here to check its
  // icon.
  window->setMessageSink({});
  testing::ShownMessageBox box;
  testing::captureNextMessageBox(box);
  ASSERT_TRUE(window->commands().trigger("mnueditrj"));
  EXPECT_EQ(box.text, lang.GetLangText("Err_SelectFirst"));
  EXPECT_EQ(box.icon, QMessageBox::Information);
}

TEST_F(LayoutCommandsTest, AlignmentIsOffWhileTheDocumentCannotBeEdited) {
  selectBoth();
  // Turning off DocEditable and refreshing must both disable the action and make trigger refuse
  // it, returning false.
  window->editing().context().DocEditable = false;
  window->commands().refresh();
  EXPECT_FALSE(window->commands().action("mnueditL")->isEnabled());
  EXPECT_FALSE(window->commands().trigger("mnueditL"));
  EXPECT_EQ(left(a), 1200);
}

TEST_F(LayoutCommandsTest, TheToolBoxLayerListSwitchesTheEntryMode) {
  auto* layers = window->findChild<QListWidget*>("lstlayer");
  ASSERT_NE(layers, nullptr);
  // Row 1 switches to notation entry and the font list to the notation font; row 2 leaves notation
  // mode.
  EXPECT_EQ(layers->count(), 4);
  layers->setCurrentRow(1);
  EXPECT_EQ(window->editing().context().CurrentLayer, 1);
  EXPECT_TRUE(window->editing().context().notationMode);
  auto* fonts = window->findChild<QComboBox*>("cbowtype");
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->itemText(0), "rododudarodo");
  layers->setCurrentRow(2);
  EXPECT_FALSE(window->editing().context().notationMode);
}

TEST_F(LayoutCommandsTest, TheFontComboListsEveryDrawableFamilyWhenItOpens) {
  auto* fonts = window->findChild<QComboBox*>("cbowtype");
  ASSERT_NE(fonts, nullptr);
  window->findChild<QListWidget*>("lstlayer")->setCurrentRow(0);
  // The text layer shows the system font, or the first family when that one is not listed.
  const QStringList drawable = render::drawableFamilies();
  const QString sysFont = window->languageFonts().SysFont;
  const QString shown = fonts->currentText();
  EXPECT_EQ(shown, drawable.contains(sysFont) ? sysFont : drawable.value(0));
  QTest::mouseClick(fonts, Qt::LeftButton);
  // The list is filled only when the popup opens, so the test waits for the popup view, for up to
  // 60 seconds, before reading the items.
  ASSERT_TRUE(QTest::qWaitFor([fonts] { return fonts->view()->isVisible(); }, 60000));
  QStringList items;
  for (int i = 0; i < fonts->count(); ++i) items.append(fonts->itemText(i));
  EXPECT_EQ(items, drawable);
  // Refilling the list must not change the family already shown.
  EXPECT_EQ(fonts->currentText(), shown);
  fonts->hidePopup();
}

TEST_F(LayoutCommandsTest, AFontChosenWithTheEditorClosedGoesToTheSelectedRecords) {
  selectBoth();
  window->findChild<QListWidget*>("lstlayer")->setCurrentRow(0);  // the text fonts
  auto* fonts = window->findChild<QComboBox*>("cbowtype");
  ASSERT_NE(fonts, nullptr);
  // Opening fills the list; the popup is closed again before a family is chosen.
  QTest::mouseClick(fonts, Qt::LeftButton);  // the list fills as it opens
  fonts->hidePopup();
  const int at = fonts->findText("Liberation Serif");
  ASSERT_GE(at, 0);
  fonts->setCurrentIndex(at);
  // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's choice
  // would.
  emit fonts->activated(at);
  for (const auto id : {a, b}) {
    db::Recordset mem(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    EXPECT_EQ(mem.value("fn").toText(), "Liberation Serif");
  }
}

TEST_F(LayoutCommandsTest, UntickingALayerHidesItFromThePage) {
  auto* layers = window->findChild<QListWidget*>("lstlayer");
  ASSERT_NE(layers, nullptr);
  const QImage before = window->canvas()->Piczoom();
  layers->item(3)->setCheckState(Qt::Unchecked);
  // Unticking row 3 must update the view option and change the zoomed page image.
  EXPECT_FALSE(window->viewOptions().layerShown[3]);
  EXPECT_NE(window->canvas()->Piczoom(), before);
}

TEST_F(LayoutCommandsTest, ThePropertiesWindowChangesTheWidthsOfTheSelectedRecordsInOneStep) {
  selectBoth();
  // The panel is reset and X, Y and H are left blank, so only the width is applied.
  window->editing().panel() = {};
  auto* w = window->findChild<QLineEdit*>("txtPosW");
  ASSERT_NE(w, nullptr);
  window->findChild<QLineEdit*>("txtPosX")->clear();
  window->findChild<QLineEdit*>("txtPosY")->clear();
  window->findChild<QLineEdit*>("txtPosH")->clear();
  w->setText("100");
  const int before = window->documents().current().undo.UndoPosition;
  QTest::mouseClick(window->findChild<QPushButton*>("cmdPosChg"), Qt::LeftButton);
  EXPECT_EQ(window->documents().current().undo.UndoPosition, before + 1);
  for (const auto id : {a, b}) {
    db::Recordset mem(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    // The entry 100 is expected to give each record a width of 1500, and the records keep their
    // left edges.
    EXPECT_EQ(mem.value("w").toDouble() - mem.value("x").toDouble(), 1500);
  }
  EXPECT_EQ(left(a), 1200);  // the places are kept

  window->findChild<QLineEdit*>("txtPosH")->setText("abc");
  QTest::mouseClick(window->findChild<QPushButton*>("cmdPosChg"), Qt::LeftButton);
  // A non-number in any field rejects the whole change: no undo step is added and an input error
  // is reported.
  EXPECT_EQ(window->documents().current().undo.UndoPosition, before + 1);
  EXPECT_TRUE(messages.contains(lang.GetLangText("Err_InputInvalid")));
}

TEST_F(LayoutCommandsTest, TheRatioLockTakesTheOtherSideFromTheSelectedBox) {
  window->editing().selection().ClearSel();
  // The selection box is 2000 by 1000, a 2:1 ratio, so a width of 300 must give a height of 150.
  window->editing().selection().ToggleSelRec(a, 0, 0, 2000, 1000, 0);
  auto* lock = window->findChild<QWidget*>("chkshuxing0");
  ASSERT_NE(lock, nullptr);
  // Space toggles the lock check box through the keyboard.
  QTest::keyClick(lock, Qt::Key_Space);
  auto* w = window->findChild<QLineEdit*>("txtPosW");
  w->clear();
  QTest::keyClicks(w, "300");
  EXPECT_EQ(window->findChild<QLineEdit*>("txtPosH")->text(), "150");
}

TEST_F(LayoutCommandsTest, TheRecordPopUpHoldsTheRecordCommands) {
  QMenu* popup = window->commands().menu("mnupop2");
  ASSERT_NE(popup, nullptr);
  for (const char* id : {"mnupop2wzcc", "mnupop2del", "mnupop2JJ", "mnupop2KH", "mnupop2more(0)", "mnupop2more(1)"}) {
    ASSERT_NE(window->commands().action(id), nullptr) << id;
    EXPECT_TRUE(popup->actions().contains(window->commands().action(id))) << id;
  }
  // Two records selected: no line settings, no bar moving.
  selectBoth();
  EXPECT_FALSE(window->commands().action("mnupop2KH")->isEnabled());
  EXPECT_FALSE(window->commands().action("mnupop2more(0)")->isEnabled());
  EXPECT_TRUE(window->commands().action("mnupop2del")->isEnabled());
}

TEST_F(LayoutCommandsTest, DeleteWithTheEditorOpenDeletesNothing) {
  selectBoth();
  // While the inline editor session is marked visible, delete must leave the records alone.
  window->editing().session().visible = true;
  ASSERT_TRUE(window->commands().trigger("mnueditdel"));
  window->editing().session().visible = false;
  EXPECT_EQ(left(a), 1200);
  ASSERT_TRUE(window->commands().trigger("mnueditdel"));
  db::Recordset mem(*window->workingCopy(), document::memTable(),
                    db::Query().where("bh", db::Op::kEq, static_cast<long long>(a)));
  // Once the editor is closed, delete removes `a`, and the query finds no row.
  EXPECT_TRUE(mem.eof());
}

}  // namespace
}  // namespace cantivo::shell
