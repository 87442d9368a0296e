#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/code/utf.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/note_entry_ui/tiny_operation_window.h"
#include "editor/transpose/zhuan_diao.h"
#include "editor/palettes_ui/palette_button.h"
#include "editor/record_properties_ui/pic_chi_cun.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/language_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/palette_commands.h"
#include "shell/mainlayout/panels.h"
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
    window->editing().discard();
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

// The pitch window's Up on the selected score line, the editor open over it with typing: the
// gate first; Cancel keeps both, Yes stores the typing and moves it with the line.
TEST_F(TypingKeptTest, ThePitchWindowOnRecordsAsksAboutTheTypingFirst) {
  setScoreText("1 2");
  openScoreLine();
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem9"));  // the pitch window
  auto* up = window->findChild<QPushButton*>("cmdZengDiao");
  ASSERT_NE(up, nullptr);
  box().setFocus(Qt::OtherFocusReason);
  box().moveCursor(QTextCursor::End);
  QTest::keyClicks(&box(), QStringLiteral(" 5 6"));
  const std::string typed = editorText();
  ASSERT_NE(typed, "1 2");
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(box().isVisible());
  EXPECT_EQ(editorText(), typed);
  EXPECT_EQ(datap(score), "1 2");
  answer = GateAnswer::kYes;
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(box().isVisible());
  textcode::NoteEntryState state = window->editing().noteEntryState();
  editor::transpose::AccidentalMemories memories;
  const auto moved = editor::transpose::ZhuanDiao(textcode::utf8ToU32(typed), 1, 0, state, memories);
  ASSERT_TRUE(moved);
  EXPECT_EQ(datap(score), textcode::u32ToUtf8(*moved));
}

// Edit > Background Colour… with OK, and a tick in the tool box's layer list, draw the page
// again: the gate first; Cancel keeps the typing and the page as it was.
TEST_F(TypingKeptTest, TheBackgroundColourAndTheLayerTicksAskAboutTheTypingFirst) {
  const QColor before = window->viewOptions().background;
  const QColor chosen(10, 120, 200);
  const auto chooseInTheDialog = [&] {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->setCurrentColor(chosen);
      dialog->accept();
    });
  };
  typeIntoTitle(QStringLiteral(" Words"));
  chooseInTheDialog();
  ASSERT_TRUE(window->commands().trigger("mnueditbgcolor"));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(typingShown(QStringLiteral(" Words")));
  EXPECT_EQ(window->viewOptions().background, before);
  answer = GateAnswer::kYes;
  chooseInTheDialog();
  ASSERT_TRUE(window->commands().trigger("mnueditbgcolor"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(window->viewOptions().background, chosen);
  EXPECT_EQ(datap(title), "Fixture Words");

  auto* layers = window->findChild<QListWidget*>("lstlayer");
  ASSERT_NE(layers, nullptr);
  typeIntoTitle(QStringLiteral(" More"));
  const int row = layers->currentRow();
  ASSERT_EQ(row, 0);
  answer = GateAnswer::kCancel;
  asked = 0;
  layers->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(layers, Qt::Key_Space);  // ticks the current layer off
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(typingShown(QStringLiteral(" More")));
  EXPECT_EQ(layers->item(row)->checkState(), Qt::Checked);
  EXPECT_TRUE(window->viewOptions().layerShown[size_t(row)]);
  answer = GateAnswer::kNo;
  asked = 0;
  QTest::keyClick(layers, Qt::Key_Space);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(layers->item(row)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(window->viewOptions().layerShown[size_t(row)]);
  EXPECT_EQ(datap(title), "Fixture Words");
}

// Cancel at the gate of a layer clicked in the list: the list shows the current layer again.
TEST_F(TypingKeptTest, AfterCancelAtTheLayerGateTheListShowsTheCurrentLayer) {
  auto* layers = window->findChild<QListWidget*>("lstlayer");
  ASSERT_NE(layers, nullptr);
  openScoreLine();
  box().moveCursor(QTextCursor::End);
  QTest::keyClicks(&box(), QStringLiteral(" 5"));
  const int current = window->editing().context().CurrentLayer;
  ASSERT_EQ(current, 1);
  QTest::mouseClick(layers->viewport(), Qt::LeftButton, Qt::NoModifier,
                    layers->visualItemRect(layers->item(3)).center());
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window->editing().context().CurrentLayer, current);
  EXPECT_EQ(layers->currentRow(), current);
  ASSERT_EQ(layers->selectedItems().size(), 1);
  EXPECT_EQ(layers->row(layers->selectedItems().front()), current);
  EXPECT_TRUE(box().isVisible());
  EXPECT_TRUE(box().toPlainText().endsWith(QStringLiteral(" 5")));
}

// A selection that leaves the caret where it was, made with Ctrl+A or with a mouse drag from
// the start back to the caret at the end, is the editor's selection for everything that acts
// on one.
class CaretKeepingSelectionTest : public TypingKeptTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TypingKeptTest::SetUp();
    ASSERT_TRUE(window->commands().trigger("mnuwindowitem7"));  // the mouse-input window
  }
  // The whole text selected, the caret left at the end.
  void selectAll() {
    box().setFocus(Qt::OtherFocusReason);
    box().moveCursor(QTextCursor::End);
    if (!GetParam()) {
      QTest::keyClick(&box(), Qt::Key_A, Qt::ControlModifier);
    } else {
      const QPoint start = box().cursorRect(QTextCursor(box().document())).center();
      const QPoint end = box().cursorRect().center() + QPoint(2, 0);
      QWidget* view = box().viewport();
      const quint64 t = testing::nextMouseTime();
      testing::sendLeftButton(view, QEvent::MouseButtonPress, start, t);
      QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(view->mapToGlobal(end)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view, &move);
      testing::sendLeftButton(view, QEvent::MouseButtonRelease, end, t + 50);
    }
    ASSERT_EQ(box().textCursor().selectedText(), box().toPlainText());
    ASSERT_EQ(box().textCursor().position(), box().toPlainText().size());
  }
};

TEST_P(CaretKeepingSelectionTest, ActsOnTheWholeText) {
  setScoreText("1 2 B<3");
  openScoreLine();
  selectAll();
  QTest::keyClick(&box(), Qt::Key_Q, Qt::ControlModifier);  // a slur over the selection
  EXPECT_NE(editorText(), "1 2 B<3");
  EXPECT_EQ(box().toPlainText().toStdString(), editorText());
  window->editing().discard();

  openScoreLine();
  selectAll();
  QTest::keyClicks(&box(), QStringLiteral("5"));
  EXPECT_EQ(editorText().find("1 2"), std::string::npos) << editorText();
  EXPECT_TRUE(QString::fromStdString(editorText()).endsWith(QStringLiteral("5"))) << editorText();
  window->editing().discard();

  // A right click on the sharp takes it out of the selection.
  openScoreLine();
  selectAll();
  QTest::mouseClick(palettes(*window)->button(18), Qt::RightButton);
  EXPECT_EQ(editorText(), "1 2 B3");
  window->editing().discard();

  // The pitch window moves the selection in the editor, not the record.
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem9"));
  openScoreLine();
  selectAll();
  asked = 0;
  QTest::mouseClick(window->findChild<QPushButton*>("cmdZengDiao"), Qt::LeftButton);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(box().isVisible());
  EXPECT_NE(editorText(), "1 2 B<3");
  EXPECT_EQ(datap(score), "1 2 B<3");
}

INSTANTIATE_TEST_SUITE_P(CtrlAOrDrag, CaretKeepingSelectionTest, ::testing::Bool());

// A caret command and the tiny window's steps show at once in the code bar and the status.
TEST_F(TypingKeptTest, CaretCommandsAndTinyWindowStepsShowAtOnce) {
  QLineEdit* code = window->codeBox();
  ASSERT_NE(code, nullptr);
  setScoreText("1 2");
  openScoreLine();
  box().moveCursor(QTextCursor::End);
  QTest::keyClick(&box(), Qt::Key_End);
  // From the code bar, where the caret was placed last.
  code->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(window->commands().trigger("mnuNoteUp"));  // the note before the caret an octave up
  ASSERT_NE(editorText(), "1 2");
  EXPECT_EQ(code->text(), box().toPlainText());
  EXPECT_EQ(code->cursorPosition(), box().textCursor().position());

  editor::note_entry_ui::TinyOperationWindow* tiny = window->editing().tinyWindow();
  ASSERT_NE(tiny, nullptr);
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem2"));  // the tiny window
  QLabel* status = window->findChild<QLabel*>("statu");
  ASSERT_NE(status, nullptr);
  // A note length set without a refresh shows once the status is built again.
  window->editing().noteEntryState().noteLength = 2;
  const QString stale = status->text();
  QTest::mouseClick(tiny->image(0), Qt::LeftButton);
  EXPECT_EQ(code->cursorPosition(), box().textCursor().position());
  EXPECT_EQ(code->text(), box().toPlainText());
  EXPECT_NE(status->text(), stale);
  const QString back = status->text();
  window->editing().noteEntryState().noteLength = 8;
  QTest::mouseClick(tiny->image(1), Qt::LeftButton);
  EXPECT_EQ(code->cursorPosition(), box().textCursor().position());
  EXPECT_NE(status->text(), back);
}

// Every dialog that opens is answered with its OK button (or accepted), every pop-up menu
// closed, until the answerer goes away.
class DialogAccepter {
 public:
  DialogAccepter() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog) {
        if (modal) modal->close();
        return;
      }
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        if (button->isVisible() && button->isEnabled() &&
            (name.compare(QLatin1String("cmdOK"), Qt::CaseInsensitive) == 0 || button->isDefault())) {
          button->click();
          if (!dialog->isVisible()) return;
        }
      }
      dialog->accept();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Typing in the open editor, then one control of the tool box, the tool windows or the
// palettes, or an option dialog answered with OK: the typing is still in the editor or stored
// in its record, or the gate was asked.
TEST_F(TypingKeptTest, EveryToolWindowControlAndOptionDialogKeepsTheTypingOrAsksTheGate) {
  setLanguageChooser(*window, [] {});
  const Panel panels[] = {Panel::kToolBox,   Panel::kBeatBox,  Panel::kPitchBox,  Panel::kMouseBox,
                          Panel::kLeftBox,   Panel::kBottomBox, Panel::kTinyOprBox, Panel::kSpecialChars};
  struct Use {
    QString name;
    std::function<void()> act;
  };
  std::vector<Use> uses;
  const auto nameOf = [](QWidget* w) {
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
  };
  for (const Panel panel : panels) {
    window->setPanelVisible(panel, true);
    QWidget* root = window->panel(panel);
    ASSERT_NE(root, nullptr) << PanelName(panel).toStdString();
    for (QWidget* w : root->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(root) || qobject_cast<QLineEdit*>(w)) continue;
      const QString name = PanelName(panel) + ": " + nameOf(w);
      QPointer<QWidget> control(w);
      if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int row = 0; row < list->count(); ++row) {
          uses.push_back({name + QStringLiteral(" row %1").arg(row), [control, row] {
                            auto* l = qobject_cast<QListWidget*>(control.data());
                            if (!l || row >= l->count()) return;
                            QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier,
                                              l->visualItemRect(l->item(row)).center());
                          }});
        }
        uses.push_back({name + QStringLiteral(" tick"), [control] {
                          if (!control) return;
                          control->setFocus(Qt::OtherFocusReason);
                          QTest::keyClick(control, Qt::Key_Space);
                        }});
      } else if (qobject_cast<QComboBox*>(w)) {
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
          uses.push_back({name + (key == Qt::Key_Down ? " down" : " up"), [control, key] {
                            if (!control) return;
                            control->setFocus(Qt::OtherFocusReason);
                            QTest::keyClick(control, key);
                          }});
        }
      } else if (w->findChildren<QWidget*>().isEmpty() && w->parentWidget() &&
                 !qobject_cast<QComboBox*>(w->parentWidget())) {
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
          uses.push_back({name + (button == Qt::LeftButton ? " left" : " right"), [control, button] {
                            if (control && control->isVisible()) QTest::mouseClick(control, button);
                          }});
        }
      }
    }
  }
  for (const QString& id : window->commands().ids()) {
    if (id.startsWith(QLatin1String("mnuopt")) || id == QLatin1String("mnueditbgcolor") ||
        id == QLatin1String("mnueditWColor")) {
      uses.push_back({QStringLiteral("option ") + id, [this, id] { window->commands().trigger(id); }});
    }
  }
  ASSERT_GT(uses.size(), 150u);

  const DialogAccepter accepter;
  QStringList lost;
  for (std::size_t i = 0; i < uses.size(); ++i) {
    if (window->documents().count() == 0) {
      ASSERT_TRUE(window->openDocumentPath(path));
    }
    if (datap(title) == "<gone>") {
      db::Recordset mem(dbOf(), document::memTable());
      title = testing::addRecord(mem, {.layer = 0, .y = 500, .w = 6000, .h = 900, .text = "Fixture", .size = 18});
      window->editing().printdata();
    }
    const QString typed = QStringLiteral(" kept%1").arg(i);
    typeIntoTitle(typed);
    if (::testing::Test::HasFatalFailure()) return;
    asked = 0;
    SCOPED_TRACE(uses[i].name.toStdString());
    uses[i].act();
    QApplication::processEvents();
    const bool stored = window->workingCopy() && QString::fromStdString(datap(title)).contains(typed);
    // The tiny window edits the typing itself.
    if (asked == 0 && !typingKept() && !stored) {
      lost << QStringLiteral("%1 (editor \"%2\", title \"%3\")")
                  .arg(uses[i].name, box().toPlainText(), QString::fromStdString(datap(title)));
    }
    window->editing().discard();
    // The title is typed in text mode on its own layer.
    window->editing().context().notationMode = false;
  }
  EXPECT_TRUE(lost.isEmpty()) << "the typing went without the question:\n" << lost.join("\n").toStdString();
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
