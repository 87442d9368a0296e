/*
 * Tests BusyPanel, which shows a message over a work area while the program is busy. While shown,
 * it disables the work area (with its children) and the optional tab strip, and handles no input.
 * The fixture builds a window with a tab strip, a work area holding a page, and a menu outside
 * both, each a PressCounter, so the tests can see which presses reach which widget. Presses are
 * posted rather than sent, so they go through the event queue that ShowMsg and HideMsg deal with.
 */
#include "widgets/busy/busy_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace cantivo::busy {
namespace {

// A widget that counts the presses it is given.
class PressCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0;

 protected:
  // Counts presses that reach this widget itself; presses on its children are not counted here.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

void PostPress(QWidget* target) {
  // Posted, not sent: the press reaches the widget only when the event loop runs. The point (5, 5)
  // is in the target's own coordinates.
  const QPointF at(5, 5);
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, at,
                                                      target->mapToGlobal(at), Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
}

class BusyPanelTest : public ::testing::Test {
 protected:
  BusyPanelTest() {
    // The tab strip fills the top 40 pixels, the work area lies below it, and the menu sits to the
    // right of the work area at x = 600, outside both held widgets.
    window.resize(800, 600);
    workArea = new PressCounter(&window);
    workArea->setGeometry(0, 40, 600, 560);
    page = new PressCounter(workArea);
    page->setGeometry(10, 10, 200, 200);
    tabStrip = new PressCounter(&window);
    tabStrip->setGeometry(0, 0, 800, 40);
    menu = new PressCounter(&window);
    menu->setGeometry(600, 40, 200, 100);
    // The panel covers `workArea` and also disables `tabStrip`; the menu is given to it in neither
    // role.
    panel = new BusyPanel(&window, workArea, tabStrip);
    window.show();
  }

  QWidget window;
  PressCounter* workArea;
  PressCounter* page;
  PressCounter* tabStrip;
  PressCounter* menu;
  BusyPanel* panel;
};

TEST_F(BusyPanelTest, ShowsOverWorkAreaAndHideEnablesAgain) {
  EXPECT_FALSE(panel->isVisible());
  panel->ShowMsg("Converting the document, please wait...");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->labmsg->text(), "Converting the document, please wait...");
  // The panel has a fixed 273 x 49 size and is centred on the work area.
  EXPECT_EQ(panel->size(), QSize(273, 49));
  EXPECT_EQ(panel->geometry().center(), workArea->geometry().center());
  EXPECT_FALSE(workArea->isEnabled());
  EXPECT_FALSE(page->isEnabled());
  EXPECT_FALSE(tabStrip->isEnabled());
  // Only the work area, its children and the tab strip are disabled; the menu stays enabled.
  EXPECT_TRUE(menu->isEnabled());

  panel->HideMsg();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(workArea->isEnabled());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(tabStrip->isEnabled());
}

// The zero-delay timer runs during ShowMsg, so ShowMsg runs the event loop. The menu is enabled,
// yet the press posted for it never arrives, so input is dropped rather than delivered.
TEST_F(BusyPanelTest, EventLoopRunsButNoInputIsHandledWhileShowing) {
  bool timerRan = false;
  QTimer::singleShot(0, [&] { timerRan = true; });
  PostPress(menu);
  panel->ShowMsg("busy");
  EXPECT_TRUE(timerRan);
  EXPECT_EQ(menu->presses, 0);
  panel->HideMsg();
}

// Presses queued while busy are gone after HideMsg, even for the enabled menu. Presses posted
// after HideMsg arrive normally, one each.
TEST_F(BusyPanelTest, InputQueuedWhileBusyIsDroppedAndLaterInputArrives) {
  panel->ShowMsg("busy");
  PostPress(page);
  PostPress(tabStrip);
  PostPress(menu);
  panel->HideMsg();
  QCoreApplication::processEvents();
  EXPECT_EQ(page->presses, 0);
  EXPECT_EQ(tabStrip->presses, 0);
  EXPECT_EQ(menu->presses, 0);

  PostPress(page);
  PostPress(menu);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->presses, 1);
  EXPECT_EQ(menu->presses, 1);
}

// Showing twice and hiding once leaves everything enabled, so repeated shows do not need one
// HideMsg each.
TEST_F(BusyPanelTest, SecondShowKeepsBusyWithNewText) {
  panel->ShowMsg("first");
  panel->ShowMsg("second");
  EXPECT_EQ(panel->labmsg->text(), "second");
  EXPECT_FALSE(workArea->isEnabled());
  panel->HideMsg();
  EXPECT_TRUE(workArea->isEnabled());
  EXPECT_TRUE(tabStrip->isEnabled());
}

TEST(BusyPanel, WorksWithoutTabStrip) {
  QWidget window;
  QWidget* area = new QWidget(&window);
  // A null tab strip is allowed; only the work area is then held.
  BusyPanel panel(&window, area, nullptr);
  window.show();
  panel.ShowMsg("x");
  EXPECT_FALSE(area->isEnabled());
  panel.HideMsg();
  EXPECT_TRUE(area->isEnabled());
}

// A document opened before the window first shows: nothing can be seen or clicked yet.
TEST(BusyPanel, OnAWindowNotYetShownHoldsNothing) {
  QWidget window;
  auto* area = new PressCounter(&window);
  auto* panel = new BusyPanel(&window, area, nullptr);
  // Over a window not yet shown, ShowMsg only sets the text: the panel stays hidden and the area
  // stays enabled.
  panel->ShowMsg("busy");
  EXPECT_EQ(panel->labmsg->text(), "busy");
  EXPECT_TRUE(area->isEnabled());
  panel->HideMsg();
  window.show();
  // Showing the window later does not bring back a panel that was hidden while the window was
  // unseen.
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(area->isEnabled());

  // Shown over the visible window, it holds the work area again.
  panel->ShowMsg("busy");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(area->isEnabled());
  panel->HideMsg();
  EXPECT_TRUE(area->isEnabled());
}

}  // namespace
}  // namespace cantivo::busy
