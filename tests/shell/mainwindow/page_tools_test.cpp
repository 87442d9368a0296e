#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/tool_window.h"

namespace cantivo::shell {
namespace {

using editor::PointerKind;

// A document with one text record from 1500,1500 twips (100,100 pixels), 3000 twips wide; its
// height is its text's once the page is drawn.
class PageToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString home = dir.filePath("home");
    QDir().mkpath(home + "/doc");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", home + "/data.dat");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini",
                home + "/language.ini");
    QDir().mkpath(home + "/DORU");
    for (const char* icon : {"move.ico", "zoomin.ico", "zoomout.ico"}) {
      QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/DORU/" + icon, home + "/DORU/" + icon);
    }
    qputenv("CANTIVO_HOME", home.toUtf8());
    lang.LoadLanguageFile(home + "/language.ini");
    const QString path = dir.filePath("doc.cvd");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
      auto db = db::Database::open(path.toStdString());
      db::Recordset mem(db, document::memTable());
      mem.addNew();
      mem.set("p", 0);
      mem.set("t", 0);
      mem.set("x", 1500.0);
      mem.set("y", 1500.0);
      mem.set("w", 4500.0);
      mem.set("h", 2400.0);
      mem.set("datap", std::string("Title"));
      mem.set("fn", std::string("Liberation Sans"));
      mem.set("fs", 12);
      mem.update();
      record = *mem.lastModified();
    }
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    window->resize(1280, 860);
    window->show();
    ASSERT_TRUE(window->openDocumentPath(path));
    // The record lies on the current layer, where a plain click finds it.
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(record)));
    rs.edit();
    rs.set("t", window->editing().context().CurrentLayer);
    rs.update();
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  QWidget* canvas() const { return window->canvas(); }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), canvas()->mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(canvas(), &e);
  }
  void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void releaseButton(int index) {
    ToolButton* b = window->toolbar().button(index);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
  }
  std::array<double, 4> boxOf() {
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(record)));
    return {rs.value("x").toDouble(), rs.value("y").toDouble(), rs.value("w").toDouble(),
            rs.value("h").toDouble()};
  }
  static std::array<double, 4> moved(std::array<double, 4> b, double dx, double dy) {
    return {b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy};
  }
  int snapshots() { return window->documents().current().undo.UndoPosition; }

  QTemporaryDir dir;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
  std::int64_t record = 0;
};

TEST_F(PageToolsTest, StartsWithTheEditToolAndTheButtonsChooseTheTools) {
  PageTools& tools = window->tools();
  EXPECT_EQ(tools.mouse().currentPointer(), PointerKind::kIBeam);
  EXPECT_EQ(canvas()->cursor().shape(), Qt::IBeamCursor);
  releaseButton(23);
  EXPECT_EQ(tools.mouse().currentPointer(), PointerKind::kDefault);
  releaseButton(11);
  EXPECT_EQ(tools.mouse().currentPointer(), PointerKind::kCross);
  EXPECT_TRUE(window->toolbar().button(11)->isEnabled());
  EXPECT_EQ(canvas()->cursor().shape(), Qt::CrossCursor);
  releaseButton(15);
  EXPECT_TRUE(tools.mouse().zoomToolActive());
  EXPECT_EQ(canvas()->cursor().shape(), Qt::BitmapCursor);  // "DORU/zoomin.ico"
  EXPECT_EQ(window->toolbar().button(15)->toolTip(), lang.GetLangText("Tip_Zoom"));
}

TEST_F(PageToolsTest, ButtonsFollowTheirCommandsAndWaitWhileADocumentOpens) {
  MainToolbar& bar = window->toolbar();
  EXPECT_TRUE(bar.button(0)->isEnabled());  // File New is in the table
  // A button whose command is not built yet stays disabled until the command comes.
  int missing = -1;
  for (int i = 0; i < kToolButtonCount && missing < 0; ++i) {
    if (!window->commands().contains(toolButtonCommand(i))) missing = i;
  }
  if (missing < 0) GTEST_SKIP() << "every button's command is built";
  ToolButton* b = bar.button(missing);
  EXPECT_FALSE(b->isEnabled());
  int ran = 0;
  window->commands().add({.id = toolButtonCommand(missing), .handler = [&ran] { ++ran; }});
  EXPECT_TRUE(b->isEnabled());
  window->OpenDialogActive = true;
  releaseButton(missing);
  EXPECT_EQ(ran, 0);
  window->OpenDialogActive = false;
  releaseButton(missing);
  EXPECT_EQ(ran, 1);
  // Pressed it is sunken; released it is flat again.
  QTest::mousePress(b, Qt::LeftButton);
  EXPECT_EQ(b->look(), ToolButton::Look::kSunken);
  QTest::mouseRelease(b, Qt::LeftButton);
  EXPECT_EQ(b->look(), ToolButton::Look::kFlat);
}

TEST_F(PageToolsTest, DraggingASelectedRecordMovesItWithOneUndoStep) {
  releaseButton(23);
  click({150, 105});
  ASSERT_EQ(window->editing().selection().selectedIds(), std::vector<editor::SelRecordId>{record});
  const int before = snapshots();
  const auto start = boxOf();
  send(QEvent::MouseButtonPress, {150, 105}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {160, 110}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, {170, 115}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {170, 115}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(boxOf(), moved(start, 300, 150));
  EXPECT_EQ(snapshots(), before + 1);
  // The arrow keys move it 10 twips a press.
  canvas()->setFocus();
  QTest::keyClick(canvas(), Qt::Key_Left);
  EXPECT_EQ(boxOf(), moved(start, 290, 150));
  EXPECT_EQ(snapshots(), before + 2);
}

TEST_F(PageToolsTest, ZoomToolZoomsAtTheClickAndCtrlTurnsItRound) {
  releaseButton(15);
  click({100, 100});
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1.25, 1.25}));
  window->activateWindow();
  canvas()->setFocus();
  QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(window->pointerIconName(), "zoomout.ico");
  click({100, 100});
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1, 1}));
  EXPECT_EQ(canvas()->size(), window->pageImage().size());
  QTest::keyRelease(canvas(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(window->pointerIconName(), "zoomin.ico");
  // A right click shows the mini toolbar at the pointer; its close button hides it.
  click({50, 60}, Qt::RightButton);
  QWidget* mini = window->panel(Panel::kMouseToolBox);
  EXPECT_TRUE(mini->isVisible());
  EXPECT_EQ(mini->pos(), canvas()->pos() + QPoint(50, 60));
  releaseButton(31);
  EXPECT_TRUE(mini->isHidden());
}

TEST_F(PageToolsTest, ActualSizeButtonResetsZoomAndSelection) {
  releaseButton(23);
  click({150, 105});
  ASSERT_FALSE(window->editing().selection().empty());
  window->setZoomFactor({2, 2});
  releaseButton(35);
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1, 1}));
  EXPECT_TRUE(window->editing().selection().empty());
  EXPECT_EQ(canvas()->width(), twipsToPixels(11907));
}

TEST_F(PageToolsTest, RightClickShowsTheRecordPopUpWithTheSelectionsCommands) {
  releaseButton(23);
  click({150, 105});
  click({150, 105}, Qt::RightButton);
  QMenu* popup = window->commands().menu("mnupop2");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->actions().contains(window->commands().action("mnupop2BianJi")));
  EXPECT_TRUE(window->commands().action("mnupop2BianJi")->isEnabled());  // one record selected
  popup->hide();
  // The pop-up is no menu of the menu bar.
  for (QAction* a : window->menuBar()->actions()) EXPECT_NE(a->menu(), popup);
}

}  // namespace
}  // namespace cantivo::shell
