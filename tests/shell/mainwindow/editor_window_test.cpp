#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/palettes_ui/palette_button.h"
#include "editor/palettes_ui/symbol_library.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/palette_commands.h"
#include "shell/mainwindow/fixture_document.h"
#include "editor/autolayout_ui/frm_auto_pb.h"

namespace cantivo::shell {
namespace {

constexpr auto& kEditorLine = testing::kFixtureScoreLine;

// Runs act on the modal dialog of type D as soon as it shows.
template <typename D>
void whenModalShown(std::function<void(D&)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

// The editor on the fixture's score line, keys sent where the focus is.
class EditorWindowTest : public testing::ScoreLineWindowTest {
 protected:
  std::string boxOf(std::int64_t id) {
    db::Recordset mem(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    if (mem.eof()) return "<gone>";
    return QStringLiteral("%1,%2,%3,%4")
        .arg(mem.value("x").toDouble()).arg(mem.value("y").toDouble())
        .arg(mem.value("w").toDouble()).arg(mem.value("h").toDouble()).toStdString();
  }
  int undoPosition() { return window->documents().current().undo.UndoPosition; }
  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }
  // The score line's place on the canvas at zoom 1.
  static QPoint scorePixel() { return QPoint(200, 115); }
  void openScoreLine() {
    testing::doubleClickCanvas(window->canvas(), scorePixel());
    ASSERT_TRUE(box().isVisible());
  }
  // The window active again after a dialog, as the desktop makes it.
  void activate() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // A key as the user presses it: to the widget with the keyboard focus, else to the window.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window.get(), key, modifiers);
  }
  void type(const char* text) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClicks(target ? target : window.get(), QString::fromUtf8(text));
  }

};

TEST_F(EditorWindowTest, CtrlZRightAfterCtrlEnterUndoesTheCommit) {
  openScoreLine();
  type(" 7 7");
  press(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_FALSE(box().isVisible());
  ASSERT_EQ(datap(score), std::string(kEditorLine) + " 7 7");
  // The hidden box holds no keys.
  EXPECT_NE(QApplication::focusWidget(), &box());
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(datap(score), kEditorLine);
}

// The layer switch closes the editor and the page takes the focus while the release is still
// on its way up from the editor; the window acts on it once.
TEST_F(EditorWindowTest, CtrlBackQuoteInTheEditorMovesTheLayerListOneStep) {
  auto* layers = window->findChild<QListWidget*>(QStringLiteral("lstlayer"));
  ASSERT_NE(layers, nullptr);
  int asked = 0;
  window->editing().setGateQuestion([&] {
    ++asked;
    return GateAnswer::kNo;
  });
  openScoreLine();
  const int before = layers->currentRow();
  press(Qt::Key_QuoteLeft, Qt::ControlModifier);
  EXPECT_EQ(layers->currentRow(), (before + 1) % layers->count());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(datap(score), kEditorLine);
}

TEST_F(EditorWindowTest, PaletteClicksHandTheKeyboardBackToTheEditor) {
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem7"));  // the mouse-input window
  WindowPalettes* p = palettes(*window);
  ASSERT_NE(p, nullptr);
  openScoreLine();
  type(" 5");
  const struct {
    const char* what;
    QWidget* button;
    const char* text;
  } clicks[] = {
      {"sharp on the symbol bar", p->button(18), " 5<"},
      {"degree 5 on the mouse-input window", p->button(70), " 5<5"},
      {"fermata in the symbol library", p->library()->slotButton(14), " 5<5K"},
  };
  for (const auto& c : clicks) {
    ASSERT_NE(c.button, nullptr) << c.what;
    QTest::mouseClick(c.button, Qt::LeftButton);
    QApplication::processEvents();  // queued characters are typed
    EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kEditorLine) + c.text) << c.what;
    EXPECT_EQ(QApplication::focusWidget(), &box()) << c.what;
  }
  press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(datap(score), std::string(kEditorLine) + " 5<5K");
}

TEST_F(EditorWindowTest, ThePropertiesButtonAsksTheEditorFirst) {
  int shown = 0;
  window->setPropertiesAnswer([&] {
    ++shown;
    return false;
  });
  int asked = 0;
  GateAnswer answer = GateAnswer::kCancel;
  window->editing().setGateQuestion([&] {
    ++asked;
    return answer;
  });
  openScoreLine();
  type(" 6");
  QWidget* properties = window->toolbar().button(4);
  QTest::mouseClick(properties, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(shown, 0);  // cancelled: the editor stays with its text
  EXPECT_TRUE(box().isVisible());
  answer = GateAnswer::kYes;
  QTest::mouseClick(properties, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(datap(score), std::string(kEditorLine) + " 6");
}

TEST_F(EditorWindowTest, AutomaticLayoutTakesItsSnapshotBeforeTheDialog) {
  const std::string before = boxOf(score);
  QWidget* autoLayout = window->toolbar().button(17);
  // Cancelled: the records stay, the one snapshot is kept, and undoing it changes nothing.
  const int start = undoPosition();
  whenModalShown<editor::frmautoPB>([](editor::frmautoPB& d) { QTest::mouseClick(d.cmdcancel, Qt::LeftButton); });
  QTest::mouseClick(autoLayout, Qt::LeftButton);
  activate();
  EXPECT_EQ(boxOf(score), before);
  EXPECT_EQ(undoPosition(), start + 1);
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undoPosition(), start);
  EXPECT_EQ(boxOf(score), before);

  // Flowed with a width of 100 hundred twips: one undo takes it all back.
  whenModalShown<editor::frmautoPB>([](editor::frmautoPB& d) {
    d.txtTW->setText("100");
    QTest::mouseClick(d.cmdok, Qt::LeftButton);
  });
  QTest::mouseClick(autoLayout, Qt::LeftButton);
  activate();
  const std::string flowed = boxOf(score);
  EXPECT_TRUE(QString::fromStdString(flowed).endsWith(
      QString::number(window->settings().PageWidth / 2 + 5000) + ",2396")) << flowed;
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(boxOf(score), before);
}

TEST_F(EditorWindowTest, ThePitchWindowTakesOnlySixteenBitSteps) {
  testing::MessageKeys ui;
  window->editing().setRecordUi(&ui);
  openScoreLine();
  window->editing().HideTxtTemp();
  ASSERT_TRUE(window->editing().selection().isSingle());
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem9"));  // the pitch window
  auto* value = window->findChild<QComboBox*>("cboZhuanDiao");
  auto* up = window->findChild<QPushButton*>("cmdZengDiao");
  auto* down = window->findChild<QPushButton*>("cmdJianDiao");
  ASSERT_TRUE(value && up && down);
  const struct {
    const char* typed;
    QPushButton* button;
  } refused[] = {{"1e10", up}, {"-1e10", down}, {"40000", up}, {"-32768", down}, {"nan", up}};
  for (const auto& c : refused) {
    ui.keys.clear();
    value->lineEdit()->selectAll();
    QTest::keyClicks(value->lineEdit(), c.typed);
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(ui.keys, QStringList{"Err_InputInvalid"}) << c.typed;
    EXPECT_EQ(datap(score), kEditorLine) << c.typed;
  }
  value->lineEdit()->selectAll();
  QTest::keyClicks(value->lineEdit(), " 2.9 ");
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(datap(score), "2 3 <4 2 / <4 5 6 0 \"");
}

}  // namespace
}  // namespace cantivo::shell
