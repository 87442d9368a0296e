#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/code/utf.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/palettes_ui/palette_button.h"
#include "editor/record_properties_ui/pic_chi_cun.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/language_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/palette_commands.h"
#include "widgets/dialogs/frm_lang.h"

namespace cantivo::shell {
namespace {

// Every modal dialog and pop-up menu that opens is cancelled as soon as it shows, until the
// closer goes away.
class ModalCloser {
 public:
  ModalCloser() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
      } else if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Text typed into the editor open over the fixture's title record.
class TypingKeptTest : public testing::ScoreLineWindowTest {
 protected:
  void SetUp() override {
    ScoreLineWindowTest::SetUp();
    window->editing().setGateQuestion([this] {
      ++asked;
      return answer;
    });
  }
  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }
  // A point inside the title record at the current zoom.
  QPoint titlePixel() {
    const auto& zoom = window->zoomFactor();
    return QPoint(int(1500 * zoom.x / 15), int(900 * zoom.y / 15));
  }
  // Opens the title record in the editor and types text at its end.
  void typeIntoTitle(const QString& text) {
    if (!box().isVisible()) testing::doubleClickCanvas(window->canvas(), titlePixel());
    ASSERT_TRUE(box().isVisible());
    box().setFocus(Qt::OtherFocusReason);
    box().moveCursor(QTextCursor::End);
    QTest::keyClicks(&box(), text);
    ASSERT_TRUE(box().toPlainText().endsWith(text));
  }
  bool typingShown(const QString& text) { return box().isVisible() && box().toPlainText().contains(text); }
  // The editor is still open over the title with the typing, which the command may have edited
  // (a note moved, the last key undone).
  bool typingKept() { return box().isVisible() && box().toPlainText().startsWith(QStringLiteral("Fixture kept")); }

  // The score line's text in the working copy, drawn again.
  void setScoreText(const char* text) {
    db::Recordset mem(dbOf(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(score)));
    mem.edit();
    mem.set("datap", std::string(text));
    mem.set("draw", std::string());
    mem.update();
    window->editing().printdata();
  }
  void openScoreLine() {
    testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
    ASSERT_TRUE(box().isVisible());
  }
  // Caret and selection in the editor as a mouse would leave them.
  void selectInEditor(std::size_t from, std::size_t length) {
    auto& editor = window->editing().editor();
    editor.setFromWidget({editor.edit().text, from, length});
    box().syncFromModel();
  }
  std::string editorText() { return textcode::u32ToUtf8(window->editing().editor().edit().text); }
  QString translated(const char* key) { return lang.GetLangText(QLatin1String(key)); }

  int asked = 0;
  GateAnswer answer = GateAnswer::kCancel;
};

TEST_F(TypingKeptTest, EveryCommandKeepsTheTypingOrAsksTheGate) {
  // A language change would come back with the other language's texts.
  setLanguageChooser(*window, [] {});
  const ModalCloser closer;
  const QStringList ids = window->commands().ids();
  ASSERT_GT(ids.size(), 100);
  QStringList lost;
  int run = 0;
  for (int i = 0; i < ids.size(); ++i) {
    const QString& id = ids[i];
    if (window->documents().count() == 0) {
      ASSERT_TRUE(window->openDocumentPath(path));
    }
    if (datap(title) == "<gone>") {
      // A command that deleted it asked first; the next one gets a title again.
      db::Recordset mem(dbOf(), document::memTable());
      title = testing::addRecord(mem, {.layer = 0, .y = 500, .w = 6000, .h = 900, .text = "Fixture", .size = 18});
      window->editing().printdata();
    }
    const QString typed = QStringLiteral(" kept%1").arg(i);
    typeIntoTitle(typed);
    if (::testing::Test::HasFatalFailure()) return;
    asked = 0;
    if (window->commands().trigger(id)) ++run;
    QApplication::processEvents();
    const bool stored = window->workingCopy() &&
                        QString::fromStdString(datap(title)).contains(typed);
    if (asked == 0 && !typingKept() && !stored) {
      lost << QStringLiteral("%1 (editor \"%2\", title \"%3\")")
                  .arg(id, box().toPlainText(), QString::fromStdString(datap(title)));
    }
    // The next command starts from the title's own text.
    window->editing().HideTxtTemp();
  }
  EXPECT_GT(run, ids.size() / 2);
  EXPECT_TRUE(lost.isEmpty()) << "the typing went without the question: " << lost.join(", ").toStdString();
}

// The commands that redraw the page ask before the redraw empties the editor; Cancel keeps
// the editor and the option as they were, No lets the typing go and runs the command.
TEST_F(TypingKeptTest, OptionTogglesAndRefreshAskBeforeTheRedraw) {
  const char* ids[] = {"mnuoptshowXJS", "mnuoptDQSY", "mnuoptMore(0)", "mnuoptMore(1)",
                       "mnuoptMore(3)", "mnuoptOther(0)", "imgToolCmd(5)"};
  for (const char* id : ids) {
    QAction* action = window->commands().action(QLatin1String(id));
    ASSERT_NE(action, nullptr) << id;
    const bool checked = action->isChecked();
    typeIntoTitle(QStringLiteral(" Words"));
    asked = 0;
    answer = GateAnswer::kCancel;
    window->commands().trigger(QLatin1String(id));
    EXPECT_EQ(asked, 1) << id;
    EXPECT_TRUE(typingShown(QStringLiteral(" Words"))) << id;
    EXPECT_EQ(action->isChecked(), checked) << id;
    answer = GateAnswer::kNo;
    window->commands().trigger(QLatin1String(id));
    EXPECT_EQ(asked, 2) << id;
    EXPECT_FALSE(box().isVisible()) << id;
    if (action->isCheckable()) {
      EXPECT_NE(action->isChecked(), checked) << id;
      window->commands().trigger(QLatin1String(id));  // back as it was
    }
  }
  EXPECT_EQ(datap(title), "Fixture");
}

TEST_F(TypingKeptTest, TheSpacingDialogAsksBeforeItsChangeIsDrawn) {
  typeIntoTitle(QStringLiteral(" Words"));
  const ModalCloser closer;
  answer = GateAnswer::kYes;
  ASSERT_TRUE(window->commands().trigger(QStringLiteral("mnuoptJSXST")));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(datap(title), "Fixture Words");
}

TEST_F(TypingKeptTest, TheSigmaButtonShowsItsSignInTheEditorBox) {
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem7"));  // the mouse-input window
  WindowPalettes* p = palettes(*window);
  ASSERT_NE(p, nullptr);
  setScoreText("1 2");
  openScoreLine();
  QTest::mouseClick(p->button(75), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(box().toPlainText().endsWith(QStringLiteral("\u03a3"))) << box().toPlainText().toStdString();
  EXPECT_EQ(box().toPlainText().toStdString(), editorText());
  // A click in the box keeps what it shows.
  QTest::mouseClick(box().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  EXPECT_TRUE(QString::fromStdString(datap(score)).endsWith(QStringLiteral("\u03a3")));
}

TEST_F(TypingKeptTest, CaretNoteCommandsOnPrefixesAloneChangeNothing) {
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem7"));
  WindowPalettes* p = palettes(*window);
  ASSERT_NE(p, nullptr);
  setScoreText("1 8z1");
  openScoreLine();
  const int buttons[] = {77, 78, 79, 80};  // octave down, up, shorter, longer
  for (const int b : buttons) {
    selectInEditor(4, 0);  // after "8z"
    QTest::mouseClick(p->button(b), Qt::LeftButton);
    EXPECT_EQ(editorText(), "1 8z1") << b;
    EXPECT_EQ(box().toPlainText(), QStringLiteral("1 8z1")) << b;
  }
}

TEST_F(TypingKeptTest, ThePitchWindowRefusesASelectionOfPrefixesAlone) {
  setScoreText("1 8z1");
  openScoreLine();
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem9"));  // the pitch window
  testing::MessageKeys ui;
  window->editing().setRecordUi(&ui);
  auto* up = window->findChild<QPushButton*>("cmdZengDiao");
  ASSERT_NE(up, nullptr);
  selectInEditor(2, 2);  // "8z"
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(ui.keys, QStringList{"Err_NoteOutOfRange"});
  EXPECT_EQ(editorText(), "1 8z1");
  EXPECT_EQ(box().toPlainText(), QStringLiteral("1 8z1"));
  window->editing().HideTxtTemp();
  // A selected record of prefixes alone keeps its text.
  setScoreText("8z");
  ui.keys.clear();
  ASSERT_TRUE(window->editing().selection().isSingle());
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(ui.keys, QStringList{"Err_NoteOutOfRange"});
  EXPECT_EQ(datap(score), "8z");
}

TEST_F(TypingKeptTest, EditClearLeavesNothingSelected) {
  openScoreLine();
  window->editing().HideTxtTemp();
  ASSERT_FALSE(window->editing().selection().empty());
  ASSERT_TRUE(window->commands().trigger("mnueditclear"));
  EXPECT_EQ(datap(score), "<gone>");
  EXPECT_TRUE(window->editing().selection().empty());
  // An arrow key then moves nothing and takes no undo step.
  const int position = window->documents().current().undo.UndoPosition;
  window->canvas()->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(window->canvas(), Qt::Key_Right);
  EXPECT_EQ(window->documents().current().undo.UndoPosition, position);
  messages.clear();
  QTest::keyClick(window->canvas(), Qt::Key_F5);
  EXPECT_FALSE(messages.contains(translated("Err_AlignFail"))) << messages.join('|').toStdString();
}

TEST_F(TypingKeptTest, AMoveThatCannotBeWrittenIsReported) {
  openScoreLine();
  window->editing().HideTxtTemp();
  ASSERT_TRUE(window->editing().selection().isSingle());
  {
    // The record goes from under the selection.
    db::Recordset mem(dbOf(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(score)));
    mem.remove();
  }
  messages.clear();
  window->canvas()->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(window->canvas(), Qt::Key_Right);
  EXPECT_EQ(messages, QStringList{translated("Err_RecordChgFail")});
}

TEST_F(TypingKeptTest, TheUndoButtonTakesBackTypingInADocumentWithoutSnapshots) {
  ASSERT_FALSE(window->documents().current().undo.undoEnabled);
  typeIntoTitle(QStringLiteral("5"));
  ToolButton* undo = window->toolbar().button(9);
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(undo->isEnabled());
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_TRUE(box().isVisible());
  EXPECT_EQ(box().toPlainText(), QStringLiteral("Fixture"));
  EXPECT_EQ(datap(title), "Fixture");
}

TEST_F(TypingKeptTest, AfterAnUndoThePropertiesWindowShowsThePlaceItBroughtBack) {
  auto* properties = window->findChild<editor::picChiCun*>();
  ASSERT_NE(properties, nullptr);
  openScoreLine();
  window->editing().HideTxtTemp();
  ASSERT_TRUE(window->editing().selection().isSingle());
  window->canvas()->setFocus(Qt::OtherFocusReason);
  QStringList shown{properties->txtPosX->text()};
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(window->canvas(), Qt::Key_Right);
    shown << properties->txtPosX->text();
  }
  ASSERT_NE(shown[3], shown[2]);
  ASSERT_TRUE(window->commands().trigger("mnudeitundo"));
  EXPECT_EQ(properties->txtPosX->text(), shown[2]);
  EXPECT_EQ(std::stod(testing::recordField(dbOf(), score, "x")), 920);
}

// With the edit tool, a language chosen in the chooser and confirmed with OK where the button lies
// over the page: the chooser waits for OK, and the click on it opens nothing on the page.
TEST_F(TypingKeptTest, ChoosingALanguageAndClickingOkOpensNoEditorUnderTheButton) {
  ASSERT_TRUE(QDir().mkpath(home + "/lang/English"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini",
                          home + "/lang/English/language.ini"));
  ASSERT_TRUE(window->commands().trigger("imgToolCmd(24)"));  // the edit tool
  bool accepted = false;
  bool waited = false;
  QPoint okOnCanvas;
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<dialogs::frmlang*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    okOnCanvas = window->canvas()->mapFromGlobal(chooser->cmdOK->mapToGlobal(chooser->cmdOK->rect().center()));
    QListWidget* list = chooser->lstLang;
    ASSERT_GT(list->count(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    waited = chooser->isVisible();
    if (!waited) return;
    QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
    accepted = chooser->result() == QDialog::Accepted;
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptlang"));
  ASSERT_TRUE(window->canvas()->rect().contains(okOnCanvas));
  // A chooser gone at the first click leaves the click meant for OK to the page under it.
  if (!waited) QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, okOnCanvas);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(box().isVisible());
}

}  // namespace
}  // namespace cantivo::shell
